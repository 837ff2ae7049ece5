/*
 * Serves user data from an in-memory map, packing on write and unpacking on read only when the
 * caller asks, so a key must be read with the flag it was written with. Each update also feeds the
 * dirty set and the write log.
 */
#include "kernel/InMemoryUserDataStore.h"

#include "engine/core/Log.h"
#include "kernel/TextUtility.h"

namespace Brasswick::Core {

std::string InMemoryUserDataStore::GetUserData(const std::string& key, bool compressed) {
    auto found = _values.find(key);
    if (found == _values.end())
        return {};
    if (!compressed)
        return found->second;
    TextUtility::UnzipResult unpacked = TextUtility::Unzip(found->second);
    if (!unpacked) {
        Engine::Log::Error("[InMemoryUserDataStore] Unable to unpack the value of " + key + ": " + unpacked.error);
        return {};
    }
    return unpacked.text;
}

void InMemoryUserDataStore::UpdateUserData(const std::string& key, const std::string& data, bool compress) {
    std::string value = compress ? TextUtility::Zip(data) : data;
    _values.insert_or_assign(key, value);
    _dirtyKeys.insert(key);
    // The log keeps repeats: two writes of one key leave one map entry and two records. The move
    // must come last, since the map takes its copy first.
    _writes.push_back(Write{key, std::move(value), compress});
}

std::optional<std::string> InMemoryUserDataStore::StoredValue(const std::string& key) const {
    auto found = _values.find(key);
    if (found == _values.end())
        return std::nullopt;
    return found->second;
}

void InMemoryUserDataStore::SetStoredValue(const std::string& key, std::string value) {
    _values.insert_or_assign(key, std::move(value));
}

void InMemoryUserDataStore::Remove(const std::string& key) {
    // The write log is untouched, so Writes() still lists a removed key.
    _values.erase(key);
    _dirtyKeys.erase(key);
}

} // namespace Brasswick::Core

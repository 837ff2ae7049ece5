#pragma once
// A user-data cache with no backend behind it: values live in memory, and
// every write is recorded so callers can see what would be uploaded.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kernel/IUserDataStore.h"

namespace Brasswick::Core {

class InMemoryUserDataStore : public IUserDataStore {
public:
    struct Write {
        std::string key;
        // As stored (packed when the write asked for it).
        std::string value;
        bool compressed = false;
    };

    std::string GetUserData(const std::string& key, bool compressed) override;
    void UpdateUserData(const std::string& key, const std::string& data, bool compress) override;

    // The stored value as it is, without unpacking; none when absent.
    std::optional<std::string> StoredValue(const std::string& key) const;
    // Seeds a value as if it came from the backend at login (not dirty).
    void SetStoredValue(const std::string& key, std::string value);
    void Remove(const std::string& key);

    // Every UpdateUserData in call order.
    const std::vector<Write>& Writes() const { return _writes; }
    const std::set<std::string>& DirtyKeys() const { return _dirtyKeys; }
    // What an upload does on success: forget the dirty marks.
    void ClearDirty() { _dirtyKeys.clear(); }

private:
    std::map<std::string, std::string> _values;
    std::set<std::string> _dirtyKeys;
    std::vector<Write> _writes;
};
ENGINE_CLASS(InMemoryUserDataStore, IUserDataStore);

} // namespace Brasswick::Core

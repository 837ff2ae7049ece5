/*
 * Keeps preferences in a map in memory and moves them to and from disk as one JSON object.
 * LoadLocked builds a fresh map with ReadEntry and takes it over only when the whole file was
 * good; a bad file goes to UnreadableData::MoveAside. Setters and deletes touch only the map and
 * the dirty flag, and Save does the writing. One mutex guards the map, the path and both flags;
 * loading and saving collect their problem text under it and log after releasing it.
 */
#include "engine/io/Preferences.h"

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/UnreadableData.h"
#include "engine/text/Utf8.h"

#include <cmath>
#include <limits>

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MaxFileBytes = 16u * 1024u * 1024u;
// {"key": {"type": ..., "value": ...}} is two levels; a little room for nothing else.
constexpr int MaxFileDepth = 4;

// The index is the position in Preferences::Entry: string 0, int32_t 1, float 2. Reordering that
// variant without changing this switch would save values under the wrong type name.
const char* TypeName(std::size_t index) {
    switch (index) {
    case 0: return "string";
    case 1: return "int";
    default: return "float";
    }
}

// Reads one {"type": ..., "value": ...} entry; answers the problem, or empty.
template <class Entry>
std::string ReadEntry(const Json::Value& json, Entry& entry) {
    if (!json.is_object()) return std::string("expected an object, got ") + json.type_name();
    auto type = json.find("type");
    auto value = json.find("value");
    if (type == json.end() || !type->is_string()) return "no \"type\" text";
    if (value == json.end()) return "no \"value\"";
    const auto& name = type->get_ref<const std::string&>();
    if (name == "string") {
        if (!value->is_string()) return std::string("string value is a ") + value->type_name();
        entry = value->get<std::string>();
    } else if (name == "int") {
        if (!value->is_number_integer()) return std::string("int value is a ") + value->type_name();
        // JSON integers come as signed or unsigned 64-bit, so each form is compared in its own
        // type before narrowing. 3000000000 is above 2147483647 and refused; read as int64_t
        // first, a huge unsigned number could turn negative and pass the upper check.
        bool fits = value->is_number_unsigned()
                        ? value->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                        : value->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              value->get<int64_t>() <= std::numeric_limits<int32_t>::max();
        if (!fits) return "int value " + Json::Dump(*value) + " is out of range";
        entry = static_cast<int32_t>(value->get<int64_t>());
    } else if (name == "float") {
        if (!value->is_number()) return std::string("float value is a ") + value->type_name();
        // Checked as a double before narrowing: 1e39 is finite as a double but beyond the float
        // maximum of about 3.4e38, so it is refused rather than cast out of range.
        double d = value->get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return "float value " + Json::Dump(*value) + " is out of range";
        entry = static_cast<float>(d);
    } else {
        return "unknown type \"" + name + "\"";
    }
    return {};
}

} // namespace

Preferences::Preferences(fs::path filePath) : _filePath(std::move(filePath)) {
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        problem = LoadLocked();
    }
    // Logged after the lock is gone: a log listener that reads this store on the same thread would
    // otherwise block on a mutex that is not recursive.
    if (!problem.empty()) Log::Error(problem);
}

Preferences& Preferences::Default() {
    static std::mutex bindMutex;
    // Never destroyed: code running during static teardown may still read preferences.
    static Preferences* instance = nullptr;
    std::lock_guard lock(bindMutex);
    // Worked out anew on each call, so a changed persistent path is noticed at the next Default(),
    // not when it is set. Until then a reference held from before still works on the old file.
    fs::path wanted = Paths::PersistentDataPath() / "preferences.json";
    if (!instance)
        instance = new Preferences(wanted);
    else if (instance->FilePath() != wanted)
        instance->Rebind(wanted);
    return *instance;
}

void Preferences::Rebind(fs::path filePath) {
    std::string problem;
    bool dropped;
    fs::path old;
    {
        std::lock_guard lock(_mutex);
        // The flag and the old path are taken first, because LoadLocked clears _dirty and the new
        // path replaces the old; the warning needs both.
        dropped = _dirty;
        old = _filePath;
        _filePath = std::move(filePath);
        problem = LoadLocked();
    }
    if (dropped) Log::Warning("Preferences: unsaved changes for '" + old.string() + "' dropped on moving to another folder");
    if (!problem.empty()) Log::Error(problem);
}

fs::path Preferences::FilePath() const {
    std::lock_guard lock(_mutex);
    return _filePath;
}

std::string Preferences::LoadLocked() {
    // Emptied before anything can fail, so a missing or bad file leaves an empty, clean store.
    // Resetting _saveBlocked lets saving resume once a reload or rebind finds a readable file or
    // none.
    _entries.clear();
    _dirty = false;
    _saveBlocked = false;
    if (!Files::Exists(_filePath)) return {};

    std::string problem;
    // Filled apart from _entries so that one bad entry rejects the whole file: if the third of
    // five keys is bad, the loop stops and the two already read do not reach the store.
    std::map<std::string, Entry, std::less<>> entries;
    auto text = Files::ReadAllText(_filePath, &problem, MaxFileBytes);
    if (text) {
        auto parsed = Json::ParseLimited(*text, MaxFileBytes, MaxFileDepth);
        if (!parsed) {
            problem = parsed.error;
        } else if (!parsed.value.is_object()) {
            problem = std::string("expected an object, got ") + parsed.value.type_name();
        } else {
            for (auto it = parsed.value.begin(); it != parsed.value.end() && problem.empty(); ++it) {
                Entry entry;
                if (auto bad = ReadEntry(it.value(), entry); !bad.empty())
                    problem = "key \"" + it.key() + "\": " + bad;
                else
                    entries.insert_or_assign(it.key(), std::move(entry));
            }
        }
    }
    if (problem.empty()) {
        _entries = std::move(entries);
        return {};
    }

    const auto kept = UnreadableData::MoveAside(_filePath, "Preferences:", problem, text ? *text : std::string());
    // The bad file still sits at _filePath, so Save must refuse until a later load clears this
    // flag.
    if (!kept) _saveBlocked = true;
    return kept.message + (kept ? ", starting empty" : "");
}

bool Preferences::Load() {
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        problem = LoadLocked();
    }
    if (problem.empty()) return true;
    Log::Error(problem);
    return false;
}

bool Preferences::Save() {
    std::string problem;
    {
        // Held through the write as well, so a Set on another thread waits and its change cannot
        // be lost between dumping the map and clearing _dirty.
        std::lock_guard lock(_mutex);
        // Tested before _dirty, so a blocked store answers false even when nothing has changed.
        if (_saveBlocked) {
            problem = "Preferences: not saving over '" + _filePath.string() + "', which is unreadable and still in place";
        } else if (_dirty) {
            Json::Value root = Json::Value::object();
            for (const auto& [key, entry] : _entries) {
                Json::Value item = Json::Value::object();
                item["type"] = TypeName(entry.index());
                std::visit([&](const auto& v) { item["value"] = v; }, entry);
                root[key] = std::move(item);
            }
            std::string error;
            // On failure _dirty stays set, so the next Save tries again.
            if (Files::WriteAllTextAtomic(_filePath, Json::Dump(root, 2) + "\n", &error))
                _dirty = false;
            else
                problem = "Preferences: " + error;
        }
    }
    if (problem.empty()) return true;
    Log::Error(problem);
    return false;
}

bool Preferences::IsDirty() const {
    std::lock_guard lock(_mutex);
    return _dirty;
}

void Preferences::Set(std::string_view key, Entry entry) {
    std::lock_guard lock(_mutex);
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        _entries.emplace(std::string(key), std::move(entry));
        _dirty = true;
        return;
    }
    // Bitwise for floats, so -0.0 over 0.0 still counts as a change.
    bool same = it->second == entry;
    // Variants holding different types are never equal, so int 1 over float 1.0 already counts as
    // a change; here both sides hold floats.
    if (same && std::holds_alternative<float>(entry))
        same = std::signbit(std::get<float>(entry)) == std::signbit(std::get<float>(it->second));
    if (!same) {
        it->second = std::move(entry);
        _dirty = true;
    }
}

template <class T>
T Preferences::Get(std::string_view key, T defaultValue) const {
    std::lock_guard lock(_mutex);
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (!Utf8::IsValid(key) || !Utf8::IsValid(value)) {
        Log::Error("Preferences: key or text is not UTF-8; not stored");
        return;
    }
    Set(key, std::string(value));
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue));
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    if (!Utf8::IsValid(key)) {
        Log::Error("Preferences: key is not UTF-8; not stored");
        return;
    }
    Set(key, value);
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const { return Get<int32_t>(key, defaultValue); }

void Preferences::SetFloat(std::string_view key, float value) {
    if (!Utf8::IsValid(key)) {
        Log::Error("Preferences: key is not UTF-8; not stored");
        return;
    }
    // NaN would also differ from itself in Set and mark the store dirty on every call.
    if (!std::isfinite(value)) {
        Log::Error("Preferences: float for '" + std::string(key) + "' is not finite; not stored");
        return;
    }
    Set(key, value);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const { return Get<float>(key, defaultValue); }

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(_mutex);
    return _entries.find(key) != _entries.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(_mutex);
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    _entries.erase(it);
    _dirty = true;
}

void Preferences::DeleteAll() {
    std::lock_guard lock(_mutex);
    // Leaves _dirty as it was rather than clearing it: after DeleteKey took the last key the map
    // is empty, but the file may still list that key.
    if (_entries.empty()) return;
    _entries.clear();
    _dirty = true;
}

} // namespace Engine

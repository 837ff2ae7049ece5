#pragma once
// The preference store: small typed values by key, kept in one JSON file.
//
// Changes mark the store dirty; Save() writes the file (atomically) when there are unsaved
// changes, and the app calls Save() at quit and after settings screens. Nothing is written
// behind the caller's back, so a burst of changes costs one write.
//
// The file is one JSON object, keys sorted:
//     {"musicVolume": {"type": "float", "value": 0.5}, "playerName": {"type": "string", "value": "Ash"}}
// with "type" one of "string", "int" (int32), "float". A file that cannot be read or does not
// have that form is moved aside to a free "<file>.corrupt" name (UnreadableData) with an error
// log and the store starts empty; it is never overwritten in place.
//
// Getters answer the default for a missing key and for a key holding another type.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class Preferences {
public:
    // Loads the file at once (a missing file is an empty store).
    explicit Preferences(std::filesystem::path filePath);
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // The process-wide store in "<persistent data path>/preferences.json". When the persistent
    // path changes (tests, --save-dir) it rebinds to the new file and loads it; references to
    // it stay valid. Unsaved changes to the old file are dropped with a warning.
    static Preferences& Default();

    std::filesystem::path FilePath() const;

    // Strings must be UTF-8 and floats finite (JSON holds nothing else); other values are
    // refused with an error log and the key keeps its value.
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes when there are unsaved changes; true when the file holds the store afterwards.
    bool Save();
    // Rereads the file, dropping unsaved changes; false when it was corrupt (and moved aside).
    bool Load();
    bool IsDirty() const;

private:
    using Entry = std::variant<std::string, int32_t, float>;

    void Set(std::string_view key, Entry entry);
    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    void Rebind(std::filesystem::path filePath);
    // Answers the error text to log once the lock is released (empty when all went well).
    std::string LoadLocked();

    mutable std::mutex _mutex;
    std::filesystem::path _filePath;
    std::map<std::string, Entry, std::less<>> _entries;
    bool _dirty = false;
    // Set when a corrupt file could not be moved aside: saving would destroy it.
    bool _saveBlocked = false;
};

} // namespace Engine

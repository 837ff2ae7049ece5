#pragma once
// Which simulated account a developer start plays and where its user data
// live between runs: one preference entry "<prefix>_user_data_dict" holding a
// compact JSON object of texts, and beside it "<prefix>_user_data_times", when
// each value was stored (UTC milliseconds). The values the client has not sent
// yet are kept in the account's own dirty-data file (DirtyFilePath), never in
// the real backend's. The debug launcher sets the flag and prefix; disposing
// the gameplay session clears them (Reset).
#include "engine/io/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Brasswick::Core::Halvix {

class SimulatedUserProgress {
public:
    static bool SimulationMode() { return _simulationMode; }
    static void SetSimulationMode(bool value) { _simulationMode = value; }
    // Set with the flag when the backend settings, not the debug launcher, chose the
    // simulator: the game is played offline as a player would play it.
    static bool OfflineBySettings() { return _offlineBySettings; }
    static void SetOfflineBySettings(bool value) { _offlineBySettings = value; }
    static const std::string& SavedUserPrefix() { return _savedUserPrefix; }
    static void SetSavedUserPrefix(std::string prefix) { _savedUserPrefix = std::move(prefix); }
    // Flags off, prefix empty.
    static void Reset();

    static std::string EntryName(std::string_view prefix);
    static std::string TimesEntryName(std::string_view prefix);
    // An absent or empty entry, or one that is not a JSON object of texts,
    // gives an empty map (the latter logged).
    static std::map<std::string, std::string> Load(const Engine::Preferences& prefs, std::string_view prefix);
    // The stamps of the stored values; a value of an older store has none. An
    // entry that is not a JSON object of whole numbers gives none (logged).
    static std::map<std::string, int64_t> LoadTimes(const Engine::Preferences& prefs, std::string_view prefix);
    // Replaces the whole entry (and with `times` the stamps) and saves the store to disk at once.
    static void Store(Engine::Preferences& prefs, std::string_view prefix,
                      const std::map<std::string, std::string>& data);
    static void Store(Engine::Preferences& prefs, std::string_view prefix, const std::map<std::string, std::string>& data,
                      const std::map<std::string, int64_t>& times);
    // Copies the text of the resource "UserData/<snapshotName>" into the entry
    // of the prefix "saved", which starts afresh: its stamps and its unsent
    // values of an earlier start are dropped. A missing snapshot is logged and
    // leaves the entry as it was; answers whether it was copied.
    static bool SetSavedUserProgress(Engine::Preferences& prefs, std::string_view snapshotName);

    // "<folder>/Simulated_Save_User_Data_Dirty<prefix>.json", the whole name
    // escaped as the real backend's dirty-data files are: its names start
    // with "Save_User_Data_Dirty", so the two never meet. None when too long.
    static std::optional<std::filesystem::path> DirtyFilePath(const std::filesystem::path& folder,
                                                              std::string_view prefix);
    // Deletes the dirty-data file of every simulated account in the folder.
    static void DeleteDirtyFiles(const std::filesystem::path& folder);

    static constexpr std::string_view SavedPrefix = "saved";

private:
    static inline bool _simulationMode = false;
    static inline bool _offlineBySettings = false;
    static inline std::string _savedUserPrefix;
};

} // namespace Brasswick::Core::Halvix

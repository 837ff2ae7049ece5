#pragma once
// Which simulated account a developer start plays and where its user data
// live between runs: one preference entry "<prefix>_user_data_dict" holding a
// compact JSON object of texts, and beside it "<prefix>_user_data_times", when
// each value was stored (UTC milliseconds). The values the client has not sent
// yet are kept in the account's own dirty-data file (DirtyFilePath), never in
// the real backend's. The debug launcher sets the flag and prefix; the
// gameplay service clears them when the app quits (Reset), not at a reboot.
// A start with a named platform
// profile plays its own account, whose prefix carries the profile
// (AccountPrefix); the start without one keeps the bare prefix.
#include "engine/io/Preferences.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Brasswick::Core::Halvix {

class SimulatedUserProgress {
public:
    static bool SimulationMode() { return _simulationMode; }
    static void SetSimulationMode(bool value) { _simulationMode = value; }
    // Set with the flag when the backend settings, not the debug launcher, chose the
    // simulator: the game is played offline as a player would play it.
    static bool OfflineBySettings() { return _offlineBySettings; }
    static void SetOfflineBySettings(bool value) { _offlineBySettings = value; }
    // The debug launcher's simulated start: simulation mode the backend settings did not choose.
    // The simulator chosen by the settings is a backend like any other.
    static bool DeveloperSimulation() { return _simulationMode && !_offlineBySettings; }
    static const std::string& SavedUserPrefix() { return _savedUserPrefix; }
    static void SetSavedUserPrefix(std::string prefix) { _savedUserPrefix = std::move(prefix); }
    // Flags off, prefix empty. The platform profile is the start's, not the
    // gameplay session's, and stays.
    static void Reset();

    // The prefix of the account a start plays: `prefix` alone without a
    // profile, so the start without one keeps the keys and files it always
    // had; with one, "<prefix>_profile_<profile id>", the id escaped as file
    // names are (Engine::Files::SanitizeFileName), so every profile's entries
    // and dirty-data file are its own.
    static std::string AccountPrefix(std::string_view prefix, std::string_view profileId);
    // The account of this start: the saved-user prefix and the platform
    // profile the app was started as (Engine::VantoraSdk's given local id,
    // the app's --profile; none when the device's own profile plays).
    static std::string AccountPrefix();

    static std::string EntryName(std::string_view prefix);
    static std::string TimesEntryName(std::string_view prefix);
    // The values of the entry that read as texts. An absent or empty entry
    // gives none; one that is not a JSON object gives none and a value that is
    // not a text is left out (both logged as warnings).
    static std::map<std::string, std::string> Load(const Engine::Preferences& prefs, std::string_view prefix);
    // The entry as the account that writes it opens it: its readable values
    // (as Load). An entry that does not read whole is kept aside first, its
    // text unchanged (Engine::UnreadableData, as "<entry name>.json.corrupt"
    // in the store's folder), with an error log, and is then written over with
    // the readable values. When its text could not be kept aside the entry is
    // left as it is and must not be written over (`writable` false).
    struct Opened {
        std::map<std::string, std::string> values;
        bool writable = true;
    };
    static Opened Open(Engine::Preferences& prefs, std::string_view prefix);
    // The stamps of the stored values; a value of an older store has none. An
    // entry that is not a JSON object gives none, and a stamp that is not a
    // whole number is left out (both logged).
    static std::map<std::string, int64_t> LoadTimes(const Engine::Preferences& prefs, std::string_view prefix);
    // Replaces the whole entry (and with `times` the stamps) and saves the store
    // to disk at once (SaveEntries); answers whether they are on disk.
    static bool Store(Engine::Preferences& prefs, std::string_view prefix,
                      const std::map<std::string, std::string>& data);
    static bool Store(Engine::Preferences& prefs, std::string_view prefix,
                      const std::map<std::string, std::string>& data, const std::map<std::string, int64_t>& times);
    // Sets each named entry to its text (none: deletes it) and saves the store
    // to disk at once. When the store could not be written every entry is put
    // back as it was, so the store's memory does not hold what the disk lacks
    // and a later save of another preference cannot write it behind the
    // caller's back; answers whether the entries are on disk.
    using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;
    static bool SaveEntries(Engine::Preferences& prefs, const Entries& entries);
    // Copies the text of the resource "UserData/<snapshotName>" into the entry
    // of the prefix "saved" of this start's profile (AccountPrefix), which
    // starts afresh: its stamps and its unsent values of an earlier start are
    // dropped. A missing snapshot is logged and leaves the entry as it was;
    // answers whether it was copied.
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

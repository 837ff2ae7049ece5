#include "backend/SimulatedUserProgress.h"

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Paths.h"
#include "engine/io/UnreadableData.h"
#include "engine/platform/VantoraSdk.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"

namespace Brasswick::Core::Halvix {

namespace {

constexpr std::string_view DirtyFileStart = "Simulated_Save_User_Data_Dirty";

// What a preference entry of one kind of value read as: the values of that kind, and why the
// entry did not read whole (empty when it did).
template <class T>
struct EntryRead {
    std::string text;
    std::map<std::string, T> values;
    std::string problem;
};

// The preference entry `name` as an object of one kind of value, value by value: one of another
// kind (named `otherKind` in the problem) costs none of the others. Nothing when it is absent or
// empty, or not an object.
template <class T, class IsKind>
EntryRead<T> ReadObjectEntry(const Engine::Preferences& prefs, const std::string& name, IsKind isKind,
                             const std::string& otherKind) {
    EntryRead<T> read;
    read.text = prefs.GetString(name);
    if (read.text.empty()) return read;
    auto parsed = Engine::Json::ParseLimited(read.text);
    if (!parsed) {
        read.problem = parsed.error;
        return read;
    }
    if (!parsed.value.is_object()) {
        read.problem = std::string("expected an object, got ") + parsed.value.type_name();
        return read;
    }
    // The log names the first few keys left out and counts the rest.
    constexpr std::size_t kKeysNamed = 5;
    std::string named;
    std::size_t skipped = 0;
    for (const auto& [key, value] : parsed.value.items()) {
        if (isKind(value)) {
            read.values[key] = value.template get<T>();
            continue;
        }
        if (++skipped <= kKeysNamed) named += (skipped == 1 ? "\"" : ", \"") + key + "\"";
    }
    if (skipped == 0) return read;
    read.problem = otherKind + " at " + named;
    if (skipped > kKeysNamed) read.problem += " and " + std::to_string(skipped - kKeysNamed) + " more";
    return read;
}

EntryRead<std::string> ReadUserData(const Engine::Preferences& prefs, std::string_view prefix) {
    return ReadObjectEntry<std::string>(
        prefs, SimulatedUserProgress::EntryName(prefix),
        [](const Engine::Json::Value& value) { return value.is_string(); }, "a value that is not a text");
}

} // namespace

void SimulatedUserProgress::Reset() {
    _simulationMode = false;
    _offlineBySettings = false;
    _savedUserPrefix.clear();
}

std::string SimulatedUserProgress::EntryName(std::string_view prefix) {
    return std::string(prefix) + "_user_data_dict";
}

std::string SimulatedUserProgress::TimesEntryName(std::string_view prefix) {
    return std::string(prefix) + "_user_data_times";
}

std::string SimulatedUserProgress::AccountPrefix(std::string_view prefix, std::string_view profileId) {
    if (profileId.empty()) return std::string(prefix);
    // An id too long to escape is kept as it is: still its own account, only without a dirty-data file.
    const std::string id = Engine::Files::SanitizeFileName(profileId).value_or(std::string(profileId));
    return std::string(prefix) + "_profile_" + id;
}

std::string SimulatedUserProgress::AccountPrefix() {
    return AccountPrefix(_savedUserPrefix, Engine::VantoraSdk::GivenLocalProfileId());
}

std::map<std::string, std::string> SimulatedUserProgress::Load(const Engine::Preferences& prefs,
                                                               std::string_view prefix) {
    EntryRead<std::string> read = ReadUserData(prefs, prefix);
    if (!read.problem.empty())
        Engine::Log::Warning("Simulated user data in \"" + EntryName(prefix) + "\" do not read whole (" + read.problem +
                             "); only the readable values are read");
    return std::move(read.values);
}

SimulatedUserProgress::Opened SimulatedUserProgress::Open(Engine::Preferences& prefs, std::string_view prefix) {
    EntryRead<std::string> read = ReadUserData(prefs, prefix);
    Opened opened;
    opened.values = std::move(read.values);
    if (read.problem.empty()) return opened;
    // The next write of the account replaces the whole entry, so its text goes aside first.
    const std::string name = EntryName(prefix);
    const std::filesystem::path folder = prefs.FilePath().parent_path();
    // An entry name too long for a file (a very long prefix) is kept under a plain one.
    const std::filesystem::path asideBase =
        Engine::Files::SafeJoin(folder, name, ".json").value_or(folder / "Simulated_user_data_dict.json");
    const auto kept = Engine::UnreadableData::WriteAside(asideBase, "Simulated user data in \"" + name + "\"",
                                                         read.problem, read.text);
    if (!kept) {
        opened.writable = false;
        Engine::Log::Error(kept.message + "; the account's writes are refused this run");
        return opened;
    }
    Engine::Log::Error(kept.message + "; the account goes on with its " + std::to_string(opened.values.size()) +
                       " readable values");
    // Readable from now on: a later start neither finds it damaged nor keeps another copy of it.
    SaveEntries(prefs, {{name, Engine::Json::Dump(Engine::Json::Value(opened.values))}});
    return opened;
}

std::map<std::string, int64_t> SimulatedUserProgress::LoadTimes(const Engine::Preferences& prefs,
                                                                std::string_view prefix) {
    EntryRead<int64_t> read = ReadObjectEntry<int64_t>(
        prefs, TimesEntryName(prefix), [](const Engine::Json::Value& value) { return value.is_number_integer(); },
        "a stamp that is not a whole number");
    if (!read.problem.empty())
        Engine::Log::Warning("Simulated user data stamps in \"" + TimesEntryName(prefix) + "\" do not read whole (" +
                             read.problem + "); the values without a readable stamp count as unstamped");
    return std::move(read.values);
}

bool SimulatedUserProgress::Store(Engine::Preferences& prefs, std::string_view prefix,
                                  const std::map<std::string, std::string>& data,
                                  const std::map<std::string, int64_t>& times) {
    return SaveEntries(prefs, {{EntryName(prefix), Engine::Json::Dump(Engine::Json::Value(data))},
                               {TimesEntryName(prefix), Engine::Json::Dump(Engine::Json::Value(times))}});
}

bool SimulatedUserProgress::Store(Engine::Preferences& prefs, std::string_view prefix,
                                  const std::map<std::string, std::string>& data) {
    return SaveEntries(prefs, {{EntryName(prefix), Engine::Json::Dump(Engine::Json::Value(data))}});
}

bool SimulatedUserProgress::SaveEntries(Engine::Preferences& prefs, const Entries& entries) {
    Entries before;
    for (const auto& [name, text] : entries) {
        before.emplace_back(name, prefs.HasKey(name) ? std::optional(prefs.GetString(name)) : std::nullopt);
        if (text)
            prefs.SetString(name, *text);
        else
            prefs.DeleteKey(name);
    }
    // On disk at once (an atomic write of the store): a simulated run that ends without a clean
    // quit keeps its progress like a real account does.
    if (prefs.Save()) return true;
    for (const auto& [name, text] : before) {
        if (text)
            prefs.SetString(name, *text);
        else
            prefs.DeleteKey(name);
    }
    return false;
}

bool SimulatedUserProgress::SetSavedUserProgress(Engine::Preferences& prefs, std::string_view snapshotName) {
    auto text = Engine::Resources::LoadText("UserData/" + std::string(snapshotName));
    if (!text) {
        Engine::Log::Warning("No saved-progress snapshot \"UserData/" + std::string(snapshotName) + "\"");
        return false;
    }
    const std::string account = AccountPrefix(SavedPrefix, Engine::VantoraSdk::GivenLocalProfileId());
    prefs.SetString(EntryName(account), *text);
    prefs.DeleteKey(TimesEntryName(account));
    if (auto unsent = DirtyFilePath(Engine::Paths::PersistentDataPath(), account)) Engine::Files::Delete(*unsent);
    return true;
}

std::optional<std::filesystem::path> SimulatedUserProgress::DirtyFilePath(const std::filesystem::path& folder,
                                                                         std::string_view prefix) {
    return Engine::Files::SafeJoin(folder, std::string(DirtyFileStart) + std::string(prefix), ".json");
}

void SimulatedUserProgress::DeleteDirtyFiles(const std::filesystem::path& folder) {
    for (const std::filesystem::path& file : Engine::Files::List(folder, ".json"))
        if (file.filename().string().starts_with(DirtyFileStart)) Engine::Files::Delete(file);
}

} // namespace Brasswick::Core::Halvix

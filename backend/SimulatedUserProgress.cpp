#include "backend/SimulatedUserProgress.h"

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Paths.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"

namespace Brasswick::Core::Halvix {

namespace {

constexpr std::string_view DirtyFileStart = "Simulated_Save_User_Data_Dirty";

// The preference entry `name` as an object of one kind of value: none when it is absent or
// empty, and none (logged as `what`, with the `outcome`) when it is not such an object.
template <class T, class IsKind>
std::map<std::string, T> ReadObjectEntry(const Engine::Preferences& prefs, const std::string& name,
                                         const std::string& what, IsKind isKind, const std::string& otherKind,
                                         const std::string& outcome) {
    std::map<std::string, T> entries;
    const std::string text = prefs.GetString(name);
    if (text.empty()) return entries;
    auto parsed = Engine::Json::ParseLimited(text);
    if (!parsed || !parsed.value.is_object()) {
        Engine::Log::Warning(what + " in \"" + name + "\" is not a JSON object; " + outcome);
        return entries;
    }
    for (const auto& [key, value] : parsed.value.items()) {
        if (!isKind(value)) {
            Engine::Log::Warning(what + " in \"" + name + "\" holds " + otherKind + "; " + outcome);
            return {};
        }
        entries[key] = value.template get<T>();
    }
    return entries;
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

std::map<std::string, std::string> SimulatedUserProgress::Load(const Engine::Preferences& prefs,
                                                               std::string_view prefix) {
    return ReadObjectEntry<std::string>(
        prefs, EntryName(prefix), "Simulated user data", [](const Engine::Json::Value& value) { return value.is_string(); },
        "a non-text value", "starting empty");
}

std::map<std::string, int64_t> SimulatedUserProgress::LoadTimes(const Engine::Preferences& prefs,
                                                                std::string_view prefix) {
    return ReadObjectEntry<int64_t>(
        prefs, TimesEntryName(prefix), "Simulated user data stamps",
        [](const Engine::Json::Value& value) { return value.is_number_integer(); }, "a non-integer",
        "the values count as unstamped");
}

void SimulatedUserProgress::Store(Engine::Preferences& prefs, std::string_view prefix,
                                  const std::map<std::string, std::string>& data,
                                  const std::map<std::string, int64_t>& times) {
    prefs.SetString(TimesEntryName(prefix), Engine::Json::Dump(Engine::Json::Value(times)));
    Store(prefs, prefix, data);
}

void SimulatedUserProgress::Store(Engine::Preferences& prefs, std::string_view prefix,
                                  const std::map<std::string, std::string>& data) {
    Engine::Json::Value json = Engine::Json::Value::object();
    for (const auto& [key, value] : data) json[key] = value;
    prefs.SetString(EntryName(prefix), Engine::Json::Dump(json));
    // On disk at once (an atomic write of the store): a simulated run that ends without a clean
    // quit keeps its progress like a real account does.
    prefs.Save();
}

bool SimulatedUserProgress::SetSavedUserProgress(Engine::Preferences& prefs, std::string_view snapshotName) {
    auto text = Engine::Resources::LoadText("UserData/" + std::string(snapshotName));
    if (!text) {
        Engine::Log::Warning("No saved-progress snapshot \"UserData/" + std::string(snapshotName) + "\"");
        return false;
    }
    prefs.SetString(EntryName(SavedPrefix), *text);
    prefs.DeleteKey(TimesEntryName(SavedPrefix));
    if (auto unsent = DirtyFilePath(Engine::Paths::PersistentDataPath(), SavedPrefix)) Engine::Files::Delete(*unsent);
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

#include "backend/SimulatedUserProgress.h"

#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"

namespace Brasswick::Core::Halvix {

void SimulatedUserProgress::Reset() {
    _simulationMode = false;
    _offlineBySettings = false;
    _savedUserPrefix.clear();
}

std::string SimulatedUserProgress::EntryName(std::string_view prefix) {
    return std::string(prefix) + "_user_data_dict";
}

std::map<std::string, std::string> SimulatedUserProgress::Load(const Engine::Preferences& prefs,
                                                               std::string_view prefix) {
    std::map<std::string, std::string> data;
    const std::string name = EntryName(prefix);
    const std::string text = prefs.GetString(name);
    if (text.empty()) return data;
    auto parsed = Engine::Json::ParseLimited(text);
    if (!parsed || !parsed.value.is_object()) {
        Engine::Log::Warning("Simulated user data in \"" + name + "\" is not a JSON object; starting empty");
        return data;
    }
    for (const auto& [key, value] : parsed.value.items()) {
        if (!value.is_string()) {
            Engine::Log::Warning("Simulated user data in \"" + name + "\" holds a non-text value; starting empty");
            return {};
        }
        data[key] = value.get<std::string>();
    }
    return data;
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
    return true;
}

} // namespace Brasswick::Core::Halvix

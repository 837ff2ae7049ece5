/*
 * Resolves overlay names by key; the settings overload only derives a key and defers to the string
 * one, so both share the same fallback.
 */
#include "stage/EventMap.h"

#include "engine/core/Log.h"
#include "game/content/CindervaleEventSettings.h"

namespace Cindervale {

std::string EventMap::GetLoadingOverlayName(const std::string& key) const {
    // An entry mapped to an empty name counts as unmapped.
    if (auto found = LoadingOverlayMap.find(key); found != LoadingOverlayMap.end() && !found->second.empty())
        return found->second;
    Engine::Log::Warning("[EventMap][GetLoadingOverlayName] The loading overlay for " + key + " it's not setup");
    return DefaultLoadingOverlay;
}

std::string EventMap::GetLoadingOverlayName(const Ticwork::Cindervale::CindervaleEventSettings& eventSettings) const {
    const auto& data = eventSettings.cindervaleEventSettingsData();
    // Settings without data take the same look-up with an empty key.
    return GetLoadingOverlayName(data ? data->levelData() : std::string());
}

ENGINE_DATA_ASSET(EventMap);

} // namespace Cindervale

/*
 * Looks up a stage tint by type, with opaque white as fallback, and registers the asset.
 */
#include "stage/CindervaleLevelData.h"

namespace Cindervale {

Engine::Color CindervaleLevelData::GetTintFromType(eTintableType type) const {
    auto found = TintableColors.find(type);
    return found == TintableColors.end() ? Engine::Color(1, 1, 1, 1) : found->second;
}

ENGINE_DATA_ASSET(CindervaleLevelData);

} // namespace Cindervale

#pragma once
// The game's level data asset: the stage's tint colours, the backgrounds
// behind regular nests on either side and the dragon card item template.
#include <cstdint>
#include <map>

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/ObjectInstanceData.h"

namespace Cindervale {

class CindervaleLevelData : public Brasswick::Core::Objects::LevelBaseData {
public:
    enum class eTintableType : int32_t { BackgroundColor = 0, ForegroundColor = 1 };

    // In JSON a list of [type, colour] pairs: [[0, "#2A1F33"], [1, "#E0A040"]] (0 the
    // background, 1 the foreground).
    std::map<eTintableType, Engine::Color> TintableColors;
    Engine::AssetRef<Engine::Template> AttractionBackgroundLeft;
    Engine::AssetRef<Engine::Template> AttractionBackgroundRight;
    Engine::AssetRef<Engine::Template> DragonCardViewItemTemplate;

    // The colour stored for the type; white when there is none.
    Engine::Color GetTintFromType(eTintableType type) const;

    ENGINE_JSON_FIELDS(CindervaleLevelData, Brasswick::Core::Objects::LevelBaseData, TintableColors,
                       AttractionBackgroundLeft, AttractionBackgroundRight, DragonCardViewItemTemplate)
};
ENGINE_CLASS(CindervaleLevelData, Brasswick::Core::Objects::LevelBaseData);

} // namespace Cindervale

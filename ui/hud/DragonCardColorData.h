#pragma once
// The colours of dragon cards and eggs by the kind of nest a dragon lives in
// (AttractionData::eAttractionType as a number), plus the stroke opacity of a
// dragon not yet obtained. Entry 3 of a list tints an obtained egg, entry 5 an
// unobtained one. Written in the UI service's template as
//     {"DragonCardColors": [[0, ["#RRGGBB", ...]], [1, [...]]], "UnobtainedStrokeAlpha": 0.5}
// (each entry a pair of the kind's number and its colours; -1 is a card available but not owned).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::UI {

class DragonCardColorData {
public:
    static constexpr size_t kObtainedEggEntry = 3;
    static constexpr size_t kUnobtainedEggEntry = 5;

    std::map<int32_t, std::vector<Engine::Color>> DragonCardColors;
    Engine::Color AvailableUnownedColor = Engine::Color::white();
    float UnobtainedStrokeAlpha = 0.65f;

    // The list of the kind; null when the map has none.
    const std::vector<Engine::Color>* ColorsFor(int32_t attractionType) const {
        const auto found = DragonCardColors.find(attractionType);
        return found == DragonCardColors.end() ? nullptr : &found->second;
    }
    ENGINE_JSON_BASE(DragonCardColorData, DragonCardColors, AvailableUnownedColor, UnobtainedStrokeAlpha)
};
ENGINE_CLASS(DragonCardColorData);

} // namespace Brasswick::UI

#pragma once
// The colours of currency reward cards by the kind of currency (the tag category its tags name),
// each kind a list indexed by eCardColorIndex. Written in the UI service's template as
//     {"CurrencyCardColors": [[2, ["#RRGGBB", "#RRGGBB", "#RRGGBB"]], ...]}
// (each entry a pair of the category's number, CategoryEnums::eTagCategory, and its colours).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "kernel/CategoryEnums.h"

namespace Ticwork {
class ICurrency;
} // namespace Ticwork

namespace Brasswick::UI {

class CurrencyCardColorData {
public:
    using eTagCategory = ::Cindervale::CategoryEnums::eTagCategory;
    enum class eCardColorIndex : int32_t { Background = 0, Foreground = 1, ImageBackground = 2 };

    std::map<eTagCategory, std::vector<Engine::Color>> CurrencyCardColors;

    // The list of the first of the currency's tags, in order, that names a category with colours;
    // a tag whose id names no category is passed over. Null when no tag gives one.
    const std::vector<Engine::Color>* ColorsFor(const Ticwork::ICurrency& currency) const;

    ENGINE_JSON_BASE(CurrencyCardColorData, CurrencyCardColors)
};
ENGINE_CLASS(CurrencyCardColorData);

} // namespace Brasswick::UI

/*
 * Resolves a currency to its card colours by trying its tags in order against the category map.
 */
#include "ui/hud/CurrencyCardColorData.h"

#include "economy/ICurrency.h"
#include "idle/TagData.h"

namespace Brasswick::UI {

const std::vector<Engine::Color>* CurrencyCardColorData::ColorsFor(const Ticwork::ICurrency& currency) const {
    for (const auto& tag : currency.tagDatas()) {
        if (!tag) continue;
        const std::optional<eTagCategory> category = ::Cindervale::CategoryEnums::TryParseTag(tag->id());
        if (!category) continue;
        const auto found = CurrencyCardColors.find(*category);
        // Points into the map itself, so the result is valid only while that entry exists.
        if (found != CurrencyCardColors.end()) return &found->second;
    }
    return nullptr;
}

} // namespace Brasswick::UI

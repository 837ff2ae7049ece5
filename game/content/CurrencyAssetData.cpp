/*
 * Turns the asset's two currency localization ids into display names, translating and upper-casing
 * on each call; no result is stored, so the ids are the only state the names depend on.
 */
#include "game/content/CurrencyAssetData.h"

#include "engine/ui/RichText.h"
#include "localization/ScriptLocalization.h"

namespace Ticwork::Cindervale {

namespace {

std::string UpperTranslation(const std::string& term) {
    return Engine::RichText::ToUpper(Brasswick::Core::Localization::ScriptLocalization::Get(term, true));
}

} // namespace

std::string CurrencyAssetData::GameCurrencyName() const { return UpperTranslation(GameCurrencyLocId); }
std::string CurrencyAssetData::SoftCurrencyName() const { return UpperTranslation(SoftCurrencyLocId); }

ENGINE_DATA_ASSET(CurrencyAssetData);

} // namespace Ticwork::Cindervale

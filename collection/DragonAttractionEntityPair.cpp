/*
 * Joins a character to its card, nest and dragon data, and answers from the card's level and
 * ownership whether the dragon is hatched or can be hatched. Create does the lookups once and
 * stores shared pointers; the queries read through those pointers at each call, so they follow the
 * card as it changes. A pair from Create has a character and a card, while its nest stays null
 * when no generator matches.
 */
#include "collection/DragonAttractionEntityPair.h"

#include <algorithm>

#include "economy/ICharacter.h"
#include "economy/ICurrency.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "game/content/CindervaleDatabaseService.h"
#include "stage/DragonData.h"

namespace Ticwork::Cindervale {

using ::Cindervale::CategoryEnums;

bool DragonAttractionEntityPair::ObtainedAndHatched() const {
    return Currency && Currency->level() > 0 && Currency->obtained();
}

CategoryEnums::eCharacterRarityCategory DragonAttractionEntityPair::Rarity() const {
    if (!Currency)
        return CategoryEnums::eCharacterRarityCategory::None;
    std::shared_ptr<ICurrencyData> data = Currency->currencyData();
    return CategoryEnums::RarityFromString(data ? data->rarityId() : std::string());
}

bool DragonAttractionEntityPair::CanHatch() const {
    // An obtained card at level 0 may hatch; at level 1 ObtainedAndHatched takes over and this
    // returns false.
    if (!Currency || Currency->level() != 0 || !Currency->obtained() || !Currency->CanUpgrade())
        return false;
    return !Attraction || Attraction->IsBought() || Attraction->CanBuy();
}

std::shared_ptr<DragonAttractionEntityPair> DragonAttractionEntityPair::Create(
    const std::vector<std::shared_ptr<IUpgradeableCurrency>>& cards, const std::shared_ptr<ICharacterData>& character,
    const ::Cindervale::CindervaleDatabaseService& database,
    const std::vector<std::shared_ptr<IGeneratorEntity>>& generators) {
    if (!character)
        return nullptr;
    const std::vector<std::string>& cardIds = character->associatedUpgradeableCurrencyIds();
    std::shared_ptr<IUpgradeableCurrency> card;
    // The order of the cards decides, not that of the ids: with cards B, A and ids A, B the pair
    // gets B.
    for (const auto& candidate : cards) {
        if (candidate && std::find(cardIds.begin(), cardIds.end(), candidate->staticDataId()) != cardIds.end()) {
            card = candidate;
            break;
        }
    }
    if (!card)
        return nullptr;

    const std::string nestId =
        ::Cindervale::CindervaleDatabaseService::CheckFetchFromDictionary(database.DragonIdToAttractionIdMap,
                                                                          character->id());
    auto pair = std::make_shared<DragonAttractionEntityPair>();
    pair->Dragon = character;
    pair->DragonData = database.DragonDataFromCurrency(card->staticDataId());
    pair->Currency = card;
    // With an empty id the search is skipped and Attraction stays null, which CanHatch treats as
    // no obstacle.
    if (!nestId.empty()) {
        for (const auto& generator : generators) {
            std::shared_ptr<IGeneratorData> data = generator ? generator->generatorData() : nullptr;
            if (data && data->id() == nestId) {
                pair->Attraction = generator;
                break;
            }
        }
    }
    return pair;
}

} // namespace Ticwork::Cindervale

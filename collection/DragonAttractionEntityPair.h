#pragma once
// What ties one dragon together: its character record, its card, its nest in
// the current stage and its dragon data. The content database keeps one per
// dragon character of the loaded content, by character id; every collection
// feature reads them.
#include <memory>
#include <vector>

#include "kernel/CategoryEnums.h"

namespace Ticwork {
class ICharacterData;
class IGeneratorEntity;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Cindervale {
class CindervaleDatabaseService;
class DragonData;
} // namespace Cindervale

namespace Ticwork::Cindervale {

class DragonAttractionEntityPair {
public:
    std::shared_ptr<ICharacterData> Dragon;
    std::shared_ptr<IUpgradeableCurrency> Currency;
    // The dragon's nest in the current stage; null when the stage has none.
    std::shared_ptr<IGeneratorEntity> Attraction;
    std::shared_ptr<::Cindervale::DragonData> DragonData;

    // The card is there, above level 0 and obtained.
    bool ObtainedAndHatched() const;
    // The card's rarity id by name (a name that names no rarity counts as
    // common); None without a card.
    ::Cindervale::CategoryEnums::eCharacterRarityCategory Rarity() const;
    // An obtained level-0 card that can be upgraded, whose nest is missing,
    // bought or buyable.
    bool CanHatch() const;

    // The pair of the character: its card is the first of `cards` that the
    // character lists; its nest the first of `generators` whose generator
    // data id is the nest the database gives the dragon. Null when the
    // character lists none of the cards (or is null).
    static std::shared_ptr<DragonAttractionEntityPair> Create(
        const std::vector<std::shared_ptr<IUpgradeableCurrency>>& cards,
        const std::shared_ptr<ICharacterData>& character, const ::Cindervale::CindervaleDatabaseService& database,
        const std::vector<std::shared_ptr<IGeneratorEntity>>& generators);
};

} // namespace Ticwork::Cindervale

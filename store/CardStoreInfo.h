#pragma once
// One card offer of the card store, rebuilt each time the offers are listed:
// its display name and portrait, its price and the currency it is paid in,
// the card itself (its instance id is the card id) and what the card item
// adds to the shown level (0 for a dragon's card, 1 for a nest's).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/SpriteRegistry.h"

namespace Ticwork {
class ICurrency;
class IUpgradeableCurrency;
} // namespace Ticwork

namespace Brasswick::Store {

struct CardStoreInfo {
    std::string Name;
    std::optional<Engine::Sprite> Portrait;
    int32_t Cost = 0;
    std::shared_ptr<Ticwork::ICurrency> costCurrency;
    std::shared_ptr<Ticwork::IUpgradeableCurrency> UpgradeableCurrency;
    int32_t LevelDisplayOffset = 0;
};

} // namespace Brasswick::Store

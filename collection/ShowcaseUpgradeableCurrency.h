#pragma once
// The game's card records and card manager. A card (an upgradeable currency)
// may name the stage whose start makes it available; the game's currency
// manager, which the framework context creates in place of the framework's
// own, makes every card that is not yet available available when the stage
// it names initialises. Card records are authored in the entities database's
// "_upgradeableCurrencyData" array:
//
//     {"type": "ShowcaseUpgradeableCurrencyDataAsset", "_data": {"_id": "mg01_card_character_green_01",
//        "_defaultAvailable": false, "_availableStageId": "mg01_stage_02", ...}}
#include <memory>
#include <string>
#include <vector>

#include "economy/UpgradeableCurrencyData.h"
#include "economy/UpgradeableCurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

namespace Ticwork {
class StageInitializedEvent;
}

namespace Ticwork::Cindervale {

class ShowcaseUpgradeableCurrencyData : public UpgradeableCurrencyData {
public:
    ShowcaseUpgradeableCurrencyData() = default;
    ShowcaseUpgradeableCurrencyData(std::string id, std::string rarityId, bool isContentSpecific, bool defaultAvailable,
                                    std::vector<UpgradeLevelData> upgradeLevelDatas,
                                    std::vector<std::shared_ptr<ModifierData>> modifierDatas, double customExchangeValue,
                                    std::vector<std::string> tagIds, std::string availableStageId)
        : UpgradeableCurrencyData(std::move(id), std::move(rarityId), isContentSpecific, defaultAvailable,
                                  std::move(upgradeLevelDatas), std::move(modifierDatas), customExchangeValue,
                                  std::move(tagIds)),
          _availableStageId(std::move(availableStageId)) {}

    // The stage whose start makes the card available; empty for none.
    const std::string& availableStageId() const { return _availableStageId; }

private:
    std::string _availableStageId;
    ENGINE_JSON_FIELDS(ShowcaseUpgradeableCurrencyData, UpgradeableCurrencyData, _availableStageId)
};
ENGINE_CLASS(ShowcaseUpgradeableCurrencyData, UpgradeableCurrencyData);

class ShowcaseUpgradeableCurrencyDataAsset final
    : public StaticDataAsset<ShowcaseUpgradeableCurrencyData, IUpgradeableCurrencyData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(ShowcaseUpgradeableCurrencyDataAsset);

class ShowcaseUpgradeableCurrencyManager : public UpgradeableCurrencyManager {
public:
    using UpgradeableCurrencyManager::UpgradeableCurrencyManager;
    ~ShowcaseUpgradeableCurrencyManager() override;

    // The base load, then follows stage initialisation.
    void Load(LoadCallback callback) override;
    // Stops following, then the base clean-up.
    void Cleanup() override;
    // Each card not yet available whose record names the stage becomes
    // available (ToggleAvailablePlayerEvent), in the manager's order.
    virtual void OnStageInitialized(StageInitializedEvent& event);

private:
    void Unsubscribe();
    bool _subscribed = false;
};
ENGINE_CLASS(ShowcaseUpgradeableCurrencyManager, UpgradeableCurrencyManager);

} // namespace Ticwork::Cindervale

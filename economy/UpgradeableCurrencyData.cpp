/*
 * Compares held amounts with prices, finds the price for a level, and builds the two objects that
 * stand for a currency during play: its saved record and its live entity. CreateEntity() collects
 * services from the container, fetches the saved record under the currency's own id and gives both
 * records to the entity. DeclareGuidReferences() lists the ids this record points at, each with
 * its path in the data.
 */
#include "economy/UpgradeableCurrencyData.h"

#include <algorithm>
#include <cmath>

#include "economy/UpgradeableCurrency.h"
#include "economy/UpgradeableCurrencySavedData.h"
#include "economy/CurrencyExceptions.h"
#include "idle/EventManager.h"
#include "idle/SavedDataManager.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistration.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// Reports an amount of zero or less. It returns nothing, so when the logging call returns, the
// caller carries on with the same amount.
void UpgradeRequirement::CheckRequiredAmount() const {
    if (_requiredAmount <= 0)
        TicworkLog::LogException(InvalidUpgradeRequirementException("Required Amount must be greater than 0"));
}

// Holding exactly the required amount is enough: 100 held meets a requirement of 100, 99 does not.
bool UpgradeRequirement::CanUpgrade(double playerCurrencyAmount) const {
    CheckRequiredAmount();
    return playerCurrencyAmount >= _requiredAmount;
}

float UpgradeRequirement::GetUpgradeProgression(double playerCurrencyAmount) const {
    CheckRequiredAmount();
    // 25 held of 100 gives 0.25, and 150 of 100 gives 1.5, which the clamp cuts to 1. With a
    // required amount of 0, a positive amount divides to infinity and also ends at 1. NaN has to
    // be caught before the clamp, which would pass it through unchanged.
    const float progression = static_cast<float>(playerCurrencyAmount / _requiredAmount);
    // 0 / 0 is a requirement that any amount meets: full progress.
    if (std::isnan(progression))
        return 1.0f;
    return std::clamp(progression, 0.0f, 1.0f);
}

UpgradeableCurrencyData::UpgradeableCurrencyData(std::string id, std::string rarityId, bool isContentSpecific,
                                                 bool defaultAvailable, std::vector<UpgradeLevelData> upgradeLevelDatas,
                                                 std::vector<std::shared_ptr<ModifierData>> modifierDatas,
                                                 double customExchangeValue, std::vector<std::string> tagIds)
    : CurrencyData(std::move(id), std::move(rarityId), isContentSpecific, defaultAvailable, customExchangeValue,
                   std::move(tagIds)),
      _upgradeLevelDatas(std::move(upgradeLevelDatas)),
      _upgradeableCurrencyModifierDatas(std::move(modifierDatas)) {}

// With three entries, levels 0 to 2 return an entry, while 3 (the maximum level) and negative
// levels return null without a log. An empty table is logged and then returns null for every
// level. The pointer leads into this record's own vector, so it must not outlive the record.
const IUpgradeLevelData* UpgradeableCurrencyData::GetUpgradeDataForLevel(int32_t level) const {
    if (_upgradeLevelDatas.empty())
        TicworkLog::LogException(
            DataException("Zero length Upgrade Requirements found in Upgradeable Currency <b>" + id() + "</b>"));
    if (level < 0 || static_cast<size_t>(level) >= _upgradeLevelDatas.size())
        return nullptr;
    return &_upgradeLevelDatas[static_cast<size_t>(level)];
}

const ModifierDataList& UpgradeableCurrencyData::modifierDatas() const {
    return ModifierDataArray::View(_upgradeableCurrencyModifierDatas, _modifierDataView);
}

std::shared_ptr<ISavedData> UpgradeableCurrencyData::CreateSavedData(const std::string& savedId,
                                                                     const IDependencyContainer& container) {
    return std::make_shared<UpgradeableCurrencySavedData>(savedId, container, defaultAvailable());
}

Engine::Task<std::shared_ptr<IEntityController>> UpgradeableCurrencyData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    auto staticDataManager = container->Resolve<IStaticDataManager>();
    auto savedDataManager = container->Resolve<ISavedDataManager>();
    // The entity shares ownership of its static record, so a shared pointer is needed here instead
    // of this.
    std::shared_ptr<IUpgradeableCurrencyData> self = SharedAs<IUpgradeableCurrencyData>();

    UpgradeableCurrencyParameters parameters;
    parameters.instanceId = id();
    parameters.eventManager = container->Resolve<IEventManager>();
    parameters.currencyManager = container->Resolve<ICurrencyManager>();
    parameters.currencyData = self;
    parameters.currencySavedData = savedDataManager->GetSavedData<IUpgradeableCurrencySavedData>(id(), self);
    // Rarity is optional: with an empty id no lookup is made and rarityData stays null.
    if (!rarityId().empty())
        parameters.rarityData = staticDataManager->GetData<IRarityData>(rarityId());
    parameters.tagDatas = staticDataManager->GetDataForIds<ITagData>(tagIds());
    auto currency = std::make_shared<UpgradeableCurrency>(std::move(parameters));
    // Done before the entity is returned, so whoever awaits it gets a currency whose modifier
    // records have been through this step.
    InitializeModifierDatas(modifierDatas(), *staticDataManager);
    co_return currency;
}

// Adds to what the base declares. The second requirement of the first level is listed as
// "_upgradeLevelDatas[0]._upgradeRequirements[1]._requirementId", which leads straight to the
// faulty entry when an id does not resolve.
void UpgradeableCurrencyData::DeclareGuidReferences(GuidReferences& references) const {
    CurrencyData::DeclareGuidReferences(references);
    // The target type is ICurrencyData, not the upgradeable interface, so a price may be asked in
    // plain currencies too.
    const GuidReferenceAttribute currencies({Engine::Types::Of<ICurrencyData>()});
    for (size_t level = 0; level < _upgradeLevelDatas.size(); ++level) {
        const std::vector<UpgradeRequirement>& requirements = _upgradeLevelDatas[level].upgradeRequirements();
        for (size_t i = 0; i < requirements.size(); ++i)
            references.Add("_upgradeLevelDatas[" + std::to_string(level) + "]._upgradeRequirements[" +
                               std::to_string(i) + "]._requirementId",
                           requirements[i].requirementId(), currencies);
    }
    DeclareModifierDataReferences("_upgradeableCurrencyModifierDatas", _upgradeableCurrencyModifierDatas, references);
}

TICWORK_STATIC_DATA_ARRAY(IUpgradeableCurrencyData, "_upgradeableCurrencyData");
TICWORK_STATIC_DATA_ASSET(UpgradeableCurrencyDataAsset);

} // namespace Ticwork

/*
 * Works out what the next upgrade of a currency costs, whether it can be paid, and starts it. The
 * level comes from the saved record and the price table from the static record at each call, so
 * nothing here has to be refreshed after a change. Upgrade() does not raise the level itself: it
 * fills a pooled event and hands it to the bus. CheckObtained() announces the moment from which
 * the modifier records count.
 */
#include "economy/UpgradeableCurrency.h"

#include "economy/CurrencyExceptions.h"
#include "economy/ModifierEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyData.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// Picks out the fields the base class takes. It copies them and leaves the parameters intact,
// because the constructor still moves the two records out of the same struct after the base has
// been built.
CurrencyParameters CurrencyPart(const UpgradeableCurrencyParameters& parameters) {
    CurrencyParameters currency;
    currency.instanceId = parameters.instanceId;
    currency.currencyData = parameters.currencyData;
    currency.currencySavedData = parameters.currencySavedData;
    currency.tagDatas = parameters.tagDatas;
    currency.rarityData = parameters.rarityData;
    currency.eventManager = parameters.eventManager;
    return currency;
}

} // namespace

UpgradeableCurrency::UpgradeableCurrency(UpgradeableCurrencyParameters parameters)
    : Currency(CurrencyPart(parameters)),
      _upgradeableCurrencySavedData(std::move(parameters.currencySavedData)),
      _upgradeableCurrencyData(std::move(parameters.currencyData)),
      _currencyManager(parameters.currencyManager) {}

int32_t UpgradeableCurrency::level() const {
    return _upgradeableCurrencySavedData ? _upgradeableCurrencySavedData->upgradeLevel() : 0;
}

// The number of price entries is the highest level: three entries price the steps from 0, 1 and 2,
// and level 3 is the maximum. Without static data the result is 0, so a currency at level 0
// already counts as fully upgraded.
int32_t UpgradeableCurrency::maxLevel() const {
    return _upgradeableCurrencyData ? static_cast<int32_t>(_upgradeableCurrencyData->upgradeLevelDatas().size()) : 0;
}

std::shared_ptr<IModifierDataCollection> UpgradeableCurrency::modifierDataCollection() const {
    return _upgradeableCurrencyData;
}

const IUpgradeLevelData* UpgradeableCurrency::GetLevelUpgradeData(int32_t level) const {
    return _upgradeableCurrencyData ? _upgradeableCurrencyData->GetUpgradeDataForLevel(level) : nullptr;
}

// Null means that there is no next price, either at the maximum level or because the level has no
// entry. Otherwise the pointer leads into the static record and must not outlive it.
const std::vector<UpgradeRequirement>* UpgradeableCurrency::GetNextUpgradeRequirement() const {
    if (isMaxLevel())
        return nullptr;
    const IUpgradeLevelData* levelData = GetLevelUpgradeData(level());
    return levelData ? &levelData->upgradeRequirements() : nullptr;
}

// Returns -1 when the next upgrade does not ask for this id, so callers have to test for it before
// using the amount. If the next level asks for 100 coins, "coins" gives 100 and any other id gives
// -1. The first match wins when an id is listed twice.
double UpgradeableCurrency::GetUpgradeRequirement(const std::string& requirementId) const {
    const std::vector<UpgradeRequirement>* requirements = GetNextUpgradeRequirement();
    if (!requirements)
        return -1;
    for (const UpgradeRequirement& requirement : *requirements)
        if (requirement.requirementId() == requirementId)
            return requirement.requiredAmount();
    return -1;
}

bool UpgradeableCurrency::CanUpgrade() const {
    if (isMaxLevel())
        return false;
    // Below the maximum, a level without an entry has no price and can be upgraded freely;
    // UpgradeCurrencyPlayerEvent::Apply() treats it the same way and removes nothing.
    const IUpgradeLevelData* levelData = GetLevelUpgradeData(level());
    if (!levelData)
        return true;
    std::shared_ptr<ICurrencyManager> currencyManager = _currencyManager.lock();
    for (const UpgradeRequirement& requirement : levelData->upgradeRequirements()) {
        // Tested inside the loop, so a level with an empty requirement list gets its answer
        // without the manager.
        if (!currencyManager) {
            TicworkLog::LogException(NullReferenceException("Currency <b>" + staticDataId() +
                                                            "</b> cannot read the amounts its upgrade needs without "
                                                            "the currency manager."));
            return false;
        }
        // If this exception is thrown while an amount is checked, it is logged and counts as a
        // refusal, so a caller that only asks a question does not have to catch it.
        try {
            if (!requirement.CanUpgrade(currencyManager->GetCurrencyAmount(requirement.requirementId())))
                return false;
        } catch (const InvalidUpgradeRequirementException& failure) {
            TicworkLog::LogException(failure);
            return false;
        }
    }
    return true;
}

void UpgradeableCurrency::Upgrade() {
    // Without a bus there is nothing to carry the upgrade, so the call ends silently, just as it
    // does when the price cannot be paid.
    if (!CanUpgrade() || !eventManager())
        return;
    std::shared_ptr<UpgradeCurrencyPlayerEvent> event = eventManager()->Get<UpgradeCurrencyPlayerEvent>();
    if (!event) {
        TicworkLog::LogException(
            InvalidOperationException("The bus has no pool of <b>UpgradeCurrencyPlayerEvent</b>; "
                                      "currency <b>" +
                                      staticDataId() + "</b> is not upgraded."));
        return;
    }
    // shared_from_this() needs the currency to be owned by a shared_ptr already;
    // UpgradeableCurrencyData::CreateEntity() sees to that with make_shared.
    std::shared_ptr<UpgradeableCurrency> self = std::static_pointer_cast<UpgradeableCurrency>(shared_from_this());
    event->Initialize(self);
    eventManager()->Dispatch(event, EventInstance(self));
}

// Acts only on the step from not obtained to obtained. A currency that was obtained before the
// change, or still is not, returns here, so later changes in its amount do not repeat the two
// events.
void UpgradeableCurrency::CheckObtained(bool wasObtained) {
    if (wasObtained || !obtained())
        return;
    // Its records apply from now on.
    if (eventManager()) {
        if (std::shared_ptr<ModifierIndexChangedEvent> changed = eventManager()->Get<ModifierIndexChangedEvent>()) {
            std::shared_ptr<UpgradeableCurrency> self =
                std::static_pointer_cast<UpgradeableCurrency>(shared_from_this());
            changed->Initialize(self, 0, 0);
            eventManager()->Dispatch(changed, EventInstance(self));
        } else {
            TicworkLog::LogException(InvalidOperationException(
                "The bus has no pool of <b>ModifierIndexChangedEvent</b>; the records of <b>" + staticDataId() +
                "</b> start to apply unannounced."));
        }
    }
    // Comes after the modifier event, so handlers of the obtained event run once the records have
    // been announced. It also runs when that event could not be sent.
    DispatchObtained();
}

} // namespace Ticwork

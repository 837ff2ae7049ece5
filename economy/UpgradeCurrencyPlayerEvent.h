#pragma once
// The command that levels up an upgradeable currency: it pays every
// requirement of the current level (each removal saves its record and
// announces its own CurrencyChangedEvent), then raises the level. Handlers see
// it as UpgradeCurrencyPlayerEvent and then as ModifierIndexChangedEvent
// (modifier = the currency, previous and new index = the old and new level).
#include <memory>

#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ModifierEvents.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"

namespace Ticwork {

class UpgradeCurrencyPlayerEvent : public ModifierIndexChangedEvent, public IPlayerStateEvent {
public:
    explicit UpgradeCurrencyPlayerEvent(std::shared_ptr<ICurrencyManager> currencyManager);

    void Initialize(std::shared_ptr<IUpgradeableCurrency> upgradeableCurrency);
    // Pays, then raises the level. Amounts are not checked again: Upgrade()
    // checks them just before.
    void Apply() override;
    void OnReturnToPool() override;

    const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency() const { return _upgradeableCurrency; }

private:
    // Weak: the bus's pools hold this event and the manager holds the bus.
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IUpgradeableCurrency> _upgradeableCurrency;
};
ENGINE_CLASS(UpgradeCurrencyPlayerEvent, ModifierIndexChangedEvent, IPlayerStateEvent);

} // namespace Ticwork

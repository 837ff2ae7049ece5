#pragma once
// One row per upgradeable (levelled) currency: its name, level and amount;
// whether it is available and obtained and what the next upgrade asks for,
// each requirement marked met or unmet; an upgrade button; an info button
// that opens or closes the modifier panel on this currency; a background
// coloured by state. Rows order themselves with CompareTo: the one that can
// upgrade first, then available, then obtained, then by id.
//
// Initialize follows every currency change (the upgrade button and the
// requirement amounts depend on other currencies) and this currency's
// upgrades and availability. Cleanup stops following and forgets the
// currency; it neither hides the row nor closes the modifier panel.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "reference/CanvasModifierView.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class CurrencyChangedEvent;
class ICurrencyManager;
class IDependencyContainer;
class IEventManager;
class IUpgradeableCurrency;
class ToggleAvailablePlayerEvent;
class UpgradeCurrencyPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasUpgradeableCurrencyView : public Engine::ComponentImpl<CanvasUpgradeableCurrencyView, CanvasView> {
public:
    CanvasUpgradeableCurrencyView() = default;
    // A copy keeps the layout only: no currency, nothing subscribed.
    CanvasUpgradeableCurrencyView(const CanvasUpgradeableCurrencyView& other);

    // Unsubscribes and forgets the currency and the services.
    void Cleanup() override;
    // -1 when this row sorts first, 1 when the other does, 0 when equal.
    int CompareTo(const CanvasUpgradeableCurrencyView& other) const;
    // Binds the info and upgrade buttons.
    void Awake() override;
    virtual void Initialize(std::shared_ptr<IUpgradeableCurrency> currency,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);

    const std::shared_ptr<IUpgradeableCurrency>& upgradeableCurrency() const { return _upgradeableCurrency; }
    // The currency ids the current level's upgrade asks for.
    const std::vector<std::string>& upgradeCurrencyIds() const { return _upgradeCurrencyIds; }

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasUpgradeableCurrencyView, _currencyText, _requirementsText, _infoButton, _upgradeButton,
                     _upgradeText, _background, _unlockedColor, _lockedColor, _maxLevelColor, _upgradeColor,
                     _upgradePressedColor, _upgradeHighlightedColor, _exchangeColor, _exchangePressedColor,
                     _exchangeHighlightedColor, _modifierView)

protected:
    virtual void UpdateCurrencyText();
    virtual void UpdateBackground();
    virtual void UpdateBackgroundAvailable();
    virtual void UpdateBackgroundNotAvailable();
    virtual void UpdateUpgradeRequirements();
    virtual void UpdateRequirementAvailable();
    virtual void UpdateRequirementNotAvailable();
    virtual void UpdateRequirementObtained();
    virtual void UpdateRequirementNotObtained();
    virtual void UpdateUpgradeButton();
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent);
    virtual void OnUpgradeCurrency(UpgradeCurrencyPlayerEvent& upgradeCurrencyPlayerEvent);
    virtual void OnCurrencyAvailable(ToggleAvailablePlayerEvent& toggleAvailablePlayerEvent);
    virtual void HandleInfoButtonClick();
    virtual void HandleUpgradeButtonClick();

    // The current level's requirement currency ids; empty at the maximum level.
    std::vector<std::string> GetUpgradeableCurrencyIds() const;
    // Makes `onClick` the button's only click handler and gives it the three
    // colours (the rest of its colour block unchanged).
    void SetUpgradeButtonAction(const Engine::Delegate<void()>& onClick, const Engine::Color& normal,
                                const Engine::Color& highlighted, const Engine::Color& pressed);
    void SetRequirementsText(std::string text);
    void SetUpgradeText(std::string text);

    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IUpgradeableCurrency> _upgradeableCurrency;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEventManager> _eventManager;
    std::vector<std::string> _upgradeCurrencyIds;
    Engine::Ref<Engine::Label> _currencyText;
    Engine::Ref<Engine::Label> _requirementsText;
    Engine::Ref<Engine::Button> _infoButton;
    Engine::Ref<Engine::Button> _upgradeButton;
    Engine::Ref<Engine::Label> _upgradeText;
    Engine::Ref<Engine::Image> _background;
    Engine::Color _unlockedColor = Engine::Color::green();
    Engine::Color _lockedColor = Engine::Color::red();
    Engine::Color _maxLevelColor = Engine::Color::blue();
    Engine::Color _upgradeColor = Engine::Color::white();
    Engine::Color _upgradePressedColor{0.78f, 0.78f, 0.78f, 1};
    Engine::Color _upgradeHighlightedColor{0.96f, 0.96f, 0.96f, 1};
    Engine::Color _exchangeColor = Engine::Color::yellow();
    Engine::Color _exchangePressedColor{0.78f, 0.78f, 0.f, 1};
    Engine::Color _exchangeHighlightedColor{0.96f, 0.96f, 0.f, 1};
    Engine::Ref<CanvasModifierView> _modifierView;

private:
    // Passes this currency's availability toggles to OnCurrencyAvailable.
    void OnAvailabilityToggled(ToggleAvailablePlayerEvent& toggleAvailablePlayerEvent);
    void Unsubscribe();
};
ENGINE_CLASS(CanvasUpgradeableCurrencyView, CanvasView);

} // namespace Ticwork::Tools::Common

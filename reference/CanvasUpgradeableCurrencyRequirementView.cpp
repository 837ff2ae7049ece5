/*
 * Shows whether one upgradeable currency has reached the level a requirement asks for. Initialize
 * stores the requirement, resolves the currency and event manager from the container, draws the
 * row and then subscribes; from there both event handlers simply call UpdateText, which rereads
 * the currency's state. The stored currency and event manager double as the record of what to
 * unsubscribe from, so Unsubscribe has to run before either is replaced.
 */
#include "reference/CanvasUpgradeableCurrencyRequirementView.h"

#include <string>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "engine/core/GameObject.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"

namespace Ticwork::Tools::Common {

// Members left out of this list start at their defaults, so the copy holds a null currency and
// event manager and its Unsubscribe does nothing. A new layout member must be added here as well
// as to the JSON list, or copies lose its value.
CanvasUpgradeableCurrencyRequirementView::CanvasUpgradeableCurrencyRequirementView(
    const CanvasUpgradeableCurrencyRequirementView& other)
    : ComponentImpl(other), _text(other._text), _background(other._background), _metColor(other._metColor),
      _unmetColor(other._unmetColor) {}

void CanvasUpgradeableCurrencyRequirementView::Initialize(const UpgradeableCurrencyRequirement& requirement,
                                                          std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A row set up again drops what it followed before.
    Unsubscribe();
    _requirement = requirement;
    _eventManager = dependencyContainer ? dependencyContainer->Resolve<IEventManager>() : nullptr;
    std::shared_ptr<ICurrencyManager> currencyManager =
        dependencyContainer ? dependencyContainer->Resolve<ICurrencyManager>() : nullptr;
    _currency = currencyManager
                    ? currencyManager->GetCurrency<IUpgradeableCurrency>(requirement.upgradeableCurrencyId())
                    : nullptr;
    UpdateText();
    // The row is shown even when no currency was found; it then reads as locked and, with nothing
    // subscribed, keeps that text until UpdateText runs again.
    gameObject()->SetActive(true);
    if (_eventManager && _currency) {
        _eventManager->Subscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyRequirementView::OnCurrencyChanged), _currency);
        _eventManager->Subscribe<UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyRequirementView::OnUpgradeCurrency), _currency);
    }
}

void CanvasUpgradeableCurrencyRequirementView::Cleanup() {
    // The requirement and currency stay set after this, so both accessors still answer the last
    // ones.
    gameObject()->SetActive(false);
    Unsubscribe();
}

void CanvasUpgradeableCurrencyRequirementView::OnDestroy() { Unsubscribe(); }

void CanvasUpgradeableCurrencyRequirementView::Unsubscribe() {
    if (_eventManager && _currency) {
        _eventManager->Unsubscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyRequirementView::OnCurrencyChanged), _currency);
        _eventManager->Unsubscribe<UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyRequirementView::OnUpgradeCurrency), _currency);
    }
}

void CanvasUpgradeableCurrencyRequirementView::UpdateText() {
    const std::string& id = _requirement.upgradeableCurrencyId();
    std::string text;
    bool met = false;
    // The null test comes first because the other two dereference the currency. On this path met
    // stays false, so the unmet colour shows even for a required level of 0.
    if (!_currency || !_currency->available() || !_currency->obtained()) {
        text = id + ": Locked ✗";
    } else {
        // Without saved data the level counts as 0. Level 3 against a required 5 gives "3/5 ✗";
        // level 5 gives "5/5 ✔", as reaching the level exactly is enough.
        const int32_t level = _currency->upgradeableSavedData() ? _currency->upgradeableSavedData()->upgradeLevel() : 0;
        const int32_t required = _requirement.upgradeableCurrencyLevel();
        met = level >= required;
        text = id + ": " + std::to_string(level) + "/" + std::to_string(required) + (met ? " ✔" : " ✗");
    }
    if (Engine::Label* label = _text.Get())
        label->SetText(std::move(text));
    if (Engine::Image* background = _background.Get())
        background->SetColor(met ? _metColor : _unmetColor);
}

void CanvasUpgradeableCurrencyRequirementView::OnCurrencyChanged(CurrencyChangedEvent&) { UpdateText(); }

void CanvasUpgradeableCurrencyRequirementView::OnUpgradeCurrency(UpgradeCurrencyPlayerEvent&) { UpdateText(); }

ENGINE_COMPONENT(CanvasUpgradeableCurrencyRequirementView);

} // namespace Ticwork::Tools::Common

/*
 * Draws one upgradeable currency as a row and keeps it current while the game changes. Initialize
 * stores the currency and services, caches the ids its next upgrade asks for, paints the four
 * parts (background, name text, requirements, upgrade button) and then subscribes. Later events
 * repaint only what they can affect: a currency change is matched against the row's own currency
 * and the cached ids, while an upgrade or an availability toggle repaints all four. Clicking
 * upgrade just asks the currency to upgrade. The stored currency and event manager are needed to
 * unsubscribe, so they may be replaced or cleared only after Unsubscribe.
 */
#include "reference/CanvasUpgradeableCurrencyView.h"

#include <cmath>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/GameObject.h"
#include "engine/text/TextFormat.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"

namespace Ticwork::Tools::Common {

// Copies the same members as the JSON list and leaves the currency, services and cached ids at
// their empty defaults. A new layout member has to be added in both places, or a copied row falls
// back to its default.
CanvasUpgradeableCurrencyView::CanvasUpgradeableCurrencyView(const CanvasUpgradeableCurrencyView& other)
    : ComponentImpl(other), _currencyText(other._currencyText), _requirementsText(other._requirementsText),
      _infoButton(other._infoButton), _upgradeButton(other._upgradeButton), _upgradeText(other._upgradeText),
      _background(other._background), _unlockedColor(other._unlockedColor), _lockedColor(other._lockedColor),
      _maxLevelColor(other._maxLevelColor), _upgradeColor(other._upgradeColor),
      _upgradePressedColor(other._upgradePressedColor), _upgradeHighlightedColor(other._upgradeHighlightedColor),
      _exchangeColor(other._exchangeColor), _exchangePressedColor(other._exchangePressedColor),
      _exchangeHighlightedColor(other._exchangeHighlightedColor), _modifierView(other._modifierView) {}

// The info button is bound here alone. The upgrade button's binding is replaced by
// SetUpgradeButtonAction whenever the row is refreshed with an upgrade possible.
void CanvasUpgradeableCurrencyView::Awake() {
    if (Engine::Button* info = _infoButton.Get())
        info->onClick.AddListener(Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::HandleInfoButtonClick));
    if (Engine::Button* upgrade = _upgradeButton.Get())
        upgrade->onClick.AddListener(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::HandleUpgradeButtonClick));
}

void CanvasUpgradeableCurrencyView::Initialize(std::shared_ptr<IUpgradeableCurrency> currency,
                                               std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A row set up again drops what it followed before.
    Unsubscribe();
    // Kept as a member because the info button hands the container to the modifier panel on a
    // later click.
    _dependencyContainer = std::move(dependencyContainer);
    _upgradeableCurrency = std::move(currency);
    _currencyManager = _dependencyContainer ? _dependencyContainer->Resolve<ICurrencyManager>() : nullptr;
    _eventManager = _dependencyContainer ? _dependencyContainer->Resolve<IEventManager>() : nullptr;
    // Reads _upgradeableCurrency, so it must follow the assignment above. OnCurrencyChanged relies
    // on this list to decide whether the requirements need redrawing.
    _upgradeCurrencyIds = GetUpgradeableCurrencyIds();
    UpdateBackground();
    UpdateCurrencyText();
    UpdateUpgradeRequirements();
    UpdateUpgradeButton();
    // The row has already been painted by now, so the handlers only have to deal with later
    // changes.
    if (_eventManager && _upgradeableCurrency) {
        // Subscribed without an instance, so changes to other currencies arrive too; the
        // requirement amounts and the button depend on them.
        _eventManager->Subscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::OnCurrencyChanged));
        _eventManager->Subscribe<UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::OnUpgradeCurrency), _upgradeableCurrency);
        // Availability commands are dispatched without an instance: the handler
        // takes them all and keeps this currency's own.
        _eventManager->Subscribe<ToggleAvailablePlayerEvent>(
            Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::OnAvailabilityToggled));
    }
}

void CanvasUpgradeableCurrencyView::Cleanup() {
    // Has to come first: Unsubscribe returns early once the event manager or the currency is null,
    // which would leave the handlers registered. Clearing both afterwards turns a later
    // Unsubscribe, such as the one in OnDestroy, into a no-op.
    Unsubscribe();
    _upgradeableCurrency = nullptr;
    _currencyManager = nullptr;
    _eventManager = nullptr;
    _upgradeCurrencyIds.clear();
}

void CanvasUpgradeableCurrencyView::OnDestroy() { Unsubscribe(); }

// Mirrors the subscriptions in Initialize, including which of them name the currency instance. A
// subscription added there needs its counterpart here with the same arguments.
void CanvasUpgradeableCurrencyView::Unsubscribe() {
    if (!_eventManager || !_upgradeableCurrency)
        return;
    _eventManager->Unsubscribe<CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::OnCurrencyChanged));
    _eventManager->Unsubscribe<UpgradeCurrencyPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::OnUpgradeCurrency), _upgradeableCurrency);
    _eventManager->Unsubscribe<ToggleAvailablePlayerEvent>(
        Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::OnAvailabilityToggled));
}

// Compares rule by rule and stops at the first difference. A row that can upgrade beats one that
// is merely available and obtained, whatever their ids; two rows without a currency are equal.
int CanvasUpgradeableCurrencyView::CompareTo(const CanvasUpgradeableCurrencyView& other) const {
    const IUpgradeableCurrency* mine = _upgradeableCurrency.get();
    const IUpgradeableCurrency* theirs = other._upgradeableCurrency.get();
    // A row without a currency sorts last.
    if (mine == nullptr || theirs == nullptr)
        return mine == theirs ? 0 : (mine == nullptr ? 1 : -1);
    // Puts true before false: (true, false) gives -1, (false, true) gives 1, and equal flags give
    // 0, which is false in the if below and lets the next rule decide.
    const auto rule = [](bool a, bool b) { return a == b ? 0 : (a ? -1 : 1); };
    if (int order = rule(mine->CanUpgrade(), theirs->CanUpgrade()))
        return order;
    if (int order = rule(mine->available(), theirs->available()))
        return order;
    if (int order = rule(mine->obtained(), theirs->obtained()))
        return order;
    // std::string::compare promises only a sign, so the result is reduced to -1, 0 or 1.
    const int byId = mine->staticDataId().compare(theirs->staticDataId());
    return byId < 0 ? -1 : (byId > 0 ? 1 : 0);
}

std::vector<std::string> CanvasUpgradeableCurrencyView::GetUpgradeableCurrencyIds() const {
    std::vector<std::string> ids;
    if (!_upgradeableCurrency)
        return ids;
    // Null level data means there is no further upgrade to describe, and the list stays empty. Ids
    // are added in requirement order and repeats are kept.
    if (const IUpgradeLevelData* levelData =
            _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level()))
        for (const UpgradeRequirement& requirement : levelData->upgradeRequirements())
            ids.push_back(requirement.requirementId());
    return ids;
}

void CanvasUpgradeableCurrencyView::UpdateCurrencyText() {
    Engine::Label* label = _currencyText.Get();
    if (label == nullptr || !_upgradeableCurrency)
        return;
    const IUpgradeableCurrency& currency = *_upgradeableCurrency;
    // A currency not yet obtained shows its bare id, without level or amount.
    if (!currency.obtained()) {
        label->SetText(currency.staticDataId());
        return;
    }
    // Missing saved data counts as an amount of 0. At level 3 of 10 the text starts with the id
    // followed by "(Level 3/10".
    const double amount = currency.currencySavedData() ? currency.currencySavedData()->amount() : 0;
    label->SetText(Engine::TextFormat::Format("{0}: (Level {1}/{2} - Amount {3})",
                                              {currency.staticDataId(), currency.level(), currency.maxLevel(), amount}));
}

void CanvasUpgradeableCurrencyView::UpdateBackground() {
    if (!_upgradeableCurrency)
        return;
    if (_upgradeableCurrency->available())
        UpdateBackgroundAvailable();
    else
        UpdateBackgroundNotAvailable();
}

// Dereferences the currency unchecked; UpdateBackground has tested it before calling. An override
// or a new caller must keep that order.
void CanvasUpgradeableCurrencyView::UpdateBackgroundAvailable() {
    if (Engine::Image* background = _background.Get())
        background->SetColor(_upgradeableCurrency->isMaxLevel() ? _maxLevelColor : _unlockedColor);
}

void CanvasUpgradeableCurrencyView::UpdateBackgroundNotAvailable() {
    if (Engine::Image* background = _background.Get())
        background->SetColor(_lockedColor);
}

// Builds the text in steps: the availability line replaces the old text, a line break is added,
// and the obtained part is appended. An available currency at its top level ends as
// "Available\nMax Level". The first step must replace rather than append, or the text would grow
// with each refresh.
void CanvasUpgradeableCurrencyView::UpdateUpgradeRequirements() {
    if (!_upgradeableCurrency)
        return;
    if (_upgradeableCurrency->available())
        UpdateRequirementAvailable();
    else
        UpdateRequirementNotAvailable();
    if (Engine::Label* label = _requirementsText.Get())
        label->SetText(label->text() + "\n");
    if (_upgradeableCurrency->obtained())
        UpdateRequirementObtained();
    else
        UpdateRequirementNotObtained();
}

void CanvasUpgradeableCurrencyView::UpdateRequirementAvailable() { SetRequirementsText("Available"); }

void CanvasUpgradeableCurrencyView::UpdateRequirementNotAvailable() { SetRequirementsText("Not Available."); }

// Appends to the label, so the availability line must already be there. Expects a non-null
// currency, which UpdateUpgradeRequirements has checked.
void CanvasUpgradeableCurrencyView::UpdateRequirementObtained() {
    Engine::Label* label = _requirementsText.Get();
    if (label == nullptr)
        return;
    const IUpgradeLevelData* levelData = _upgradeableCurrency->GetLevelUpgradeData(_upgradeableCurrency->level());
    if (levelData == nullptr) {
        label->SetText(label->text() + "Max Level");
        return;
    }
    std::string text = label->text() + "Requirements:";
    for (const UpgradeRequirement& requirement : levelData->upgradeRequirements()) {
        // Without a manager or a matching currency the line is still written, with the
        // requirement's own id and an amount of 0.
        std::shared_ptr<ICurrency> required =
            _currencyManager ? _currencyManager->GetCurrency(requirement.requirementId()) : nullptr;
        const double amount = required ? required->Get() : 0;
        const std::string id = required ? required->staticDataId() : requirement.requirementId();
        // The amount is rounded down for display while the mark compares the exact value. Holding
        // 9.99 of a required 10 therefore shows 9 and ✗, rather than a rounded-up 10 beside a ✗.
        text += "\n" + id + ": " + NumberFormatter::FormatDouble(std::floor(amount), 0, true) + " / " +
                NumberFormatter::FormatDouble(requirement.requiredAmount(), false) + " " +
                (amount >= requirement.requiredAmount() ? "✔" : "✗");
    }
    label->SetText(std::move(text));
}

void CanvasUpgradeableCurrencyView::UpdateRequirementNotObtained() {
    if (Engine::Label* label = _requirementsText.Get())
        label->SetText(label->text() + "Not Obtained.");
}

void CanvasUpgradeableCurrencyView::UpdateUpgradeButton() {
    Engine::Button* button = _upgradeButton.Get();
    if (button == nullptr || !_upgradeableCurrency)
        return;
    // A blocked button keeps its colours and click handler and is merely made non-interactable.
    // Its label tells the top level apart from an upgrade whose conditions are not met yet.
    if (!_upgradeableCurrency->CanUpgrade()) {
        SetUpgradeText(_upgradeableCurrency->isMaxLevel() ? "Max Level" : "Upgrade");
        button->SetInteractable(false);
        return;
    }
    // Handler and colours are set again on each such refresh. Because the old listeners are
    // cleared first, repeated refreshes leave one handler, and one click asks for one upgrade.
    SetUpgradeButtonAction(Engine::MakeDelegate(this, &CanvasUpgradeableCurrencyView::HandleUpgradeButtonClick),
                           _upgradeColor, _upgradeHighlightedColor, _upgradePressedColor);
    SetUpgradeText("Upgrade");
    button->SetInteractable(true);
}

void CanvasUpgradeableCurrencyView::SetUpgradeButtonAction(const Engine::Delegate<void()>& onClick,
                                                           const Engine::Color& normal,
                                                           const Engine::Color& highlighted,
                                                           const Engine::Color& pressed) {
    Engine::Button* button = _upgradeButton.Get();
    if (button == nullptr)
        return;
    // Drops all listeners, including the one from Awake and any that other code added to this
    // button.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(onClick);
    // Works on a copy of the colour block and writes it back whole, so the fields not set here
    // keep their values.
    Engine::ColorBlock colors = button->colors();
    colors.normalColor = normal;
    colors.highlightedColor = highlighted;
    colors.pressedColor = pressed;
    button->SetColors(colors);
}

void CanvasUpgradeableCurrencyView::SetRequirementsText(std::string text) {
    if (Engine::Label* label = _requirementsText.Get())
        label->SetText(std::move(text));
}

void CanvasUpgradeableCurrencyView::SetUpgradeText(std::string text) {
    if (Engine::Label* label = _upgradeText.Get())
        label->SetText(std::move(text));
}

void CanvasUpgradeableCurrencyView::OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent) {
    if (!_upgradeableCurrency)
        return;
    // Runs before the currency is examined, because a change in any currency may decide whether
    // this one can upgrade.
    UpdateUpgradeButton();
    std::shared_ptr<ICurrency> changed = currencyChangedEvent.currency();
    if (!changed)
        return;
    // The two pointers have different interface types, so both go through EventInstance to compare
    // the objects' identity.
    if (EventInstance(changed) == EventInstance(_upgradeableCurrency)) {
        UpdateBackground();
        UpdateCurrencyText();
    }
    const std::string changedId = changed->staticDataId();
    // Matches by id against the cached list. One hit is enough, since the redraw covers all
    // requirements; stopping there avoids a second redraw when an id is listed twice.
    for (const std::string& id : _upgradeCurrencyIds) {
        if (id == changedId) {
            UpdateUpgradeRequirements();
            break;
        }
    }
}

void CanvasUpgradeableCurrencyView::OnUpgradeCurrency(UpgradeCurrencyPlayerEvent&) {
    // The level may have changed, and with it the currencies asked for. Refreshing the ids keeps
    // OnCurrencyChanged matching against the current level's requirements.
    _upgradeCurrencyIds = GetUpgradeableCurrencyIds();
    UpdateCurrencyText();
    UpdateBackground();
    UpdateUpgradeRequirements();
    UpdateUpgradeButton();
}

void CanvasUpgradeableCurrencyView::OnAvailabilityToggled(ToggleAvailablePlayerEvent& toggleAvailablePlayerEvent) {
    const std::shared_ptr<IUnlockable>& toggled = toggleAvailablePlayerEvent.unlockable();
    if (_upgradeableCurrency && toggled && EventInstance(toggled) == EventInstance(_upgradeableCurrency))
        OnCurrencyAvailable(toggleAvailablePlayerEvent);
}

// Availability feeds the background and the requirements text and may affect the button, so the
// whole row is repainted. The cached ids stay as they are.
void CanvasUpgradeableCurrencyView::OnCurrencyAvailable(ToggleAvailablePlayerEvent&) {
    UpdateCurrencyText();
    UpdateBackground();
    UpdateUpgradeRequirements();
    UpdateUpgradeButton();
}

void CanvasUpgradeableCurrencyView::HandleInfoButtonClick() {
    CanvasModifierView* panel = _modifierView.Get();
    if (panel == nullptr || !_upgradeableCurrency)
        return;
    std::shared_ptr<IModifier> modifier = _upgradeableCurrency;
    // The panel may be showing another row's modifier, so being active is not enough to close it.
    // A click closes the panel only if it already shows this currency; otherwise it is set up for
    // this one.
    if (panel->gameObject()->activeSelf() && panel->modifier() &&
        EventInstance(panel->modifier()) == EventInstance(modifier)) {
        panel->Cleanup();
        return;
    }
    panel->Initialize(std::move(modifier), _dependencyContainer);
}

// Nothing is redrawn here; the row catches up through the events it subscribed to.
void CanvasUpgradeableCurrencyView::HandleUpgradeButtonClick() {
    if (_upgradeableCurrency)
        _upgradeableCurrency->Upgrade();
}

ENGINE_COMPONENT(CanvasUpgradeableCurrencyView);

} // namespace Ticwork::Tools::Common

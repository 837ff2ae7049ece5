/*
 * Binds one producer entity to a row of widgets and keeps the row current from bus events.
 * Initialize stores the entity, subscribes the handlers and draws once; after that each handler
 * repeats only the part of the drawing its event concerns, with UpdateView as the full pass.
 * Derived rows supply UpdateButtons, UpdateRequirements and UpdateSliderText, which the drawing
 * here calls. Unsubscribe works from a remembered bus and entity, so Initialize, Cleanup and
 * OnDestroy can each call it, even repeatedly.
 */
#include "reference/CanvasBaseCollectorView.h"

#include <algorithm>

#include "economy/CurrencyEvents.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerEvents.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"

namespace Ticwork::Tools::Common {

// The subscription record is not copied and starts null, so Unsubscribe on a fresh copy returns at
// once.
CanvasBaseCollectorView::CanvasBaseCollectorView(const CanvasBaseCollectorView& other)
    : ComponentImpl(other), _idText(other._idText), _buyButton(other._buyButton),
      _collectButton(other._collectButton), _progressSlider(other._progressSlider),
      _requirementContainer(other._requirementContainer) {}

// Listeners are attached here and not in Initialize, which can run again for the same row; a
// second listener would make one press buy twice. The handlers read the entity at press time, so
// they follow whichever one is set.
void CanvasBaseCollectorView::Awake() {
    if (Engine::Button* button = _buyButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasBaseCollectorView::HandleBuyButtonClick));
    if (Engine::Button* button = _collectButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasBaseCollectorView::HandleCollectClick));
}

void CanvasBaseCollectorView::Initialize(std::shared_ptr<IBaseCollectorEntity> entity,
                                         std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A row set up again follows only its new entity.
    Unsubscribe();
    _baseCollectorEntity = std::move(entity);
    _dependencyContainer = std::move(dependencyContainer);
    _eventManager = _dependencyContainer ? _dependencyContainer->Resolve<IEventManager>() : nullptr;
    if (_eventManager && _baseCollectorEntity) {
        // Passing the entity limits these three subscriptions to this producer's events. The two
        // below pass none, so OnCurrencyChanged has to compare ids itself.
        _eventManager->Subscribe<BaseCollectorInitializedEvent>(
            Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnInitialized), _baseCollectorEntity);
        _eventManager->Subscribe<BaseCollectorStateChangedEvent>(
            Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnStateChanged), _baseCollectorEntity);
        _eventManager->Subscribe<BaseCollectorPayoutChangedEvent>(
            Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnPayoutChanged), _baseCollectorEntity);
        _eventManager->Subscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnCurrencyChanged));
        _eventManager->Subscribe<UpgradeCurrencyPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnUpgradeCurrency));
        // Unsubscribing needs the same bus and instance as subscribing, so both are recorded.
        // _eventManager and _baseCollectorEntity cannot serve for this, as derived rows are able
        // to reassign them.
        _subscribedTo = _eventManager;
        _subscribedEntity = _baseCollectorEntity;
    }
    if (!_baseCollectorEntity)
        return;
    if (Engine::Label* idText = _idText.Get()) {
        const std::shared_ptr<IBaseCollectorEntityData> data = _baseCollectorEntity->baseCollectorEntityData();
        idText->SetText(std::string(Engine::Types::OfObject(*_baseCollectorEntity).Name()) + " ID: " +
                        (data ? data->id() : std::string()));
    }
    const std::shared_ptr<IBaseCollectorBalanceData> balance = _baseCollectorEntity->baseCollectorBalanceData();
    // Cached so that OnCurrencyChanged need not rebuild the list for each change. Without balance
    // data it becomes empty, so no ids of a previous entity linger.
    _buyRequirementIds = balance ? RequirementIds(balance->upgradeableCurrencyBuyRequirements())
                                 : std::vector<std::string>{};
    // Drawn last, because the derived hooks may read the entity, the container and the ids set
    // above.
    UpdateView();
}

void CanvasBaseCollectorView::Cleanup() {
    // With the handlers removed first, no later bus event can set up the requirement rows again.
    Unsubscribe();
    CleanupRequirementViews();
    if (Engine::GameObject* container = _requirementContainer.Get())
        container->SetActive(false);
}

void CanvasBaseCollectorView::OnDestroy() { Unsubscribe(); }

void CanvasBaseCollectorView::Unsubscribe() {
    // _subscribedTo is set only after all five handlers are on the bus, so null means there is
    // nothing to remove.
    if (!_subscribedTo)
        return;
    // These calls mirror Initialize, including which of them pass the entity. A handler added
    // there must be removed here with the same instance, or it stays on the bus after the row is
    // gone.
    _subscribedTo->Unsubscribe<BaseCollectorInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnInitialized), _subscribedEntity);
    _subscribedTo->Unsubscribe<BaseCollectorStateChangedEvent>(
        Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnStateChanged), _subscribedEntity);
    _subscribedTo->Unsubscribe<BaseCollectorPayoutChangedEvent>(
        Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnPayoutChanged), _subscribedEntity);
    _subscribedTo->Unsubscribe<CurrencyChangedEvent>(
        Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnCurrencyChanged));
    _subscribedTo->Unsubscribe<UpgradeCurrencyPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasBaseCollectorView::OnUpgradeCurrency));
    _subscribedTo = nullptr;
    _subscribedEntity = nullptr;
}

void CanvasBaseCollectorView::CleanupRequirementViews() {
    std::vector<CanvasUpgradeableCurrencyRequirementView*> rows;
    // The swap empties the member before any row is cleaned, so a nested call finds an empty list
    // and not one that is being iterated.
    rows.swap(_requirementViews);
    for (CanvasUpgradeableCurrencyRequirementView* row : rows)
        if (row != nullptr)
            row->Cleanup();
}

void CanvasBaseCollectorView::OnInitialized(BaseCollectorInitializedEvent&) { UpdateView(); }

void CanvasBaseCollectorView::OnStateChanged(BaseCollectorStateChangedEvent&) { UpdateView(); }

// Unlike the two handlers above, this one leaves the buttons and the requirement rows alone.
void CanvasBaseCollectorView::OnPayoutChanged(BaseCollectorPayoutChangedEvent&) { UpdatePayoutText(); }

void CanvasBaseCollectorView::OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent) {
    if (!_baseCollectorEntity)
        return;
    const std::shared_ptr<ICurrency> currency = currencyChangedEvent.currency();
    const std::shared_ptr<ICurrencyData> data = currency ? currency->currencyData() : nullptr;
    const std::shared_ptr<IBaseCollectorBalanceData> balance = _baseCollectorEntity->baseCollectorBalanceData();
    if (!data || !balance)
        return;
    // With a buy currency "gold" and one requirement on "gems", a change of either refreshes the
    // buttons, while a change of "wood" is ignored. Requirement ids count too, since they may
    // decide whether buying is possible.
    if (data->id() == balance->buyCurrencyId() || Contains(_buyRequirementIds, data->id()))
        UpdateButtons();
}

// The event is not inspected, so an upgrade of any currency refreshes the buttons.
void CanvasBaseCollectorView::OnUpgradeCurrency(UpgradeCurrencyPlayerEvent&) { UpdateButtons(); }

void CanvasBaseCollectorView::UpdateView() {
    UpdatePayoutText();
    UpdateButtons();
    UpdateRequirements();
}

void CanvasBaseCollectorView::UpdatePayoutText() {
    if (!_baseCollectorEntity)
        return;
    const std::shared_ptr<IBaseCollectorBalanceData> balance = _baseCollectorEntity->baseCollectorBalanceData();
    UpdateSliderText(NumberFormatter::FormatDouble(_baseCollectorEntity->payout(), true) + " " +
                     (balance ? balance->payoutCurrencyId() : std::string()));
}

void CanvasBaseCollectorView::CreateRequirementViews(const UpgradeableCurrencyRequirements* requirements) {
    // A row never holds two sets of subscriptions.
    CleanupRequirementViews();
    Engine::GameObject* container = _requirementContainer.Get();
    // A null list is treated like an empty one: the container is hidden and zero rows are
    // requested. Returning from this branch also keeps the dereferences below valid.
    if (requirements == nullptr || requirements->empty()) {
        if (container != nullptr)
            container->SetActive(false);
        CreateViews<CanvasUpgradeableCurrencyRequirementView>(0);
        return;
    }
    if (container != nullptr)
        container->SetActive(true);
    std::vector<CanvasUpgradeableCurrencyRequirementView*> rows =
        CreateViews<CanvasUpgradeableCurrencyRequirementView>(static_cast<int>(requirements->size()));
    // Bounded by both sizes, so neither list is read past its end: 3 requirements with 2 rows
    // would fill the first 2 only.
    for (std::size_t i = 0; i < rows.size() && i < requirements->size(); ++i)
        rows[i]->Initialize((*requirements)[i], _dependencyContainer);
    // Remembered so that the next call, or Cleanup, can clean these same rows.
    _requirementViews = std::move(rows);
}

void CanvasBaseCollectorView::HandleBuyButtonClick() {
    if (_baseCollectorEntity)
        _baseCollectorEntity->Buy();
}

void CanvasBaseCollectorView::HandleCollectClick() {
    if (_baseCollectorEntity)
        _baseCollectorEntity->Collect(1);
}

void CanvasBaseCollectorView::SetupButton(Engine::Button* button, bool interactable, const std::string& text) {
    if (button == nullptr)
        return;
    // Undoes an earlier HideButton, so a button hidden in one state returns in the next. The text
    // is optional: a button without a label is still shown and set.
    button->gameObject()->SetActive(true);
    button->SetInteractable(interactable);
    if (Engine::Label* label = FirstLabel(button))
        label->SetText(text);
}

void CanvasBaseCollectorView::HideButton(Engine::Button* button) {
    if (button != nullptr)
        button->gameObject()->SetActive(false);
}

Engine::Label* CanvasBaseCollectorView::FirstLabel(const Engine::Component* owner) {
    return owner != nullptr ? owner->GetComponentInChildren<Engine::Label>(true) : nullptr;
}

bool CanvasBaseCollectorView::Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Order and repeats are kept. Contains only tests membership, so a repeated id changes nothing
// there.
std::vector<std::string> CanvasBaseCollectorView::RequirementIds(const UpgradeableCurrencyRequirements& requirements) {
    std::vector<std::string> ids;
    ids.reserve(requirements.size());
    for (const UpgradeableCurrencyRequirement& requirement : requirements)
        ids.push_back(requirement.upgradeableCurrencyId());
    return ids;
}

} // namespace Ticwork::Tools::Common

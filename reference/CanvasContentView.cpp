/*
 * Turns content events into lists of rows and keeps the levelled currencies sorted. Initialize
 * subscribes to the content-level events; a ContentInitializedEvent then fills the currency and
 * collector rows and adds the two currency handlers, while a StageSelectedEvent fills the boost
 * rows. Clearing a content removes only the currency handlers, so the panel still hears about the
 * next content. Cleanup removes all handlers, cleans the rows and lets go of the managers.
 */
#include "reference/CanvasContentView.h"

#include <algorithm>

#include "economy/CurrencyEvents.h"
#include "economy/IBoost.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifierManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeableCurrency.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "reference/CanvasBoostView.h"
#include "reference/CanvasCollectorView.h"
#include "reference/CanvasCurrencyView.h"
#include "reference/CanvasUpgradeableCurrencyView.h"

namespace Ticwork::Tools::Common {

void CanvasContentView::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // The container must not be null and must resolve an event manager, because both are used here
    // without a test.
    _dependencyContainer = std::move(dependencyContainer);
    _currencyManager = _dependencyContainer->Resolve<ICurrencyManager>();
    _modifierManager = _dependencyContainer->Resolve<IModifierManager>();
    _eventManager = _dependencyContainer->Resolve<IEventManager>();
    // These three subscriptions last until Cleanup, whereas the currency handlers come and go with
    // each content.
    _eventManager->Subscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasContentView::OnContentInitialized));
    _eventManager->Subscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &CanvasContentView::OnStageSelected));
    _eventManager->Subscribe<ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasContentView::OnContentCleared));
}

void CanvasContentView::Cleanup() {
    // Cleanup sets the event manager to null at its end, so a second call skips this block and
    // only cleans the rows again.
    if (_eventManager) {
        _eventManager->Unsubscribe<ContentInitializedEvent>(
            Engine::MakeDelegate(this, &CanvasContentView::OnContentInitialized));
        UnsubscribeCurrencies();
        _eventManager->Unsubscribe<StageSelectedEvent>(
            Engine::MakeDelegate(this, &CanvasContentView::OnStageSelected));
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasContentView::OnContentCleared));
    }
    for (CanvasBoostView* row : _boostViews)
        row->Cleanup();
    for (CanvasUpgradeableCurrencyView* row : _upgradeableCurrencyViews)
        row->Cleanup();
    for (CanvasCurrencyView* row : _currencyViews)
        row->Cleanup();
    for (CanvasCollectorView* row : _collectorViews)
        row->Cleanup();
    // The managers are released last because UnsubscribeCurrencies, called above, uses
    // _eventManager without a test.
    _currencyManager = nullptr;
    _modifierManager = nullptr;
    _eventManager = nullptr;
}

// Needs a non-null _eventManager: Cleanup tests it first, and the other callers are event handlers
// that Initialize registered through it. It may run when the handlers were never added, as happens
// on the first content.
void CanvasContentView::UnsubscribeCurrencies() {
    _eventManager->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &CanvasContentView::OnCurrencyChanged));
    _eventManager->Unsubscribe<ToggleAvailablePlayerEvent>(
        Engine::MakeDelegate(this, &CanvasContentView::OnCurrencyAvailable));
}

void CanvasContentView::OnContentInitialized(ContentInitializedEvent& contentInitializedEvent) {
    // Stored before the rows are filled, because PopulateCollectorViews reads the collectors from
    // _content.
    _content = contentInitializedEvent.content();
    PopulateCurrencyViews();
    PopulateUpgradeableCurrencyViews();
    PopulateCollectorViews();
    // Moved rather than added twice when a content starts again without a clear.
    UnsubscribeCurrencies();
    _eventManager->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &CanvasContentView::OnCurrencyChanged));
    _eventManager->Subscribe<ToggleAvailablePlayerEvent>(
        Engine::MakeDelegate(this, &CanvasContentView::OnCurrencyAvailable));
}

void CanvasContentView::OnContentCleared(ClearContentPlayerEvent&) { UnsubscribeCurrencies(); }

void CanvasContentView::OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent) {
    // The subscription names no currency, so changes of plain currencies arrive here too. They
    // have no place in the sorted list, and the cast spares a sort for them.
    if (std::dynamic_pointer_cast<IUpgradeableCurrency>(currencyChangedEvent.currency()))
        ReorderUpgradeableCurrencies();
}

void CanvasContentView::OnCurrencyAvailable(ToggleAvailablePlayerEvent&) { ReorderUpgradeableCurrencies(); }

// Runs on each stage selection, so the boost rows are requested and set up again every time and
// not just for the first stage.
void CanvasContentView::OnStageSelected(StageSelectedEvent&) { PopulateBoostViews(); }

void CanvasContentView::PopulateCurrencyViews() {
    std::vector<std::shared_ptr<ICurrency>> currencies;
    // Levelled currencies get rows of their own from PopulateUpgradeableCurrencyViews, so they are
    // left out here.
    for (const std::shared_ptr<ICurrency>& currency : _currencyManager->GetAllCurrencies())
        if (!std::dynamic_pointer_cast<UpgradeableCurrency>(currency))
            currencies.push_back(currency);
    if (currencies.empty())
        return;
    _currencyViews = CreateViews<CanvasCurrencyView>(static_cast<int>(currencies.size()));
    // Row i takes currency i. The loop is bounded by the number of rows, so CreateViews must not
    // return more rows than it was asked for; the other populate methods depend on the same rule.
    for (std::size_t i = 0; i < _currencyViews.size(); ++i)
        _currencyViews[i]->Initialize(currencies[i], _dependencyContainer);
}

void CanvasContentView::PopulateUpgradeableCurrencyViews() {
    std::vector<std::shared_ptr<IUpgradeableCurrency>> currencies =
        _currencyManager->GetAllCurrencies<IUpgradeableCurrency>();
    if (currencies.empty())
        return;
    _upgradeableCurrencyViews = CreateViews<CanvasUpgradeableCurrencyView>(static_cast<int>(currencies.size()));
    for (std::size_t i = 0; i < _upgradeableCurrencyViews.size(); ++i)
        _upgradeableCurrencyViews[i]->Initialize(currencies[i], _dependencyContainer);
    // Sorting waits until every row has its currency, since rows are compared with each other.
    // From here on, an index in this list no longer matches the order the currency manager
    // returned.
    ReorderUpgradeableCurrencies();
}

void CanvasContentView::PopulateBoostViews() {
    std::vector<std::shared_ptr<IBoost>> boosts = _modifierManager->GetAllModifiersOfType<IBoost>();
    if (boosts.empty())
        return;
    _boostViews = CreateViews<CanvasBoostView>(static_cast<int>(boosts.size()));
    for (std::size_t i = 0; i < _boostViews.size(); ++i)
        _boostViews[i]->Initialize(boosts[i], _dependencyContainer);
}

void CanvasContentView::PopulateCollectorViews() {
    // A missing content counts as zero collectors, so the loop below never reads _content when it
    // is null.
    const std::size_t count = _content ? _content->collectorEntities().size() : 0;
    // Filled also when empty: every collector row is hidden then.
    _collectorViews = CreateViews<CanvasCollectorView>(static_cast<int>(count));
    for (std::size_t i = 0; i < _collectorViews.size(); ++i)
        _collectorViews[i]->Initialize(_content->collectorEntities()[i], _dependencyContainer);
}

void CanvasContentView::ReorderUpgradeableCurrencies() {
    // std::sort requires CompareTo to be a consistent ordering, with a row never placed before
    // itself. Rows that compare equal may change places.
    std::sort(_upgradeableCurrencyViews.begin(), _upgradeableCurrencyViews.end(),
              [](const CanvasUpgradeableCurrencyView* a, const CanvasUpgradeableCurrencyView* b) {
                  return a->CompareTo(*b) < 0;
              });
    // Moving each row to the end in turn leaves the siblings in list order. With the sorted list
    // A, B, C and siblings C, A, B, the steps give C, B, A, then C, A, B, then A, B, C. Siblings
    // that are not in the list end up in front.
    for (CanvasUpgradeableCurrencyView* row : _upgradeableCurrencyViews)
        row->gameObject()->transform()->SetAsLastSibling();
}

ENGINE_COMPONENT(CanvasContentView);

} // namespace Ticwork::Tools::Common

/*
 * Writes a currency's id and amount into a label, once at set-up and again on each change event
 * for that currency. The stored currency and event manager together identify the subscription, so
 * they are replaced only after Unsubscribe has used them.
 */
#include "reference/CanvasCurrencyView.h"

#include <string>

#include "economy/CurrencyEvents.h"
#include "economy/ICurrency.h"
#include "engine/core/GameObject.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/NumberFormatter.h"

namespace Ticwork::Tools::Common {

void CanvasCurrencyView::Initialize(std::shared_ptr<ICurrency> currency,
                                    std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A row set up again drops what it followed before.
    Unsubscribe();
    _currency = std::move(currency);
    // Without a container there is no event manager, and the row shows the amount from set-up
    // without following later changes.
    _eventManager = dependencyContainer ? dependencyContainer->Resolve<IEventManager>() : nullptr;
    gameObject()->SetActive(true);
    // Written at once, because the handler added below runs only when a change is reported.
    UpdateText();
    if (_eventManager && _currency)
        _eventManager->Subscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CanvasCurrencyView::OnCurrencyChanged), _currency);
}

void CanvasCurrencyView::Cleanup() {
    gameObject()->SetActive(false);
    Unsubscribe();
}

void CanvasCurrencyView::OnDestroy() { Unsubscribe(); }

void CanvasCurrencyView::Unsubscribe() {
    // Repeats the condition under which Initialize subscribed, so a row that was never set up has
    // nothing to remove.
    if (_eventManager && _currency)
        _eventManager->Unsubscribe<CurrencyChangedEvent>(
            Engine::MakeDelegate(this, &CanvasCurrencyView::OnCurrencyChanged), _currency);
}

void CanvasCurrencyView::UpdateText() {
    Engine::Label* label = _currencyText.Get();
    if (label == nullptr || !_currency)
        return;
    label->SetText(_currency->staticDataId() + ": " + NumberFormatter::FormatDouble(_currency->Get(), true));
}

void CanvasCurrencyView::OnCurrencyChanged(CurrencyChangedEvent&) { UpdateText(); }

ENGINE_COMPONENT(CanvasCurrencyView);

} // namespace Ticwork::Tools::Common

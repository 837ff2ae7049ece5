/*
 * Holds a list of trades until the player accepts or rejects them. Load supplies the bus and the
 * close callback, Show supplies the text and the trades, and both buttons end in Hide. Clear
 * closes the dialog without running the callback.
 */
#include "collection/CanvasMissingResourcesDialog.h"

#include "collection/HatchOverlaySupport.h"
#include "economy/ExchangeEvents.h"
#include "engine/core/GameObject.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork::Cindervale {

void CanvasMissingResourcesDialog::Load(std::shared_ptr<IEventManager> eventManager, std::function<void()> onClose) {
    if (!_isInitialized) {
        Engine::BindClick(_acceptButton.Get(), this, &CanvasMissingResourcesDialog::PerformExchanges);
        Engine::BindClick(_rejectButton.Get(), this, &CanvasMissingResourcesDialog::Hide);
        _isInitialized = true;
    }
    _eventManager = std::move(eventManager);
    _onClose = std::move(onClose);
}

void CanvasMissingResourcesDialog::Show(const std::string& body, std::vector<Exchange> exchanges) {
    gameObject()->SetActive(true);
    if (Engine::Label* label = _bodyText.Get()) label->SetText(body);
    _exchanges = std::move(exchanges);
}

void CanvasMissingResourcesDialog::PerformExchanges() {
    for (const Exchange& exchange : _exchanges) {
        std::shared_ptr<MakeExchangePlayerEvent> event =
            _eventManager ? _eventManager->Get<MakeExchangePlayerEvent>() : nullptr;
        // A missing pool skips only this trade: the error is logged, the remaining trades are
        // still tried and the dialog still hides.
        if (!event) {
            TicworkLog::LogException(InvalidOperationException(
                "The bus has no pool of <b>MakeExchangePlayerEvent</b>; <b>" + exchange.inputAmount.currencyId() +
                "</b> is not traded for <b>" + exchange.outputAmount.currencyId() + "</b>."));
            continue;
        }
        event->Initialize(exchange.inputAmount, exchange.outputAmount);
        _eventManager->Dispatch(event);
    }
    Hide();
}

void CanvasMissingResourcesDialog::Hide() {
    // Deactivated before the callback runs, so a callback that calls Show leaves the dialog open.
    gameObject()->SetActive(false);
    FireCallback();
}

void CanvasMissingResourcesDialog::Clear() {
    gameObject()->SetActive(false);
    _onClose = nullptr;
}

void CanvasMissingResourcesDialog::FireCallback() {
    // The callback is moved out before it is called, so one that calls Hide again does not run
    // twice, and one that calls Load keeps the new callback it set.
    std::function<void()> onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose();
}

ENGINE_COMPONENT(CanvasMissingResourcesDialog);

} // namespace Ticwork::Cindervale

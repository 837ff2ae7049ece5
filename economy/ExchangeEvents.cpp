/*
 * Carries out a trade as a pooled event: Initialize sets the two amounts, Apply moves them through
 * the currency manager, and OnReturnToPool clears them for the next use.
 */
#include "economy/ExchangeEvents.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

MakeExchangePlayerEvent::MakeExchangePlayerEvent(std::shared_ptr<ICurrencyManager> currencyManager)
    : _currencyManager(currencyManager) {
    // Replaces the list set by the ExchangeEvent constructor, which has already run.
    _typesToDispatchAs = EventTypes<MakeExchangePlayerEvent>();
    if (!currencyManager)
        TicworkLog::LogException(ArgumentNullException("MakeExchangePlayerEvent was given no currency manager."));
}

void MakeExchangePlayerEvent::Initialize(CurrencyAmount input, CurrencyAmount output) {
    _inputAmount = std::move(input);
    _outputAmount = std::move(output);
}

void MakeExchangePlayerEvent::Apply() {
    // Locking keeps the manager alive until both currency changes are done. If it is already gone,
    // neither amount changes.
    std::shared_ptr<ICurrencyManager> currencyManager = _currencyManager.lock();
    if (!currencyManager) {
        TicworkLog::LogException(InvalidOperationException(
            "MakeExchangePlayerEvent has no currency manager; <b>" + _inputAmount.currencyId() + "</b> is not traded for <b>" +
            _outputAmount.currencyId() + "</b>."));
        return;
    }
    currencyManager->RemoveCurrencyAmount(_inputAmount.currencyId(), _inputAmount.currencyAmount());
    currencyManager->AddCurrencyAmount(_outputAmount.currencyId(), _outputAmount.currencyAmount());
}

void MakeExchangePlayerEvent::OnReturnToPool() {
    ExchangeEvent::OnReturnToPool();
    // A reused event must not carry the amounts of an earlier trade.
    _inputAmount = CurrencyAmount();
    _outputAmount = CurrencyAmount();
}

} // namespace Ticwork

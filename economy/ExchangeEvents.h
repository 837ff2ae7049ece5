#pragma once
// Bus events of trades. ExchangeEvent is the base of events that move one
// currency amount into another; MakeExchangePlayerEvent is the command a
// trade sends to perform its offer (with the trade as the instance).
#include <memory>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "progression/GoalEvent.h"

namespace Ticwork {

class ExchangeEvent : public GoalEvent {
public:
    virtual const CurrencyAmount& inputAmount() const = 0;
    virtual const CurrencyAmount& outputAmount() const = 0;

protected:
    ExchangeEvent() { _typesToDispatchAs = EventTypes<ExchangeEvent>(); }
};
ENGINE_CLASS(ExchangeEvent, GoalEvent);

// Removes the input amount, then adds the output amount, through the
// currency manager; then the handlers run. Dispatched only as itself.
class MakeExchangePlayerEvent : public ExchangeEvent, public IPlayerStateEvent {
public:
    // The currency manager comes with the event's blueprint. It is held weakly:
    // the event lives in the bus's pools, and the manager holds the bus.
    explicit MakeExchangePlayerEvent(std::shared_ptr<ICurrencyManager> currencyManager);

    const CurrencyAmount& inputAmount() const override { return _inputAmount; }
    const CurrencyAmount& outputAmount() const override { return _outputAmount; }

    virtual void Initialize(CurrencyAmount input, CurrencyAmount output);
    void Apply() override;
    void OnReturnToPool() override;

private:
    CurrencyAmount _inputAmount;
    CurrencyAmount _outputAmount;
    std::weak_ptr<ICurrencyManager> _currencyManager;
};
ENGINE_CLASS(MakeExchangePlayerEvent, ExchangeEvent, IPlayerStateEvent);

} // namespace Ticwork

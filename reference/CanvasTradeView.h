#pragma once
// A trade offer shown after a cooldown. Each stage start begins a looping
// cooldown; at each cooldown end one trade of the pool that can currently be
// priced is picked at random and offered with accept and reject buttons
// (the cooldown stops while it is on offer). Accepting makes the trade when
// it is still valid; accepting or rejecting starts the next cooldown. With
// nothing to offer the text stays "No Trades Available" and the next
// cooldown begins.
//
// The timer service holds the view without owning it: Cleanup and the
// component's destruction unsubscribe it. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "idle/ITimerListener.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class CurrencyChangedEvent;
class IDependencyContainer;
class IEventManager;
class ITimerService;
class ITimerSubscription;
class ITrade;
class StageInitializedEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasTradeView : public Engine::ComponentImpl<CanvasTradeView, CanvasView>, public ITimerListener {
public:
    CanvasTradeView() = default;
    // A copy keeps the layout only: no pool, nothing subscribed.
    CanvasTradeView(const CanvasTradeView& other);

    // Unsubscribes from the clock and the bus and forgets the pool and the offer.
    void Cleanup() override;
    // The last cooldown progress.
    float progression() const { return _progression; }
    // Milliseconds between offers.
    float cooldownDuration() const { return static_cast<float>(_cooldownDuration); }
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    // Binds the accept and reject buttons.
    void Awake() override;
    // A cooldown of 0 or less is logged and taken as 1 ms. No cooldown runs
    // until the next stage start.
    virtual void Initialize(std::vector<std::shared_ptr<ITrade>> trades, int64_t tradeCooldownDuration,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);

    void UpdateProgression(float progression) override;
    // Offers a trade or starts the next cooldown.
    void OnTimerEnded(int64_t count) override;

    const std::shared_ptr<ITrade>& activeTrade() const { return _activeTrade; }

    // The timer service and the bus keep nothing of a destroyed view.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasTradeView, _tradeText, _acceptButton, _rejectButton, _timerSlider)

protected:
    virtual void OnStageInitialized(StageInitializedEvent& stageInitializedEvent);
    virtual void OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent);
    // Picks an offer among the trades that can be priced now; false when none can.
    virtual bool RefreshTrade();
    // No offer, both buttons off, and a new looping cooldown.
    virtual void Reset();
    virtual void HandleAcceptButtonClick();
    virtual void HandleRejectButtonClicked();

    std::vector<std::shared_ptr<ITrade>> _tradePool;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<ITrade> _activeTrade;
    Engine::Ref<Engine::Label> _tradeText;
    Engine::Ref<Engine::Button> _acceptButton;
    Engine::Ref<Engine::Button> _rejectButton;
    Engine::Ref<Engine::Slider> _timerSlider;
    float _progression = 0;
    int64_t _cooldownDuration = 1;
    std::shared_ptr<ITimerSubscription> _timerSubscription;

private:
    void ShowProgression(float progression);
    void SetButtonsInteractable(bool interactable);
    void UnsubscribeTimer();
    void UnsubscribeEvents();
};
ENGINE_CLASS(CanvasTradeView, CanvasView, ITimerListener);

} // namespace Ticwork::Tools::Common

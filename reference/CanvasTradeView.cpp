/*
 * Runs a cycle of cooldown, offer and answer for trades drawn from a pool. Initialize only stores
 * the pool and subscribes to the bus; a stage start calls Reset, which subscribes a fresh timer,
 * and the timer's end calls RefreshTrade to find an offer. A found offer stops the timer until
 * accept or reject calls Reset again, while an empty search calls Reset directly. _activeTrade is
 * null during a cooldown, and the currency handler relies on that.
 */
#include "reference/CanvasTradeView.h"
#include "reference/UnownedTimerListener.h"

#include <string>

#include "economy/CurrencyEvents.h"
#include "economy/Trade.h"
#include "engine/core/Random.h"
#include "engine/text/TextFormat.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"

namespace Ticwork::Tools::Common {

// The copy shares no pool, services or offer, and its cooldown keeps the default of 1 until
// Initialize sets it.
CanvasTradeView::CanvasTradeView(const CanvasTradeView& other)
    : ComponentImpl(other), _tradeText(other._tradeText), _acceptButton(other._acceptButton),
      _rejectButton(other._rejectButton), _timerSlider(other._timerSlider) {}

// Listeners are added here and not in Initialize, so setting the view up again does not add them a
// second time.
void CanvasTradeView::Awake() {
    if (Engine::Button* accept = _acceptButton.Get())
        accept->onClick.AddListener(Engine::MakeDelegate(this, &CanvasTradeView::HandleAcceptButtonClick));
    if (Engine::Button* reject = _rejectButton.Get())
        reject->onClick.AddListener(Engine::MakeDelegate(this, &CanvasTradeView::HandleRejectButtonClicked));
}

void CanvasTradeView::Initialize(std::vector<std::shared_ptr<ITrade>> trades, int64_t tradeCooldownDuration,
                                 std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A view set up again drops what it followed before.
    UnsubscribeTimer();
    // Both removals go through the service pointers still held from the previous setup, so they
    // must come before those pointers are replaced below.
    UnsubscribeEvents();
    _tradePool = std::move(trades);
    if (tradeCooldownDuration <= 0) {
        TicworkLog::LogWarning("Attempt to set CanvasTradeView.cooldownDuration to invalid value of 0 or less");
        tradeCooldownDuration = 1;
    }
    _cooldownDuration = tradeCooldownDuration;
    _eventManager = dependencyContainer ? dependencyContainer->Resolve<IEventManager>() : nullptr;
    _timerService = dependencyContainer ? dependencyContainer->Resolve<ITimerService>() : nullptr;
    if (_eventManager) {
        _eventManager->Subscribe<StageInitializedEvent>(
            Engine::MakeDelegate(this, &CanvasTradeView::OnStageInitialized));
        _eventManager->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &CanvasTradeView::OnCurrencyChanged));
    }
}

// The subscriptions are removed while the service pointers are still set. Once these are null, a
// later OnDestroy finds nothing to remove and both helpers return without a call.
void CanvasTradeView::Cleanup() {
    UnsubscribeTimer();
    UnsubscribeEvents();
    _tradePool.clear();
    _eventManager = nullptr;
    _timerService = nullptr;
    _activeTrade = nullptr;
}

void CanvasTradeView::OnDestroy() {
    UnsubscribeTimer();
    UnsubscribeEvents();
}

void CanvasTradeView::UnsubscribeTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

void CanvasTradeView::UnsubscribeEvents() {
    if (!_eventManager)
        return;
    _eventManager->Unsubscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &CanvasTradeView::OnStageInitialized));
    _eventManager->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(this, &CanvasTradeView::OnCurrencyChanged));
}

void CanvasTradeView::OnStageInitialized(StageInitializedEvent&) { Reset(); }

// Rechecks the offer only when the currency it takes as input has changed; changes to other
// currencies are ignored. During a cooldown there is no _activeTrade, so the accept button cannot
// be switched on from here.
void CanvasTradeView::OnCurrencyChanged(CurrencyChangedEvent& currencyChangedEvent) {
    std::shared_ptr<ICurrency> changed = currencyChangedEvent.currency();
    if (!_activeTrade || !changed || _activeTrade->inputCurrencyAmount().currencyId() != changed->instanceId())
        return;
    if (Engine::Button* accept = _acceptButton.Get())
        accept->SetInteractable(_activeTrade->IsValid());
}

bool CanvasTradeView::RefreshTrade() {
    Engine::Random random;
    std::vector<std::shared_ptr<ITrade>> candidates;
    // Each trade gets its own random number for pricing, and those that report failure are left
    // out, as are null entries. A trade listed twice in the pool can enter twice and so has two
    // chances.
    for (const std::shared_ptr<ITrade>& trade : _tradePool)
        if (trade && trade->CalculateCurrencyAmounts(random.Next()))
            candidates.push_back(trade);
    if (candidates.empty())
        return false;
    // The index has to lie between 0 and size minus 1, so 0 to 2 for three candidates. The empty
    // case has already returned, so the range is never empty.
    _activeTrade = candidates[static_cast<std::size_t>(random.Next(0, static_cast<int32_t>(candidates.size())))];
    const CurrencyAmount& input = _activeTrade->inputCurrencyAmount();
    const CurrencyAmount& output = _activeTrade->outputCurrencyAmount();
    if (Engine::Label* label = _tradeText.Get())
        label->SetText(Engine::TextFormat::Format("Last Timer Found Trade: {0} of {1} for {2} of {3}",
                                                  {input.currencyAmount(), input.currencyId(),
                                                   output.currencyAmount(), output.currencyId()}));
    return true;
}

// The one place where a cooldown starts. It is reached from a stage start, from either button and
// from a cooldown that found no trade.
void CanvasTradeView::Reset() {
    SetButtonsInteractable(false);
    if (Engine::Label* label = _tradeText.Get())
        label->SetText("No Trades Available");
    _activeTrade = nullptr;
    // Drops the running cooldown first, so a stage start in the middle of one begins again from
    // zero with a single subscription.
    UnsubscribeTimer();
    // Created before Subscribe because the service reads the timing from the listener through
    // timerSubscription(). A new object also leaves no elapsed time from the last round.
    _timerSubscription = std::make_shared<TimerSubscription>(_cooldownDuration, true);
    if (_timerService)
        _timerService->Subscribe(UnownedTimerListener(*this));
}

void CanvasTradeView::HandleAcceptButtonClick() {
    // Validity is asked again at the click, since the button state is refreshed only by currency
    // events. A trade no longer valid is dropped without being made, and the next cooldown starts
    // either way.
    if (_activeTrade && _activeTrade->IsValid())
        _activeTrade->MakeTrade();
    Reset();
}

void CanvasTradeView::HandleRejectButtonClicked() { Reset(); }

void CanvasTradeView::UpdateProgression(float progression) { ShowProgression(progression); }

void CanvasTradeView::OnTimerEnded(int64_t) {
    ShowProgression(1);
    if (RefreshTrade()) {
        // The subscription loops, so it has to be removed while an offer is open; otherwise the
        // next end would replace the offer. The slider stays at 1 until the next cooldown reports
        // progress.
        UnsubscribeTimer();
        SetButtonsInteractable(true);
    } else {
        Reset();
    }
}

// The value is stored even when the layout has no slider, so progression() stays current.
void CanvasTradeView::ShowProgression(float progression) {
    _progression = progression;
    if (Engine::Slider* slider = _timerSlider.Get())
        slider->SetValue(progression);
}

void CanvasTradeView::SetButtonsInteractable(bool interactable) {
    if (Engine::Button* accept = _acceptButton.Get())
        accept->SetInteractable(interactable);
    if (Engine::Button* reject = _rejectButton.Get())
        reject->SetInteractable(interactable);
}

ENGINE_COMPONENT(CanvasTradeView);

} // namespace Ticwork::Tools::Common

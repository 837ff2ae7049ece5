/*
 * Shows one timed chest on a canvas, driven both by events and by the frame update. Initialize
 * binds the view to a TimerTrunk and subscribes two handlers for it; the start event puts the
 * widgets into their waiting state, the availability event into their claimable state, and Update
 * moves the slider and countdown in between. Shared state is _trunk: the event subscriptions are
 * made with it, so Unsubscribe has to run before it is replaced or cleared. Button clicks go
 * straight to the chest or the timer service.
 */
#include "reference/CanvasTimerTrunkView.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "progression/rewards/TimerTrunk.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "reference/ReferenceTimeText.h"

namespace Ticwork::Tools::Common {

// Only the widget references are copied. _trunk, _eventManager and _timerService start null, so
// Update and Unsubscribe return early on a copy until its own Initialize has run.
CanvasTimerTrunkView::CanvasTimerTrunkView(const CanvasTimerTrunkView& other)
    : ComponentImpl(other), _trunkText(other._trunkText), _autoCompleteButton(other._autoCompleteButton),
      _claimButton(other._claimButton), _progressSlider(other._progressSlider),
      _timeRemainingText(other._timeRemainingText) {}

void CanvasTimerTrunkView::Initialize(std::shared_ptr<ITimedReward> trunk,
                                      std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A view set up again drops what it followed before.
    Unsubscribe();
    // The cast gives null both for a null reward and for a reward of another type, so one check
    // covers both. From then on a null _trunk makes Update, ResetUI and the click handlers return
    // without doing anything.
    _trunk = std::dynamic_pointer_cast<TimerTrunk>(trunk);
    if (!_trunk) {
        TicworkLog::LogException(DataException("TimerTrunk not found when attempting to initialize CanvasTimerTrunkView"));
        return;
    }
    ResetUI();
    // Auto-complete needs members of the concrete TimerService, hence the cast. With another
    // ITimerService implementation, or no container, _timerService is null: OnAutoCompleteButton
    // then does nothing, while claiming and the countdown, which use only _trunk, still work.
    _timerService = dependencyContainer
                        ? std::dynamic_pointer_cast<TimerService>(dependencyContainer->Resolve<ITimerService>())
                        : nullptr;
    _eventManager = dependencyContainer ? dependencyContainer->Resolve<IEventManager>() : nullptr;
    if (Engine::Button* claim = _claimButton.Get()) {
        Engine::BindClick(claim, this, &CanvasTimerTrunkView::OnClaimTrunkButton);
    }
    if (Engine::Button* autoComplete = _autoCompleteButton.Get()) {
        Engine::BindClick(autoComplete, this, &CanvasTimerTrunkView::OnAutoCompleteButton);
    }
    if (_eventManager) {
        // _trunk is handed over with the delegate, and Unsubscribe passes the same pair. Both
        // calls must therefore see the same chest.
        _eventManager->Subscribe<TimerTrunkAvailableEvent>(
            Engine::MakeDelegate(this, &CanvasTimerTrunkView::OnTimerTrunkAvailable), _trunk);
        _eventManager->Subscribe<TimerTrunkStartEvent>(
            Engine::MakeDelegate(this, &CanvasTimerTrunkView::OnTrunkStartEvent), _trunk);
    }
}

void CanvasTimerTrunkView::Cleanup() {
    DisableUI();
    // Must come before _trunk is cleared: Unsubscribe returns at once when _trunk is null, and the
    // two handlers would stay on the bus.
    Unsubscribe();
    _trunk = nullptr;
}

void CanvasTimerTrunkView::OnDestroy() { Unsubscribe(); }

// Removes the two handlers Initialize added, on the bus and for the chest currently held. It
// returns early if either is missing, which makes it fit for a first Initialize, after Cleanup and
// on destruction alike.
void CanvasTimerTrunkView::Unsubscribe() {
    if (!_eventManager || !_trunk)
        return;
    _eventManager->Unsubscribe<TimerTrunkAvailableEvent>(
        Engine::MakeDelegate(this, &CanvasTimerTrunkView::OnTimerTrunkAvailable), _trunk);
    _eventManager->Unsubscribe<TimerTrunkStartEvent>(
        Engine::MakeDelegate(this, &CanvasTimerTrunkView::OnTrunkStartEvent), _trunk);
}

// The two buttons are always opposites here: claimable enables claim and disables auto-complete,
// and the reverse while the wait runs. Only DisableUI turns both off.
void CanvasTimerTrunkView::SetButtons(bool claimable) {
    if (Engine::Button* claim = _claimButton.Get())
        claim->SetInteractable(claimable);
    if (Engine::Button* autoComplete = _autoCompleteButton.Get())
        autoComplete->SetInteractable(!claimable);
}

// Brings the widgets to the start of a wait: the chest's id, an empty slider whose maximum is the
// whole duration, and buttons chosen from the progress. TrunkAvailable and TrunkStarted call it
// first and then set the buttons themselves, so the event decides over the progress value.
void CanvasTimerTrunkView::ResetUI() {
    if (!_trunk)
        return;
    if (Engine::Label* label = _trunkText.Get())
        label->SetText(_trunk->timedRewardData() ? _trunk->timedRewardData()->id() : std::string());
    if (Engine::Slider* slider = _progressSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(_trunk->targetDuration()));
        slider->SetValue(0);
    }
    SetButtons(_trunk->progressPercentage() >= 1);
}

void CanvasTimerTrunkView::DisableUI() {
    if (Engine::Label* label = _trunkText.Get())
        label->SetText("");
    if (Engine::Label* label = _timeRemainingText.Get())
        label->SetText("");
    if (Engine::Slider* slider = _progressSlider.Get()) {
        slider->SetMaxValue(0);
        slider->SetValue(0);
    }
    if (Engine::Button* claim = _claimButton.Get())
        claim->SetInteractable(false);
    if (Engine::Button* autoComplete = _autoCompleteButton.Get())
        autoComplete->SetInteractable(false);
}

void CanvasTimerTrunkView::OnTimerTrunkAvailable(TimerTrunkAvailableEvent&) { TrunkAvailable(); }

void CanvasTimerTrunkView::OnTrunkStartEvent(TimerTrunkStartEvent&) { TrunkStarted(); }

void CanvasTimerTrunkView::TrunkAvailable() {
    ResetUI();
    SetButtons(true);
    if (Engine::Slider* slider = _progressSlider.Get()) {
        const int64_t target = _trunk ? _trunk->targetDuration() : 0;
        // ResetUI has just set the maximum to the target, so a value equal to it fills the bar.
        // For a target of 0 that would be 0 out of 0, so the scale becomes 1 and the value 1.
        if (target != 0) {
            slider->SetValue(static_cast<float>(target));
        } else {
            // A chest without a wait still shows a full bar.
            slider->SetMaxValue(1);
            slider->SetValue(1);
        }
        slider->SetNormalizedValue(1);
        if (Engine::RectTransform* fill = slider->fillRect())
            fill->SetAnchorMax(Engine::Vector2{1, 1});
    }
    if (Engine::Label* label = _timeRemainingText.Get())
        label->SetText("0:00:00");
}

void CanvasTimerTrunkView::TrunkStarted() {
    ResetUI();
    SetButtons(false);
}

void CanvasTimerTrunkView::OnClaimTrunkButton() {
    if (_trunk)
        _trunk->Claim();
}

void CanvasTimerTrunkView::OnAutoCompleteButton() {
    if (!_trunk || !_timerService)
        return;
    // Held: the completion's handlers may clear this view.
    std::shared_ptr<TimerTrunk> trunk = _trunk;
    std::shared_ptr<TimerService> timerService = _timerService;
    // The wait is completed before the saved start is rewritten, so whatever runs during
    // completion still sees the old record. The code below uses the local pointers only, since the
    // members may be null by now.
    timerService->CompleteSubscription(trunk);
    // The saved start one full wait back, so the record shows the wait over.
    const int64_t duration = trunk->timerSubscription() ? trunk->timerSubscription()->duration() : 0;
    // With a timestamp of 10,000 and a duration of 4,000 the saved start becomes 6,000, exactly
    // one wait ago. Without a subscription the duration counts as 0 and the start is the current
    // timestamp.
    if (trunk->timedRewardSavedData())
        trunk->timedRewardSavedData()->Restart(timerService->timestamp() - duration);
}

void CanvasTimerTrunkView::Update() {
    // Stops writing once the chest can be claimed, so the full bar and "0:00:00" set by
    // TrunkAvailable are not overwritten on later frames.
    if (!_trunk || _trunk->CanClaim())
        return;
    // Read once so that slider and text agree within a frame. The slider shows elapsed time: a
    // target of 60,000 with 45,000 remaining puts it at 15,000.
    const int64_t remaining = _trunk->durationRemaining();
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(static_cast<float>(_trunk->targetDuration() - remaining));
    if (Engine::Label* label = _timeRemainingText.Get())
        label->SetText(FormatHoursMinutesSeconds(remaining, false));
}

ENGINE_COMPONENT(CanvasTimerTrunkView);

} // namespace Ticwork::Tools::Common

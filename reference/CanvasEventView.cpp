/*
 * Shows one timed event with its buttons and a progress slider, and keeps them in step from two
 * sources: the event manager's started, ended and claimed events, and the timer service while the
 * event runs. The button handlers only pass requests on to the settings, the content service or
 * Main, and the started, ended and claimed handlers refresh the row. UpdateButtonStates and
 * UpdateProgressSlider derive the display from the saved data each time, so they can be called
 * repeatedly. The event subscriptions and the timer are tracked apart: disabling the row ends only
 * the timer, while Cleanup and OnDestroy end both.
 */
#include "reference/CanvasEventView.h"
#include "reference/UnownedTimerListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "idle/EventManager.h"
#include "idle/Main.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/events/IEventContent.h"
#include "progression/events/IEventSettings.h"

namespace Ticwork::Tools::Common {

// The settings, the services and _subscribedTo are left out and start null, so a copy has no
// handlers to remove and no timer service to leave until Initialize runs on it.
CanvasEventView::CanvasEventView(const CanvasEventView& other)
    : ComponentImpl(other), ITimerListener(other), _eventTitleText(other._eventTitleText),
      _enterEventButton(other._enterEventButton), _startEventButton(other._startEventButton),
      _endEventButton(other._endEventButton), _timerSlider(other._timerSlider),
      _claimRewardsButton(other._claimRewardsButton), _errorText(other._errorText) {}

// The clicks are bound here and not in Initialize, so setting the row up again does not add them a
// second time. A click can therefore come before Initialize, which is why the handlers test the
// members they use.
void CanvasEventView::Awake() {
    if (Engine::Button* button = _startEventButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasEventView::HandleStartEventButtonClick));
    if (Engine::Button* button = _endEventButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasEventView::HandleEndEventButtonClick));
    if (Engine::Button* button = _enterEventButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasEventView::HandleEnterEventButtonClick));
    if (Engine::Button* button = _claimRewardsButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasEventView::HandleClaimRewardsButtonClick));
}

void CanvasEventView::Initialize(std::shared_ptr<IEventSettings> eventSettings, Main* main,
                                 std::shared_ptr<IEventManager> eventManager,
                                 std::shared_ptr<IEventContentService> eventContentService,
                                 std::shared_ptr<ITimerService> timerService) {
    // A row set up again keeps one set of handlers and leaves the old timer.
    Unsubscribe();
    EndTimer();
    _eventSettings = std::move(eventSettings);
    // Held as a plain pointer, so this row does not keep Main alive.
    _main = main;
    _eventManager = std::move(eventManager);
    _eventContentService = std::move(eventContentService);
    // Replaced only after EndTimer, which has to reach the old service to remove this row from it.
    _timerService = std::move(timerService);
    _timerSubscription = nullptr;
    const std::shared_ptr<IEventSettingsData> data = _eventSettings ? _eventSettings->eventSettingsData() : nullptr;
    _eventContentId = data ? data->eventContentId() : std::string();
    if (Engine::Label* title = _eventTitleText.Get())
        title->SetText("Event Content ID: " + _eventContentId);
    const std::shared_ptr<IEventSettingsSavedData> saved =
        _eventSettings ? _eventSettings->eventSettingsSavedData() : nullptr;
    // Only an event that was started and is not complete has a running period. In other cases the
    // subscription stays null until OnEventStarted creates it.
    if (saved && saved->timeStartedInMilliseconds() > 0 && !saved->isComplete())
        CreateTimerSubscription();
    if (_eventManager) {
        _eventManager->Subscribe<ClaimEventRewardsPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasEventView::OnClaimedEventRewards));
        _eventManager->Subscribe<EventStartedEvent>(Engine::MakeDelegate(this, &CanvasEventView::OnEventStarted));
        _eventManager->Subscribe<EventEndedEvent>(Engine::MakeDelegate(this, &CanvasEventView::OnEventEnded));
        // Remembers which manager holds the handlers. Unsubscribe works from this pointer, and a
        // null value means there is nothing to remove.
        _subscribedTo = _eventManager;
    }
    // The reset to 0 must come first, because UpdateProgressSlider sets the slider to 1 for a
    // completed event and a later reset would wipe that out.
    UpdateProgression(0);
    UpdateProgressSlider();
    UpdateButtonStates();
}

void CanvasEventView::CreateTimerSubscription() {
    const std::shared_ptr<IEventSettingsData> data = _eventSettings ? _eventSettings->eventSettingsData() : nullptr;
    const std::shared_ptr<IEventSettingsSavedData> saved =
        _eventSettings ? _eventSettings->eventSettingsSavedData() : nullptr;
    if (!data || !saved)
        return;
    // The period is built from the saved start time, so an event that was already running when the
    // row is set up continues from its real start and not from now.
    _timerSubscription = std::make_shared<TimerSubscription>(data->eventDurationInMilliseconds(),
                                                             saved->timeStartedInMilliseconds(), false);
}

// The row can be enabled before it has been set up, hence the test. Otherwise this picks up what
// changed while it was disabled and starts the timer that OnDisable ended.
void CanvasEventView::OnEnable() {
    if (!_eventSettings)
        return;
    UpdateButtonStates();
    UpdateProgressSlider();
}

void CanvasEventView::OnDisable() { EndTimer(); }

void CanvasEventView::OnDestroy() {
    Unsubscribe();
    EndTimer();
}

void CanvasEventView::OnEventStarted(EventStartedEvent& eventStartedEvent) {
    if (!_eventSettings || eventStartedEvent.eventContentId() != _eventContentId)
        return;
    // The event may have been started before: the service must not keep the old period.
    EndTimer();
    // Built after EndTimer so that it carries the new start time. If the row were still
    // subscribed, StartTimer would return early and the new period would not be taken up.
    CreateTimerSubscription();
    UpdateButtonStates();
    UpdateProgressSlider();
}

void CanvasEventView::OnEventEnded(EventEndedEvent& eventEndedEvent) {
    // The subscription covers the events of every content, so each row picks out its own by id.
    if (!_eventSettings || eventEndedEvent.eventContentId() != _eventContentId)
        return;
    UpdateButtonStates();
    UpdateProgressSlider();
}

void CanvasEventView::OnClaimedEventRewards(ClaimEventRewardsPlayerEvent& claimEventRewardsPlayerEvent) {
    // This event carries the settings object and not an id, so the id is read through its data,
    // and a claim without data is ignored.
    const std::shared_ptr<IEventSettings>& settings = claimEventRewardsPlayerEvent.eventSettings();
    const std::shared_ptr<IEventSettingsData> data = settings ? settings->eventSettingsData() : nullptr;
    if (!data || data->eventContentId() != _eventContentId)
        return;
    UpdateProgressSlider();
    UpdateButtonStates();
}

void CanvasEventView::UpdateButtonStates() {
    if (!_eventSettings)
        return;
    const std::shared_ptr<IEventSettingsSavedData> saved = _eventSettings->eventSettingsSavedData();
    const bool complete = saved && saved->isComplete();
    // Missing saved data counts the same as a start time of 0: the event has not been started.
    const bool neverStarted = !saved || saved->timeStartedInMilliseconds() == 0;
    const bool active = _eventSettings->isActive();
    const bool canClaim = _eventContentService && _eventContentService->CanClaimRewards(_eventContentId);
    auto show = [](Engine::Component* widget, bool shown) {
        if (widget != nullptr)
            widget->gameObject()->SetActive(shown);
    };
    show(_startEventButton.Get(), !complete && neverStarted);
    show(_endEventButton.Get(), active);
    show(_enterEventButton.Get(), active);
    show(_claimRewardsButton.Get(), canClaim);
    // The text explains why a completed event offers nothing to claim. It also guarantees that
    // saved is not null below, since complete is true only with saved data. For example, a
    // completed event whose rewards were already claimed, with canClaim false, hides the start
    // button and shows "Rewards have been claimed!".
    const bool reason = complete && !canClaim;
    show(_errorText.Get(), reason);
    if (Engine::Label* error = _errorText.Get(); error != nullptr && reason)
        error->SetText(saved->areRewardsClaimed() ? "Rewards have been claimed!"
                                                  : "Did not meet requirements for rewards!");
}

void CanvasEventView::UpdateProgressSlider() {
    if (!_eventSettings)
        return;
    const std::shared_ptr<IEventSettingsSavedData> saved = _eventSettings->eventSettingsSavedData();
    if (saved && saved->isComplete()) {
        // A completed event needs no more ticks, so the timer is ended before the slider is fixed
        // at its full value.
        EndTimer();
        _progression = 1;
        SetSlider(1);
        return;
    }
    StartTimer();
}

void CanvasEventView::StartTimer() {
    if (!_eventSettings || !_timerService || !_eventSettings->isActive())
        return;
    // Refreshes call this repeatedly while the event runs, and without this test each one would
    // subscribe the row again.
    if (_timerService->IsSubscribed(this))
        return;
    // The listener is built from a reference to this row, so the row must leave the service before
    // it is destroyed. OnDisable, OnDestroy and Cleanup each call EndTimer for that.
    _timerService->Subscribe(UnownedTimerListener(*this));
}

void CanvasEventView::EndTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

void CanvasEventView::HandleStartEventButtonClick() {
    // The start time comes from the timer service's clock. Nothing on the row changes here; it is
    // refreshed when the EventStartedEvent arrives.
    if (_eventSettings && _timerService)
        _eventSettings->StartEvent(_timerService->timestamp());
}

void CanvasEventView::HandleEndEventButtonClick() {
    if (_eventSettings && _timerService)
        _eventSettings->EndEvent(_timerService->timestamp());
}

void CanvasEventView::HandleEnterEventButtonClick() {
    // Starting the content cleans the whole front-end, this row included, before it returns:
    // what the log line needs is taken first.
    const std::string contentId = _eventContentId;
    if (Main* main = _main) {
        // Not awaited: the switch goes on by itself; a failure is reported by the task machinery.
        Engine::Task<void> switching = main->StartGame(contentId);
    }
    Engine::Log::Info("Debug: Switching to Content " + contentId);
}

void CanvasEventView::HandleClaimRewardsButtonClick() {
    if (_eventContentService)
        _eventContentService->ClaimRewards(_eventContentId);
}

void CanvasEventView::UpdateProgression(float progression) {
    _progression = progression;
    SetSlider(progression);
}

// Fills the slider and leaves the service, but does not touch the buttons. Those change when the
// EventEndedEvent arrives.
void CanvasEventView::OnTimerEnded(int64_t) {
    _progression = 1;
    SetSlider(1);
    EndTimer();
}

void CanvasEventView::SetSlider(float value) {
    if (Engine::Slider* slider = _timerSlider.Get())
        slider->SetValue(value);
}

// The settings and texts are kept, and the row is not hidden here.
void CanvasEventView::Cleanup() {
    Unsubscribe();
    EndTimer();
}

void CanvasEventView::Unsubscribe() {
    if (!_subscribedTo)
        return;
    // These three calls mirror the ones in Initialize, so a handler added there needs its
    // counterpart here.
    _subscribedTo->Unsubscribe<ClaimEventRewardsPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasEventView::OnClaimedEventRewards));
    _subscribedTo->Unsubscribe<EventStartedEvent>(Engine::MakeDelegate(this, &CanvasEventView::OnEventStarted));
    _subscribedTo->Unsubscribe<EventEndedEvent>(Engine::MakeDelegate(this, &CanvasEventView::OnEventEnded));
    // Cleared so that a second call, such as OnDestroy after Cleanup, returns at once.
    _subscribedTo = nullptr;
}

ENGINE_COMPONENT(CanvasEventView);

} // namespace Ticwork::Tools::Common

/*
 * Runs the row shown inside an event's world: two button handlers, and a timer listener that
 * drives the slider. Initialize binds the row to an event and subscribes it; progress then arrives
 * through UpdateProgression until the timer ends, the event is ended by button, or the row is
 * cleaned up. The button listeners are added in Awake and stay through Cleanup, so the click
 * handlers check the bound members and do nothing on an unbound row.
 */
#include "reference/CanvasReturnToMainContentView.h"
#include "reference/UnownedTimerListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "idle/Main.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "progression/events/IEventSettings.h"

namespace Ticwork::Tools::Common {

CanvasReturnToMainContentView::CanvasReturnToMainContentView(const CanvasReturnToMainContentView& other)
    : ComponentImpl(other), _returnToMainContentButton(other._returnToMainContentButton),
      _endEventButton(other._endEventButton), _timerSlider(other._timerSlider) {}

void CanvasReturnToMainContentView::Awake() {
    if (Engine::Button* back = _returnToMainContentButton.Get())
        back->onClick.AddListener(
            Engine::MakeDelegate(this, &CanvasReturnToMainContentView::HandleBackToMainContentButtonClick));
    if (Engine::Button* end = _endEventButton.Get())
        end->onClick.AddListener(Engine::MakeDelegate(this, &CanvasReturnToMainContentView::HandleEndEventButtonClick));
}

void CanvasReturnToMainContentView::OnEnable() {
    // The row can be enabled before Initialize, when there is no event to ask.
    if (_eventSettings)
        UpdateButtonStates();
}

void CanvasReturnToMainContentView::OnDestroy() {
    // The timer service holds this row without owning it.
    UnsubscribeTimer();
    ComponentImpl::OnDestroy();
}

// The settings, their data and saved data, and the timer service must be non-null, as they are
// dereferenced unchecked. A null main is accepted and makes the back button do nothing.
void CanvasReturnToMainContentView::Initialize(Main* main, std::string mainContentId,
                                               std::shared_ptr<IEventSettings> eventSettings,
                                               std::shared_ptr<ITimerService> timerService) {
    UnsubscribeTimer();
    _main = main;
    _mainContentId = std::move(mainContentId);
    _eventSettings = std::move(eventSettings);
    _timerService = std::move(timerService);
    // Set before Subscribe, so timerSubscription() already returns the new timing when the service
    // receives this listener.
    _timerSubscription = std::make_shared<TimerSubscription>(
        _eventSettings->eventSettingsData()->eventDurationInMilliseconds(),
        _eventSettings->eventSettingsSavedData()->timeStartedInMilliseconds(), false);
    UpdateButtonStates();
    UpdateProgression(0);
    _timerService->Subscribe(UnownedTimerListener(*this));
}

void CanvasReturnToMainContentView::UpdateButtonStates() {
    if (Engine::Button* end = _endEventButton.Get())
        end->gameObject()->SetActive(_eventSettings && _eventSettings->isActive());
}

void CanvasReturnToMainContentView::UpdateProgression(float progression) { ShowProgression(progression); }

void CanvasReturnToMainContentView::OnTimerEnded(int64_t) {
    // Sets the full value itself instead of relying on a last UpdateProgression.
    ShowProgression(1);
    UnsubscribeTimer();
}

void CanvasReturnToMainContentView::ShowProgression(float progression) {
    _progression = progression;
    if (Engine::Slider* slider = _timerSlider.Get())
        slider->SetValueWithoutNotify(progression);
}

void CanvasReturnToMainContentView::HandleEndEventButtonClick() {
    if (!_eventSettings || !_timerService)
        return;
    _eventSettings->EndEvent(_timerService->timestamp());
    ShowProgression(1);
    if (Engine::Button* end = _endEventButton.Get())
        end->gameObject()->SetActive(false);
    UnsubscribeTimer();
}

void CanvasReturnToMainContentView::HandleBackToMainContentButtonClick() {
    if (_main == nullptr)
        return;
    // Taken first: the switch cleans the whole front-end, this row included, before it returns.
    Main* main = _main;
    // A copy, not a reference: Cleanup clears _mainContentId, and the log line after the switch
    // still needs the id.
    const std::string contentId = _mainContentId;
    main->StartGame(contentId);
    Engine::Log::Info("Debug: Switching to Content " + contentId);
}

void CanvasReturnToMainContentView::Cleanup() {
    _main = nullptr;
    _mainContentId.clear();
    // Has to come before _timerService is dropped, because UnsubscribeTimer does nothing without
    // it.
    UnsubscribeTimer();
    _timerService = nullptr;
    _timerSubscription = nullptr;
    _eventSettings = nullptr;
}

// Keeps the service pointer, so it can run more than once for one subscription, as when
// OnTimerEnded is followed by Cleanup.
void CanvasReturnToMainContentView::UnsubscribeTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

ENGINE_COMPONENT(CanvasReturnToMainContentView);

} // namespace Ticwork::Tools::Common

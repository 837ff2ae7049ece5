#pragma once
// One live event of the reference front-end: its event content id, buttons
// to start it, end it, enter its world and claim its rewards, a slider of
// its elapsed time, and a reason line when an ended event's rewards cannot
// be claimed. The row follows the event's start, end and reward claim on the
// bus, whoever caused them, and runs its slider on the framework timer
// service while the event runs and the row is active.
//
// The timer service holds the row without owning it: the row leaves the
// service on Cleanup, when it is deactivated and when it is destroyed.
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "idle/ITimerListener.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class ClaimEventRewardsPlayerEvent;
class EventEndedEvent;
class EventStartedEvent;
class IEventContentService;
class IEventManager;
class IEventSettings;
class ITimerService;
class Main;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasEventView : public Engine::ComponentImpl<CanvasEventView, CanvasView>, public ITimerListener {
public:
    CanvasEventView() = default;
    // A copy keeps the layout only.
    CanvasEventView(const CanvasEventView& other);

    // Unsubscribes the bus handlers (when a bus is set) and leaves the timer service.
    void Cleanup() override;
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    virtual float progression() const { return _progression; }
    void Awake() override;
    virtual void Initialize(std::shared_ptr<IEventSettings> eventSettings, Main* main,
                            std::shared_ptr<IEventManager> eventManager,
                            std::shared_ptr<IEventContentService> eventContentService,
                            std::shared_ptr<ITimerService> timerService);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void HandleStartEventButtonClick();
    virtual void HandleEndEventButtonClick();
    virtual void HandleEnterEventButtonClick();
    virtual void HandleClaimRewardsButtonClick();

    // Timer callbacks: the elapsed fraction, then the end.
    void UpdateProgression(float progression) override;
    void OnTimerEnded(int64_t count) override;

    const std::string& eventContentId() const { return _eventContentId; }

    ENGINE_JSON_BASE(CanvasEventView, _eventTitleText, _enterEventButton, _startEventButton, _endEventButton,
                     _timerSlider, _claimRewardsButton, _errorText)

protected:
    virtual void OnEventStarted(EventStartedEvent& eventStartedEvent);
    virtual void OnEventEnded(EventEndedEvent& eventEndedEvent);
    virtual void UpdateButtonStates();
    virtual void UpdateProgressSlider();
    virtual void StartTimer();
    virtual void EndTimer();
    virtual void OnClaimedEventRewards(ClaimEventRewardsPlayerEvent& claimEventRewardsPlayerEvent);

    // A one-shot subscription over the event's duration from its saved start.
    void CreateTimerSubscription();

    Engine::Ref<Engine::Label> _eventTitleText;
    Engine::Ref<Engine::Button> _enterEventButton;
    Engine::Ref<Engine::Button> _startEventButton;
    Engine::Ref<Engine::Button> _endEventButton;
    Engine::Ref<Engine::Slider> _timerSlider;
    Engine::Ref<Engine::Button> _claimRewardsButton;
    Engine::Ref<Engine::Label> _errorText;
    std::shared_ptr<ITimerSubscription> _timerSubscription;
    float _progression = 0;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IEventContentService> _eventContentService;
    std::shared_ptr<IEventSettings> _eventSettings;
    Main* _main = nullptr;
    std::string _eventContentId;

private:
    void SetSlider(float value);
    void Unsubscribe();
    std::shared_ptr<IEventManager> _subscribedTo;
};
ENGINE_CLASS(CanvasEventView, CanvasView, ITimerListener);

} // namespace Ticwork::Tools::Common

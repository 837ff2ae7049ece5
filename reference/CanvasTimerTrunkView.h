#pragma once
// A timed chest: its id, the elapsed part of its wait on a slider (in
// milliseconds), the time left as "H:MM:SS" (whole hours, days included), a
// claim button while it can be claimed and an auto-complete button that ends
// the wait at once while it runs. The view follows the chest's start and
// availability events; Cleanup clears it.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class IDependencyContainer;
class IEventManager;
class ITimedReward;
class TimerService;
class TimerTrunk;
class TimerTrunkAvailableEvent;
class TimerTrunkStartEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasTimerTrunkView : public Engine::ComponentImpl<CanvasTimerTrunkView, CanvasView> {
public:
    CanvasTimerTrunkView() = default;
    // A copy keeps the layout only: no chest, nothing subscribed.
    CanvasTimerTrunkView(const CanvasTimerTrunkView& other);

    // Clears the texts, slider and buttons, stops following and forgets the chest.
    void Cleanup() override;
    // A reward that is not a timer trunk is logged and leaves the view empty.
    virtual void Initialize(std::shared_ptr<ITimedReward> trunk,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);
    // The countdown while the chest cannot be claimed.
    void Update() override;

    const std::shared_ptr<TimerTrunk>& trunk() const { return _trunk; }

    // A view destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasTimerTrunkView, _trunkText, _autoCompleteButton, _claimButton, _progressSlider,
                     _timeRemainingText)

protected:
    virtual void ResetUI();
    virtual void DisableUI();
    virtual void OnTimerTrunkAvailable(TimerTrunkAvailableEvent& timerTrunkAvailableEvent);
    virtual void OnTrunkStartEvent(TimerTrunkStartEvent& timerTrunkStartEvent);
    virtual void TrunkAvailable();
    virtual void TrunkStarted();
    virtual void OnClaimTrunkButton();
    virtual void OnAutoCompleteButton();

    std::shared_ptr<TimerTrunk> _trunk;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<TimerService> _timerService;
    Engine::Ref<Engine::Label> _trunkText;
    Engine::Ref<Engine::Button> _autoCompleteButton;
    Engine::Ref<Engine::Button> _claimButton;
    Engine::Ref<Engine::Slider> _progressSlider;
    Engine::Ref<Engine::Label> _timeRemainingText;

private:
    void SetButtons(bool claimable);
    void Unsubscribe();
};
ENGINE_CLASS(CanvasTimerTrunkView, CanvasView);

} // namespace Ticwork::Tools::Common

#pragma once
// Inside a live event's world: a button back to the main content, a button
// that ends the event at once, and a slider of the event's elapsed time
// (a one-shot timer from the event's start over its duration).
//
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "idle/ITimerListener.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class IEventSettings;
class ITimerService;
class ITimerSubscription;
class Main;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasReturnToMainContentView : public Engine::ComponentImpl<CanvasReturnToMainContentView, CanvasView>,
                                      public ITimerListener {
public:
    CanvasReturnToMainContentView() = default;
    // A copy is unbound: no event, no timer.
    CanvasReturnToMainContentView(const CanvasReturnToMainContentView& other);

    void Cleanup() override;
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    float progression() const { return _progression; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    virtual void Initialize(Main* main, std::string mainContentId, std::shared_ptr<IEventSettings> eventSettings,
                            std::shared_ptr<ITimerService> timerService);

    void UpdateProgression(float progression) override;
    void OnTimerEnded(int64_t count) override;

    ENGINE_JSON_BASE(CanvasReturnToMainContentView, _returnToMainContentButton, _endEventButton, _timerSlider)

protected:
    virtual void HandleEndEventButtonClick();
    virtual void HandleBackToMainContentButtonClick();
    virtual void UpdateButtonStates();

    Engine::Ref<Engine::Button> _returnToMainContentButton;
    Engine::Ref<Engine::Button> _endEventButton;
    Engine::Ref<Engine::Slider> _timerSlider;
    std::shared_ptr<ITimerSubscription> _timerSubscription;
    float _progression = 0;
    std::shared_ptr<ITimerService> _timerService;
    Main* _main = nullptr;
    std::string _mainContentId;
    std::shared_ptr<IEventSettings> _eventSettings;

private:
    void ShowProgression(float progression);
    void UnsubscribeTimer();
};
ENGINE_CLASS(CanvasReturnToMainContentView, CanvasView, ITimerListener);

} // namespace Ticwork::Tools::Common

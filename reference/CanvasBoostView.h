#pragma once
// One row per boost of the content, shown while the boost is active. A timed
// boost also shows the remaining share of its maximum duration on a slider
// and the remaining time as "HH:MM:SS" (whole hours, days included), both
// refreshed every frame, and the row follows its toggles; a plain boost's
// row hides the slider and keeps the visibility it had at set-up. The row
// can deactivate the boost and open or close the modifier panel on it.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasModifierView.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class IBoost;
class IDependencyContainer;
class IEventManager;
class TimedBoost;
class ToggleTimedBoostPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasBoostView : public Engine::ComponentImpl<CanvasBoostView, CanvasView> {
public:
    CanvasBoostView() = default;
    // A copy keeps the layout only: no boost, nothing subscribed.
    CanvasBoostView(const CanvasBoostView& other);

    // Stops following the boost's toggles; the row and its texts stay.
    void Cleanup() override;
    // Binds the info and deactivate buttons.
    void Awake() override;
    virtual void Initialize(std::shared_ptr<IBoost> boost, std::shared_ptr<IDependencyContainer> dependencyContainer);
    // A timed boost's slider and clock.
    void Update() override;

    const std::shared_ptr<IBoost>& boost() const { return _boost; }

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasBoostView, _boostText, _infoButton, _deactivateButton, _progressSlider, _timeRemainingText,
                     _modifierView)

protected:
    virtual void OnToggleBoost(ToggleTimedBoostPlayerEvent& toggleTimedBoostPlayerEvent);
    virtual void HandleInfoButtonClick();
    virtual void HandleDeactivateButtonClick();

    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IBoost> _boost;
    std::shared_ptr<TimedBoost> _timedBoost;
    std::shared_ptr<IEventManager> _eventManager;
    Engine::Ref<Engine::Label> _boostText;
    Engine::Ref<Engine::Button> _infoButton;
    Engine::Ref<Engine::Button> _deactivateButton;
    Engine::Ref<Engine::Slider> _progressSlider;
    Engine::Ref<Engine::Label> _timeRemainingText;
    Engine::Ref<CanvasModifierView> _modifierView;

private:
    void Unsubscribe();
};
ENGINE_CLASS(CanvasBoostView, CanvasView);

} // namespace Ticwork::Tools::Common

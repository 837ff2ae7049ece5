#pragma once
// One goal slot of the reference stage panel: the goal's id and reward id,
// its progress and a claim button. The row follows its goal's progress and
// claim; a claimed goal hides the row until the slot's next goal is created
// (any goal created for another slot is ignored). An empty slot keeps the
// row hidden. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class ClaimGoalPlayerEvent;
class CreateGoalPlayerEvent;
class IDependencyContainer;
class IEventManager;
class IGoal;
class IStage;
class ProgressGoalPlayerEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasGoalView : public Engine::ComponentImpl<CanvasGoalView, CanvasView> {
public:
    CanvasGoalView() = default;
    // A copy keeps the layout only.
    CanvasGoalView(const CanvasGoalView& other);

    // Unsubscribes the slot's and the goal's handlers.
    void Cleanup() override;
    void Awake() override;
    virtual void Initialize(int trackIndex, std::shared_ptr<IStage> stage,
                            std::shared_ptr<IDependencyContainer> dependencyContainer);
    // Shows the goal (none hides the row) and follows its progress and claim.
    virtual void UpdateGoal(std::shared_ptr<IGoal> goal);
    virtual void HandleButtonClick();

    const std::shared_ptr<IGoal>& goal() const { return _goal; }
    int trackIndex() const { return _trackIndex; }

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasGoalView, _button, _goalTitle, _goalReward, _progressSlider)

protected:
    virtual void OnCreateGoal(CreateGoalPlayerEvent& createGoalPlayerEvent);
    virtual void OnProgressGoal(ProgressGoalPlayerEvent& progressGoalPlayerEvent);
    virtual void OnClaimGoal(ClaimGoalPlayerEvent& claimGoalPlayerEvent);

    std::shared_ptr<IStage> _stage;
    std::shared_ptr<IGoal> _goal;
    int _trackIndex = 0;
    std::shared_ptr<IEventManager> _eventManager;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Label> _goalTitle;
    Engine::Ref<Engine::Label> _goalReward;
    Engine::Ref<Engine::Slider> _progressSlider;

private:
    void UnsubscribeGoal();
    // The goal whose progress and claim handlers are subscribed, while they are.
    std::shared_ptr<IGoal> _subscribedGoal;
    std::shared_ptr<IEventManager> _createSubscribedTo;
};
ENGINE_CLASS(CanvasGoalView, CanvasView);

} // namespace Ticwork::Tools::Common

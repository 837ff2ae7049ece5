/*
 * Shows the active goal of one stage track and follows it over the event bus. Initialize binds the
 * stage and track, shows the current goal through UpdateGoal and then listens for created goals;
 * UpdateGoal moves the progress and claim handlers to the goal it shows. A claim hides the row,
 * which stays subscribed to creation so that the track's next goal can bring it back.
 */
#include "reference/CanvasGoalView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IStage.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "progression/goals/GoalEvents.h"

namespace Ticwork::Tools::Common {

CanvasGoalView::CanvasGoalView(const CanvasGoalView& other)
    : ComponentImpl(other), _button(other._button), _goalTitle(other._goalTitle), _goalReward(other._goalReward),
      _progressSlider(other._progressSlider) {}

void CanvasGoalView::Awake() {
    if (Engine::Button* button = _button.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasGoalView::HandleButtonClick));
}

void CanvasGoalView::Initialize(int trackIndex, std::shared_ptr<IStage> stage,
                                std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // A row set up again keeps one set of handlers.
    Cleanup();
    // Replaced only after Cleanup, because UnsubscribeGoal goes through this member and would
    // otherwise address the new bus. It must also be set before UpdateGoal, which subscribes
    // through it.
    _eventManager = dependencyContainer ? dependencyContainer->Resolve<IEventManager>() : nullptr;
    _stage = std::move(stage);
    _trackIndex = trackIndex;
    UpdateGoal(_stage ? _stage->GetActiveGoal(_trackIndex) : nullptr);
    if (_eventManager) {
        // Subscribed without a target, since the next goal does not exist yet, and even when the
        // row is hidden for lack of a goal.
        _eventManager->Subscribe<CreateGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasGoalView::OnCreateGoal));
        _createSubscribedTo = _eventManager;
    }
}

void CanvasGoalView::UpdateGoal(std::shared_ptr<IGoal> goal) {
    // The handlers follow only the goal shown.
    UnsubscribeGoal();
    _goal = std::move(goal);
    if (!_goal) {
        // The creation handler stays in place, so a later goal can show the row again.
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const std::shared_ptr<IGoalData> data = _goal->goalData();
    if (Engine::Label* title = _goalTitle.Get())
        title->SetText("Goal ID: " + (data ? data->id() : std::string()));
    if (Engine::Label* reward = _goalReward.Get())
        reward->SetText("Reward ID: " + (data ? data->rewardId() : std::string()));
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(_goal->normalizedProgress());
    if (Engine::Button* button = _button.Get())
        button->SetInteractable(_goal->canClaim());
    if (_eventManager) {
        _eventManager->Subscribe<ProgressGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasGoalView::OnProgressGoal),
                                                          _goal);
        _eventManager->Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasGoalView::OnClaimGoal),
                                                       _goal);
        _subscribedGoal = _goal;
    }
}

void CanvasGoalView::OnCreateGoal(CreateGoalPlayerEvent& createGoalPlayerEvent) {
    const std::shared_ptr<IGoal>& created = createGoalPlayerEvent.goal();
    // Creation events arrive for other tracks too. A row on track 1 ignores a goal created for
    // track 0, because it is not what the stage returns for index 1.
    if (created && _stage && created == _stage->GetActiveGoal(_trackIndex))
        UpdateGoal(created);
}

void CanvasGoalView::OnProgressGoal(ProgressGoalPlayerEvent&) {
    if (!_goal)
        return;
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValue(_goal->normalizedProgress());
    if (Engine::Button* button = _button.Get())
        button->SetInteractable(_goal->canClaim());
}

// Only the goal's own handlers go; the row then waits for OnCreateGoal.
void CanvasGoalView::OnClaimGoal(ClaimGoalPlayerEvent&) {
    UnsubscribeGoal();
    gameObject()->SetActive(false);
}

// Claims whatever the stage holds as active at the click, not the stored goal. Hiding the row is
// left to OnClaimGoal.
void CanvasGoalView::HandleButtonClick() {
    if (_stage)
        _stage->ClaimGoal(_stage->GetActiveGoal(_trackIndex));
}

// Can be called repeatedly: each subscription is forgotten once removed.
void CanvasGoalView::Cleanup() {
    if (_createSubscribedTo) {
        _createSubscribedTo->Unsubscribe<CreateGoalPlayerEvent>(
            Engine::MakeDelegate(this, &CanvasGoalView::OnCreateGoal));
        _createSubscribedTo = nullptr;
    }
    UnsubscribeGoal();
}

void CanvasGoalView::OnDestroy() { Cleanup(); }

// Uses the remembered goal, as Unsubscribe needs the same target that was given to Subscribe.
// UpdateGoal therefore calls this before it binds another goal.
void CanvasGoalView::UnsubscribeGoal() {
    if (!_subscribedGoal || !_eventManager)
        return;
    _eventManager->Unsubscribe<ProgressGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasGoalView::OnProgressGoal),
                                                        _subscribedGoal);
    _eventManager->Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasGoalView::OnClaimGoal),
                                                     _subscribedGoal);
    _subscribedGoal = nullptr;
}

ENGINE_COMPONENT(CanvasGoalView);

} // namespace Ticwork::Tools::Common

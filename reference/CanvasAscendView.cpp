/*
 * Shows how far the current stage is towards ascension and passes a button press on to the
 * content. Initialize subscribes four handlers: the content event supplies _content, and the other
 * three redraw through UpdateProgressSlider, which reads the stage afresh and keeps no counts of
 * its own. Until a content event has arrived, redraws and button presses do nothing.
 */
#include "reference/CanvasAscendView.h"

#include <algorithm>

#include "engine/text/TextFormat.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StageEvents.h"
#include "progression/goals/GoalEvents.h"

namespace Ticwork::Tools::Common {

CanvasAscendView::CanvasAscendView(const CanvasAscendView& other)
    : ComponentImpl(other), _ascendButton(other._ascendButton), _progressSlider(other._progressSlider),
      _progressText(other._progressText) {}

void CanvasAscendView::Awake() {
    if (Engine::Button* button = _ascendButton.Get())
        button->onClick.AddListener(Engine::MakeDelegate(this, &CanvasAscendView::HandleAscendButtonClick));
}

void CanvasAscendView::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer) {
    _eventManager = dependencyContainer->Resolve<IEventManager>();
    _eventManager->Subscribe<AscensionAvailableEvent>(
        Engine::MakeDelegate(this, &CanvasAscendView::OnAscensionAvailable));
    _eventManager->Subscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasAscendView::OnContentInitialized));
    _eventManager->Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &CanvasAscendView::OnStageInitialized));
    _eventManager->Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasAscendView::OnClaimGoal));
}

void CanvasAscendView::Cleanup() {
    // The listener added in Awake stays on the button, so clearing the content is what makes later
    // presses do nothing.
    _content = nullptr;
    if (!_eventManager)
        return;
    // Each call mirrors a Subscribe in Initialize. A handler added there needs its partner here,
    // or the bus goes on calling this view after Cleanup.
    _eventManager->Unsubscribe<AscensionAvailableEvent>(
        Engine::MakeDelegate(this, &CanvasAscendView::OnAscensionAvailable));
    _eventManager->Unsubscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasAscendView::OnContentInitialized));
    _eventManager->Unsubscribe<StageInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasAscendView::OnStageInitialized));
    _eventManager->Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasAscendView::OnClaimGoal));
}

void CanvasAscendView::OnContentInitialized(ContentInitializedEvent& contentInitializedEvent) {
    // Only stores the content; the widgets are first filled by one of the other three events.
    _content = contentInitializedEvent.content();
}

void CanvasAscendView::OnAscensionAvailable(AscensionAvailableEvent&) { UpdateProgressSlider(); }
void CanvasAscendView::OnStageInitialized(StageInitializedEvent&) { UpdateProgressSlider(); }
void CanvasAscendView::OnClaimGoal(ClaimGoalPlayerEvent&) { UpdateProgressSlider(); }

void CanvasAscendView::HandleAscendButtonClick() {
    if (_content)
        _content->BeginAscension();
}

void CanvasAscendView::UpdateProgressSlider() {
    std::shared_ptr<IStage> stage = _content ? _content->currentStage() : nullptr;
    // Without a complete stage the widgets keep their last values.
    if (!stage || !stage->stageData() || !stage->stageSavedData())
        return;
    const auto completed = static_cast<float>(stage->stageSavedData()->GetNumberOfCompletedGoals());
    const auto required = static_cast<float>(stage->stageData()->numberOfGoalsRequired());
    // Both counts are floats so the division keeps its fraction: 3 of 4 goals gives 0.75, and 5 of
    // 4 is clamped to 1. When no goals are required the bar is full, which also avoids a division
    // by zero.
    if (Engine::Slider* slider = _progressSlider.Get())
        slider->SetValueWithoutNotify(required > 0 ? std::clamp(completed / required, 0.0f, 1.0f) : 1.0f);
    // Capped like the bar, so 5 completed of 4 required is shown as 4 of 4.
    if (Engine::Label* text = _progressText.Get())
        text->SetText(Engine::TextFormat::Format("{0}/{1}", {std::min(completed, required), required}));
    // The stage itself decides, not the two counts, so a full bar alone does not enable the
    // button.
    if (Engine::Button* button = _ascendButton.Get())
        button->SetInteractable(stage->CanAscend());
}

ENGINE_COMPONENT(CanvasAscendView);

} // namespace Ticwork::Tools::Common

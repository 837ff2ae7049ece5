#pragma once
// One milestone of the loaded event content in the reference front-end: its
// id, a fixed reward caption, a progress slider and "<reached> / <target>"
// (the reached amount capped at the target, both through the number
// formatter). Follows the milestone's progress until Cleanup.
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class IEventManager;
class IMilestone;
class MilestoneProgressEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasMilestoneView : public Engine::ComponentImpl<CanvasMilestoneView, CanvasView> {
public:
    CanvasMilestoneView() = default;
    // A copy keeps the layout only.
    CanvasMilestoneView(const CanvasMilestoneView& other);

    // Unsubscribes the progress handler.
    void Cleanup() override;
    virtual void Initialize(std::shared_ptr<IMilestone> milestone, std::shared_ptr<IEventManager> eventManager);
    void UpdateMilestone(double currentProgression);

    const std::shared_ptr<IMilestone>& milestone() const { return _milestone; }

    // A row destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasMilestoneView, _milestoneTitle, _milestoneReward, _progressSlider, _progressText)

protected:
    Engine::Ref<Engine::Label> _milestoneTitle;
    Engine::Ref<Engine::Label> _milestoneReward;
    Engine::Ref<Engine::Slider> _progressSlider;
    Engine::Ref<Engine::Label> _progressText;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IMilestone> _milestone;

private:
    void OnMilestoneProgress(MilestoneProgressEvent& milestoneProgressEvent);
};
ENGINE_CLASS(CanvasMilestoneView, CanvasView);

} // namespace Ticwork::Tools::Common

#pragma once
// The stage panel of the reference front-end: the current stage's id, one
// row per goal slot, per generator and per live event (offered from the main
// content only), the back-to-main row inside an event's world, and the
// event's milestones. It learns the content and the stage from the
// framework's events; an ascension cleans the stage rows and the next
// stage's events fill them again.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "reference/CanvasView.h"

namespace Ticwork {
class AscensionCompletePlayerEvent;
class ContentInitializedEvent;
class IContent;
class IDependencyContainer;
class IEventContentService;
class IEventManager;
class IStage;
class ITimerService;
class Main;
class StageInitializedEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasEventView;
class CanvasGeneratorView;
class CanvasGoalView;
class CanvasMilestoneView;
class CanvasReturnToMainContentView;

class CanvasStageView : public Engine::ComponentImpl<CanvasStageView, CanvasView> {
public:
    CanvasStageView() = default;
    // A copy is a fresh panel: no stage, no rows, nothing subscribed.
    CanvasStageView(const CanvasStageView& other);

    void Cleanup() override;
    virtual void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                            std::string mainContentId);

    const std::vector<CanvasGoalView*>& goalViews() const { return _goalViews; }
    const std::vector<CanvasGeneratorView*>& generatorViews() const { return _generatorViews; }
    const std::vector<CanvasEventView*>& eventViews() const { return _eventViews; }
    const std::vector<CanvasMilestoneView*>& milestoneViews() const { return _milestoneViews; }
    CanvasReturnToMainContentView* returnToMainContentView() const { return _returnToMainContentView; }

    ENGINE_JSON_BASE(CanvasStageView, _stageId, _milestonesPanel)

protected:
    virtual void OnAscendPlayer(AscensionCompletePlayerEvent& playerEvent);
    virtual void OnStageInitialized(StageInitializedEvent& stageInitializedEvent);
    virtual void SetStage(std::shared_ptr<IStage> stage);
    virtual void PopulateGoalViews();
    virtual void PopulateGeneratorViews();
    virtual void PopulateBackToMainContentView();
    virtual void PopulateEventViews();
    virtual void PopulateMilestoneViews();

    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IContent> _content;
    std::shared_ptr<IStage> _stage;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IEventContentService> _eventContentService;
    std::shared_ptr<ITimerService> _timerService;
    Main* _main = nullptr;
    std::string _mainContentId;
    std::vector<CanvasGoalView*> _goalViews;
    std::vector<CanvasGeneratorView*> _generatorViews;
    std::vector<CanvasEventView*> _eventViews;
    CanvasReturnToMainContentView* _returnToMainContentView = nullptr;
    std::vector<CanvasMilestoneView*> _milestoneViews;
    Engine::Ref<Engine::Label> _stageId;
    // Holds the milestone rows; optional.
    Engine::Ref<Engine::GameObject> _milestonesPanel;

private:
    void OnContentInitialized(ContentInitializedEvent& contentInitializedEvent);
    void CleanupStageRows();
};
ENGINE_CLASS(CanvasStageView, CanvasView);

} // namespace Ticwork::Tools::Common

/*
 * Builds the stage panel from framework events. ContentInitializedEvent only records the content;
 * StageInitializedEvent stores the stage and runs the populate steps, which get their rows and
 * hand them models and services. Whether the content casts to IEventContent picks the layout: live
 * event rows in the main content, or the back row and milestones in an event's world. The content
 * therefore has to be known before the stage arrives. Ascension cleans the stage rows but keeps
 * the subscriptions; Cleanup ends both.
 */
#include "reference/CanvasStageView.h"

#include "economy/IProducerEntities.h"
#include "engine/core/Log.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageEvents.h"
#include "idle/TimerService.h"
#include "progression/events/IEventContent.h"
#include "progression/events/IEventSettings.h"
#include "reference/CanvasEventView.h"
#include "reference/CanvasGeneratorView.h"
#include "reference/CanvasGoalView.h"
#include "reference/CanvasMilestoneView.h"
#include "reference/CanvasReturnToMainContentView.h"

namespace Ticwork::Tools::Common {

CanvasStageView::CanvasStageView(const CanvasStageView& other)
    : ComponentImpl(other), _stageId(other._stageId), _milestonesPanel(other._milestonesPanel) {}

void CanvasStageView::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                 std::string mainContentId) {
    // The container must be non-null, and so must the event manager it resolves: both are used at
    // once.
    _dependencyContainer = std::move(dependencyContainer);
    _main = main;
    _mainContentId = std::move(mainContentId);
    _eventManager = _dependencyContainer->Resolve<IEventManager>();
    _eventContentService = _dependencyContainer->Resolve<IEventContentService>();
    _timerService = _dependencyContainer->Resolve<ITimerService>();
    _eventManager->Subscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasStageView::OnContentInitialized));
    _eventManager->Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &CanvasStageView::OnStageInitialized));
    _eventManager->Subscribe<AscensionCompletePlayerEvent>(
        Engine::MakeDelegate(this, &CanvasStageView::OnAscendPlayer));
}

void CanvasStageView::Cleanup() {
    CleanupStageRows();
    // Cleaned here and not in CleanupStageRows, so an ascension leaves this row's binding and
    // timer in place.
    if (_returnToMainContentView != nullptr)
        _returnToMainContentView->Cleanup();
    if (_eventManager) {
        _eventManager->Unsubscribe<ContentInitializedEvent>(
            Engine::MakeDelegate(this, &CanvasStageView::OnContentInitialized));
        _eventManager->Unsubscribe<StageInitializedEvent>(
            Engine::MakeDelegate(this, &CanvasStageView::OnStageInitialized));
        _eventManager->Unsubscribe<AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &CanvasStageView::OnAscendPlayer));
    }
    _content = nullptr;
    _stage = nullptr;
    _main = nullptr;
}

// Runs only the rows' own Cleanup; the vectors keep their pointers.
void CanvasStageView::CleanupStageRows() {
    for (CanvasGoalView* row : _goalViews)
        row->Cleanup();
    for (CanvasGeneratorView* row : _generatorViews)
        row->Cleanup();
    for (CanvasEventView* row : _eventViews)
        row->Cleanup();
    for (CanvasMilestoneView* row : _milestoneViews)
        row->Cleanup();
}

void CanvasStageView::OnContentInitialized(ContentInitializedEvent& contentInitializedEvent) {
    _content = contentInitializedEvent.content();
}

void CanvasStageView::OnAscendPlayer(AscensionCompletePlayerEvent&) { CleanupStageRows(); }

void CanvasStageView::OnStageInitialized(StageInitializedEvent& stageInitializedEvent) {
    SetStage(stageInitializedEvent.stage());
}

// A null stage is accepted: the label shows its prefix alone and the goal and generator steps
// return early. The other three steps depend on the content and the event service instead.
void CanvasStageView::SetStage(std::shared_ptr<IStage> stage) {
    _stage = std::move(stage);
    if (Engine::Label* stageId = _stageId.Get())
        stageId->SetText("Stage ID: " + (_stage ? _stage->staticDataId() : std::string()));
    PopulateGoalViews();
    PopulateGeneratorViews();
    PopulateEventViews();
    PopulateBackToMainContentView();
    PopulateMilestoneViews();
}

void CanvasStageView::PopulateGoalViews() {
    const std::size_t slots = _stage ? _stage->activeGoals().size() : 0;
    if (slots == 0)
        return;
    _goalViews = CreateViews<CanvasGoalView>(static_cast<int>(slots));
    // The row's position doubles as its track index, so 3 slots give tracks 0, 1 and 2.
    for (std::size_t i = 0; i < _goalViews.size(); ++i)
        _goalViews[i]->Initialize(static_cast<int>(i), _stage, _dependencyContainer);
}

void CanvasStageView::PopulateGeneratorViews() {
    std::vector<std::shared_ptr<IGeneratorEntity>> generators =
        _stage ? _stage->generatorEntities() : std::vector<std::shared_ptr<IGeneratorEntity>>{};
    if (generators.empty())
        return;
    _generatorViews = CreateViews<CanvasGeneratorView>(static_cast<int>(generators.size()));
    // Indexing by row count relies on CreateViews returning no more rows than requested; with
    // fewer, the last generators go unshown.
    for (std::size_t i = 0; i < _generatorViews.size(); ++i)
        _generatorViews[i]->Initialize(generators[i], _dependencyContainer);
}

void CanvasStageView::PopulateEventViews() {
    std::vector<std::shared_ptr<IEventSettings>> settings = _eventContentService->GetAllEventSettings();
    _eventViews = CreateViews<CanvasEventView>(static_cast<int>(settings.size()));
    // A shortfall is logged and the panel carries on: with 3 events and 2 rows, the third event
    // gets no row. The check runs inside an event's world too.
    if (_eventViews.size() < settings.size())
        Engine::Log::Error("The stage panel has no event row to show the live events in");
    // A null content also fails the cast and so counts as the main content.
    const bool eventWorld = std::dynamic_pointer_cast<IEventContent>(_content) != nullptr;
    for (std::size_t i = 0; i < _eventViews.size(); ++i) {
        CanvasEventView* row = _eventViews[i];
        row->gameObject()->SetActive(!eventWorld);
        if (!eventWorld)
            row->Initialize(settings[i], _main, _eventManager, _eventContentService, _timerService);
    }
}

void CanvasStageView::PopulateBackToMainContentView() {
    // Looked up again for each stage. The row may be inactive from an earlier pass, because the
    // branches below switch it off.
    _returnToMainContentView = gameObject()->GetComponentInChildren<CanvasReturnToMainContentView>(true);
    if (_returnToMainContentView == nullptr)
        return;
    if (!std::dynamic_pointer_cast<IEventContent>(_content)) {
        _returnToMainContentView->gameObject()->SetActive(false);
        return;
    }
    std::shared_ptr<IEventSettings> settings;
    // An exception leaving this method would make SetStage skip the milestone step, so a failed
    // lookup is logged and then treated like null settings.
    try {
        settings = _eventContentService->GetEventSettings(_content->staticDataId());
    } catch (const std::exception& error) {
        settings = nullptr;
        Engine::Log::Error(std::string("The event world has no registered event settings: ") + error.what());
    }
    if (!settings) {
        // Nothing to go back with or to time: the row stays hidden rather than failing the panel.
        _returnToMainContentView->gameObject()->SetActive(false);
        return;
    }
    _returnToMainContentView->gameObject()->SetActive(true);
    // Initialize dereferences the settings at once, so it is reached only past the null check
    // above.
    _returnToMainContentView->Initialize(_main, _mainContentId, settings, _timerService);
}

void CanvasStageView::PopulateMilestoneViews() {
    Engine::GameObject* panel = _milestonesPanel.Get();
    // The panel is optional; without it milestones are not shown even in an event's world.
    if (panel == nullptr)
        return;
    std::shared_ptr<IEventContent> eventContent = std::dynamic_pointer_cast<IEventContent>(_content);
    if (!eventContent) {
        // The vector holds raw pointers, so clearing it destroys no row; hiding the panel is what
        // takes the rows off screen.
        _milestoneViews.clear();
        panel->SetActive(false);
        return;
    }
    panel->SetActive(true);
    const auto& milestones = eventContent->milestones();
    _milestoneViews = CreateViews<CanvasMilestoneView>(static_cast<int>(milestones.size()));
    for (std::size_t i = 0; i < _milestoneViews.size(); ++i)
        _milestoneViews[i]->Initialize(milestones[i], _eventManager);
}

ENGINE_COMPONENT(CanvasStageView);

} // namespace Ticwork::Tools::Common

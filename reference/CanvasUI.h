#pragma once
// The root of the reference front-end: the panel that a main object
// initialises with the framework container of every content it starts and
// cleans up before the content is cleared.
//
// Initialize keeps the container, resolves the event bus and the live-event
// registry, initialises the content, stage and ascension panels and
// subscribes five handlers for every instance: content initialised (which
// panels are shown), generator unit increment, goal claim, ascension and
// event reward claim (each a result dialog). Cleanup removes the same
// subscriptions, cleans the panels and clears the dialog. The welcome-back
// summary, when the layout has one, is initialised and cleaned up with the
// panels. A front-end that
// skips the base Initialize must also replace Cleanup, which assumes the
// base Initialize ran. A panel reference left unset is skipped.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasAscendView.h"
#include "reference/CanvasContentView.h"
#include "reference/CanvasGenericDialog.h"
#include "reference/CanvasStageView.h"
#include "reference/CanvasView.h"
#include "reference/CanvasWelcomeBackDialog.h"

namespace Ticwork {
class AscensionCompletePlayerEvent;
class ClaimEventRewardsPlayerEvent;
class ClaimGoalPlayerEvent;
class ContentInitializedEvent;
class IDependencyContainer;
class IEventContentService;
class IEventManager;
class IncrementGeneratorUnitPlayerEvent;
class Main;
} // namespace Ticwork

namespace Ticwork::Tools::Common {

class CanvasUI : public Engine::ComponentImpl<CanvasUI, CanvasView> {
public:
    CanvasUI() = default;
    // A copy is a fresh front-end: no container, nothing subscribed.
    CanvasUI(const CanvasUI& other);

    // Unsubscribes the five handlers, cleans the panels, clears the dialog
    // and drops the event bus.
    void Cleanup() override;
    // Keeps the container, resolves the event bus and the live-event
    // registry and subscribes the handlers (once, however often it runs);
    // completes at once. mainContentId names the main (non-event) content.
    virtual Engine::Task<void> Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                          std::string mainContentId);
    virtual void OnContentInitialized(ContentInitializedEvent& contentInitializedEvent);
    virtual void OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent& incrementGeneratorUnitPlayerEvent);
    virtual void OnClaimGoal(ClaimGoalPlayerEvent& claimGoalPlayerEvent);
    virtual void OnAscend(AscensionCompletePlayerEvent& ascensionCompletePlayerEvent);
    virtual void OnClaimEventRewards(ClaimEventRewardsPlayerEvent& claimEventRewardsPlayerEvent);

    // A front-end destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    CanvasGenericDialog* dialog() const { return _dialog.Get(); }

    ENGINE_JSON_BASE(CanvasUI, _ascendView, _contentView, _stageView, _eventsPanel, _dialog, _welcomeBackDialog)

protected:
    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IEventContentService> _eventContentService;
    Engine::Ref<CanvasAscendView> _ascendView;
    Engine::Ref<CanvasContentView> _contentView;
    Engine::Ref<CanvasStageView> _stageView;
    // Holds the live-event rows; may be absent.
    Engine::Ref<Engine::GameObject> _eventsPanel;
    Engine::Ref<CanvasGenericDialog> _dialog;
    // The summary of an absence; optional. Initialised with the panels, so it
    // watches the catch-up that follows the content's start.
    Engine::Ref<CanvasWelcomeBackDialog> _welcomeBackDialog;

private:
    void Subscribe();
    void Unsubscribe();

    // The bus the handlers are subscribed on, while they are.
    std::shared_ptr<IEventManager> _subscribedTo;
};
ENGINE_CLASS(CanvasUI, CanvasView);

} // namespace Ticwork::Tools::Common

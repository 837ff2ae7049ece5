#pragma once
// The root of a front-end on the idle framework: an engine component that a
// main object initialises with the framework container of every content it
// starts and cleans up before the content is cleared.
//
// The base keeps the container, resolves the event bus and the live-event
// registry, and subscribes its five handlers for every instance: content
// initialised, generator unit increment, goal claim, ascension and event
// reward claim. Cleanup removes the same subscriptions. The handlers do
// nothing here; a front-end overrides those it shows. A front-end that
// skips the base Initialize must also replace Cleanup, which assumes the
// base Initialize ran.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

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

class CanvasUI : public Engine::ComponentImpl<CanvasUI> {
public:
    CanvasUI() = default;
    // A copy is a fresh front-end: no container, nothing subscribed.
    CanvasUI(const CanvasUI& other) : ComponentImpl(other) {}

    // Unsubscribes the five handlers and drops the event bus.
    virtual void Cleanup();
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

protected:
    std::shared_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IEventContentService> _eventContentService;

private:
    void Subscribe();
    void Unsubscribe();

    // The bus the handlers are subscribed on, while they are.
    std::shared_ptr<IEventManager> _subscribedTo;
};
ENGINE_CLASS(CanvasUI);

} // namespace Ticwork::Tools::Common

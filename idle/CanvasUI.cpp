/*
 * Attaches a front-end to the event bus of the content it is given and detaches it again.
 * Initialize looks up the services, then Subscribe adds the handlers and records the bus in
 * _subscribedTo. Unsubscribe works from that record and does nothing when it is empty, so Cleanup,
 * OnDestroy and a repeated Initialize can call it in any order.
 */
#include "idle/CanvasUI.h"

#include "economy/ProducerPlayerEvents.h"
#include "engine/core/ComponentRegistry.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StageEvents.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/events/IEventContent.h"
#include "progression/goals/GoalEvents.h"

namespace Ticwork::Tools::Common {

Engine::Task<void> CanvasUI::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main*,
                                        std::string) {
    _dependencyContainer = std::move(dependencyContainer);
    // Cleared first, so a service the new container does not bind ends up null instead of staying
    // from the previous one.
    _eventManager = nullptr;
    _eventContentService = nullptr;
    if (_dependencyContainer) {
        if (_dependencyContainer->IsBound<IEventManager>())
            _eventManager = _dependencyContainer->Resolve<IEventManager>();
        if (_dependencyContainer->IsBound<IEventContentService>())
            _eventContentService = _dependencyContainer->Resolve<IEventContentService>();
    }
    Subscribe();
    return Engine::Task<void>::CompletedTask();
}

void CanvasUI::Cleanup() {
    Unsubscribe();
    _eventManager = nullptr;
}

void CanvasUI::Subscribe() {
    // A second Initialize moves the handlers rather than adding them twice.
    Unsubscribe();
    // Without a bus the front-end still initialises, but receives no events.
    if (!_eventManager)
        return;
    IEventManager& bus = *_eventManager;
    bus.Subscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &CanvasUI::OnContentInitialized));
    bus.Subscribe<IncrementGeneratorUnitPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnIncrementGeneratorUnit));
    bus.Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimGoal));
    bus.Subscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnAscend));
    bus.Subscribe<ClaimEventRewardsPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimEventRewards));
    _subscribedTo = _eventManager;
}

void CanvasUI::Unsubscribe() {
    if (!_subscribedTo)
        return;
    // Uses the recorded bus because Initialize has already replaced _eventManager by the time it
    // gets here. The delegates are built anew, so each must name the same object and method as in
    // Subscribe.
    IEventManager& bus = *_subscribedTo;
    bus.Unsubscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &CanvasUI::OnContentInitialized));
    bus.Unsubscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnAscend));
    bus.Unsubscribe<IncrementGeneratorUnitPlayerEvent>(
        Engine::MakeDelegate(this, &CanvasUI::OnIncrementGeneratorUnit));
    bus.Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimGoal));
    bus.Unsubscribe<ClaimEventRewardsPlayerEvent>(Engine::MakeDelegate(this, &CanvasUI::OnClaimEventRewards));
    _subscribedTo = nullptr;
}

void CanvasUI::OnContentInitialized(ContentInitializedEvent&) {}
void CanvasUI::OnIncrementGeneratorUnit(IncrementGeneratorUnitPlayerEvent&) {}
void CanvasUI::OnClaimGoal(ClaimGoalPlayerEvent&) {}
void CanvasUI::OnAscend(AscensionCompletePlayerEvent&) {}
void CanvasUI::OnClaimEventRewards(ClaimEventRewardsPlayerEvent&) {}

void CanvasUI::OnDestroy() {
    // Comes before the base teardown, so the bus keeps no delegate to a destroyed object.
    Unsubscribe();
    ComponentImpl::OnDestroy();
}

ENGINE_COMPONENT(CanvasUI);

} // namespace Ticwork::Tools::Common

#pragma once
// The bus events of a live event's settings. All three are sent without an
// instance (global handlers only).
//
// - EventStartedEvent / EventEndedEvent: the event started or ended; they
//   carry the id of the event content the event plays in.
// - ClaimEventRewardsPlayerEvent: grants the reward ids the settings earned
//   (GetRewardIds) with a fresh seed and marks the rewards claimed.
#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "progression/events/IEventSettings.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

// A live event's start or end, named by its event content id.
class LiveEventTimeEvent : public IEvent {
public:
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void Initialize(std::string eventContentId) { _eventContentId = std::move(eventContentId); }
    void OnReturnToPool() override { _eventContentId.clear(); }

    const std::string& eventContentId() const { return _eventContentId; }

protected:
    explicit LiveEventTimeEvent(std::vector<Engine::TypeId> typesToDispatchAs)
        : _typesToDispatchAs(std::move(typesToDispatchAs)) {}

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::string _eventContentId;
};
ENGINE_CLASS(LiveEventTimeEvent, IEvent);

class EventStartedEvent : public LiveEventTimeEvent {
public:
    EventStartedEvent() : LiveEventTimeEvent(EventTypes<EventStartedEvent>()) {}
};
ENGINE_CLASS(EventStartedEvent, LiveEventTimeEvent);

class EventEndedEvent : public LiveEventTimeEvent {
public:
    EventEndedEvent() : LiveEventTimeEvent(EventTypes<EventEndedEvent>()) {}
};
ENGINE_CLASS(EventEndedEvent, LiveEventTimeEvent);

// The rewards are marked claimed before they are paid, so a handler of the
// grant's RewardGrantedEvents that claims again finds nothing to claim.
class ClaimEventRewardsPlayerEvent : public GrantRewardPlayerEvent {
public:
    ClaimEventRewardsPlayerEvent(const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<IEventManager>& eventManager);

    const std::shared_ptr<IEventSettings>& eventSettings() const { return _eventSettings; }
    virtual void Initialize(std::shared_ptr<IEventSettings> eventSettings);
    void Apply() override;
    void OnReturnToPool() override;

private:
    std::shared_ptr<IEventSettings> _eventSettings;
};
ENGINE_CLASS(ClaimEventRewardsPlayerEvent, GrantRewardPlayerEvent);

} // namespace Ticwork

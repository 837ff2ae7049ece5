#pragma once
// Pool registration for test worlds that wire the framework services by hand.
// The framework context registers the same event types itself, with blueprints
// that read its service slots when they run; a hand-built world has no context,
// so these register each group of events with the services given (held weakly:
// the pools belong to the bus, which the services hold).
#include <memory>

#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/TimerService.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

class ContentEventPools {
public:
    // The content and stage events of this folder (not SetContentPlayerEvent
    // and ClearContentPlayerEvent, which the user record's owner pools); the
    // commands' blueprints keep the services weakly.
    static void AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<IEventManager>& eventManager);
};

class EventContentEventPools {
public:
    // MilestoneProgressEvent and MilestoneCompletedPlayerEvent.
    static void AddEventsToPools(IEventPools& pools);
};

class EventSettingsEventPools {
public:
    // EventStartedEvent, EventEndedEvent and ClaimEventRewardsPlayerEvent.
    static void AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<IEventManager>& eventManager);
};

class GoalEventPools {
public:
    // CreateGoalPlayerEvent, ProgressGoalPlayerEvent, SetGoalProgressPlayerEvent
    // and ClaimGoalPlayerEvent; the claim's blueprint keeps the services weakly
    // (the pools belong to the bus, which the services hold).
    static void AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<IEventManager>& eventManager);
};

class ProducerEventPools {
public:
    // AutomateGeneratorPlayerEvent, BuyGeneratorPlayerEvent, BuyCollectorPlayerEvent,
    // CollectFromGeneratorPlayerEvent, CollectFromCollectorPlayerEvent,
    // IncrementGeneratorUnitPlayerEvent, then CollectorStateChangedEvent,
    // CollectorInitializedEvent, CollectorPayoutChangedEvent, CollectorSpeedChangedEvent,
    // GeneratorStateChangedEvent, GeneratorInitializedEvent, GeneratorPayoutChangedEvent,
    // GeneratorSpeedChangedEvent and GeneratorUnitTargetHitEvent.
    static void AddEventsToPools(IEventPools& pools, const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<ITimerService>& timerService,
                                 const std::shared_ptr<IEconomy>& economy,
                                 const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<IEventManager>& eventManager);
};

class RewardEventPools {
public:
    // RewardGrantedEvent, ClaimTimedRewardPlayerEvent, TimerTrunkInitializePlayerEvent,
    // TimerTrunkStartEvent, TimerTrunkAvailableEvent, OpenTimerTrunkPlayerEvent and
    // ShowcaseTimerTrunkUnlockedPlayerEvent.
    static void AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                 const std::shared_ptr<ICurrencyManager>& currencyManager,
                                 const std::shared_ptr<IEventManager>& eventManager,
                                 const std::shared_ptr<ITimerService>& timerService);
};

} // namespace Ticwork

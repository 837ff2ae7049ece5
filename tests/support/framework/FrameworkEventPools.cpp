/*
 * Registers the framework's event types with the event pools, one function for each area: content,
 * event content, event settings, goals, producers and rewards. An event that needs no service from
 * here is registered by type alone; one that does comes with a factory that builds it from the
 * managers it uses. The managers arrive as shared pointers, are captured as weak ones and are
 * locked when a factory runs. The functions share no state and do not call one another.
 */
#include "tests/support/framework/FrameworkEventPools.h"

#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "idle/ContentEvents.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/StageEvents.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/goals/GoalEvents.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Ticwork {

void ContentEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                         const std::shared_ptr<ICurrencyManager>& currencyManager,
                                         const std::shared_ptr<IEventManager>& eventManager) {
    // A factory may be kept long after this call, so it captures weak pointers: a shared pointer
    // in it would keep the manager alive as long as the factory, and could close an ownership
    // cycle if that manager in turn holds the pools.
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<IEventManager> bus = eventManager;

    pools.AddEventToPool<ContentInitializedEvent>();
    pools.AddEventToPool<StageSelectedEvent>();
    pools.AddEventToPool<AscensionStartEvent>();
    pools.AddEventToPool<PreClearContentEvent>();
    // The lock happens inside the factory, at each construction. If the currency manager is gone
    // by then, lock() gives null and the event is built with a null pointer.
    pools.AddEventToPool<NewContentPlayerEvent>(
        [wallet] { return std::make_shared<NewContentPlayerEvent>(wallet.lock()); });
    pools.AddEventToPool<AdvanceStagePlayerEvent>();
    pools.AddEventToPool<StageInitializedEvent>();
    pools.AddEventToPool<AscensionAvailableEvent>();
    pools.AddEventToPool<NewStagePlayerEvent>([wallet] { return std::make_shared<NewStagePlayerEvent>(wallet.lock()); });
    // The captures are copies, so the weak pointers above may go out of scope when this function
    // returns. The capture list must name each one the body locks.
    pools.AddEventToPool<AscensionCompletePlayerEvent>([rewards, wallet, bus] {
        return std::make_shared<AscensionCompletePlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
    });
}

// No services are passed in, because both milestone events are registered without a factory. An
// event here that came to need a manager would also need a new parameter and the weak capture used
// by the other functions.
void EventContentEventPools::AddEventsToPools(IEventPools& pools) {
    pools.AddEventToPool<MilestoneProgressEvent>();
    pools.AddEventToPool<MilestoneCompletedPlayerEvent>();
}

void EventSettingsEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                               const std::shared_ptr<ICurrencyManager>& currencyManager,
                                               const std::shared_ptr<IEventManager>& eventManager) {
    // Weak for the same reason as in the content pools. Of the three events registered here, just
    // the claim uses them.
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<IEventManager> bus = eventManager;

    pools.AddEventToPool<EventStartedEvent>();
    pools.AddEventToPool<EventEndedEvent>();
    pools.AddEventToPool<ClaimEventRewardsPlayerEvent>([rewards, wallet, bus] {
        return std::make_shared<ClaimEventRewardsPlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
    });
}

void GoalEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                      const std::shared_ptr<ICurrencyManager>& currencyManager,
                                      const std::shared_ptr<IEventManager>& eventManager) {
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<IEventManager> bus = eventManager;

    pools.AddEventToPool<CreateGoalPlayerEvent>();
    pools.AddEventToPool<ProgressGoalPlayerEvent>();
    pools.AddEventToPool<SetGoalProgressPlayerEvent>();
    // Creating a goal and changing its progress are registered by type alone; claiming is the step
    // that gets the reward, currency and event managers.
    pools.AddEventToPool<ClaimGoalPlayerEvent>([rewards, wallet, bus] {
        return std::make_shared<ClaimGoalPlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
    });
}

void ProducerEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<ICurrencyManager>& currencyManager,
                                          const std::shared_ptr<ITimerService>& timerService,
                                          const std::shared_ptr<IEconomy>& economy,
                                          const std::shared_ptr<IRewardManager>& rewardManager,
                                          const std::shared_ptr<IEventManager>& eventManager) {
    // Five services arrive, but each factory captures just the ones its event takes: automating
    // gets the wallet, while buying and collecting get the wallet and the clock.
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<ITimerService> clock = timerService;
    std::weak_ptr<IEconomy> formulas = economy;
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<IEventManager> bus = eventManager;

    pools.AddEventToPool<AutomateGeneratorPlayerEvent>(
        [wallet] { return std::make_shared<AutomateGeneratorPlayerEvent>(wallet.lock()); });
    pools.AddEventToPool<BuyGeneratorPlayerEvent>(
        [wallet, clock] { return std::make_shared<BuyGeneratorPlayerEvent>(wallet.lock(), clock.lock()); });
    pools.AddEventToPool<BuyCollectorPlayerEvent>(
        [wallet, clock] { return std::make_shared<BuyCollectorPlayerEvent>(wallet.lock(), clock.lock()); });
    pools.AddEventToPool<CollectFromGeneratorPlayerEvent>(
        [wallet, clock] { return std::make_shared<CollectFromGeneratorPlayerEvent>(wallet.lock(), clock.lock()); });
    pools.AddEventToPool<CollectFromCollectorPlayerEvent>(
        [wallet, clock] { return std::make_shared<CollectFromCollectorPlayerEvent>(wallet.lock(), clock.lock()); });
    // The arguments follow this event's own constructor, wallet first, unlike the claim events,
    // which take rewards first. A new service has to be added to both the capture list and the
    // call.
    pools.AddEventToPool<IncrementGeneratorUnitPlayerEvent>([wallet, formulas, rewards, bus] {
        return std::make_shared<IncrementGeneratorUnitPlayerEvent>(wallet.lock(), formulas.lock(), rewards.lock(),
                                                                   bus.lock());
    });

    pools.AddEventToPool<CollectorStateChangedEvent>();
    pools.AddEventToPool<CollectorInitializedEvent>();
    pools.AddEventToPool<CollectorPayoutChangedEvent>();
    pools.AddEventToPool<CollectorSpeedChangedEvent>();
    pools.AddEventToPool<GeneratorStateChangedEvent>();
    pools.AddEventToPool<GeneratorInitializedEvent>();
    pools.AddEventToPool<GeneratorPayoutChangedEvent>();
    pools.AddEventToPool<GeneratorSpeedChangedEvent>();
    pools.AddEventToPool<GeneratorUnitTargetHitEvent>();
}

void RewardEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                        const std::shared_ptr<ICurrencyManager>& currencyManager,
                                        const std::shared_ptr<IEventManager>& eventManager,
                                        const std::shared_ptr<ITimerService>& timerService) {
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<IEventManager> bus = eventManager;
    std::weak_ptr<ITimerService> clock = timerService;

    pools.AddEventToPool<RewardGrantedEvent>();
    pools.AddEventToPool<ClaimTimedRewardPlayerEvent>([rewards, wallet, bus] {
        return std::make_shared<ClaimTimedRewardPlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
    });
    // Initializing a trunk gets the timer service alone, while opening one gets the rewards,
    // wallet and bus and no clock.
    pools.AddEventToPool<TimerTrunkInitializePlayerEvent>(
        [clock] { return std::make_shared<TimerTrunkInitializePlayerEvent>(clock.lock()); });
    pools.AddEventToPool<TimerTrunkStartEvent>();
    pools.AddEventToPool<TimerTrunkAvailableEvent>();
    pools.AddEventToPool<OpenTimerTrunkPlayerEvent>([rewards, wallet, bus] {
        return std::make_shared<OpenTimerTrunkPlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
    });
    pools.AddEventToPool<ShowcaseTimerTrunkUnlockedPlayerEvent>();
}

} // namespace Ticwork

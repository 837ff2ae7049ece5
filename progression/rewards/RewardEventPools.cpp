/*
 * Tells the event pools how to build the reward and timed chest events. Events that need no
 * services are added by type alone, while the others get a small factory that passes the services
 * in. Those factories capture weak pointers made here, not the shared pointers given by the
 * caller.
 */
#include "progression/rewards/RewardEventPools.h"

#include "progression/rewards/GrantRewardPlayerEvent.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Ticwork {

void RewardEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<IRewardManager>& rewardManager,
                                        const std::shared_ptr<ICurrencyManager>& currencyManager,
                                        const std::shared_ptr<IEventManager>& eventManager,
                                        const std::shared_ptr<ITimerService>& timerService) {
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<IEventManager> bus = eventManager;
    std::weak_ptr<ITimerService> clock = timerService;

    pools.AddEventToPool<RewardGrantedEvent>();
    // The weak pointers are locked when the factory runs, not now, so a service that has been
    // destroyed by then reaches the new event as null.
    pools.AddEventToPool<ClaimTimedRewardPlayerEvent>([rewards, wallet, bus] {
        return std::make_shared<ClaimTimedRewardPlayerEvent>(rewards.lock(), wallet.lock(), bus.lock());
    });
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

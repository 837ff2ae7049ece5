#pragma once
// The pooled events of rewards and timed chests, for the composition root
// that fills the bus's pools. The blueprints keep the services weakly: the
// pools belong to the bus, which the services themselves hold.
#include <memory>

#include "economy/ICurrencyManager.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/TimerService.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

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

#pragma once
// The pooled events of the producers, for the composition root that fills
// the bus's pools: the six commands with the services their constructors
// take, and the notifications (the eight producer events and the unit-target
// hit). The blueprints keep the services weakly: the pools belong to the bus,
// which the services themselves hold.
#include <memory>

#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/TimerService.h"
#include "progression/rewards/IReward.h"

namespace Ticwork {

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

} // namespace Ticwork

/*
 * Fills the event pools in one pass: each player command is registered with a lambda that builds
 * it from the services it needs, each notification by its type alone. The lambdas do their work
 * when the pools call them, so what a command receives depends on which services are alive at that
 * moment.
 */
#include "economy/ProducerEventPools.h"

#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"

namespace Ticwork {

void ProducerEventPools::AddEventsToPools(IEventPools& pools, const std::shared_ptr<ICurrencyManager>& currencyManager,
                                          const std::shared_ptr<ITimerService>& timerService,
                                          const std::shared_ptr<IEconomy>& economy,
                                          const std::shared_ptr<IRewardManager>& rewardManager,
                                          const std::shared_ptr<IEventManager>& eventManager) {
    // The lambdas below capture these weak pointers by value, so they hold nothing that refers to
    // the reference parameters once this call has returned.
    std::weak_ptr<ICurrencyManager> wallet = currencyManager;
    std::weak_ptr<ITimerService> clock = timerService;
    std::weak_ptr<IEconomy> formulas = economy;
    std::weak_ptr<IRewardManager> rewards = rewardManager;
    std::weak_ptr<IEventManager> bus = eventManager;

    // lock() runs inside the lambda, not here; if the service has been destroyed by then, it
    // yields null and the constructor gets a null pointer.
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
    pools.AddEventToPool<IncrementGeneratorUnitPlayerEvent>([wallet, formulas, rewards, bus] {
        return std::make_shared<IncrementGeneratorUnitPlayerEvent>(wallet.lock(), formulas.lock(), rewards.lock(),
                                                                   bus.lock());
    });

    // The producer events need no lambda: they construct without arguments and get their producer
    // and payload later through Initialize. Their BaseCollector bases have protected constructors
    // and are not pooled.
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

} // namespace Ticwork

#pragma once
// The producers' player-state commands: buying, collecting, adding generator
// units and automating. A producer takes one from the bus, initialises it
// with itself and dispatches it with itself as the instance; its Apply edits
// the saved records and the currency amounts before any handler runs, so
// handlers see the new saved values (units, targets passed, amounts) but the
// producer's old cached payout, duration and state, which the producer
// refreshes only after the dispatch returns.
//
//   command                               dispatched as                    Apply
//   BuyGeneratorPlayerEvent               itself, BuyBaseCollector...      pay, first unit, start now, targets passed
//   BuyCollectorPlayerEvent               itself, BuyBaseCollector...      pay, bought, start now
//   CollectFromGeneratorPlayerEvent       itself, CollectFromBase...       payout x count, restart production
//   CollectFromCollectorPlayerEvent       itself, CollectFromBase...       first collection marked, then the same
//   IncrementGeneratorUnitPlayerEvent     itself                           pay, units, targets passed, their rewards
//   AutomateGeneratorPlayerEvent          itself                           pay, automated
//
// None of them checks affordability or state again: the producer's
// permission checks are the guard. A command without its producer or its
// records logs the fault and changes nothing.
//
// The commands keep their services weakly: they sit in the bus's own pools.
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IProducerEntities.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/TimerService.h"
#include "progression/rewards/GrantRewardPlayerEvent.h"

namespace Ticwork {

class CurrencyManager;

// ---- buying ----

class BuyBaseCollectorPlayerEvent : public IPlayerStateEvent {
public:
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IBaseCollectorEntity>& baseCollectorEntity() const { return _baseCollectorEntity; }

    virtual void Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity);
    void OnReturnToPool() override;
    // MakePayment, the saved record's Buy(1), BeginProduction.
    void Apply() override;

protected:
    BuyBaseCollectorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                const std::shared_ptr<ITimerService>& timerService);

    // Removes costToBuy of the balance record's buy currency.
    virtual void MakePayment();
    // The saved record's production starts at the clock's time.
    virtual void BeginProduction();

    std::shared_ptr<ICurrencyManager> currencyManager() const { return _currencyManager.lock(); }
    std::shared_ptr<ITimerService> timerService() const { return _timerService.lock(); }

    std::vector<Engine::TypeId> _typesToDispatchAs;

private:
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::weak_ptr<ITimerService> _timerService;
    std::shared_ptr<IBaseCollectorEntity> _baseCollectorEntity;
};
ENGINE_CLASS(BuyBaseCollectorPlayerEvent, IPlayerStateEvent);

class BuyGeneratorPlayerEvent : public BuyBaseCollectorPlayerEvent {
public:
    BuyGeneratorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                            const std::shared_ptr<ITimerService>& timerService);

    std::shared_ptr<IGeneratorEntity> generatorEntity() const;
    // The count of unit targets passed before and after the purchase.
    int32_t startingUnitTargetIndex() const { return _startingUnitTargetIndex; }
    int32_t finalUnitTargetIndex() const { return _finalUnitTargetIndex; }

    // The base purchase, then the targets the first unit passed are counted
    // (no reward is granted for them).
    void Apply() override;
    void OnReturnToPool() override;

private:
    int32_t _startingUnitTargetIndex = 0;
    int32_t _finalUnitTargetIndex = 0;
};
ENGINE_CLASS(BuyGeneratorPlayerEvent, BuyBaseCollectorPlayerEvent);

class BuyCollectorPlayerEvent : public BuyBaseCollectorPlayerEvent {
public:
    BuyCollectorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                            const std::shared_ptr<ITimerService>& timerService);

    std::shared_ptr<ICollectorEntity> collectorEntity() const;
};
ENGINE_CLASS(BuyCollectorPlayerEvent, BuyBaseCollectorPlayerEvent);

// ---- collecting ----

class CollectFromBaseCollectorPlayerEvent : public IPlayerStateEvent {
public:
    CollectFromBaseCollectorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                        const std::shared_ptr<ITimerService>& timerService);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IBaseCollectorEntity>& baseCollectorEntity() const { return _baseCollectorEntity; }
    // How many cycles are collected at once.
    int64_t count() const { return _count; }

    // A count of 0 is warned about and kept (the collection then pays nothing).
    virtual void Initialize(std::shared_ptr<IBaseCollectorEntity> baseCollectorEntity, int64_t count);
    // Adds the producer's cached payout x count to its payout currency, then
    // restarts production at CalculateProductionTimestamp().
    void Apply() override;
    void OnReturnToPool() override;

protected:
    // The clock's time.
    virtual int64_t CalculateProductionTimestamp();
    // The saved record's BeginProduction at `start`.
    virtual void RestartProduction(IBaseCollectorEntitySavedData& saved, int64_t start);

    std::shared_ptr<ICurrencyManager> currencyManager() const { return _currencyManager.lock(); }
    // The framework clock's time; the engine clock (logged) without a clock.
    int64_t Now() const;

    std::vector<Engine::TypeId> _typesToDispatchAs;

private:
    std::shared_ptr<IBaseCollectorEntity> _baseCollectorEntity;
    int64_t _count = 0;
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::weak_ptr<ITimerService> _timerService;
    // The same services when they are the framework's own (null otherwise),
    // found once: the producer keeps its payout currency with them.
    std::weak_ptr<CurrencyManager> _frameworkWallet;
    std::weak_ptr<TimerService> _frameworkClock;
};
ENGINE_CLASS(CollectFromBaseCollectorPlayerEvent, IPlayerStateEvent);

class CollectFromGeneratorPlayerEvent : public CollectFromBaseCollectorPlayerEvent {
public:
    CollectFromGeneratorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                    const std::shared_ptr<ITimerService>& timerService);

    std::shared_ptr<IGeneratorEntity> generatorEntity() const;

protected:
    // An automated generator collecting from its auto-collect state keeps the
    // start of the period now running: now - ((now - saved start) mod period),
    // so the part of a period that has not finished is not lost. Otherwise
    // the clock's time.
    int64_t CalculateProductionTimestamp() override;
    // Auto-collecting, a start a whole number of periods after the saved one
    // is kept in memory only (ContinueProduction): the stored start still
    // leads to it. Otherwise saved.
    void RestartProduction(IBaseCollectorEntitySavedData& saved, int64_t start) override;

private:
    const IGeneratorEntity* Generator() const;
    // The auto-collect period of a generator collecting from its auto-collect
    // state; 0 otherwise (and for no generator).
    static int64_t AutoCollectPeriod(const IGeneratorEntity* generator);

    // The period CalculateProductionTimestamp found, for the restart that follows it.
    int64_t _foundPeriod = 0;
    bool _periodFound = false;
};
ENGINE_CLASS(CollectFromGeneratorPlayerEvent, CollectFromBaseCollectorPlayerEvent);

class CollectFromCollectorPlayerEvent : public CollectFromBaseCollectorPlayerEvent {
public:
    CollectFromCollectorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                    const std::shared_ptr<ITimerService>& timerService);

    std::shared_ptr<ICollectorEntity> collectorEntity() const;
    // Marks the first collection in the saved record, then the base collection.
    void Apply() override;
};
ENGINE_CLASS(CollectFromCollectorPlayerEvent, CollectFromBaseCollectorPlayerEvent);

// ---- generator units ----

class IncrementGeneratorUnitPlayerEvent : public GrantRewardPlayerEvent {
public:
    IncrementGeneratorUnitPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager,
                                      const std::shared_ptr<IEconomy>& economy,
                                      const std::shared_ptr<IRewardManager>& rewardManager,
                                      const std::shared_ptr<IEventManager>& eventManager);

    const std::shared_ptr<IGeneratorEntity>& generatorEntity() const { return _generatorEntity; }
    // The units added.
    int32_t value() const { return _value; }
    // The count of unit targets passed before and after the command.
    int32_t startingUnitTargetIndex() const { return _startingUnitTargetIndex; }
    int32_t finalUnitTargetIndex() const { return _finalUnitTargetIndex; }

    virtual void Initialize(std::shared_ptr<IGeneratorEntity> generatorEntity, int32_t value);
    // PayForIncrement (priced on the units owned before), the units, the
    // targets passed, then CheckGeneratorUnitTargetHit.
    void Apply() override;
    void OnReturnToPool() override;

protected:
    // Removes the summed, modified price of the next `value` units.
    virtual void PayForIncrement();
    // Grants the rewards of the targets passed, in target order, with one
    // seed; nothing when no target was passed.
    virtual void CheckGeneratorUnitTargetHit();

private:
    std::weak_ptr<IEconomy> _economy;
    std::shared_ptr<IGeneratorEntity> _generatorEntity;
    int32_t _value = 0;
    int32_t _startingUnitTargetIndex = 0;
    int32_t _finalUnitTargetIndex = 0;
};
ENGINE_CLASS(IncrementGeneratorUnitPlayerEvent, GrantRewardPlayerEvent);

// ---- automation ----

class AutomateGeneratorPlayerEvent : public IPlayerStateEvent {
public:
    explicit AutomateGeneratorPlayerEvent(const std::shared_ptr<ICurrencyManager>& currencyManager);

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    const std::shared_ptr<IGeneratorEntity>& generatorEntity() const { return _generatorEntity; }

    virtual void Initialize(std::shared_ptr<IGeneratorEntity> generatorEntity);
    // Removes costToAutomate of the automation currency, then the saved
    // record's Automate().
    void Apply() override;
    void OnReturnToPool() override;

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
    std::weak_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IGeneratorEntity> _generatorEntity;
};
ENGINE_CLASS(AutomateGeneratorPlayerEvent, IPlayerStateEvent);

} // namespace Ticwork

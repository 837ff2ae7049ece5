#pragma once
// What generators and collectors share: their records and services, the
// cached (modified) payout and duration, the state machine and the buy and
// collect commands.
//
// Life cycle: Initialize refreshes the payout and the duration (announcing
// both, since the caches start at 0), enters the initial state (WaitToBuy,
// Produce, or for an automated generator AutoCollect), which may end a cycle
// at once, listens for ModifierIndexChangedEvent and announces the
// initialised event. Cleanup stops listening and leaves the current state.
//
// A command checks its precondition, takes its pooled command from the bus,
// initialises and dispatches it with the producer as the instance (its Apply
// edits the records and currencies, then the global handlers run, then this
// producer's own), and only then refreshes the caches and changes the state.
//
// ChangeState runs the old state's Exit, then the new state's Enter, then
// announces the change. A duration refresh restarts a running timer from the
// saved start with the new duration, which may end the cycle inside the call.
//
// Queries and commands before Initialize (or after Cleanup) log a
// GeneratorException and answer false or do nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "economy/CurrencyManager.h"
#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IProducerEntities.h"
#include "economy/ModifierEvents.h"
#include "economy/ProducerParameters.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/TimerService.h"

namespace Ticwork {

class BaseCollectorEntity : public virtual IBaseCollectorEntity,
                            public std::enable_shared_from_this<BaseCollectorEntity> {
public:
    using GeneratorStateList = std::vector<std::shared_ptr<IGeneratorState>>;

    // Stops listening and stops the timed states: the bus and the clock hold
    // the producer's handler and states by address.
    ~BaseCollectorEntity() override;
    BaseCollectorEntity(const BaseCollectorEntity&) = delete;
    BaseCollectorEntity& operator=(const BaseCollectorEntity&) = delete;

    // The entity record's id.
    std::string staticDataId() const override;
    std::string instanceId() const override { return _instanceId; }
    // The data record: modifier records name a producer by its id.
    std::shared_ptr<IModifiableData> modifiableData() const override { return _baseCollectorData; }

    const CharacterList& characters() const override { return _characters; }
    std::shared_ptr<IBaseCollectorEntityData> baseCollectorEntityData() const override {
        return _baseCollectorEntityData;
    }
    std::shared_ptr<IBaseCollectorEntitySavedData> baseCollectorEntitySavedData() const override {
        return _baseCollectorEntitySavedData;
    }
    std::shared_ptr<IBaseCollectorData> baseCollectorData() const override { return _baseCollectorData; }
    std::shared_ptr<IBaseCollectorBalanceData> baseCollectorBalanceData() const override {
        return _baseCollectorBalanceData;
    }
    int64_t duration() const override { return _durationCache; }
    // The cached payout; one left stale by a boost switching off is
    // recomputed (and its change announced) here first.
    double payout() const override;
    // payout / duration; 0 while there is no duration (before Initialize).
    double payoutCurrencyPerMillisecond() const override;
    // The balance record's price, unmodified.
    double costToBuy() const override;
    std::shared_ptr<IGeneratorState> generatorState() const override { return _generatorState; }
    GeneratorStateType generatorStateType() const override { return _generatorStateType; }
    // One state object per state type, in type order; made on first use and kept.
    virtual const GeneratorStateList& allGeneratorStates();

    void Initialize() override;
    void Cleanup() override;
    // Removes the producer from the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;
    virtual void OnModifierIndexChanged(ModifierIndexChangedEvent& event);

    bool CanBuy() const override;
    bool MeetsBuyUnlockRequirements() const override;
    virtual bool MeetsBuyCosts() const;
    bool IsBought() const override;
    bool CanCollect() const override;
    // False when the current state refuses it (or the count is negative);
    // otherwise the collection command is sent.
    bool Collect(int64_t count = 1) override;
    // Exit, Enter, then the announcement; nothing for the current type. A
    // type the producer has no state for is logged and ignored.
    void ChangeState(GeneratorStateType type) override;

    virtual void RefreshCache();
    virtual void RefreshPayout();
    virtual void RefreshSpeed();

    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    const std::shared_ptr<ICurrencyManager>& currencyManager() const { return _currencyManager; }
    const std::shared_ptr<IEconomy>& economy() const { return _economy; }
    const std::shared_ptr<ITimerService>& timerService() const { return _timerService; }
    // The payout currency as the wallet last looked it up for a collection.
    CurrencyManager::KeptCurrency& keptPayoutCurrency() { return _payoutCurrency; }

protected:
    explicit BaseCollectorEntity(BaseCollectorEntityParameters parameters);

    // Logs the GeneratorException of a producer without a state; true when
    // there is a state.
    bool CheckToSendGeneratorStateNullException() const;
    // Enters the initial state without announcing it.
    virtual void InitGeneratorState();
    // Produce when bought, else WaitToBuy.
    virtual GeneratorStateType GetInitialState() const;
    // WaitToBuy, Produce and WaitToCollect.
    virtual GeneratorStateList CreateGeneratorStates();
    // Every upgradeable currency of the list is at least at its level, in
    // order; a missing currency is not.
    bool MeetsUpgradeableCurrencyRequirements(const UpgradeableCurrencyRequirements& requirements) const;

    // Whether a record of the modifier aims at this producer with a category of kind TKind.
    template <ModifierCategoryKind TKind>
    bool ModifierAffectsCategoryType(const std::shared_ptr<IModifier>& modifier) const {
        return ModifierAffectsCategoryKind(modifier, Engine::Types::Of<TKind>());
    }
    bool ModifierAffectsCategoryKind(const std::shared_ptr<IModifier>& modifier, Engine::TypeId kind) const;

    virtual void SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) = 0;
    virtual void SendCollectionEvent(int64_t count) = 0;
    virtual void SendPayoutChangedEvent(double previousPayout) = 0;
    virtual void SendSpeedChangedEvent(int64_t previousSpeed) = 0;
    virtual bool ModifierAffectsPay(const std::shared_ptr<IModifier>& modifier) const = 0;
    virtual bool ModifierAffectsSpeed(const std::shared_ptr<IModifier>& modifier) const = 0;

    // An idle event of T from the bus; null (logged) when the bus has none.
    template <class T>
    std::shared_ptr<T> TakeEvent() const {
        std::shared_ptr<T> event = _eventManager ? _eventManager->Get<T>() : nullptr;
        if (!event)
            LogMissingEvent(Engine::Types::Of<T>().Name());
        return event;
    }
    // This producer as shared; null when it is not held by a shared pointer.
    // Converted at compile time: a derived producer names itself as Derived
    // (its own Self does), so no run-time type search runs per call.
    template <class T, class Derived = BaseCollectorEntity>
    std::shared_ptr<T> Self() {
        std::shared_ptr<BaseCollectorEntity> self = weak_from_this().lock();
        if constexpr (std::is_same_v<Derived, BaseCollectorEntity>)
            return self;
        else
            return std::static_pointer_cast<Derived>(std::move(self));
    }

private:
    void LogMissingEvent(std::string_view typeName) const;
    EventHandler<ModifierIndexChangedEvent> ModifierHandler();

    std::string _instanceId;
    CharacterList _characters;
    std::shared_ptr<IBaseCollectorEntityData> _baseCollectorEntityData;
    std::shared_ptr<IBaseCollectorEntitySavedData> _baseCollectorEntitySavedData;
    std::shared_ptr<IBaseCollectorData> _baseCollectorData;
    std::shared_ptr<IBaseCollectorBalanceData> _baseCollectorBalanceData;
    int64_t _durationCache = 0;
    double _payoutCache = 0;
    // Set when a boost that raised the payout switched off: the catch-up
    // switches several off in a row, and each would recompute every producer.
    bool _payoutStale = false;
    std::shared_ptr<IGeneratorState> _generatorState;
    GeneratorStateType _generatorStateType = GeneratorStateType::WaitToBuy;
    // State changes not yet announced: one made while a state is entered (a
    // cycle already over) waits behind the change that entered it.
    std::vector<std::pair<GeneratorStateType, GeneratorStateType>> _unannouncedStateChanges;
    int _stateChangeDepth = 0;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEconomy> _economy;
    std::shared_ptr<ITimerService> _timerService;
    CurrencyManager::KeptCurrency _payoutCurrency;
    GeneratorStateList _allGeneratorStates;
};
ENGINE_CLASS(BaseCollectorEntity, IBaseCollectorEntity);

} // namespace Ticwork

#pragma once
// The producer entities: the live generators and collectors of the current
// content. A producer holds its static and saved records, caches its modified
// payout and duration, runs a small state machine whose current state decides
// what the player may do, and offers the player's commands (buy, collect,
// add generator units, automate). A generator is also a modifier: its level
// is the number of unit targets it has passed, which selects the amounts of
// the modifier records of its balance record; a collector is not.
// Rates are payoutCurrencyPerMillisecond; there is no per-second speed.
#include <cstdint>
#include <memory>
#include <vector>

#include "economy/ICharacter.h"
#include "economy/IGeneratorUnitTarget.h"
#include "economy/IModifier.h"
#include "economy/IProducerData.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"

namespace Ticwork {

// The producer states. The value is also the index of the state object in a
// producer's state array.
enum class GeneratorStateType : int32_t {
    WaitToBuy = 0,
    Produce = 1,
    WaitToCollect = 2,
    AutoCollect = 3,
};
inline constexpr int32_t GeneratorStateTypeCount = 4;

// One state of a producer: which commands it allows now and how far the
// current production cycle has come. The timed states drive the production
// timer between Enter and Exit.
class IGeneratorState {
public:
    virtual ~IGeneratorState() = default;

    virtual bool canBuy() const = 0;
    virtual bool canIncrementGeneratorUnit() const = 0;
    virtual bool canCollect() const = 0;
    virtual bool canAutomate() const = 0;
    // 0 to 1.
    virtual float progress() const = 0;
    // Null when there is no previous or next state.
    virtual void Enter(const std::shared_ptr<IGeneratorState>& previousState) = 0;
    virtual void Exit(const std::shared_ptr<IGeneratorState>& nextState) = 0;
    // Restarts a running timer from the saved production start with the
    // producer's current duration.
    virtual void RefreshTimer() = 0;
};
ENGINE_INTERFACE(IGeneratorState);

class IBaseCollectorEntity : public virtual IEntityController, public virtual IModifiable {
public:
    // Cleanup(entityCache) of every entity, and the producer's own Cleanup().
    using IEntityController::Cleanup;

    virtual const CharacterList& characters() const = 0;
    virtual std::shared_ptr<IBaseCollectorEntityData> baseCollectorEntityData() const = 0;
    virtual std::shared_ptr<IBaseCollectorData> baseCollectorData() const = 0;
    virtual std::shared_ptr<IBaseCollectorBalanceData> baseCollectorBalanceData() const = 0;
    virtual std::shared_ptr<IBaseCollectorEntitySavedData> baseCollectorEntitySavedData() const = 0;
    // Null before Initialize and after Cleanup.
    virtual std::shared_ptr<IGeneratorState> generatorState() const = 0;
    virtual GeneratorStateType generatorStateType() const = 0;
    // The modified duration of one cycle, in ms.
    virtual int64_t duration() const = 0;
    // The modified payout of one cycle.
    virtual double payout() const = 0;
    virtual double payoutCurrencyPerMillisecond() const = 0;
    virtual double costToBuy() const = 0;

    virtual void Initialize() = 0;
    virtual void Cleanup() = 0;
    virtual bool CanBuy() const = 0;
    virtual bool MeetsBuyUnlockRequirements() const = 0;
    virtual void Buy() = 0;
    virtual bool IsBought() const = 0;
    virtual bool CanCollect() const = 0;
    virtual bool Collect(int64_t count = 1) = 0;
    virtual void ChangeState(GeneratorStateType type) = 0;
};
ENGINE_INTERFACE(IBaseCollectorEntity, IEntityController, IModifiable);

class IGeneratorEntity : public virtual IBaseCollectorEntity, public virtual IModifier {
public:
    virtual std::shared_ptr<IGeneratorUnitTargetSequence> generatorUnitTargetSequence() const = 0;
    virtual std::shared_ptr<IGeneratorEntityData> generatorEntityData() const = 0;
    virtual std::shared_ptr<IGeneratorData> generatorData() const = 0;
    virtual std::shared_ptr<IGeneratorBalanceData> generatorBalanceData() const = 0;
    virtual std::shared_ptr<IGeneratorEntitySavedData> generatorEntitySavedData() const = 0;
    virtual double costToAutomate() const = 0;

    virtual bool CanAutomate() const = 0;
    virtual bool IsAutomated() const = 0;
    virtual bool MeetsAutomationUnlockRequirements() const = 0;
    virtual void Automate() = 0;
    virtual bool CanIncrementGeneratorUnit(int32_t value) const = 0;
    virtual void IncrementGeneratorUnit(int32_t value) = 0;
};
ENGINE_INTERFACE(IGeneratorEntity, IBaseCollectorEntity, IModifier);

class ICollectorEntity : public virtual IBaseCollectorEntity {
public:
    virtual std::shared_ptr<ICollectorEntityData> collectorEntityData() const = 0;
    virtual std::shared_ptr<ICollectorEntitySavedData> collectorEntitySavedData() const = 0;
    virtual std::shared_ptr<ICollectorBalanceData> collectorBalanceData() const = 0;
    virtual std::shared_ptr<ICollectorData> collectorData() const = 0;
};
ENGINE_INTERFACE(ICollectorEntity, IBaseCollectorEntity);

} // namespace Ticwork

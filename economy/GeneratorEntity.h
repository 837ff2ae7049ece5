#pragma once
// A generator: a producer with units, unit targets and automation. Its
// payout is its units times the base payout; passing unit targets raises its
// level as a modifier (level index = targets passed - 1 over the modifier
// records of its balance record, applicable once one target is passed). An
// automated generator stays in the auto-collect state, whose looping timer
// collects every whole period by itself, also for a time away.
//
// Events of its flows, in order:
//   purchase      BuyGeneratorPlayerEvent; GeneratorUnitTargetHitEvent when the first unit passed a
//                 target; GeneratorPayoutChangedEvent; a speed event if the duration changed;
//                 GeneratorStateChangedEvent WaitToBuy -> Produce
//   cycle ends    GeneratorStateChangedEvent Produce -> WaitToCollect
//   collection    CollectFromGeneratorPlayerEvent; GeneratorStateChangedEvent WaitToCollect -> Produce
//   more units    IncrementGeneratorUnitPlayerEvent (its reward grants inside); the hit event if
//                 targets were passed; payout and speed events when they changed
//   automation    AutomateGeneratorPlayerEvent; when waiting to be collected CollectFromGeneratorPlayerEvent
//                 (count 1); GeneratorStateChangedEvent -> AutoCollect
//   auto period   CollectFromGeneratorPlayerEvent with every whole cycle due; no state change
#include <cstdint>
#include <memory>
#include <string>

#include "economy/BaseCollectorEntity.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerParameters.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class GeneratorEntity : public BaseCollectorEntity, public virtual IGeneratorEntity {
public:
    explicit GeneratorEntity(GeneratorEntityParameters parameters);

    using BaseCollectorEntity::Cleanup;

    // ---- as a modifier ----
    // The entity record's id.
    std::string modifierId() const override { return staticDataId(); }
    // Once at least one unit target is passed.
    bool canBeApplied() const override { return GeneratorUnitTargetHit() > 0; }
    int32_t modifierDataIndex() const override { return GeneratorUnitTargetHit() - 1; }
    // The balance record, whose modifier records the generator applies.
    std::shared_ptr<IModifierDataCollection> modifierDataCollection() const override { return _generatorBalanceData; }

    std::shared_ptr<IGeneratorUnitTargetSequence> generatorUnitTargetSequence() const override {
        return _generatorUnitTargetSequence;
    }
    std::shared_ptr<IGeneratorEntityData> generatorEntityData() const override { return _generatorEntityData; }
    std::shared_ptr<IGeneratorBalanceData> generatorBalanceData() const override { return _generatorBalanceData; }
    std::shared_ptr<IGeneratorData> generatorData() const override { return _generatorData; }
    std::shared_ptr<IGeneratorEntitySavedData> generatorEntitySavedData() const override {
        return _generatorEntitySavedData;
    }
    // The balance record's price, unmodified.
    double costToAutomate() const override;

    // The base initialisation, then GeneratorInitializedEvent.
    void Initialize() override;
    // The unit-target sequence leaves the cache first, then the generator.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    // Pays, gets its first unit and produces from now.
    void Buy() override;
    // After a collection: AutoCollect when automated, otherwise Produce.
    bool Collect(int64_t count = 1) override;
    bool CanIncrementGeneratorUnit(int32_t value) const override;
    // Pays the summed price, adds the units and grants the rewards of the
    // targets passed; the state does not change.
    void IncrementGeneratorUnit(int32_t value) override;
    bool CanAutomate() const override;
    bool IsAutomated() const override;
    bool MeetsAutomationUnlockRequirements() const override;
    virtual bool MeetsAutomationCosts() const;
    // Pays and automates; a generator waiting to be collected is collected
    // once; then AutoCollect.
    void Automate() override;

protected:
    // AutoCollect when automated, otherwise the base rule.
    GeneratorStateType GetInitialState() const override;
    // The base states and an AutoCollectState at index 3.
    GeneratorStateList CreateGeneratorStates() override;
    // Same count of targets passed: only the payout is refreshed. Otherwise
    // GeneratorUnitTargetHitEvent, which every producer hears as a modifier change.
    virtual void GeneratorUnitChanged(int32_t finalUnitTargetIndex, int32_t startingUnitTargetIndex);

    void SendStateChangedEvent(GeneratorStateType previous, GeneratorStateType next) override;
    void SendCollectionEvent(int64_t count) override;
    void SendPayoutChangedEvent(double previousPayout) override;
    void SendSpeedChangedEvent(int64_t previousSpeed) override;
    bool ModifierAffectsPay(const std::shared_ptr<IModifier>& modifier) const override;
    bool ModifierAffectsSpeed(const std::shared_ptr<IModifier>& modifier) const override;

private:
    int32_t GeneratorUnitTargetHit() const;
    template <class T>
    std::shared_ptr<T> Self() {
        return BaseCollectorEntity::Self<T, GeneratorEntity>();
    }

    std::shared_ptr<IGeneratorUnitTargetSequence> _generatorUnitTargetSequence;
    std::shared_ptr<IGeneratorEntityData> _generatorEntityData;
    std::shared_ptr<IGeneratorBalanceData> _generatorBalanceData;
    std::shared_ptr<IGeneratorData> _generatorData;
    std::shared_ptr<IGeneratorEntitySavedData> _generatorEntitySavedData;
};
ENGINE_CLASS(GeneratorEntity, BaseCollectorEntity, IGeneratorEntity);

} // namespace Ticwork

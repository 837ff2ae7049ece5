#pragma once
// Contracts of a generator's unit targets: milestones of unit count (10, 25,
// 50 units, ...). A sequence record lists the target records in ascending
// order of amount; its entity answers how many leading targets a unit count
// has reached and how far it is towards the next one. Passing a target
// grants its reward (when units were added by the unit command) and raises
// the generator's level as a modifier.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class IGeneratorUnitTargetData : public virtual IStaticData {
public:
    // The unit count at which the target is reached.
    virtual int32_t generatorUnitAmount() const = 0;
    // The reward granted when a unit command passes the target.
    virtual const std::string& rewardId() const = 0;
};
ENGINE_INTERFACE(IGeneratorUnitTargetData, IStaticData);

class IGeneratorUnitTargetSequenceData : public virtual IEntityData {
public:
    // Target record ids, in ascending order of unit amount.
    virtual const std::vector<std::string>& generatorUnitTargetIds() const = 0;
};
ENGINE_INTERFACE(IGeneratorUnitTargetSequenceData, IEntityData);

using GeneratorUnitTargetList = std::vector<std::shared_ptr<IGeneratorUnitTargetData>>;

class IGeneratorUnitTargetSequence : public virtual IEntityController {
public:
    virtual std::shared_ptr<IGeneratorUnitTargetSequenceData> generatorUnitTargetSequenceData() const = 0;
    // The target records in the order of the id list (ids without a record left out).
    virtual const GeneratorUnitTargetList& generatorUnitTargets() const = 0;
    // Target `targetIndex`; an index past the end is logged and answers the
    // last target. Null only for a sequence without targets.
    virtual std::shared_ptr<IGeneratorUnitTargetData> GetGeneratorUnitTarget(int32_t targetIndex) const = 0;
    // The amount of GetGeneratorUnitTarget(targetIndex); 0 without targets.
    virtual int32_t GetGeneratorUnitTargetAmount(int32_t targetIndex) const = 0;
    // The number of leading targets `units` has reached: the walk stops at the
    // first target above the units.
    virtual int32_t GetGeneratorUnitTargetIndex(int32_t units) const = 0;
    // Progress from the last target reached to the next, 0 to 1 in single precision.
    virtual float GetProgression(int32_t units) const = 0;
};
ENGINE_INTERFACE(IGeneratorUnitTargetSequence, IEntityController);

} // namespace Ticwork

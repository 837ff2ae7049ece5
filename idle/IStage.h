#pragma once
// A stage of a content: a fixed set of generators and parallel tracks of
// goals, each track showing one goal at a time in its slot. Claiming a slot's
// goal moves the slot on to the track's next goal; once enough goals are
// claimed the stage can ascend. The stage is also an entity the ascension
// modifiers change (ascension power and, on the active stage, the gacha
// level's hard-currency bonus).
//
// Stage (idle/Stage.h) implements every member. The neutral answers here
// (nothing, none, false) serve small stand-ins that only show goal slots.
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IStageData.h"
#include "idle/SavedData.h"

namespace Ticwork {

class IGoal;
class IGeneratorEntity;

// The saved progress of a stage: whether it was started and, per goal slot,
// how many goals of the slot's track were claimed (which is also the position
// of the goal the slot shows).
class IStageSavedData : public virtual ISavedData {
public:
    virtual bool hasStarted() const { return false; }
    // One entry per goal slot.
    virtual const std::vector<int32_t>& activeGoalIndices() const {
        static const std::vector<int32_t> none;
        return none;
    }
    // The stage started: hasStarted, then saves.
    virtual void BeginStage() {}
    // Every slot back to its first goal and not started; the stored record is
    // deleted, so the stage plays as new next time.
    virtual void Ascend() {}
    // The sum of the slots' indices.
    virtual int32_t GetNumberOfCompletedGoals() const {
        const std::vector<int32_t>& indices = activeGoalIndices();
        return std::accumulate(indices.begin(), indices.end(), int32_t{0});
    }
    // One more goal claimed in `slot` (its index in the slot's sequence moves
    // on by one), then saves.
    virtual void ClaimGoal(int32_t slot) = 0;
};
ENGINE_INTERFACE(IStageSavedData, ISavedData);

class IStage : public virtual IEntityController, public virtual IModifiable {
public:
    // In the record's order.
    virtual std::vector<std::shared_ptr<IGeneratorEntity>> generatorEntities() const { return {}; }
    virtual std::shared_ptr<IStageData> stageData() const { return nullptr; }
    // The saved record that counts the goals claimed per slot; none for a
    // stage without goal slots.
    virtual std::shared_ptr<IStageSavedData> stageSavedData() const { return nullptr; }
    // At least the record's required number of goals were claimed.
    virtual bool CanAscend() const { return false; }
    // Starts the stage (first start: its start currency), initialises its
    // generators, shows one goal per slot and announces StageInitializedEvent.
    virtual void Initialize() {}
    // The generator built from that generator entity record; none (logged)
    // when the stage has no such generator.
    virtual std::shared_ptr<IGeneratorEntity> GetGenerator(const std::string&) const { return nullptr; }
    // The active goal of each goal slot, in slot order; an empty entry for a
    // slot whose sequence is finished. A stage without goal slots has none.
    virtual std::vector<std::shared_ptr<IGoal>> activeGoals() const { return {}; }
    // Claims a goal a slot shows and can be claimed; anything else is logged
    // and changes nothing.
    virtual void ClaimGoal(const std::shared_ptr<IGoal>&) {}
    // The goal the slot of that goal record's track shows now (which is that
    // goal only while it is its track's active one); none when no track holds it.
    virtual std::shared_ptr<IGoal> GetGoal(const std::string&) const { return nullptr; }
    // The goal a slot shows; none for a finished track, none (logged) for a
    // slot the stage lacks.
    virtual std::shared_ptr<IGoal> GetActiveGoal(int32_t) const { return nullptr; }
};
ENGINE_INTERFACE(IStage, IEntityController, IModifiable);

} // namespace Ticwork

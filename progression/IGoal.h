#pragma once
// A stage goal entity: a task of a goal slot that counts progress towards a
// target and, once the target is reached, can be claimed through its stage.
// Every change of a goal's saved state is a pooled player-state event
// dispatched with the goal as the instance, so a listener can follow one goal.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "progression/IGoalData.h"
#include "progression/IGoalSavedData.h"

namespace Ticwork {

class IGoal : public virtual IEntityController {
public:
    virtual std::shared_ptr<IGoalData> goalData() const = 0;
    virtual std::shared_ptr<IGoalSavedData> goalSavedData() const = 0;
    // The saved progression.
    virtual double currentProgression() const = 0;
    // What the target is now: the record's amount, or computed by the kind.
    // The value read when the goal is created is the one saved.
    virtual double targetProgression() const = 0;
    virtual float normalizedProgress() const = 0;
    virtual bool canClaim() const = 0;
    // Makes the goal the live goal of its slot: creates it when its saved
    // target is not set, then starts listening to its target entities.
    virtual void Activate() = 0;
    // Stops listening and resets the saved record.
    virtual void Deactivate() = 0;
    // The goal's localised description (the goal views show it as the title).
    virtual std::string ToString() const = 0;
};
ENGINE_INTERFACE(IGoal, IEntityController);

// A goal whose target is computed from the stage's state when it is created.
class IDynamicGoal : public virtual IGoal {
public:
    virtual std::shared_ptr<IDynamicGoalData> dynamicGoalData() const = 0;
    // What the target would be now.
    virtual double GenerateDynamicTargetProgression() const = 0;
};
ENGINE_INTERFACE(IDynamicGoal, IGoal);

} // namespace Ticwork

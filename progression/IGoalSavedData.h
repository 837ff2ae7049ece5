#pragma once
// The saved part of a stage goal: the progress counted so far and the target
// fixed when the goal was created. A target of 0 or less means the goal has
// not been created yet (never activated, or reset by a claim, a deactivation
// or an ascension).
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class IGoalSavedData : public virtual ISavedData {
public:
    // May exceed the target: progress is never clamped.
    virtual double progression() const = 0;
    virtual double targetProgression() const = 0;
    // progression >= targetProgression (so a target of 0 is claimable at once).
    virtual bool canClaim() const = 0;
    // progression / target as a 32-bit float clamped to [0, 1]; 1 for a target of exactly 0.
    virtual float normalizedProgress() const = 0;
    // Adds to the progression, then saves.
    virtual void Progress(double value) = 0;
    // Replaces the progression (a value not above 0 is warned about and stored), then saves.
    virtual void SetProgression(double value) = 0;
    // Replaces the target (a value not above 0 is warned about and stored), then saves.
    virtual void SetTargetProgression(double targetProgression) = 0;
    // Both reset the record: progression 0, target 0, saved.
    virtual void Claim() = 0;
    virtual void Ascend() = 0;
};
ENGINE_INTERFACE(IGoalSavedData, ISavedData);

} // namespace Ticwork

#pragma once
// The saved record of a goal, one per goal and content:
//
//     {"_timeCreated": 1767225600000, "_timeModified": 1767225660000,
//      "_progression": 120, "_targetProgression": 500}
//
// A target of 0 or less means "not created": the goal's next activation
// fixes it. Progress may pass the target; nothing is clamped. NaN and the
// infinities are refused, since JSON cannot keep them.
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/SavedData.h"
#include "progression/IGoalSavedData.h"

namespace Ticwork {

class GoalSavedData : public BaseSavedData, public virtual IGoalSavedData {
public:
    // For the serializer, which reads into empty instances.
    GoalSavedData() = default;
    GoalSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    double progression() const override { return _progression; }
    double targetProgression() const override { return _targetProgression; }
    bool canClaim() const override;
    float normalizedProgress() const override;
    void Progress(double value) override;
    // Warns "Attempting to set goal progression with value less than 0, was {0}."
    // for a value not above 0 (0 included) and stores it. NaN and the
    // infinities have no saved form: they are refused (logged), nothing changes.
    void SetProgression(double value) override;
    // Warns "Attempting to set goal target progression with value less than 0, was {0}."
    // for a value not above 0 and stores it; refuses NaN and the infinities.
    void SetTargetProgression(double targetProgression) override;
    void Claim() override;
    void Ascend() override;
    // Progression 0, target 0, saved.
    void Reset() override;

private:
    double _progression = 0;
    double _targetProgression = 0;
    ENGINE_JSON_FIELDS(GoalSavedData, BaseSavedData, _progression, _targetProgression)
    TICWORK_SAVED_DATA(GoalSavedData)
};
ENGINE_CLASS(GoalSavedData, BaseSavedData, IGoalSavedData);

} // namespace Ticwork

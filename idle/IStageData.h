#pragma once
// The record of a stage: the currency balance it starts with, its generators
// in stage order, one goal track per goal slot, the number of claimed goals
// that opens the ascension and the ascension reward. It is also the
// modifiable record of the stage (modifiers target the stage by its id), and
// its saved record lives per content.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/IModifier.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/StaticData.h"
#include "progression/goals/GoalDataSequence.h"

namespace Ticwork {

class IStageData : public virtual IEntityData, public virtual IModifiableData, public virtual ISavedDataProvider {
public:
    // The balance the start currency is set to when the stage first starts.
    virtual double startCurrencyAmount() const = 0;
    // Empty: the stage sets no currency.
    virtual const std::string& startCurrencyId() const = 0;
    virtual const std::vector<std::string>& generatorEntityIds() const = 0;
    virtual const std::vector<GoalDataSequence>& goalDataSequences() const = 0;
    virtual int32_t numberOfGoalsRequired() const = 0;
    // Empty: the ascension grants nothing (and warns).
    virtual const std::string& ascensionRewardId() const = 0;
};
ENGINE_INTERFACE(IStageData, IEntityData, IStaticData, IModifiableData, ISavedDataProvider);

} // namespace Ticwork

#pragma once
// The record of a stage goal: the reward granted when it is claimed and the
// target amount (each goal kind says what it counts). Its id is also the
// goal's instance id and the key of its saved record.
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"
#include "idle/StaticData.h"

namespace Ticwork {

class IGoalData : public virtual IEntityData, public virtual ISavedDataProvider {
public:
    virtual const std::string& rewardId() const = 0;
    virtual double amount() const = 0;
};
ENGINE_INTERFACE(IGoalData, IEntityData, IStaticData, ISavedDataProvider);

// The record of a goal whose target is the income of a span of time.
class IDynamicGoalData : public virtual IGoalData {
public:
    // The span in milliseconds.
    virtual int64_t duration() const = 0;
};
ENGINE_INTERFACE(IDynamicGoalData, IGoalData);

// The data asset of a goal record (the entities database's "_goalData" array).
using IGoalDataAsset = IGuidReferenceableAsset<IGoalData>;

} // namespace Ticwork

#pragma once
// The record of a stage goal: the reward granted when it is claimed and the
// target amount (each goal kind says what it counts).
#include <string>

#include "engine/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"

namespace Ticwork {

class IGoalData : public virtual IEntityData, public virtual ISavedDataProvider {
public:
    virtual const std::string& rewardId() const = 0;
    virtual double amount() const = 0;
};
ENGINE_INTERFACE(IGoalData, IEntityData, IStaticData, ISavedDataProvider);

} // namespace Ticwork

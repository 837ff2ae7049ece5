#pragma once
// The record of a timed reward (a chest that opens after a duration): the
// reward it pays and how long it takes.
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/ISavedDataProvider.h"

namespace Ticwork {

class ITimedRewardData : public virtual IEntityData, public virtual ISavedDataProvider {
public:
    virtual const std::string& rewardId() const = 0;
    // Milliseconds.
    virtual int64_t duration() const = 0;
};
ENGINE_INTERFACE(ITimedRewardData, IEntityData, IStaticData, ISavedDataProvider);

} // namespace Ticwork

#pragma once
// The records from which the loader creates reward entities; a reward's id
// is the reward id used everywhere (goals, chests, unit targets, stages).
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"

namespace Ticwork {

class IRewardData : public virtual IEntityData {};
ENGINE_INTERFACE(IRewardData, IEntityData, IStaticData);

} // namespace Ticwork

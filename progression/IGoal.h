#pragma once
// A stage goal entity. The goal model (progress, targets, claiming) extends
// this interface; the economy only needs to recognise a goal.
#include "engine/TypeRegistry.h"
#include "idle/IEntityController.h"

namespace Ticwork {

class IGoal : public virtual IEntityController {};
ENGINE_INTERFACE(IGoal, IEntityController);

} // namespace Ticwork

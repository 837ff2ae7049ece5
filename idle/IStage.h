#pragma once
// A stage of a content as far as the economy needs it: an entity whose
// ascension power (and, on the active stage, the gacha level's hard-currency
// bonus) modifiers change. The stage's own queries and commands extend it.
#include "economy/IModifier.h"
#include "engine/TypeRegistry.h"
#include "idle/IEntityController.h"

namespace Ticwork {

class IStage : public virtual IEntityController, public virtual IModifiable {};
ENGINE_INTERFACE(IStage, IEntityController, IModifiable);

} // namespace Ticwork

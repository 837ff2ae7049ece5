#pragma once
// The producer entities as far as the modifier system needs them: the types
// that modifier categories target. A generator is also a modifier (its unit
// targets raise the level of its own records); a collector is not. The
// producers' own queries and commands extend these contracts.
#include "economy/IModifier.h"
#include "engine/TypeRegistry.h"
#include "idle/IEntityController.h"

namespace Ticwork {

class IBaseCollectorEntity : public virtual IEntityController, public virtual IModifiable {};
ENGINE_INTERFACE(IBaseCollectorEntity, IEntityController, IModifiable);

class IGeneratorEntity : public virtual IBaseCollectorEntity, public virtual IModifier {};
ENGINE_INTERFACE(IGeneratorEntity, IBaseCollectorEntity, IModifier);

class ICollectorEntity : public virtual IBaseCollectorEntity {};
ENGINE_INTERFACE(ICollectorEntity, IBaseCollectorEntity);

} // namespace Ticwork

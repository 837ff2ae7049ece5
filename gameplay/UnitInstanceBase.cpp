/*
 * Registers the unit class with the engine as a component.
 */
#include "gameplay/UnitInstanceBase.h"

namespace Brasswick::Core::Objects {

ENGINE_COMPONENT(UnitInstanceBase);

} // namespace Brasswick::Core::Objects

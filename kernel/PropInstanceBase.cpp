/*
 * Applies the component macro to both classes, base before derived.
 */
#include "kernel/PropInstanceBase.h"

namespace Brasswick::Core::Objects {

ENGINE_COMPONENT(ObjectInstance);
ENGINE_COMPONENT(PropInstanceBase);

} // namespace Brasswick::Core::Objects

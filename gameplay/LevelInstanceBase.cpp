/*
 * Registers the level component with the engine's component registry.
 */
#include "gameplay/LevelInstanceBase.h"

namespace Brasswick::Core::Objects {

ENGINE_COMPONENT(LevelInstanceBase);

} // namespace Brasswick::Core::Objects

/*
 * Registers the commander base class with the engine's component registry.
 */
#include "gameplay/CommanderInstanceBase.h"

namespace Brasswick::Core::Objects {

ENGINE_COMPONENT(CommanderInstanceBase);

} // namespace Brasswick::Core::Objects

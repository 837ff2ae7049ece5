/*
 * Applies the engine's data-asset macro to the three record types.
 */
#include "kernel/ObjectInstanceData.h"

namespace Brasswick::Core::Objects {

ENGINE_DATA_ASSET(ObjectInstanceData);
ENGINE_DATA_ASSET(UnitBaseData);
ENGINE_DATA_ASSET(LevelBaseData);

} // namespace Brasswick::Core::Objects

/*
 * Registers SimulatedBackendData as a data asset through the engine's macro.
 */
#include "backend/SimulatedBackendData.h"

namespace Brasswick::Core::Halvix {

ENGINE_DATA_ASSET(SimulatedBackendData);

} // namespace Brasswick::Core::Halvix

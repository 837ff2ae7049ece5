/*
 * Holds the data asset macro for BackendConfig, whose settings are all in the header.
 */
#include "kernel/BackendConfig.h"

namespace Brasswick::Core {

ENGINE_DATA_ASSET(BackendConfig);

} // namespace Brasswick::Core

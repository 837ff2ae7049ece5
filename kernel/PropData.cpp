#include "kernel/PropData.h"

namespace Cindervale {

ENGINE_DATA_ASSET(PropData);

} // namespace Cindervale

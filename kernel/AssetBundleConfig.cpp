#include "kernel/AssetBundleConfig.h"

namespace Brasswick::Core {

ENGINE_DATA_ASSET(AssetBundleConfig);

} // namespace Brasswick::Core

#include "kernel/NetworkConfig.h"

#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core {

std::shared_ptr<const NetworkConfig> NetworkConfig::Instance() {
    // Outside a running game there is no container to ask.
    if (DiContainer::Instance() == nullptr)
        return nullptr;
    std::shared_ptr<ConfigService> service = DiContainer::Resolve<ConfigService>(true);
    return service ? service->NetworkConfig : nullptr;
}

ENGINE_DATA_ASSET(NetworkConfig);

} // namespace Brasswick::Core

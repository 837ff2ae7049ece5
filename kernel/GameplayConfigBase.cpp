#include "kernel/GameplayConfigBase.h"

#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core {

std::shared_ptr<const GameplayConfigBase> GameplayConfigBase::Instance() {
    // Outside a running game there is no container to ask.
    if (DiContainer::Instance() == nullptr)
        return nullptr;
    std::shared_ptr<ConfigService> service = DiContainer::Resolve<ConfigService>(true);
    return service ? service->GameplayConfigBase : nullptr;
}

ENGINE_DATA_ASSET(GameplayConfigBase);

} // namespace Brasswick::Core

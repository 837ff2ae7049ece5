#include "backend/BackendConfig.h"

#include "kernel/ConfigService.h"
#include "kernel/ResourceService.h"

namespace Brasswick::Core {

ENGINE_DATA_ASSET(BackendConfig);

namespace {

// The configuration service (kernel) holds this asset beside the others but cannot read it
// itself: it names the backend's authentication sources.
[[maybe_unused]] const bool kBackendConfigLoaderSet = [] {
    ConfigService::SetBackendConfigLoader([](const std::string& path, const std::string& name) {
        return ResourceService::LoadResource<BackendConfig>(path, name, false, true);
    });
    return true;
}();

} // namespace

} // namespace Brasswick::Core

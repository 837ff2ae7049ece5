#include "backend/AuthenticationSource.h"

#include "backend/AuthenticationSources.h"
#include "engine/Log.h"
#include "kernel/Exceptions.h"

namespace Brasswick::Core::Backend::Authenticate {

std::shared_ptr<AuthenticationSource> AuthenticationSource::Create(std::string_view className) {
    if (className == "CustomIdAuthenticationSource") return std::make_shared<CustomIdAuthenticationSource>();
    if (className == "FacebookAuthenticationSource") return std::make_shared<FacebookAuthenticationSource>();
    if (className == "GameCenterAuthenticationSource") return std::make_shared<GameCenterAuthenticationSource>();
    if (className == "GooglePlayAuthenticationSource") return std::make_shared<GooglePlayAuthenticationSource>();
    Engine::Log::Error("[AuthenticationSource] No authentication source is called \"" + std::string(className) + "\"");
    return nullptr;
}

IHalvixClientApi& AuthenticationSource::Require(const std::shared_ptr<IHalvixClientApi>& clientApi) {
    if (!clientApi) throw ArgumentNullException("[AuthenticationSource] No client API was given");
    return *clientApi;
}

} // namespace Brasswick::Core::Backend::Authenticate

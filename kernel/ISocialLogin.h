#pragma once
// A social-login service the backend account can be linked with: whether the player is logged
// in there, and a login that answers the service's access token ("" when there is none).
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class ISocialLogin {
public:
    virtual ~ISocialLogin() = default;
    virtual bool IsLoggedIn() const = 0;
    virtual Engine::Task<std::string> Login() = 0;
};
ENGINE_INTERFACE(ISocialLogin);

} // namespace Brasswick::Core

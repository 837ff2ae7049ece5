#pragma once
// The platform's game services (sign-in, achievements, leaderboards) as the
// game uses them: the signed-in player's name for the backend display name,
// the credentials for account linking, and resetting the achievements. The device layer
// implements it; bind it with its interfaces.
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IPlatformService {
public:
    virtual ~IPlatformService() = default;
    // The signed-in platform user's name; may be empty.
    virtual std::string UserName() const = 0;
    virtual std::string UserCredentials() const = 0;
    virtual bool IsAuthenticated() const = 0;
    // True once signed in.
    virtual Engine::Task<bool> SignIn() = 0;
    // Resets the player's platform achievements; true when that succeeded.
    virtual Engine::Task<bool> ResetAllAchievements() = 0;
};
ENGINE_INTERFACE(IPlatformService);

} // namespace Brasswick::Core

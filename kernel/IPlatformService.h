#pragma once
// The game's one door to the device platform's game services: the signed-in player's id,
// name and server credential (for linking the backend account), sign-in, the achievement
// and leaderboard screens, and reports of unlocked achievements and leaderboard scores.
// AndroidPlatformService implements it over the engine's social platform,
// EditorPlatformService inertly; bind it with its interfaces.
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IPlatformService {
public:
    virtual ~IPlatformService() = default;
    virtual std::string UserId() const = 0;
    // The signed-in platform user's name; may be empty.
    virtual std::string UserName() const = 0;
    // The server credential the backend passes on; opaque text.
    virtual std::string UserCredentials() const = 0;
    virtual bool IsAuthenticated() const = 0;
    // True once signed in.
    virtual Engine::Task<bool> SignIn() = 0;
    virtual void SignOut() = 0;
    virtual void DisplayAchievementsUI() = 0;
    // True when the platform took the report.
    virtual Engine::Task<bool> ReportAchievementUnlocked(const std::string& achievementId) = 0;
    // Resets the player's platform achievements; true when that succeeded.
    virtual Engine::Task<bool> ResetAllAchievements() = 0;
    virtual void DisplayLeaderBoardUI() = 0;
    // The score goes to the platform truncated toward zero; true when it took it.
    virtual Engine::Task<bool> ReportLeaderBoardScore(const std::string& leaderBoardId, double score) = 0;
};
ENGINE_INTERFACE(IPlatformService);

} // namespace Brasswick::Core

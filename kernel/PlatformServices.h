#pragma once
// The platform services: AndroidPlatformService over the engine's social platform (signs in
// through its local player, reports achievements and scores and waits for the answers), and
// EditorPlatformService, the inert one for runs off the device (nobody signed in, every
// report declined at once). Main thread only.
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/IPlatformService.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class AndroidPlatformService : public IPlatformService, public IInitializable {
public:
    // Starts the engine's social platform (its sign-in-at-start setting); completes at once.
    Engine::Task<void> Initialize() override;

    std::string UserId() const override;
    // The local user's name while authenticated, else "".
    std::string UserName() const override;
    // The local platform issues no server credential: "".
    std::string UserCredentials() const override;
    bool IsAuthenticated() const override;
    Engine::Task<bool> SignIn() override;
    // Signs the platform's local player out.
    void SignOut() override;
    void DisplayAchievementsUI() override;
    Engine::Task<bool> ReportAchievementUnlocked(const std::string& achievementId) override;
    // Resets nothing: false at once.
    Engine::Task<bool> ResetAllAchievements() override;
    void DisplayLeaderBoardUI() override;
    Engine::Task<bool> ReportLeaderBoardScore(const std::string& leaderBoardId, double score) override;
};
ENGINE_CLASS(AndroidPlatformService, IPlatformService, IInitializable);

class EditorPlatformService : public IPlatformService {
public:
    std::string UserId() const override { return {}; }
    // The machine's name.
    std::string UserName() const override;
    std::string UserCredentials() const override { return {}; }
    bool IsAuthenticated() const override { return false; }
    Engine::Task<bool> SignIn() override { return Engine::Task<bool>::FromResult(false); }
    void SignOut() override {}
    void DisplayAchievementsUI() override {}
    Engine::Task<bool> ReportAchievementUnlocked(const std::string&) override {
        return Engine::Task<bool>::FromResult(false);
    }
    Engine::Task<bool> ResetAllAchievements() override { return Engine::Task<bool>::FromResult(false); }
    void DisplayLeaderBoardUI() override {}
    Engine::Task<bool> ReportLeaderBoardScore(const std::string&, double) override {
        return Engine::Task<bool>::FromResult(false);
    }
};
ENGINE_CLASS(EditorPlatformService, IPlatformService);

} // namespace Brasswick::Core

/*
 * Forwards sign-in, achievements and leaderboard scores to the engine's active social platform,
 * and names the editor's user after the machine. Requests the platform answers later return a task
 * that its callback completes with the success flag.
 */
#include "kernel/PlatformServices.h"

#include <cmath>
#include <cstdint>
#include <unistd.h>

#include "engine/platform/SocialPlatform.h"

namespace Brasswick::Core {

namespace {

// A waiting call: the platform's answer completes the task (its awaiter resumes in the
// frame loop, like a per-frame check of the answer would).
struct Pending {
    // The callback keeps its own copy of this source, because the Pending itself is a local that
    // is gone before a later answer arrives.
    Engine::TaskCompletionSource<bool> answer;
    Engine::SocialPlatform::Answer Callback() const {
        return [answer = answer](bool success) { answer.TrySetResult(success); };
    }
};

} // namespace

Engine::Task<void> AndroidPlatformService::Initialize() {
    // The local platform is the process's active one; it signs its player in when its
    // sign-in-at-start setting is on.
    Engine::SocialPlatform::Active().StartUp();
    // The task is already complete, so awaiting it does not wait for a sign-in that StartUp may
    // have begun.
    return Engine::Task<void>::CompletedTask();
}

std::string AndroidPlatformService::UserId() const { return Engine::SocialPlatform::Active().localUser().id; }

std::string AndroidPlatformService::UserName() const {
    // The name is given only while signed in, whereas UserId passes on the local user's id without
    // that check.
    const auto& user = Engine::SocialPlatform::Active().localUser();
    return user.authenticated ? user.userName : std::string();
}

std::string AndroidPlatformService::UserCredentials() const { return {}; }

bool AndroidPlatformService::IsAuthenticated() const {
    return Engine::SocialPlatform::Active().localUser().authenticated;
}

Engine::Task<bool> AndroidPlatformService::SignIn() {
    if (IsAuthenticated()) return Engine::Task<bool>::FromResult(true);
    Pending pending;
    // The popup position is set only after a successful sign-in, and before the answer is passed
    // on to the waiting caller.
    Engine::SocialPlatform::Active().Authenticate([answer = pending.Callback()](bool success) {
        if (success) Engine::SocialPlatform::Active().SetPopupPosition(Engine::SocialPlatform::PopupPosition::Top);
        answer(success);
    });
    return pending.answer.Task();
}

void AndroidPlatformService::SignOut() { Engine::SocialPlatform::Active().SignOut(); }

void AndroidPlatformService::DisplayAchievementsUI() { Engine::SocialPlatform::Active().ShowAchievementsUI(); }

Engine::Task<bool> AndroidPlatformService::ReportAchievementUnlocked(const std::string& achievementId) {
    Pending pending;
    Engine::SocialPlatform::Active().ReportProgress(achievementId, 100.0, pending.Callback());
    return pending.answer.Task();
}

// Answers false at once, without asking the platform.
Engine::Task<bool> AndroidPlatformService::ResetAllAchievements() { return Engine::Task<bool>::FromResult(false); }

void AndroidPlatformService::DisplayLeaderBoardUI() { Engine::SocialPlatform::Active().ShowLeaderboardUI(); }

Engine::Task<bool> AndroidPlatformService::ReportLeaderBoardScore(const std::string& leaderBoardId, double score) {
    Pending pending;
    // Fractions are cut toward zero, so 99.9 is reported as 99 and -2.7 as -2.
    Engine::SocialPlatform::Active().ReportScore(static_cast<int64_t>(std::trunc(score)), leaderBoardId,
                                                 pending.Callback());
    return pending.answer.Task();
}

std::string EditorPlatformService::UserName() const {
    char name[256] = {};
    // The zeroed buffer is one byte longer than the length passed, so even a cut-off name stays
    // terminated. A failed call gives an empty name.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

} // namespace Brasswick::Core

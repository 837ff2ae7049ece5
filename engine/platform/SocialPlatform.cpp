/*
 * Keeps the local player's sign-in state, achievement reports and scores in one process-wide
 * object and answers requests through a callback. State changes inside the call and
 * AnswerNextFrame puts off just the callback, so a caller can see the new user before its answer
 * arrives. Unlocks outlive the process: ReportProgress passes them to KeepUnlock, which reads the
 * whole file, adds an entry and writes it back.
 */
#include "engine/platform/SocialPlatform.h"

#include <optional>
#include <utility>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/io/Files.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Paths.h"

namespace Engine {

SocialPlatform& SocialPlatform::Active() {
    static SocialPlatform platform;
    return platform;
}

void SocialPlatform::SetSignInAllowed(bool allowed, std::string id, std::string userName) {
    _signInAllowed = allowed;
    _allowedUser = LocalUser{std::move(id), std::move(userName), true};
}

void SocialPlatform::SignInLocalPlayer(std::string id, std::string userName) {
    _user = LocalUser{std::move(id), std::move(userName), true};
}

void SocialPlatform::SignOut() { _user = LocalUser{}; }

// An already signed-in player stays, even when SetSignInAllowed named somebody else. SignOut
// leaves the permission alone, so a later call here can sign the allowed user in again.
void SocialPlatform::Authenticate(Answer answer) {
    const bool success = _user.authenticated || _signInAllowed;
    if (success && !_user.authenticated) _user = _allowedUser;
    AnswerNextFrame(std::move(answer), success);
}

void SocialPlatform::StartUp() {
    if (_signInAtStart && !_user.authenticated) {
        SignInLocalPlayer();
        Log::Info("[SocialPlatform] Local player signed in (local platform, no network)");
    }
}

std::string SocialPlatform::AchievementsFilePath() const {
    return (Paths::PersistentDataPath() / AchievementsFileName).string();
}

namespace {

struct StoredUnlock {
    std::string id;
    std::string time;
    ENGINE_JSON_BASE(StoredUnlock, id, time)
};

struct StoredUnlocks {
    std::vector<StoredUnlock> achievements;
    ENGINE_JSON_BASE(StoredUnlocks, achievements)
};

// Nothing when the file is missing; none when it cannot be read.
std::optional<StoredUnlocks> ReadUnlocks(const std::string& path) {
    // A missing file counts as an empty list, so the first unlock can create it; nullopt is left
    // for a file that must not be overwritten.
    if (!Files::Exists(path)) return StoredUnlocks{};
    std::optional<std::string> text = Files::ReadAllText(path);
    StoredUnlocks stored;
    if (!text || !Json::FromText(stored, *text)) return std::nullopt;
    return stored;
}

} // namespace

std::vector<SocialPlatform::UnlockedAchievement> SocialPlatform::UnlockedAchievements() const {
    std::vector<UnlockedAchievement> result;
    if (auto stored = ReadUnlocks(AchievementsFilePath()))
        for (const StoredUnlock& unlock : stored->achievements) result.push_back({unlock.id, unlock.time});
    return result;
}

bool SocialPlatform::KeepUnlock(const std::string& achievementId) {
    const std::string path = AchievementsFilePath();
    std::optional<StoredUnlocks> stored = ReadUnlocks(path);
    // Writing now would replace older unlocks that could not be read.
    if (!stored) {
        Log::Error("[SocialPlatform] " + path + " is unreadable: the unlock of " + achievementId + " is not kept");
        return false;
    }
    // A repeated unlock succeeds without a write and keeps its first time.
    for (const StoredUnlock& unlock : stored->achievements)
        if (unlock.id == achievementId) return true;
    stored->achievements.push_back(StoredUnlock{achievementId, DateTime::UtcNow().ToIso()});
    std::string error;
    if (!Files::WriteAllTextAtomic(path, Json::ToText(*stored, {}, 1), &error)) {
        Log::Error("[SocialPlatform] Couldn't keep the unlock of " + achievementId + ": " + error);
        return false;
    }
    return true;
}

void SocialPlatform::ReportProgress(const std::string& achievementId, double percent, Answer answer) {
    bool accepted = _user.authenticated;
    // A report of 99.9 is just recorded; 100 or more goes to the file, whose outcome must be known
    // before the report is stored below.
    if (accepted && percent >= 100.0) accepted = KeepUnlock(achievementId);
    _achievements.push_back(AchievementReport{achievementId, percent, accepted});
    AnswerNextFrame(std::move(answer), accepted);
}

void SocialPlatform::ReportScore(int64_t score, const std::string& board, Answer answer) {
    const bool accepted = _user.authenticated;
    _scores.push_back(ScoreReport{board, score, accepted});
    AnswerNextFrame(std::move(answer), accepted);
}

// Assigns in place, so references from Active stay valid. Answers already posted still arrive, as
// they hold their own copies.
void SocialPlatform::Reset() { *this = SocialPlatform(); }

void SocialPlatform::AnswerNextFrame(Answer answer, bool success) {
    // Calling an empty std::function throws, so a request without a callback posts nothing.
    if (!answer) return;
    MainThread::PostNextFrame([answer = std::move(answer), success] { answer(success); });
}

} // namespace Engine

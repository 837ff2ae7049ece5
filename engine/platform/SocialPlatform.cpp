#include "engine/platform/SocialPlatform.h"

#include <utility>

#include "engine/core/MainThread.h"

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

void SocialPlatform::Authenticate(Answer answer) {
    const bool success = _user.authenticated || _signInAllowed;
    if (success && !_user.authenticated) _user = _allowedUser;
    AnswerNextFrame(std::move(answer), success);
}

void SocialPlatform::ReportProgress(const std::string& achievementId, double percent, Answer answer) {
    const bool accepted = _user.authenticated;
    _achievements.push_back(AchievementReport{achievementId, percent, accepted});
    AnswerNextFrame(std::move(answer), accepted);
}

void SocialPlatform::ReportScore(int64_t score, const std::string& board, Answer answer) {
    const bool accepted = _user.authenticated;
    _scores.push_back(ScoreReport{board, score, accepted});
    AnswerNextFrame(std::move(answer), accepted);
}

void SocialPlatform::Reset() { *this = SocialPlatform(); }

void SocialPlatform::AnswerNextFrame(Answer answer, bool success) {
    if (!answer) return;
    MainThread::PostNextFrame([answer = std::move(answer), success] { answer(success); });
}

} // namespace Engine

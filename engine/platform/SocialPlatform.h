#pragma once
// The engine's social platform: the signed-in local player, achievement progress and
// leaderboard score reports, and the platform's own achievement and leaderboard screens.
//
// On the desktop it is local and talks to no network: nobody is signed in until sign-in is
// allowed (SetSignInAllowed, or SignInLocalPlayer for an already signed-in player), and then
// Authenticate answers true; with the sign-in-at-start setting on (the app turns it on),
// StartUp signs the local player in. Reports are recorded; they answer true while signed in,
// false while signed out. An unlocked achievement (a report of 100 percent) is kept with the
// UTC time of its first unlock in "<persistent data folder>/achievements.json" (written
// atomically); that report answers true only once the file is written, false when it could
// not be. Screens are recorded and draw nothing. Every answer reaches its callback
// on the main thread in the next frame, as a device platform's would. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class SocialPlatform {
public:
    using Answer = std::function<void(bool success)>;

    struct LocalUser {
        std::string id;
        std::string userName;
        bool authenticated = false;
    };
    struct AchievementReport {
        std::string id;
        double percent = 0;
        bool accepted = false;
    };
    struct ScoreReport {
        std::string board;
        int64_t score = 0;
        bool accepted = false;
    };
    enum class PopupPosition { Bottom, Top };

    // The active platform of the process.
    static SocialPlatform& Active();

    static constexpr const char* AchievementsFileName = "achievements.json";
    struct UnlockedAchievement {
        std::string id;
        // "YYYY-MM-DDTHH:MM:SS.fffZ"
        std::string time;
    };

    // Whether StartUp signs the local player in; off until set.
    void SetSignInAtStart(bool signIn) { _signInAtStart = signIn; }
    bool signInAtStart() const { return _signInAtStart; }
    // The platform's start: signs the local player in when the setting is on.
    void StartUp();

    // The unlocked achievements of the file, oldest first (empty when there is none or it is
    // unreadable).
    std::vector<UnlockedAchievement> UnlockedAchievements() const;
    std::string AchievementsFilePath() const;

    const LocalUser& localUser() const { return _user; }
    // Whether an authentication request succeeds; false until set.
    void SetSignInAllowed(bool allowed, std::string id = "local-player", std::string userName = "Player");
    // Signs the player in at once (no request needed).
    void SignInLocalPlayer(std::string id = "local-player", std::string userName = "Player");
    void SignOut();

    // Answers next frame: true (and signed in) when sign-in is allowed.
    void Authenticate(Answer answer);
    void ReportProgress(const std::string& achievementId, double percent, Answer answer);
    void ReportScore(int64_t score, const std::string& board, Answer answer);
    void ShowAchievementsUI() { ++_achievementScreens; }
    void ShowLeaderboardUI() { ++_leaderboardScreens; }
    void SetPopupPosition(PopupPosition position) { _popupPosition = position; }

    const std::vector<AchievementReport>& achievementReports() const { return _achievements; }
    const std::vector<ScoreReport>& scoreReports() const { return _scores; }
    int achievementScreens() const { return _achievementScreens; }
    int leaderboardScreens() const { return _leaderboardScreens; }
    PopupPosition popupPosition() const { return _popupPosition; }

    // Signed out, nothing allowed or recorded, the sign-in setting off (the file stays).
    void Reset();

private:
    static void AnswerNextFrame(Answer answer, bool success);

    // Adds the unlock to the file; false when it could not be written.
    bool KeepUnlock(const std::string& achievementId);

    LocalUser _user;
    bool _signInAllowed = false;
    bool _signInAtStart = false;
    LocalUser _allowedUser;
    std::vector<AchievementReport> _achievements;
    std::vector<ScoreReport> _scores;
    int _achievementScreens = 0;
    int _leaderboardScreens = 0;
    PopupPosition _popupPosition = PopupPosition::Bottom;
};

} // namespace Engine

// The platform services over the engine's local social platform, with the
// frame loop stepped so the platform's answers (delivered next frame) arrive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/platform/SocialPlatform.h"
#include "kernel/PlatformServices.h"

namespace PlatformServicesTest {

using namespace Brasswick::Core;
using Engine::SocialPlatform;

// Runs the Android service against the process-wide social platform, runtime and data path.
// Because these outlive a single test, they are put back both before and after it.
class AndroidPlatformServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Unlocked achievements are kept in the persistent data folder.
        static int counter = 0;
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process.
        folder = std::filesystem::temp_directory_path() /
                 ("cindervale-platform-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(folder);
        Engine::Paths::SetPersistentDataPath(folder);
        Engine::Runtime::Instance().UseSteppedClock();
        SocialPlatform::Active().Reset();
        service.Initialize();
    }
    void TearDown() override {
        SocialPlatform::Active().Reset();
        Engine::Runtime::Instance().Shutdown();
        Engine::Paths::SetPersistentDataPath({});
        // The overload taking an error code is used so that a failed clean-up does not throw out
        // of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    template <class T>
    static T Finish(Engine::Task<T>& task) {
        // Gives the platform up to five frames of 20 ms. The limit turns an answer that never
        // comes into a failed expectation instead of an endless loop.
        for (int frame = 0; frame < 5 && !task.IsCompleted(); ++frame) Engine::Runtime::Instance().Step(20);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }

    std::filesystem::path folder;
    AndroidPlatformService service;
};

TEST_F(AndroidPlatformServiceTest, SignInAsksThePlatformOnlyWhenNotSignedIn) {
    auto refused = service.SignIn();
    EXPECT_FALSE(refused.IsCompleted()); // the platform answers in a later frame
    // After the reset in SetUp the local platform does not allow signing in until SetSignInAllowed
    // says so.
    EXPECT_FALSE(Finish(refused));
    // A refused sign-in leaves the popups at the bottom; the accepted one below moves them to the
    // top.
    EXPECT_EQ(SocialPlatform::Active().popupPosition(), SocialPlatform::PopupPosition::Bottom);
    EXPECT_EQ(service.UserName(), "");

    SocialPlatform::Active().SetSignInAllowed(true, "p-7", "Ember");
    auto accepted = service.SignIn();
    EXPECT_TRUE(Finish(accepted));
    EXPECT_EQ(SocialPlatform::Active().popupPosition(), SocialPlatform::PopupPosition::Top);
    EXPECT_TRUE(service.IsAuthenticated());
    EXPECT_EQ(service.UserId(), "p-7");
    EXPECT_EQ(service.UserName(), "Ember");
    EXPECT_EQ(service.UserCredentials(), "");

    // Sign-in is now forbidden on the platform, so a true answer can come only from the player
    // already being signed in.
    SocialPlatform::Active().SetSignInAllowed(false);
    auto again = service.SignIn();
    EXPECT_TRUE(again.IsCompleted()); // already signed in: no request at all
    EXPECT_TRUE(again.Result());

    service.SignOut();
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_EQ(service.UserName(), "");
}

TEST_F(AndroidPlatformServiceTest, ReportsAreRecordedAndAnsweredByWhetherSomeoneIsSignedIn) {
    auto signedOut = service.ReportLeaderBoardScore("board", 1234.99);
    EXPECT_FALSE(Finish(signedOut));

    // Signs in on the platform directly, without the service, which has to see the new state when
    // it reports.
    SocialPlatform::Active().SignInLocalPlayer();
    auto score = service.ReportLeaderBoardScore("board", 1234.99);
    EXPECT_TRUE(Finish(score));
    auto achievement = service.ReportAchievementUnlocked("ach_first_day");
    EXPECT_TRUE(Finish(achievement));

    const auto& scores = SocialPlatform::Active().scoreReports();
    // The refused report is recorded too, so the index follows the order of the calls.
    ASSERT_EQ(scores.size(), 2u);
    // The fraction is cut off, not rounded: 1234.99 becomes 1234 and not 1235.
    EXPECT_EQ(scores[0].score, 1234);
    EXPECT_FALSE(scores[0].accepted);
    EXPECT_EQ(scores[1].board, "board");
    EXPECT_TRUE(scores[1].accepted);
    const auto& achievements = SocialPlatform::Active().achievementReports();
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].id, "ach_first_day");
    // Unlocking is reported to the platform as full progress.
    EXPECT_DOUBLE_EQ(achievements[0].percent, 100.0);

    auto reset = service.ResetAllAchievements();
    EXPECT_TRUE(reset.IsCompleted());
    // Resetting is declined at once, and the achievement reported before stays recorded.
    EXPECT_FALSE(reset.Result());
    EXPECT_EQ(SocialPlatform::Active().achievementReports().size(), 1u);

    service.DisplayAchievementsUI();
    service.DisplayLeaderBoardUI();
    EXPECT_EQ(SocialPlatform::Active().achievementScreens(), 1);
    EXPECT_EQ(SocialPlatform::Active().leaderboardScreens(), 1);
}

TEST(EditorPlatformService, DeclinesEverythingAtOnceAndNamesTheMachine) {
    EditorPlatformService service;
    // Zero-filled and passed with one byte less than its size, so the name is terminated even if
    // it had to be cut.
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(service.UserName(), host);
    EXPECT_EQ(service.UserId(), "");
    EXPECT_FALSE(service.IsAuthenticated());
    // No frame is stepped here, so the four answers have to be complete when the calls return.
    for (Engine::Task<bool> task : {service.SignIn(), service.ReportAchievementUnlocked("a"),
                                    service.ResetAllAchievements(), service.ReportLeaderBoardScore("b", 3)}) {
        EXPECT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.Result());
    }
}

} // namespace PlatformServicesTest

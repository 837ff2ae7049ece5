// The player's progress across the ways the built game ends. The app plays on a fresh save folder
// with its day-loop bot, on the shipped data and the built-in backend simulator, stops after a
// step and plays on; then it is quit (its normal end, SIGTERM, its window's close request) or
// killed (SIGKILL) and prints what the player had. The game then starts again on that folder, as
// the app starts it (here, in this process), and the player must find it all: the same player,
// day, currencies and nests, and no intro played again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DayLoopBot.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/core/Time.h"
#include "idle/SavedDataManager.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/engine/XvfbSupport.h"
#include "tests/support/game/ShippedGame.h"

namespace {

namespace fs = std::filesystem;
using Engine::Json::Value;

constexpr const char* kStatePrefix = "Bot: state ";
// The bot's frames are this long; a flush in flight at a kill may cost one more.
constexpr int64_t kFrameMs = 33;
// The periodic upload runs after this many frames (BackendConfig.ticksForUpdate as shipped).
constexpr int64_t kUploadFrames = 1800;

class KeptProgress : public TestSupport::ShippedGameTest {
protected:
    KeptProgress() : ShippedGameTest("kept-progress") {}

    // The app's bot on `folder`, through `step`, then `args` (how it plays on and ends).
    static std::vector<std::string> Play(const fs::path& folder, const std::string& step,
                                         const std::vector<std::string>& args, const char* mode = "--headless") {
        std::vector<std::string> argv = {"timeout", "300", TestSupport::AppPath().string(), "--bot", mode,
                                         "--save-dir", folder.string(), "--bot-until", step};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    // What the player had when the app ended, as it printed it.
    static Value StateIn(const std::string& output) {
        const size_t at = output.rfind(kStatePrefix);
        if (at == std::string::npos) return Value();
        const size_t start = at + std::string(kStatePrefix).size();
        auto parsed = Engine::Json::ParseLimited(output.substr(start, output.find('\n', start) - start));
        return parsed ? parsed.value : Value();
    }
    // Starts the game again in this process on `folder`, a little after the app's last frame,
    // and answers what the player finds once the day shows.
    Value StartAgain(const fs::path& folder, const Value& left) {
        Engine::Paths::SetPersistentDataPath(folder);
        // What the app left on disk, not this process's empty store.
        EXPECT_TRUE(Engine::Preferences::Default().Load());
        App::DayLoopBot bot;
        const int64_t away = std::max<int64_t>(0, left.value("gameTimeMs", int64_t{0}) - Engine::Clock::UtcNowMs()) + 2000;
        const bool started = bot.RestartAfter(away);
        EXPECT_TRUE(started) << bot.Failure();
        const Value found = started ? bot.State() : Value();
        QuitGame();
        return found;
    }
    void ExpectAShortSessionKept(TestSupport::ChildProcess& app, const fs::path& folder);
    // The player found what they left: nothing was lost and the intro is not played again.
    static void ExpectTheSamePlayer(const Value& left, const Value& found) {
        ASSERT_TRUE(left.is_object());
        ASSERT_TRUE(found.is_object());
        // The HUD shows what the day's goals unlocked.
        for (const char* part : {"player", "day", "stage", "nests", "hud"}) EXPECT_EQ(found[part], left[part]) << part;
        EXPECT_TRUE(left["introSeen"].get<bool>());
        EXPECT_TRUE(found["introSeen"].get<bool>());
        EXPECT_FALSE(found["narrating"].get<bool>()) << "the first-day intro plays again";
        // Automated nests pay for the time between; nothing else changes a currency meanwhile.
        bool automated = false;
        for (const auto& [id, nest] : left["nests"].items()) automated = automated || nest["automated"].get<bool>();
        for (const auto& [id, amount] : left["currencies"].items()) {
            if (automated && id == "mg01_currency_game")
                EXPECT_GE(found["currencies"][id].get<double>(), amount.get<double>()) << id;
            else
                EXPECT_EQ(found["currencies"][id], amount) << id;
        }
    }
};

// The app, quit in a session shorter than the upload interval, ended well and printed what the
// player had; the next start finds all of it.
void KeptProgress::ExpectAShortSessionKept(TestSupport::ChildProcess& app, const fs::path& folder) {
    const int status = app.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << app.Output();
    const Value left = StateIn(app.Output());
    ASSERT_TRUE(left.is_object()) << app.Output();
    EXPECT_LT(left["frames"].get<int64_t>(), kUploadFrames);
    ExpectTheSamePlayer(left, StartAgain(folder, left));
}

TEST_F(KeptProgress, AShortSessionEndedNormallyOrBySigtermIsThereOnTheNextStart) {
    struct Case {
        const char* name;
        bool sigterm;
    } cases[] = {{"normal end", false}, {"SIGTERM", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = save / c.name;
        TestSupport::ChildProcess app(
            Play(folder, App::DayLoopBot::BuyStep, c.sigterm ? std::vector<std::string>{} : std::vector<std::string>{"--seconds", "2"}));
        ASSERT_TRUE(app.Started());
        if (c.sigterm) {
            ASSERT_TRUE(app.WaitForLine(std::string("Bot: ") + App::DayLoopBot::BuyStep + " passed")) << app.Output();
            app.Signal(SIGTERM);
        }
        ExpectAShortSessionKept(app, folder);
    }
}

// The player closes the game's window, as its title bar's close button asks a window to close.
TEST_F(KeptProgress, ClosingTheWindowKeepsTheSession) {
    TestSupport::RunUnderXvfb([&] {
        const fs::path folder = save / "window";
        TestSupport::ChildProcess app(Play(folder, App::DayLoopBot::BuyStep, {}, "--window"));
        ASSERT_TRUE(app.Started());
        ASSERT_TRUE(app.WaitForLine(std::string("Bot: ") + App::DayLoopBot::BuyStep + " passed")) << app.Output();
        EXPECT_TRUE(TestSupport::RequestWindowClose("Cindervale"));
        ExpectAShortSessionKept(app, folder);
    });
}

TEST_F(KeptProgress, ALongSessionKeepsWhatChangedSinceTheLastUpload) {
    const fs::path folder = save / "long";
    TestSupport::ChildProcess app(Play(folder, App::DayLoopBot::AutomateStep, {"--seconds", "1"}));
    const int status = app.Wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << app.Output();
    const Value left = StateIn(app.Output());
    ASSERT_TRUE(left.is_object()) << app.Output();
    // A periodic upload ran in this session, and the nest was automated after the last one.
    const int64_t sinceUpload = left["framesSinceUpload"].get<int64_t>();
    EXPECT_LT(sinceUpload, left["frames"].get<int64_t>() - 100);
    EXPECT_TRUE(left["nests"]["mg01_generator01"]["automated"].get<bool>());
    ExpectTheSamePlayer(left, StartAgain(folder, left));
}

// SIGKILL at a few moments of a bot run, each at another point of the 500 ms flush, one after a
// periodic upload: the game starts again on the same folder every time, every file it saved
// reads, and it has at most the last flush's time less than at the kill.
TEST_F(KeptProgress, AKilledGameStartsAgainAtMostOneFlushBehind) {
    struct Case {
        const char* name;
        const char* step;
        const char* seconds;
        bool uploaded;
    } cases[] = {{"after the intro", App::DayLoopBot::IntroStep, "0.6", false},
                 {"after a purchase", App::DayLoopBot::BuyStep, "0.75", false},
                 {"after a periodic upload", App::DayLoopBot::BuyStep, "58", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = save / c.name;
        TestSupport::ChildProcess app(Play(folder, c.step, {"--seconds", c.seconds, "--kill-at-end"}));
        const int status = app.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << app.Output();
        const Value left = StateIn(app.Output());
        ASSERT_TRUE(left.is_object()) << app.Output();
        EXPECT_EQ(left["framesSinceUpload"].get<int64_t>() < left["frames"].get<int64_t>() - 100, c.uploaded);

        // Every saved file reads; the day's last active time on disk (the content record, stamped
        // by each flush) is at most one flush before the kill, wherever it is newest.
        int64_t lastActive = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || entry.path().extension() != ".json" || name.starts_with(".")) continue;
            SCOPED_TRACE(name);
            auto parsed = Engine::Json::ParseLimited(Engine::Files::ReadAllText(entry.path()).value_or(""));
            ASSERT_TRUE(parsed) << parsed.error;
            std::string content;
            if (name == "preferences.json" && parsed.value.contains("_user_data_dict"))
                content = Engine::Json::ParseLimited(parsed.value["_user_data_dict"]["value"].get<std::string>())
                              .value.value("mg01_content", "");
            else if (name.starts_with("Simulated_Save_User_Data_Dirty") && parsed.value.contains("mg01_content"))
                content = parsed.value["mg01_content"]["Value"].get<std::string>();
            if (!content.empty())
                lastActive = std::max(lastActive, Engine::Json::ParseLimited(content).value["_timeModified"].get<int64_t>());
        }
        const int64_t killedAt = left["gameTimeMs"].get<int64_t>();
        EXPECT_LE(lastActive, killedAt);
        EXPECT_GE(lastActive, killedAt - Ticwork::SavedDataManager::SERIALIZATION_INTERVAL - 2 * kFrameMs);

        // More than a flush passed since the step's last change: all of it is there.
        ExpectTheSamePlayer(left, StartAgain(folder, left));
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " was left by the kill";
        }
    }
}

} // namespace

// The day-loop bot on the shipped game: a fresh save in a temporary folder, the built-in backend
// simulator and the packed archives beside the built app, the frame loop stepped by the bot.
// The first day by taps through the ascension minigame, and the app's own bot run in a window
// under Xvfb, with a screenshot at each key moment (kept in build/<preset>/screenshots/bot).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DayLoopBot.h"
#include "engine/io/JsonLimits.h"
#include "engine/platform/AnalyticsSdk.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayService.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/game/ShippedGame.h"

namespace {

namespace fs = std::filesystem;
using Brasswick::Core::DiContainer;

class DayLoop : public TestSupport::ShippedGameTest {
protected:
    DayLoop() : ShippedGameTest("dayloop") {}

    static std::string StageId() {
        auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        auto content = bridge ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
        return content && content->currentStage() ? content->currentStage()->staticDataId() : std::string();
    }
    static int DayIndex() {
        auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        return bridge ? bridge->CurrentDayIndex() : -1;
    }
    // The analytics lines the run wrote, oldest first (the rotated files before the current one).
    static std::vector<Engine::Json::Value> AnalyticsLines() {
        std::vector<Engine::Json::Value> lines;
        for (int index = Engine::AnalyticsSdk::KeptFiles - 1; index >= 0; --index) {
            std::ifstream file(Engine::AnalyticsSdk::Active().FilePath(index));
            for (std::string line; std::getline(file, line);)
                if (!line.empty()) lines.push_back(Engine::Json::Value::parse(line));
        }
        return lines;
    }
    static bool AdvancePending() {
        auto users = DiContainer::Resolve<Cindervale::CindervaleUserService>(false);
        return users && users->DragonUserData() && users->DragonUserData()->AdvanceDayPending;
    }
};

TEST_F(DayLoop, TheBotPlaysTheFirstDayByTapsIntoTheSecondAndComesBackThreeHoursLater) {
    std::vector<std::string> moments;
    App::DayLoopBot::Settings settings;
    settings.onKeyMoment = [&](const std::string& moment) { moments.push_back(moment); };
    App::DayLoopBot bot(settings);
    const bool passed = bot.Run(App::DayLoopBot::RestartStep);
    if (!passed && std::getenv("CINDERVALE_BOT_LOG"))
        for (const auto& line : log.Lines()) std::fprintf(stderr, "all: %s\n", line.text.c_str());
    ASSERT_TRUE(passed) << bot.Failure();
    const auto& steps = App::DayLoopBot::Steps();
    const auto last = std::find(steps.begin(), steps.end(), App::DayLoopBot::RestartStep);
    EXPECT_EQ(bot.PassedSteps(), std::vector<std::string>(steps.begin(), last + 1));
    EXPECT_EQ(moments, (std::vector<std::string>{"first_stage", "goal_claimed", "ascension", "day_2", "spell_book"}));
    EXPECT_EQ(DayIndex(), 1);
    EXPECT_FALSE(AdvancePending()) << "the gacha ended the first day";
    // The restart's own checks hold the offline sum of the automated nests to the coin.

    // The day's analytics, in the local file: the soft and hard currency moves with their signed
    // difference and the day's end naming the day advanced to.
    int softLines = 0, hardIn = 0, levelComplete = 0;
    for (const Engine::Json::Value& line : AnalyticsLines()) {
        const std::string event = line.value("event", "");
        const Engine::Json::Value params = line.value("params", Engine::Json::Value::object());
        SCOPED_TRACE(line.dump());
        if (event == "softcurrency_in" || event == "softcurrency_out") {
            ++softLines;
            EXPECT_EQ(params.value("instanceId", ""), "mg01_currency_soft");
            EXPECT_EQ(params.value("isEvent", true), false);
            EXPECT_EQ(params.value("difference", 0.0) < 0, event == "softcurrency_out");
        } else if (event == "hardcurrency_in") {
            ++hardIn;
            EXPECT_EQ(params.value("instanceId", ""), "shrd_currency_hard");
            EXPECT_GT(params.value("difference", 0.0), 0);
        } else if (event == "level_complete") {
            ++levelComplete;
            EXPECT_EQ(params.value("levelId", ""), "mg01_stage002");
        }
    }
    EXPECT_GT(softLines, 0) << "no soft currency line";
    EXPECT_GT(hardIn, 0) << "no hard currency line";
    EXPECT_EQ(levelComplete, 1);
}

// The hatch step with an egg on the stage, as the day's chest gives one in a quarter of its
// draws: the test hands the player that card once nest 1 is automated.
class DayLoopHatch : public DayLoop {
protected:
    static constexpr const char* kCard = "mg01_card_character04";

    // The bot through the automation, then the card's egg on the stage; null (with a failure)
    // when it never came.
    Cindervale::DragonInstance* EggAfterTheAutomation(App::DayLoopBot& bot) {
        EXPECT_TRUE(bot.Run(App::DayLoopBot::AutomateStep)) << bot.Failure();
        auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        auto currencies = bridge ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
        EXPECT_NE(currencies, nullptr);
        if (HasFailure() || currencies == nullptr) return nullptr;
        currencies->AddCurrencyAmount(kCard, 1);
        Cindervale::DragonInstance* egg = nullptr;
        FramesUntil([&] {
            auto* gameplay = DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get();
            auto* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
            auto* stage = choreographer ? dynamic_cast<Cindervale::StageInstance*>(choreographer->ActiveLevel.Get()) : nullptr;
            for (const auto& unit : stage ? stage->AllSpawnedUnits()
                                          : std::vector<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>>{})
                if (auto* dragon = dynamic_cast<Cindervale::DragonInstance*>(unit.Get());
                    dragon != nullptr && dragon->IsEgg() && dragon->IsOnPedestal && dragon->Card() &&
                    dragon->Card()->staticDataId() == kCard)
                    egg = dragon;
            return egg != nullptr;
        }, 600);
        EXPECT_NE(egg, nullptr) << "the card brings its egg onto its pedestal";
        return egg;
    }
    static std::vector<std::string> StepsBefore(const char* step, int andThrough = 0) {
        const auto& steps = App::DayLoopBot::Steps();
        const auto at = std::find(steps.begin(), steps.end(), step);
        return std::vector<std::string>(steps.begin(), at + andThrough);
    }
};

TEST_F(DayLoopHatch, ATappableEggIsHatchedThroughItsDialog) {
    App::DayLoopBot bot;
    Cindervale::DragonInstance* egg = EggAfterTheAutomation(bot);
    ASSERT_NE(egg, nullptr);
    const Engine::Ref<Cindervale::DragonInstance> hatched(egg);
    EXPECT_TRUE(bot.Run(App::DayLoopBot::HatchStep)) << bot.Failure();
    EXPECT_EQ(bot.PassedSteps(), StepsBefore(App::DayLoopBot::HatchStep, 1));
    ASSERT_TRUE(hatched);
    EXPECT_FALSE(hatched->IsEgg());
}

// A step no tap can play fails the run there, named with why, and nothing after it runs.
TEST_F(DayLoopHatch, AnEggNoTapReachesFailsTheRunAtTheHatchStep) {
    App::DayLoopBot bot;
    Cindervale::DragonInstance* egg = EggAfterTheAutomation(bot);
    ASSERT_NE(egg, nullptr);
    egg->AllowTap = false;
    EXPECT_FALSE(bot.Run());
    EXPECT_EQ(bot.FailedStep(), App::DayLoopBot::HatchStep);
    EXPECT_EQ(bot.Failure().rfind(std::string(App::DayLoopBot::HatchStep) + ": ", 0), 0u) << bot.Failure();
    EXPECT_NE(bot.Failure().find(kCard), std::string::npos) << "the egg is named: " << bot.Failure();
    EXPECT_NE(bot.Failure().find("hatchable untappable"), std::string::npos) << "with why: " << bot.Failure();
    EXPECT_EQ(bot.PassedSteps(), StepsBefore(App::DayLoopBot::HatchStep)) << "the failed step is not passed";
    EXPECT_FALSE(bot.Run()) << "a failed run stays failed";
}

// A quit between the minigame's rewards and the gacha's end: the rewards are granted and the
// day's end is pending in the save. The next start carries the advance out in its stage load,
// so it comes up on day 2 with the advance done once (one day end reported, one stage shown).
TEST_F(DayLoop, AQuitBetweenTheAscensionRewardsAndTheGachaEndRestartsOnTheSecondDay) {
    App::DayLoopBot bot;
    ASSERT_TRUE(bot.Run(App::DayLoopBot::MinigameStep)) << bot.Failure();
    ASSERT_EQ(DayIndex(), 0);
    ASSERT_TRUE(AdvancePending()) << "the minigame's rewards leave the day's end pending";
    const double gemsBefore = bot.Amounts().at("shrd_currency_hard");

    ASSERT_TRUE(bot.RestartAfter(60'000)) << bot.Failure();
    EXPECT_EQ(StageId(), "mg01_stage002");
    EXPECT_EQ(DayIndex(), 1);
    EXPECT_FALSE(AdvancePending());
    EXPECT_GE(bot.Amounts().at("shrd_currency_hard"), gemsBefore) << "nothing the first day earned is lost";
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Cindervale::StageInstance>().size(), 1u) << "one stage shows";
    int levelComplete = 0;
    for (const Engine::Json::Value& line : AnalyticsLines())
        if (line.value("event", "") == "level_complete") {
            ++levelComplete;
            EXPECT_EQ(line.value("params", Engine::Json::Value::object()).value("levelId", ""), "mg01_stage002");
        }
    EXPECT_EQ(levelComplete, 1) << "the first day ended once";

    // The second day plays on from there as from a gacha's end.
    EXPECT_TRUE(bot.PlayOnToNextDay()) << bot.Failure();
    EXPECT_EQ(StageId(), "mg01_stage003");
}

// The key moments the app's bot run writes, in order, up to the second day's season screen.
const char* const kMoments[] = {"01_first_stage.png", "02_goal_claimed.png", "03_ascension.png", "04_day_2.png",
                                "05_spell_book.png"};

TEST(DayLoopWindow, TheAppsBotRunWritesAScreenshotOfEachKeyMoment) {
    using TestSupport::Quoted;
using TestSupport::UnderXvfb;
using TestSupport::XvfbInstalled;
    if (!TestSupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path dir = fs::temp_directory_path() / ("cindervale-botshots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto run = [&](const std::string& save, const std::string& args) {
        const std::string command = "timeout 1200 " + TestSupport::UnderXvfb() +
                                    Quoted(TestSupport::AppPath()) + " --window --save-dir " + Quoted(dir / save) +
                                    " " + args + " > " + Quoted(dir / (save + ".out")) + " 2>&1";
        const int status = std::system(command.c_str());
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // The start's first frame, before the game shows: the boot runs its frames back to back and
    // is over well within half a second.
    ASSERT_EQ(run("boot", "--seconds 0.01 --screenshot " + Quoted(dir / "boot.png")), 0)
        << TestSupport::ReadText(dir / "boot.out");
    // The key moments stay under the build folder for a reader to look at.
    const fs::path shotsDir = TestSupport::AppPath().parent_path().parent_path() / "screenshots" / "bot";
    fs::remove_all(shotsDir);
    run("bot", "--bot --screenshots " + Quoted(shotsDir));
    const std::string botOut = TestSupport::ReadText(dir / "bot.out");
    ASSERT_NE(botOut.find(std::string("Bot: ") + App::DayLoopBot::RestartStep + " passed"), std::string::npos) << botOut;

    const AppTests::Screenshot boot = AppTests::Screenshot::Load(dir / "boot.png");
    ASSERT_GT(boot.w, 0);
    const uint32_t background = boot.At(0, 0);
    std::vector<AppTests::Screenshot> shots;
    for (const char* moment : kMoments) {
        SCOPED_TRACE(moment);
        shots.push_back(AppTests::Screenshot::Load(shotsDir / moment));
        const AppTests::Screenshot& shot = shots.back();
        ASSERT_EQ(shot.w, boot.w);
        ASSERT_EQ(shot.h, boot.h);
        EXPECT_NE(shot.pixels, boot.pixels) << "differs from the boot screen";
        // The ascension screen is drawn without the HUD's bars.
        if (std::string(moment) == "03_ascension.png") continue;
        const int bar = shot.h / 12;
        EXPECT_GT(shot.CountOtherInRows(background, 0, bar), shot.w * bar / 4) << "the top bar is drawn";
        EXPECT_GT(shot.CountOtherInRows(background, shot.h - bar, shot.h), shot.w * bar / 4) << "the bottom bar is drawn";
    }
    for (size_t a = 0; a < shots.size(); ++a)
        for (size_t b = a + 1; b < shots.size(); ++b)
            EXPECT_NE(shots[a].pixels, shots[b].pixels) << kMoments[a] << " and " << kMoments[b];
    fs::remove_all(dir);
}

} // namespace

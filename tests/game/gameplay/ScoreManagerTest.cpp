// The arcade score keeper inside a running level: what counts, what a
// finished level is worth and what is stored.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/io/Preferences.h"
#include "gameplay/ScoreManagerBase.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/ConfigService.h"
#include "kernel/DiscStorageService.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/UserService.h"
#include "tests/gameplay/GameplayTestSupport.h"

namespace GameplayTest {
namespace {

// Plays a two-commander level in the running gameplay world and reads the score keeper at three
// moments: while points arrive, once the level has completed, and after the exit, when totals and
// best results are stored. SetUp hands the keeper a preference file in the temporary directory and
// a user record held in memory, so a test can look at both stores directly. A level has to be
// described before it is entered, and the live figures have to be read before the exit empties the
// keeper.
class ScoreKeeperTest : public GameplayWorld {
protected:
    void SetUp() override {
        GameplayWorld::SetUp();
        prefsPath = std::filesystem::temp_directory_path() /
                    ("cindervale_score_prefs_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
        // The tests compare absolute totals such as 820, so a file left by an earlier run would
        // add its old score to them. It has to go before Preferences opens the path.
        std::filesystem::remove(prefsPath);
        prefs = std::make_unique<Engine::Preferences>(prefsPath);
        // The storage service is built on the object `prefs` points to, so `prefs` has to be
        // created first.
        storage = std::make_shared<DiscStorageService>(*prefs);
        store = std::make_shared<InMemoryUserDataStore>();
        users = std::make_shared<UserService>();
        users->SetBackendClientService(store);
        users->UserData = std::make_shared<UserBaseData>();
        Scores().SetDiscStorageService(storage);
        Scores().SetUserService(users);
    }

    void TearDown() override {
        // The world goes down while the preferences still exist, so a level that is still ending
        // has somewhere to write. The file is deleted last, after the object that uses it is gone.
        GameplayWorld::TearDown();
        prefs.reset();
        std::filesystem::remove(prefsPath);
    }

    ScoreManagerBase& Scores() { return *Choreo().ScoreManager(); }

    // A level "lvl-1" of two commanders; the first is the user's when `userFirst`.
    void DescribeLevel(bool userFirst) {
        Describe(2, 1);
        gameplay->ActiveInitParams->LevelData->GUID = "lvl-1";
        // With `userFirst` false no commander is set to User, which is the condition the tests
        // without a user rely on.
        if (userFirst) gameplay->ActiveInitParams->CommanderInstanceParams[0]->ControlType = eControlType::User;
    }

    // One run: enter, `collectables` points for the first commander, `seconds`
    // of active time, the level completes and ends.
    void Run(float seconds, int collectables) {
        Enter();
        ASSERT_NE(Level(), nullptr);
        // Points are registered between entering and exiting, because the keeper holds entries
        // only while a level is running.
        Scores().RegisterScore(Level()->Commanders[0].Get(), collectables);
        // The active time is set directly instead of stepping the world, so the duration score is
        // an exact product and not a sum of frame times.
        Level()->ActiveDuration = seconds;
        Choreo().CompleteLevel();
        gameplay->ExitGameplay();
        // The exit is followed by two steps before the stored values are read.
        Step(2);
    }

    std::filesystem::path prefsPath;
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<DiscStorageService> storage;
    std::shared_ptr<InMemoryUserDataStore> store;
    std::shared_ptr<UserService> users;
};

TEST_F(ScoreKeeperTest, ALevelOfCpuCommandersScoresAndStoresNothing) {
    DescribeLevel(false);
    Run(10.0f, 3);
    // Asks for the key and not the value, since a stored zero would read the same as nothing
    // stored.
    EXPECT_FALSE(prefs->HasKey(storage->PlayerPrefVantoraKey(ePlayerPref::TotalScore)));
    EXPECT_FALSE(prefs->HasKey(storage->PlayerPrefVantoraKey(ePlayerPref::TotalCollectables)));
    EXPECT_TRUE(users->UserData->LevelCompletionData.empty());
    EXPECT_TRUE(store->Writes().empty());
    EXPECT_TRUE(Scores().CommanderScores.empty());
}

TEST_F(ScoreKeeperTest, TwoRunsAddUpTotalsAndKeepEachBestApart) {
    DescribeLevel(true);
    Run(10.0f, 1);
    // 10 s x 80 = 800 and 1 collectable x 20 = 20, together 820.
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::TotalScore), 820);
    DescribeLevel(true);
    Run(12.0f, 0);
    // The second run is worth 12 s x 80 = 960, and 820 + 960 = 1780.
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::TotalScore), 1780);
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::TotalCollectables), 1);
    // Both runs have the GUID "lvl-1", so the second updates the first one's record instead of
    // adding another.
    ASSERT_EQ(users->UserData->LevelCompletionData.size(), 1u);
    const auto& record = *users->UserData->LevelCompletionData[0];
    EXPECT_EQ(record.LevelGUID, "lvl-1");
    // The record mixes the two runs: the shorter duration, 10 s, comes from the first and the
    // higher score, 960, from the second.
    EXPECT_FLOAT_EQ(record.Duration, 10.0f);
    EXPECT_FLOAT_EQ(record.Score, 960.0f);
    // Saved to the user record's store and to the preference file at once.
    ASSERT_TRUE(store->StoredValue(std::string(UserService::UserDataKey)).has_value());
    EXPECT_NE(store->StoredValue(std::string(UserService::UserDataKey))->find("\"Score\":960"), std::string::npos);
    // A second Preferences object reads the file itself, so a total held only in the memory of
    // `prefs` would fail here.
    Engine::Preferences reread(prefsPath);
    EXPECT_EQ(reread.GetInt(storage->PlayerPrefVantoraKey(ePlayerPref::TotalScore)), 1780);
    // The keeper is empty between levels.
    EXPECT_TRUE(Scores().CommanderScores.empty());
}

TEST_F(ScoreKeeperTest, AStoredScoreDropsItsFraction) {
    DescribeLevel(true);
    // 10.26 s x 80 = 820.8: stored as 820, not rounded up.
    Run(10.26f, 0);
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::TotalScore), 820);
    ASSERT_EQ(users->UserData->LevelCompletionData.size(), 1u);
    // The level record holds the truncated score as well, while its duration keeps the fraction.
    EXPECT_FLOAT_EQ(users->UserData->LevelCompletionData[0]->Score, 820.0f);
    EXPECT_FLOAT_EQ(users->UserData->LevelCompletionData[0]->Duration, 10.26f);
}

TEST_F(ScoreKeeperTest, ScoresCountPerCommanderAndTheLevelCompleteFigures) {
    DescribeLevel(true);
    gameplay->ActiveInitParams->LevelData->ScoreMultiplier = 2.0f;
    Enter();
    CommanderInstanceBase* user = Level()->Commanders[0].Get();
    CommanderInstanceBase* cpu = Level()->Commanders[1].Get();
    Scores().RegisterScore(user, 4);
    Scores().DamageApplied(user);
    Scores().DamageApplied(cpu);
    Scores().PassedProp();
    // 4 registered points and 1 for the damage make 5. The call without an argument reads the
    // user's commander, and the passed prop adds nothing to it.
    EXPECT_EQ(Scores().GetScore(), 5);
    EXPECT_EQ(Scores().GetScore(cpu), 1);
    Level()->ActiveDuration = 3.0f;
    // The level is completed but not exited, so the entries can still be read below.
    Choreo().CompleteLevel();
    EXPECT_EQ(gameplay->GameplayState(), GameplayService::eGameplayState::End);
    // No collectables possible: the ratio is the raw score.
    EXPECT_FLOAT_EQ(Scores().UserEntry()->NormalizedCollectableScore, 5.0f);
    // 3 s x 80 x 2 = 480 and 5 points x 20 x 2 = 200, which gives the user score of 680.
    EXPECT_FLOAT_EQ(Scores().DurationScore(), 3.0f * 80.0f * 2.0f);
    EXPECT_FLOAT_EQ(Scores().CollectableScore(), 5.0f * 20.0f * 2.0f);
    EXPECT_FLOAT_EQ(Scores().UserScore(), 680.0f);
    EXPECT_FLOAT_EQ(Scores().MaxPossibleScore(), 200.0f);
    EXPECT_EQ(Scores().GatesPassed, 1);
}

TEST_F(ScoreKeeperTest, TheWatchedVideoMultiplierRoundsUp) {
    auto config = DiContainer::Resolve<ConfigService>();
    // 7 x 2 = 14 needs no rounding; 7 x 1.5 = 10.5 has to become 11.
    for (auto [multiplier, expected] : {std::pair{2.0f, 14}, std::pair{1.5f, 11}}) {
        SCOPED_TRACE(multiplier);
        auto tuning = std::make_shared<GameplayConfigBase>(GameplayTuning::ConfigBase());
        tuning->WatchAdGemMultiplierBase = multiplier;
        // The tuning is replaced before the level is entered, so each pass plays under its own
        // multiplier.
        config->GameplayConfigBase = tuning;
        DescribeLevel(true);
        Enter();
        Scores().RegisterScore(Level()->Commanders[0].Get(), 7);
        EXPECT_FLOAT_EQ(Scores().ActiveMultiplier(), multiplier);
        // This only previews the multiplied score. ApplyMultiplier then makes it the commander's
        // actual score.
        EXPECT_EQ(Scores().GetCollectableScoreAfterMultiplier(), expected);
        Scores().ApplyMultiplier();
        EXPECT_EQ(Scores().GetScore(), expected);
        // Leaving the level clears the entries, so the next pass starts its 7 points from zero.
        gameplay->ExitGameplay();
        Step(2);
    }
}

TEST_F(ScoreKeeperTest, UnknownCommandersAndLevelsWithoutAUserAreIgnored) {
    DescribeLevel(false);
    Enter();
    CommanderInstanceBase* cpu = Level()->Commanders[0].Get();
    Scores().DamageApplied(nullptr);
    Scores().RegisterScore(nullptr, 3);
    // The prototype is a real commander but has no entry in this level, so it has to be ignored
    // just as null is.
    Scores().DamageApplied(commanderPrototype);
    Scores().RegisterScore(commanderPrototype, 3);
    EXPECT_EQ(Scores().GetScore(commanderPrototype), 0);
    EXPECT_EQ(Scores().GetScore(), 0);
    EXPECT_EQ(Scores().GetCollectableScoreAfterMultiplier(), 0);
    // With no user in the level there is no score to multiply or store, and both calls have to
    // pass without effect.
    Scores().ApplyMultiplier();
    Scores().WriteScoreToDisc(commanderPrototype);
    // This commander does belong to the level; its zero shows that the ignored points were not
    // credited to someone else.
    EXPECT_EQ(Scores().GetScore(cpu), 0);
    EXPECT_FLOAT_EQ(Scores().UserScore(), 0.0f);
    EXPECT_TRUE(store->Writes().empty());
    // Outside a level the keeper holds no entries at all.
    gameplay->ExitGameplay();
    Step(2);
    Scores().RegisterScore(cpu, 1);
    EXPECT_EQ(Scores().GetScore(), 0);
}

} // namespace
} // namespace GameplayTest

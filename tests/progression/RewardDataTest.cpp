// Reward and chest records as the designer data authors them: every data
// asset class reads from an entities database, and the content's rewards and
// chests come to life from it.
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "progression/AscensionRewardData.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/RandomTagsCurrencyReward.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "progression/rewards/TimerTrunk.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RewardDataTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// Feeds one JSON text to both tests, each with a fresh World, so an edit to a record can shift
// expectations in either. The first test loads the text into the store, checks the typed records,
// sets a content so that rewards are built from them, and then saves two chests to see their keys.
// The second runs the reference validator over the same text. The record gold_bad has a minimum
// above its maximum, and the first test expects the log line this causes.
constexpr const char* Database = R"({
  "_tagData": [{"type": "TagDataAsset", "_data": {"_id": "gem"}}],
  "_rewardData": [
    {"type": "CurrencyRewardDataAsset", "_data": {"_id": "gold_small", "_currencyId": "gold", "_min": 10, "_max": 20}},
    {"type": "CurrencyRewardDataAsset", "_data": {"_id": "gold_bad", "_currencyId": "gold", "_min": 30, "_max": 20}},
    {"type": "RandomTagsCurrencyRewardDataAsset", "_data": {"_id": "gems_any", "_min": 1, "_max": 3,
      "_allowUnobtained": true, "_tagConsumerData": {"_targetTagIds": ["gem"], "_targetAll": false}}},
    {"type": "GachaRewardDataAsset", "_data": {"_id": "gacha_day_1", "_isContentSpecific": true, "_gachaSlots": [
      {"_gachaItems": [{"_rewardId": "gold_small", "_weight": 3}, {"_rewardId": "gems_any", "_weight": 1}]},
      {"_gachaItems": [null, {"_rewardId": "gold_small", "_weight": 1}]}]}}
  ],
  "_ascensionRewardData": [
    {"type": "AscensionRewardDataAsset", "_data": {"_id": "ascension_day_1", "_ascensionRewardGroups": [
      {"_ascensionScoreRequired": 0, "_rewardIds": ["gold_small"]},
      {"_ascensionScoreRequired": 100, "_rewardIds": ["gacha_day_1"]}]}}
  ],
  "_timedRewardData": [
    {"type": "TimerTrunkDataAsset", "_data": {"_id": "chest", "_rewardId": "gold_small",
      "_durationInSeconds": 14400, "_initialDurationInSeconds": 1.5}},
    {"type": "ShowcaseTimerTrunkDataAsset", "_data": {"_id": "showcase", "_rewardId": "gacha_day_1",
      "_durationInSeconds": 28800, "_initialDurationInSeconds": 600, "_isContentSpecific": false,
      "_unlockStageId": "stage_3"}}
  ]
})";

TEST(RewardDataTest, EveryRewardAndChestAssetReadsFromTheEntitiesDatabaseAndComesToLife) {
    World world;
    auto database = EntitiesDatabase::FromText(Database, "rewards.json");
    ASSERT_NE(database, nullptr);
    // gtest evaluates the streamed message only when the check fails, so front() is not called on
    // an empty list here.
    EXPECT_TRUE(database->problems().empty()) << database->problems().front();
    // The load has to be complete on return, since the lines below read the store without waiting
    // for it.
    ASSERT_TRUE(database->Load(world.store).IsCompletedSuccessfully());

    // Records are stored under their array's record type, never their class.
    auto gacha = std::dynamic_pointer_cast<GachaRewardData>(world.store->GetData<IRewardData>("gacha_day_1"));
    ASSERT_NE(gacha, nullptr);
    EXPECT_TRUE(gacha->isContentSpecific());
    ASSERT_EQ(gacha->gachaSlots().size(), 2u);
    EXPECT_EQ(gacha->gachaSlots()[0]->gachaItems()[1]->rewardId(), "gems_any");
    EXPECT_EQ(gacha->gachaSlots()[0]->gachaItems()[0]->randomWeight(), 3);
    // The null keeps its place at index 0 and gold_small stays at index 1. Dropping nulls while
    // reading would shift the items behind them.
    EXPECT_EQ(gacha->gachaSlots()[1]->gachaItems()[0], nullptr) << "an authored null item stays empty";
    auto tagged = world.store->GetData<IRewardData>("gems_any");
    ASSERT_NE(std::dynamic_pointer_cast<RandomTagsCurrencyRewardData>(tagged), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<RandomTagsCurrencyRewardData>(tagged)->allowUnobtained());
    auto chest = std::dynamic_pointer_cast<TimerTrunkData>(world.store->GetData<ITimedRewardData>("chest"));
    ASSERT_NE(chest, nullptr);
    // Durations are authored in seconds and read back in milliseconds, and the fraction survives:
    // 1.5 becomes 1500.
    EXPECT_EQ(chest->initialDuration(), 1500);
    EXPECT_EQ(chest->duration(), 4 * 3600 * 1000);
    // The chest record has no _isContentSpecific field, so true is what a missing field reads as.
    // The showcase record below authors false.
    EXPECT_TRUE(chest->isContentSpecific());
    auto showcase =
        std::dynamic_pointer_cast<ShowcaseTimerTrunkData>(world.store->GetData<ITimedRewardData>("showcase"));
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->unlockStageId(), "stage_3");
    EXPECT_FALSE(showcase->isContentSpecific());

    // Emptied after loading, so the exact log comparison below covers just what setting the
    // content and looking up rewards writes.
    world.log->entries.clear();
    world.SetContent("mg01");

    // Four records from _rewardData plus the ascension make five. gold_bad counts too, because its
    // bad range is logged but does not stop the reward from being built. The two chests are not
    // part of this registry.
    EXPECT_EQ(world.rewardManager->rewardCount(), 5u);
    EXPECT_NE(std::dynamic_pointer_cast<CurrencyReward>(world.Reward("gold_small")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<RandomTagsCurrencyReward>(world.Reward("gems_any")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GachaReward>(world.Reward("gacha_day_1")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AscensionReward>(world.Reward("ascension_day_1")), nullptr);
    EXPECT_EQ(world.log->entries,
              std::vector<std::string>{"DataException: Invalid amount in CurrencyRewardData min: 30, max: 20"})
        << "an authored range is checked when its reward is built";

    // Chests are fetched through the entity loader, by entity interface and record interface, not
    // through the reward manager.
    auto trunk = world.loader->LoadEntity<ITimedReward, ITimedRewardData>("chest").Result();
    EXPECT_NE(std::dynamic_pointer_cast<TimerTrunk>(trunk), nullptr);
    auto showcaseTrunk = world.loader->LoadEntity<ITimedReward, ITimedRewardData>("showcase").Result();
    EXPECT_NE(std::dynamic_pointer_cast<ShowcaseTimerTrunk>(showcaseTrunk), nullptr);

    // Each chest puts its state into the saved data first, and SerializeSavedData then writes it
    // to the serializer, so the keys can be checked only after both steps.
    trunk->timedRewardSavedData()->Save();
    showcaseTrunk->timedRewardSavedData()->Save();
    world.savedDataManager->SerializeSavedData();
    EXPECT_EQ(world.serializer->stored.count("mg01_chest"), 1u) << "a content's chest is saved per content";
    EXPECT_EQ(world.serializer->stored.count("showcase"), 1u) << "a chest authored as global is saved once";
}

TEST(RewardDataTest, RecordsNameTheRewardsTagsAndCurrenciesTheyUse) {
    World world;
    auto database = EntitiesDatabase::FromText(Database, "rewards.json");
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->Load(world.store).IsCompletedSuccessfully());

    // The validator knows just the databases it is given, so an id defined anywhere else counts as
    // dangling.
    EntitiesDatabaseValidator validator({database});
    std::vector<std::string> dangling;
    for (const auto& reference : validator.FindDanglingReferences())
        dangling.push_back(reference.Text());
    // The wallet's records belong to the economy's data, not to this database.
    EXPECT_EQ(dangling.size(), 2u);
    // The two lines come from gold_small and gold_bad, which both name gold. The tag, gacha,
    // ascension and chest references resolve inside this text, and the showcase's stage_3, though
    // no record here has that id, is not reported.
    for (const std::string& line : dangling)
        EXPECT_NE(line.find("_currencyId names 'gold'"), std::string::npos) << line;
}

} // namespace RewardDataTest

// The reward registry per content: what a content set registers, what
// clearing it leaves, which entity answers an id, and the manager's own
// life cycle.
#include "progression/AscensionRewardData.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/RewardManager.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RewardManagerTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// Exercises the reward registry through a World: tests put records in the store, set or clear a
// content, and ask which reward answers an id. Setting a content builds the stored records and
// registers the results, and clearing it empties the registry. Records must therefore be added
// before the content is set, and again after a clear. Rewards can also arrive directly or through
// the entity cache. The manager hears of all this by subscription, which Load starts and Cleanup
// ends.
class RewardManagerTest : public ::testing::Test {
protected:
    // The rewards of one content: one of each kind.
    void AddContentRewards() {
        world.AddRecords<IRewardData>({
            std::make_shared<CurrencyRewardData>("gold_small", "gold", 10, 20),
            std::make_shared<GachaRewardData>(
                "gacha", std::vector<std::shared_ptr<GachaSlot>>{std::make_shared<GachaSlot>(
                             std::vector<std::shared_ptr<GachaItem>>{std::make_shared<GachaItem>("gold_small", 1)})}),
            std::make_shared<ScriptedRewardData>("scripted"),
        });
        // Goes in under its own record type, so the content holds three reward records and one
        // ascension, which gives the count of 4 used below.
        world.AddRecords<AscensionRewardData>({std::make_shared<AscensionRewardData>(
            "ascension_day_1", std::vector<AscensionRewardGroup>{AscensionRewardGroup(0, {"gold_small"})})});
    }

    World world;
};

TEST_F(RewardManagerTest, SettingAContentRegistersEachRewardRecordAsItsKindOfReward) {
    AddContentRewards();
    EXPECT_EQ(world.rewardManager->rewardCount(), 0u) << "nothing before the content is set";

    world.SetContent("mg01");

    EXPECT_EQ(world.rewardManager->rewardCount(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<CurrencyReward>(world.Reward("gold_small")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<GachaReward>(world.Reward("gacha")), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ScriptedReward>(world.Reward("scripted")), nullptr);
    auto ascension = std::dynamic_pointer_cast<AscensionReward>(world.Reward("ascension_day_1"));
    ASSERT_NE(ascension, nullptr) << "the manager installs how ascension records build their reward";
    EXPECT_EQ(ascension->instanceId(), "ascension_day_1");
    // Both lookups return the same object, so the manager registers the cached entity and does not
    // build a second one.
    EXPECT_EQ(world.entityCache->GetEntity<IReward>("gacha"), world.Reward("gacha")) << "one entity per record";
    EXPECT_TRUE(world.log->entries.empty()) << world.log->entries.front();
}

TEST_F(RewardManagerTest, ClearingTheContentEmptiesTheRegistryUntilTheNextContentRegistersItsOwn) {
    AddContentRewards();
    world.SetContent("mg01");

    world.ClearContent();

    EXPECT_EQ(world.rewardManager->rewardCount(), 0u);
    for (const std::string id : {"gold_small", "gacha", "ascension_day_1"}) {
        // A lookup of an unknown id returns null and logs one line instead of throwing. The count
        // below relies on this being the only lookup of that id so far.
        EXPECT_EQ(world.Reward(id), nullptr);
        EXPECT_EQ(world.log->Count("RewardNotFoundException: Reward id: " + id + " not found"), 1u);
    }

    world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("event_gems", "gems", 1, 1)});
    world.SetContent("ev01");
    // The count is 1 and not 5: the four records of the previous content are not built again.
    EXPECT_EQ(world.rewardManager->rewardCount(), 1u);
    EXPECT_NE(world.Reward("event_gems"), nullptr);
    EXPECT_EQ(world.Reward("gold_small"), nullptr) << "the last content's rewards are gone for good";
}

TEST_F(RewardManagerTest, TheRewardRegisteredLastAnswersItsIdAndOtherEntitiesAreIgnored) {
    // Both twins are built from one record and so share an id, which lets registration order alone
    // decide which of them answers.
    auto record = std::make_shared<ScriptedRewardData>("twin");
    auto first = std::make_shared<ScriptedReward>(record, std::make_shared<Script>());
    auto second = std::make_shared<ScriptedReward>(record, std::make_shared<Script>());
    auto other = std::make_shared<ScriptedReward>(std::make_shared<ScriptedRewardData>("other"),
                                                  std::make_shared<Script>());

    // second comes after first and replaces it under the same id, so three rewards leave two
    // entries.
    world.rewardManager->RegisterRewards({first, other, second});
    EXPECT_EQ(world.Reward("twin"), second);
    EXPECT_EQ(world.Reward("other"), other);

    world.AddCurrencies({{"gold", {"coin"}}});
    EXPECT_EQ(world.rewardManager->rewardCount(), 2u) << "a currency joining the cache is no reward";
    // No direct call to the manager here: adding the entity to the cache is enough to register it,
    // and first takes the id back from second.
    world.entityCache->AddEntity(first);
    EXPECT_EQ(world.Reward("twin"), first) << "announced by the entity cache, registered again";
}

TEST_F(RewardManagerTest, ARecordThatFailsToBuildIsReportedAndTheOthersStillRegister) {
    // The last argument makes building this reward fail. It is added ahead of fine, which still
    // has to register.
    world.AddRecords<IRewardData>({std::make_shared<ScriptedRewardData>("broken", std::make_shared<Script>(), true),
                                   std::make_shared<ScriptedRewardData>("fine")});

    world.SetContent("mg01");

    EXPECT_NE(world.Reward("fine"), nullptr);
    // One line is logged for the whole content, with the text of the failed build at its end.
    EXPECT_EQ(world.log->Count("DataException: [RewardManager][OnSetContent] Not every reward of the content could "
                               "be loaded: cannot build broken"),
              1u);
}

TEST_F(RewardManagerTest, CleanupDropsTheRegistryAndStopsListening) {
    AddContentRewards();
    world.SetContent("mg01");
    world.rewardManager->Cleanup();

    EXPECT_EQ(world.rewardManager->rewardCount(), 0u);
    EXPECT_EQ(world.Reward("gold_small"), nullptr);
    // The cycle is repeated in full, with the records added again, so a count of 0 comes from the
    // lost subscription and not from an empty store.
    world.ClearContent();
    AddContentRewards();
    world.SetContent("mg01");
    EXPECT_EQ(world.rewardManager->rewardCount(), 0u) << "no longer subscribed";

    // Cleanup is not final, as Load subscribes the manager again. An empty callback is accepted.
    world.rewardManager->Load({});
    world.rewardManager->Load({});
    // Loading does not fetch the content that was set in the meantime, so the content is cleared
    // and set once more to have its rewards registered.
    world.ClearContent();
    AddContentRewards();
    world.SetContent("mg01");
    EXPECT_EQ(world.rewardManager->rewardCount(), 4u) << "loaded again (twice): one subscription each";
}

TEST(RewardManagerLoadTest, LoadCallsBackWithTheManagerItself) {
    World world;
    auto manager = std::make_shared<RewardManager>(world.events, world.loader);
    IService* loaded = nullptr;
    // The callback has to run before Load returns, because its result is checked on the next line.
    manager->Load([&](IService& service) { loaded = &service; });
    EXPECT_EQ(loaded, manager.get());
    // Ends the subscription to the world's events that Load started, before the manager and the
    // world go out of scope.
    manager->Cleanup();
}

} // namespace RewardManagerTest

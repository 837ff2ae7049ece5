// The game's store-card, rarity-progression, leaderboard-reward and
// achievement records: the entities they build from the static data, and
// the leaderboard's prize images.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/UpgradeableCurrencyData.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/JsonRecord.h"
#include "game/content/GameRecords.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/IStageData.h"
#include "idle/RarityData.h"
#include "idle/StageData.h"
#include "idle/StaticDataManager.h"

namespace {

using namespace Ticwork;
using namespace Ticwork::Cindervale;

// Indices 0 to 2 have names of their own. From 3 on, the tested cases fit a number two below the
// index: 3 gives generic_1 and 6 gives generic_4.
TEST(LeaderBoardRewardsTest, BandIndicesNameTheirPresentsAndEveryOtherIndexTheLastGenericOne) {
    struct Case {
        int index;
        const char* image;
    };
    // The cases sit on the edges: 7 is where the numbering reaches generic_5, and -1 and 1000 show
    // that an index out of range on either side gets that same image instead of an empty name or a
    // failure.
    for (const Case& c : {Case{0, "ui_icon_present_gold"}, Case{1, "ui_icon_present_silver"},
                          Case{2, "ui_icon_present_bronze"}, Case{3, "ui_icon_present_generic_1"},
                          Case{6, "ui_icon_present_generic_4"}, Case{7, "ui_icon_present_generic_5"},
                          Case{-1, "ui_icon_present_generic_5"}, Case{1000, "ui_icon_present_generic_5"}})
        EXPECT_EQ(LeaderBoardRewards::GetRankPrizeImage(c.index), c.image) << c.index;
}

// Both ends of a band count as inside it, and the bands are tried in the order of the vector, so
// their order in the data decides who wins where they overlap.
TEST(LeaderBoardRewardsTest, APositionTakesTheImageOfTheFirstBandHoldingIt) {
    // The third band starts at 5, inside the second one's 2 to 10, so positions 5 to 10 belong to
    // both. Position 7 below tells which of them is taken.
    auto data = std::make_shared<LeaderBoardRewardsData>(
        "board", std::vector<LeaderBoardRewardsRankData>{{"first", 1, 1, {"r_gold"}},
                                                          {"top ten", 2, 10, {"r_silver"}},
                                                          {"overlap", 5, 20, {"r_bronze"}}});
    // No container is handed over: this entity is built from its own record alone, unlike the
    // store card further down, which needs the static-data store.
    auto entity = data->Create<LeaderBoardRewards>(nullptr);
    ASSERT_TRUE(entity.IsCompletedSuccessfully());
    std::shared_ptr<LeaderBoardRewards> board = entity.Result();
    EXPECT_EQ(board->instanceId(), "board");
    EXPECT_EQ(board->staticDataId(), "board");
    EXPECT_EQ(board->GetPrizeImageFromPosition(1), "ui_icon_present_gold");
    EXPECT_EQ(board->GetPrizeImageFromPosition(7), "ui_icon_present_silver");
    EXPECT_EQ(board->GetPrizeImageFromPosition(15), "ui_icon_present_bronze");
    // 21 is one past the last band and 0 one before the first. Both give an empty string, not the
    // generic present GetRankPrizeImage falls back to.
    EXPECT_EQ(board->GetPrizeImageFromPosition(21), "");
    EXPECT_EQ(board->GetPrizeImageFromPosition(0), "");
}

TEST(StoreCardSavedDataTest, PurchasesCountUpAndTheJsonKeepsTheFieldNames) {
    StoreCardSavedData card("card_ruby", 0);
    card.Purchase();
    card.Purchase();
    EXPECT_EQ(card.purchaseCount(), 2);
    // The names in the dumped text are part of the saved format, so renaming a field of the class
    // shows up here.
    const std::string text = Engine::Json::Dump(Engine::Json::ToJson(card));
    EXPECT_NE(text.find("\"_id\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"_purchaseCount\""), std::string::npos) << text;
}

// A static-data store with a stage, a rarity, a currency and one card.
class RecordEntitiesTest : public ::testing::Test {
protected:
    // The pieces are built in the order they depend on each other: the pools feed the event
    // manager, which the store takes. The store is loaded before the records go in.
    void SetUp() override {
        auto pools = std::make_shared<EventPools>(2);
        events = std::make_shared<EventManager>(pools);
        staticData = std::make_shared<StaticDataManager>(events);
        staticData->Load(nullptr);
        container = std::make_shared<DependencyContainer>();
        // Bound under the interface, which is how the entities' creation asks for it; the failure
        // test at the end uses a container without this binding.
        container->Bind<IStaticDataManager>(staticData);
        Add<IStageData>(std::make_shared<StageData>("day1", "leaves", 0, std::vector<std::string>{}, std::vector<GoalDataSequence>{}, 0, ""));
        Add<IRarityData>(std::make_shared<RarityData>("shrd_character_rare", 10));
        // The card names the rarity added just above, and it is the only currency record the store
        // holds. Any other card id is therefore one without a record.
        Add<IUpgradeableCurrencyData>(
            std::make_shared<UpgradeableCurrencyData>("card_ruby", "shrd_character_rare", false, true,
                                                      std::vector<UpgradeLevelData>{},
                                                      std::vector<std::shared_ptr<ModifierData>>{}, 0,
                                                      std::vector<std::string>{}));
    }
    // T is the interface the record is filed under and must be written out; R is deduced from the
    // argument. A failed assertion leaves only this helper, so the remaining adds still run, but
    // the test body is then skipped.
    template <class T, class R>
    void Add(std::shared_ptr<R> record) {
        auto added = staticData->AddData<T>(std::move(record));
        ASSERT_TRUE(added.IsCompletedSuccessfully());
    }

    std::shared_ptr<EventManager> events;
    std::shared_ptr<StaticDataManager> staticData;
    std::shared_ptr<DependencyContainer> container;
};
// The records are not announced: no event is pooled, so each add reports that.

TEST_F(RecordEntitiesTest, AStoreCardIsFoundByItsStageAndLeavesOutCardsWithoutARecord) {
    // The card without a record comes first, so skipping it must not end the search before
    // "card_ruby" is reached.
    StoreCardData data("cards_day1", "day1", {"card_missing", "card_ruby"});
    auto entity = data.Create<StoreCard>(container);
    ASSERT_TRUE(entity.IsCompletedSuccessfully());
    std::shared_ptr<StoreCard> card = entity.Result();
    EXPECT_EQ(card->instanceId(), "cards_day1");
    EXPECT_EQ(card->staticDataId(), "day1");
    ASSERT_EQ(card->upgradeableCurrencyDatas().size(), 1u);
    EXPECT_EQ(card->upgradeableCurrencyDatas()[0]->id(), "card_ruby");
}

TEST_F(RecordEntitiesTest, AnAchievementWithoutAPlatformIdGivesAnEmptyOne) {
    AchievementData named("ach_day1", "day1", "CgkI_day1");
    // Both achievements point at "day1" because that is the only stage the fixture adds; they
    // differ in their own id and the platform id.
    AchievementData unnamed("ach_day2", "day1", "");
    auto first = named.Create<Achievement>(container);
    auto second = unnamed.Create<Achievement>(container);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result()->staticDataId(), "day1");
    EXPECT_EQ(first.Result()->platformId(), "CgkI_day1");
    EXPECT_EQ(second.Result()->platformId(), "");
}

TEST_F(RecordEntitiesTest, ARarityProgressionIsFoundByItsRarityAndPricesEachPurchase) {
    StoreCardRarityProgressionData data("rare_price", "shrd_character_rare", "coins", 100, 25);
    auto entity = data.Create<StoreCardRarityProgression>(container);
    ASSERT_TRUE(entity.IsCompletedSuccessfully());
    EXPECT_EQ(entity.Result()->staticDataId(), "shrd_character_rare");
    // The fixture adds no record for "coins". The creation still completes and the currency data
    // is null, so a caller has to allow for that.
    EXPECT_EQ(entity.Result()->currencyData(), nullptr);
    EXPECT_EQ(entity.Result()->Price(0), 100);
    // The price is the base plus the step for each earlier purchase: 100 + 3 * 25 = 175, and the
    // first one costs the plain 100.
    EXPECT_EQ(entity.Result()->Price(3), 175);
}

TEST(GameRecordsFailureTest, WithoutAStaticDataStoreTheCreationFailsWithAClearError) {
    // The card list is empty, so the failure cannot come from a card id that was not found.
    StoreCardData data("cards_day1", "day1", {});
    auto entity = data.Create<StoreCard>(std::make_shared<DependencyContainer>());
    // The failure arrives through the returned task; Create itself returns normally.
    ASSERT_TRUE(entity.IsFaulted());
}

} // namespace

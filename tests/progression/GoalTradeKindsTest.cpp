// The goal kinds that count trades, over the small content plus its trades
// (real trade entities priced by the real currency manager): which trades a
// kind listens to, what each exchange adds, what its activation check logs,
// its description, and the kinds in a stage's goal slots.
#include "progression/goals/TradeGoals.h"

#include "economy/Trade.h"
#include "economy/TradeData.h"
#include "idle/EntitiesDatabaseValidator.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GoalTradeKindsTest {

using namespace Ticwork;
using namespace GoalTestSupport;

using RecordFactory = std::function<std::shared_ptr<GoalData>()>;

// Listened() reports ids in cache order and the test rows compare that list exactly, so the order
// here matters as much as the members. StartWorld also takes its size as the number of trades the
// loader has to build.
const Lines AllTrades = {"scales_for_pearls", "pearls_for_scales", "market"};

// What a trade world adds to a goal world: the trade records, the trades built
// through the loader, and making a trade as the merchant does.
class TradeGoalKindsTest : public ::testing::Test {
protected:
    // A world on `serializer` (a new one the first time) with both databases,
    // the content set, `extra` goal records added, the trades built (unless
    // told otherwise) and the player holding 100 scales and 10 pearls.
    void StartWorld(const std::vector<std::shared_ptr<IGoalData>>& extra = {}, bool withTrades = true) {
        // make_unique constructs the new world before the old one in this member is destroyed, so
        // a test that starts a second world resets `world` first, as the row loop and Stop() do.
        world = std::make_unique<GoalWorld>(serializer);
        // Held by the fixture so that it outlives the world. The next StartWorld hands it on, and
        // the new world finds what the earlier one stored; resetting this member beforehand gives
        // a blank game instead.
        serializer = world->serializer;
        EXPECT_EQ(world->LoadDatabase(), Lines{});
        EXPECT_EQ(world->LoadDatabase(TradeDatabase), Lines{});
        if (!extra.empty())
            world->AddRecords<IGoalData>(extra);
        world->SetContent("main");
        if (withTrades) {
            EXPECT_EQ((world->loader->LoadAllEntitiesOfType<ITrade, ITradeData>().Result().size()), AllTrades.size());
        }
        world->Give("scales", 100);
        world->Give("pearls", 10);
        // Setup may log on its own account. Emptying the log here lets a test compare the whole
        // list with just what it caused itself.
        world->log->entries.clear();
    }

    // The trade of that record id, built through the loader when it is not yet.
    std::shared_ptr<ITrade> Trade(const std::string& id) {
        // The cached trade has to be preferred: goals subscribe to one trade instance, and
        // Listened() walks the cached instances.
        if (std::shared_ptr<ITrade> cached = world->entityCache->GetEntity<ITrade>(id))
            return cached;
        return world->loader->LoadEntity<ITrade, ITradeData>(id).Result();
    }

    // Picks an offer for the trade and makes it; false when no exchange was sent.
    bool Make(const std::string& tradeId) {
        std::shared_ptr<ITrade> trade = Trade(tradeId);
        // An offer has to be calculated before MakeTrade, which otherwise only logs a warning and
        // sends no exchange. A trade that cannot be built or finds no offer ends here with false.
        if (!trade || !trade->CalculateCurrencyAmounts(7))
            return false;
        // Success is read from the wallet: the exchange took place if the player holds less of the
        // input currency afterwards. The input amount is asked for once the offer exists, so that
        // the balance compared is that of the currency this offer takes.
        const double before = world->Currency(trade->inputCurrencyAmount().currencyId())->Get();
        trade->MakeTrade();
        return world->Currency(trade->inputCurrencyAmount().currencyId())->Get() < before;
    }

    // The cached trades, in cache order, that a handler of MakeExchangePlayerEvent listens to.
    Lines Listened() const {
        Lines ids;
        for (const std::shared_ptr<ITrade>& trade : world->entityCache->GetEntities<ITrade>())
            if (world->events->InstanceHandlers<MakeExchangePlayerEvent>(EventInstance(trade)) > 0)
                ids.push_back(trade->staticDataId());
        return ids;
    }

    GoalTerms terms;
    std::shared_ptr<MemorySerializer> serializer;
    std::unique_ptr<GoalWorld> world;
};

// ---- The kinds one by one ----------------------------------------------------------------

TEST_F(TradeGoalKindsTest, TradeKindsCountTheExchangesOfTheirTradesMadeWhileActive) {
    // One goal kind and what it must do: trades in `madeBefore` happen before the activation and
    // must leave the progress at 0, trades in `made` happen after it, and `progress` is how many
    // of those belong to the goal.
    struct Row {
        const char* name;
        RecordFactory record;
        bool withTrades;
        Lines listened;
        std::vector<const char*> madeBefore;
        std::vector<const char*> made;
        double progress;
        Lines logs;
        const char* description;
    };
    const std::string noTrade = "no eligible trades detected in this content.";
    // Four exchanges, two of them on the scales trade: the goal for any trade ends at 4, the one
    // for scales_for_pearls at 2, the one for market at 1, and a goal without a matching trade at
    // 0.
    const std::vector<const char*> mixed = {"scales_for_pearls", "pearls_for_scales", "market", "scales_for_pearls"};
    // The amounts, 10 and 2.5, lie above the progress reached in each row. No goal completes, so a
    // subscription lasts through the whole of `made` and canClaim() stays false.
    const Row rows[] = {
        {"any trade: every trade, one per exchange; its term is shown as written",
         [] { return std::make_shared<MakeAnyTradeGoalData>("t", "coins_10", 10); },
         true,
         AllTrades,
         {"market", "pearls_for_scales"},
         mixed,
         4,
         {},
         "Trade {{0}} times at the market"},
        {"one trade: only its own exchanges count",
         [] { return std::make_shared<MakeTradeTypeGoalData>("t", "coins_10", "scales_for_pearls", 10); },
         true,
         {"scales_for_pearls"},
         {"scales_for_pearls"},
         mixed,
         2,
         {},
         "Ticwork.MakeTradeTypeGoalData"},
        {"another trade: only the market's exchange counts",
         [] { return std::make_shared<MakeTradeTypeGoalData>("t", "coins_10", "market", 2.5); },
         true,
         {"market"},
         {},
         mixed,
         1,
         {},
         "Ticwork.MakeTradeTypeGoalData"},
        {"a trade the content lacks",
         [] { return std::make_shared<MakeTradeTypeGoalData>("t", "coins_10", "nope", 10); },
         true,
         {},
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [MakeTradeTypeGoal][id: t]: " + noTrade},
         "Ticwork.MakeTradeTypeGoalData"},
        {"any trade, the trades built only after the activation: none is listened to",
         [] { return std::make_shared<MakeAnyTradeGoalData>("t", "coins_10", 10); },
         false,
         {},
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [MakeAnyTradeGoal][id: t]: " + noTrade},
         "Trade {{0}} times at the market"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GoalData> record = row.record();
        // The rows share the goal id `t`. With the old serializer a row could start from the
        // progress saved under that id by the row before.
        serializer.reset(); // a fresh game for each row
        StartWorld({record}, row.withTrades);
        std::shared_ptr<IGoal> goal = world->LoadGoal(record->id());
        ASSERT_NE(goal, nullptr);
        for (const char* id : row.madeBefore)
            EXPECT_TRUE(Make(id)) << id;
        world->log->entries.clear();

        goal->Activate();
        EXPECT_EQ(world->log->entries, row.logs);
        EXPECT_EQ(goal->currentProgression(), 0) << "no initial progress: earlier trades are not counted";
        // Asked before the next trades are made, because in the row without trades Make() is what
        // puts them in the cache. The progress of 0 then shows that the goal does not pick them up
        // later.
        EXPECT_EQ(Listened(), row.listened);
        for (const char* id : row.made)
            EXPECT_TRUE(Make(id)) << id;
        EXPECT_EQ(goal->currentProgression(), row.progress);
        EXPECT_EQ(goal->targetProgression(), record->amount());
        EXPECT_FALSE(goal->canClaim());
        EXPECT_EQ(goal->ToString(), row.description);
        goal->Cleanup(world->entityCache);
        EXPECT_EQ(Listened(), Lines{});
        world.reset();
    }
}

// With a target of 2, the second market exchange completes the goal. The third is made to show
// that a completed goal no longer counts, so the progress has to stay at 2 and not reach 3.
TEST_F(TradeGoalKindsTest, ATradeGoalCountsOnlyTradesMadeAndListensNoMoreOnceComplete) {
    StartWorld({std::make_shared<MakeTradeTypeGoalData>("t", "coins_10", "market", 2)});
    std::shared_ptr<IGoal> goal = world->LoadGoal("t");
    goal->Activate();

    // Called on the trade directly, since Make() would calculate an offer first and the refused
    // attempt could not be seen.
    Trade("market")->MakeTrade();
    EXPECT_EQ(world->log->entries, Lines{"Warning: Invalid attempt to call MakeTrade() on Trade id market"});
    EXPECT_EQ(goal->currentProgression(), 0) << "a trade without an offer sends no exchange";

    ASSERT_TRUE(Make("market"));
    ASSERT_TRUE(Make("market"));
    EXPECT_TRUE(goal->canClaim());
    EXPECT_EQ(goal->normalizedProgress(), 1.0f);
    EXPECT_EQ(Listened(), Lines{}) << "the completing exchange dropped the subscription while being dispatched";
    // Asserting that this exchange went through matters: if it had failed, an unchanged progress
    // would prove nothing about the subscription.
    ASSERT_TRUE(Make("market"));
    EXPECT_EQ(goal->currentProgression(), 2);
    goal->Cleanup(world->entityCache);
}

// ---- Trade goals in a stage's slots -----------------------------------------------------

class TradeGoalsInAStageTest : public TradeGoalKindsTest {
protected:
    // Runs after tests that have already called Stop() too, or failed before a stage existed,
    // which is why Stop() copes with empty pointers.
    void TearDown() override { Stop(); }

    // The game starts: slot 0 plays any trade then the scales trade, slot 1 a
    // longer goal on the scales trade.
    void Start() {
        StartWorld({std::make_shared<MakeTradeTypeGoalData>("scales_long", "gems_5", "scales_for_pearls", 5)});
        stage = std::make_shared<TestStage>(
            *world, "stage_1",
            std::vector<GoalDataSequence>{GoalDataSequence({"trade_any", "trade_scales"}),
                                          GoalDataSequence({"scales_long"})});
        journal = std::make_unique<GoalJournal>(*world->events);
    }
    // The game closes: the stage lets its goals go and the records are flushed.
    void Stop() {
        // The order matters. The journal was built on the world's bus and goes first, the stage
        // needs the world's entity cache to clean up, and the world goes last.
        journal.reset();
        if (stage)
            stage->Cleanup(world->entityCache);
        stage.reset();
        world.reset();
    }
    std::shared_ptr<IGoal> Goal(size_t slot, size_t position) const { return stage->goals()[slot][position]; }

    std::shared_ptr<TestStage> stage;
    std::unique_ptr<GoalJournal> journal;
};

// Exchanges by slot: trade_any takes the first two and is complete at 2, so the third counts for
// scales_long alone. After the claim trade_scales starts at 0, and the fourth exchange moves
// scales_long to 3 and trade_scales to 1.
TEST_F(TradeGoalsInAStageTest, GoalsOfBothSlotsCountOneExchangeAndTheNextGoalCountsOnlyLaterTrades) {
    Start();
    stage->Initialize();
    ASSERT_TRUE(Make("scales_for_pearls"));
    ASSERT_TRUE(Make("pearls_for_scales"));
    ASSERT_TRUE(Make("scales_for_pearls"));
    stage->ClaimGoal(Goal(0, 0));
    ASSERT_TRUE(Make("scales_for_pearls"));

    EXPECT_EQ(journal->lines, (Lines{
                                  "create trade_any 2",
                                  "create scales_long 5",
                                  "progress trade_any 1 -> 1",
                                  "progress scales_long 1 -> 1",
                                  "progress trade_any 1 -> 2",
                                  "progress scales_long 1 -> 2",
                                  "granted coins_10",
                                  "claim trade_any coins+10",
                                  "create trade_scales 3",
                                  "progress scales_long 1 -> 3",
                                  "progress trade_scales 1 -> 1",
                              }));
    EXPECT_EQ(stage->savedRecord()->IndexOf(0), 1);
    EXPECT_EQ(Listened(), Lines{"scales_for_pearls"});
}

// The market trade brings trade_any to 1 of 2 before the restart; one more exchange afterwards
// completes it only if the saved 1 was restored. The goal of slot 1 ignores both trades, as
// neither is scales_for_pearls.
TEST_F(TradeGoalsInAStageTest, ATradeGoalComesBackAfterARestartWithItsProgressAndCountsOn) {
    Start();
    stage->Initialize();
    ASSERT_TRUE(Make("market"));
    Stop();

    Start();
    stage->Initialize();
    EXPECT_EQ(journal->lines, Lines{}) << "saved targets: nothing is created, and no progress is recounted";
    EXPECT_EQ(Goal(0, 0)->currentProgression(), 1);
    EXPECT_EQ(Goal(0, 0)->targetProgression(), 2);
    ASSERT_TRUE(Make("pearls_for_scales"));
    EXPECT_TRUE(Goal(0, 0)->canClaim());
    EXPECT_EQ(Goal(1, 0)->currentProgression(), 0);
}

// ---- Records ----------------------------------------------------------------------------

TEST_F(TradeGoalKindsTest, TradeGoalAssetsReadFromTheEntitiesDatabaseAndBuildTheirKinds) {
    StartWorld();
    struct Case {
        const char* id;
        Engine::TypeId recordClass;
        Engine::TypeId goalClass;
        double amount;
        const char* rewardId;
    };
    const Case cases[] = {
        {"trade_any", Engine::Types::Of<MakeAnyTradeGoalData>(), Engine::Types::Of<MakeAnyTradeGoal>(), 2, "coins_10"},
        {"trade_scales", Engine::Types::Of<MakeTradeTypeGoalData>(), Engine::Types::Of<MakeTradeTypeGoal>(), 3,
         "gems_5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::shared_ptr<IGoalData> record = world->staticData->GetData<IGoalData>(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Engine::Types::OfObject(*record), c.recordClass);
        EXPECT_EQ(record->amount(), c.amount);
        EXPECT_EQ(record->rewardId(), c.rewardId);
        EXPECT_TRUE(record->isContentSpecific());
        std::shared_ptr<IGoal> goal = world->LoadGoal(c.id);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(Engine::Types::OfObject(*goal), c.goalClass);
        EXPECT_EQ(goal->instanceId(), c.id);
        EXPECT_EQ(goal->goalData(), record);
        EXPECT_EQ(world->LoadGoal(c.id), goal) << "one goal per record";
        goal->Cleanup(world->entityCache);
    }
    auto scales =
        std::dynamic_pointer_cast<MakeTradeTypeGoalData>(world->staticData->GetData<IGoalData>("trade_scales"));
    ASSERT_NE(scales, nullptr);
    EXPECT_EQ(scales->tradeId(), "scales_for_pearls");
    EXPECT_EQ(world->log->entries, Lines{});
}

TEST_F(TradeGoalKindsTest, AnAmountNotAboveZeroIsReportedByTheRecordAndTheGoalWhichIsClaimableAtOnce) {
    StartWorld();
    // Constructed after StartWorld, once the world's log is in place, because the records report a
    // bad amount from their constructors. Braced elements are evaluated left to right, which fixes
    // the order of the two lines expected below.
    const std::vector<std::shared_ptr<GoalData>> records = {
        std::make_shared<MakeAnyTradeGoalData>("a", "coins_10", 0),
        std::make_shared<MakeTradeTypeGoalData>("b", "coins_10", "market", -1),
    };
    EXPECT_EQ(world->log->entries,
              (Lines{"InvalidGoalDataException: [MakeAnyTradeGoalData][id: a]: Invalid amount for MakeAnyTradeGoalData",
                     "InvalidGoalDataException: [MakeTradeTypeGoalData][id: b]: Invalid amount for "
                     "MakeTradeTypeGoalData"}));
    world->AddRecords<IGoalData>({records[0], records[1]});
    world->log->entries.clear();
    std::shared_ptr<IGoal> any = world->LoadGoal("a");
    std::shared_ptr<IGoal> type = world->LoadGoal("b");
    EXPECT_EQ(world->log->entries,
              (Lines{"InvalidGoalDataException: [MakeAnyTradeGoal][id: a]: the amount from the goal data must be "
                     "greater or equal 0",
                     "InvalidGoalDataException: [MakeTradeTypeGoal][id: b]: the amount from the goal data must be "
                     "greater or equal 0"}));
    // A progress of 0 already meets a target of 0, so activation is enough to make the goal
    // claimable. Dividing would give 0/0 here, so a full bar of 1.0 has to be decided separately.
    any->Activate();
    EXPECT_TRUE(any->canClaim());
    EXPECT_EQ(any->normalizedProgress(), 1.0f);
    any->Cleanup(world->entityCache);
    type->Cleanup(world->entityCache);
}

TEST(TradeGoalRecordsTest, ATradeTypeGoalNamesItsTrade) {
    auto goals = EntitiesDatabase::FromText(Database, "goals.json");
    auto trades = EntitiesDatabase::FromText(TradeDatabase, "trades.json");
    ASSERT_NE(goals, nullptr);
    ASSERT_NE(trades, nullptr);
    // Both texts go into one validator, because the goals name trades that are recorded in the
    // other one.
    EXPECT_TRUE(EntitiesDatabaseValidator({goals, trades}).FindDanglingReferences().empty());

    // Record `a` names a missing trade and record `b` a missing reward, so both kinds of reference
    // are caught once.
    auto broken = EntitiesDatabase::FromText(R"({
      "_goalData": [
        {"type": "MakeTradeTypeGoalDataAsset", "_data": {"_id": "a", "_amount": 1, "_rewardId": "",
          "_tradeId": "nope_trade"}},
        {"type": "MakeAnyTradeGoalDataAsset", "_data": {"_id": "b", "_amount": 1, "_rewardId": "nope_reward"}}
      ]})",
                                             "broken.json");
    ASSERT_NE(broken, nullptr);
    Lines fields;
    for (const DanglingReference& reference : EntitiesDatabaseValidator({broken}).FindDanglingReferences())
        fields.push_back(reference.record.recordId + " " + reference.field + " " + reference.id);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (Lines{"a _tradeId nope_trade", "b _rewardId nope_reward"}));
}

} // namespace GoalTradeKindsTest

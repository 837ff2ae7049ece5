// The goal kinds that count events, one table per family over the same small
// content: which entities a kind listens to, what each event adds, what its
// activation checks log, and its description with the placeholders filled.
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/RewardGoals.h"
#include "progression/goals/UpgradeGoals.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GoalKindsTest {

using namespace Ticwork;
using namespace GoalTestSupport;

using RecordFactory = std::function<std::shared_ptr<GoalData>()>;

// Runs every table row in a world of its own: StartRow builds it and the goal, the test activates
// the goal and feeds it changes, and EndRow tears both down. Balances, dragon levels, listeners
// and log entries of one row therefore cannot reach the next.
class GoalKindsTest : public ::testing::Test {
protected:
    // A fresh content for one row: the database, the content set, the row's
    // record added and its goal built.
    std::shared_ptr<IGoal> StartRow(const RecordFactory& record) {
        world = std::make_unique<GoalWorld>();
        EXPECT_EQ(world->LoadDatabase(), Lines{});
        world->SetContent("main");
        // The factory is called here and not while the table is built, so the record is
        // constructed when the row's world already stands.
        std::shared_ptr<GoalData> data = record();
        // The record has to be in the static data first, because LoadGoal is given nothing but its
        // id.
        world->AddRecords<IGoalData>({data});
        std::shared_ptr<IGoal> goal = world->LoadGoal(data->id());
        EXPECT_NE(goal, nullptr);
        // Drops whatever building the record and the goal logged, so that a row's expected lines
        // come from what the test does afterwards, mainly from Activate.
        world->log->entries.clear();
        return goal;
    }
    void EndRow(const std::shared_ptr<IGoal>& goal) {
        // Cleanup needs the world's entity cache and so must come before the reset. The null check
        // lets a failed load still release the world.
        if (goal)
            goal->Cleanup(world->entityCache);
        world.reset();
    }

    // The currencies, in registration order, that a handler of E listens to.
    template <class E>
    Lines Listened() const {
        // A currency is listed once however many handlers it has, and one without a handler is
        // left out. The result shows which currencies are heard, not how often.
        Lines ids;
        for (const std::shared_ptr<ICurrency>& currency : world->currencies->GetAllCurrencies())
            if (world->events->InstanceHandlers<E>(EventInstance(currency)) > 0)
                ids.push_back(currency->staticDataId());
        return ids;
    }

    // Declared ahead of the world, so it is constructed before it and destroyed after it.
    GoalTerms terms;
    std::unique_ptr<GoalWorld> world;
};

// ---- Currency gains and spending ------------------------------------------------------

TEST_F(GoalKindsTest, CollectAndSpendKindsCountTheirCurrenciesChanges) {
    // One step of a row: a delta above 0 is given to the player, any other is taken with its sign
    // turned, so -200 becomes a Take of 200.
    struct Change {
        const char* currencyId;
        double delta;
    };
    struct Row {
        const char* name;
        RecordFactory record;
        // Compared as an ordered list, so the ids must stand in the order in which the currencies
        // are registered, not in the order of the tags.
        Lines listened;
        std::vector<Change> changes;
        double progress;
        Lines logs;
        const char* description;
    };
    // The shared tail of the activation message; each row puts its own goal class and id in front.
    const std::string noCurrency = "no eligible currency detected in this content.";
    // One sequence for all rows, so that their results differ by the goal's filter alone. Gains:
    // coins 500, leaves 250, gems 5, rubies 3, ember 2, frost 3. Removals: coins 200, gems 1,
    // rubies 4.
    const std::vector<Change> mixed = {{"coins", 300}, {"coins", -200}, {"leaves", 250}, {"coins", 200}, {"gems", 5},
                                       {"rubies", 3},  {"ember", 2},    {"gems", -1},    {"rubies", -4}, {"frost", 3}};
    // In the levelled rows the last argument widens the goal from the named currency to every
    // levelled one: ember alone gives 2, ember and frost together 2 + 3 = 5. Bolt is listened to
    // as well but does not change here.
    const Row rows[] = {
        {"collect one currency: gains only, amount in the number format",
         [] { return std::make_shared<CollectCurrencyTypeGoalData>("g", "coins_10", "coins", 1500); },
         {"coins"},
         mixed,
         500,
         {},
         "Collect 1.5K Coins"},
        {"collect a currency the content lacks",
         [] { return std::make_shared<CollectCurrencyTypeGoalData>("g", "coins_10", "relic", 10); },
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [CollectCurrencyTypeGoal][id: g]: " + noCurrency},
         "Collect 10 relic"},
        {"collect by any of two tags",
         [] {
             // Either tag is enough: gems 5 + rubies 3 + ember 2 = 10. The kind has no text of its
             // own for its description, which comes out as the qualified class name of the record.
             return std::make_shared<CollectCurrenciesWithTagsGoalData>("g", "coins_10", 50,
                                                                        TagConsumerData(false, {"fire", "shiny"}));
         },
         {"gems", "rubies", "ember"},
         mixed,
         10,
         {},
         "Ticwork.CollectCurrenciesWithTagsGoalData"},
        {"collect by all of two tags",
         [] {
             // Both tags are required and only rubies carry both, which leaves their gain of 3.
             // The tags stand in the opposite order to the row above.
             return std::make_shared<CollectCurrenciesWithTagsGoalData>("g", "coins_10", 50,
                                                                        TagConsumerData(true, {"shiny", "fire"}));
         },
         {"rubies"},
         mixed,
         3,
         {},
         "Ticwork.CollectCurrenciesWithTagsGoalData"},
        {"collect by an empty tag list, all",
         [] {
             // A plain "has all of these tags" test is true for an empty list and would match
             // every currency. The row pins the opposite: no tag, no match, and a log line on
             // activation.
             return std::make_shared<CollectCurrenciesWithTagsGoalData>("g", "coins_10", 5, TagConsumerData(true, {}));
         },
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [CollectCurrenciesWithTagsGoal][id: g]: " + noCurrency},
         "Ticwork.CollectCurrenciesWithTagsGoalData"},
        {"collect by an empty tag list, any",
         [] {
             // Same outcome as with the "all" flag, so the flag makes no difference once the list
             // is empty.
             return std::make_shared<CollectCurrenciesWithTagsGoalData>("g", "coins_10", 5, TagConsumerData(false, {}));
         },
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [CollectCurrenciesWithTagsGoal][id: g]: " + noCurrency},
         "Ticwork.CollectCurrenciesWithTagsGoalData"},
        {"collect by a tag without a record: it is left out, so nothing matches",
         [] {
             // Dropping the unknown id leaves an empty list, which must then behave like the empty
             // lists above and not match everything.
             return std::make_shared<CollectCurrenciesWithTagsGoalData>("g", "coins_10", 5,
                                                                        TagConsumerData(true, {"nope"}));
         },
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [CollectCurrenciesWithTagsGoal][id: g]: " + noCurrency},
         "Ticwork.CollectCurrenciesWithTagsGoalData"},
        {"collect one levelled currency",
         [] { return std::make_shared<CollectUpgradeableCurrencyTypeGoalData>("g", "coins_10", "ember", 5, false); },
         {"ember"},
         mixed,
         2,
         {},
         "Find 5 dragon cards"},
        {"collect any levelled currency",
         [] { return std::make_shared<CollectUpgradeableCurrencyTypeGoalData>("g", "coins_10", "ember", 6, true); },
         {"ember", "frost", "bolt"},
         mixed,
         5,
         {},
         "Find 6 dragon cards"},
        {"collect a plain currency as a levelled one",
         [] { return std::make_shared<CollectUpgradeableCurrencyTypeGoalData>("g", "coins_10", "coins", 2.5, false); },
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [CollectUpgradeableCurrencyTypeGoal][id: g]: " + noCurrency},
         "Find 2.5 dragon cards"},
        {"spend one currency: removals only, amount as a plain number",
         [] { return std::make_shared<SpendCurrencyTypeGoalData>("g", "coins_10", "coins", 100000); },
         {"coins"},
         mixed,
         200,
         {},
         "Spend 100000 Coins"},
        {"spend by tag",
         [] {
             // Removals of gems 1 + rubies 4 = 5. The gains of the same two currencies, 5 and 3,
             // must not show up in the progress.
             return std::make_shared<SpendCurrenciesWithTagsGoalData>("g", "coins_10", 8,
                                                                      TagConsumerData(false, {"shiny"}));
         },
         {"gems", "rubies"},
         mixed,
         5,
         {},
         "Spend Shiny treasure"},
        {"spend by an empty tag list: no text either",
         [] {
             // The text of this kind is built from its tags, so with no tag to name the
             // description is an empty string and not the class name.
             return std::make_shared<SpendCurrenciesWithTagsGoalData>("g", "coins_10", 8, TagConsumerData(false, {}));
         },
         {},
         mixed,
         0,
         {"InvalidGoalDataException: [SpendCurrenciesWithTagsGoal][id: g]: " + noCurrency},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<IGoal> goal = StartRow(row.record);
        ASSERT_NE(goal, nullptr);
        // Activation both runs the content checks and subscribes, so the log and the listeners are
        // read right after it, before a change can alter either.
        goal->Activate();
        EXPECT_EQ(world->log->entries, row.logs);
        EXPECT_EQ(Listened<CurrencyChangedEvent>(), row.listened);
        for (const Change& change : row.changes) {
            if (change.delta > 0)
                world->Give(change.currencyId, change.delta);
            else
                world->Take(change.currencyId, -change.delta);
        }
        // The targets of all rows lie above these totals. A goal that completed would stop
        // listening and cut its count short, which would hide a wrong filter.
        EXPECT_EQ(goal->currentProgression(), row.progress);
        // The amount in the text is the target and not the progress: the first row reads 1.5K
        // while its progress stands at 500.
        EXPECT_EQ(goal->ToString(), row.description);
        EXPECT_FALSE(goal->canClaim());
        EndRow(goal);
    }
}

// Built by hand and not through StartRow, because coins must change before any goal exists and
// several goals have to share one world.
TEST_F(GoalKindsTest, GoalsOfDifferentSlotsOnOneCurrencyAllCountOneChangeAndGainsBeforeActivationDoNot) {
    world = std::make_unique<GoalWorld>();
    ASSERT_EQ(world->LoadDatabase(), Lines{});
    world->SetContent("main");
    world->Give("coins", 70); // before any goal listens

    // Slot 0 collects coins with a target of 100 and slot 1 spends them with a target of 50. The
    // changes below stay under both, so neither goal completes and stops listening.
    auto stage = std::make_shared<TestStage>(
        *world, "stage_1",
        std::vector<GoalDataSequence>{GoalDataSequence({"collect_coins"}), GoalDataSequence({"spend_coins"})});
    world->AddRecords<IGoalData>({std::make_shared<CollectCurrenciesWithTagsGoalData>(
        "collect_game", "coins_10", 1000, TagConsumerData(false, {"shrd_tag_currency_game"}))});
    // This goal belongs to no stage, so the test activates it and cleans it up itself.
    std::shared_ptr<IGoal> byTag = world->LoadGoal("collect_game");
    stage->Initialize();
    byTag->Activate();

    world->Give("coins", 40);
    world->Take("coins", 25);
    // 40 and not 110: the 70 coins given earlier are in the balance but were never an event for
    // this goal.
    EXPECT_EQ(stage->goals()[0][0]->currentProgression(), 40);
    EXPECT_EQ(byTag->currentProgression(), 40);
    EXPECT_EQ(stage->goals()[1][0]->currentProgression(), 25);

    // The world is still alive here; the goals have to leave its entity cache before the fixture
    // destroys it.
    byTag->Cleanup(world->entityCache);
    stage->Cleanup(world->entityCache);
}

// Spending 60 against a target of 50 overshoots, and the whole 60 is kept. The goal unsubscribes
// on completion, so the later 10 coins change nothing.
TEST_F(GoalKindsTest, ACompletedCurrencyGoalIsClaimableAndListensNoMore) {
    std::shared_ptr<IGoal> goal =
        StartRow([] { return std::make_shared<SpendCurrencyTypeGoalData>("g", "coins_10", "coins", 50); });
    goal->Activate();
    world->Give("coins", 100);
    world->Take("coins", 60);
    EXPECT_TRUE(goal->canClaim());
    EXPECT_EQ(goal->currentProgression(), 60);
    EXPECT_EQ(Listened<CurrencyChangedEvent>(), Lines{});
    world->Take("coins", 10);
    EXPECT_EQ(goal->currentProgression(), 60);
    EndRow(goal);
}

// ---- Upgrades of levelled currencies -------------------------------------------------------

TEST_F(GoalKindsTest, UpgradeKindsCountUpgradesOfTheirCurrenciesUntilEachIsAtItsMaximum) {
    // ember has 3 levels, frost 1 and bolt 2; every level costs 10 coins.
    struct Row {
        const char* name;
        RecordFactory record;
        // Bought before activation: these lower the number of upgrades left and may take a dragon
        // to its maximum, but they add no progress.
        std::vector<const char*> upgradesBefore;
        Lines listened;
        std::vector<const char*> upgrades;
        double progress;
        // The listeners after the upgrades. A dragon drops out when it reaches its maximum, and
        // all of them drop out when the goal completes.
        Lines listenedAfter;
        Lines logs;
        const char* description;
    };
    const std::string beyond = "Goal asked for upgrades: ";
    // The content offers 3 + 1 + 2 = 6 upgrades. Asking for 4 logs nothing; asking for 10 logs a
    // line, yet the goal still listens and counts. With frost and one ember level already bought,
    // 2 + 2 = 4 are left, so a request for 5 is logged too.
    const Row rows[] = {
        {"any currency; frost reaches its maximum and is let go",
         [] { return std::make_shared<UpgradeAnyCurrencyGoalData>("u", "coins_10", 4); },
         {},
         {"ember", "frost", "bolt"},
         {"frost", "ember"},
         2,
         {"ember", "bolt"},
         {},
         "Upgrade dragons 4 times"},
        {"any currency, more upgrades than the content has left",
         [] { return std::make_shared<UpgradeAnyCurrencyGoalData>("u", "coins_10", 10); },
         {},
         {"ember", "frost", "bolt"},
         {"bolt"},
         1,
         {"ember", "frost", "bolt"},
         {"InvalidGoalDataException: [UpgradeAnyCurrencyGoal][id: u]: " + beyond +
          "10 beyond all IUpgradeableCurrency's available upgrades: 6."},
         "Upgrade dragons 10 times"},
        {"any currency, one already at its maximum and one part way",
         [] { return std::make_shared<UpgradeAnyCurrencyGoalData>("u", "coins_10", 5); },
         {"frost", "ember"},
         {"ember", "bolt"},
         {"ember"},
         1,
         {"ember", "bolt"},
         {"InvalidGoalDataException: [UpgradeAnyCurrencyGoal][id: u]: " + beyond +
          "5 beyond all IUpgradeableCurrency's available upgrades: 4."},
         "Upgrade dragons 5 times"},
        {"by tag: only the fire dragon, and the goal completes",
         [] {
             // Bolt lacks the tag and is not counted. The first ember upgrade reaches the target
             // of 1 and ends the listening, so the second is not heard although ember is only at 2
             // of 3 levels.
             return std::make_shared<UpgradeCurrenciesWithTagsGoalData>("u", "coins_10", 1,
                                                                        TagConsumerData(false, {"fire"}));
         },
         {},
         {"ember"},
         {"bolt", "ember", "ember"},
         1,
         {},
         {},
         "Upgrade a Fire dragon"},
        {"by tag with no tag: both checks log, in order, and there is no text",
         [] {
             // With no matching currency the available upgrades sum to 0, so even a target of 1 is
             // beyond them and the second check logs after the first.
             return std::make_shared<UpgradeCurrenciesWithTagsGoalData>("u", "coins_10", 1, TagConsumerData(true, {}));
         },
         {},
         {},
         {"ember"},
         0,
         {},
         {"InvalidGoalDataException: [UpgradeCurrenciesWithTagsGoal][id: u]: no eligible currency detected in this "
          "content.",
          "InvalidGoalDataException: [UpgradeCurrenciesWithTagsGoal][id: u]: " + beyond +
              "1 beyond all IUpgradeableCurrency's available upgrades: 0."},
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<IGoal> goal = StartRow(row.record);
        ASSERT_NE(goal, nullptr);
        // An upgrade costs 10 coins and a row buys at most three, so no upgrade fails for lack of
        // coins.
        world->Give("coins", 1000);
        for (const char* id : row.upgradesBefore)
            world->Dragon(id)->Upgrade();
        // Cleared a second time, because the coins and the earlier upgrades came after the
        // clearing in StartRow.
        world->log->entries.clear();
        goal->Activate();
        EXPECT_EQ(world->log->entries, row.logs);
        EXPECT_EQ(Listened<UpgradeCurrencyPlayerEvent>(), row.listened);
        for (const char* id : row.upgrades)
            world->Dragon(id)->Upgrade();
        EXPECT_EQ(goal->currentProgression(), row.progress);
        EXPECT_EQ(Listened<UpgradeCurrencyPlayerEvent>(), row.listenedAfter);
        EXPECT_EQ(goal->ToString(), row.description);
        EndRow(goal);
    }
}

// ---- Grants of one reward --------------------------------------------------------------------

TEST_F(GoalKindsTest, ARewardGoalCountsGrantsOfItsRewardOnly) {
    // The arguments put what the goal pays, gems_5, before what it counts, coins_10. Granting
    // gems_5 below shows that the two are not confused.
    std::shared_ptr<IGoal> goal =
        StartRow([] { return std::make_shared<CollectRewardTypeGoalData>("r", "gems_5", 2, "coins_10"); });
    goal->Activate();
    EXPECT_EQ(world->log->entries, Lines{});
    world->GrantReward("coins_10");
    world->GrantReward("gems_5");
    EXPECT_EQ(goal->currentProgression(), 1);
    world->GrantReward("coins_10");
    world->GrantReward("coins_10");
    EXPECT_EQ(goal->currentProgression(), 2) << "complete: the third grant is not heard";
    EXPECT_TRUE(goal->canClaim());
    EndRow(goal);

    // An unknown target still gives a goal that can be activated; it stays at 0 because no grant
    // matches it.
    goal = StartRow([] { return std::make_shared<CollectRewardTypeGoalData>("r", "gems_5", 1, "nope"); });
    goal->Activate();
    EXPECT_EQ(world->log->entries, (Lines{"RewardNotFoundException: Reward id: nope not found"}))
        << "logged by the reward manager; the goal adds no check of its own";
    world->GrantReward("coins_10");
    EXPECT_EQ(goal->currentProgression(), 0);
    EndRow(goal);
}

TEST_F(GoalKindsTest, ARewardGoalsDescriptionNamesTheKindOfItsReward) {
    struct Row {
        const char* targetRewardId;
        // Compared with the target by id. The last row names an id without a reward record on both
        // sides and still gets the chest text.
        const char* chestRewardId; // what the content's chest pays; null: no chest
        const char* description;
    };
    // The chest comes first: gacha_1 reads as the chest when the chest pays it. Otherwise the kind
    // of reward decides, and a reward of another kind or an unknown id falls back to plain
    // "rewards".
    const Row rows[] = {
        {"coins_10", nullptr, "Open coin purses twice"},
        {"gacha_1", nullptr, "Open gacha prizes twice"},
        {"ascension_1", nullptr, "Open ascension prizes twice"},
        {"shiny_any", nullptr, "Open rewards twice"},
        {"gems_5", "gems_5", "Open the chest twice"},
        {"coins_10", "gems_5", "Open coin purses twice"},
        {"gacha_1", "gacha_1", "Open the chest twice"},
        {"nope", nullptr, "Open rewards twice"},
        {"nope", "nope", "Open the chest twice"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.targetRewardId) + " / " + (row.chestRewardId ? row.chestRewardId : "no chest"));
        // Held as a string of its own, which the factory then captures by value.
        const std::string target = row.targetRewardId;
        std::shared_ptr<IGoal> goal =
            StartRow([target] { return std::make_shared<CollectRewardTypeGoalData>("r", "gems_5", 2, target); });
        // Bound after the goal was built, so the description has to look the chest content up when
        // it is asked for. Rows without a chest bind nothing, and ToString must manage without the
        // content.
        if (row.chestRewardId) {
            auto content = std::make_shared<ChestContent>();
            content->chest =
                std::make_shared<StubTimedReward>(std::make_shared<TimerTrunkData>("chest", row.chestRewardId, 60, 60));
            // The cast makes the content known under the interface type instead of its concrete
            // class.
            world->container->Bind<ITimerTrunkContent>(std::static_pointer_cast<ITimerTrunkContent>(content));
        }
        EXPECT_EQ(goal->ToString(), row.description);
        EndRow(goal);
    }
}

} // namespace GoalKindsTest

// The dynamic collect goals, whose target is the income of a span of time
// computed once when the goal is created, and the goal on the level of a
// levelled currency, over real generators and currencies of a small content:
// the target computed from automated or purchased generators, what is logged
// when there is no income, the single-precision span, the progress counted,
// the descriptions, and a target that survives a restart.
#include "progression/goals/DynamicGoals.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GoalDynamicKindsTest {

using namespace Ticwork;
using namespace GoalTestSupport;

using RecordFactory = std::function<std::shared_ptr<GoalData>()>;
using Play = std::function<void(GeneratorGoalWorld&)>;

// Shared by the tests below. The two helpers count handlers on individual entities, which shows
// exactly what an active goal is subscribed to.
class DynamicGoalKindsTest : public ::testing::Test {
protected:
    // The currencies, in cache order, that a handler of CurrencyChangedEvent listens to.
    Lines ListenedCurrencies() const {
        // Handlers are looked up per currency instance, so a goal that listened to too many
        // currencies, or left handlers behind, would be visible in the list.
        Lines ids;
        for (const std::shared_ptr<ICurrency>& currency : game.world->entityCache->GetEntities<ICurrency>())
            if (game.world->events->InstanceHandlers<CurrencyChangedEvent>(EventInstance(currency)) > 0)
                ids.push_back(currency->staticDataId());
        return ids;
    }
    // The levelled currencies a handler of UpgradeCurrencyPlayerEvent listens to.
    Lines ListenedDragons() const {
        Lines ids;
        for (const std::shared_ptr<IUpgradeableCurrency>& dragon :
             game.world->entityCache->GetEntities<IUpgradeableCurrency>())
            if (game.world->events->InstanceHandlers<UpgradeCurrencyPlayerEvent>(EventInstance(dragon)) > 0)
                ids.push_back(dragon->staticDataId());
        return ids;
    }

    // Declared before the game, so it is built first and outlives it.
    GoalTerms terms;
    GeneratorGoalWorld game;
};

// The income search has two stages: automated generators first, then purchased ones. This warning
// marks the move to the second stage.
const std::string NoAutomated =
    "Warning: No automated generator that produce the targeted currencies was found. Using the average payout from "
    "the purchased generators that produce the target currencies as fallback.";
// Logged after the warning above when the second stage finds nothing either. The target is then 0.
const std::string NoPurchased =
    "Error: No purchased generator that produces the targeted currencies was found in this stage.";
// What activation logs for a target of 0: the value is refused as not positive, and the goal is at
// once satisfied, since a progress of 0 meets it.
const Lines CreatedSatisfied = {"Warning: Attempting to set goal target progression with value less than 0, was 0.",
                                "Warning: Requirements for newly activated goal <b>g</b> already satisfied"};

// Takes the first list by value, so the shared constants are not changed by appending.
Lines Then(Lines first, const Lines& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Each call makes a new record with the id "g", so the tests can look the goal up by the same
// name.
std::shared_ptr<GoalData> CoinsFor(double seconds) {
    return std::make_shared<DynamicCollectCurrencyTypeGoalData>("g", "coins_10", "coins", seconds);
}

// The tagged variant names no currency. Which ones count follows from the tag.
std::shared_ptr<GoalData> TaggedFor(double seconds, const char* tag) {
    return std::make_shared<DynamicCollectCurrenciesWithTagsGoalData>("g", "coins_10", seconds,
                                                                      TagConsumerData(false, {tag}));
}

// Two automated caves earning 0.5 and 1.5 coins a millisecond; a purchased
// nest (1 a millisecond) and an automated mine (gems) beside them.
void AutomatedCaves(GeneratorGoalWorld& g) {
    // The second argument is the number owned and the third marks automation. Three cave_2 at 0.5
    // each give the 1.5, so the coins come to 2 a millisecond.
    g.Own("cave_1", 1, true);
    g.Own("cave_2", 3, true);
    g.Own("nest_1", 1);
    g.Own("mine_1", 1, true);
}

// No automated coin generator; purchased nests earning 1, 2 and 3 coins a millisecond.
void PurchasedNests(GeneratorGoalWorld& g) {
    // The three nests average (1 + 2 + 3) / 3 = 2 a millisecond. The mine is automated but pays
    // gems, so it does not spare the coins goal the fallback.
    g.Own("nest_1", 1);
    g.Own("nest_2", 2);
    g.Own("nest_3", 3);
    g.Own("mine_1", 1, true);
}

// A table of spans and worlds. Each row states the exact log, the saved target and the currencies
// listened to after activation.
TEST_F(DynamicGoalKindsTest, TheTargetIsTheIncomeOfTheSpanFromAutomatedOrElsePurchasedGenerators) {
    struct Row {
        const char* name;
        RecordFactory record;
        bool withGenerators;
        Play world;
        // The complete log of the activation, in order. An extra entry fails the row as much as a
        // missing one.
        Lines logs;
        double target;
        Lines listened;
    };
    const Play nothing = [](GeneratorGoalWorld&) {};
    // Target = milliseconds * income. An hour at 2 a millisecond is 3,600,000 * 2 = 7,200,000.
    // Automated incomes are summed (0.5 + 1.5) while purchased ones are averaged, so the first two
    // rows agree. 1.5 s gives 1500 * 2 = 3000. The shiny row gives 40000 over 10,000 ms, so the
    // mine pays 4 a millisecond. 0.0005 s is half a millisecond, cut to 0.
    const Row rows[] = {
        {"an hour of two automated caves: 2 a millisecond for 3,600,000 ms", [] { return CoinsFor(3600); }, true,
         AutomatedCaves, {}, 7200000, {"coins"}},
        {"no automated coin generator: the average of the purchased nests, warned", [] { return CoinsFor(3600); },
         true, PurchasedNests, {NoAutomated}, 7200000, {"coins"}},
        {"nothing bought: warned, an error, target 0 and claimable at once", [] { return CoinsFor(3600); }, true,
         nothing, Then({NoAutomated, NoPurchased}, CreatedSatisfied), 0, {"coins"}},
        {"no generator in the stage: warned, an error, target 0", [] { return CoinsFor(3600); }, false, nothing,
         Then({NoAutomated, NoPurchased}, CreatedSatisfied), 0, {"coins"}},
        {"0.0005 s is 0 ms in single precision: target 0", [] { return CoinsFor(0.0005); }, true, AutomatedCaves,
         CreatedSatisfied, 0, {"coins"}},
        {"1.5 s of the automated caves", [] { return CoinsFor(1.5); }, true, AutomatedCaves, {}, 3000, {"coins"}},
        {"tags: shiny currencies are paid by the automated mine alone", [] { return TaggedFor(10, "shiny"); }, true,
         AutomatedCaves, {}, 40000, {"gems", "rubies"}},
        {"tags: the game currency, from the purchased nests", [] { return TaggedFor(10, "shrd_tag_currency_game"); },
         true, PurchasedNests, {NoAutomated}, 20000, {"coins"}},
        {"tags: a tag no currency carries matches nothing", [] { return TaggedFor(10, "scale"); }, true,
         AutomatedCaves,
         Then({NoAutomated, NoPurchased},
              Then(CreatedSatisfied,
                   {"InvalidGoalDataException: [DynamicCollectCurrenciesWithTagsGoal][id: g]: no eligible currency "
                    "detected in this content."})),
         0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GoalData> record = row.record();
        // Drops the previous row's save. Otherwise the goal "g" would come back with its old
        // target instead of computing a new one.
        game.serializer.reset();
        game.Start({record}, row.withGenerators);
        ASSERT_EQ(game.problems, Lines{});
        // The generators must be in place before the activation, which is when the target is
        // computed.
        row.world(game);
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        ASSERT_NE(goal, nullptr);
        auto dynamic = std::dynamic_pointer_cast<IDynamicGoal>(goal);
        ASSERT_NE(dynamic, nullptr);
        EXPECT_EQ(dynamic->dynamicGoalData(), std::dynamic_pointer_cast<IDynamicGoalData>(record));
        // Removes what set-up and loading logged, so the next comparison sees the activation
        // alone.
        game.world->log->entries.clear();

        goal->Activate();
        EXPECT_EQ(game.world->log->entries, row.logs);
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), row.target);
        // No progress has been made yet, so the goal can be claimed exactly when its target is 0.
        EXPECT_EQ(goal->canClaim(), row.target == 0);
        // A goal satisfied from the start still listens here. The list is empty just where no
        // currency matches the tag.
        EXPECT_EQ(ListenedCurrencies(), row.listened);
        game.world->log->entries.clear();
        EXPECT_EQ(goal->targetProgression(), row.target);
        // A saved target of 0 is computed again on reading, and may log again, so silence is
        // required for positive targets alone.
        if (row.target > 0) {
            EXPECT_EQ(game.world->log->entries, Lines{}) << "a created goal reads its saved target";
        }
        // Cleaned up while the world still exists, before the game is stopped.
        goal->Cleanup(game.world->entityCache);
        game.Stop();
    }
}

// A saved 0 cannot be told from a target not yet computed, so a read works it out from the present
// income and leaves the record as it was.
TEST_F(DynamicGoalKindsTest, ATargetSavedAsZeroIsComputedAfreshOnEveryReadUntilTheGoalIsCreatedAgain) {
    // Started without buying a generator, so the first activation finds no income.
    game.Start({CoinsFor(3600)});
    std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
    goal->Activate();
    ASSERT_EQ(goal->goalSavedData()->targetProgression(), 0);
    ASSERT_TRUE(goal->canClaim());
    // Income appears after the goal was created: 2 a millisecond over an hour.
    AutomatedCaves(game);
    game.world->log->entries.clear();
    EXPECT_EQ(goal->targetProgression(), 7200000) << "read afresh";
    EXPECT_EQ(goal->goalSavedData()->targetProgression(), 0) << "but not saved";
    EXPECT_EQ(game.world->log->entries, Lines{});

    goal->Deactivate(); // the slot moves on: the record is reset
    // With the record reset, activation creates the goal again, and this time saves the computed
    // target.
    goal->Activate();
    EXPECT_EQ(goal->goalSavedData()->targetProgression(), 7200000);
    EXPECT_FALSE(goal->canClaim());
    goal->Cleanup(game.world->entityCache);
}

TEST_F(DynamicGoalKindsTest, ProgressIsWhatTheEligibleCurrenciesGainWhileActive) {
    // One second at 2 a millisecond makes the target 2000.
    game.Start({CoinsFor(1)});
    AutomatedCaves(game);
    game.world->Give("coins", 300); // before the activation: not counted
    std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
    goal->Activate();
    ASSERT_EQ(goal->targetProgression(), 2000);
    game.world->Give("coins", 500);
    // Spending is not taken off the progress, and the gems given next are not eligible, so 500
    // remains.
    game.world->Take("coins", 200);
    game.world->Give("gems", 900);
    EXPECT_EQ(goal->currentProgression(), 500);
    // Collected income counts like a direct gift: 3 * 500 = 1500, and 500 + 1500 = 2000 meets the
    // target exactly.
    game.Collect("cave_2", 1); // 3 units of 500
    EXPECT_EQ(goal->currentProgression(), 2000);
    EXPECT_TRUE(goal->canClaim());
    // Once the target is met the goal drops its handlers, so later gains do not reach it.
    EXPECT_EQ(ListenedCurrencies(), Lines{});
    goal->Cleanup(game.world->entityCache);
}

TEST_F(DynamicGoalKindsTest, DescriptionsShowTheComputedTarget) {
    struct Row {
        RecordFactory record;
        const char* description;
    };
    // The amount is the computed 7,200,000 in short form. The tagged goal gives its record's full
    // type name instead of a sentence.
    const Row rows[] = {
        {[] { return CoinsFor(3600); }, "Earn 7.2M Coins"},
        {[] { return TaggedFor(3600, "shiny"); }, "Ticwork.DynamicCollectCurrenciesWithTagsGoalData"},
    };
    for (const Row& row : rows) {
        std::shared_ptr<GoalData> record = row.record();
        SCOPED_TRACE(record->ClassName());
        game.serializer.reset();
        game.Start({record});
        AutomatedCaves(game);
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        goal->Activate();
        EXPECT_EQ(goal->ToString(), row.description);
        goal->Cleanup(game.world->entityCache);
        game.Stop();
    }
}

// The target is fixed when the goal is created. A later session must read it back, even though the
// same calculation would give another number.
TEST_F(DynamicGoalKindsTest, ADynamicTargetSurvivesARestartWhateverTheIncomeIsThen) {
    struct Row {
        const char* name;
        RecordFactory record;
        const char* gained;
    };
    const Row rows[] = {
        {"a currency", [] { return CoinsFor(3600); }, "coins"},
        {"tags: the matching set is built at the first eligibility test after the reload",
         [] { return TaggedFor(3600, "shrd_tag_currency_game"); }, "coins"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared between rows but not between the two sessions of a row, as the second depends on
        // the first one's save.
        game.serializer.reset();
        game.Start({row.record()});
        AutomatedCaves(game);
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        goal->Activate();
        ASSERT_EQ(goal->goalSavedData()->targetProgression(), 7200000);
        // Progress made in the first session, which the second must pick up along with the target.
        game.world->Give(row.gained, 1000);
        goal->Cleanup(game.world->entityCache);
        // Lets go of the test's own reference before the world that the goal belongs to is
        // stopped.
        goal.reset();
        game.Stop();

        // The next session: the income has quadrupled before the goal is activated again.
        game.Start({row.record()});
        // Three units of each nest at 1 a millisecond add 6 to the caves' 2, which makes 8.
        game.Own("nest_1", 3, true);
        game.Own("nest_2", 3, true);
        {
            // Set up before the goal is loaded, so a creation announced during loading or
            // activation would be recorded. The scope ends it before the game stops.
            GoalJournal journal(*game.world->events);
            goal = game.world->LoadGoal("g");
            goal->Activate();
            EXPECT_EQ(game.world->log->entries, Lines{});
            EXPECT_EQ(goal->targetProgression(), 7200000);
            // 8 * 3,600,000 = 28,800,000. Calling the calculation directly shows that the target
            // above was read from the save.
            EXPECT_EQ(std::dynamic_pointer_cast<IDynamicGoal>(goal)->GenerateDynamicTargetProgression(), 28800000)
                << "what it would be now";
            EXPECT_EQ(goal->currentProgression(), 1000);
            game.world->Give(row.gained, 500);
            EXPECT_EQ(goal->currentProgression(), 1500);
            // The line shows the gain and then the new total: 500 on top of the restored 1000.
            EXPECT_EQ(journal.lines, (Lines{"progress g 500 -> 1500"})) << "no second creation";
        }
        goal->Cleanup(game.world->entityCache);
        goal.reset();
        game.Stop();
    }
}

// ---- The level of a levelled currency ---------------------------------------------

TEST_F(DynamicGoalKindsTest, TheLevelGoalFollowsTheMostUpgradedCurrencyOfItsId) {
    // One levelled currency and one wanted level. Upgrades happen both before and after
    // activation, to separate the level read at the start from the changes heard later.
    struct Row {
        const char* name;
        std::string currencyId;
        double amount;
        int32_t levelBefore;
        Lines logs;
        double initial;
        Lines listened;
        int32_t upgrades;
        double progress;
        const char* description;
    };
    // The first row starts at level 1 and two upgrades bring it to 3. In the second the level is
    // already met, so the further upgrade to 3 is not heard and progress stays 2. In the third, 3
    // is the highest level, so 12 is out of reach and the goal cannot be claimed. The last has no
    // such currency, and its raw id stands in for the name.
    const Row rows[] = {
        {"the level now counts at once; each upgrade sets the new level", "ember", 3, 1, {}, 1, {"ember"}, 2, 3,
         "Raise Ember to level 3"},
        {"already at the level: not listened to, claimable at once", "ember", 2, 2, {}, 2, {}, 1, 2,
         "Raise Ember to level 2"},
        {"above the maximum level: logged, never complete", "ember", 12, 0,
         {"InvalidGoalDataException: [GetUpgradesForCurrencyTypeGoal][id: g]: Goal asked for upgrades: 12 beyond all "
          "IUpgradeableCurrency's available level: 3."},
         0, {"ember"}, 3, 3, "Raise Ember to level 12"},
        {"a currency the content lacks: logged, no progress set", "nope", 2, 0,
         {"InvalidGoalDataException: [GetUpgradesForCurrencyTypeGoal][id: g]: Currency with staticDataId: nope cannot "
          "be found"},
         0, {}, 0, 0, "Raise nope to level 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Currency levels are saved as well, so without this the upgrades of one row would carry
        // over into the next.
        game.serializer.reset();
        game.Start({std::make_shared<GetUpgradesForCurrencyTypeGoalData>("g", "coins_10", row.currencyId, row.amount)});
        for (int32_t i = 0; i < row.levelBefore; ++i)
            game.world->Dragon("ember")->Upgrade();
        // Frost is at level 1 in each row, so a goal that mixed up the ids would show a wrong
        // level or listen to the wrong currency.
        game.world->Dragon("frost")->Upgrade(); // another id: never counted
        game.world->log->entries.clear();
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        goal->Activate();
        EXPECT_EQ(game.world->log->entries, row.logs);
        EXPECT_EQ(goal->currentProgression(), row.initial);
        EXPECT_EQ(ListenedDragons(), row.listened);
        for (int32_t i = 0; i < row.upgrades; ++i)
            game.world->Dragon("ember")->Upgrade();
        EXPECT_EQ(goal->currentProgression(), row.progress);
        // The level only has to reach the amount, so equality is enough.
        EXPECT_EQ(goal->canClaim(), row.progress >= row.amount);
        EXPECT_EQ(goal->ToString(), row.description);
        goal->Cleanup(game.world->entityCache);
        // Cleanup must remove the handlers that are still in place, as in the row whose level
        // cannot be reached.
        EXPECT_EQ(ListenedDragons(), Lines{});
        game.Stop();
    }
}

// The level is a state and not a sum of gains, so activation takes it from the currency instead of
// trusting the saved progress.
TEST_F(DynamicGoalKindsTest, TheLevelGoalRereadsTheLevelAfterARestart) {
    auto record = [] { return std::make_shared<GetUpgradesForCurrencyTypeGoalData>("g", "coins_10", "ember", 3); };
    game.Start({record()});
    std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
    goal->Activate();
    game.world->Dragon("ember")->Upgrade();
    EXPECT_EQ(goal->currentProgression(), 1);
    goal->Cleanup(game.world->entityCache);
    goal.reset();
    game.Stop();

    game.Start({record()});
    // Raises the saved level 1 to 2 with no goal listening. Progress restored from the save would
    // still say 1.
    game.world->Dragon("ember")->Upgrade(); // while the goal waits
    goal = game.world->LoadGoal("g");
    goal->Activate();
    EXPECT_EQ(goal->currentProgression(), 2);
    goal->Cleanup(game.world->entityCache);
}

} // namespace GoalDynamicKindsTest

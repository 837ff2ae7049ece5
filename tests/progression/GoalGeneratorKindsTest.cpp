// The goal kinds that count what the player does with generators (buy,
// automate, collect), over real generators of a small content: which
// generators a kind listens to, the progress it reads from the world at
// activation, what each command adds, what its activation check logs and its
// description; and the re-count after a restart.
#include "progression/goals/GeneratorGoals.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GoalGeneratorKindsTest {

using namespace Ticwork;
using namespace GoalTestSupport;

using RecordFactory = std::function<std::shared_ptr<GoalData>()>;
using Play = std::function<void(GeneratorGoalWorld&)>;

// Each test gets its own fixture object, but the rows inside one test share this one, so a row has
// to clear what the preceding row left behind. The members are built in the order written and
// destroyed in reverse, so terms exists for the whole life of game.
class GeneratorGoalKindsTest : public ::testing::Test {
protected:
    GoalTerms terms;
    GeneratorGoalWorld game;
};

// Builds the full text that is compared with the log, so the numbers are passed as text. The id g
// is fixed in it, which is why the records below are created with that id: the kind
// BuyGeneratorTypeGoal with "2" and "3" ends in "Have: 2 Need: 3".
std::string NotEnough(const std::string& kind, const std::string& have, const std::string& need) {
    return "InvalidGoalDataException: [" + kind + "][id: g]: Not enough eligible generators in the stage. Have: " +
           have + " Need: " + need;
}

TEST_F(GeneratorGoalKindsTest, GeneratorKindsReadTheWorldListenToTheirGeneratorsAndCountTheirCommands) {
    struct Row {
        const char* name;
        RecordFactory record;
        Play before;
        // What Activate alone logs, in order. Nothing checks the log again after the play that
        // follows.
        Lines logs;
        double initial;
        // The listeners expected right after activation, compared in order and not as a set.
        Lines listened;
        Play during;
        // The total after the second play, not the amount it added: the nest row starts at 1,
        // gains 1 and expects 2.
        double progress;
        Lines listenedAfter;
        const char* description;
    };
    // An empty lambda rather than a default Play, because calling an empty std::function throws.
    const Play nothing = [](GeneratorGoalWorld&) {};
    const Row rows[] = {
        {"buy nests: the bought nest counts at once, each later purchase of a nest adds 1",
         [] { return std::make_shared<BuyGeneratorTypeGoalData>("g", "coins_10", 3, "nest"); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 4); },
         {},
         1,
         {"nest_2:buy", "nest_3:buy"},
         [](GeneratorGoalWorld& g) {
             // nest_2 takes the progress from 1 to 2 and drops off the listened list, since a
             // generator can be bought once. cave_1 is of another type and changes nothing. The 4
             // units nest_1 had before activation counted as 1: this kind counts generators, not
             // units.
             g.Own("nest_2", 1);
             g.Own("cave_1", 1);
         },
         2,
         {"nest_3:buy"},
         "Buy a Nest"},
        {"buy three caves where two exist, one bought: logged, progress 1, the other listened to",
         [] { return std::make_shared<BuyGeneratorTypeGoalData>("g", "coins_10", 3, "cave"); },
         [](GeneratorGoalWorld& g) { g.Own("cave_1", 1); },
         {NotEnough("BuyGeneratorTypeGoal", "2", "3")},
         1,
         {"cave_2:buy"},
         [](GeneratorGoalWorld& g) { g.Own("cave_2", 1); },
         2,
         {},
         "Buy a Cave"},
        {"automate caves: the automated cave counts at once, the bought one is listened to",
         [] { return std::make_shared<AutomateGeneratorTypeGoalData>("g", "coins_10", 2, "cave"); },
         [](GeneratorGoalWorld& g) {
             // The third argument asks for automation as well. Of these two, cave_1 gives the
             // initial progress of 1; nest_1 is automated too but is not a cave, so it adds
             // nothing.
             g.Own("cave_1", 1, true);
             g.Own("nest_1", 1, true);
         },
         {},
         1,
         {"cave_2:automate"},
         [](GeneratorGoalWorld& g) { g.Own("cave_2", 1, true); },
         2,
         {},
         "Automate a Cave"},
        {"automate any: every generator not yet automated; more than exist is logged",
         [] { return std::make_shared<AutomateGeneratorsGoalData>("g", "coins_10", 7); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 1, true); },
         {NotEnough("AutomateGeneratorsGoal", "6", "7")},
         1,
         {"nest_2:automate", "nest_3:automate", "cave_1:automate", "cave_2:automate", "mine_1:automate"},
         [](GeneratorGoalWorld& g) {
             // Having 3 units of mine_1 adds nothing while it is not automated. The next call
             // keeps the 3 units and automates it, which adds 1, and cave_2 adds another: 1 + 1 +
             // 1 = 3.
             g.Own("mine_1", 3);
             g.Own("mine_1", 3, true);
             g.Own("cave_2", 1, true);
         },
         3,
         {"nest_2:automate", "nest_3:automate", "cave_1:automate"},
         "Automate {any} generator"},
        {"collect from nests: no initial progress, each collection adds its cycles",
         [] { return std::make_shared<CollectFromGeneratorTypeGoalData>("g", "coins_10", 10, "nest"); },
         [](GeneratorGoalWorld& g) {
             g.Own("nest_1", 2);
             // These 4 cycles come before the activation and are lost to the goal, so its progress
             // starts at 0.
             g.Collect("nest_1", 4);
         },
         {},
         0,
         {"nest_1:collect", "nest_2:collect", "nest_3:collect"},
         [](GeneratorGoalWorld& g) {
             // Counts 5 from nest_1 and 1 from nest_2, which makes 6; the 3 from cave_1 are of
             // another type. Unlike a purchase, a collection can be repeated, so both nests stay
             // on the listened list.
             g.Collect("nest_1", 5);
             g.Collect("cave_1", 3);
             g.Collect("nest_2", 1);
         },
         6,
         {"nest_1:collect", "nest_2:collect", "nest_3:collect"},
         "Collect 10 times from a Nest"},
        {"collect from a type the stage lacks: logged with Have 0",
         [] { return std::make_shared<CollectFromGeneratorTypeGoalData>("g", "coins_10", 10, "dragon"); },
         nothing,
         {NotEnough("CollectFromGeneratorTypeGoal", "0", "10")},
         0,
         {},
         [](GeneratorGoalWorld& g) { g.Collect("nest_1", 5); },
         0,
         {},
         "Collect 10 times from a dragon"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GoalData> record = row.record();
        // All rows use the goal id g, so without this the goal would load the progress saved by
        // the preceding row.
        game.serializer.reset(); // a fresh game for each row
        game.Start({record});
        ASSERT_EQ(game.problems, Lines{});
        std::shared_ptr<IGoal> goal = game.world->LoadGoal(record->id());
        // The goal is dereferenced below, so a failure has to end the test here, with the
        // remaining rows left out.
        ASSERT_NE(goal, nullptr);
        // The play falls between loading and activating the goal, so an initial progress above 0
        // shows that the world is read by Activate and not by LoadGoal.
        row.before(game);
        ASSERT_EQ(game.Listened(), Lines{}) << "nothing listens before the activation";
        // Drops whatever loading and the first play logged, so that row.logs has to match the
        // activation alone.
        game.world->log->entries.clear();

        goal->Activate();
        EXPECT_EQ(game.world->log->entries, row.logs);
        EXPECT_EQ(goal->currentProgression(), row.initial);
        // The target stays at the authored amount even when the stage cannot supply it: the row
        // asking for 3 caves where 2 exist still has target 3.
        EXPECT_EQ(goal->targetProgression(), record->amount());
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), record->amount());
        EXPECT_EQ(game.Listened(), row.listened);
        row.during(game);
        EXPECT_EQ(goal->currentProgression(), row.progress);
        EXPECT_EQ(game.Listened(), row.listenedAfter);
        // Of these rows, the one automating 2 caves reaches its amount and becomes claimable.
        EXPECT_EQ(goal->canClaim(), row.progress >= record->amount());
        EXPECT_EQ(goal->ToString(), row.description);
        // A goal that is still incomplete keeps its listeners, as the nest row does with nest_3,
        // so Cleanup has to remove them while the world still exists.
        goal->Cleanup(game.world->entityCache);
        EXPECT_EQ(game.Listened(), Lines{});
        game.Stop();
    }
}

TEST_F(GeneratorGoalKindsTest, ACompletingPurchaseStopsTheGoalListeningToEveryGenerator) {
    game.Start({std::make_shared<BuyGeneratorTypeGoalData>("g", "coins_10", 1, "nest")});
    std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
    goal->Activate();
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(game.Listened(), (Lines{"nest_1:buy", "nest_2:buy", "nest_3:buy"}));
    // With an amount of 1 this purchase completes the goal. It also ends the listening to nest_1
    // and nest_2, which were not bought.
    game.Own("nest_3", 1);
    EXPECT_TRUE(goal->canClaim());
    EXPECT_EQ(goal->normalizedProgress(), 1.0f);
    EXPECT_EQ(game.Listened(), Lines{});
    // A further nest must not push the progress past the target, so it stays at 1.
    game.Own("nest_1", 1);
    EXPECT_EQ(goal->currentProgression(), 1);
    goal->Cleanup(game.world->entityCache);
}

TEST_F(GeneratorGoalKindsTest, BuyAndAutomateGoalsRecountTheWorldWhenActivatedAfterARestart) {
    struct Row {
        const char* name;
        RecordFactory record;
        Play first;
        // Expected twice: at the end of the first session, and again after loading in the second
        // one, before the activation.
        double firstProgress;
        Play whileClosed;
        double reloaded;
    };
    const Row rows[] = {
        {"buy: nests bought while the goal was not active count on reload",
         [] { return std::make_shared<BuyGeneratorTypeGoalData>("g", "coins_10", 3, "nest"); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 1); }, 1,
         [](GeneratorGoalWorld& g) {
             // nest_1 is still owned from the first session, so the recount finds three nests. The
             // result replaces the saved 1 and is not added to it, which would give 4.
             g.Own("nest_2", 1);
             g.Own("nest_3", 1);
         },
         3},
        {"automate a type: the same with automation",
         [] { return std::make_shared<AutomateGeneratorTypeGoalData>("g", "coins_10", 3, "nest"); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 1, true); }, 1,
         [](GeneratorGoalWorld& g) { g.Own("nest_3", 1, true); }, 2},
        {"automate any: the same over every generator",
         [] { return std::make_shared<AutomateGeneratorsGoalData>("g", "coins_10", 4); },
         [](GeneratorGoalWorld& g) { g.Own("mine_1", 1, true); }, 1,
         [](GeneratorGoalWorld& g) {
             // Together with mine_1, automated in the first session, these make 3 of the 4 asked
             // for.
             g.Own("cave_1", 1, true);
             g.Own("cave_2", 1, true);
         },
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GoalData> record = row.record();
        // Cleared before the first session and deliberately not before the second, which has to
        // find what the first one saved.
        game.serializer.reset();
        game.Start({record});
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        goal->Activate();
        row.first(game);
        EXPECT_EQ(goal->currentProgression(), row.firstProgress);
        goal->Cleanup(game.world->entityCache);
        // Lets go of the first session's goal before its world is stopped; the variable is used
        // again for the goal of the second session.
        goal.reset();
        game.Stop();

        // The next session: the player acts before the goal's slot is activated.
        game.Start({row.record()});
        row.whileClosed(game);
        goal = game.world->LoadGoal("g");
        // The player has already acted at this point, so the old value shows that loading does not
        // recount.
        EXPECT_EQ(goal->currentProgression(), row.firstProgress) << "the saved progress is loaded";
        goal->Activate();
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), record->amount()) << "the saved target is kept";
        // Activate recounts from the world, so what was done before it is included.
        EXPECT_EQ(goal->currentProgression(), row.reloaded);
        goal->Cleanup(game.world->entityCache);
        game.Stop();
    }
}

} // namespace GoalGeneratorKindsTest

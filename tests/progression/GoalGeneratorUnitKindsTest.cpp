// The goal kinds that watch generator unit counts and unit targets, over
// real generators of a small content: the target each computes, the progress
// it reads from the world at activation, which generators it listens to,
// what each purchase, unit command or unit target passed changes, what its
// checks log and its description; a stage without generators; and what a
// restart keeps.
#include "progression/goals/GeneratorUnitGoals.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GoalGeneratorUnitKindsTest {

using namespace Ticwork;
using namespace GoalTestSupport;

using RecordFactory = std::function<std::shared_ptr<GoalData>()>;
using Play = std::function<void(GeneratorGoalWorld&)>;

// As the goals and the world are shared by the rows of a test, the loops below start a new game
// for each row. Helpers outside the class build the expected log and listener lines.
class GeneratorUnitGoalKindsTest : public ::testing::Test {
protected:
    GoalTerms terms;
    GeneratorGoalWorld game;
};

// What the goal model logs for a goal created with a target of 0.
const Lines CreatedSatisfied = {"Warning: Attempting to set goal target progression with value less than 0, was 0.",
                                "Warning: Requirements for newly activated goal <b>g</b> already satisfied"};

// Takes the first list by value, so the shared constant passed to it stays as it is. The order of
// the two lists matters, because logs are compared entry by entry.
Lines Then(Lines first, const Lines& more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The text of a failed check of the goal with id g. The kind is the name of the goal class, except
// in the test of the record's constructor, which needs the name of the data class and builds its
// own prefix.
std::string Invalid(const std::string& kind, const std::string& message) {
    return "InvalidGoalDataException: [" + kind + "][id: g]: " + message;
}

// These kinds listen to the purchase and to the unit changes of a generator together, which is
// reported as one line: nest_2 becomes "nest_2:buy+units".
Lines Both(const Lines& ids) {
    Lines lines;
    for (const std::string& id : ids)
        lines.push_back(id + ":buy+units");
    return lines;
}

TEST_F(GeneratorUnitGoalKindsTest, UnitKindsComputeTheirTargetReadTheWorldAndFollowTheUnitCommands) {
    struct Row {
        const char* name;
        RecordFactory record;
        Play before;
        // Kept apart from the record's amount because some kinds compute it: the number of
        // generators in the stage, the authored generatorAmount, or the amount limited by the unit
        // targets still open.
        double target;
        Lines logs;
        // The progress right after Activate, read from the world as the first play left it.
        double initial;
        Lines listened;
        Play during;
        double progress;
        // An empty list after a non-empty one means that the goal was completed and let go of its
        // remaining generators.
        Lines listenedAfter;
        const char* description;
    };
    const Play nothing = [](GeneratorGoalWorld&) {};
    // Shared by the next two uses with 10 units asked for. nest_1 and nest_3 have enough and
    // nest_2 does not, so an activation counts 2. With 2 generators wanted that completes the goal
    // and nothing is listened to, not even nest_2; with 3 wanted the other four are.
    const Play nests12And3And15 = [](GeneratorGoalWorld& g) {
        // The number is the unit count to reach, not a number of units to add.
        g.Own("nest_1", 12);
        g.Own("nest_2", 3);
        g.Own("nest_3", 15);
    };
    const Row rows[] = {
        {"all generators to 2 units: the target is the number of generators; those at 2 count at once",
         [] { return std::make_shared<GetGeneratorUnitsForAllGeneratorsGoalData>("g", "coins_10", 2); },
         [](GeneratorGoalWorld& g) {
             // Both have at least 2 units, so they make up the initial progress of 2 out of the 6
             // generators, and the other four are listened to.
             g.Own("nest_1", 3);
             g.Own("cave_1", 2);
         },
         6,
         {},
         2,
         Both({"nest_2", "nest_3", "cave_2", "mine_1"}),
         [](GeneratorGoalWorld& g) {
             // The purchase alone leaves nest_2 one unit short, so the progress moves from 2 to 3
             // at the next call. nest_1 was counted at activation and must not be counted again.
             g.Own("nest_2", 1); // bought: 1 unit, not yet 2
             g.Own("nest_2", 2);
             g.Own("nest_1", 9); // not listened to any more
         },
         3,
         Both({"nest_3", "cave_2", "mine_1"}),
         "Ticwork.GetGeneratorUnitsForAllGeneratorsGoalData"},
        {"2 generators to 10 units over 12, 3, 15: the walk counts two and stops, claimable at once",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorsGoalData>("g", "coins_10", 10, 2); },
         nests12And3And15,
         2,
         {},
         2,
         {},
         nothing,
         2,
         {},
         "Get 10 units on 2 generators"},
        {"3 generators to 10 units over 12, 3, 15: the others are listened to; one reaching 10 completes it",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorsGoalData>("g", "coins_10", 10, 3); },
         nests12And3And15,
         3,
         {},
         2,
         Both({"nest_2", "cave_1", "cave_2", "mine_1"}),
         [](GeneratorGoalWorld& g) {
             // cave_1 stops one unit short of 10 and adds nothing. nest_2 reaching 10 is the third
             // generator, which completes the goal and also ends the listening to cave_1, cave_2
             // and mine_1.
             g.Own("cave_1", 9);
             g.Own("nest_2", 10);
         },
         3,
         {},
         "Get 10 units on 3 generators"},
        {"more generators asked for than exist: logged, still played",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorsGoalData>("g", "coins_10", 1, 7); },
         [](GeneratorGoalWorld& g) { g.Own("cave_2", 1); },
         7,
         {Invalid("GetGeneratorUnitsForGeneratorsGoal",
                  "The generatorAmount from the goal data must be less or equal to the number of generators.")},
         1,
         Both({"nest_1", "nest_2", "nest_3", "cave_1", "mine_1"}),
         [](GeneratorGoalWorld& g) { g.Own("mine_1", 1); },
         2,
         Both({"nest_1", "nest_2", "nest_3", "cave_1"}),
         "Get 1 units on 7 generators"},
        {"the most developed nest: ties keep the first; a nest passing it takes over",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoalData>("g", "coins_10", 10, "nest"); },
         [](GeneratorGoalWorld& g) {
             // The progress is the highest count of the type and not the sum, so two nests with 5
             // units give 5 and not 10.
             g.Own("nest_1", 5);
             g.Own("nest_2", 5);
         },
         10,
         {},
         5,
         Both({"nest_1", "nest_2", "nest_3"}),
         [](GeneratorGoalWorld& g) {
             // nest_2 passes the 5 of nest_1 and raises the progress to 6. cave_1 has more units
             // than either but is of another type. The three nests all stay listened to, since
             // each of them can still take the lead.
             g.Own("nest_2", 6);
             g.Own("nest_1", 6); // only as many as the most developed: nothing
             g.Own("cave_1", 9);
         },
         6,
         Both({"nest_1", "nest_2", "nest_3"}),
         "Get 10 units on a Nest"},
        {"the most developed cave already at the units: the walk stops there, claimable at once",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoalData>("g", "coins_10", 4, "cave"); },
         [](GeneratorGoalWorld& g) { g.Own("cave_1", 4); },
         4,
         {},
         4,
         {},
         nothing,
         4,
         {},
         "Get 4 units on a Cave"},
        {"a generator type the stage lacks: logged, no progress set",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoalData>("g", "coins_10", 4, "dragon"); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 6); },
         4,
         {Invalid("GetGeneratorUnitsForGeneratorTypeGoal", "No Generator with id dragon in the Stage")},
         0,
         {},
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 9); },
         0,
         {},
         "Get 4 units on a dragon"},
        {"total units over 3 and 4: 7; 5 units added make 12, a purchase adds 1",
         [] { return std::make_shared<GetTotalGeneratorUnitsGoalData>("g", "coins_10", 100); },
         [](GeneratorGoalWorld& g) {
             // The two counts add up to the initial 7. The generators not bought yet are listened
             // to as well, because their first unit also belongs to the total.
             g.Own("nest_1", 3);
             g.Own("cave_1", 4);
         },
         100,
         {},
         7,
         Both(AllGenerators()),
         [](GeneratorGoalWorld& g) {
             // A single command adding several units has to count each of them: 7 + 5 = 12. Buying
             // mine_1 brings its first unit and makes 13.
             g.Generator("nest_1")->IncrementGeneratorUnit(5);
             g.Own("mine_1", 1);
         },
         13,
         Both(AllGenerators()),
         "Get {0} units in all"},
        {"unit targets, amount 10 with 4 open: target 4; one command passing two targets adds 2",
         [] { return std::make_shared<HitGeneratorUnitTargetsGoalData>("g", "coins_10", 10); },
         [](GeneratorGoalWorld& g) {
             // At 20 units the nests have no open target left, so they are not listened to. The
             // caves still have 4 between them, which limits the amount of 10 to a target of 4.
             // The targets passed here do not count, so the progress starts at 0.
             for (const char* nest : {"nest_1", "nest_2", "nest_3"})
                 g.Own(nest, 20);
             g.Own("cave_1", 2);
             g.Own("cave_2", 2);
         },
         4,
         {},
         0,
         {"cave_1:hit", "cave_2:hit"},
         [](GeneratorGoalWorld& g) {
             // Going from 2 to 8 units passes two targets in one step, and both count. The units
             // of nest_1 change nothing, since it was left out at activation.
             g.Own("cave_1", 8);
             g.Own("nest_1", 30);
         },
         2,
         {"cave_1:hit", "cave_2:hit"}, // a generator past all its targets stays listened to
         "Reach {unit} targets"},
        {"unit targets, fewer asked for than open: the amount",
         [] { return std::make_shared<HitGeneratorUnitTargetsGoalData>("g", "coins_10", 3); },
         nothing,
         3,
         {},
         0,
         {"nest_1:hit", "nest_2:hit", "nest_3:hit", "cave_1:hit", "cave_2:hit"},
         [](GeneratorGoalWorld& g) { g.Own("nest_2", 10); },
         1,
         {"nest_1:hit", "nest_2:hit", "nest_3:hit", "cave_1:hit", "cave_2:hit"},
         "Reach {unit} targets"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GoalData> record = row.record();
        game.serializer.reset(); // a fresh game for each row
        game.Start({record});
        ASSERT_EQ(game.problems, Lines{});
        std::shared_ptr<IGoal> goal = game.world->LoadGoal(record->id());
        ASSERT_NE(goal, nullptr);
        // Played after loading and before activation, so that the computed target and the progress
        // both have to come from Activate.
        row.before(game);
        // Leaves the entries of the activation alone for the comparison with row.logs.
        game.world->log->entries.clear();

        goal->Activate();
        // A goal that is already complete at activation logs nothing here, as with 2 generators at
        // 10 units; the warnings in CreatedSatisfied belong to a target of 0.
        EXPECT_EQ(game.world->log->entries, row.logs);
        // The target is checked in the saved data and on the goal, as the two have to agree for a
        // computed target to survive a restart.
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), row.target);
        EXPECT_EQ(goal->targetProgression(), row.target);
        EXPECT_EQ(goal->currentProgression(), row.initial);
        EXPECT_EQ(game.Listened(), row.listened);
        row.during(game);
        EXPECT_EQ(goal->currentProgression(), row.progress);
        EXPECT_EQ(game.Listened(), row.listenedAfter);
        // Claimable as soon as the progress reaches the target: 4 of 4 for the cave row, but not 2
        // of 7 where more generators are asked for than exist.
        EXPECT_EQ(goal->canClaim(), row.progress >= row.target);
        EXPECT_EQ(goal->ToString(), row.description);
        goal->Cleanup(game.world->entityCache);
        // Completed goals have no listeners by now; for the others this shows that Cleanup removed
        // them.
        EXPECT_EQ(game.Listened(), Lines{});
        game.Stop();
    }
}

TEST_F(GeneratorUnitGoalKindsTest, TheMostDevelopedGeneratorOfTheTypeChangesOnlyWhenPassed) {
    game.Start({std::make_shared<GetGeneratorUnitsForGeneratorTypeGoalData>("g", "coins_10", 10, "nest")});
    // Both nests are level before the activation, which sets up the tie that the walk has to
    // settle.
    game.Own("nest_1", 5);
    game.Own("nest_2", 5);
    // The concrete class is needed to ask for mostUnitsGenerator.
    auto goal = std::dynamic_pointer_cast<GetGeneratorUnitsForGeneratorTypeGoal>(game.world->LoadGoal("g"));
    ASSERT_NE(goal, nullptr);
    goal->Activate();
    auto most = [&goal] { return goal->mostUnitsGenerator() ? goal->mostUnitsGenerator()->staticDataId() : "<none>"; };
    struct Step {
        const char* generator;
        int32_t units;
        const char* most;
        double progress;
    };
    // The steps build on each other, so their order matters. After the fourth, nest_1 leads with
    // 7; the last brings nest_2 level with it, and a generator that only draws level does not take
    // the lead back.
    const Step steps[] = {
        {"nest_2", 6, "nest_2", 6}, // passes the first of the tie
        {"nest_1", 6, "nest_2", 6}, // only as many
        {"nest_3", 1, "nest_2", 6}, // bought: fewer
        {"nest_1", 7, "nest_1", 7},
        {"nest_2", 7, "nest_1", 7},
    };
    EXPECT_EQ(most(), "nest_1") << "a tie keeps the earlier";
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.generator) + " to " + std::to_string(step.units));
        game.Own(step.generator, step.units);
        EXPECT_EQ(most(), step.most);
        // The progress follows the leader's units, so it stays at 6 for the two steps that leave
        // nest_2 in front.
        EXPECT_EQ(goal->currentProgression(), step.progress);
    }
    goal->Cleanup(game.world->entityCache);
}

TEST_F(GeneratorUnitGoalKindsTest, AStageWithoutGeneratorsIsLoggedAndGivesTheComputedTargetsZero) {
    struct Row {
        const char* name;
        RecordFactory record;
        Lines logs;
        // True for the kinds whose target is computed from the stage. With nothing to count it is
        // 0, and a progress of 0 already reaches it. The kinds with an authored target keep it and
        // cannot be claimed.
        bool claimable;
    };
    // Where a row expects several entries their order is part of the check: the two warnings about
    // the target of 0 come before the exception text, and the missing stage generators before the
    // missing type.
    const Row rows[] = {
        {"all generators: no generator, target 0, claimable at once",
         [] { return std::make_shared<GetGeneratorUnitsForAllGeneratorsGoalData>("g", "coins_10", 2); },
         Then(CreatedSatisfied, {Invalid("GetGeneratorUnitsForAllGeneratorsGoal", "No generator in this stage")}),
         true},
        {"some generators", [] { return std::make_shared<GetGeneratorUnitsForGeneratorsGoalData>("g", "coins_10", 2, 1); },
         {Invalid("GetGeneratorUnitsForGeneratorsGoal",
                  "The generatorAmount from the goal data must be less or equal to the number of generators.")},
         false},
        {"a type: both the stage and the type are logged",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoalData>("g", "coins_10", 2, "nest"); },
         {Invalid("GetGeneratorUnitsForGeneratorTypeGoal", "No IGeneratorEntity can be found in the stage."),
          Invalid("GetGeneratorUnitsForGeneratorTypeGoal", "No Generator with id nest in the Stage")},
         false},
        {"total units", [] { return std::make_shared<GetTotalGeneratorUnitsGoalData>("g", "coins_10", 2); },
         {Invalid("GetTotalGeneratorUnitsGoal", "no generator in this stage")},
         false},
        {"unit targets: none open, target 0, claimable at once",
         [] { return std::make_shared<HitGeneratorUnitTargetsGoalData>("g", "coins_10", 2); },
         CreatedSatisfied,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::shared_ptr<GoalData> record = row.record();
        game.serializer.reset();
        // The second argument starts the game with a stage that has no generators.
        game.Start({record}, false);
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        goal->Activate();
        // The log is not cleared before the activation here, so starting the game and loading the
        // goal must not add entries of their own.
        EXPECT_EQ(game.world->log->entries, row.logs);
        EXPECT_EQ(goal->currentProgression(), 0);
        EXPECT_EQ(goal->canClaim(), row.claimable);
        goal->Cleanup(game.world->entityCache);
        game.Stop();
    }
}

TEST_F(GeneratorUnitGoalKindsTest, ARecordBuiltWithoutGeneratorsOrUnitsIsLogged) {
    struct Row {
        // The units each generator has to reach, while the next field is the number of generators
        // that have to reach them.
        int32_t amount;
        int32_t generatorAmount;
        Lines logs;
    };
    // The prefix names the data class, because the record is checked when it is constructed,
    // before there is a goal.
    const std::string record = "InvalidGoalDataException: [GetGeneratorUnitsForGeneratorsGoalData][id: g]: ";
    // A generatorAmount of 0 gives one message, while an amount of 0 gives two even though 2
    // generators are asked for.
    const Row rows[] = {
        {3, 2, {}},
        {3, 0, {record + "Invalid target amount for GetGeneratorUnitsForGeneratorsGoal"}},
        {0, 2,
         {record + "Invalid amount for GetGeneratorUnitsForGeneratorsGoalData",
          record + "Invalid target amount for GetGeneratorUnitsForGeneratorsGoal"}},
    };
    // No world is started in this test, so the recorder is registered directly. That has to happen
    // before the loop, because the constructor does the logging.
    auto log = std::make_shared<ProgressionTestSupport::RecordingLogger>();
    TicworkLog::RegisterLogger(log);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.amount) + " units on " + std::to_string(row.generatorAmount));
        log->entries.clear();
        auto data = std::make_shared<GetGeneratorUnitsForGeneratorsGoalData>("g", "coins_10", row.amount,
                                                                             row.generatorAmount);
        EXPECT_EQ(log->entries, row.logs);
        // An invalid value is reported but kept: the record built with 0 generators still returns
        // 0.
        EXPECT_EQ(data->generatorAmount(), row.generatorAmount);
    }
    // The loop has no ASSERT that could leave the test early, so this call is reached even when a
    // row fails.
    TicworkLog::Cleanup();
}

TEST_F(GeneratorUnitGoalKindsTest, AfterARestartUnitKindsRereadTheWorldAndTheUnitTargetGoalKeepsItsTarget) {
    struct Row {
        const char* name;
        RecordFactory record;
        Play first;
        // Expected in both sessions, so a target that is counted again has to come out the same:
        // the stage has 6 generators each time.
        double target;
        double firstProgress;
        Play whileClosed;
        // The progress after the second activation. For the kinds that read the world it is a new
        // count; for the unit targets it is the saved value.
        double reloaded;
    };
    const Row rows[] = {
        {"all generators: the target is counted afresh; units gained while closed count",
         [] { return std::make_shared<GetGeneratorUnitsForAllGeneratorsGoalData>("g", "coins_10", 3); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 3); }, 6, 1,
         [](GeneratorGoalWorld& g) {
             // cave_1 has exactly the 3 units asked for and cave_2 has more. With nest_1 from the
             // first session that makes 3.
             g.Own("cave_1", 3);
             g.Own("cave_2", 5);
         },
         3},
        {"a type: the most developed generator now",
         [] { return std::make_shared<GetGeneratorUnitsForGeneratorTypeGoalData>("g", "coins_10", 10, "cave"); },
         [](GeneratorGoalWorld& g) { g.Own("cave_1", 3); }, 10, 3,
         [](GeneratorGoalWorld& g) { g.Own("cave_2", 7); }, 7},
        {"total units: the sum now",
         [] { return std::make_shared<GetTotalGeneratorUnitsGoalData>("g", "coins_10", 50); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 3); }, 50, 3,
         [](GeneratorGoalWorld& g) { g.Own("mine_1", 4); }, 7},
        {"unit targets: the target stays 3 although fewer are open now; targets passed while closed do not count",
         [] { return std::make_shared<HitGeneratorUnitTargetsGoalData>("g", "coins_10", 3); },
         [](GeneratorGoalWorld& g) { g.Own("nest_1", 10); }, 3, 1,
         [](GeneratorGoalWorld& g) {
             // All these targets are passed before the goal is activated again, so nothing listens
             // to them and the progress stays at the 1 earned by nest_1. The unit target goal has
             // no count in the world to read it back from.
             for (const char* id : {"nest_1", "nest_2", "nest_3"})
                 g.Own(id, 20);
             g.Own("cave_1", 8);
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the saved game for the row's first session; the second Start below has no such
        // call, so it continues from what was saved.
        game.serializer.reset();
        game.Start({row.record()});
        std::shared_ptr<IGoal> goal = game.world->LoadGoal("g");
        goal->Activate();
        row.first(game);
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), row.target);
        EXPECT_EQ(goal->currentProgression(), row.firstProgress);
        // The goal is detached and released before its world stops, so that nothing of the first
        // session is left when the second one starts.
        goal->Cleanup(game.world->entityCache);
        goal.reset();
        game.Stop();

        game.Start({row.record()});
        // Played before the goal is even loaded, so it stands for what happens while the goal is
        // not active.
        row.whileClosed(game);
        goal = game.world->LoadGoal("g");
        goal->Activate();
        // Nothing is cleared in this session, so the restart, the play, the loading and the
        // activation all have to be silent.
        EXPECT_EQ(game.world->log->entries, Lines{});
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), row.target);
        EXPECT_EQ(goal->targetProgression(), row.target);
        // The new count replaces the saved one: for the total it is 3 + 4 = 7, and for the cave
        // type it is the 7 of cave_2, not 3 + 7.
        EXPECT_EQ(goal->currentProgression(), row.reloaded);
        goal->Cleanup(game.world->entityCache);
        game.Stop();
    }
}

} // namespace GoalGeneratorUnitKindsTest

// Stages: goal slots filled from their tracks, claims, ascension
// availability, the start currency, the saved record's slots and the
// ascension's grant and resets.
#include <gtest/gtest.h>

#include "StageTestSupport.h"

using namespace Ticwork;
using namespace StageTestSupport;

namespace {

// Each test gets its own started world with day1 as the current stage. Log and journal are emptied
// after the start, so the tests can compare whole lists and see only what they caused themselves.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a database that was read with
        // problems shows up as such and not as odd stage results.
        ASSERT_EQ(w.problems, Lines{});
        w.Start();
        ASSERT_NE(w.stage(), nullptr);
        w.log->entries.clear();
        w.journal.lines.clear();
    }

    // A slot without a goal becomes "-" instead of being skipped, so the position in the list is
    // always the slot number.
    std::vector<std::string> Shown() {
        std::vector<std::string> ids;
        for (const std::shared_ptr<IGoal>& goal : w.stage()->activeGoals())
            ids.push_back(goal ? goal->instanceId() : "-");
        return ids;
    }

    StageWorld w;
};

TEST_F(StageTest, ClaimsRefillSlotsAndAscensionBecomesAvailableExactlyOnce) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"coins_a", "gems_a"}));
    struct Step {
        int32_t slot;
        std::vector<std::string> shown;
        bool canAscend;
    };
    // The rows run on one world and build on each other, so their order matters: the fourth claim,
    // the second on slot 1, is the one that makes ascension available.
    const Step steps[] = {
        {0, {"coins_b", "gems_a"}, false},
        {1, {"coins_b", "gems_b"}, false},
        {0, {"coins_c", "gems_b"}, false},
        {1, {"coins_c", "gems_c"}, true},
        {1, {"coins_c", "-"}, true},
    };
    int claims = 0;
    for (const Step& step : steps) {
        w.CompleteAndClaim(step.slot);
        ++claims;
        EXPECT_EQ(Shown(), step.shown) << "after claim " << claims;
        EXPECT_EQ(w.stage()->CanAscend(), step.canAscend) << "after claim " << claims;
        // The journal is not cleared between claims. The count staying at 1 after the fifth claim
        // shows that the event is not raised again while CanAscend remains true.
        EXPECT_EQ(w.journal.Only({"ascension available"}).size(), claims >= 4 ? 1u : 0u) << "after claim " << claims;
    }
    // Each claim paid its goal's reward once.
    EXPECT_EQ(w.Amount("shells"), 5);
    // A slot's index counts its claims: two on slot 0 and three on slot 1. Index 3 lies one past
    // gems_c at index 2, which is why that slot shows nothing.
    EXPECT_EQ(w.stage()->stageSavedData()->activeGoalIndices(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(w.stage()->stageSavedData()->GetNumberOfCompletedGoals(), 5);
    // The exhausted track's slot answers none without an error entry.
    EXPECT_EQ(w.stage()->GetActiveGoal(1), nullptr);
    EXPECT_EQ(w.log->entries, Lines{});
}

TEST_F(StageTest, GetGoalAnswersTheGoalShownInThatGoalsTrack) {
    w.CompleteAndClaim(0);
    struct Case {
        const char* asked;
        const char* answered;
    };
    // Slot 0 has moved on to coins_b, so the claimed coins_a and the still unreached coins_c both
    // lead to it. The gems slot is untouched and answers gems_a.
    const Case cases[] = {{"coins_a", "coins_b"}, {"coins_b", "coins_b"}, {"coins_c", "coins_b"},
                          {"gems_c", "gems_a"},   {"nowhere", nullptr}};
    for (const Case& c : cases) {
        std::shared_ptr<IGoal> goal = w.stage()->GetGoal(c.asked);
        EXPECT_EQ(goal ? goal->instanceId() : std::string("none"), c.answered ? c.answered : "none") << c.asked;
    }
    // Goals of the tracks not shown stay cached (the loader finds them).
    EXPECT_NE(w.entityCache()->GetEntity<IGoal>("coins_c"), nullptr);
}

TEST_F(StageTest, InvalidClaimsAndQueriesAreLoggedAndChangeNothing) {
    std::shared_ptr<Stage> stage = w.stage();
    // Taken from the cache because slot 0 shows coins_a: this goal exists and is loaded, but is in
    // no slot.
    std::shared_ptr<IGoal> unshown = w.entityCache()->GetEntity<IGoal>("coins_b");
    std::shared_ptr<IGoal> unfinished = stage->GetActiveGoal(0);
    // Without these two checks a missing goal would merely repeat the null claim below, and a
    // filled goal would make the second claim a valid one.
    ASSERT_NE(unshown, nullptr);
    ASSERT_FALSE(unfinished->canClaim());
    stage->ClaimGoal(unshown);
    stage->ClaimGoal(unfinished);
    stage->ClaimGoal(nullptr);
    EXPECT_EQ(stage->GetActiveGoal(2), nullptr);
    EXPECT_EQ(stage->GetActiveGoal(-1), nullptr);
    EXPECT_EQ(stage->GetGenerator("nest_9"), nullptr);
    ASSERT_NE(stage->GetGenerator("nest_1"), nullptr);
    EXPECT_EQ(stage->GetGenerator("nest_1")->instanceId(), "nest_1");

    const std::string claimError = "GoalNotFoundException: Invalid attempt to claim IGoal on Stage Id: day1";
    // The log is compared whole and in call order: three refused claims, two bad slots, one
    // unknown generator. The successful nest_1 lookups therefore must not log anything.
    EXPECT_EQ(w.log->entries,
              (Lines{claimError, claimError, claimError,
                     "GoalNotFoundException: Invalid Goal Slot index 2 passed to Stage id: day1",
                     "GoalNotFoundException: Invalid Goal Slot index -1 passed to Stage id: day1",
                     "GeneratorNotFoundException: Generator id: nest_9 not found in Stage id: day1"}));
    EXPECT_EQ(stage->stageSavedData()->activeGoalIndices(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(w.journal.Only({"claim"}), Lines{});
    EXPECT_EQ(w.Amount("shells"), 0);
}

TEST_F(StageTest, TheStartCurrencyIsSetOnceAndAReinitialisedStageIsNotNew) {
    // The first start (in SetUp) set leaves to 20 and marked the stage started.
    EXPECT_EQ(w.Amount("leaves"), 20);
    EXPECT_TRUE(w.stage()->stageSavedData()->hasStarted());

    // 20 + 480 gives 500. Setting the start currency again would bring it back to 20, and adding
    // it again would make 520.
    w.Give("leaves", 480);
    w.stage()->Initialize();
    EXPECT_EQ(w.Amount("leaves"), 500) << "a started stage leaves its start currency alone";
    EXPECT_EQ(w.journal.Only({"new stage", "stage initialized"}), Lines{"stage initialized day1 again"});

    // Another stage's first start sets the balance; it does not add to it.
    w.content->EndStage();
    auto day2 = w.Load<IStage, IStageData>("day2");
    w.content->BeginStage(day2);
    // The balance was 500 before this stage began, so adding the start amount would have left 507.
    EXPECT_EQ(w.Amount("leaves"), 7);
    // The "stage selected" line carries the content's id, main, while the other lines carry the
    // stage's id.
    EXPECT_EQ(w.journal.Only({"new stage", "stage initialized", "stage selected"}),
              (Lines{"stage initialized day1 again", "stage selected main", "new stage day2",
                     "stage initialized day2 new"}));
}

TEST_F(StageTest, AscensionGrantsTheRewardForTheScoreAndResetsTheStage) {
    struct Case {
        double score;
        double shells;
    };
    // Four claims pay 4 shells; the groups reached add 1, and 50 from a score of 10.
    for (const Case c : {Case{0, 5}, Case{9.5, 5}, Case{10, 55}}) {
        SCOPED_TRACE(c.score);
        StageWorld fresh;
        fresh.Start();
        // Four claims are the fewest that make ascension available, and they leave coins_c and
        // gems_c in the slots.
        for (int32_t slot : {0, 1, 0, 1})
            fresh.CompleteAndClaim(slot);
        fresh.Give("coins", 4);  // progress on the shown goal coins_c
        ASSERT_TRUE(fresh.stage()->CanAscend());
        std::shared_ptr<Stage> stage = fresh.stage();
        // Held from before the ascension, because the slot goes back to index 0 afterwards and
        // would no longer lead to coins_c.
        std::shared_ptr<IGoal> shown = stage->GetActiveGoal(0);
        auto nest = stage->GetGenerator("nest_1");
        nest->generatorEntitySavedData()->Buy(3);
        // The record has to be on disk first, otherwise its absence after the ascension would
        // prove nothing.
        fresh.savedData()->SerializeSavedData();
        ASSERT_TRUE(fresh.IsStored("main_day1"));

        // Ending the ascension directly lets each case choose its score: 9.5 stays at 4 + 1 = 5
        // shells, while exactly 10 reaches the next group and gives 4 + 1 + 50 = 55.
        fresh.content->EndAscension(c.score);

        EXPECT_EQ(fresh.Amount("shells"), c.shells);
        EXPECT_FALSE(fresh.IsStored("main_day1")) << "the stage record is deleted";
        EXPECT_FALSE(stage->stageSavedData()->hasStarted());
        EXPECT_EQ(stage->stageSavedData()->activeGoalIndices(), (std::vector<int32_t>{0, 0}));
        EXPECT_EQ(nest->generatorEntitySavedData()->generatorUnit(), 0);
        EXPECT_EQ(shown->currentProgression(), 0);
        EXPECT_EQ(shown->goalSavedData()->targetProgression(), 0);
        EXPECT_EQ(fresh.journal.Only({"ascension complete"}),
                  Lines{"ascension complete day1 " + GoalTestSupport::GoalJournal::N(c.score)});
        EXPECT_EQ(fresh.content->currentStage(), stage) << "the content does not advance by itself";
    }
}

TEST_F(StageTest, AStageWithoutAnAscensionRewardWarnsAndStillResets) {
    w.content->AdvanceStage();
    ASSERT_EQ(w.stage()->instanceId(), "day2");
    // day2 has a single slot, and one claim is enough to make its ascension available.
    w.CompleteAndClaim(0);
    ASSERT_TRUE(w.stage()->CanAscend());
    w.log->entries.clear();
    // Read after the claim, so a goal reward is already in the baseline and only the ascension
    // could change it.
    const double shells = w.Amount("shells");

    w.content->BeginAscension();

    EXPECT_EQ(w.log->entries, Lines{"Warning: Empty ascension reward id found for IStage [day2]."});
    EXPECT_EQ(w.Amount("shells"), shells);
    EXPECT_EQ(w.stage()->stageSavedData()->activeGoalIndices(), (std::vector<int32_t>{0}));
    // The first line comes from the claim above. BeginAscension alone produces the other two,
    // completing within the same call with a score of 0.
    EXPECT_EQ(w.journal.Only({"ascension"}),
              (Lines{"ascension available day2", "ascension start main", "ascension complete day2 0"}));
}

// The stage's saved record keeps one index per goal slot whatever was stored.
TEST(StageSavedDataTest, StoredIndicesAreFittedToTheSlots) {
    struct Case {
        const char* stored;
        std::vector<int32_t> loaded;
        bool hasStarted;
    };
    // With two slots, a third index is dropped, a missing one is filled with 0 and a negative one
    // becomes 0, while the valid neighbour keeps its value.
    const Case cases[] = {
        {R"({"_hasStarted": true, "_activeGoalIndices": [2, 1, 3]})", {2, 1}, true},
        {R"({"_hasStarted": true, "_activeGoalIndices": [2]})", {2, 0}, true},
        {R"({"_hasStarted": false})", {0, 0}, false},
        {R"({"_hasStarted": true, "_activeGoalIndices": [-4, 1]})", {0, 1}, true},
        {nullptr, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        auto serializer = std::make_shared<MemorySerializer>();
        if (c.stored)
            serializer->stored["main_day1"] = c.stored;
        // The world is built on the prepared serializer, so Load below finds the stored text under
        // the record's id.
        GoalWorld world(serializer);
        auto record = std::make_shared<StageSavedData>("main_day1", *world.container, 2);
        record->Load();
        EXPECT_EQ(record->activeGoalIndices(), c.loaded);
        EXPECT_EQ(record->hasStarted(), c.hasStarted);
    }
}

TEST(StageSavedDataTest, ClaimsCountPerSlotAndABadSlotIsLogged) {
    GoalWorld world;
    auto record = std::make_shared<StageSavedData>("main_day1", *world.container, 2);
    record->Load();
    // Slots 2 and -1 lie just outside the two slots. They add one log entry each and count
    // nothing, leaving 1 + 2 = 3 completed goals.
    for (int32_t slot : {1, 1, 0, 2, -1})
        record->ClaimGoal(slot);
    EXPECT_EQ(record->activeGoalIndices(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(record->GetNumberOfCompletedGoals(), 3);
    EXPECT_EQ(world.log->entries.size(), 2u);
    // A record that was never begun already answers false to hasStarted, so the check after Reset
    // needs a start before it.
    record->BeginStage();
    record->Reset();
    EXPECT_FALSE(record->hasStarted());
    EXPECT_EQ(record->activeGoalIndices(), (std::vector<int32_t>{0, 0}));
}

} // namespace

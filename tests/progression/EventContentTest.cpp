// Milestone chains of an event content: counting gains of the active
// milestone's currency, completion through the event settings, surplus
// carried to the next milestone of the same currency, nested completions,
// and the stage and clearing life cycle.
#include "progression/events/EventContent.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/Milestone.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ProgressionTestSupport;

// One chain run from start to finish: the milestones, the currency changes applied in order, and
// the state expected afterwards.
struct ChainCase {
    const char* name;
    std::vector<MilestoneRow> rows;
    std::vector<std::pair<std::string, double>> changes;
    // Also the number of completed milestones, so it equals the number of rows once the chain is
    // finished.
    int32_t index;
    // "(none)" when no milestone is active.
    std::string active;
    // One value for each row in the same order; the test reads it by row index, so it must not be
    // shorter than rows.
    std::vector<double> progress;
    // Written as id, chain index and surplus: "m1#0 +80" is m1 at index 0, passed by 80.
    std::vector<std::string> completions;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ChainCase.
// Failures then show the case name.
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class EventContentChainTest : public ::testing::TestWithParam<ChainCase> {};

// Plays the changes into a fresh world and compares index, progress, completion order and times.
TEST_P(EventContentChainTest, RunsTheChain) {
    const ChainCase& c = GetParam();
    World world;
    EventContentScene scene(world, c.rows);
    ASSERT_TRUE(scene.Start());
    for (const auto& [currency, difference] : c.changes)
        scene.Change(currency, difference);

    EXPECT_EQ(scene.Index(), c.index);
    EXPECT_EQ(scene.ActiveId(), c.active);
    for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(scene.Progress(c.rows[i].id), c.progress[i]) << c.rows[i].id;
    EXPECT_EQ(scene.completions, c.completions);
    // The clock stands still during the run, so each row below the index was completed at T0 and
    // the others still hold NOT_COMPLETED.
    for (size_t i = 0; i < c.rows.size(); ++i) {
        const bool completed = static_cast<int32_t>(i) < c.index;
        EXPECT_EQ(scene.CompletionTime(c.rows[i].id), completed ? T0 : MilestoneCompletionInfo::NOT_COMPLETED)
            << c.rows[i].id;
    }
    EXPECT_EQ(scene.Problems(), std::vector<std::string>{});
}

// In the first case 180 gold passes m1's 100 by 80. That 80 goes to m2, passes its 50 by 30 and
// completes it within the same gain. Progress is not capped at the target, so m1 keeps 180. When
// the next milestone wants another currency the surplus is dropped, and after the last one it
// stays where it is: 35 gold over three targets of 10 leaves 35, 25 and 15.
INSTANTIATE_TEST_SUITE_P(
    Chains, EventContentChainTest,
    ::testing::Values(
        ChainCase{"SurplusCompletesTheNextOfTheSameCurrency",
                  {{"m1", "gold", 100}, {"m2", "gold", 50}},
                  {{"gold", 180}},
                  2,
                  "(none)",
                  {180, 80},
                  {"m1#0 +80", "m2#1 +30"}},
        ChainCase{"SurplusIsLostOnACurrencyChange",
                  {{"m1", "gold", 100}, {"m2", "gems", 50}},
                  {{"gold", 180}, {"gold", 500}},
                  1,
                  "m2",
                  {180, 0},
                  {"m1#0 +80"}},
        ChainCase{"SpendingAndLossesNeverLowerTheProgress",
                  {{"m1", "gold", 100}},
                  {{"gold", 40}, {"gold", -30}, {"gold", 0}, {"gold", 20}},
                  0,
                  "m1",
                  {60},
                  {}},
        ChainCase{"OnlyTheActiveMilestonesCurrencyCounts",
                  {{"m1", "gold", 100}, {"m2", "gems", 10}},
                  {{"gems", 50}, {"gold", 100}, {"gems", 4}},
                  1,
                  "m2",
                  {100, 4},
                  {"m1#0 +0"}},
        ChainCase{"ThreeCompleteInOneGainAndTheLastKeepsItsSurplus",
                  {{"m1", "gold", 10}, {"m2", "gold", 10}, {"m3", "gold", 10}},
                  {{"gold", 35}},
                  3,
                  "(none)",
                  {35, 25, 15},
                  {"m1#0 +25", "m2#1 +15", "m3#2 +5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The chain moves on only when the event settings accept the completion. A refusal leaves index
// and active milestone as they were.
TEST(EventContentTest, AMilestoneTheSettingsDoNotListStaysActiveAndIsLogged) {
    World world;
    // The last argument names the milestones to leave out of the settings, while the content still
    // has them in its chain.
    EventContentScene scene(world, {{"m1", "gold", 100}, {"m2", "gold", 50}}, {"m1"});
    ASSERT_TRUE(scene.Start());
    // Passes the target of 100, yet m2 gets none of the surplus of 50 because m1 was not
    // completed.
    scene.Change("gold", 150);

    EXPECT_EQ(scene.Index(), 0);
    EXPECT_EQ(scene.ActiveId(), "m1");
    EXPECT_TRUE(scene.completions.empty());
    EXPECT_EQ(scene.Problems(), (std::vector<std::string>{"MilestoneException: Could not complete Milestone m1"}));
    // It keeps counting and every further attempt is logged; the chain never moves.
    scene.Change("gold", 10);
    EXPECT_EQ(scene.Progress("m1"), 160);
    // The gain of 10 tried the completion a second time, since progress was still above the
    // target.
    EXPECT_EQ(scene.Problems().size(), 2u);
    EXPECT_EQ(scene.Progress("m2"), 0);
}

// Beginning a stage checks the progress already stored, so a milestone can complete without any
// new gain.
TEST(EventContentTest, AMilestoneAlreadyAtItsTargetCompletesWhenTheStageBegins) {
    World world;
    EventContentScene scene(world, {{"m1", "gold", 100}, {"m2", "gold", 50}});
    ASSERT_TRUE(scene.Start());
    // Ending the stage deactivates the milestone, and with it the counting of gains.
    scene.content->EndStage();
    // Counted while no stage ran: nothing, the milestone is inactive.
    scene.Change("gold", 500);
    EXPECT_EQ(scene.Progress("m1"), 0);
    EXPECT_EQ(scene.ActiveId(), "(none)");

    // Written straight into the saved record, past the target of 100, so that only the stage begin
    // can notice it.
    scene.Milestone("m1")->milestoneSavedData()->Progress(120);
    scene.BeginStage();
    EXPECT_EQ(scene.completions, (std::vector<std::string>{"m1#0 +20"}));
    EXPECT_EQ(scene.ActiveId(), "m2");
    // The surplus of 120 - 100 = 20 is carried over just as after a normal gain.
    EXPECT_EQ(scene.Progress("m2"), 20);
}

// Activation must not repeat for the milestone that is already active.
TEST(EventContentTest, ASecondStageBeginDoesNotApplyTheInitialProgressAgain) {
    World world;
    EventContentScene scene(world, {{"m1", "gold", 100}});
    ASSERT_TRUE(scene.Start());
    scene.Change("gold", 30);
    // The same milestone stays active: no second activation, no doubled handler.
    world.events->Dispatch(world.events->Get<StageInitializedEvent>());
    // With a second handler this gain would count twice and give 50 instead of 40.
    scene.Change("gold", 10);
    EXPECT_EQ(scene.Progress("m1"), 40);
}

// After clearing, no milestone is active and gains no longer reach the old one.
TEST(EventContentTest, ClearingTheContentStopsTheCount) {
    World world;
    EventContentScene scene(world, {{"m1", "gold", 100}});
    ASSERT_TRUE(scene.Start());
    scene.Change("gold", 30);
    // Held here so that its record can still be read once the content has been cleared.
    std::shared_ptr<IMilestone> m1 = scene.Milestone("m1");
    world.events->Dispatch(world.events->Get<ClearContentPlayerEvent>());
    EXPECT_EQ(scene.ActiveId(), "(none)");
    scene.Change("gold", 30);
    // Would be 60 if the milestone still listened for gold.
    EXPECT_EQ(m1->milestoneSavedData()->progress(), 30);
}

// An unknown currency leaves the target null. The milestone still becomes active, but no gain
// matches it, so the chain waits on it.
TEST(EventContentTest, AMilestoneOfAnUnknownCurrencyNeverCounts) {
    World world;
    EventContentScene scene(world, {{"m1", "stardust", 10}});
    ASSERT_TRUE(scene.Start());
    EXPECT_EQ(std::dynamic_pointer_cast<Milestone>(scene.Milestone("m1"))->targetCurrency(), nullptr);
    scene.Change("gold", 50);
    scene.Change("gems", 50);
    EXPECT_EQ(scene.Progress("m1"), 0);
    EXPECT_EQ(scene.ActiveId(), "m1");
}

// Two worlds share one serializer, which stands in for the storage that outlives a run.
TEST(EventContentTest, TheChainResumesFromTheSavedRecordsAfterARestart) {
    auto serializer = std::make_shared<MemorySerializer>();
    {
        // The inner block destroys the first world before the second is created, so only the
        // serialized text passes between them.
        World world(T0, serializer);
        EventContentScene scene(world, {{"m1", "gold", 100}, {"m2", "gold", 50}});
        ASSERT_TRUE(scene.Start());
        // Completes m1 and leaves 30 for m2, so both the index and a partial progress have to
        // survive.
        scene.Change("gold", 130);
        // Writes the changed records out; the checks below read the serializer's text, not the
        // live objects.
        world.serializer->SerializeDirty();
        const auto stored = Engine::Json::Value::parse(serializer->stored.at("ev_halloween"));
        EXPECT_EQ(stored.at("_milestoneIndex"), 1);
        EXPECT_TRUE(stored.contains("_hasStarted") && stored.contains("_currentStageId"));
        // The exact saved id is not fixed here. The loop accepts an id that contains "m1" without
        // being equal to it, and exactly one such record must hold 130.
        size_t progressRecords = 0;
        for (const auto& [savedId, text] : serializer->stored)
            if (savedId != "m1" && savedId.find("m1") != std::string::npos)
                progressRecords += Engine::Json::Value::parse(text).at("_progress") == 130 ? 1 : 0;
        EXPECT_EQ(progressRecords, 1u) << "m1's progress is saved under a content-specific id";
    }
    // Starts a second later, so a completion time of T0 can only have come from the saved record.
    World world(T0 + 1000, serializer);
    EventContentScene scene(world, {{"m1", "gold", 100}, {"m2", "gold", 50}});
    ASSERT_TRUE(scene.Start());
    EXPECT_EQ(scene.Index(), 1);
    EXPECT_EQ(scene.ActiveId(), "m2");
    EXPECT_EQ(scene.Progress("m2"), 30);
    EXPECT_EQ(scene.CompletionTime("m1"), T0);
    scene.Change("gold", 20);
    // 30 loaded plus 20 gained meets the target of 50 exactly, hence no surplus. m1 is absent
    // because loading does not complete it again.
    EXPECT_EQ(scene.completions, (std::vector<std::string>{"m2#1 +0"}));
}

// The event must carry the same fraction of the target as the milestone reports: 50 of 200 is
// 0.25, not 25.
TEST(MilestoneTest, ProgressIsNormalisedAndReportedWithItsPercentage) {
    World world;
    EventContentScene scene(world, {{"m1", "gold", 200}});
    ASSERT_TRUE(scene.Start());
    std::vector<float> percentages;
    // The delegate points at this local object, so it has to be unsubscribed before the test
    // returns.
    struct Probe {
        std::vector<float>* out;
        void On(MilestoneProgressEvent& e) { out->push_back(e.progressionPercentage()); }
    } probe{&percentages};
    auto m1 = scene.Milestone("m1");
    // Subscribed with m1 as the source; the unsubscribe below has to name the same delegate and
    // source.
    world.events->Subscribe<MilestoneProgressEvent>(Engine::MakeDelegate(&probe, &Probe::On), m1);
    scene.Change("gold", 50);
    EXPECT_FLOAT_EQ(m1->normalizedProgress(), 0.25f);
    EXPECT_FALSE(m1->canClaim());
    world.events->Unsubscribe<MilestoneProgressEvent>(Engine::MakeDelegate(&probe, &Probe::On), m1);
    EXPECT_EQ(percentages, (std::vector<float>{0.25f}));
}

} // namespace

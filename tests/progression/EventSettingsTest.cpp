// A live event's settings on the framework clock (stepped frames): starting
// and ending on the timer, a start already in the past, resuming after the
// game was closed, completing milestones, reset and clean-up.
#include "idle/ContentInitializedEvent.h"
#include "progression/events/EventSettings.h"
#include "progression/events/EventSettingsEvents.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace EventSettingsTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// The tests count in milliseconds, the unit of the clock and of the saved times.
constexpr int64_t SECOND = 1000;
constexpr int64_t MINUTE = 60 * SECOND;
constexpr int64_t HOUR = LiveEventScene::HOUR;
constexpr int64_t NEVER = MilestoneCompletionInfo::NOT_COMPLETED;

using Journal = std::vector<std::string>;

// The runtime is a single shared instance, which is why no world is passed: the step moves the
// clock that the current world's timers follow.
void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }

// The framework builds a new fixture for each TEST_F, so the clock, log and journal start afresh
// in each of them.
class EventSettingsTest : public ::testing::Test {
protected:
    World world;
    // Built from world, so it has to be declared after it. Members are destroyed in reverse order,
    // so the scene goes first.
    LiveEventScene scene{world};
};

// Checks both sides of the boundary: still active one millisecond before the hour, ended when the
// elapsed time equals the duration.
TEST_F(EventSettingsTest, AStartedEventRunsItsDurationAndEndsOnceAtItsEnd) {
    auto settings = scene.Load();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->instanceId(), "halloween");
    EXPECT_EQ(settings->staticDataId(), "halloween");
    EXPECT_FALSE(settings->isActive());
    EXPECT_EQ(settings->timerSubscription(), nullptr) << "no timer before the first start";

    settings->StartEvent(T0);
    EXPECT_EQ(scene.journal.entries, (Journal{"started ev_halloween"}));
    EXPECT_TRUE(settings->isActive());
    EXPECT_EQ(settings->eventSettingsSavedData()->timeStartedInMilliseconds(), T0);
    EXPECT_TRUE(world.timerService->IsSubscribed(settings.get()));

    // Leaves exactly one millisecond of the event to run.
    Step(HOUR - 1);
    EXPECT_TRUE(settings->isActive());
    EXPECT_EQ(scene.journal.entries.size(), 1u);

    Step(1);
    EXPECT_EQ(scene.journal.entries, (Journal{"started ev_halloween", "ended ev_halloween"}));
    EXPECT_FALSE(settings->isActive());
    EXPECT_TRUE(settings->eventSettingsSavedData()->isComplete());
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 + HOUR);
    EXPECT_FALSE(world.timerService->IsSubscribed(settings.get()));

    // Neither more time nor another content start may revive the event, because its end is already
    // recorded.
    Step(2 * HOUR);
    InitializeContent(world);
    EXPECT_EQ(scene.journal.entries.size(), 2u) << "an ended event does not run again";
}

// Where the timer notices the end, the recorded end is still the scheduled one.
TEST_F(EventSettingsTest, AFrameThatOvershootsTheEndRecordsTheScheduledEnd) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    // One step passes the end by five minutes. The recorded end is start plus duration, T0 + 60
    // minutes, not the T0 + 65 minutes at which it was noticed.
    Step(HOUR + 5 * MINUTE);
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 + HOUR);
}

// One start lying in the past, with what StartEvent must have announced and recorded by the time
// it returns.
struct PastStartCase {
    const char* name;
    int64_t startsAgo;
    Journal onStart;
    int64_t end;  // 0 while running
};

// Found by the test framework through argument lookup, so failures print the case's name instead
// of its raw bytes.
void PrintTo(const PastStartCase& c, std::ostream* os) { *os << c.name; }

class EventSettingsPastStartTest : public ::testing::TestWithParam<PastStartCase> {};

// Each case builds its own world here, since the parameterized class has no members of its own.
TEST_P(EventSettingsPastStartTest, AStartInThePastRunsWhatIsLeftOrEndsInsideStartEvent) {
    const PastStartCase& c = GetParam();
    World world;
    LiveEventScene scene(world);
    auto settings = scene.Load();

    settings->StartEvent(T0 - c.startsAgo);

    // With the duration used up, "ended" comes before "started": the end is handled inside
    // StartEvent before the start is announced. Listeners must cope with that order.
    EXPECT_EQ(scene.journal.entries, c.onStart);
    EXPECT_EQ(settings->eventSettingsSavedData()->timeStartedInMilliseconds(), T0 - c.startsAgo);
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), c.end);
    // An end of 0 stands for a running event, so the active flag and the timer subscription must
    // both agree with it.
    EXPECT_EQ(settings->isActive(), c.end == 0);
    EXPECT_EQ(world.timerService->IsSubscribed(settings.get()), c.end == 0);
    if (c.end == 0) {
        // Steps through what is left. A start 30 minutes ago leaves 30 minutes, and the end falls
        // at T0 + 30 minutes.
        Step(HOUR - c.startsAgo);
        EXPECT_EQ(scene.journal.entries.back(), "ended ev_halloween");
        EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 - c.startsAgo + HOUR);
    }
}

// The recorded end is start plus one hour. Started two hours ago, that is T0 - 2 h + 1 h = T0 - 1
// h; started exactly one hour ago, it is T0, which already counts as over.
INSTANTIATE_TEST_SUITE_P(
    StartedAgo, EventSettingsPastStartTest,
    ::testing::Values(PastStartCase{"HalfTheDuration", HOUR / 2, {"started ev_halloween"}, 0},
                      PastStartCase{"ExactlyTheDuration", HOUR, {"ended ev_halloween", "started ev_halloween"}, T0},
                      PastStartCase{"TwiceTheDuration", 2 * HOUR, {"ended ev_halloween", "started ev_halloween"},
                                    T0 - HOUR}));

// ---- closing and starting the game again ----

struct ReopenCase {
    // One gap between two sessions and what the second session announces once its content is
    // initialized.
    const char* name;
    int64_t reopenedAfter;
    Journal onContentInitialized;
};

// Gives failures a readable case name, as for the past starts.
void PrintTo(const ReopenCase& c, std::ostream* os) { *os << c.name; }

class EventSettingsReopenTest : public ::testing::TestWithParam<ReopenCase> {};

// Two worlds share one serializer: the first starts the event and saves, the second has to carry
// on from the saved start time alone.
TEST_P(EventSettingsReopenTest, AReopenedGameResumesTheEventFromItsSavedStart) {
    const ReopenCase& c = GetParam();
    auto serializer = std::make_shared<MemorySerializer>();
    {
        // The scope destroys the first world before the second is built, so the two sessions do
        // not overlap.
        World first(T0, serializer);
        LiveEventScene scene(first);
        scene.Load()->StartEvent(T0);
        first.savedDataManager->SerializeSavedData();
    }
    ASSERT_EQ(serializer->stored.count("halloween"), 1u) << "never per content";

    // The new clock begins after the gap, so the elapsed time has to come from the saved start.
    World second(T0 + c.reopenedAfter, serializer);
    LiveEventScene scene(second);
    auto settings = scene.Load();
    EXPECT_TRUE(scene.journal.entries.empty()) << "building the entity starts nothing";
    EXPECT_FALSE(second.timerService->IsSubscribed(settings.get())) << "the timer waits for the content";

    // This is the step that resumes or ends the event. With time left, the timer is taken up
    // silently and no second "started" is sent.
    InitializeContent(second);
    EXPECT_EQ(scene.journal.entries, c.onContentInitialized);
    // A repeated content start finds the end already recorded, or the timer already running, and
    // adds nothing.
    InitializeContent(second);
    EXPECT_EQ(scene.journal.entries, c.onContentInitialized) << "the end is sent once";

    if (c.reopenedAfter < HOUR) {
        EXPECT_TRUE(settings->isActive());
        // Halfway through, 30 minutes remain. The journal then holds the end alone, as the start
        // belonged to the first session.
        Step(HOUR - c.reopenedAfter);
        EXPECT_EQ(scene.journal.entries, (Journal{"ended ev_halloween"}));
    }
    EXPECT_EQ(settings->eventSettingsSavedData()->timeStartedInMilliseconds(), T0);
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 + HOUR)
        << "the scheduled end, not the time the game noticed it";
}

// The boundary case sits between the others: an event reopened exactly at its end is treated as
// over, not as having zero time left.
INSTANTIATE_TEST_SUITE_P(Reopened, EventSettingsReopenTest,
                         ::testing::Values(ReopenCase{"ThreeHoursLater", 3 * HOUR, {"ended ev_halloween"}},
                                           ReopenCase{"AtTheEnd", HOUR, {"ended ev_halloween"}},
                                           ReopenCase{"HalfwayThrough", HOUR / 2, {}}));

// A saved start of 0 means not started. The content handler must leave such an event alone, or it
// would look long overdue and end at once.
TEST_F(EventSettingsTest, AContentStartLeavesAnEventThatHasNotStartedAlone) {
    auto settings = scene.Load();
    InitializeContent(world);
    EXPECT_EQ(settings->timerSubscription(), nullptr);
    EXPECT_FALSE(world.timerService->IsSubscribed(settings.get()));
    Step(2 * HOUR);
    EXPECT_TRUE(scene.journal.entries.empty());
}

TEST_F(EventSettingsTest, EndingTwiceOverwritesTheEndAndAnnouncesItTwice) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    Step(10 * MINUTE);
    // Given an explicit time, EndEvent records that time, not the scheduled end, and drops the
    // timer.
    settings->EndEvent(T0 + 10 * MINUTE);
    EXPECT_FALSE(world.timerService->IsSubscribed(settings.get())) << "an early end stops the timer";
    // EndEvent does not refuse an event that is already over, so a caller who wants one
    // announcement must check first.
    settings->EndEvent(T0 + 20 * MINUTE);

    EXPECT_EQ(scene.journal.entries, (Journal{"started ev_halloween", "ended ev_halloween", "ended ev_halloween"}));
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 + 20 * MINUTE);
    // Moves past the scheduled end at minute 60. No fourth entry appears, because the timer was
    // dropped by the first EndEvent.
    Step(HOUR);
    EXPECT_EQ(scene.journal.entries.size(), 3u);
}

// ---- milestones ----

TEST_F(EventSettingsTest, MilestonesAreCompletedAtTheClockOrAtAGivenTimeAndTheLaterTimeWins) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    // The lookup gives an optional: a listed milestone yields its record even while open, an
    // unknown one yields nothing.
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m1"), MilestoneCompletionInfo("m1")) << "not completed";
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m1")->completionTime, NEVER);

    Step(5 * MINUTE);
    settings->CompleteMilestone("m1");
    // A given time is not limited to the present or to the event's span: this one lies an hour
    // past the end.
    settings->SetMilestoneCompletionTime("m2", T0 + 2 * HOUR);
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m1")->completionTime, T0 + 5 * MINUTE);
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m2")->completionTime, T0 + 2 * HOUR);

    Step(5 * MINUTE);
    // The last write wins, not the greatest time. m2 moves back from T0 + 2 h to T0 + 10 min.
    settings->CompleteMilestone("m2");
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m2")->completionTime, T0 + 10 * MINUTE) << "replaced";
    settings->CompleteMilestone("m1");
    EXPECT_EQ(settings->GetMilestoneCompletionInfo("m1")->completionTime, T0 + 10 * MINUTE) << "the later time";

    std::vector<std::string> order;
    for (const MilestoneCompletionInfo& info : settings->eventSettingsSavedData()->milestoneCompletionInfo())
        order.push_back(info.milestoneId);
    // Repeated completions update the record in place. Appending or reordering would show up here.
    EXPECT_EQ(order, (std::vector<std::string>{"m1", "m2", "m3"})) << "one record per milestone, in data order";
    EXPECT_TRUE(world.log->entries.empty());
}

TEST_F(EventSettingsTest, AMilestoneTheDataDoesNotListIsLoggedAndChangesNothing) {
    auto settings = scene.Load();
    // A copy taken before the calls, so that a change made by them would show against it.
    const auto records = settings->eventSettingsSavedData()->milestoneCompletionInfo();

    for (const std::string id : {"m4", "M1", ""}) {
        EXPECT_FALSE(settings->CanCompleteMilestone(id)) << "exact, case-sensitive: '" << id << "'";
        // Cleared after the query above, so just the two calls below are counted.
        world.log->entries.clear();
        settings->CompleteMilestone(id);
        settings->SetMilestoneCompletionTime(id, T0);
        // One entry from each call. The exception is logged rather than thrown, so the caller
        // carries on.
        EXPECT_EQ(world.log->entries, (std::vector<std::string>(2, "MilestoneNotFoundException: Could not find "
                                                                   "Milestone " + id)));
        EXPECT_EQ(settings->GetMilestoneCompletionInfo(id), std::nullopt);
    }
    EXPECT_TRUE(settings->CanCompleteMilestone("m1"));
    EXPECT_EQ(settings->eventSettingsSavedData()->milestoneCompletionInfo(), records);
    // A rejected id must not mark the record for saving.
    EXPECT_FALSE(IsDirty(world, settings->eventSettingsSavedData())) << "nothing was saved";
}

// ---- reset and clean-up ----

TEST_F(EventSettingsTest, AfterAResetTheEventIsNotStartedAndRunsAgain) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    settings->CompleteMilestone("m1");
    Step(HOUR);
    settings->ClaimRewards("mg01");
    ASSERT_TRUE(settings->eventSettingsSavedData()->areRewardsClaimed());

    // Resets the saved record directly. The entity's state is read from that record, so it follows
    // without being rebuilt.
    settings->eventSettingsSavedData()->Reset();
    EXPECT_FALSE(settings->isActive());
    EXPECT_FALSE(settings->eventSettingsSavedData()->areRewardsClaimed());
    EXPECT_EQ(settings->eventSettingsSavedData()->timeStartedInMilliseconds(), 0);
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), 0);
    for (const MilestoneCompletionInfo& info : settings->eventSettingsSavedData()->milestoneCompletionInfo())
        EXPECT_EQ(info.completionTime, NEVER) << info.milestoneId;
    EXPECT_EQ(settings->eventSettingsSavedData()->milestoneCompletionInfo().size(), 3u) << "ids kept";

    scene.journal.entries.clear();
    // The clock stands at T0 + HOUR after the first run, so this is a start in the present with
    // the whole duration ahead.
    settings->StartEvent(T0 + HOUR);
    EXPECT_TRUE(settings->isActive());
    Step(HOUR);
    EXPECT_EQ(scene.journal.entries, (Journal{"started ev_halloween", "ended ev_halloween"}));
    EXPECT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 + 2 * HOUR);
}

TEST_F(EventSettingsTest, CleanupStopsTheTimerAndTheContentHandlerButLeavesTheCache) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    // Takes the cache as an argument yet keeps the entity in it; removing the entry is left to the
    // caller.
    settings->Cleanup(world.entityCache);

    EXPECT_FALSE(world.timerService->IsSubscribed(settings.get()));
    EXPECT_EQ(world.entityCache->GetEntity<IEventSettings>("halloween"), settings);
    // Tries both ways an event could end, a content start and the passing of time, well beyond its
    // duration.
    InitializeContent(world);
    Step(2 * HOUR);
    EXPECT_EQ(scene.journal.entries, (Journal{"started ev_halloween"}));
    // The active state comes from the recorded start and end, not from the clock, so it stays true
    // until something records an end.
    EXPECT_TRUE(settings->isActive()) << "nothing ended it";
}

TEST_F(EventSettingsTest, AnEntityThatIsGoneNoLongerHearsContentStarts) {
    {
        // The third value is null on purpose. The constructor logs the missing settings and still
        // completes, so there is an object whose lifetime can be tested.
        EventSettingsParameters parameters{"loose", scene.data, nullptr, world.events, world.timerService};
        auto loose = std::make_shared<EventSettings>(std::move(parameters));
        EXPECT_TRUE(world.log->Contains("ArgumentNullException: [EventSettings] The event settings <b>loose</b>"));
    }
    InitializeContent(world);  // would reach the freed entity if it still listened
    // Getting this far without a crash is the result being tested.
    SUCCEED();
}

} // namespace EventSettingsTest

// Which rewards a live event earned and their claim: milestones completed at
// or before the end, the claim content, claiming once, and completed
// milestones whose reward mapping is gone from the data.
#include "idle/StaticDataExceptions.h"
#include "progression/events/EventSettings.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/rewards/RewardEvents.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace EventSettingsClaimTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

constexpr int64_t MINUTE = 60 * 1000;
// Also the length of the scene's event: started at T0, it ends at T0 + HOUR.
constexpr int64_t HOUR = LiveEventScene::HOUR;

using Ids = std::vector<std::string>;
using Calls = std::vector<FakeCurrencyManager::Call>;

void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }

class EventSettingsClaimTest : public ::testing::Test {
protected:
    World world;
    LiveEventScene scene{world};
};

// A reward is earned by comparing the stored completion time with the event's end, and only once
// the event has ended.
TEST_F(EventSettingsClaimTest, OnlyMilestonesCompletedAtOrBeforeTheEndEarnTheirReward) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    Step(10 * MINUTE);
    // Stamped with the current time, T0 + 10 minutes. The next two lines set times directly to hit
    // the boundary and the millisecond after it.
    settings->CompleteMilestone("m1");
    settings->SetMilestoneCompletionTime("m2", T0 + HOUR);
    settings->SetMilestoneCompletionTime("m3", T0 + HOUR + 1);

    // m1 is already completed here, but a running event reports no rewards.
    EXPECT_EQ(settings->GetRewardIds(), Ids{}) << "nothing before the end";
    EXPECT_FALSE(settings->CanClaimRewards("mg01"));

    Step(HOUR);
    // The clock now stands at T0 + 70 minutes, yet the recorded end is the scheduled T0 + HOUR and
    // not the time the step reached.
    ASSERT_EQ(settings->eventSettingsSavedData()->timeCompletedInMilliseconds(), T0 + HOUR);
    EXPECT_EQ(settings->GetRewardIds(), (Ids{"r1", "r2"})) << "exactly at the end counts, a millisecond later not";

    // This overwrites m1's time with T0 + 70 minutes, which lies after the end, so r1 is no longer
    // earned.
    settings->CompleteMilestone("m1");
    EXPECT_EQ(settings->GetRewardIds(), (Ids{"r2"})) << "completing again after the end loses the reward";
    EXPECT_TRUE(world.log->entries.empty());
}

// All rewards of a claim draw from a single seed, in the order of their milestones. A second claim
// must pay nothing.
TEST_F(EventSettingsClaimTest, AClaimGrantsEveryEarnedRewardOnceWithOneFreshSeed) {
    auto settings = scene.Load();
    settings->StartEvent(T0);
    settings->CompleteMilestone("m1");
    settings->CompleteMilestone("m3");
    Step(HOUR);
    ASSERT_TRUE(settings->CanClaimRewards("mg01"));

    settings->ClaimRewards("mg01");

    ASSERT_EQ(scene.journal.seeds.size(), 1u);
    // Replays the recorded seed to get the two expected amounts, so the test does not depend on
    // which seed was chosen.
    const std::vector<int32_t> draws = NextDraws(scene.journal.seeds[0], 2);
    EXPECT_EQ(world.wallet->added, (Calls{{"gold", double(draws[0])}, {"gold", double(draws[1])}}))
        << "r1 then r3, one draw each from the claim's seed";
    EXPECT_EQ(scene.journal.results,
              (std::vector<CurrencyAmount>{CurrencyAmount("gold", draws[0]), CurrencyAmount("gold", draws[1])}));
    EXPECT_EQ(scene.journal.entries, (std::vector<std::string>{"started ev_halloween", "ended ev_halloween",
                                                               "claim halloween"}));
    EXPECT_TRUE(settings->eventSettingsSavedData()->areRewardsClaimed());
    EXPECT_FALSE(settings->CanClaimRewards("mg01"));

    // The message still speaks of 2 rewards: the earned list does not shrink after a claim, and it
    // is the claimed flag that refuses.
    settings->ClaimRewards("mg01");
    EXPECT_EQ(world.wallet->added.size(), 2u) << "claimed once";
    EXPECT_EQ(world.log->entries,
              (std::vector<std::string>{"InvalidRewardClaimException: Could not claim 2 rewards while in Content mg01"}));

    // The flag must also reach the saved record, or a restart would allow the claim again.
    world.savedDataManager->SerializeSavedData();
    EXPECT_EQ(Engine::Json::Value::parse(world.serializer->stored.at("halloween"))["_areRewardsClaimed"], true);
}

// A claim that must be refused: how the event got there, the content it is asked in, and the one
// line it logs.
struct RefusedCase {
    const char* name;
    // Brings the event into the state the claim is asked in.
    void (*setup)(EventSettings& settings);
    const char* contentId;
    // The number in the message is the count of rewards earned, not of rewards still open.
    const char* logged;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class EventSettingsRefusedClaimTest : public ::testing::TestWithParam<RefusedCase> {};

// CanClaimRewards and ClaimRewards have to agree: the first answers no without logging, the second
// logs one line and pays nothing.
TEST_P(EventSettingsRefusedClaimTest, AClaimThatCannotBeMadeIsLoggedAndGrantsNothing) {
    const RefusedCase& c = GetParam();
    World world;
    LiveEventScene scene(world);
    auto settings = scene.Load();
    c.setup(*settings);
    // The setup may have made a valid claim already, as in AfterTheClaim, so the payments are
    // compared with this count and not with zero.
    const size_t paidBefore = world.wallet->added.size();
    // Drops anything the setup logged, leaving only the line of the refused claim.
    world.log->entries.clear();

    EXPECT_FALSE(settings->CanClaimRewards(c.contentId));
    settings->ClaimRewards(c.contentId);

    EXPECT_EQ(world.log->entries, (std::vector<std::string>{c.logged}));
    EXPECT_EQ(world.wallet->added.size(), paidBefore);
}

// Leaves the clock exactly at the end of the event, with r1 earned and not yet claimed.
void EndedWithM1(EventSettings& settings) {
    settings.StartEvent(T0);
    settings.CompleteMilestone("m1");
    Step(HOUR);
}

// The counts show the reason for each refusal: 1 when a reward was earned but the content is wrong
// or it was already claimed, 0 when the event still runs or nothing was completed in time.
INSTANTIATE_TEST_SUITE_P(
    Refused, EventSettingsRefusedClaimTest,
    ::testing::Values(
        RefusedCase{"InAnotherContent", EndedWithM1, "ev_halloween",
                    "InvalidRewardClaimException: Could not claim 1 rewards while in Content ev_halloween"},
        RefusedCase{"BeforeTheEnd",
                    [](EventSettings& settings) {
                        settings.StartEvent(T0);
                        settings.CompleteMilestone("m1");
                    },
                    "mg01", "InvalidRewardClaimException: Could not claim 0 rewards while in Content mg01"},
        RefusedCase{"NothingCompletedInTime",
                    [](EventSettings& settings) {
                        EndedWithM1(settings);
                        // One millisecond past the end is enough: completing m1 again stamps T0 +
                        // HOUR + 1 and takes r1 away.
                        Step(1);
                        settings.CompleteMilestone("m1");
                    },
                    "mg01", "InvalidRewardClaimException: Could not claim 0 rewards while in Content mg01"},
        RefusedCase{"AfterTheClaim",
                    [](EventSettings& settings) {
                        EndedWithM1(settings);
                        settings.ClaimRewards("mg01");
                    },
                    "mg01", "InvalidRewardClaimException: Could not claim 1 rewards while in Content mg01"}));

// Granting raises an event whose handler may claim again. The claimed state therefore has to be
// set before the first reward is granted, or the inner claim would pay r1 again and recurse.
TEST_F(EventSettingsClaimTest, AClaimFromInsideItsOwnGrantFindsNothingLeftToClaim) {
    auto settings = scene.Load();
    EndedWithM1(*settings);
    // Claims again from within each grant. It lives on the stack, so it is unsubscribed before the
    // test ends.
    struct Reclaimer {
        std::shared_ptr<EventSettings> settings;
        void OnGranted(RewardGrantedEvent&) { settings->ClaimRewards("mg01"); }
    } reclaimer{settings};
    world.events->Subscribe<RewardGrantedEvent>(Engine::MakeDelegate(&reclaimer, &Reclaimer::OnGranted));

    settings->ClaimRewards("mg01");
    world.events->Unsubscribe<RewardGrantedEvent>(Engine::MakeDelegate(&reclaimer, &Reclaimer::OnGranted));

    EXPECT_EQ(world.wallet->added.size(), 1u) << "r1 paid once";
    // Exactly one refusal, that of the inner claim; the outer one succeeds and logs none.
    EXPECT_EQ(world.log->Count("InvalidRewardClaimException: Could not claim 1 rewards while in Content mg01"), 1u);
}

// The command accepts null settings when it is initialised and reports them when applied, so
// dispatching it logs an error and does not crash.
TEST_F(EventSettingsClaimTest, AClaimCommandWithoutSettingsGrantsNothing) {
    auto claim = world.events->Get<ClaimEventRewardsPlayerEvent>();
    ASSERT_NE(claim, nullptr);
    claim->Initialize(nullptr);
    world.events->Dispatch(claim);
    EXPECT_TRUE(world.wallet->added.empty());
    EXPECT_TRUE(world.log->Contains("NullReferenceException: [ClaimEventRewardsPlayerEvent][Apply] No event settings "
                                    "were given; nothing is granted."));
}

// Ids are compared exactly. "M2" fails although "m2" is mapped, and the empty id gets the same
// exception with nothing after the colon.
TEST_F(EventSettingsClaimTest, AMilestoneWithoutAMappingIsALookupFailure) {
    EXPECT_EQ(scene.data->GetMappedRewardId("m2"), "r2");
    for (const std::string id : {"m9", "", "M2"}) {
        try {
            scene.data->GetMappedRewardId(id);
            ADD_FAILURE() << "'" << id << "' has no mapping";
        } catch (const DataNotFoundException& exception) {
            EXPECT_EQ(std::string(exception.what()), "Could not find mapped rewardId for milestone: " + id);
        }
    }
}

// ---- completed milestones whose mapping left the data ----

struct UnmappedCase {
    // Shown as the test's name. The two lists below are what the first run completed and what the
    // second run should still pay.
    const char* name;
    std::vector<std::string> completed;
    // Holds only the rewards whose milestones are mapped in the second run, where m2 is gone.
    Ids earned;
};

void PrintTo(const UnmappedCase& c, std::ostream* os) { *os << c.name; }

class EventSettingsUnmappedTest : public ::testing::TestWithParam<UnmappedCase> {};

// The game was closed after the event ended, and a data update took "m2" out
// of the event: its stored completion still names it.
TEST_P(EventSettingsUnmappedTest, AStoredMilestoneTheDataNoLongerMapsIsLoggedAndSkipped) {
    // Plays the event to its end in one world, then loads its saved state in another whose data
    // has changed.
    const UnmappedCase& c = GetParam();
    auto serializer = std::make_shared<MemorySerializer>();
    {
        World first(T0, serializer);
        LiveEventScene scene(first);
        auto settings = scene.Load();
        settings->StartEvent(T0);
        for (const std::string& id : c.completed)
            settings->CompleteMilestone(id);
        Step(HOUR);
        // Saves after the end, so the second world loads an event that is already over and has
        // completion times stored.
        first.savedDataManager->SerializeSavedData();
    }

    // An hour after the event's end.
    World second(T0 + 2 * HOUR, serializer);
    // The same scene with a mapping list that has no m2, while the stored completions may still
    // name it.
    LiveEventScene scene(second, {{"m1", "r1"}, {"m3", "r3"}});
    auto settings = scene.Load();
    InitializeContent(second);
    const std::string unmapped = "DataNotFoundException: Could not find mapped rewardId for milestone: m2";

    EXPECT_EQ(settings->GetRewardIds(), c.earned);
    // Checked before the claim calls below, so the single entry belongs to the one GetRewardIds
    // call above.
    EXPECT_EQ(second.log->Count(unmapped), 1u);
    EXPECT_EQ(settings->CanClaimRewards("mg01"), !c.earned.empty());
    settings->ClaimRewards("mg01");

    EXPECT_EQ(second.wallet->added.size(), c.earned.size());
    // A refused claim must not set the flag; with nothing earned it stays false.
    EXPECT_EQ(settings->eventSettingsSavedData()->areRewardsClaimed(), !c.earned.empty());
    if (c.earned.empty())
        EXPECT_TRUE(second.log->Contains("InvalidRewardClaimException: Could not claim 0 rewards while in Content mg01"));
    else
        EXPECT_EQ(scene.journal.entries, (std::vector<std::string>{"claim halloween"}));
}

// Beside a mapped milestone, m2 must not cost the player r1. Alone, it leaves nothing to earn and
// the claim is refused with a count of 0.
INSTANTIATE_TEST_SUITE_P(Unmapped, EventSettingsUnmappedTest,
                         ::testing::Values(UnmappedCase{"BesideAMappedOne", {"m1", "m2"}, {"r1"}},
                                           UnmappedCase{"Alone", {"m2"}, {}}));

} // namespace EventSettingsClaimTest

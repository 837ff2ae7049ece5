// Timed chests on the framework clock (stepped frames): the first and later
// waits, claiming, resuming after the game was closed, the locked showcase
// chest, the saved record, and misuse of the chest commands.
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/ShowcaseTimerTrunk.h"
#include "progression/rewards/TimerTrunk.h"
#include "progression/rewards/TimerTrunkEvents.h"

#include "progression/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TimerTrunkTest {

using namespace Ticwork;
using namespace ProgressionTestSupport;

// Times in these tests are milliseconds, while the chest records are authored in seconds. An
// authored 3600 therefore compares equal to HOUR, and 60 to 60 * SECOND.
constexpr int64_t SECOND = 1000;
constexpr int64_t HOUR = 3600 * SECOND;
constexpr int64_t DAY = 24 * HOUR;

using Journal = std::vector<std::string>;

// Every chest event, by name, in the order the bus delivers them.
struct ChestJournal {
    // These subscriptions name no chest, so the journal hears the events of whichever chest raises
    // them. OnOpenOfTheChest is left out here because the first test subscribes it for a single
    // chest.
    void Subscribe(IEventManager& events) {
        events.Subscribe<OpenTimerTrunkPlayerEvent>(Engine::MakeDelegate(this, &ChestJournal::OnOpen));
        events.Subscribe<ClaimTimedRewardPlayerEvent>(Engine::MakeDelegate(this, &ChestJournal::OnClaimTimed));
        events.Subscribe<RewardGrantedEvent>(Engine::MakeDelegate(this, &ChestJournal::OnGranted));
        events.Subscribe<TimerTrunkInitializePlayerEvent>(Engine::MakeDelegate(this, &ChestJournal::OnInitialize));
        events.Subscribe<TimerTrunkStartEvent>(Engine::MakeDelegate(this, &ChestJournal::OnStart));
        events.Subscribe<TimerTrunkAvailableEvent>(Engine::MakeDelegate(this, &ChestJournal::OnAvailable));
        events.Subscribe<ShowcaseTimerTrunkUnlockedPlayerEvent>(Engine::MakeDelegate(this, &ChestJournal::OnUnlocked));
    }
    void OnOpen(OpenTimerTrunkPlayerEvent&) { entries.push_back("open"); }
    void OnClaimTimed(ClaimTimedRewardPlayerEvent& event) {
        entries.push_back("claimTimed");
        // The results are replaced and not appended, so they describe the latest claim only.
        results = event.rewardResults();
    }
    void OnGranted(RewardGrantedEvent& event) { entries.push_back("granted " + event.reward()->instanceId()); }
    void OnInitialize(TimerTrunkInitializePlayerEvent&) { entries.push_back("initialize"); }
    void OnStart(TimerTrunkStartEvent&) { entries.push_back("start"); }
    void OnAvailable(TimerTrunkAvailableEvent&) { entries.push_back("available"); }
    void OnUnlocked(ShowcaseTimerTrunkUnlockedPlayerEvent&) { entries.push_back("unlocked"); }
    // Takes the same event as OnOpen but writes another name, so that a test can tell the delivery
    // bound to one chest from the general one and check which comes first.
    void OnOpenOfTheChest(OpenTimerTrunkPlayerEvent&) { entries.push_back("open@chest"); }

    Journal entries;
    std::vector<CurrencyAmount> results;
};

// A world with the chests' reward and records, its content set.
class Chests {
public:
    // Holds the world by reference, so the world must outlive this object. The order matters too:
    // the records are in place before the content is set, and the journal listens before a test
    // can load a chest.
    explicit Chests(World& world) : world(world) {
        // Both amounts are 100, which is why the tests can expect a claim to pay exactly 100 gold.
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("chest_gold", "gold", 100, 100)});
        // The first number is the regular wait and the second the initial one, in seconds: "chest"
        // waits 60 s once and 3600 s after each claim. "hourly" has equal waits, so its remaining
        // time does not depend on which of the two applies.
        world.AddRecords<ITimedRewardData>({
            std::make_shared<TimerTrunkData>("chest", "chest_gold", 3600, 60),
            std::make_shared<TimerTrunkData>("hourly", "chest_gold", 3600, 3600),
            std::make_shared<TimerTrunkData>("negative", "chest_gold", -5, -5),
            std::make_shared<ShowcaseTimerTrunkData>("showcase", "chest_gold", 3600, 60, "stage_3"),
        });
        // The content id becomes the prefix of the saved ids, as in "mg01_hourly" and
        // "mg01_showcase".
        world.SetContent("mg01");
        journal.Subscribe(*world.events);
    }

    // Loads through the general timed reward type and then casts, so the result is null when the
    // chest is not a T. Tests that go on to use a doubtful result assert on it first.
    template <class T = TimerTrunk>
    std::shared_ptr<T> Load(const std::string& id) {
        // The load is expected to be complete on return, without a step of the clock, so its
        // result can be read straight away.
        auto load = world.loader->LoadEntity<ITimedReward, ITimedRewardData>(id);
        EXPECT_TRUE(load.IsCompletedSuccessfully());
        return std::dynamic_pointer_cast<T>(load.Result());
    }

    World& world;
    ChestJournal journal;
};

// Moves the clock of the single runtime instance, not of a particular World, by the given
// milliseconds.
void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }

class TimerTrunkTest : public ::testing::Test {
protected:
    World world;
    // Declared after the world because members are built in this order and destroyed in reverse:
    // the chests take a reference to a finished world and go before it does.
    Chests chests{world};
};

TEST_F(TimerTrunkTest, ANewChestWaitsItsInitialDurationThenOpensAndWaitsTheRegularOne) {
    auto chest = chests.Load("chest");
    ASSERT_NE(chest, nullptr);
    // Passing the chest as second argument binds this handler to the events of that chest alone.
    world.events->Subscribe<OpenTimerTrunkPlayerEvent>(
        Engine::MakeDelegate(&chests.journal, &ChestJournal::OnOpenOfTheChest), chest);
    // A reference to the live list: later events show up in it, and clear() empties the journal
    // itself between phases.
    Journal& journal = chests.journal.entries;

    chest->Initialize();
    EXPECT_EQ(journal, (Journal{"initialize", "start"}));
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), T0) << "the first wait starts now, and is saved";
    EXPECT_EQ(chest->targetDuration(), 60 * SECOND);
    EXPECT_FALSE(chest->CanClaim());

    Step(30 * SECOND);
    EXPECT_EQ(chest->progressPercentage(), 0.5f);
    EXPECT_EQ(chest->durationRemaining(), 30 * SECOND);

    // 30 s and 29.999 s make 59.999 s of the 60 s wait, the last millisecond at which a claim must
    // still be refused.
    Step(30 * SECOND - 1);
    EXPECT_FALSE(chest->CanClaim());
    chest->Claim();
    EXPECT_EQ(journal.size(), 2u) << "a claim one millisecond early does nothing";
    EXPECT_TRUE(world.wallet->added.empty());

    Step(1);
    EXPECT_EQ(journal, (Journal{"initialize", "start", "available"}));
    EXPECT_EQ(chest->progressPercentage(), 1.0f);
    EXPECT_EQ(chest->durationRemaining(), 0);
    EXPECT_TRUE(chest->CanClaim());
    // Going 5 s past the end shows that progress stays at 1 and the event is not repeated. It also
    // separates the time of the claim from the time the wait ended, which the start time checked
    // below relies on.
    Step(5 * SECOND);
    EXPECT_EQ(journal.size(), 3u) << "available once per wait";
    EXPECT_EQ(chest->progressPercentage(), 1.0f);

    journal.clear();
    chest->Claim();
    // The order is part of the contract: the reward is granted first, the general listeners of
    // both claim events come before the chest's own listener, and the next wait is set up last.
    EXPECT_EQ(journal, (Journal{"granted chest_gold", "open", "claimTimed", "open@chest", "initialize", "start"}));
    EXPECT_EQ(chests.journal.results, std::vector<CurrencyAmount>{CurrencyAmount("gold", 100)});
    EXPECT_EQ(world.wallet->added, (std::vector<FakeCurrencyManager::Call>{{"gold", 100}}));
    EXPECT_FALSE(chest->timerTrunkSavedData()->neverClaimed());
    // The steps add up to 30 + 29.999 + 0.001 + 5 = 65 s. A wait counted from the end of the
    // previous one would have given 60 s instead.
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), T0 + 65 * SECOND) << "the next wait starts at the claim";
    EXPECT_EQ(chest->targetDuration(), HOUR);
    EXPECT_FALSE(chest->CanClaim());

    journal.clear();
    // The second wait is probed on both sides of its end as well: silent at 3,599,999 ms,
    // available one millisecond later.
    Step(HOUR - 1);
    EXPECT_TRUE(journal.empty());
    Step(1);
    EXPECT_EQ(journal, (Journal{"available"}));
    // Takes back the subscription with the same target, method and chest it was made with.
    world.events->Unsubscribe<OpenTimerTrunkPlayerEvent>(
        Engine::MakeDelegate(&chests.journal, &ChestJournal::OnOpenOfTheChest), chest);
}

TEST_F(TimerTrunkTest, AChestThatWasNeverStartedIsNotClaimableAndAResetStartsTheFirstWaitAgain) {
    auto chest = chests.Load("chest");
    // A negative remainder normally means the wait is over, so CanClaim cannot go by the time
    // alone: it would pay out a chest that nobody has started.
    EXPECT_LT(chest->durationRemaining(), 0) << "its unstarted timer reads as long over";
    EXPECT_FALSE(chest->CanClaim());
    chest->Claim();
    EXPECT_TRUE(chests.journal.entries.empty());
    EXPECT_TRUE(world.wallet->added.empty());

    chest->Initialize();
    Step(60 * SECOND);
    chest->Claim();
    ASSERT_FALSE(chest->timerTrunkSavedData()->neverClaimed());

    // Reset clears the start and restores the never-claimed mark. That mark is what makes the next
    // Initialize choose the 60 s initial wait over the hour that follows a claim.
    chest->timerTrunkSavedData()->Reset();
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), 0);
    EXPECT_TRUE(chest->timerTrunkSavedData()->neverClaimed());
    EXPECT_FALSE(chest->CanClaim());
    // With the 60 s stepped before, the second start falls on T0 + 65 s and cannot be confused
    // with the first one.
    Step(5 * SECOND);
    // Drops the events of the first round, so that only those of the second Initialize are
    // compared.
    chests.journal.entries.clear();

    chest->Initialize();
    EXPECT_EQ(chests.journal.entries, (Journal{"initialize", "start"}));
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), T0 + 65 * SECOND);
    EXPECT_EQ(chest->targetDuration(), 60 * SECOND);
}

TEST_F(TimerTrunkTest, ANegativeDurationIsLoggedAndTheWaitIsOverAtOnce) {
    auto chest = chests.Load("negative");
    chest->Initialize();
    // All three events come from Initialize itself; the clock is not stepped in this test.
    EXPECT_EQ(chests.journal.entries, (Journal{"initialize", "start", "available"}));
    EXPECT_TRUE(chest->CanClaim());
    // The authored -5 s appears in the log as -5000 ms. The warning does not stop the wait from
    // being started and ended.
    EXPECT_TRUE(world.log->Contains("Warning: Invalid duration of <b>-5000</b> passed to TimerSubscription."));
}

TEST_F(TimerTrunkTest, CleanupStopsTheTimerAndLeavesTheCache) {
    auto chest = chests.Load("chest");
    chest->Initialize();
    EXPECT_TRUE(world.timerService->IsSubscribed(chest.get()));

    // The local pointer still holds the chest after this call, so its address can be used below to
    // ask the timer service about it.
    chest->Cleanup(world.entityCache);

    EXPECT_FALSE(world.timerService->IsSubscribed(chest.get()));
    EXPECT_EQ(world.entityCache->GetEntity<ITimedReward>("chest"), nullptr);
    // Two hours is far beyond the 60 s wait, so a timer left running would have added "available"
    // by now.
    Step(2 * HOUR);
    EXPECT_EQ(chests.journal.entries, (Journal{"initialize", "start"}));
}

TEST_F(TimerTrunkTest, DurationsAreSecondsTimesAThousandInSinglePrecisionTruncated) {
    struct Case {
        float seconds;
        int64_t ms;
    };
    // 2.0005 s comes to about 2000.5 ms and must give 2000, and 0.4 ms gives 0: the fraction is
    // dropped, not rounded up.
    for (const Case& c : {Case{1.5f, 1500}, Case{60, 60000}, Case{2.0005f, 2000}, Case{0.0004f, 0}, Case{-1.5f, -1500}}) {
        // The same seconds go in for both waits, so one table checks both conversions.
        TimerTrunkData data("d", "r", c.seconds, c.seconds);
        EXPECT_EQ(data.duration(), c.ms) << c.seconds;
        EXPECT_EQ(data.initialDuration(), c.ms) << c.seconds;
    }
    EXPECT_TRUE(TimerTrunkData().isContentSpecific()) << "chests are per content unless authored otherwise";
}

// ---- closing and starting the game again ----

struct ResumeCase {
    const char* name;
    int64_t closedFor;
    // The events expected from Initialize alone, before the clock is stepped.
    Journal onInitialize;
    // Milliseconds left right after Initialize; zero or negative means the wait ended while the
    // game was closed.
    int64_t remaining;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ResumeCase.
// Failures then show the case's name in place of its raw bytes.
void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class TimerTrunkResumeTest : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(TimerTrunkResumeTest, AChestResumesFromItsSavedStartAfterTheGameWasClosed) {
    const ResumeCase& c = GetParam();
    // The serializer is the only thing both worlds share, so whatever the second one knows about
    // the chest came through the saved record.
    auto serializer = std::make_shared<MemorySerializer>();
    {
        World first(T0, serializer);
        Chests chests(first);
        chests.Load("hourly")->Initialize();
        // Saving is explicit and must happen inside this block, because the first world is
        // destroyed at its end.
        first.savedDataManager->SerializeSavedData();
    }
    // An assertion and not an expectation, because operator[] on the next line would insert an
    // entry for a missing key and hide the real failure.
    ASSERT_EQ(serializer->stored.count("mg01_hourly"), 1u) << "content-specific saved id";
    // Parsed values are compared so that spacing in the stored text does not matter. All three
    // times equal T0 because the clock was never stepped in the first world.
    EXPECT_EQ(Engine::Json::Value::parse(serializer->stored["mg01_hourly"]),
              Engine::Json::Value::parse(R"({"_timeCreated": )" + std::to_string(T0) + R"(, "_timeModified": )" +
                                         std::to_string(T0) + R"(, "_timeStarted": )" + std::to_string(T0) +
                                         R"(, "_neverClaimed": true})"));

    // The second world starts its clock later by the time the game was closed.
    World second(T0 + c.closedFor, serializer);
    Chests chests(second);
    auto chest = chests.Load("hourly");
    chest->Initialize();

    // "initialize" belongs to a fresh wait and must be absent here, while "start" is raised for
    // the resumed timer too.
    EXPECT_EQ(chests.journal.entries, c.onInitialize) << "resumed: no new start is saved";
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), T0);
    EXPECT_EQ(chest->durationRemaining(), c.remaining);
    // A remainder of exactly 0 already counts as claimable, which the case closed for the whole
    // wait covers.
    EXPECT_EQ(chest->CanClaim(), c.remaining <= 0);
    // Only a wait that is still running has an "available" to come; the others received it during
    // Initialize.
    if (c.remaining > 0) {
        Step(c.remaining);
        EXPECT_EQ(chests.journal.entries.back(), "available");
    }
}

// The remainder is the one hour wait less the time closed: 1 h - 24 h = -23 h, 1 h - 30 min = 30
// min, and 1 h - 1 h = 0.
INSTANTIATE_TEST_SUITE_P(Closed, TimerTrunkResumeTest,
                         ::testing::Values(ResumeCase{"ForADay", DAY, {"start", "available"}, HOUR - DAY},
                                           ResumeCase{"ForHalfTheWait", HOUR / 2, {"start"}, HOUR / 2},
                                           ResumeCase{"ExactlyTheWait", HOUR, {"start", "available"}, 0}));

// ---- the showcase chest ----

TEST_F(TimerTrunkTest, ALockedShowcaseChestHasNoTimerAndIsNeverClaimable) {
    auto chest = chests.Load<ShowcaseTimerTrunk>("showcase");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->showcaseTimerTrunkData()->unlockStageId(), "stage_3");
    chest->Initialize();
    EXPECT_TRUE(chests.journal.entries.empty());
    EXPECT_FALSE(world.timerService->IsSubscribed(chest.get()));

    // A start one day ago puts both the 60 s and the one hour wait long in the past, so only the
    // lock can be what refuses the claim.
    chest->showcaseTimerTrunkSavedData()->Restart(T0 - DAY);
    EXPECT_LT(chest->durationRemaining(), 0);
    EXPECT_FALSE(chest->CanClaim()) << "whatever its saved times";
    chest->Claim();
    EXPECT_TRUE(world.wallet->added.empty());
}

TEST_F(TimerTrunkTest, UnlockingAShowcaseChestOnceStartsItsInitialWaitFromNow) {
    auto chest = chests.Load<ShowcaseTimerTrunk>("showcase");
    chest->Initialize();
    // Time passes while the chest is locked, so a wait counted from Initialize would start at T0
    // and not at T0 + 10 s.
    Step(10 * SECOND);

    EXPECT_TRUE(chest->Unlock());
    // The second call returns false and must raise nothing: the journal below holds a single
    // "unlocked" and a single "start".
    EXPECT_FALSE(chest->Unlock());

    EXPECT_EQ(chests.journal.entries, (Journal{"unlocked", "initialize", "start"}));
    EXPECT_TRUE(chest->isUnlocked());
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), T0 + 10 * SECOND);
    EXPECT_EQ(chest->targetDuration(), 60 * SECOND);
    EXPECT_EQ(chest->CalculateDurationRemaining(), 60.0 * SECOND);

    Step(60 * SECOND);
    EXPECT_TRUE(chest->CanClaim());
    chest->Claim();
    EXPECT_EQ(world.wallet->added, (std::vector<FakeCurrencyManager::Call>{{"gold", 100}}));

    world.savedDataManager->SerializeSavedData();
    const Engine::Json::Value stored = Engine::Json::Value::parse(world.serializer->stored.at("mg01_showcase"));
    std::vector<std::string> keys;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        keys.push_back(it.key());
    // The list is compared in stored order: the fields every chest saves come first, and the
    // showcase chest adds its own at the end.
    EXPECT_EQ(keys, (std::vector<std::string>{"_timeCreated", "_timeModified", "_timeStarted", "_neverClaimed",
                                              "_unlocked"}));
    EXPECT_EQ(stored["_unlocked"], true);
    EXPECT_EQ(stored["_neverClaimed"], false);

    // Reset also locks the chest again, in addition to clearing the start time.
    chest->showcaseTimerTrunkSavedData()->Reset();
    EXPECT_FALSE(chest->isUnlocked());
    EXPECT_EQ(chest->timerTrunkSavedData()->timeStarted(), 0);
    EXPECT_FALSE(chest->CanClaim());
}

// ---- misuse of the chest commands ----


TEST_F(TimerTrunkTest, OpeningATimedRewardThatIsNoChestGrantsItsRewardAndMarksNothing) {
    // The record is a chest's, but the reward object is not a TimerTrunk, and it is the object's
    // type that the event checks.
    auto other = std::make_shared<StubTimedReward>(std::make_shared<TimerTrunkData>("other", "chest_gold", 1, 1));
    auto open = world.events->Get<OpenTimerTrunkPlayerEvent>();

    // The failed lookup is logged and not thrown, so the event can still be dispatched and its
    // reward still reaches the wallet.
    open->Initialize(other);
    world.events->Dispatch(open, other);

    EXPECT_EQ(world.log->entries,
              std::vector<std::string>{"DataException: Timer Trunk not found when initializing OpenTimerTrunkPlayerEvent"});
    EXPECT_EQ(world.wallet->added, (std::vector<FakeCurrencyManager::Call>{{"gold", 100}}));
    EXPECT_EQ(open->timerTrunk(), nullptr);
}

TEST_F(TimerTrunkTest, UnlockingAChestThatIsNoShowcaseChestChangesNothing) {
    auto chest = chests.Load("chest");
    chest->Initialize();
    auto unlock = world.events->Get<ShowcaseTimerTrunkUnlockedPlayerEvent>();

    // The event is filled by hand here instead of going through Unlock, which belongs to the
    // showcase chest type.
    unlock->Initialize(chest);
    world.events->Dispatch(unlock, chest);

    EXPECT_EQ(world.log->entries,
              std::vector<std::string>{"DataException: ShowcaseTimerTrunk not found while attempting to initialize "
                                       "ShowcaseTimerTrunkUnlockedEvent"});
    // Listeners still receive "unlocked", now with no trunk attached, and no second "initialize"
    // or "start" follows for the plain chest.
    EXPECT_EQ(chests.journal.entries, (Journal{"initialize", "start", "unlocked"}));
    EXPECT_EQ(unlock->_trunk, nullptr);
}

} // namespace TimerTrunkTest

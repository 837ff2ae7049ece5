// The goal model on real framework services: the saved record's states, the
// text form of numbers in goal texts, the life cycle of goals in a stage with
// two goal slots (create, progress, complete, claim, the next goal of the
// slot), the progress commands, restarts, and the records as authored.
#include "idle/EntitiesDatabaseValidator.h"
#include "progression/GoalEvent.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/GoalData.h"
#include "progression/goals/GoalDataSequence.h"
#include "progression/goals/GoalEvents.h"
#include "progression/goals/GoalExceptions.h"
#include "progression/goals/GoalSavedData.h"
#include "progression/goals/GoalText.h"
#include "progression/goals/RewardGoals.h"
#include "progression/goals/UpgradeGoals.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace GoalModelTest {

using namespace Ticwork;
using namespace GoalTestSupport;

// ---- The saved record ------------------------------------------------------------

TEST(GoalSavedDataTest, ClaimableAndNormalisedProgressFollowTheSavedValues) {
    // Supplies the container the record is constructed with; the cases otherwise exercise the
    // record alone.
    GoalWorld world;
    struct Case {
        double progression;
        double target;
        bool canClaim;
        float normalized;
    };
    // Claimable means progress at or above the target, with no special case for signs: 5 passes
    // -10. The ratio is clamped to 0..1 separately, so 5 / -10 = -0.5 shows as 0 on a claimable
    // record. 0 of 0 must read as full, where a bare division would give NaN.
    const Case cases[] = {
        {0, 0, true, 1.0f},     // a target of 0 is claimable at once
        {150, 100, true, 1.0f}, // progress passes the target and is not clamped
        {100, 100, true, 1.0f},      {50, 100, false, 0.5f}, {1, 3, false, static_cast<float>(1.0 / 3.0)},
        {-20, 100, false, 0.0f},     // clamped at 0
        {5, -10, true, 0.0f},        // a negative target: claimable, ratio clamped
        {1e39, 2e39, false, 0.5f},   // divided before narrowing: float operands would overflow
        {1e300, 1e-300, true, 1.0f}, // a ratio beyond float is clamped, not infinite
    };
    for (const Case& c : cases) {
        auto saved = std::make_shared<GoalSavedData>("main_probe", *world.container);
        // Targets and values at or below 0 are stored although they are warned about, which is
        // what lets the zero and negative cases run.
        saved->SetTargetProgression(c.target);
        saved->SetProgression(c.progression);
        SCOPED_TRACE(GoalText::Number(c.progression) + " of " + GoalText::Number(c.target));
        EXPECT_EQ(saved->progression(), c.progression);
        EXPECT_EQ(saved->targetProgression(), c.target);
        EXPECT_EQ(saved->canClaim(), c.canClaim);
        // Compared exactly, so the ratio has to be computed in double and narrowed last, just as
        // the 1/3 case builds its expected value.
        EXPECT_EQ(saved->normalizedProgress(), c.normalized);
    }
}

TEST(GoalSavedDataTest, ValuesNotAboveZeroAreWarnedAndStoredButNonFiniteOnesAreRefused) {
    GoalWorld world;
    auto saved = std::make_shared<GoalSavedData>("main_probe", *world.container);
    saved->SetTargetProgression(-2.5);
    // Zero triggers the warning as well, although its text speaks of values less than 0. The 7
    // that follows logs nothing.
    saved->SetProgression(0);
    saved->SetProgression(7);
    EXPECT_EQ(world.log->entries,
              (Lines{"Warning: Attempting to set goal target progression with value less than 0, was -2.5.",
                     "Warning: Attempting to set goal progression with value less than 0, was 0."}));
    EXPECT_EQ(saved->targetProgression(), -2.5) << "stored all the same";

    world.log->entries.clear();
    saved->SetProgression(std::numeric_limits<double>::quiet_NaN());
    // Adding infinity to the stored 7 gives infinity, so the sum is refused here just as a
    // directly set value is.
    saved->Progress(std::numeric_limits<double>::infinity());
    // Negative infinity is below 0 too, but it must be refused and not, like -2.5, warned about
    // and stored.
    saved->SetTargetProgression(-std::numeric_limits<double>::infinity());
    // Counts by the common start of the message: one refusal for each of the three calls above.
    EXPECT_EQ(world.log->Count("ArgumentException: [GoalSavedData] Refusing to set the goal "), 3u);
    EXPECT_EQ(saved->progression(), 7) << "JSON cannot keep these: the record keeps what it has";
    EXPECT_EQ(saved->targetProgression(), -2.5);
}

TEST(GoalSavedDataTest, ClaimAscendAndResetZeroTheRecordAndItsJsonKeepsTheBaseKeysFirst) {
    GoalWorld world;
    auto saved = std::make_shared<GoalSavedData>("main_probe", *world.container);
    saved->Load();
    saved->SetTargetProgression(100);
    // Progress adds to what is stored while SetProgression replaces it, hence 40 + 25 = 65.
    saved->Progress(40);
    saved->Progress(25);
    EXPECT_EQ(saved->progression(), 65);

    Engine::Json::Value json = static_cast<const ISavedData&>(*saved).WriteJson();
    Lines keys;
    // Collects the keys in the order the JSON object yields them, so the comparison below fixes
    // their order and not merely their presence.
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (Lines{"_timeCreated", "_timeModified", "_progression", "_targetProgression"}));
    EXPECT_EQ(json["_progression"], 65);
    EXPECT_EQ(json["_targetProgression"], 100);

    using Step = void (GoalSavedData::*)();
    // The three operations share one contract, zeroing both values, so one loop drives them. The
    // values are filled again on each pass, because the step before has just cleared them.
    for (Step step : {&GoalSavedData::Claim, &GoalSavedData::Ascend, &GoalSavedData::Reset}) {
        saved->SetTargetProgression(100);
        saved->SetProgression(30);
        (saved.get()->*step)();
        EXPECT_EQ(saved->progression(), 0);
        EXPECT_EQ(saved->targetProgression(), 0);
    }
    // A record that has changed many times is still a single dirty entry.
    EXPECT_EQ(world.serializer->dirtyData().size(), 1u) << "every change saves the record";
}

// ---- The text of numbers and placeholders ---------------------------------------------

TEST(GoalTextTest, NumbersUseTheShortestRoundTripDigits) {
    struct Case {
        double value;
        const char* text;
    };
    // The switch to exponent form lies at 1E+15 upwards and below 0.0001 downwards; the exponent
    // carries a sign and at least two digits. Negative zero keeps its sign, and the non-finite
    // values are spelled as words.
    const Case cases[] = {
        {3, "3"},
        {2.5, "2.5"},
        {-6, "-6"},
        {0.1, "0.1"},
        {100000, "100000"},
        {1500, "1500"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1.25e21, "1.25E+21"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoalText::Number(c.value), c.text);
}

TEST(GoalTextTest, PlaceholdersAreFilledAndWhatCannotBeFilledStaysAsWritten) {
    struct Case {
        const char* pattern;
        Lines arguments;
        const char* text;
    };
    // Arguments are ready text, so a format such as N0 or a width such as 5 after the index is
    // dropped. Doubled braces become single ones and are not read as a placeholder. An index past
    // the arguments, or one too large for an integer, leaves the placeholder as written.
    const Case cases[] = {
        {"Collect {0} {1}", {"1.5K", "Coins"}, "Collect 1.5K Coins"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{0:N0} and {1,5}", {"7", "y"}, "7 and y"},
        {"{{0}} is literal", {"x"}, "{0} is literal"},
        {"no placeholder", {}, "no placeholder"},
        {"missing {2}", {"a"}, "missing {2}"},
        {"with no arguments {0}", {}, "with no arguments {0}"},
        {"lone { and } and {x}", {"a"}, "lone { and } and {x}"},
        {"open {0", {"a"}, "open {0"},
        {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GoalText::Format(c.pattern, c.arguments), c.text) << c.pattern;
}

// ---- The life cycle in a stage with two goal slots -----------------------------------

class GoalLifeCycleTest : public ::testing::Test {
protected:
    // Starts with the default two tracks, so each test begins with a built stage that has not been
    // initialized.
    void SetUp() override { Start(); }
    // Also runs when a test ended early on a failed assertion or stopped the game itself, which is
    // why Stop accepts being called with nothing left.
    void TearDown() override { Stop(); }

    // The game starts: a world on `serializer` (a new one the first time) and
    // the stage with the collect-then-spend track and the upgrade track.
    void Start(std::vector<GoalDataSequence> sequences = {GoalDataSequence({"collect_coins", "spend_coins"}),
                                                          GoalDataSequence({"upgrade_any"})}) {
        // The serializer is null the first time. After a Stop it is the one of the previous world,
        // so the new world reads what that one saved.
        world = std::make_unique<GoalWorld>(serializer);
        serializer = world->serializer;
        ASSERT_EQ(world->LoadDatabase(), Lines{});
        world->SetContent("main");
        // Builds the goals of all tracks but activates none; the tests call Initialize themselves,
        // so they can look at the waiting state or subscribe first.
        stage = std::make_shared<TestStage>(*world, "stage_1", std::move(sequences));
        // Subscribed before any Initialize, so the creation of the first goals is recorded.
        journal = std::make_unique<GoalJournal>(*world->events);
    }
    // The game closes: the stage lets its goals go and the records are flushed.
    void Stop() {
        // Goes first because it is attached to the event bus, which the world owns.
        journal.reset();
        if (stage)
            stage->Cleanup(world->entityCache);
        // Released before the world, whose cache and services its goals use.
        stage.reset();
        world.reset();
    }

    std::shared_ptr<IGoal> Goal(size_t slot, size_t position) const { return stage->goals()[slot][position]; }
    // Counts every handler bound to this one currency, those of goals and those a test adds.
    size_t Listeners(const std::string& currencyId) const {
        return world->events->InstanceHandlers<CurrencyChangedEvent>(EventInstance(world->Currency(currencyId)));
    }
    // Progress first, then target, as text. A record that was never created or has been reset
    // reads as 0 and 0.
    static Lines Saved(const std::shared_ptr<IGoal>& goal) {
        return {GoalText::Number(goal->goalSavedData()->progression()),
                GoalText::Number(goal->goalSavedData()->targetProgression())};
    }

    GoalTerms terms;
    // Kept outside the world on purpose: it is the one thing that survives Stop, and so it stands
    // for the saved game.
    std::shared_ptr<MemorySerializer> serializer;
    // World, stage and journal are declared in the order of their dependence, so even plain
    // destruction would take them down in the same order as Stop.
    std::unique_ptr<GoalWorld> world;
    std::shared_ptr<TestStage> stage;
    std::unique_ptr<GoalJournal> journal;
};

TEST_F(GoalLifeCycleTest, AGoalGoesFromWaitingThroughProgressAndCompletionToClaimedAndTheSlotMovesOn) {
    const std::shared_ptr<IGoal> collect = Goal(0, 0);
    const std::shared_ptr<IGoal> spend = Goal(0, 1);
    const std::shared_ptr<IGoal> upgrade = Goal(1, 0);
    ASSERT_NE(collect, nullptr);
    ASSERT_NE(spend, nullptr);
    ASSERT_NE(upgrade, nullptr);

    // Waiting: built and cached, never created, not listening.
    EXPECT_EQ(world->entityCache->GetEntity<IGoal>("collect_coins"), collect);
    // A target of 0 marks a goal that has not been created; it gets its target on its first
    // activation.
    EXPECT_EQ(Saved(collect), (Lines{"0", "0"}));
    EXPECT_EQ(Listeners("coins"), 0u);

    // From here on both slots are live: each has activated the goal at index 0 of its track.
    stage->Initialize();
    EXPECT_EQ(journal->lines, (Lines{"create collect_coins 100", "create upgrade_any 2"}))
        << "the goal each slot's index points at is created; the rest of the track waits";
    EXPECT_EQ(stage->activeGoals(), (std::vector<std::shared_ptr<IGoal>>{collect, upgrade}));
    EXPECT_EQ(Saved(spend), (Lines{"0", "0"}));
    EXPECT_TRUE(world->log->entries.empty()) << world->log->entries.front();

    // Active, in progress: only gains of its currency count.
    journal->lines.clear();
    world->Give("coins", 60);
    // Taking 30 coins does not pull the progress back, although the balance falls.
    world->Take("coins", 30);
    world->Give("leaves", 500);
    EXPECT_EQ(journal->lines, (Lines{"progress collect_coins 60 -> 60"}));
    EXPECT_EQ(Listeners("coins"), 1u);
    EXPECT_FALSE(collect->canClaim());
    EXPECT_EQ(collect->normalizedProgress(), 0.6f);
    EXPECT_EQ(collect->currentProgression(), 60);
    EXPECT_EQ(collect->targetProgression(), 100);

    // Active, complete: the completing gain counts whole and the goal stops listening.
    world->Give("coins", 50);
    EXPECT_TRUE(collect->canClaim());
    EXPECT_EQ(collect->currentProgression(), 110);
    EXPECT_EQ(collect->normalizedProgress(), 1.0f);
    EXPECT_EQ(Listeners("coins"), 0u);
    world->Give("coins", 10);
    EXPECT_EQ(collect->currentProgression(), 110);

    // Claimed: the reward is paid, the record reset, the slot's index moves on
    // and the next goal of the track is created.
    journal->lines.clear();
    // Read after the gains above, so the difference further down is the payment alone.
    const double coinsBefore = world->currencies->GetCurrencyAmount("coins");
    stage->ClaimGoal(collect);
    // The order is part of the contract: the reward is granted before listeners hear the claim,
    // and the next goal is created after it.
    EXPECT_EQ(journal->lines, (Lines{"granted coins_10", "claim collect_coins coins+10", "create spend_coins 50"}));
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), coinsBefore + 10);
    EXPECT_EQ(Saved(collect), (Lines{"0", "0"}));
    // Slot 0 alone has moved on. The list is no longer than the highest slot claimed so far, so
    // slot 1 does not appear in it and still counts as index 0.
    EXPECT_EQ(stage->savedRecord()->activeGoalIndices(), (std::vector<int32_t>{1}));
    EXPECT_EQ(stage->activeGoals(), (std::vector<std::shared_ptr<IGoal>>{spend, upgrade}));
    EXPECT_EQ(Listeners("coins"), 1u) << "the spend goal listens now";
    EXPECT_NE(world->Stored("main_stage_1").find("\"_activeGoalIndices\":[1]"), std::string::npos);

    // A second claim finds the goal in no slot: logged, nothing granted.
    journal->lines.clear();
    stage->ClaimGoal(collect);
    // The log was empty after Initialize and is not cleared in between, so this single line also
    // proves that the first claim logged nothing.
    EXPECT_EQ(world->log->entries,
              (Lines{"GoalNotFoundException: Invalid attempt to claim IGoal on Stage Id: stage_1"}));
    EXPECT_TRUE(journal->lines.empty());
    EXPECT_EQ(world->currencies->GetCurrencyAmount("coins"), coinsBefore + 10);
    EXPECT_EQ(stage->savedRecord()->activeGoalIndices(), (std::vector<int32_t>{1}));
}

TEST_F(GoalLifeCycleTest, AGoalNotYetCompleteCannotBeClaimed) {
    stage->Initialize();
    // One coin short of the target of 100.
    world->Give("coins", 99);
    journal->lines.clear();
    stage->ClaimGoal(Goal(0, 0));
    EXPECT_TRUE(world->log->Contains("GoalNotFoundException: Invalid attempt to claim IGoal on Stage Id: stage_1"));
    EXPECT_TRUE(journal->lines.empty());
    // An empty list means that no slot has moved: a refused claim writes no index.
    EXPECT_EQ(stage->savedRecord()->activeGoalIndices(), std::vector<int32_t>{});
}

TEST_F(GoalLifeCycleTest, TheClaimedGoalIsResetInTheClaimAndAgainWhenItsSlotMovesOn) {
    stage->Initialize();
    world->Give("coins", 100);
    const std::shared_ptr<IGoal> collect = Goal(0, 0);

    // What a listener of the claim sees: the payment, and the record already reset by Apply.
    struct ClaimWatcher {
        // Runs while the claim is dispatched, between the payment with its reset and the moment
        // the slot moves on.
        void OnClaim(ClaimGoalPlayerEvent& claim) {
            seen = Saved(claim.goal());
            for (const CurrencyAmount& amount : claim.rewardResults())
                paid += amount.currencyId() + "+" + GoalText::Number(amount.currencyAmount());
            // Something writes into the record while the claim is dispatched...
            claim.goal()->goalSavedData()->SetProgression(5);
        }
        Lines seen;
        std::string paid;
    } watcher;
    // Subscribed without an instance, so it hears the claim of any goal.
    world->events->Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(&watcher, &ClaimWatcher::OnClaim));
    stage->ClaimGoal(collect);
    // The watcher is a local object, so its delegate must leave the bus before the test returns.
    world->events->Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(&watcher, &ClaimWatcher::OnClaim));

    // Already 0 and 0 although the goal had reached 100, so a listener cannot read the final
    // progress from the record.
    EXPECT_EQ(watcher.seen, (Lines{"0", "0"}));
    EXPECT_EQ(watcher.paid, "coins+10");
    // ...and the deactivation that moves the slot on resets it once more.
    EXPECT_EQ(Saved(collect), (Lines{"0", "0"}));
    EXPECT_EQ(world->events->InstanceHandlers<CurrencyChangedEvent>(EventInstance(world->Currency("coins"))), 1u)
        << "only the next goal of the track listens";
}

TEST_F(GoalLifeCycleTest, TheLastGoalOfATrackLeavesItsSlotEmptyForGood) {
    stage->Initialize();
    const std::shared_ptr<IGoal> upgrade = Goal(1, 0);
    // Pays for two upgrades at 10 coins each, which meets the target of 2. It also brings the
    // collect goal in slot 0 to 40, short of its 100.
    world->Give("coins", 40);
    world->Dragon("ember")->Upgrade();
    world->Dragon("frost")->Upgrade();
    ASSERT_TRUE(upgrade->canClaim());

    stage->ClaimGoal(upgrade);
    EXPECT_EQ(stage->activeGoals()[1], nullptr);
    // Claiming in slot 1 stretches the list to two entries, and slot 0, which was not claimed, is
    // filled in with 0.
    EXPECT_EQ(stage->savedRecord()->activeGoalIndices(), (std::vector<int32_t>{0, 1}));
    // Asking for the slot again must leave it empty instead of reading beyond its one-goal track.
    stage->ActivateGoalInSlot(1);
    EXPECT_EQ(stage->activeGoals()[1], nullptr) << "the index has passed the end of the track";
    EXPECT_EQ(Saved(upgrade), (Lines{"0", "0"}));
}

TEST_F(GoalLifeCycleTest, AClaimOfAGoalNoSlotShowsPaysAndResetsButMovesNoSlot) {
    stage->Initialize();
    // The second goal of slot 0, still waiting behind the active collect goal and neither created
    // nor complete.
    const std::shared_ptr<IGoal> spend = Goal(0, 1);
    journal->lines.clear();

    // Sent straight to the bus, past the stage's own check.
    auto claim = world->events->Get<ClaimGoalPlayerEvent>();
    // The completeness and slot checks sit in ClaimGoal, so an event built by hand is carried out
    // in full: the reward is paid, and only the step that looks for the slot reports an error.
    claim->Initialize(stage, spend);
    world->events->Dispatch(claim, spend);

    EXPECT_EQ(journal->lines, (Lines{"granted gems_5", "claim spend_coins gems+5"}));
    EXPECT_EQ(world->log->entries,
              (Lines{"GoalNotFoundException: Goal with data id spend_coins not found in active goal slots for stage "
                     "stage_1 "}));
    // With the goal in no active slot there is no index to advance, so the list stays empty.
    EXPECT_EQ(stage->savedRecord()->activeGoalIndices(), std::vector<int32_t>{});
}

TEST_F(GoalLifeCycleTest, AnActiveGoalComesBackAfterARestartWithItsTargetAndProgress) {
    stage->Initialize();
    world->Give("coins", 60);
    // Everything in memory goes; what comes back has to come through the serializer.
    Stop();

    Start();
    stage->Initialize();
    // A saved target above 0 is how activation recognises a goal in progress. Creating it again
    // would overwrite the target and lose the progress.
    EXPECT_EQ(journal->lines, Lines{}) << "both goals have saved targets: nothing is created again";
    EXPECT_EQ(Saved(Goal(0, 0)), (Lines{"60", "100"}));
    EXPECT_EQ(Saved(Goal(1, 0)), (Lines{"0", "2"}));
    // The restored 60 + 40 reaches the target of 100, which works only if the goal has subscribed
    // again.
    world->Give("coins", 40);
    EXPECT_TRUE(Goal(0, 0)->canClaim()) << "it listens again";
    stage->ClaimGoal(Goal(0, 0));
    Stop();

    Start();
    stage->Initialize();
    EXPECT_EQ(stage->activeGoals()[0], Goal(0, 1)) << "the claimed slot index was kept";
    EXPECT_EQ(journal->lines, Lines{})
        << "the spend goal was created when the claim moved the slot on, and its target was kept";
    // The 50 was saved when the claim activated this goal in the earlier run. It starts at 0,
    // untouched by the coins the collect goal counted.
    EXPECT_EQ(Saved(Goal(0, 1)), (Lines{"0", "50"}));
}

// ---- Probe goals: the progress commands and listeners -------------------------------------

class GoalCommandsTest : public GoalLifeCycleTest {
protected:
    // Left empty because each test chooses its probe records first and then starts the game
    // itself; the inherited TearDown still stops it.
    void SetUp() override {}

    // A stage whose two slots each play one probe goal.
    void StartWithProbes(double amountA = 100, double amountB = 100) {
        // New records are made on each start, so a value a test sets on a probe, such as
        // computedTarget, does not carry over a restart while the saved goal record does.
        probeA = std::make_shared<ProbeGoalData>("probe_a", "coins_10", amountA);
        probeB = std::make_shared<ProbeGoalData>("probe_b", "gems_5", amountB);
        // Only the first probe follows a currency; the second moves solely through the progress
        // commands.
        probeA->watched = {"coins"};
        StartWith({GoalDataSequence({"probe_a"}), GoalDataSequence({"probe_b"})});
    }
    // Follows the same steps as Start, with the two probe records added. They must be in the
    // static data before the stage is built, since it loads its goals by id. Both probes have to
    // be set beforehand.
    void StartWith(std::vector<GoalDataSequence> sequences) {
        world = std::make_unique<GoalWorld>(serializer);
        serializer = world->serializer;
        ASSERT_EQ(world->LoadDatabase(), Lines{});
        world->AddRecords<IGoalData>({probeA, probeB});
        world->SetContent("main");
        stage = std::make_shared<TestStage>(*world, "stage_1", std::move(sequences));
        journal = std::make_unique<GoalJournal>(*world->events);
    }
    // Gives access to the progress commands of the probe; the result is null if the goal in that
    // position is of another kind.
    std::shared_ptr<ProbeGoal> Probe(size_t slot) const { return std::dynamic_pointer_cast<ProbeGoal>(Goal(slot, 0)); }

    std::shared_ptr<ProbeGoalData> probeA;
    std::shared_ptr<ProbeGoalData> probeB;
};

TEST_F(GoalCommandsTest, AListenerOfOneGoalHearsItsCreateProgressSetAndClaimAndNoOtherGoals) {
    StartWithProbes();
    // Attached before Initialize, otherwise the creation would already have passed.
    GoalListener listenerA(*world->events, Goal(0, 0));
    stage->Initialize();
    // Sets 40, which the listener hears twice, as a set and as a progress. The later 60 is added
    // to reach the target of 100 and is heard as one progress.
    Probe(0)->SetProgressGoal(40);
    Probe(1)->SetProgressGoal(40);
    Probe(0)->ProgressGoal(60);
    Probe(1)->ProgressGoal(60);
    // The other goal is claimed first; its set, progress and claim must leave no trace in the
    // lines of listener A.
    stage->ClaimGoal(Goal(1, 0));
    stage->ClaimGoal(Goal(0, 0));
    EXPECT_EQ(listenerA.lines,
              (Lines{"create probe_a", "set probe_a", "progress probe_a", "progress probe_a", "claim probe_a"}))
        << "a set is also heard as a progress; an additive progress is not heard as a set";
}

TEST_F(GoalCommandsTest, ProgressNotAboveZeroSendsAndSavesNothingAndASetMayLowerButNeverZero) {
    StartWithProbes();
    stage->Initialize();
    std::shared_ptr<ProbeGoal> probe = Probe(0);
    // Writes out what the activation left dirty, so the check for dirty data below sees nothing
    // but what the commands cause.
    world->savedData->SerializeSavedData();
    journal->lines.clear();
    const int64_t modified = probe->goalSavedData()->timeModified();
    // Moves the runtime on, so that a write from here would show up as a different modification
    // time.
    Engine::Runtime::Instance().Step(1000);

    // NaN belongs here because it is not above 0 either. The record's own setter would log each of
    // these values, so the empty log below shows that the commands turn them away before they
    // reach the record.
    for (double value : {0.0, -5.0, -0.0, std::numeric_limits<double>::quiet_NaN()}) {
        probe->ProgressGoal(value);
        probe->SetProgressGoal(value);
    }
    EXPECT_EQ(journal->lines, Lines{});
    EXPECT_EQ(probe->goalSavedData()->timeModified(), modified);
    EXPECT_TRUE(world->serializer->dirtyData().empty());
    EXPECT_TRUE(world->log->entries.empty()) << world->log->entries.front();

    probe->SetProgressGoal(80);
    probe->SetProgressGoal(30);
    probe->ProgressGoal(5);
    // Setting replaces, so 80 may fall to 30. Progress adds, so 5 on top of 30 gives 35; the
    // journal shows the amount and then the new total.
    EXPECT_EQ(journal->lines, (Lines{"set probe_a 80 -> 80", "set probe_a 30 -> 30", "progress probe_a 5 -> 35"}));
}

TEST_F(GoalCommandsTest, ACompletingGoalStopsListeningWhileTheEventThatCompletedItIsStillBeingDispatched) {
    StartWithProbes();
    stage->Initialize();
    std::shared_ptr<ICurrency> coins = world->Currency("coins");

    // Subscribed after the goal, so it runs later in the same dispatch.
    struct Later {
        void OnChanged(CurrencyChangedEvent&) {
            // Only the first call does the work. The nested Give below comes back into this
            // handler, and without the return it would recurse without end.
            if (calls++ != 0)
                return;
            // Read inside the dispatch, which shows that the goal leaves the bus at once and not
            // after the event has finished.
            listenersDuringDispatch = world->events->InstanceHandlers<CurrencyChangedEvent>(EventInstance(coins));
            completeDuringDispatch = goal->canClaim();
            world->Give("coins", 7); // a nested change of the same currency
        }
        GoalWorld* world;
        std::shared_ptr<ICurrency> coins;
        std::shared_ptr<IGoal> goal;
        int calls = 0;
        // Starts at a value the test does not expect, as does the flag below, so a handler that
        // never ran cannot pass unnoticed.
        size_t listenersDuringDispatch = 99;
        bool completeDuringDispatch = false;
    } later{world.get(), coins, Goal(0, 0)};
    // Bound to the coins after Initialize subscribed the goal, which puts it behind the goal in
    // the dispatch order.
    world->events->Subscribe<CurrencyChangedEvent>(Engine::MakeDelegate(&later, &Later::OnChanged), coins);

    // Reaches the target of 100 in one step, so the goal completes in its own handler before the
    // later one runs.
    world->Give("coins", 100);
    world->events->Unsubscribe<CurrencyChangedEvent>(Engine::MakeDelegate(&later, &Later::OnChanged), coins);

    EXPECT_TRUE(later.completeDuringDispatch);
    EXPECT_EQ(later.listenersDuringDispatch, 1u) << "only the later handler is left";
    // 107 would mean that the goal was still listening when the 7 coins arrived.
    EXPECT_EQ(Goal(0, 0)->currentProgression(), 100) << "the nested change was not counted";
    // The outer change and the nested one, so the second dispatch did take place and only the goal
    // missed it.
    EXPECT_EQ(later.calls, 2);
}

TEST_F(GoalCommandsTest, AGoalAlreadyCompleteWhenActivatedListensUntilItsNextProgressWhichStillCounts) {
    StartWithProbes();
    stage->Initialize();
    world->Give("coins", 100);
    ASSERT_TRUE(Goal(0, 0)->canClaim());
    // Stops without a claim, so the record is saved in its completed state, 100 of 100.
    Stop();

    StartWithProbes();
    stage->Initialize();
    // Activation subscribes whether or not the restored record is complete; completion is looked
    // at when progress comes in.
    EXPECT_EQ(Listeners("coins"), 1u);
    world->Give("coins", 3);
    // The 3 coins are added to the saved 100, and that same progress ends the listening.
    EXPECT_EQ(Goal(0, 0)->currentProgression(), 103);
    EXPECT_EQ(Listeners("coins"), 0u);
}

TEST_F(GoalCommandsTest, ASavedTargetIsKeptWhateverTheKindWouldComputeUntilTheRecordIsReset) {
    StartWithProbes();
    // Set after the stage was built and still effective, because the target is computed when the
    // goal is activated.
    probeA->computedTarget = 250;
    stage->Initialize();
    EXPECT_EQ(Goal(0, 0)->goalSavedData()->targetProgression(), 250);
    Stop();

    StartWithProbes();
    // Differs from the saved 250, so the two can be told apart in the checks below.
    probeA->computedTarget = 999;
    stage->Initialize();
    EXPECT_EQ(journal->lines, Lines{}) << "no creation for a saved target";
    EXPECT_EQ(Goal(0, 0)->goalSavedData()->targetProgression(), 250);
    EXPECT_EQ(Goal(0, 0)->targetProgression(), 999) << "what the kind computes now is not what it plays";

    // A deactivation resets the record; the next activation computes afresh.
    stage->ActivateGoalInSlot(0);
    // The saved target went to 0 with the reset, so the goal counts as new and takes the 999 its
    // kind computes now.
    EXPECT_EQ(Goal(0, 0)->goalSavedData()->targetProgression(), 999);
}

TEST_F(GoalCommandsTest, ARecordOfAmountZeroIsLoggedAndItsGoalIsClaimableAtOnce) {
    probeA = std::make_shared<ProbeGoalData>("probe_a", "coins_10", 0);
    // An amount of 1 keeps the second probe out of the log, so the lines expected below belong to
    // the first alone.
    probeB = std::make_shared<ProbeGoalData>("probe_b", "gems_5", 1);
    StartWith({GoalDataSequence({"probe_a"}), GoalDataSequence({"probe_b"})});
    EXPECT_EQ(
        world->log->entries,
        (Lines{"InvalidGoalDataException: [ProbeGoal][id: probe_a]: the amount from the goal data must be greater "
               "or equal 0"}));

    // Separates what building the goal logs from what activating it logs.
    world->log->entries.clear();
    stage->Initialize();
    // The first line comes from storing the target of 0, the second from the activation, which
    // finds 0 of 0 already satisfied.
    EXPECT_EQ(world->log->entries,
              (Lines{"Warning: Attempting to set goal target progression with value less than 0, was 0.",
                     "Warning: Requirements for newly activated goal <b>probe_a</b> already satisfied"}));
    EXPECT_TRUE(Goal(0, 0)->canClaim());
    EXPECT_EQ(Goal(0, 0)->normalizedProgress(), 1.0f);
    stage->ClaimGoal(Goal(0, 0));
    // The claim goes the normal way: the slot moves past its single goal although no progress was
    // ever made.
    EXPECT_EQ(stage->savedRecord()->activeGoalIndices(), (std::vector<int32_t>{1}));
}

TEST(GoalRecordsTest, RecordsBuiltInCodeReportAnAmountNotAboveZeroUnderTheirOwnClass) {
    // No case uses it directly; the record constructors write to the log it holds.
    GoalWorld world;
    struct Case {
        std::function<std::shared_ptr<GoalData>()> build;
        // Null when the record is expected to log nothing, as for the amount of 1 in the last
        // case.
        const char* line;
    };
    const Case cases[] = {
        {[] { return std::make_shared<CollectCurrencyTypeGoalData>("a", "coins_10", "coins", 0); },
         "InvalidGoalDataException: [CollectCurrencyTypeGoalData][id: a]: Invalid amount for "
         "CollectCurrencyTypeGoalData"},
        {[] { return std::make_shared<CollectUpgradeableCurrencyTypeGoalData>("b", "coins_10", "ember", -1, false); },
         "InvalidGoalDataException: [CollectUpgradeableCurrencyTypeGoalData][id: b]: Invalid amount for "
         "CollectUpgradeableCurrencyTypeGoalData"},
        {[] { return std::make_shared<CollectRewardTypeGoalData>("c", "coins_10", 0, "gems_5"); },
         "InvalidGoalDataException: [CollectRewardTypeGoalData][id: c]: Invalid amount for CollectRewardTypeGoalData"},
        {[] { return std::make_shared<SpendCurrencyTypeGoalData>("d", "coins_10", "coins", -0.5); },
         "InvalidGoalDataException: [SpendCurrencyTypeGoalData][id: d]: Invalid amount for SpendCurrencyTypeGoalData"},
        {[] {
             return std::make_shared<UpgradeCurrenciesWithTagsGoalData>("e", "coins_10", 0, TagConsumerData(true, {}));
         },
         "InvalidGoalDataException: [UpgradeCurrenciesWithTagsGoalData][id: e]: Invalid amount for "
         "UpgradeCurrenciesWithTagsGoalData"},
        {[] { return std::make_shared<UpgradeAnyCurrencyGoalData>("f", "coins_10", 1); }, nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the comparison sees the lines of one constructor.
        world.log->entries.clear();
        std::shared_ptr<GoalData> record = c.build();
        EXPECT_EQ(world.log->entries, c.line ? Lines{c.line} : Lines{}) << record->id();
        // Holds for all amounts in the table, the highest being 1: a reported amount neither stops
        // construction nor gets replaced by a larger one.
        EXPECT_LE(record->amount(), 1) << "built all the same";
    }
}

TEST_F(GoalCommandsTest, CleanupStopsListeningAndLeavesTheEntityCache) {
    StartWithProbes();
    stage->Initialize();
    std::shared_ptr<IGoal> probe = Goal(0, 0);
    EXPECT_EQ(Listeners("coins"), 1u);
    // Cleans up one goal directly while its stage lives on.
    probe->Cleanup(world->entityCache);
    EXPECT_EQ(Listeners("coins"), 0u);
    EXPECT_EQ(world->entityCache->GetEntity<IGoal>("probe_a"), nullptr);
    // A gain the probe would have counted had its subscription survived.
    world->Give("coins", 50);
    EXPECT_EQ(probe->currentProgression(), 0);
}

// ---- Records as authored ----------------------------------------------------------------

TEST(GoalRecordsTest, EveryGoalAssetReadsFromTheEntitiesDatabaseAndBuildsItsKind) {
    GoalWorld world;
    ASSERT_EQ(world.LoadDatabase(), Lines{});
    world.SetContent("main");

    // The record class and the goal class are checked apart: reading the asset picks the first,
    // and building the goal from that record must pick the matching second.
    struct Case {
        const char* id;
        Engine::TypeId recordClass;
        Engine::TypeId goalClass;
        double amount;
        const char* rewardId;
    };
    const Case cases[] = {
        {"collect_coins", Engine::Types::Of<CollectCurrencyTypeGoalData>(),
         Engine::Types::Of<CollectCurrencyTypeGoal>(), 100, "coins_10"},
        {"spend_coins", Engine::Types::Of<SpendCurrencyTypeGoalData>(), Engine::Types::Of<SpendCurrencyTypeGoal>(), 50,
         "gems_5"},
        {"upgrade_any", Engine::Types::Of<UpgradeAnyCurrencyGoalData>(), Engine::Types::Of<UpgradeAnyCurrencyGoal>(), 2,
         "gems_5"},
        {"collect_shiny", Engine::Types::Of<CollectCurrenciesWithTagsGoalData>(),
         Engine::Types::Of<CollectCurrenciesWithTagsGoal>(), 20, "coins_10"},
        {"collect_ember", Engine::Types::Of<CollectUpgradeableCurrencyTypeGoalData>(),
         Engine::Types::Of<CollectUpgradeableCurrencyTypeGoal>(), 5, "coins_10"},
        {"spend_shiny", Engine::Types::Of<SpendCurrenciesWithTagsGoalData>(),
         Engine::Types::Of<SpendCurrenciesWithTagsGoal>(), 8, "coins_10"},
        {"upgrade_fire", Engine::Types::Of<UpgradeCurrenciesWithTagsGoalData>(),
         Engine::Types::Of<UpgradeCurrenciesWithTagsGoal>(), 1, "coins_10"},
        {"collect_reward", Engine::Types::Of<CollectRewardTypeGoalData>(), Engine::Types::Of<CollectRewardTypeGoal>(),
         2, "gems_5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::shared_ptr<IGoalData> record = world.staticData->GetData<IGoalData>(c.id);
        ASSERT_NE(record, nullptr);
        // Compares the run-time class, since the static data hands out every goal record through
        // the same interface.
        EXPECT_EQ(Engine::Types::OfObject(*record), c.recordClass);
        EXPECT_EQ(record->amount(), c.amount);
        EXPECT_EQ(record->rewardId(), c.rewardId);
        EXPECT_TRUE(record->isContentSpecific());
        std::shared_ptr<IGoal> goal = world.LoadGoal(c.id);
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(Engine::Types::OfObject(*goal), c.goalClass);
        EXPECT_EQ(goal->instanceId(), c.id);
        EXPECT_EQ(goal->staticDataId(), c.id);
        // Compares pointers: the goal refers to the very record in the static data and not to a
        // copy.
        EXPECT_EQ(goal->goalData(), record);
        EXPECT_EQ(world.LoadGoal(c.id), goal) << "one goal per record, found in the entity cache";
    }

    // The fields of a single kind are not on the interface, so three records are cast to their
    // class to show that these were read too.
    auto ember = std::dynamic_pointer_cast<CollectUpgradeableCurrencyTypeGoalData>(
        world.staticData->GetData<IGoalData>("collect_ember"));
    ASSERT_NE(ember, nullptr);
    EXPECT_EQ(ember->currencyId(), "ember");
    EXPECT_FALSE(ember->any());
    auto shiny =
        std::dynamic_pointer_cast<SpendCurrenciesWithTagsGoalData>(world.staticData->GetData<IGoalData>("spend_shiny"));
    ASSERT_NE(shiny, nullptr);
    EXPECT_EQ(shiny->tagConsumerData().targetTagIds(), Lines{"shiny"});
    // The asset asks for all tags, unlike the spend goal by the same tag in the table of goal
    // kinds, which sets the flag to false.
    EXPECT_TRUE(shiny->tagConsumerData().targetAll());
    auto reward =
        std::dynamic_pointer_cast<CollectRewardTypeGoalData>(world.staticData->GetData<IGoalData>("collect_reward"));
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->targetRewardId(), "coins_10");
    // Covers reading and building all eight goals. None of them is activated, so no activation
    // check has run.
    EXPECT_TRUE(world.log->entries.empty()) << world.log->entries.front();
}

TEST(GoalRecordsTest, AGoalKeepsOneSavedRecordPerContentUnderTheContentPrefix) {
    GoalWorld world;
    ASSERT_EQ(world.LoadDatabase(), Lines{});
    world.SetContent("main");
    std::shared_ptr<IGoal> goal = world.LoadGoal("collect_coins");
    // Stores the target of 100, which the JSON below must show next to the progress.
    goal->Activate();
    world.Give("coins", 30);

    // The key is the content id, an underscore and the goal id, so the same goal in another
    // content would have a record of its own.
    Engine::Json::Value stored = Engine::Json::Value::parse(world.Stored("main_collect_coins"));
    EXPECT_EQ(stored["_progression"], 30);
    EXPECT_EQ(stored["_targetProgression"], 100);
    EXPECT_EQ(stored["_timeCreated"], ProgressionTestSupport::T0);
    EXPECT_TRUE(stored.contains("_timeModified"));
    goal->Cleanup(world.entityCache);
}

TEST(GoalRecordsTest, ASequenceReadsItsGoalIdsInPlayOrder) {
    GoalDataSequence sequence;
    ASSERT_TRUE(Engine::Json::FromJson(sequence, Engine::Json::Value::parse(R"({"_goalIds": ["a", "b", "c"]})")));
    EXPECT_EQ(sequence.goalIds(), (Lines{"a", "b", "c"}));
    EXPECT_EQ(Engine::Json::ToJson(GoalDataSequence({"x"})).dump(), R"({"_goalIds":["x"]})");
    GuidReferences references;
    // The path handed in becomes the prefix of each reported field, and every id adds its
    // position. The third goal of the second sequence thus reads
    // _goalDataSequences[1]._goalIds[2].
    sequence.DeclareGuidReferences("_goalDataSequences[1]", references);
    ASSERT_EQ(references.references().size(), 3u);
    EXPECT_EQ(references.references()[2].field, "_goalDataSequences[1]._goalIds[2]");
}

TEST(GoalRecordsTest, GoalExceptionsNameTheSubjectsClassAndRecordId) {
    GoalWorld world;
    ASSERT_EQ(world.LoadDatabase(), Lines{});
    world.SetContent("main");
    std::shared_ptr<IGoal> goal = world.LoadGoal("collect_coins");
    // The prefix takes the class from the object at run time, without its namespace, although the
    // goal is passed as an interface pointer.
    EXPECT_STREQ(GoalException(goal, "text").what(), "[CollectCurrencyTypeGoal][id: collect_coins]: text");
    // Given a record instead of a goal, the exception names the record's class; the id is the same
    // in both.
    EXPECT_STREQ(InvalidGoalDataException(goal->goalData(), "bad").what(),
                 "[CollectCurrencyTypeGoalData][id: collect_coins]: bad");
    // The goal is kept in the exception as well, so a handler can reach it and need not take the
    // text apart.
    EXPECT_EQ(InvalidGoalDataException(goal, "x").goal, goal);
    // Without a subject there is no prefix and the text stands alone.
    EXPECT_STREQ(GoalNotFoundException("plain").what(), "plain");
    goal->Cleanup(world.entityCache);
}

TEST(GoalRecordsTest, GoalRecordsNameTheRewardsCurrenciesAndTagsTheyUse) {
    auto sound = EntitiesDatabase::FromText(Database, "goals.json");
    ASSERT_NE(sound, nullptr);
    // The control case: the shared test database must come out empty, or the findings in the
    // broken one would prove little.
    EXPECT_TRUE(EntitiesDatabaseValidator({sound}).FindDanglingReferences().empty());

    // Four ids lead nowhere: a currency, a reward, a tag inside a nested object and a target
    // reward. The two empty reward ids must not be reported, as an empty id is no reference.
    auto broken = EntitiesDatabase::FromText(R"({
      "_goalData": [
        {"type": "CollectCurrencyTypeGoalDataAsset", "_data": {"_id": "a", "_amount": 1, "_rewardId": "nope_reward",
          "_currencyId": "nope_currency"}},
        {"type": "UpgradeCurrenciesWithTagsGoalDataAsset", "_data": {"_id": "b", "_amount": 1, "_rewardId": "",
          "_tagConsumerData": {"_targetTagIds": ["nope_tag"], "_targetAll": true}}},
        {"type": "CollectRewardTypeGoalDataAsset", "_data": {"_id": "c", "_amount": 1, "_rewardId": "",
          "_targetRewardId": "nope_target"}}
      ]})",
                                             "broken.json");
    ASSERT_NE(broken, nullptr);
    Lines fields;
    // Flattens each finding to record id, field path and the id not found, so that one list
    // comparison covers all three.
    for (const DanglingReference& reference : EntitiesDatabaseValidator({broken}).FindDanglingReferences())
        fields.push_back(reference.record.recordId + " " + reference.field + " " + reference.id);
    // Sorted so that the test does not depend on the order in which the validator visits records
    // and fields.
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, (Lines{"a _currencyId nope_currency", "a _rewardId nope_reward",
                             "b _tagConsumerData._targetTagIds[0] nope_tag", "c _targetRewardId nope_target"}));
}

// The base of the bus events about one goal (trade exchanges derive from it).
class SomeGoalEvent : public GoalEvent {
public:
    // Each event class sets the list of types it is dispatched as in its constructor, so a derived
    // event has to set its own.
    SomeGoalEvent() { _typesToDispatchAs = EventTypes<SomeGoalEvent>(); }
};
ENGINE_CLASS(SomeGoalEvent, GoalEvent);

TEST(GoalRecordsTest, AGoalEventReadsItsEntityAsAGoal) {
    GoalWorld world;
    ASSERT_EQ(world.LoadDatabase(), Lines{});
    world.SetContent("main");
    std::shared_ptr<IGoal> goal = world.LoadGoal("collect_coins");
    SomeGoalEvent event;
    event.SetGoal(goal);
    EXPECT_EQ(event.goal(), goal);
    // SetGoal fills the entity slot of the base event: goal and entity are two views of one object
    // and not two fields that could differ.
    EXPECT_EQ(event.entity(), std::static_pointer_cast<IEntityController>(goal));
    event.SetEntity(world.Currency("coins"));
    // The goal is worked out from the entity by its type, so replacing the entity with another
    // kind gives null and not the earlier goal.
    EXPECT_EQ(event.goal(), nullptr) << "a currency is no goal";
    // Returning to the pool must drop the entity, or a reused event would keep it alive and show
    // it to its next user.
    event.OnReturnToPool();
    EXPECT_EQ(event.entity(), nullptr);
    goal->Cleanup(world.entityCache);
}

} // namespace GoalModelTest

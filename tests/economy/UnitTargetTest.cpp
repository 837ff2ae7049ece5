// Generator unit targets: the index of targets reached and the progress
// towards the next (the walk stops at the first unmet target, so an unsorted
// list answers by its order), target lookups past either end, sequences
// without targets, the sequence record's Create, and the hit notification.
#include "economy/GeneratorUnitTargetData.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/GeneratorUnitTargetSequence.h"

#include "economy/ProducerTestSupport.h"

#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace UnitTargetTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Cases on this fixture need no world or store: they build their sequences directly from a list of
// amounts. GoogleTest makes a new fixture object for each test, so a test starts with its own
// empty recorder, and Cleanup in TearDown ends the logging that SetUp began.
class UnitTargetTest : public ::testing::Test {
protected:
    void SetUp() override { TicworkLog::RegisterLogger(log); }
    void TearDown() override { TicworkLog::Cleanup(); }

    // Shared between the logger and the test, which reads its lines and clears them between rows.
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
};

// Both queries run on the same unit count. With 35 units against 10, 25, 50 the walk passes 10 and
// 25, so the index is 2, and the progress is (35 - 25) / (50 - 25) = 0.4.
TEST_F(UnitTargetTest, TheIndexCountsTheLeadingTargetsReachedAndProgressRunsTowardsTheNext) {
    // One row: the target amounts in stored order, the units held, and the index, progress and log
    // line they must give.
    struct ProgressCase {
        std::vector<int32_t> targets;
        int32_t units;
        int32_t index;
        float progress;
        const char* warning; // "" for none
    };
    for (const ProgressCase& c : {
             // Before the first target the progress starts from 0, so 9 units towards 10 give 0.9.
             // Reaching an amount exactly counts as passing it: 10 units give index 1 and progress
             // 0 towards 25.
             ProgressCase{{10, 25, 50}, 0, 0, 0.0f, ""},
             ProgressCase{{10, 25, 50}, 9, 0, 0.9f, ""},
             ProgressCase{{10, 25, 50}, 10, 1, 0.0f, ""}, // from 10 towards 25
             ProgressCase{{10, 25, 50}, 35, 2, 0.4f, ""},
             ProgressCase{{10, 25, 50}, 50, 3, 1.0f,
                          "Warning: Number of units (50) has exceed the maximum units amount of 50 returning progress "
                          "of 1.0f."},
             ProgressCase{{10, 25, 50}, 80, 3, 1.0f,
                          "Warning: Number of units (80) has exceed the maximum units amount of 50 returning progress "
                          "of 1.0f."},
             // Not sorted: the first target (25) is above 12, so none counts as reached.
             ProgressCase{{25, 10}, 12, 0, 12.0f / 25.0f, ""},
             ProgressCase{{25, 10}, 30, 2, 1.0f,
                          "Warning: Number of units (30) has exceed the maximum units amount of 10 returning progress "
                          "of 1.0f."},
             // Equal amounts are passed together.
             ProgressCase{{10, 10, 20}, 15, 2, 0.5f, ""},
             // No distance between the last target passed (none: 0) and the next.
             ProgressCase{{0, 10}, -5, 0, 0.0f, ""},
             // Without targets the index is always 0 and the progress 1, silently.
             ProgressCase{{}, 0, 0, 1.0f, ""},
             ProgressCase{{}, 40, 0, 1.0f, ""},
         }) {
        // The recorder accumulates lines, so it is emptied for each row; otherwise the warning for
        // 50 units would still be there at 80.
        log->lines.clear();
        auto sequence = Sequence("targets", c.targets);
        EXPECT_EQ(sequence->GetGeneratorUnitTargetIndex(c.units), c.index) << c.units << " units";
        // Compared exactly, not within a tolerance. That is why the unsorted row writes its
        // expectation as 12.0f / 25.0f: it then rounds like the division it checks.
        EXPECT_EQ(sequence->GetProgression(c.units), c.progress) << c.units << " units";
        const std::string warning = c.warning;
        // The whole log is compared after both queries, so a finished sequence may produce one
        // warning between them, not one each. The amount it quotes is that of the last target in
        // the list: 10 for the list 25, 10, although 25 is greater.
        EXPECT_EQ(log->lines, warning.empty() ? Lines{} : Lines{warning}) << c.units << " units";
    }
}

// Three targets have indices 0 to 2. Index 3 or 7 falls back to index 2 and answers 50 with a
// warning, while -1 falls back to index 0 and answers 10 with an error.
TEST_F(UnitTargetTest, ALookupPastEitherEndIsReportedAndAnswersTheNearestTarget) {
    auto sequence = Sequence("targets", {10, 25, 50});
    struct LookupCase {
        int32_t index;
        int32_t amount;
        const char* report; // "" for none
    };
    for (const LookupCase& c : {
             LookupCase{0, 10, ""},
             LookupCase{2, 50, ""},
             LookupCase{3, 50,
                        "Warning: targetIndex of 3 exceeds the maximum index 2 using the maximum index 2 instead."},
             LookupCase{7, 50,
                        "Warning: targetIndex of 7 exceeds the maximum index 2 using the maximum index 2 instead."},
             LookupCase{-1, 10, "Error: The index of IGeneratorUnitTarget cannot be < 0."},
         }) {
        log->lines.clear();
        auto target = sequence->GetGeneratorUnitTarget(c.index);
        // Stops the test here on null, because the next line dereferences the target.
        ASSERT_NE(target, nullptr) << c.index;
        EXPECT_EQ(target->generatorUnitAmount(), c.amount) << c.index;
        const std::string report = c.report;
        EXPECT_EQ(log->lines, report.empty() ? Lines{} : Lines{report}) << c.index;
        // Emptied again so that the amount lookup has to make its own report; the line left by the
        // target lookup would otherwise hide a silent one.
        log->lines.clear();
        EXPECT_EQ(sequence->GetGeneratorUnitTargetAmount(c.index), c.amount) << c.index;
        EXPECT_EQ(log->lines, report.empty() ? Lines{} : Lines{report}) << c.index;
    }
    // Index 1 is the second target, so the helper numbers its reward ids from zero.
    EXPECT_EQ(sequence->GetGeneratorUnitTarget(1)->rewardId(), "reward_targets_t1");

    // A sequence without targets has none to answer.
    auto empty = Sequence("none", {});
    log->lines.clear();
    EXPECT_EQ(empty->GetGeneratorUnitTarget(0), nullptr);
    // With no target to fall back on, the amount is 0 and the target is null. Each of the two
    // lookups logs its own line, hence the count of 2 below.
    EXPECT_EQ(empty->GetGeneratorUnitTargetAmount(0), 0);
    EXPECT_EQ(log->Count("Warning: targetIndex of 0 finds no target"), 2u);
}

// The amount and reward id carry over to the copy, but the id does not: the copy gets a new Guid
// text. Code that finds a target by its id must therefore keep the original record and not a copy
// of it.
TEST_F(UnitTargetTest, CopiesOfATargetRecordTakeAFreshId) {
    GeneratorUnitTargetData target("nest_t10", 10, "reward_10");
    GeneratorUnitTargetData copy(target);
    EXPECT_NE(copy.id(), "nest_t10");
    EXPECT_TRUE(Engine::Guid::IsValidText(copy.id()));
    EXPECT_EQ(copy.generatorUnitAmount(), 10);
    EXPECT_EQ(copy.rewardId(), "reward_10");
    EXPECT_FALSE(copy.isContentSpecific());
    // A default-built record also gets a generated id instead of an empty one.
    EXPECT_TRUE(Engine::Guid::IsValidText(GeneratorUnitTargetData().id()));
}

// Runs against a loaded producer world in a temporary folder, for cases that need the data store,
// the entity cache, the currencies or the event system.
class UnitTargetWorldTest : public ::testing::Test {
protected:
    // The stepped clock and the logger are set up before the world is built, so loading already
    // runs under both. If loading reports problems, the ASSERT ends SetUp and GoogleTest skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerWorld>(folder);
        ASSERT_EQ(world->LoadProducers(), Lines{});
        world->SetContent("main");
        // Drops whatever was logged during loading, so tests can compare the log from an empty
        // start.
        log->lines.clear();
    }
    // The world goes first, while the logger, its folder and the runtime still exist. The
    // error_code overload keeps a failed folder removal from throwing out of TearDown.
    void TearDown() override {
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // Reads the amounts in stored order without sorting, so a comparison with its result also
    // checks the order of the targets.
    std::vector<int32_t> Amounts(const IGeneratorUnitTargetSequence& sequence) {
        std::vector<int32_t> amounts;
        for (const auto& target : sequence.generatorUnitTargets())
            amounts.push_back(target->generatorUnitAmount());
        return amounts;
    }

    fs::path folder = fs::path(NewTempFolder());
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerWorld> world;
};

// Loads four sequence records through the world: sorted, unsorted, empty, and one with an id that
// has no record.
TEST_F(UnitTargetWorldTest, ASequenceRecordBuildsItsTargetsInTheOrderOfItsIds) {
    auto nest = world->Load<IGeneratorUnitTargetSequence, IGeneratorUnitTargetSequenceData>("nest_targets");
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->instanceId(), "nest_targets");
    EXPECT_EQ(nest->staticDataId(), "nest_targets");
    // Shared pointers compare by address, so this and the first-target check below require the
    // store's own record objects and not equal copies.
    EXPECT_EQ(nest->generatorUnitTargetSequenceData(),
              world->staticData->GetData<IGeneratorUnitTargetSequenceData>("nest_targets"));
    EXPECT_EQ(Amounts(*nest), (std::vector<int32_t>{10, 25, 50}));
    EXPECT_EQ(nest->GetGeneratorUnitTarget(0), world->staticData->GetData<IGeneratorUnitTargetData>("nest_t10"));

    auto unsorted = world->Load<IGeneratorUnitTargetSequence, IGeneratorUnitTargetSequenceData>("unsorted_targets");
    ASSERT_NE(unsorted, nullptr);
    EXPECT_EQ(Amounts(*unsorted), (std::vector<int32_t>{25, 10}));
    // The first stored target, 25, is above 12, so the walk stops at once although 10 has been
    // reached.
    EXPECT_EQ(unsorted->GetGeneratorUnitTargetIndex(12), 0);

    // An empty id list asks the store for nothing.
    auto empty = world->Load<IGeneratorUnitTargetSequence, IGeneratorUnitTargetSequenceData>("empty_targets");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->generatorUnitTargets().empty());
    // The message operand is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();

    // An id without a record drops that target, with the store's warning.
    auto gappy = world->Load<IGeneratorUnitTargetSequence, IGeneratorUnitTargetSequenceData>("gappy_targets");
    ASSERT_NE(gappy, nullptr);
    EXPECT_EQ(Amounts(*gappy), (std::vector<int32_t>{10, 25}));
    EXPECT_EQ(log->Count("lost_target"), 1u);

    // Loaded once: the cached sequence is handed out again, until it is cleaned up.
    auto again = world->Load<IGeneratorUnitTargetSequence, IGeneratorUnitTargetSequenceData>("nest_targets");
    EXPECT_EQ(again, nest);
    // Cleanup takes the sequence out of the given cache, so the lookup by id then finds nothing,
    // even though the test still holds a pointer to the object.
    nest->Cleanup(world->entityCache);
    EXPECT_EQ(world->Entity<IGeneratorUnitTargetSequence>("nest_targets"), nullptr);
}

// Without targets the index stays 0 whatever the unit count, here 500, and the generator does not
// count as an applicable modifier.
TEST_F(UnitTargetWorldTest, AGeneratorWithoutTargetsNeverBecomesAnApplicableModifier) {
    auto bare = world->Load<IGeneratorEntity, IGeneratorEntityData>("bare_nest_1");
    ASSERT_NE(bare, nullptr);
    auto sequence = bare->generatorUnitTargetSequence();
    ASSERT_NE(sequence, nullptr);
    bare->generatorEntitySavedData()->IncrementGeneratorUnit(500);
    EXPECT_EQ(sequence->GetGeneratorUnitTargetIndex(500), 0);
    EXPECT_FALSE(bare->canBeApplied());
    // Enough coins that the 0 below cannot come from a lack of money; it comes from having no next
    // target.
    world->currencies->SetCurrencyAmount("coins", 1e9);
    EXPECT_EQ(world->economy->GetAffordableUnitsToNextTarget(*bare, true), 0);
}

TEST_F(UnitTargetWorldTest, TheHitNotificationIsAlsoAModifierIndexChangeAndIsClearedInThePool) {
    auto nest = world->Load<IGeneratorEntity, IGeneratorEntityData>("nest_1");
    ASSERT_NE(nest, nullptr);

    Lines heard;
    // The two handlers add differently worded lines to one list, which then shows both who was
    // called and in which order.
    EventHandler<GeneratorUnitTargetHitEvent> onHit = [&](GeneratorUnitTargetHitEvent& e) {
        heard.push_back("hit " + e.generatorEntity()->instanceId() + " " + std::to_string(e.previousIndex()) + " " +
                        std::to_string(e.newIndex()));
    };
    EventHandler<ModifierIndexChangedEvent> onIndex = [&](ModifierIndexChangedEvent& e) {
        heard.push_back("index " + e.modifier()->modifierId() + " " + std::to_string(e.previousIndex()) + " " +
                        std::to_string(e.newIndex()));
    };
    world->events->Subscribe(onHit);
    world->events->Subscribe(onIndex);

    auto hit = world->events->Get<GeneratorUnitTargetHitEvent>();
    ASSERT_NE(hit, nullptr);
    // The event lists its own type first and the modifier-index type second, and the handlers are
    // heard in that order.
    EXPECT_EQ(hit->dispatchAs(),
              (std::vector<Engine::TypeId>{Engine::Types::Of<GeneratorUnitTargetHitEvent>(),
                                           Engine::Types::Of<ModifierIndexChangedEvent>()}));
    hit->Initialize(nest, 0, 2);
    // The generator is itself the modifier: the event returns the same object through the other
    // interface.
    EXPECT_EQ(hit->modifier(), std::static_pointer_cast<IModifier>(nest));
    // A weak pointer follows the event without owning it, so the test can look at the same object
    // again after the dispatch.
    std::weak_ptr<GeneratorUnitTargetHitEvent> pooled = hit;
    world->events->Dispatch(hit, nest);
    EXPECT_EQ(heard, (Lines{"hit nest_1 0 2", "index nest_1 0 2"}));

    // The handlers capture the local list by reference, so they are taken off before that list
    // goes out of scope.
    world->events->Unsubscribe(onHit);
    world->events->Unsubscribe(onIndex);
    // Back in its pool, the event holds neither the generator nor the indices.
    auto reused = pooled.lock();
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->generatorEntity(), nullptr);
    EXPECT_EQ(reused->entity(), nullptr);
    EXPECT_EQ(reused->previousIndex(), 0);
    EXPECT_EQ(reused->newIndex(), 0);
}

} // namespace UnitTargetTest

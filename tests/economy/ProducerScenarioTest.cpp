// A headless session on the framework clock from the producer scenario
// database: buy a generator, let it produce and wait to be collected,
// collect payout x count, buy units past two targets (their rewards granted
// in order with one seed), automate while it waits (collected once), jump
// the clock by hours (every whole period paid in one collection, the
// unfinished one kept), close and reopen the game hours later (the time
// away paid the same way), and a collector whose first collection switches
// its duration.
#include "economy/ProducerEntityTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ProducerScenarioTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerEntityTestSupport;
namespace fs = std::filesystem;

constexpr int64_t HOUR = 3600000;

class ProducerScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        Open();
    }
    void TearDown() override {
        Close();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    void Open() {
        world = std::make_unique<ProducerEntityWorld>(folder);
        ASSERT_EQ(world->Start(), Lines{});
        journal = std::make_unique<ProducerJournal>(*world->base->events);
    }
    // The game quits: the saved records are written and every service goes.
    void Close() {
        if (world)
            world->base->savedData->SerializeSavedData();
        journal.reset();
        world.reset();
    }

    Lines Take(const std::vector<std::string>& prefixes) {
        Lines kept = journal->Only(prefixes);
        journal->lines.clear();
        return kept;
    }
    std::string N(double value) const { return EconomyText::Number(value); }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerEntityWorld> world;
    std::unique_ptr<ProducerJournal> journal;
};

TEST_F(ProducerScenarioTest, AGeneratorIsBoughtProducesIsCollectedGrowsIsAutomatedAndPaysForTheTimeAway) {
    const Lines producerEvents = {"buy", "collect", "units", "automate", "hit", "payout", "speed", "state",
                                  "initialized", "granted"};
    world->SetAmount("coins", 100);
    world->SetAmount("gems", 100);
    auto nest = world->Generator("nest_1");
    ASSERT_NE(nest, nullptr);
    nest->Initialize();
    EXPECT_EQ(Take(producerEvents), (Lines{"speed nest_1 0->1000", "initialized nest_1 WaitToBuy"}));
    EXPECT_FALSE(nest->CanCollect());

    // Bought: it produces for one second.
    ASSERT_TRUE(nest->CanBuy());
    nest->Buy();
    EXPECT_EQ(world->Amount("coins"), 90);
    EXPECT_EQ(Take(producerEvents),
              (Lines{"buy nest_1 0->0", "payout nest_1 0->2", "state nest_1 WaitToBuy->Produce"}));
    ProducerEntityWorld::Step(400);
    EXPECT_FLOAT_EQ(nest->generatorState()->progress(), 0.4f);
    EXPECT_FALSE(nest->Collect());

    // The cycle ends and waits; time beyond one cycle earns nothing.
    ProducerEntityWorld::Step(600);
    EXPECT_EQ(Take(producerEvents), Lines{"state nest_1 Produce->WaitToCollect"});
    EXPECT_EQ(nest->generatorState()->progress(), 1);
    ProducerEntityWorld::Step(60000);
    EXPECT_EQ(Take(producerEvents), Lines{});
    ASSERT_TRUE(nest->CanCollect());

    // Collected three times over: payout x count, the next cycle from now.
    EXPECT_TRUE(nest->Collect(3));
    EXPECT_EQ(world->Amount("coins"), 96);
    EXPECT_EQ(Take(producerEvents), (Lines{"collect nest_1 x3", "state nest_1 WaitToCollect->Produce"}));
    EXPECT_EQ(nest->generatorEntitySavedData()->timeStarted(), world->Now());

    // Units past the targets at 10 and 20: their rewards in order, one seed; the level raises the payout.
    ProducerEntityWorld::Step(1000);
    Take(producerEvents);
    world->SetAmount("coins", 10000);
    const double price = world->economy->GetIncrementGeneratorUnitCost(19, *nest, true);
    nest->IncrementGeneratorUnit(19);
    EXPECT_EQ(world->Amount("coins"), 10000 - price);
    const Lines units = Take(producerEvents);
    ASSERT_EQ(units.size(), 5u);
    EXPECT_EQ(units[0].rfind("granted reward_10 gems ", 0), 0u) << units[0];
    EXPECT_EQ(units[1].rfind("granted reward_20 gems ", 0), 0u) << units[1];
    EXPECT_EQ((Lines{units[2], units[3], units[4]}),
              (Lines{"units nest_1 +19 0->2", "hit nest_1 0->2", "payout nest_1 2->120"}));
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::WaitToCollect);
    const double gems = world->Amount("gems");
    EXPECT_GT(gems, 100 + 1000);

    // Automated while waiting: collected once at once, then the auto-collect period runs from now.
    const double coins = world->Amount("coins");
    nest->Automate();
    EXPECT_EQ(world->Amount("gems"), gems - 50);
    EXPECT_EQ(world->Amount("coins"), coins + 120);
    EXPECT_EQ(Take(producerEvents),
              (Lines{"automate nest_1", "collect nest_1 x1", "state nest_1 WaitToCollect->AutoCollect"}));
    const int64_t automatedAt = world->Now();
    EXPECT_EQ(nest->generatorEntitySavedData()->timeStarted(), automatedAt);

    // Three hours and a quarter second in one frame: every whole period in one collection.
    ProducerEntityWorld::Step(3 * HOUR + 250);
    EXPECT_EQ(Take(producerEvents), Lines{"collect nest_1 x10800"});
    EXPECT_EQ(world->Amount("coins"), coins + 120 + 120.0 * 10800);
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::AutoCollect);
    EXPECT_EQ(nest->generatorEntitySavedData()->timeStarted(), world->Now() - 250);
    // The unfinished period runs on from there and ends on time.
    ProducerEntityWorld::Step(100);
    EXPECT_FLOAT_EQ(nest->generatorState()->progress(), 0.35f);
    ProducerEntityWorld::Step(650);
    EXPECT_EQ(Take(producerEvents), Lines{"collect nest_1 x1"});
    const double beforeClosing = world->Amount("coins");

    // Closed, and opened again two hours and 700 ms later: the time away is paid in one collection.
    nest.reset();
    Close();
    ProducerEntityWorld::Step(2 * HOUR + 700);
    Open();
    EXPECT_EQ(world->Amount("coins"), beforeClosing);
    auto reopened = world->Generator("nest_1");
    ASSERT_NE(reopened, nullptr);
    reopened->Initialize();
    EXPECT_EQ(Take(producerEvents), (Lines{"payout nest_1 0->120", "speed nest_1 0->1000", "collect nest_1 x7200",
                                           "initialized nest_1 AutoCollect"}));
    EXPECT_EQ(world->Amount("coins"), beforeClosing + 120.0 * 7200);
    EXPECT_EQ(reopened->generatorEntitySavedData()->timeStarted(), world->Now() - 700);
    EXPECT_EQ(reopened->generatorEntitySavedData()->generatorUnit(), 20);
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(ProducerScenarioTest, ACollectorsFirstCollectionSwitchesItsDuration) {
    const Lines producerEvents = {"buy", "collect", "payout", "speed", "state", "initialized"};
    world->SetAmount("coins", 50);
    auto tree = world->Collector("tree_1");
    ASSERT_NE(tree, nullptr);
    tree->Initialize();
    EXPECT_EQ(Take(producerEvents),
              (Lines{"payout tree_1 0->7", "speed tree_1 0->2000", "initialized tree_1 WaitToBuy"}));
    tree->Buy();
    EXPECT_EQ(world->Amount("coins"), 0);

    // The first cycle lasts the initial 2 s.
    ProducerEntityWorld::Step(2000);
    EXPECT_EQ(Take(producerEvents), (Lines{"buy tree_1", "state tree_1 WaitToBuy->Produce",
                                           "state tree_1 Produce->WaitToCollect"}));
    EXPECT_TRUE(tree->Collect());
    EXPECT_EQ(world->Amount("gems"), 7);
    EXPECT_EQ(Take(producerEvents), (Lines{"collect tree_1 x1", "speed tree_1 2000->10000",
                                           "state tree_1 WaitToCollect->Produce"}));

    // Every later one the base 10 s.
    ProducerEntityWorld::Step(2000);
    EXPECT_EQ(tree->generatorStateType(), GeneratorStateType::Produce);
    EXPECT_FLOAT_EQ(tree->generatorState()->progress(), 0.2f);
    ProducerEntityWorld::Step(8000);
    EXPECT_EQ(Take(producerEvents), Lines{"state tree_1 Produce->WaitToCollect"});

    // Reopened, the collector remembers its first collection.
    tree.reset();
    Close();
    Open();
    auto reopened = world->Collector("tree_1");
    reopened->Initialize();
    EXPECT_EQ(reopened->duration(), 10000);
    EXPECT_EQ(reopened->generatorStateType(), GeneratorStateType::WaitToCollect);
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

} // namespace ProducerScenarioTest

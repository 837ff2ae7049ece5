// The real generators and collectors on the framework's services and the
// stepped frame loop: initialisation and what it announces, the order of a
// command's events (Apply, global handlers, the producer's own handlers,
// then the state change), the old cached values command handlers see, every
// refused command, unit prices and the rewards of passed targets, automation
// and the collect-once rule, whole auto-collect periods with their
// remainder, duration changes that end a running cycle, a collector's first
// collection, and clean-up.
#include "economy/ModifierData.h"

#include "economy/ProducerEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ProducerEntityTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerEntityTestSupport;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so the folder, log, world and journal below are
// not shared between tests. The journal records what the bus announces, the log records messages,
// and the world holds the entities, wallet and clock the tests drive.
class ProducerEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is set before the world is built, because tests measure saved start times as
        // offsets from T0 and expect the first purchase to happen there unless they step the
        // clock.
        Engine::Runtime::Instance().UseSteppedClock(T0);
        // Registered ahead of the world so that messages written during its start-up reach the
        // recorder as well.
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerEntityWorld>(folder);
        // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, so
        // TearDown has to cope with a journal that was not created yet.
        ASSERT_EQ(world->Start(), Lines{});
        journal = std::make_unique<ProducerJournal>(*world->base->events);
        // Start-up messages are dropped, because several tests compare the whole log or an exact
        // number of messages.
        log->lines.clear();
    }
    void TearDown() override {
        // The journal was built on a reference to the world's event bus, so it goes first, while
        // that bus still exists. The world then goes before the logger and the runtime.
        journal.reset();
        modifiers.clear();
        world.reset();
        TicworkLog::Cleanup();
        // With an error_code argument remove_all reports a failure through it instead of throwing,
        // so a file that cannot be deleted does not fail the test or skip the shutdown below.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // A generator loaded and initialised, with plenty of coins and gems; the journal cleared.
    std::shared_ptr<GeneratorEntity> Ready(const std::string& id) {
        // The fixed amounts show up in expected lines: after a purchase for 10 coins the wallet
        // holds 99990, and automation for 50 gems reads "gems 1000->950".
        world->SetAmount("coins", 100000);
        world->SetAmount("gems", 1000);
        auto generator = world->Generator(id);
        if (generator)
            generator->Initialize();
        // Cleared after Initialize, so tests that start from here do not see the currency, payout,
        // speed and initialised lines of the set-up.
        journal->lines.clear();
        return generator;
    }
    // A bought generator of `units` units whose cycle started `agoMs` ago, not yet initialised.
    std::shared_ptr<GeneratorEntity> Owned(const std::string& id, int32_t units, int64_t agoMs,
                                           bool automated = false) {
        // The units and the start are written straight into the saved data. No price is paid and
        // no command is sent, which leaves the entity as if it had been loaded from an earlier
        // session. Initialize must come afterwards, because it derives the state, payout and
        // progress from these values.
        world->SetAmount("coins", 100000);
        world->SetAmount("gems", 1000);
        auto generator = world->Generator(id);
        auto saved = generator->generatorEntitySavedData();
        saved->IncrementGeneratorUnit(units);
        // Counting back from the current clock makes agoMs the time already spent: with 300, a
        // 1000 ms cycle is 30 % done when Initialize reads it.
        saved->BeginProduction(world->Now() - agoMs);
        if (automated)
            saved->Automate();
        journal->lines.clear();
        return generator;
    }
    // The saved start is on the same millisecond clock as world->Now(), so it can be compared with
    // it or with T0 directly.
    int64_t Started(const IBaseCollectorEntity& producer) const {
        return producer.baseCollectorEntitySavedData()->timeStarted();
    }
    // A registered modifier with one record of `category` aimed at `modifiableId`, announced.
    void Modify(const std::string& id, const std::string& modifiableId, const std::string& category, double amount) {
        auto modifier = std::make_shared<FakeModifier>(
            id, std::vector<std::shared_ptr<ModifierData>>{Record(false, modifiableId, category, {amount})});
        // The records are resolved against the static data before the modifier enters the cache
        // and before the event below makes producers look at it.
        InitializeModifierDatas(modifier->modifierDataCollection()->modifierDatas(), *world->base->staticData);
        world->base->entityCache->AddEntity(modifier);
        // The fixture keeps its own reference, so the modifier lives at least until TearDown
        // clears the list.
        modifiers.push_back(modifier);
        // Adding the entity to the cache is not enough: initialised producers recalculate when
        // this event arrives. One that has been cleaned up keeps its old values until it is
        // initialised again, as the clean-up test shows.
        auto changed = world->base->events->Get<ModifierIndexChangedEvent>();
        changed->Initialize(modifier, 0, 0);
        world->base->events->Dispatch(changed, modifier);
    }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerEntityWorld> world;
    std::unique_ptr<ProducerJournal> journal;
    std::vector<std::shared_ptr<FakeModifier>> modifiers;
    // Filled by the handlers that tests subscribe themselves, for what the journal does not
    // record: the values visible at the moment a handler runs.
    Lines order;
};

// ---- before Initialize ----

TEST_F(ProducerEntityTest, BeforeInitializeEveryCheckReportsTheMissingStateAndRefuses) {
    auto nest = world->Generator("nest_1");
    ASSERT_NE(nest, nullptr);
    // Far more than the price of 10, so the refusals below come from the missing state and not
    // from the wallet.
    world->SetAmount("coins", 1000);
    journal->lines.clear();
    EXPECT_EQ(nest->generatorState(), nullptr);
    EXPECT_FALSE(nest->CanBuy());
    EXPECT_FALSE(nest->CanCollect());
    EXPECT_FALSE(nest->CanAutomate());
    EXPECT_FALSE(nest->CanIncrementGeneratorUnit(1));
    EXPECT_FALSE(nest->Collect(1));
    nest->Buy();
    nest->ChangeState(GeneratorStateType::Produce);
    EXPECT_EQ(nest->generatorState(), nullptr);
    EXPECT_EQ(world->Amount("coins"), 1000);
    EXPECT_EQ(journal->lines, Lines{});
    // Seven reports for the seven calls from CanBuy to ChangeState. Reading generatorState() is
    // quiet and simply returns null.
    EXPECT_EQ(log->Count("Exception: BaseCollector with id nest_1 has a null GeneratorState. Call Initialize() on "
                         "the BaseCollector first."),
              7u);
    // Nothing is cached before Initialize: no rate from a duration of 0.
    EXPECT_EQ(nest->payoutCurrencyPerMillisecond(), 0);
}

// ---- Initialize ----

TEST_F(ProducerEntityTest, InitializeAnnouncesThePayoutAndTheDurationBeforeTheInitialisedState) {
    // One saved situation with the exact announcements and the state that Initialize must produce
    // from it.
    struct InitCase {
        const char* name;
        int32_t units;    // 0: not bought
        int64_t agoMs;    // when the saved cycle started
        bool automated;
        Lines events;
        GeneratorStateType state;
    };
    // The nest pays 2 per unit, so 3 units give 6. With no units the payout stays 0, and since
    // nothing changed no payout line is expected. A cycle counts as over once the elapsed time
    // equals the duration: 1000 of 1000 ms is enough.
    for (const InitCase& c : {
             InitCase{"not bought", 0, 0, false,
                      {"speed nest_1 0->1000", "initialized nest_1 WaitToBuy"}, GeneratorStateType::WaitToBuy},
             InitCase{"producing", 3, 300, false,
                      {"payout nest_1 0->6", "speed nest_1 0->1000", "initialized nest_1 Produce"},
                      GeneratorStateType::Produce},
             // A cycle that ended while the game was closed ends inside Initialize, announced first.
             InitCase{"cycle over", 3, 1000, false,
                      {"payout nest_1 0->6", "speed nest_1 0->1000", "state nest_1 Produce->WaitToCollect",
                       "initialized nest_1 WaitToCollect"},
                      GeneratorStateType::WaitToCollect},
             // Automated: the auto-collect period resumes from the saved start (nothing due yet).
             InitCase{"automated", 3, 400, true,
                      {"payout nest_1 0->6", "speed nest_1 0->1000", "initialized nest_1 AutoCollect"},
                      GeneratorStateType::AutoCollect},
         }) {
        SCOPED_TRACE(c.name);
        // Owned would write a start time even for zero units, so the unbought case takes the
        // generator untouched.
        auto nest = c.units > 0 ? Owned("nest_1", c.units, c.agoMs, c.automated) : world->Generator("nest_1");
        journal->lines.clear();
        nest->Initialize();
        EXPECT_EQ(journal->lines, c.events);
        EXPECT_EQ(nest->generatorStateType(), c.state);
        // The cases share one id, and their expected lines all start from 0. The plain Cleanup
        // stops the entity, the overload with the cache lets go of it, and Reset wipes the units,
        // the start and the automation, so the next case begins from nothing.
        nest->Cleanup();
        nest->Cleanup(world->base->entityCache);
        nest->generatorEntitySavedData()->Reset();
    }
    // The progress of a resumed cycle comes from its saved start.
    auto nest = Owned("nest_1", 1, 300);
    nest->Initialize();
    EXPECT_FLOAT_EQ(nest->generatorState()->progress(), 0.3f);
    EXPECT_EQ(nest->payoutCurrencyPerMillisecond(), 2.0 / 1000.0);
    // The streamed message is evaluated only when the check fails, and then the log holds at least
    // the counted line, so front() is valid.
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(ProducerEntityTest, AnAutomatedGeneratorCollectsEveryWholePeriodDueAndKeepsTheUnfinishedOne) {
    // The saved start lies agoMs back. The whole periods in that time are expected as one
    // collection, and remainderMs is what must be left over.
    struct PeriodCase {
        const char* id;
        int64_t agoMs;
        const char* collection;
        double paid;
        int64_t remainderMs;
    };
    for (const PeriodCase& c : {
             // 1000 ms cycles: 10 whole periods in 10,500 ms, the eleventh started 500 ms ago.
             PeriodCase{"nest_1", 10500, "collect nest_1 x10", 2 * 10, 500},
             // 100 ms cycles in periods of 500 ms: 2 periods of 5 cycles in 1,300 ms.
             PeriodCase{"quick_nest_1", 1300, "collect quick_nest_1 x10", 1 * 10, 300},
         }) {
        SCOPED_TRACE(c.id);
        auto generator = Owned(c.id, 1, c.agoMs, true);
        // Read before Initialize, because the overdue periods are paid inside that call.
        const double before = world->Amount("coins");
        generator->Initialize();
        EXPECT_EQ(generator->generatorStateType(), GeneratorStateType::AutoCollect);
        // The ten cycles arrive as one event with a count of ten, and the state does not change in
        // between, so listeners are not called once per period.
        EXPECT_EQ(journal->Only({"collect", "state"}), Lines{c.collection});
        EXPECT_EQ(world->Amount("coins") - before, c.paid);
        // The start moves forward by whole periods and not to the current time. For the first case
        // it ends up 10,500 - 10,000 = 500 ms back, so the unfinished period is not lost.
        EXPECT_EQ(Started(*generator), world->Now() - c.remainderMs);
        // A player's collection is refused outside the state's own timer.
        EXPECT_FALSE(generator->CanCollect());
        EXPECT_FALSE(generator->Collect(1));
        generator->Cleanup();
    }
}

TEST_F(ProducerEntityTest, EachStepOfACatchUpPaysItsWholePeriodsAtThePayoutInForce) {
    // A cycle that starts right now has nothing due, so the catch-up below begins with an exact
    // start.
    auto nest = Owned("nest_1", 1, 0, true);
    nest->Initialize();
    const int64_t start = world->Now();
    const double coins = world->Amount("coins");
    journal->lines.clear();
    // The clock moved in steps (as the offline tracker moves it past each boost that ran out).
    world->base->timer->SetTime(start + 2500);
    EXPECT_EQ(journal->Only({"collect"}), Lines{"collect nest_1 x2"});
    EXPECT_EQ(world->Amount("coins"), coins + 2 * 2);
    // Ten times the payout of 2 gives 20 from here on. The half-finished period is paid at the new
    // rate too, because a period is paid when it ends.
    Modify("bonus", "nest", "payout_mul", 10);
    ASSERT_EQ(nest->payout(), 20);
    journal->lines.clear();
    // Counted from the saved start at 2000, 2100 ms have passed: two periods at 20 each. Together
    // with the first step that makes 4 + 40 = 44 coins, and 100 ms remain.
    world->base->timer->SetTime(start + 4100);
    EXPECT_EQ(journal->Only({"collect"}), Lines{"collect nest_1 x2"});
    EXPECT_EQ(world->Amount("coins"), coins + 2 * 2 + 2 * 20);
    EXPECT_EQ(Started(*nest), start + 4000);
}

// ---- the order of the collect flow ----

TEST_F(ProducerEntityTest, ACollectionAppliesThenRunsTheGlobalThenTheProducersOwnHandlersThenChangesState) {
    // The purchase happens at T0 itself, so one step of 1000 ms lands exactly on the end of the
    // cycle.
    auto nest = Ready("nest_1");
    nest->Buy();
    ProducerEntityWorld::Step(1000);
    ASSERT_EQ(nest->generatorStateType(), GeneratorStateType::WaitToCollect);
    GeneratorEntity* producer = nest.get();
    // Takes a snapshot of the wallet, the saved start, the state and the cached payout. Comparing
    // the snapshots shows which parts were already updated when a handler ran.
    auto seen = [this, producer](const std::string& who) {
        return who + ": coins " + EconomyText::Number(world->Amount("coins")) + ", started " +
               std::to_string(Started(*producer) - T0) + ", " + StateName(producer->generatorStateType()) +
               ", payout " + EconomyText::Number(producer->payout());
    };
    // The producer's own handler subscribes first and still runs after the global one.
    EventHandler<CollectFromGeneratorPlayerEvent> own = [&](CollectFromGeneratorPlayerEvent&) {
        order.push_back(seen("own"));
    };
    EventHandler<CollectFromGeneratorPlayerEvent> global = [&](CollectFromGeneratorPlayerEvent&) {
        order.push_back(seen("global"));
    };
    EventHandler<CurrencyChangedEvent> wallet = [&](CurrencyChangedEvent& e) {
        order.push_back("apply: " + e.currency()->staticDataId() + " +" + EconomyText::Number(e.difference()));
    };
    EventHandler<GeneratorStateChangedEvent> state = [&](GeneratorStateChangedEvent& e) {
        order.push_back("state: " + StateName(e.currentState()) + ", started " +
                        std::to_string(Started(*producer) - T0));
    };
    auto& bus = *world->base->events;
    // Passing the nest as second argument ties the handler to events dispatched for that producer.
    // The global handler, subscribed without it, is not tied to one producer.
    bus.Subscribe(own, nest);
    bus.Subscribe(global);
    bus.Subscribe(wallet);
    bus.Subscribe(state, nest);
    // Kept so that the expected amounts can be built from it: the wallet grows by 3 x 2 = 6.
    const double coins = world->Amount("coins");
    journal->lines.clear();

    // The count is taken as given. One finished cycle is waiting, yet a call with 3 pays three
    // times the payout.
    EXPECT_TRUE(nest->Collect(3));
    const std::string before = EconomyText::Number(coins);
    const std::string after = EconomyText::Number(coins + 6);
    // Both command handlers already see the new coins and the restarted cycle, because the command
    // is applied before they run, but the state is still WaitToCollect. A handler that needs the
    // new state has to listen for the state change instead.
    EXPECT_EQ(order, (Lines{"apply: coins +6", "global: coins " + after + ", started 1000, WaitToCollect, payout 2",
                            "own: coins " + after + ", started 1000, WaitToCollect, payout 2",
                            "state: Produce, started 1000"}));
    EXPECT_EQ(journal->lines, (Lines{"coins " + before + "->" + after, "collect nest_1 x3",
                                     "state nest_1 WaitToCollect->Produce"}));
    // The bus outlives this function, while the handlers capture its locals by reference, so they
    // are removed with the same target they were subscribed with.
    bus.Unsubscribe(own, nest);
    bus.Unsubscribe(global);
    bus.Unsubscribe(wallet);
    bus.Unsubscribe(state, nest);
}

TEST_F(ProducerEntityTest, CommandHandlersSeeTheNewSavedValuesButTheOldCachedOnes) {
    // The two handlers below read the saved data next to the cached state and payout, to pin down
    // which of them a command handler can rely on.
    auto nest = Ready("nest_1");
    GeneratorEntity* producer = nest.get();
    EventHandler<BuyGeneratorPlayerEvent> onBuy = [&](BuyGeneratorPlayerEvent& e) {
        order.push_back("buy: units " + std::to_string(producer->generatorEntitySavedData()->generatorUnit()) +
                        ", bought " + (producer->IsBought() ? "yes" : "no") + ", " +
                        StateName(producer->generatorStateType()) + ", payout " +
                        EconomyText::Number(producer->payout()) + ", as generator " +
                        (e.generatorEntity().get() == producer ? "yes" : "no"));
    };
    EventHandler<IncrementGeneratorUnitPlayerEvent> onUnits = [&](IncrementGeneratorUnitPlayerEvent& e) {
        order.push_back("units: units " + std::to_string(producer->generatorEntitySavedData()->generatorUnit()) +
                        ", targets passed " +
                        std::to_string(producer->generatorEntitySavedData()->generatorUnitTargetHit()) +
                        ", rewards " + std::to_string(e.rewardResults().size()) + ", payout " +
                        EconomyText::Number(producer->payout()));
    };
    world->base->events->Subscribe(onBuy, nest);
    world->base->events->Subscribe(onUnits, nest);

    // During the purchase the saved data already says one unit, while the cached state is
    // WaitToBuy and the payout 0: both are refreshed after the handlers return.
    nest->Buy();
    // 1 + 9 = 10 units reach the first target. The count of passed targets and the reward results
    // are ready when the handler runs, but the payout it reads is still that of one unit.
    nest->IncrementGeneratorUnit(9);
    EXPECT_EQ(order, (Lines{"buy: units 1, bought yes, WaitToBuy, payout 0, as generator yes",
                            "units: units 10, targets passed 1, rewards 1, payout 2"}));
    // Refreshed afterwards: 10 units at the first level (x2).
    EXPECT_EQ(nest->payout(), 40);
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::Produce);
    world->base->events->Unsubscribe(onBuy, nest);
    world->base->events->Unsubscribe(onUnits, nest);
}

// ---- purchases and units ----

TEST_F(ProducerEntityTest, AFirstPurchasePaysStartsNowAndAnnouncesPayoutThenState) {
    auto nest = Ready("nest_1");
    // Enough for one purchase at 10 with 15 left over, so the later refusals are not caused by an
    // empty wallet.
    world->SetAmount("coins", 25);
    journal->lines.clear();
    ASSERT_TRUE(nest->CanBuy());
    // Separates the moment of loading from the moment of buying. Without this step, a start saved
    // by Initialize would look the same as one saved by Buy.
    ProducerEntityWorld::Step(70);
    nest->Buy();
    // The numbers in the buy line count passed targets before and after, here none. No speed line
    // follows because the duration stays at 1000.
    EXPECT_EQ(journal->lines, (Lines{"coins 25->15", "buy nest_1 0->0", "payout nest_1 0->2",
                                     "state nest_1 WaitToBuy->Produce"}));
    EXPECT_TRUE(nest->IsBought());
    EXPECT_EQ(Started(*nest), T0 + 70);
    // Bought once: not again.
    EXPECT_FALSE(nest->CanBuy());
    EXPECT_FALSE(nest->MeetsBuyUnlockRequirements());
    // The remaining 15 coins would cover the price again. The check is false because the generator
    // is already bought, so it cannot be used alone to ask whether the player has enough coins.
    EXPECT_FALSE(nest->MeetsBuyCosts());
}

TEST_F(ProducerEntityTest, BuyingPastAFirstTargetCountsItAnnouncesTheHitAndGrantsNothing) {
    auto first = Ready("first_nest_1");
    // Read before the purchase, to show that a target passed by buying pays no reward, unlike one
    // passed by IncrementGeneratorUnit.
    const double gems = world->Amount("gems");
    first->Buy();
    // The hit instead of the unit-change payout refresh; the modifier refresh announces the payout
    // (1 unit x 1, x10 at the first level).
    EXPECT_EQ(journal->Only({"buy", "hit", "payout", "speed", "state", "granted"}),
              (Lines{"buy first_nest_1 0->1", "hit first_nest_1 0->1", "payout first_nest_1 0->10",
                     "state first_nest_1 WaitToBuy->Produce"}));
    EXPECT_EQ(first->generatorEntitySavedData()->generatorUnitTargetHit(), 1);
    // With its first target passed, the generator itself acts as a modifier, and index 0 selects
    // its first record, the x10 seen in the payout line.
    EXPECT_TRUE(first->canBeApplied());
    EXPECT_EQ(first->modifierDataIndex(), 0);
    EXPECT_EQ(world->Amount("gems"), gems);
}

TEST_F(ProducerEntityTest, UnitsArePricedBeforeTheyAreAddedAndPassedTargetsPayTheirRewardsInOrderWithOneSeed) {
    auto nest = Ready("nest_1");
    nest->Buy();
    // 1 + 4 = 5 units at 2 each give the payout of 10 that the long purchase below starts from. No
    // target is passed yet.
    nest->IncrementGeneratorUnit(4);
    ASSERT_EQ(nest->generatorEntitySavedData()->generatorUnit(), 5);
    ASSERT_EQ(nest->payout(), 10);

    // The price of units 5 to 19, not of those after the increment.
    const double price = world->economy->GetIncrementGeneratorUnitCost(15, *nest, true);
    // Each unit is rounded up on its own before adding. The unit bought while owning 5 costs 0.07
    // x (1.07^4 x 10) + 10, about 10.92, so 11. Rounding the sum once at the end would give a
    // smaller total. The loop runs over 5 to 19, which makes the 15 units.
    double single = 0;
    for (int32_t owned = 5; owned < 20; ++owned)
        single += std::ceil((1.07 - 1) * (std::pow(1.07, owned - 1) * 10) + 10);
    EXPECT_EQ(price, single);
    const double coins = world->Amount("coins");
    const double gems = world->Amount("gems");

    // The seed and the results are taken out while the handler runs, because an event goes back to
    // the pool after its dispatch and its contents cannot be read later.
    int32_t seed = 0;
    std::vector<CurrencyAmount> results;
    EventHandler<IncrementGeneratorUnitPlayerEvent> onUnits = [&](IncrementGeneratorUnitPlayerEvent& e) {
        seed = e.randomSeed();
        results = e.rewardResults();
    };
    world->base->events->Subscribe(onUnits);
    journal->lines.clear();
    ASSERT_TRUE(nest->CanIncrementGeneratorUnit(15));
    nest->IncrementGeneratorUnit(15);
    // Removed right after the command, since the handler writes to locals of this test.
    world->base->events->Unsubscribe(onUnits);

    EXPECT_EQ(world->Amount("coins"), coins - price);
    EXPECT_EQ(nest->generatorEntitySavedData()->generatorUnit(), 20);
    // Going from 5 to 20 units passes the targets at 10 and at 20 in one step.
    EXPECT_EQ(nest->generatorEntitySavedData()->generatorUnitTargetHit(), 2);
    // One generator seeded with the command's seed draws the seeds of both rewards, in target order.
    Engine::Random draws(seed);
    // The order of the two draws matters: the first belongs to the reward at 10 units, the second
    // to the one at 20. Swapping them, or seeding both rewards with the command's seed, would
    // predict other amounts.
    const int32_t first = draws.Next();
    const int32_t second = draws.Next();
    const auto ten = world->rewards->GetReward("reward_10")->CalculateRewards(first);
    const auto twenty = world->rewards->GetReward("reward_20")->CalculateRewards(second);
    ASSERT_EQ(ten.size(), 1u);
    ASSERT_EQ(twenty.size(), 1u);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].currencyAmount(), ten[0].currencyAmount());
    EXPECT_EQ(results[1].currencyAmount(), twenty[0].currencyAmount());
    EXPECT_GE(results[1].currencyAmount(), 1000);
    // The gems grow by both rewards, so the amounts in the event are also what the wallet
    // received.
    EXPECT_EQ(world->Amount("gems"), gems + ten[0].currencyAmount() + twenty[0].currencyAmount());
    const std::string a = EconomyText::Number(ten[0].currencyAmount());
    const std::string b = EconomyText::Number(twenty[0].currencyAmount());
    // The two rewards are granted one by one and before the units line. The hit and the payout are
    // announced once for the whole step, from 0 to 2 targets and from 10 to 120, with no
    // intermediate payout for the first target.
    EXPECT_EQ(journal->Only({"granted", "units", "hit", "payout", "speed", "state"}),
              (Lines{"granted reward_10 gems " + a, "granted reward_20 gems " + b, "units nest_1 +15 0->2",
                     "hit nest_1 0->2", "payout nest_1 10->120"}));
    // Adding units does not change the state.
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::Produce);
    // The second level replaces the first instead of multiplying with it: 20 units x 2 x 3 = 120,
    // while stacking x2 and x3 would give 240.
    EXPECT_EQ(nest->payout(), 20 * 2 * 3);
}

TEST_F(ProducerEntityTest, InvalidUnitCountsAreReportedAndChangeNothing) {
    auto nest = Ready("nest_1");
    nest->Buy();
    journal->lines.clear();
    // The complete log is compared below, so messages from the set-up must be gone.
    log->lines.clear();
    for (int32_t value : {0, -3}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(nest->CanIncrementGeneratorUnit(value));
        nest->IncrementGeneratorUnit(value);
    }
    // The check warns and the command reports an exception, two lines for each of the two values.
    // The command does not add the check's warning, so it rejects the value before asking the
    // check.
    EXPECT_EQ(log->lines, (Lines{"Warning: Cannot increment generatorUnit by invalid value.",
                                 "Exception: Attempting to increment generatorUnit by invalid value.",
                                 "Warning: Cannot increment generatorUnit by invalid value.",
                                 "Exception: Attempting to increment generatorUnit by invalid value."}));
    EXPECT_EQ(journal->lines, Lines{});
    EXPECT_EQ(nest->generatorEntitySavedData()->generatorUnit(), 1);
}

// ---- refused commands ----

TEST_F(ProducerEntityTest, EveryRefusedCommandDoesNothingAndSendsNothing) {
    // Both generators are initialised and given the same full wallet. They share it in the cases
    // below, so a case that lowers the coins or gems affects both.
    auto nest = Ready("nest_1");
    auto locked = Ready("locked_nest_1");
    // The locked nest is bought once ember is owned (level 0) and automated at ember level 2.
    auto ember = world->base->currencies->GetCurrency<IUpgradeableCurrency>("ember");
    // Raises the level in the saved data without paying. It stops at the wanted level and does not
    // lower a higher one.
    auto raiseEmber = [&](int32_t level) {
        while (ember->level() < level)
            ember->upgradeableSavedData()->Upgrade();
    };
    // Owning a currency and having its level are separate conditions, so this sets both. The case
    // that calls raiseEmber alone relies on the amount still being zero.
    auto requireEmber = [&](int32_t level) {
        world->SetAmount("ember", 1);
        raiseEmber(level);
    };
    // Preparation and command are separate, so that the journal, the wallet and the state can be
    // captured between them and changes made by the preparation do not count.
    struct RefusedCase {
        const char* name;
        std::function<void()> prepare;
        std::function<bool()> command;
    };
    // The cases run in this order on the same two generators and build on each other: "collect
    // while producing" buys the nest that the later ones need. The limits are one short on
    // purpose: 9 coins for a price of 10, 10 coins for a second unit at 10.7 rounded up to 11, and
    // 49 gems for an automation at 50.
    const std::vector<RefusedCase> cases = {
        {"collect before buying", [] {}, [&] { return nest->Collect(1); }},
        {"units before buying", [] {}, [&] { nest->IncrementGeneratorUnit(1); return false; }},
        {"automate before buying", [] {}, [&] { nest->Automate(); return false; }},
        {"buy without the coins", [&] { world->SetAmount("coins", 9); }, [&] { nest->Buy(); return false; }},
        {"buy before owning ember", [] {}, [&] { locked->Buy(); return false; }},
        {"buy at an ember level before owning ember", [&] { raiseEmber(1); }, [&] { locked->Buy(); return false; }},
        {"collect while producing", [&] { world->SetAmount("coins", 1000); nest->Buy(); },
         [&] { return nest->Collect(1); }},
        {"buy twice", [] {}, [&] { nest->Buy(); return false; }},
        {"units without the coins", [&] { world->SetAmount("coins", 10); },
         [&] { nest->IncrementGeneratorUnit(1); return false; }},
        {"automate without the gems", [&] { world->SetAmount("gems", 49); }, [&] { nest->Automate(); return false; }},
        {"automate below the ember level", [&] { requireEmber(1); locked->Buy(); },
         [&] { locked->Automate(); return false; }},
        {"collect a negative count", [&] { ProducerEntityWorld::Step(1000); },
         [&] { return nest->Collect(-2); }},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        journal->lines.clear();
        const double coins = world->Amount("coins");
        const double gems = world->Amount("gems");
        const GeneratorStateType state = nest->generatorStateType();
        // Commands without a result return a fixed false in their lambda. For them this line
        // proves nothing, and the unchanged journal, wallet and state below are the real check.
        EXPECT_FALSE(c.command());
        EXPECT_EQ(journal->lines, Lines{});
        EXPECT_EQ(world->Amount("coins"), coins);
        EXPECT_EQ(world->Amount("gems"), gems);
        EXPECT_EQ(nest->generatorStateType(), state);
    }
    // In that last case the cycle has ended and the nest is waiting to be collected, so it is the
    // count of -2 that is refused.
    EXPECT_EQ(log->Count("cannot collect <b>-2</b> times"), 1u);
    EXPECT_TRUE(locked->IsBought()) << "bought once ember was owned";
    // The requirements met, the locked nest automates.
    requireEmber(2);
    EXPECT_TRUE(locked->MeetsAutomationUnlockRequirements());
    locked->Automate();
    EXPECT_TRUE(locked->IsAutomated());
    // Once automated, both checks turn false, just as the purchase checks do after buying.
    EXPECT_FALSE(locked->MeetsAutomationUnlockRequirements());
    EXPECT_FALSE(locked->MeetsAutomationCosts());
}

TEST_F(ProducerEntityTest, ChangeStateToTheCurrentStateOrToOneTheProducerLacksDoesNothing) {
    auto nest = Ready("nest_1");
    // The unbought nest is already in WaitToBuy, so no event is sent and the state is not entered
    // a second time.
    nest->ChangeState(GeneratorStateType::WaitToBuy);
    EXPECT_EQ(journal->lines, Lines{});
    // 7 matches none of the generator's four states, so the current one has to survive the
    // request.
    nest->ChangeState(static_cast<GeneratorStateType>(7));
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::WaitToBuy);

    // A collector has no auto-collect state.
    auto tree = world->Collector("tree_1");
    tree->Initialize();
    journal->lines.clear();
    // Clears the report of the request with 7 above, so that the count below covers the collector
    // alone.
    log->lines.clear();
    tree->ChangeState(GeneratorStateType::AutoCollect);
    EXPECT_EQ(tree->generatorStateType(), GeneratorStateType::WaitToBuy);
    // The sizes show the difference: the collector has three states, and the generator adds
    // AutoCollect as the fourth, with the value 3 that the message names.
    EXPECT_EQ(tree->allGeneratorStates().size(), 3u);
    EXPECT_EQ(nest->allGeneratorStates().size(), 4u);
    EXPECT_EQ(journal->lines, Lines{});
    EXPECT_EQ(log->Count("has no state of type <b>3</b>"), 1u);
}

TEST_F(ProducerEntityTest, AStateLeftAtOnceOnEntryAnnouncesBothChangesInOrder) {
    auto nest = Ready("nest_1");
    nest->Buy();
    ProducerEntityWorld::Step(1500);
    ASSERT_EQ(nest->generatorStateType(), GeneratorStateType::WaitToCollect);
    // The purchase was 1500 ms ago and the saved start still points to it, because reaching
    // WaitToCollect does not move it.
    journal->lines.clear();
    // Back to Produce without a collection: the saved cycle is long over, so it ends on entry.
    nest->ChangeState(GeneratorStateType::Produce);
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::WaitToCollect);
    // The second change happens while the first is still being carried out. The outer one must be
    // announced first, or listeners would hear of leaving Produce before they heard of entering
    // it.
    EXPECT_EQ(journal->lines, (Lines{"state nest_1 WaitToCollect->Produce", "state nest_1 Produce->WaitToCollect"}));
}

// ---- automation ----

TEST_F(ProducerEntityTest, AutomationCollectsOnceOnlyWhenWaitingToBeCollected) {
    // The start after automation decides when the next collection falls due, so it is checked
    // along with the events.
    struct AutomateCase {
        const char* name;
        int64_t waitMs;
        Lines events;
        int64_t startedAfterMs; // the cycle's start, from the purchase
    };
    // While producing, the running cycle keeps its start and nothing is paid yet. While waiting,
    // the finished cycle is collected first, 99990 + 2 = 99992 coins, and the start moves to the
    // moment of automation, 1300 ms after the purchase.
    for (const AutomateCase& c : {
             AutomateCase{"while producing", 600,
                          {"gems 1000->950", "automate nest_1", "state nest_1 Produce->AutoCollect"}, 0},
             AutomateCase{"while waiting", 1300,
                          {"gems 1000->950", "automate nest_1", "coins 99990->99992", "collect nest_1 x1",
                           "state nest_1 WaitToCollect->AutoCollect"},
                          1300},
         }) {
        SCOPED_TRACE(c.name);
        auto nest = Ready("nest_1");
        nest->Buy();
        const int64_t bought = world->Now();
        ProducerEntityWorld::Step(c.waitMs);
        journal->lines.clear();
        ASSERT_TRUE(nest->CanAutomate());
        nest->Automate();
        EXPECT_EQ(journal->lines, c.events);
        EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::AutoCollect);
        EXPECT_EQ(Started(*nest), bought + c.startedAfterMs);
        EXPECT_FALSE(nest->CanAutomate());
        // The period runs on from that start: its end collects one cycle.
        journal->lines.clear();
        // Steps exactly to the end of the running period: 1000 - 600 = 400 ms in the first case
        // and the full 1000 ms in the second. The generator stays in AutoCollect, so no state line
        // is expected.
        ProducerEntityWorld::Step(1000 - (world->Now() - Started(*nest)));
        EXPECT_EQ(journal->Only({"collect", "state"}), Lines{"collect nest_1 x1"});
        // Both cases buy and automate the same nest, so its saved data has to be wiped or the
        // second Buy would be refused.
        nest->Cleanup();
        nest->Cleanup(world->base->entityCache);
        nest->generatorEntitySavedData()->Reset();
    }
}

// ---- duration changes ----

TEST_F(ProducerEntityTest, AShorterDurationEndsARunningCycleInsideTheRefreshBeforeTheSpeedChange) {
    auto nest = Ready("nest_1");
    nest->Buy();
    // Stops inside the 1000 ms cycle, at a point that is already past the end of the shorter one.
    ProducerEntityWorld::Step(600);
    journal->lines.clear();
    // Four times as fast: the 600 ms already spent cover the new 250 ms cycle.
    Modify("haste", "nest", "speed_mul", 4);
    // The running state receives the new duration and ends its cycle before the speed line is
    // sent, so a speed listener already finds the producer in WaitToCollect. The payout did not
    // change and gives no line.
    EXPECT_EQ(journal->Only({"state", "speed", "payout"}),
              (Lines{"state nest_1 Produce->WaitToCollect", "speed nest_1 1000->250"}));
    EXPECT_EQ(nest->duration(), 250);

    // A slower cycle keeps its start: 100 ms into a 2 s cycle is 5 %.
    nest->Collect(1);
    // Collecting restarted the cycle, so this is 100 ms into one of 250 ms and it is still running
    // when the next modifier arrives.
    ProducerEntityWorld::Step(100);
    journal->lines.clear();
    Modify("drag", "nest", "speed_mul", 0.125);
    // The two modifiers multiply: 4 x 0.125 = 0.5, so the cycle takes 1000 / 0.5 = 2000 ms. The
    // old 250 ms appears as the previous value because the change is measured against the cached
    // one.
    EXPECT_EQ(journal->Only({"state", "speed"}), Lines{"speed nest_1 250->2000"});
    EXPECT_FLOAT_EQ(nest->generatorState()->progress(), 0.05f);
    // Modifiers of other producers or of other kinds change nothing here.
    journal->lines.clear();
    // Aimed at the tree, so the nest's duration must not move. The next one does aim at the nest
    // but concerns its unit cost, which is neither payout nor speed.
    Modify("tree_haste", "tree", "collector_speed_mul", 2);
    Modify("nest_cost", "nest", "unit_cost_mul", 2);
    EXPECT_EQ(journal->lines, Lines{});
}

// ---- collectors ----

TEST_F(ProducerEntityTest, ACollectorsFirstCollectionSwitchesFromTheInitialToTheBaseDuration) {
    world->SetAmount("coins", 100);
    auto tree = world->Collector("tree_1");
    journal->lines.clear();
    tree->Initialize();
    // A collector has its payout of 7 before it is bought, while a generator with no units
    // announces none. That is also why the purchase below sends no payout line.
    EXPECT_EQ(journal->lines, (Lines{"payout tree_1 0->7", "speed tree_1 0->2000", "initialized tree_1 WaitToBuy"}));
    EXPECT_EQ(tree->payoutCurrencyPerMillisecond(), 7.0 / 2000.0);
    journal->lines.clear();
    tree->Buy();
    EXPECT_EQ(journal->lines, (Lines{"coins 100->50", "buy tree_1", "state tree_1 WaitToBuy->Produce"}));
    // The first cycle runs for the initial 2000 ms.
    ProducerEntityWorld::Step(2000);
    ASSERT_EQ(tree->generatorStateType(), GeneratorStateType::WaitToCollect);

    CollectorEntity* producer = tree.get();
    // Inside the handler the saved data already says that a collection took place, while the
    // duration is still the cached 2000. The longer one is picked up after the handlers have run.
    EventHandler<CollectFromCollectorPlayerEvent> onCollect = [&](CollectFromCollectorPlayerEvent& e) {
        const bool collected = producer->collectorEntitySavedData()->hasCollected();
        order.push_back(std::string("collected ") + (collected ? "yes" : "no") + ", duration " +
                        std::to_string(producer->duration()) + ", as collector " +
                        (e.collectorEntity().get() == producer ? "yes" : "no"));
    };
    world->base->events->Subscribe(onCollect, tree);
    journal->lines.clear();
    EXPECT_TRUE(tree->Collect());
    EXPECT_EQ(order, Lines{"collected yes, duration 2000, as collector yes"});
    // The speed line comes before the state change, so the cycle that starts with Produce already
    // runs for 10000 ms. The tree costs coins but pays gems.
    EXPECT_EQ(journal->lines, (Lines{"gems 0->7", "collect tree_1 x1", "speed tree_1 2000->10000",
                                     "state tree_1 WaitToCollect->Produce"}));
    // The rate is recalculated together with the duration: the same payout of 7 is now spread over
    // five times the time.
    EXPECT_EQ(tree->payoutCurrencyPerMillisecond(), 7.0 / 10000.0);

    // Later collections keep the base duration.
    ProducerEntityWorld::Step(10000);
    journal->lines.clear();
    EXPECT_TRUE(tree->Collect());
    // No speed line this time, because hasCollected was already set and the duration stays the
    // same.
    EXPECT_EQ(journal->lines, (Lines{"gems 7->14", "collect tree_1 x1", "state tree_1 WaitToCollect->Produce"}));
    world->base->events->Unsubscribe(onCollect, tree);

    // Collector modifiers change it; generator kinds aimed at it do not.
    journal->lines.clear();
    Modify("tree_bonus", "tree", "collector_payout_mul", 2);
    Modify("tree_as_nest", "tree", "payout_mul", 100);
    Modify("tree_haste", "tree", "collector_speed_mul", 4);
    // Three modifiers but two lines: "payout_mul" is a generator kind and leaves the tree at 7 x 2
    // = 14. The speed becomes 10000 / 4 = 2500.
    EXPECT_EQ(journal->lines, (Lines{"payout tree_1 7->14", "speed tree_1 10000->2500"}));
}

// ---- clean-up ----

TEST_F(ProducerEntityTest, CleanupStopsTheTimerAndTheModifierHandlerAndKeepsTheStateType) {
    auto nest = Ready("nest_1");
    nest->Buy();
    nest->Cleanup();
    // The state object is gone, but the type stays readable, so code that asks for
    // generatorStateType() after clean-up gets the last state and not a default.
    EXPECT_EQ(nest->generatorState(), nullptr);
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::Produce);
    journal->lines.clear();
    // Long enough for the 1000 ms cycle to end, so a timer that was still running would announce a
    // state change.
    ProducerEntityWorld::Step(5000);
    Modify("haste", "nest", "speed_mul", 4);
    EXPECT_EQ(journal->lines, Lines{});
    // The modifier is in the cache by now, but the cleaned-up nest did not hear of it and keeps
    // its cached duration.
    EXPECT_EQ(nest->duration(), 1000);

    // Initialised again, it resumes from the saved start (long over).
    nest->Initialize();
    // The modifier added in the meantime is picked up here, which brings the duration to 250. The
    // saved start is still the purchase 5000 ms ago, so the cycle ends during initialisation and
    // is announced ahead of the initialised line.
    EXPECT_EQ(journal->Only({"state", "initialized"}),
              (Lines{"state nest_1 Produce->WaitToCollect", "initialized nest_1 WaitToCollect"}));
    // Initialising twice listens once: one Cleanup stops it.
    nest->Initialize();
    // Had the second Initialize subscribed again, one handler would be left after this call, and
    // the modifier below would change the duration to 1000 / (4 x 0.5) = 500.
    nest->Cleanup();
    journal->lines.clear();
    Modify("slow", "nest", "speed_mul", 0.5);
    EXPECT_EQ(journal->lines, Lines{});
    EXPECT_EQ(nest->duration(), 250);
}

TEST_F(ProducerEntityTest, AProducerDroppedWithoutCleanupLeavesNoHandlerOrTimerBehind) {
    world->SetAmount("coins", 100);
    // The clock may have listeners of its own, so the count is compared with this value and not
    // with zero.
    const size_t listeners = world->base->timer->timerListeners().size();
    // Observes the generator without keeping it alive, to tell whether anything else still does.
    std::weak_ptr<GeneratorEntity> dropped;
    {
        auto nest = world->Generator("nest_1");
        dropped = nest;
        nest->Initialize();
        nest->Buy();
        // Exactly one listener after both Initialize and Buy: changing state does not add another.
        ASSERT_EQ(world->base->timer->timerListeners().size(), listeners + 1);
        // Only the overload with the cache is called, not the plain Cleanup. When the block ends,
        // the local pointer goes too, and the generator's destruction has to remove its listeners.
        nest->Cleanup(world->base->entityCache);
    }
    // The bus and the clock would otherwise call into the freed generator.
    ProducerEntityWorld::Step(2000);
    // The step and this event exercise both routes back to the generator, the clock and the bus,
    // before the counts are checked.
    Modify("haste", "nest", "speed_mul", 4);
    EXPECT_TRUE(dropped.expired());
    // Back at the value from the start, so the generator's own listener went with it.
    EXPECT_EQ(world->base->timer->timerListeners().size(), listeners);
}

// ---- notifications and commands ----

TEST_F(ProducerEntityTest, EveryEventIsDispatchedAsItsKindThenItsBaseAndIsClearedInThePool) {
    using TypeList = std::vector<Engine::TypeId>;
    auto& bus = *world->base->events;
    auto nest = world->Generator("nest_1");
    auto tree = world->Collector("tree_1");
    // Pairs a pooled event with the types it must be dispatched as, in order.
    struct KindCase {
        const char* name;
        std::shared_ptr<IEvent> event;
        TypeList dispatchAs;
    };
    // The specific type comes first and the shared base second, so code can listen for generators,
    // for collectors or for both. Units and automation exist for generators alone and have no base
    // entry. The checks after the loop pick events 0, 7 and 10 by position, so new cases belong at
    // the end.
    const std::vector<KindCase> cases = {
        {"generator state", bus.Get<GeneratorStateChangedEvent>(),
         {Engine::Types::Of<GeneratorStateChangedEvent>(), Engine::Types::Of<BaseCollectorStateChangedEvent>()}},
        {"collector state", bus.Get<CollectorStateChangedEvent>(),
         {Engine::Types::Of<CollectorStateChangedEvent>(), Engine::Types::Of<BaseCollectorStateChangedEvent>()}},
        {"generator init", bus.Get<GeneratorInitializedEvent>(),
         {Engine::Types::Of<GeneratorInitializedEvent>(), Engine::Types::Of<BaseCollectorInitializedEvent>()}},
        {"collector init", bus.Get<CollectorInitializedEvent>(),
         {Engine::Types::Of<CollectorInitializedEvent>(), Engine::Types::Of<BaseCollectorInitializedEvent>()}},
        {"generator payout", bus.Get<GeneratorPayoutChangedEvent>(),
         {Engine::Types::Of<GeneratorPayoutChangedEvent>(), Engine::Types::Of<BaseCollectorPayoutChangedEvent>()}},
        {"collector payout", bus.Get<CollectorPayoutChangedEvent>(),
         {Engine::Types::Of<CollectorPayoutChangedEvent>(), Engine::Types::Of<BaseCollectorPayoutChangedEvent>()}},
        {"generator speed", bus.Get<GeneratorSpeedChangedEvent>(),
         {Engine::Types::Of<GeneratorSpeedChangedEvent>(), Engine::Types::Of<BaseCollectorSpeedChangedEvent>()}},
        {"collector speed", bus.Get<CollectorSpeedChangedEvent>(),
         {Engine::Types::Of<CollectorSpeedChangedEvent>(), Engine::Types::Of<BaseCollectorSpeedChangedEvent>()}},
        {"buy generator", bus.Get<BuyGeneratorPlayerEvent>(),
         {Engine::Types::Of<BuyGeneratorPlayerEvent>(), Engine::Types::Of<BuyBaseCollectorPlayerEvent>()}},
        {"buy collector", bus.Get<BuyCollectorPlayerEvent>(),
         {Engine::Types::Of<BuyCollectorPlayerEvent>(), Engine::Types::Of<BuyBaseCollectorPlayerEvent>()}},
        {"collect generator", bus.Get<CollectFromGeneratorPlayerEvent>(),
         {Engine::Types::Of<CollectFromGeneratorPlayerEvent>(),
          Engine::Types::Of<CollectFromBaseCollectorPlayerEvent>()}},
        {"collect collector", bus.Get<CollectFromCollectorPlayerEvent>(),
         {Engine::Types::Of<CollectFromCollectorPlayerEvent>(),
          Engine::Types::Of<CollectFromBaseCollectorPlayerEvent>()}},
        {"units", bus.Get<IncrementGeneratorUnitPlayerEvent>(),
         {Engine::Types::Of<IncrementGeneratorUnitPlayerEvent>()}},
        {"automate", bus.Get<AutomateGeneratorPlayerEvent>(), {Engine::Types::Of<AutomateGeneratorPlayerEvent>()}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fatal, because the next line dereferences the event.
        ASSERT_NE(c.event, nullptr);
        EXPECT_EQ(c.event->dispatchAs(), c.dispatchAs);
    }

    // The payload is read through every view and dropped in the pool.
    auto state = std::dynamic_pointer_cast<GeneratorStateChangedEvent>(cases[0].event);
    // Filled by hand and not dispatched, so that the contents can be read before and after the
    // return to the pool.
    state->Initialize(nest, GeneratorStateType::Produce, GeneratorStateType::WaitToCollect);
    EXPECT_EQ(state->generatorEntity(), std::static_pointer_cast<IGeneratorEntity>(nest));
    // The view for the other kind gives null and no failed cast, so a listener on the base type
    // can try both views.
    EXPECT_EQ(state->collectorEntity(), nullptr);
    EXPECT_EQ(state->previousState(), GeneratorStateType::Produce);
    // The reset must drop the producer, or a pooled event would keep it alive and hand it to the
    // next user. The states fall back to WaitToBuy.
    state->OnReturnToPool();
    EXPECT_EQ(state->baseCollectorEntity(), nullptr);
    EXPECT_EQ(state->currentState(), GeneratorStateType::WaitToBuy);
    auto speed = std::dynamic_pointer_cast<CollectorSpeedChangedEvent>(cases[7].event);
    speed->Initialize(tree, 2000, 10000);
    EXPECT_EQ(speed->collectorEntity(), std::static_pointer_cast<ICollectorEntity>(tree));
    // The mirror case: a collector's event has no generator view.
    EXPECT_EQ(speed->generatorEntity(), nullptr);
    speed->OnReturnToPool();
    EXPECT_EQ(speed->previousSpeed(), 0);
    EXPECT_EQ(speed->currentSpeed(), 0);
    auto collect = std::dynamic_pointer_cast<CollectFromGeneratorPlayerEvent>(cases[10].event);
    collect->Initialize(nest, 4);
    EXPECT_EQ(collect->generatorEntity(), std::static_pointer_cast<IGeneratorEntity>(nest));
    collect->OnReturnToPool();
    EXPECT_EQ(collect->baseCollectorEntity(), nullptr);
    // The count is reset along with the producer, so a reused event does not carry the old 4 into
    // another collection.
    EXPECT_EQ(collect->count(), 0);
}

TEST_F(ProducerEntityTest, CommandsWithoutTheirProducerReportItAndChangeNothing) {
    auto& bus = *world->base->events;
    world->SetAmount("coins", 100);
    journal->lines.clear();
    // Taken from the pool and sent without Initialize, so none of the six commands carries a
    // producer. Applying one has to notice this before it touches the wallet or any saved data.
    bus.Dispatch(bus.Get<BuyGeneratorPlayerEvent>());
    bus.Dispatch(bus.Get<BuyCollectorPlayerEvent>());
    bus.Dispatch(bus.Get<CollectFromGeneratorPlayerEvent>());
    bus.Dispatch(bus.Get<CollectFromCollectorPlayerEvent>());
    bus.Dispatch(bus.Get<IncrementGeneratorUnitPlayerEvent>());
    bus.Dispatch(bus.Get<AutomateGeneratorPlayerEvent>());
    EXPECT_EQ(log->Count("was dispatched without its producer; nothing changes."), 6u);
    EXPECT_EQ(world->Amount("coins"), 100);
    // The comparison is limited to coins, gems and grants, so it says nothing about whether the
    // command events themselves are announced.
    EXPECT_EQ(journal->Only({"coins", "gems", "granted"}), Lines{});

    // A collection of zero cycles is warned about, pays nothing and restarts the cycle.
    auto nest = Ready("nest_1");
    nest->Buy();
    // Past the end of the cycle by 200 ms, which makes a restart at the current time different
    // from one at the cycle's end.
    ProducerEntityWorld::Step(1200);
    log->lines.clear();
    journal->lines.clear();
    const double coins = world->Amount("coins");
    // Zero is accepted where a negative count is refused: the call returns true and the command
    // goes through, although there is nothing to pay.
    EXPECT_TRUE(nest->Collect(0));
    EXPECT_EQ(log->lines, Lines{"Warning: Attempted to collect from IGeneratorEntity <b>nest_1</b> zero times"});
    EXPECT_EQ(world->Amount("coins"), coins);
    // The start is the current time, 1200 ms after the purchase, so the finished cycle is used up
    // even though it paid nothing.
    EXPECT_EQ(Started(*nest), world->Now());
    EXPECT_EQ(nest->generatorStateType(), GeneratorStateType::Produce);
}

} // namespace ProducerEntityTest

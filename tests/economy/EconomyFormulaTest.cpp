// The economy's formulas: unit prices in their exact double order, the
// affordability walk with its cap (and its end on prices that are not
// positive numbers), the units up to the next target, payouts, durations
// with their rounding and range, and the ascension power; each with and
// without modifiers.
#include "economy/Economy.h"
#include "economy/ModifierData.h"

#include "economy/ProducerTestSupport.h"
#include "idle/StaticDataTestSupport.h"
#include "idle/TimerUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace EconomyFormulaTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr int64_t INT64_MAX_VALUE = std::numeric_limits<int64_t>::max();

// gtest makes a new fixture object for each test, so log, world and temporary folder are never
// shared. The helpers put real records into that world, and a price or payout comes from the
// generator's balance, its saved units and the modifiers registered at that moment.
class EconomyFormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the world is built, so the timer service and the user record are created
        // and loaded with the stepped clock already in force.
        Engine::Runtime::Instance().UseSteppedClock();
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerWorld>(folder);
        // A fatal failure here skips the test body, but gtest still calls TearDown.
        ASSERT_EQ(world->LoadProducers(), Lines{});
        world->SetContent("main");
        // Drops what loading and selecting the content logged, because many tests compare the
        // whole log or expect it to be empty.
        log->lines.clear();
    }
    void TearDown() override {
        // The generators hold saved records and balance data, so they are released before the
        // world. The world goes while the recorder is still registered and its folder is not yet
        // removed, so its cleanup can still log and write.
        generators.clear();
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // A generator on real records: `units` owned, `targetHit` targets passed.
    std::shared_ptr<TestGenerator> Generator(std::shared_ptr<GeneratorBalanceData> balance, int32_t units,
                                             std::shared_ptr<IGeneratorUnitTargetSequence> sequence = nullptr,
                                             int32_t targetHit = 0) {
        // The saved record is looked up by this id, so a new number per call (gen_1, gen_2, ...)
        // keeps the units of one generator apart from the next, even within a loop over cases.
        const std::string id = "gen_" + std::to_string(++made);
        GeneratorEntityParameters parameters;
        parameters.instanceId = id;
        auto entityData = std::make_shared<GeneratorEntityData>(id, true, id + "_data", balance->id(), "");
        parameters.baseCollectorEntityData = entityData;
        parameters.SetGeneratorData(std::make_shared<GeneratorData>(id + "_data", std::vector<std::string>{},
                                                                    std::vector<std::string>{}));
        parameters.SetGeneratorBalanceData(balance);
        auto saved = world->savedData->GetSavedData<IGeneratorEntitySavedData>(id, entityData);
        // With 0 units the record stays as created, which gives the tests a generator that was
        // never bought.
        if (units != 0)
            saved->IncrementGeneratorUnit(units);
        // Set apart from the units, so a test can build a state where the count of targets passed
        // lags behind the units owned.
        if (targetHit != 0)
            saved->SetGeneratorUnitTargetHit(targetHit);
        parameters.baseCollectorEntitySavedData = saved;
        parameters.generatorUnitTargetSequence = std::move(sequence);
        auto generator = std::make_shared<TestGenerator>(std::move(parameters));
        generators.push_back(generator);
        return generator;
    }

    // A registered modifier with one record of `category` aimed at `modifiableId`.
    std::shared_ptr<FakeModifier> Modifier(const std::string& id, const std::string& modifiableId,
                                           const std::string& category, double amount) {
        auto modifier = std::make_shared<FakeModifier>(
            id, std::vector<std::shared_ptr<ModifierData>>{Record(false, modifiableId, category, {amount})});
        // The records are initialised against the static data before the entity enters the cache,
        // so whatever reacts to the new entity finds them ready.
        InitializeModifierDatas(modifier->modifierDataCollection()->modifierDatas(), *world->staticData);
        world->entityCache->AddEntity(modifier);
        return modifier;
    }

    void SetCoins(double amount) { world->currencies->SetCurrencyAmount("coins", amount); }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerWorld> world;
    std::vector<std::shared_ptr<TestGenerator>> generators;
    int made = 0;
};

// ---- unit prices ----

TEST_F(EconomyFormulaTest, UnitPricesFollowTheExactDoubleOrderAndRoundUp) {
    // The expected prices fit (ramping - 1) x (ramping^(units - 1) x base) + base, rounded up. For
    // base 1000, ramping 1.5 and 4 units: 1.5^3 x 1000 = 3375, half of it is 1687.5, plus 1000 is
    // 2687.5, so 2688.
    struct PriceCase {
        double base;
        double ramping;
        std::vector<double> pricesFromOneUnit; // unit counts 1, 2, 3, ...
    };
    // With base 10 the surcharge starts at 0.7 and grows by the factor 1.07 per unit: at 6 units
    // 10.98 still rounds to 11, at 7 units 11.05 gives 12. Another order of the operations could
    // change the last bit and, through the rounding up, a whole coin.
    for (const PriceCase& c : {
             // (1.1 - 1) x (1 x 100) + 100 is 110.00000000000001 in doubles: 111, not 110.
             PriceCase{100, 1.1, {111}},
             PriceCase{10, 1.07, {11, 11, 11, 11, 11, 11, 12, 12}},
             PriceCase{1000, 1.5, {1500, 1750, 2125, 2688}},
         }) {
        auto balance = GeneratorBalance("balance", c.base, c.ramping);
        for (size_t i = 0; i < c.pricesFromOneUnit.size(); ++i) {
            auto generator = Generator(balance, static_cast<int32_t>(i + 1));
            EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(1, *generator, false), c.pricesFromOneUnit[i])
                << "base " << c.base << ", ramping " << c.ramping << ", units " << i + 1;
        }
    }
    // gtest evaluates the streamed part only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(EconomyFormulaTest, SeveralUnitsCostTheSumOfTheirOwnRoundedAndModifiedPrices) {
    auto balance = GeneratorBalance("nest_balance", 10, 1.07);
    auto generator = Generator(balance, 1);
    // Three units from one owned are priced at counts 1, 2 and 3, which are 11 each.
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(3, *generator, false), 33);
    // Units 1 to 8 cost 11 x 6 + 12 x 2.
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(8, *generator, false), 90);

    // Each unit is modified on its own: 11 x 1.5 = 16.5 three times, not ceil(33 x 1.5).
    auto cheap = Modifier("half_off", generator->modifiableData()->modifiableId(), "unit_cost_mul", 1.5);
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(3, *generator, true), 49.5);
    // The last argument names modifiers to leave out, so the sum falls back to 33 although
    // modifiers are asked for.
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(3, *generator, true, {cheap}), 33);
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(3, *generator, false), 33);
}

// A faulty request still returns a number. From 0 owned, three units are priced at counts 0, 1 and
// 2: the first adds 0 and one report, the others 11 each, which makes 22.
TEST_F(EconomyFormulaTest, PricesForNoUnitsOrAnUnboughtGeneratorAreZeroAndReported) {
    auto balance = GeneratorBalance("nest_balance", 10, 1.07);
    struct FaultCase {
        int32_t owned;
        int32_t units;
        double price;
        const char* report;
    };
    for (const FaultCase& c : {
             FaultCase{1, 0, 0, "Attempting to get the cost of an invalid generatorUnit value. Has the Generator been "
                                "purchased?"},
             FaultCase{1, -3, 0, "Attempting to get the cost of an invalid generatorUnit value. Has the Generator "
                                 "been purchased?"},
             // The unit added to 0 units has no price; the next ones do.
             FaultCase{0, 1, 0, "Attempting to get increment progression cost when the current generator unit is 0"},
             FaultCase{0, 3, 22, "Attempting to get increment progression cost when the current generator unit is 0"},
         }) {
        log->lines.clear();
        auto generator = Generator(balance, c.owned);
        EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(c.units, *generator, true), c.price)
            << c.owned << " + " << c.units;
        EXPECT_EQ(log->lines, Lines{"Exception: " + std::string(c.report)}) << c.owned << " + " << c.units;
    }
}

// A subclass may replace the protected steps: the summed price and the walk use them.
class FlatPriceEconomy : public Economy {
public:
    using Economy::Economy;

protected:
    // Ignores its arguments, so a result built on 5 shows that the caller went through this
    // virtual step.
    double GetSingleGeneratorUnitCost(double, int32_t, double) override { return 5; }
};

TEST_F(EconomyFormulaTest, TheSingleUnitPriceIsAStepASubclassCanReplace) {
    FlatPriceEconomy flat(world->currencies, world->modifiers);
    auto generator = Generator(GeneratorBalance("nest_balance", 10, 1.07), 1);
    EXPECT_EQ(flat.GetIncrementGeneratorUnitCost(4, *generator, false), 20);
    SetCoins(23);
    // Four units cost 20; a fifth would bring the sum to 25 and pass 23.
    EXPECT_EQ(flat.GetMaxAffordableUnits(*generator, false), 4);
}

// ---- affordable units ----

TEST_F(EconomyFormulaTest, AffordableUnitsStopAtTheFirstUncoveredUnitOrAtTheCap) {
    // A cap of -1 means no cap, while 0 is a real cap that allows nothing. The walk ends at
    // whichever of amount and cap is reached first.
    struct AffordCase {
        double coins;
        int32_t cap;
        int32_t expected;
    };
    auto generator = Generator(GeneratorBalance("nest_balance", 10, 1.07), 1);
    for (const AffordCase& c : {
             AffordCase{100, -1, 8}, // 11 x 6 + 12 x 2 = 90; the ninth unit (12) passes 100
             AffordCase{100, 3, 3},
             AffordCase{100, 0, 0},
             AffordCase{100, 8, 8},
             AffordCase{100, 20, 8},
             AffordCase{11, -1, 1}, // an amount equal to the running sum still buys the unit
             AffordCase{10.5, -1, 0},
             AffordCase{0, -1, 0},
             AffordCase{-5, -1, 0},  // a negative amount buys nothing
             AffordCase{100, -2, 0}, // a cap below -1 buys nothing
         }) {
        SetCoins(c.coins);
        EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, false, c.cap), c.expected)
            << c.coins << " coins, cap " << c.cap;
    }
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(EconomyFormulaTest, AffordableUnitsUseTheModifiedPrices) {
    auto generator = Generator(GeneratorBalance("nest_balance", 10, 1.07), 1);
    SetCoins(100);
    auto dearer = Modifier("dearer", generator->modifiableData()->modifiableId(), "unit_cost_mul", 2);
    // 22 x 4 = 88, the fifth unit (22) passes 100.
    EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, true), 4);
    // With the modifier left out, or modifiers not asked for, the prices are 11 and 12 again and 8
    // units fit. The 100 coins are set once for all three queries, as a query spends nothing.
    EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, true, -1, {dearer}), 8);
    EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, false), 8);
}

// The walk adds prices until their sum passes the amount: a price that is not
// a positive number would keep it going for ever, unless a cap ends it. A
// zero price under a cap walks to the cap; without one, or a price that is
// negative or not finite, ends the walk with one report.
TEST_F(EconomyFormulaTest, AffordableUnitsEndOnAPriceThatIsNotAPositiveNumberOrAtTheCap) {
    // With the *0 modifier the first price is 11 x 0 = 0 and the sum never moves. With -1 it is
    // -11 and would lower the sum, so that row is reported even under a cap of 3.
    struct StopCase {
        const char* name;
        double base;
        double ramping;
        double costFactor; // a unit-cost modifier; NaN for none
        int32_t cap;
        int32_t expected;
        bool reported;
    };
    // NaN marks a row without a modifier because 0 and -1 are real factors here. It compares
    // unequal to itself, so the check below has to use isnan.
    const double NONE = std::nan("");
    // In the last row the surcharge is 9 x 1e308, above the largest double of about 1.8e308, so
    // the price is infinite from the first unit on.
    for (const StopCase& c : {
             StopCase{"a zero base price", 0, 1.07, NONE, -1, 0, true},
             StopCase{"a zero base price under a cap", 0, 1.07, NONE, 5, 5, false},
             StopCase{"a zero base price under a cap of 0", 0, 1.07, NONE, 0, 0, false},
             StopCase{"a *0 unit-cost modifier", 10, 1.07, 0, -1, 0, true},
             StopCase{"a *0 unit-cost modifier under a cap", 10, 1.07, 0, 3, 3, false},
             StopCase{"a negative unit-cost modifier", 10, 1.07, -1, -1, 0, true},
             StopCase{"a negative unit-cost modifier under a cap", 10, 1.07, -1, 3, 0, true},
             StopCase{"an infinite price", 1e308, 10, NONE, -1, 0, true},
         }) {
        SCOPED_TRACE(c.name);
        log->lines.clear();
        auto generator = Generator(GeneratorBalance(std::string("balance_") + c.name, c.base, c.ramping), 1);
        std::shared_ptr<FakeModifier> modifier;
        if (!std::isnan(c.costFactor))
            modifier = Modifier(std::string("cost_") + c.name, generator->modifiableData()->modifiableId(),
                                "unit_cost_mul", c.costFactor);
        SetCoins(1000);
        EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, true, c.cap), c.expected);
        if (c.reported) {
            ASSERT_EQ(log->lines.size(), 1u);
            EXPECT_NE(log->lines[0].find("which is not a positive number; the affordable units stop at <b>0</b>"),
                      std::string::npos)
                << log->lines[0];
        } else {
            EXPECT_TRUE(log->lines.empty()) << log->lines.front();
        }
        if (modifier)
            world->entityCache->RemoveEntity(modifier);
    }
}

TEST_F(EconomyFormulaTest, AffordableUnitsAreBoundedWhenEveryPriceIsTinyAgainstTheAmount) {
    // A constant price of 1 against a billion coins: the count stops at the bound.
    auto generator = Generator(GeneratorBalance("flat_balance", 1, 1), 1);
    // (1 - 1) x 1 + 1 keeps the price at 1 for any count, so without a bound this amount would
    // take a billion steps.
    SetCoins(1e9);
    EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, false), Economy::MAX_AFFORDABLE_UNITS);
    // Reaching the bound is reported once, so a shortened count can be told from one that the
    // coins decided.
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].rfind("Warning: The affordable units of IGeneratorEntity", 0), 0u) << log->lines[0];
    // Below the bound the walk ends as usual.
    SetCoins(250);
    EXPECT_EQ(world->economy->GetMaxAffordableUnits(*generator, false), 250);
}

TEST_F(EconomyFormulaTest, UnitsToTheNextTargetAreCappedByThatTarget) {
    auto balance = GeneratorBalance("nest_balance", 10, 1.07);
    auto targets = Sequence("targets", {10, 25});
    // Enough coins for all rows of the table, so the target alone decides the expected counts.
    SetCoins(1e6);
    // The count of targets passed is the index of the next one: 1 picks 25, and 25 - 12 owned
    // leaves 13. An index past the end, as with 2 or an empty sequence, means there is nothing
    // left to buy towards.
    struct TargetCase {
        const char* name;
        int32_t owned;
        int32_t targetHit;
        std::shared_ptr<IGeneratorUnitTargetSequence> sequence;
        int32_t expected;
    };
    // For 11 units the distance to 10 is -1, the very value that means no cap in the affordability
    // walk. Passed on unchanged, it would let a million coins buy far beyond the target.
    for (const TargetCase& c : {
             TargetCase{"one target passed: up to 25", 12, 1, targets, 13},
             TargetCase{"none passed: up to 10", 4, 0, targets, 6},
             TargetCase{"every target passed", 30, 2, targets, 0},
             TargetCase{"an empty sequence", 5, 0, Sequence("none", {}), 0},
             TargetCase{"no sequence", 5, 0, nullptr, 0},
             // The count of targets passed lags behind the units: the target is
             // already exceeded, so nothing is bought towards it (not "no cap").
             TargetCase{"a target one below the units", 11, 0, targets, 0},
             TargetCase{"a target at the units", 10, 0, targets, 0},
         }) {
        auto generator = Generator(balance, c.owned, c.sequence, c.targetHit);
        EXPECT_EQ(world->economy->GetAffordableUnitsToNextTarget(*generator, false), c.expected) << c.name;
    }
    // The cap meets the amount: with 100 coins and one unit, 8 units fit below the target of 10.
    SetCoins(100);
    // The target leaves room for 9 units, but the ninth would raise the sum from 90 to 102, so the
    // coins decide.
    EXPECT_EQ(world->economy->GetAffordableUnitsToNextTarget(*Generator(balance, 1, targets), false), 8);
    SetCoins(30);
    EXPECT_EQ(world->economy->GetAffordableUnitsToNextTarget(*Generator(balance, 1, targets), false), 2);
}

// ---- payouts ----

TEST_F(EconomyFormulaTest, AGeneratorPaysItsUnitsTimesTheBasePayoutACollectorItsBasePayout) {
    auto generator = Generator(GeneratorBalance("nest_balance", 10, 1.07, 2.5), 3);
    EXPECT_EQ(world->economy->GetPayout(*generator), 7.5);
    EXPECT_EQ(world->economy->GetPayout(*Generator(GeneratorBalance("b", 10, 1.07, 2.5), 0)), 0);

    auto tree = world->Load<ICollectorEntity, ICollectorEntityData>("tree_1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(world->economy->GetPayout(*tree), 7);
    // Buying and collecting change the saved record but not the payout, in contrast to the
    // duration, which depends on the first collection.
    tree->collectorEntitySavedData()->Buy(5);
    tree->collectorEntitySavedData()->Collect();
    EXPECT_EQ(world->economy->GetPayout(*tree), 7);

    // Modifiers of the matching kind only, and only when asked for.
    auto doubled = Modifier("double_nest", generator->modifiableData()->modifiableId(), "payout_mul", 2);
    auto treeBonus = Modifier("tree_bonus", "tree", "collector_payout_mul", 3);
    // Aimed at the right producer, but of the generator kind. If it were applied to the collector,
    // the payout below would be 7 x 3 x 100 = 2100 instead of 21.
    auto wrongKind = Modifier("tree_as_generator", "tree", "payout_mul", 100);
    EXPECT_EQ(world->economy->GetPayout(*generator, true), 15);
    EXPECT_EQ(world->economy->GetPayout(*generator, true, {doubled}), 7.5);
    EXPECT_EQ(world->economy->GetPayout(*generator, false), 7.5);
    EXPECT_EQ(world->economy->GetPayout(*tree, true), 21);
    // Leaving out the matching bonus gives 7 and not 700: the other modifier aimed at the tree is
    // still skipped for its kind.
    EXPECT_EQ(world->economy->GetPayout(*tree, true, {treeBonus}), 7);
}

// ---- durations ----

TEST_F(EconomyFormulaTest, ACollectorLastsItsInitialDurationUntilItsFirstCollection) {
    auto tree = world->Load<ICollectorEntity, ICollectorEntityData>("tree_1");
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(world->economy->GetDuration(*tree), 2000);
    EXPECT_EQ(world->economy->GetDuration(*tree, true), 2000);
    tree->collectorEntitySavedData()->Collect();
    EXPECT_EQ(world->economy->GetDuration(*tree), 10000);
    auto faster = Modifier("tree_speed", "tree", "collector_speed_mul", 4);
    // A speed factor divides the time: 10000 / 4 = 2500.
    EXPECT_EQ(world->economy->GetDuration(*tree, true), 2500);
    EXPECT_EQ(world->economy->GetDuration(*tree, true, {faster}), 10000);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(EconomyFormulaTest, ModifiedDurationsRoundHalfToEvenAndStayWithinOneMillisecondAndTheInt64Range) {
    // The expected time is the recorded milliseconds divided by the speed factor. 0.005 s is 5 ms,
    // and 5 / 2 = 2.5 goes to the even 2, while 7 / 2 = 3.5 goes to 4; rounding halves up would
    // turn the first into 3.
    struct DurationCase {
        const char* name;
        float seconds;
        double speedFactor; // NaN: no modifier
        int64_t expected;
        const char* report; // framework log; "" for none
    };
    const double NONE = std::nan("");
    // Two rows end at 1 ms by different routes: 1000 / 2500 = 0.4 is raised with nothing in the
    // framework log, while 0.4 ms from the record becomes 0 first and is then raised with a
    // warning. Factor 0 gives 1000 / 0, an infinite duration, which is answered with the largest
    // int64.
    for (const DurationCase& c : {
             DurationCase{"halved", 1, 2, 500, ""},
             DurationCase{"2.5 ms rounds to 2", 0.005f, 2, 2, ""},
             DurationCase{"3.5 ms rounds to 4", 0.007f, 2, 4, ""},
             DurationCase{"1.5 ms rounds to 2", 0.003f, 2, 2, ""},
             DurationCase{"0.3 s without modifiers", 0.3f, NONE, 300, ""},
             // The speed kind itself floors a modified value at 1 ms (on the engine log).
             DurationCase{"0.4 ms from a modifier", 1, 2500, 1, ""},
             DurationCase{"0 ms from the record", 0.0004f, NONE, 1,
                          "Warning: Invalid generator duration. Generator: short_balance has invalid a duration of 0 "
                          "which is less than the MIN_DURATION: 1"},
             DurationCase{"a *0 speed modifier", 1, 0, INT64_MAX_VALUE,
                          "Warning: Returning value <b>duration: inf</b> is outside the range of the type "
                          "<b>Int64</b> for <b>IGeneratorEntity: short_balance</b>. Returning <b>MaxValue : "
                          "9223372036854775807</b> instead."},
         }) {
        SCOPED_TRACE(c.name);
        log->lines.clear();
        // Lives for one case and keeps engine log output, such as that of the 1 ms floor, apart
        // from the framework lines compared here.
        StaticDataTestSupport::EngineLogCapture engineLog;
        // The balance id is the same in every row because the expected reports quote it.
        auto generator = Generator(GeneratorBalance("short_balance", 10, 1.07, 1, c.seconds), 1);
        std::shared_ptr<FakeModifier> modifier;
        if (!std::isnan(c.speedFactor))
            modifier = Modifier(std::string("speed_") + c.name, generator->modifiableData()->modifiableId(),
                                "speed_mul", c.speedFactor);
        EXPECT_EQ(world->economy->GetDuration(*generator, true), c.expected);
        if (std::string(c.report).empty())
            EXPECT_TRUE(log->lines.empty()) << log->lines.front();
        else
            EXPECT_EQ(log->lines, Lines{c.report});
        if (modifier) {
            // Without modifiers (or without this one) the record's duration.
            const int64_t recorded = TimerUtil::SecondsToMilliseconds(c.seconds);
            // Asked for but left out, the modifier has no effect. The shortest record among the
            // rows with a modifier is 3 ms, so the minimum of 1 does not show and both checks
            // expect the same number.
            EXPECT_EQ(world->economy->GetDuration(*generator, true, {modifier}), std::max<int64_t>(recorded, 1));
            EXPECT_EQ(world->economy->GetDuration(*generator), recorded);
            world->entityCache->RemoveEntity(modifier);
        }
    }
}

// ---- ascension power ----

TEST_F(EconomyFormulaTest, AscensionPowerIsModifiedOnlyWhenAsked) {
    auto stage = std::make_shared<FakeStage>("day_1");
    auto stronger = Modifier("stronger", "day_1", "ascension_power_mul", 2);
    EXPECT_EQ(world->economy->GetAscensionPower(*stage, false, 3.0), 3.0);
    EXPECT_EQ(world->economy->GetAscensionPower(*stage, true, 3.0), 6.0);
    // By default modifiers are applied, and to the default power, so the factor 2 counts here as
    // well.
    EXPECT_EQ(world->economy->GetAscensionPower(*stage), 2.0 * Economy::DEFAULT_ASCENSION_POWER);
    EXPECT_EQ(world->economy->GetAscensionPower(*stage, true, 3.0, {stronger}), 3.0);
}

// ---- a producer without its balance record ----

TEST_F(EconomyFormulaTest, AProducerWithoutItsBalanceRecordGetsReportedZeroesAndTheShortestDuration) {
    auto lost = world->Load<IGeneratorEntity, IGeneratorEntityData>("lost_nest");
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->baseCollectorBalanceData(), nullptr);
    log->lines.clear();
    // With 1000 coins, an answer of 0 units comes from the missing record and not from an empty
    // purse.
    SetCoins(1000);

    EXPECT_EQ(world->economy->GetPayout(*lost, true), 0);
    // Without a record the duration is 0, which is raised to the minimum of 1 ms; this adds the
    // second kind of report checked at the end.
    EXPECT_EQ(world->economy->GetDuration(*lost, true), 1);
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(2, *lost, true), 0);
    EXPECT_EQ(world->economy->GetMaxAffordableUnits(*lost, true), 0);
    EXPECT_EQ(world->economy->GetAffordableUnitsToNextTarget(*lost, true), 0);
    // One report for each of the five queries above, also for those that build on other steps,
    // such as the units to the next target.
    EXPECT_EQ(log->Count("has no balance record"), 5u);
    EXPECT_TRUE(log->Contains("Invalid generator duration. Generator: lost_nest has invalid a duration of 0"));
}

TEST_F(EconomyFormulaTest, AProducerWithoutItsDataRecordKeepsItsUnmodifiedNumbers) {
    // Modifier records name producers by their data record: without one,
    // nothing can aim at the producer and the manager reports it.
    auto generator = Generator(GeneratorBalance("nest_balance", 10, 1.07, 2.5), 2);
    // Starts from the parameters of a complete generator and drops the data record alone, so
    // balance and saved units stay in place.
    GeneratorEntityParameters parameters = generator->parameters();
    parameters.baseCollectorData = nullptr;
    TestGenerator nameless(std::move(parameters));
    log->lines.clear();
    EXPECT_EQ(world->economy->GetPayout(nameless, true), 5);
    EXPECT_EQ(world->economy->GetDuration(nameless, true), 1000);
    // At 2 owned units the price is 10 + 0.7 x 1.07 = 10.749, rounded up to 11.
    EXPECT_EQ(world->economy->GetIncrementGeneratorUnitCost(1, nameless, true), 11);
    // The payout, duration and cost queries add one report each.
    EXPECT_EQ(log->Count("ApplyModifiers was given a modifiable without modifiable data"), 3u);
}

} // namespace EconomyFormulaTest

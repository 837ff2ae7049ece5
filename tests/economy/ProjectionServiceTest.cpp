// The payout projection service on real framework services: test generators
// on real records, the real economy and modifier manager, and real timed
// boosts loaded with the content and switched through the bus. Segments end
// where the timed boosts end (ended ones too, equal ends in cache order) and
// drop each ended boost; rates sum the automated generators per currency;
// the answers come from a snapshot kept until a refresh; the forms without a
// start time start at the framework clock.
#include "economy/Boost.h"
#include "economy/Economy.h"
#include "economy/IProjection.h"
#include "economy/ProjectionCalculator.h"
#include "economy/ProjectionService.h"

#include "economy/ProducerTestSupport.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ProjectionServiceTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using namespace ProducerTestSupport;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();
constexpr int64_t T0 = 1767225600000;

std::filesystem::path ProjectionDatabaseFile() {
    return DataFolder() / "projection/ProjectionDatabase.json";
}

// The real economy, noting each payout and duration it is asked for with the
// modifiers left out.
class RecordingEconomy : public Economy {
public:
    using Economy::Economy;
    using Economy::GetDuration;
    using Economy::GetPayout;

    double GetPayout(const IBaseCollectorEntity& entity, bool applyModifiers,
                     const ModifierList& excludedModifiers) override {
        calls.push_back("payout " + entity.instanceId() + Excluded(excludedModifiers));
        return Economy::GetPayout(entity, applyModifiers, excludedModifiers);
    }
    int64_t GetDuration(const IBaseCollectorEntity& entity, bool applyModifiers,
                        const ModifierList& excludedModifiers) override {
        calls.push_back("duration " + entity.instanceId() + Excluded(excludedModifiers));
        return Economy::GetDuration(entity, applyModifiers, excludedModifiers);
    }

    Lines calls;

private:
    static std::string Excluded(const ModifierList& modifiers) {
        std::string text = " [";
        for (size_t i = 0; i < modifiers.size(); ++i)
            text += (i ? " " : "") + modifiers[i]->modifierId();
        return text + "]";
    }
};

// One segment as plain values.
struct SegmentValues {
    int64_t timeExpired;
    std::vector<CurrencyAmount> rates;
};

class ProjectionServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock(T0);
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<ProducerWorld>(folder);
        ASSERT_EQ(world->LoadDatabase(ProjectionDatabaseFile()), Lines{});
        world->SetContent("main");
        ASSERT_EQ(world->timer->timestamp(), T0);
        economy = std::make_shared<RecordingEconomy>(world->currencies, world->modifiers);
        service = std::make_shared<ProjectionService>(economy, world->entityCache, calculator, world->timer);
        service->Load({});
        log->lines.clear();
    }
    void TearDown() override {
        service->Cleanup();
        service.reset();
        generators.clear();
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // A generator in the entity cache paying `basePayout` x `units` of
    // `currency` every `seconds`; a negative `basePayout` leaves it without
    // a balance record.
    std::shared_ptr<TestGenerator> Generator(const std::string& id, const std::string& currency, double basePayout,
                                             float seconds, int32_t units, bool automated) {
        BaseCollectorBalanceValues base;
        base.id = id + "_balance";
        base.basePayout = basePayout;
        base.baseDurationInSeconds = seconds;
        base.payoutCurrencyId = currency;
        GeneratorBalanceValues values;
        values.baseGeneratorUnitCost = 10;
        values.rampingCoefficient = 1.07;
        values.generatorUnitCurrencyId = currency;
        auto balance = std::make_shared<GeneratorBalanceData>(std::move(base), std::move(values));

        GeneratorEntityParameters parameters;
        parameters.instanceId = id;
        auto entityData = std::make_shared<GeneratorEntityData>(id, true, id + "_data", balance->id(), "");
        parameters.baseCollectorEntityData = entityData;
        parameters.SetGeneratorData(std::make_shared<GeneratorData>(id + "_data", std::vector<std::string>{},
                                                                    std::vector<std::string>{}));
        if (basePayout >= 0)
            parameters.SetGeneratorBalanceData(balance);
        auto saved = world->savedData->GetSavedData<IGeneratorEntitySavedData>(id, entityData);
        if (units != 0)
            saved->IncrementGeneratorUnit(units);
        if (automated)
            saved->Automate();
        parameters.baseCollectorEntitySavedData = saved;
        auto generator = std::make_shared<TestGenerator>(std::move(parameters));
        world->entityCache->AddEntity(generator);
        generators.push_back(generator);
        return generator;
    }
    // 100 coins every 2 s: 0.05 per ms.
    std::shared_ptr<TestGenerator> Nest() { return Generator("nest", "coins", 100, 2, 1, true); }

    std::shared_ptr<TimedBoost> Timed(const std::string& id) { return world->Entity<TimedBoost>(id); }
    void RemoveTimedBoosts() {
        for (const std::shared_ptr<TimedBoost>& boost : world->entityCache->GetEntities<TimedBoost>())
            boost->Cleanup(std::static_pointer_cast<IEntityCache>(world->entityCache));
    }
    std::shared_ptr<ICurrency> Currency(const std::string& id) { return world->Entity<ICurrency>(id); }

    static std::vector<SegmentValues> Values(const PayoutProjectionList& segments) {
        std::vector<SegmentValues> values;
        for (const auto& segment : segments)
            values.push_back({segment->timeExpired(), segment->payoutRates()});
        return values;
    }
    // Rates compared to the last bit would restate the double arithmetic:
    // equal within a few units in the last place.
    static void ExpectSegments(const PayoutProjectionList& segments, const std::vector<SegmentValues>& expected) {
        const std::vector<SegmentValues> actual = Values(segments);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_EQ(actual[i].timeExpired, expected[i].timeExpired) << "segment " << i;
            ASSERT_EQ(actual[i].rates.size(), expected[i].rates.size()) << "segment " << i;
            for (size_t j = 0; j < actual[i].rates.size(); ++j) {
                EXPECT_EQ(actual[i].rates[j].currencyId(), expected[i].rates[j].currencyId()) << "segment " << i;
                EXPECT_DOUBLE_EQ(actual[i].rates[j].currencyAmount(), expected[i].rates[j].currencyAmount())
                    << "segment " << i << ", " << expected[i].rates[j].currencyId();
            }
        }
    }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    std::unique_ptr<ProducerWorld> world;
    std::shared_ptr<RecordingEconomy> economy;
    std::shared_ptr<ProjectionCalculator> calculator = std::make_shared<ProjectionCalculator>();
    std::shared_ptr<ProjectionService> service;
    std::vector<std::shared_ptr<TestGenerator>> generators;
};

TEST_F(ProjectionServiceTest, WithoutTimedBoostsOneEndlessSegmentSumsTheAutomatedGeneratorsPerCurrency) {
    RemoveTimedBoosts();
    Nest();                                             // coins 0.05
    Generator("grove", "leaves", 30, 3, 2, true);       // leaves 60 / 3,000 = 0.02
    Generator("hatchery", "coins", 10, 1, 3, true);     // coins 30 / 1,000 = 0.03
    Generator("idle_nest", "coins", 1000, 1, 1, false); // not automated: left out
    Generator("lost_nest", "coins", -1, 1, 1, true);    // no balance record: reported, left out
    log->lines.clear(); // the modifier manager's own report of the record-less generator
    ExpectSegments(service->GetPayoutProjections(true), {{NEVER, {{"coins", 0.08}, {"leaves", 0.02}}}});
    EXPECT_EQ(log->lines, Lines{"Exception: Generator with id <b>lost_nest</b> has no balance record; it is left out "
                                "of the payout projection."});

    // A plain boost is no timed boost: it counts in the one segment.
    world->modifiers->GetModifier<IBoost>("lucky_day")->Activate();
    ExpectSegments(service->GetPayoutProjections(true), {{NEVER, {{"coins", 0.16}, {"leaves", 0.04}}}});
}

TEST_F(ProjectionServiceTest, SegmentsEndWhereTimedBoostsEndAndEachDropsTheBoostsEndedBeforeIt) {
    Nest();
    Generator("grove", "leaves", 30, 3, 2, true);
    world->modifiers->GetModifier<IBoost>("lucky_day")->Activate(); // x2 everywhere, never ends
    Timed("quick_hands")->Activate();                               // halves durations until T0 + 30,000
    Timed("double_payout")->Activate();                             // x2 until T0 + 10,000
    ASSERT_EQ(Timed("second_wind")->timedBoostSavedData()->timeCompleted(), 0) << "never switched on";
    economy->calls.clear();

    // Nest 0.05 x 2 (lucky) x 2 (double) x 2 (quick), then without double, then without quick.
    ExpectSegments(service->GetPayoutProjections(true), {
                                                            {0, {{"coins", 0.4}, {"leaves", 0.16}}},
                                                            {T0 + 10000, {{"coins", 0.4}, {"leaves", 0.16}}},
                                                            {T0 + 30000, {{"coins", 0.2}, {"leaves", 0.08}}},
                                                            {NEVER, {{"coins", 0.1}, {"leaves", 0.04}}},
                                                        });
    // One payout and one duration per automated generator for each timed boost and once more,
    // leaving out the boosts ended so far, in end order.
    Lines expected;
    for (const char* excluded :
         {" []", " [second_wind]", " [second_wind double_payout]", " [second_wind double_payout quick_hands]"})
        for (const char* generator : {"nest", "grove"}) {
            expected.push_back(std::string("payout ") + generator + excluded);
            expected.push_back(std::string("duration ") + generator + excluded);
        }
    EXPECT_EQ(economy->calls, expected);

    // 4,000 in the first 10 s, 4,000 in the next 20 s, the rest at 0.1.
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10000), false), T0 + 50000);
    EXPECT_DOUBLE_EQ(service->GetProjectedEarnings(Currency("coins"), T0 + 60000, false).currencyAmount(), 11000);
    EXPECT_DOUBLE_EQ(service->GetProjectedEarnings(Currency("leaves"), T0 + 60000, false).currencyAmount(), 4400);
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(ProjectionServiceTest, ADoubledPayoutForTenSecondsReachesFifteenHundredAtTwentySecondsAndEarnsTwoThousand) {
    Nest();
    Timed("double_payout")->Activate();
    ExpectSegments(service->GetPayoutProjections(true), {
                                                            {0, {{"coins", 0.1}}}, // quick_hands, ended
                                                            {0, {{"coins", 0.1}}}, // second_wind, ended
                                                            {T0 + 10000, {{"coins", 0.1}}},
                                                            {NEVER, {{"coins", 0.05}}},
                                                        });
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 1500), false), T0 + 20000);
    EXPECT_EQ(service->GetProjectedEarnings(Currency("coins"), T0 + 30000, false), CurrencyAmount("coins", 2000));
    // A start past the boost's end does not reach its segment.
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 1500), T0 + 15000, false), T0 + 45000);
    EXPECT_DOUBLE_EQ(service->GetProjectedEarnings(Currency("coins"), T0 + 15000, T0 + 25000, false).currencyAmount(),
                     500);

    // Once the clock passes its end the boost is switched off and every segment pays the base rate.
    world->timer->SetTime(T0 + 10000);
    EXPECT_FALSE(Timed("double_payout")->isActive());
    ExpectSegments(service->GetPayoutProjections(true), {
                                                            {0, {{"coins", 0.05}}},
                                                            {0, {{"coins", 0.05}}},
                                                            {0, {{"coins", 0.05}}},
                                                            {NEVER, {{"coins", 0.05}}},
                                                        });
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 1500), false), T0 + 40000);
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(ProjectionServiceTest, BoostsEndingTogetherLeaveTheRatesWithBothUpToTheirEnd) {
    Nest();
    Timed("double_payout")->Activate();
    Timed("second_wind")->Activate();
    // 0.05 x 2 x 2 for 10 s, then 0.05 (the second segment at that end is passed).
    ExpectSegments(service->GetPayoutProjections(true), {
                                                            {0, {{"coins", 0.2}}},
                                                            {T0 + 10000, {{"coins", 0.2}}},
                                                            {T0 + 10000, {{"coins", 0.1}}},
                                                            {NEVER, {{"coins", 0.05}}},
                                                        });
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 2500), false), T0 + 20000);
    EXPECT_DOUBLE_EQ(service->GetProjectedEarnings(Currency("coins"), T0 + 30000, false).currencyAmount(), 3000);
}

TEST_F(ProjectionServiceTest, AnswersComeFromTheSnapshotOfTheLastRefreshAndCleanupDropsIt) {
    auto nest = Nest();
    // Before any refresh: no segments, so never and nothing.
    EXPECT_TRUE(service->GetPayoutProjections(false).empty());
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10), false), NEVER);
    EXPECT_EQ(service->GetProjectedEarnings(Currency("coins"), T0 + 1000, false), CurrencyAmount("coins", 0));
    EXPECT_TRUE(economy->calls.empty()) << "nothing is computed without a refresh";

    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10), true), T0 + 200);

    // The economy changes: another unit and a doubled payout.
    nest->generatorEntitySavedData()->IncrementGeneratorUnit(1);
    Timed("double_payout")->Activate();
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10), false), T0 + 200) << "the old segments";
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10), true), T0 + 50) << "0.05 x 2 x 2";
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10), false), T0 + 50);

    service->Cleanup();
    EXPECT_TRUE(service->GetPayoutProjections(false).empty());
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("coins", 10), false), NEVER);
    EXPECT_EQ(log->CountExceptions(), 0u) << log->lines.front();
}

TEST_F(ProjectionServiceTest, ListFormsAnswerInInputOrderAndFormsWithoutAStartStartAtTheClock) {
    Nest();                                       // coins 0.05
    Generator("grove", "leaves", 30, 3, 2, true); // leaves 0.02
    world->timer->SetTime(T0 + 500);
    const std::vector<CurrencyAmount> targets = {
        {"coins", 100}, {"leaves", 10}, {"gems", 5}, {"coins", 0}, {"coins", 1}};

    EXPECT_EQ(service->GetTimesToTargetAmounts(targets, true),
              (std::vector<int64_t>{T0 + 2500, T0 + 1000, NEVER, T0 + 500, T0 + 520}));
    EXPECT_EQ(service->GetTimesToTargetAmounts(targets, T0, false),
              (std::vector<int64_t>{T0 + 2000, T0 + 500, NEVER, T0, T0 + 20}));
    EXPECT_EQ(service->GetTimeToTargetAmount(CurrencyAmount("leaves", 10), false), T0 + 1000);

    EXPECT_EQ(service->GetProjectedEarnings(Currency("coins"), T0 + 1500, false), CurrencyAmount("coins", 50));
    EXPECT_EQ(service->GetProjectedEarnings({Currency("leaves"), nullptr, Currency("coins")}, T0 + 1500, false),
              (std::vector<CurrencyAmount>{{"leaves", 20}, {"", 0}, {"coins", 50}}));
    EXPECT_EQ(log->lines, Lines{"Exception: CalculateEarningsByTime was given no currency; the earnings are 0."});
    EXPECT_EQ(service->GetProjectedEarnings({Currency("gems"), Currency("coins")}, T0, T0 + 1000, false),
              (std::vector<CurrencyAmount>{{"gems", 0}, {"coins", 50}}));

    // Without currencies: every currency entity, in the cache's order.
    Lines order;
    for (const auto& currency : world->entityCache->GetEntities<ICurrency>())
        order.push_back(currency->instanceId());
    ASSERT_EQ(order, (Lines{"coins", "leaves", "gems"}));
    EXPECT_EQ(service->GetProjectedEarnings(T0 + 1500, false),
              (std::vector<CurrencyAmount>{{"coins", 50}, {"leaves", 20}, {"gems", 0}}));
    EXPECT_EQ(service->GetProjectedEarnings(T0 - 500, T0 + 500, false),
              (std::vector<CurrencyAmount>{{"coins", 50}, {"leaves", 20}, {"gems", 0}}));
}

TEST_F(ProjectionServiceTest, AServiceWithoutItsServicesReportsThemAndAnswersNeverAndNothing) {
    Nest();
    ProjectionService bare(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(log->lines, (Lines{
                              "Exception: ProjectionService was given no economy.",
                              "Exception: ProjectionService was given no entity cache.",
                              "Exception: ProjectionService was given no projection calculator.",
                              "Exception: ProjectionService was given no timer service.",
                          }));
    ExpectSegments(bare.GetPayoutProjections(true), {{NEVER, {}}});
    EXPECT_EQ(bare.GetTimeToTargetAmount(CurrencyAmount("coins", 10), true), NEVER);
    EXPECT_EQ(bare.GetProjectedEarnings(Currency("coins"), T0, T0 + 1000, true), CurrencyAmount("coins", 0));
    EXPECT_TRUE(bare.GetProjectedEarnings(T0 + 1000, true).empty()) << "no cache, no currencies";

    // Without an economy the generators' currencies are still known, at rate 0.
    ProjectionService noEconomy(nullptr, world->entityCache, calculator, world->timer);
    EXPECT_EQ(noEconomy.GetPayoutRate({generators.front()}, {}), (std::vector<CurrencyAmount>{{"coins", 0}}));
}

} // namespace ProjectionServiceTest

/*
 * Checks how ExchangeRate turns two values and a record's multiplier into a price, and how the
 * records behind it behave. The first tests build rates and records by hand; the last goes through
 * a TradeWorld, where a stored record is loaded as an entity, found again in the cache and dropped
 * by Cleanup.
 */
#include "economy/ExchangeRate.h"
#include "economy/ExchangeRateData.h"
#include "engine/core/Guid.h"

#include "economy/TradeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace ExchangeRateTest {

using namespace Ticwork;
using TradeTestSupport::FakeCurrency;
using TradeTestSupport::TradeWorld;

TEST(ExchangeRateTest, RateIsTheLeftValueOverTheRightValueTimesTheMultiplier) {
    struct Case {
        double lhs, rhs, multiplier, rate;
    };
    const Case cases[] = {
        {5, 2, 1, 2.5},
        {5, 2, 0.3, 0.75},
        {2, 5, 1, 0.4},
        {1, 4, 2, 0.5},
        {7, 7, 1, 1},
    };
    // Plain numbers and currencies of the same values must give one price: 5 / 2 x 0.3 is 0.75
    // through either overload.
    for (const Case& c : cases) {
        ExchangeRate rate("rate", std::make_shared<ExchangeRateData>("rate", c.multiplier));
        const FakeCurrency lhs("lhs", {}, c.lhs, 0);
        const FakeCurrency rhs("rhs", {}, c.rhs, 0);
        EXPECT_DOUBLE_EQ(rate.GetRate(c.lhs, c.rhs), c.rate) << c.lhs << " / " << c.rhs << " x " << c.multiplier;
        EXPECT_DOUBLE_EQ(rate.GetRate(lhs, rhs), c.rate) << c.lhs << " / " << c.rhs << " x " << c.multiplier;
    }
}

TEST(ExchangeRateTest, ARateWithoutItsRecordIsReportedAndPricesNothing) {
    auto logger = std::make_shared<StaticDataTestSupport::RecordingLogger>();
    TicworkLog::RegisterLogger(logger);
    ExchangeRate rate("orphan", nullptr);
    // NaN compares unequal to everything, itself included, so isnan is the only way to check for
    // it.
    EXPECT_TRUE(std::isnan(rate.GetRate(5, 2)));
    EXPECT_EQ(rate.staticDataId(), "");
    EXPECT_EQ(logger->Count("Exception: ExchangeRate <b>orphan</b> was given no exchange-rate record."), 1u);
    TicworkLog::Cleanup();
}

TEST(ExchangeRateTest, RecordsDefaultToMultiplierOneUnderAFreshId) {
    const ExchangeRateData first;
    const ExchangeRateData second;
    EXPECT_TRUE(Engine::Guid::IsValidText(first.id()));
    // Two default records must not share an id, or one would stand in for the other in a lookup by
    // id.
    EXPECT_NE(first.id(), second.id());
    EXPECT_DOUBLE_EQ(first.multiplier(), 1);
    EXPECT_FALSE(first.isContentSpecific());

    const ExchangeRateData authored("half", 0.5);
    const ExchangeRateData copy(authored);
    EXPECT_EQ(copy.id(), "half");
    EXPECT_DOUBLE_EQ(copy.multiplier(), 0.5);
}

TEST(ExchangeRateTest, AuthoredRatesBuildCachedEntitiesNamedAfterTheirRecords) {
    TradeWorld world;
    // "standard" leaves its multiplier out.
    const struct {
        const char* id;
        double multiplier;
    } cases[] = {{"standard", 1}, {"discount", 0.3}, {"inverted", -1}};
    for (const auto& c : cases) {
        auto record = world.store->GetData<IExchangeRateData>(c.id);
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_DOUBLE_EQ(record->multiplier(), c.multiplier) << c.id;

        auto rate = world.loader->LoadEntity<IExchangeRate, IExchangeRateData>(c.id).Result();
        ASSERT_NE(rate, nullptr) << c.id;
        EXPECT_EQ(rate->instanceId(), c.id);
        EXPECT_EQ(rate->staticDataId(), c.id);
        // Pointers are compared: the entity holds the very record the store returned, not an equal
        // copy.
        EXPECT_EQ(rate->exchangeRateData(), record);
        EXPECT_EQ(world.cache->GetEntity<IExchangeRate>(c.id), rate);

        // The local pointer still keeps the rate alive here, so the null lookup shows that Cleanup
        // took it out of the cache.
        rate->Cleanup(world.cache);
        EXPECT_EQ(world.cache->GetEntity<IExchangeRate>(c.id), nullptr) << c.id;
    }
}

} // namespace ExchangeRateTest

// The arithmetic of payout projections over hand-made segments: the time to
// a target across segment ends with the last span rounded half to even,
// segments that are passed or pay nothing of the currency, earnings over a
// span, and the 64-bit ends of the time range (a start before 1970 with a
// segment that never ends, a last span that does not fit).
#include "economy/PayoutProjection.h"
#include "economy/ProjectionCalculator.h"

#include "economy/EconomyTestSupport.h"
#include "economy/TradeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ProjectionCalculatorTest {

using namespace Ticwork;
using namespace EconomyTestSupport;

// The largest time plays two parts: as the end of a segment it means the segment does not end, and
// as a result it means the target is not reached.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();
constexpr int64_t T0 = 1767225600000;

// The rates are amounts per millisecond, and the first argument is the absolute time at which they
// stop applying.
std::shared_ptr<IPayoutProjection> Segment(int64_t timeExpired, std::vector<CurrencyAmount> rates) {
    return std::make_shared<PayoutProjection>(timeExpired, std::move(rates));
}

// Only the instance id of a currency is read.
std::shared_ptr<ICurrency> Currency(const std::string& id) {
    return std::make_shared<TradeTestSupport::FakeCurrency>(id, TagDataList{}, 1, 0);
}

// Each test gets a new recorder, registered before its body and dropped afterwards, so the tests
// can compare the logged lines exactly.
class ProjectionCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override { TicworkLog::RegisterLogger(log); }
    void TearDown() override { TicworkLog::Cleanup(); }

    // The list is taken by value because the calculator sorts the list it is given. The sort hits
    // this copy, and the caller's segments keep their order.
    int64_t TimeTo(PayoutProjectionList segments, const std::string& currency, double amount, int64_t start) {
        return calculator.CalculateTimeToTarget(segments, CurrencyAmount(currency, amount), start);
    }
    // Also checks that the result names the currency asked for, even when no segment pays it and
    // the amount is 0.
    double Earned(PayoutProjectionList segments, const std::string& currency, int64_t start, int64_t end) {
        const CurrencyAmount earned = calculator.CalculateEarningsByTime(segments, Currency(currency), start, end);
        EXPECT_EQ(earned.currencyId(), currency);
        return earned.currencyAmount();
    }

    ProjectionCalculator calculator;
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
};

// Coins appear twice, and the first rate, 0.5, wins over 7, although all three entries stay
// stored. A missing currency also answers 0, so HasPayoutRate is what tells a rate of 0 from no
// rate.
TEST(PayoutProjectionTest, ASegmentAnswersTheFirstRateOfACurrencyAndZeroForOthers) {
    PayoutProjection segment(T0, {{"coins", 0.5}, {"leaves", 0}, {"coins", 7}});
    EXPECT_EQ(segment.timeExpired(), T0);
    EXPECT_EQ(segment.payoutRates().size(), 3u);
    EXPECT_TRUE(segment.HasPayoutRate("coins"));
    EXPECT_EQ(segment.GetPayoutRate("coins"), 0.5);
    EXPECT_TRUE(segment.HasPayoutRate("leaves")) << "a rate of 0 is still a rate";
    EXPECT_EQ(segment.GetPayoutRate("leaves"), 0);
    EXPECT_FALSE(segment.HasPayoutRate("gems"));
    EXPECT_EQ(segment.GetPayoutRate("gems"), 0);
}

// One endless segment makes the whole wait the last span, so the rounding shows by itself. The
// halves tell the modes apart: rounding halves up would turn 2.5 into 3 and 0.5 into 1.
TEST_F(ProjectionCalculatorTest, TheLastSpanIsTheRestOverTheRateRoundedHalfToEven) {
    struct RoundingCase {
        double remaining;
        double rate;
        int64_t milliseconds;
    };
    for (const RoundingCase& c : {
             RoundingCase{5, 2, 2}, // 2.5 goes to the even 2
             RoundingCase{7, 2, 4}, // 3.5 goes to the even 4
             RoundingCase{1, 2, 0}, // 0.5 goes to 0
             RoundingCase{3, 2, 2}, // 1.5 goes to 2
             RoundingCase{10, 3, 3},
             RoundingCase{11, 3, 4},
             RoundingCase{0.001, 0.0001, 10},
         }) {
        // The rounded span is compared as an offset from the start, so a rounding slip shows up as
        // a difference of one millisecond.
        EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", c.rate}})}, "coins", c.remaining, T0), T0 + c.milliseconds)
            << c.remaining << " at " << c.rate;
    }
}

TEST_F(ProjectionCalculatorTest, ATargetIsReachedAcrossSegmentEnds) {
    // 0.1 per ms for 10,000 ms, then 0.05: 1,500 takes 10,000 + 500 / 0.05 ms.
    const PayoutProjectionList boosted = {Segment(T0 + 10000, {{"coins", 0.1}}), Segment(NEVER, {{"coins", 0.05}})};
    struct TargetCase {
        std::string note;
        PayoutProjectionList segments;
        double target;
        int64_t start;
        int64_t reached;
    };
    // Tracing the later start: from T0 + 5000 the first segment has 5,000 ms left and pays 500.
    // The other 1,000 at 0.05 take 20,000 ms from T0 + 10000, which gives T0 + 30000. With no
    // segments the answer still depends on the target: 10 gives NEVER, 0 gives the start.
    for (const TargetCase& c : {
             TargetCase{"the boosted segment and half the rest", boosted, 1500, T0, T0 + 20000},
             TargetCase{"covered exactly at the end of the first", boosted, 1000, T0, T0 + 10000},
             TargetCase{"inside the first", boosted, 250, T0, T0 + 2500},
             TargetCase{"a later start has less of the first", boosted, 1500, T0 + 5000, T0 + 30000},
             TargetCase{"a start past the first skips it", boosted, 100, T0 + 12000, T0 + 14000},
             TargetCase{"a target of 0 is the start", boosted, 0, T0 + 3, T0 + 3},
             TargetCase{"a negative target is the start", boosted, -50, T0 + 3, T0 + 3},
             TargetCase{"no segments never reach it", {}, 10, T0, NEVER},
             TargetCase{"no segments and nothing to reach", {}, 0, T0, T0},
             TargetCase{"segments that all end", {Segment(T0 + 10, {{"coins", 1}})}, 20, T0, NEVER},
             TargetCase{"a rate of 0 never reaches it", {Segment(NEVER, {{"coins", 0}})}, 1, T0, NEVER},
             TargetCase{"a negative rate never reaches it", {Segment(NEVER, {{"coins", -1}})}, 1, T0, NEVER},
             TargetCase{"an ended segment is skipped",
                        {Segment(0, {{"coins", 1000}}), Segment(NEVER, {{"coins", 1}})},
                        10,
                        T0,
                        T0 + 10},
             // A segment without the currency does not move the running time:
             // the next segment's rate counts from the start.
             TargetCase{"a segment without the currency is skipped in place",
                        {Segment(T0 + 100, {{"leaves", 1}}), Segment(NEVER, {{"coins", 1}})},
                        10,
                        T0,
                        T0 + 10},
         }) {
        EXPECT_EQ(TimeTo(c.segments, "coins", c.target, c.start), c.reached) << c.note;
    }
}

// These calls bypass the helpers, whose copies would hide the sorting from the test.
TEST_F(ProjectionCalculatorTest, SegmentsAreSortedInPlaceByTheirEndsFirst) {
    std::shared_ptr<IPayoutProjection> last = Segment(NEVER, {{"coins", 0.05}});
    std::shared_ptr<IPayoutProjection> first = Segment(T0 + 10000, {{"coins", 0.1}});
    PayoutProjectionList segments = {last, nullptr, first};
    // Taken in the order given, the endless segment would cover everything and 1,500 at 0.05 would
    // end at T0 + 30000. T0 + 20000 needs the boosted segment first, and the null entry must be
    // passed over.
    EXPECT_EQ(calculator.CalculateTimeToTarget(segments, CurrencyAmount("coins", 1500), T0), T0 + 20000);
    // Shared pointers compare by address, so this checks the order of the very same objects and
    // not just equal contents.
    EXPECT_EQ(segments, (PayoutProjectionList{first, last, nullptr})) << "null entries go last";

    segments = {last, first};
    // The first 10,000 ms pay 1,000 and the next 20,000 ms pay another 1,000. Unsorted, the
    // endless segment alone would give 1,500.
    EXPECT_EQ(calculator.CalculateEarningsByTime(segments, Currency("coins"), T0, T0 + 30000).currencyAmount(), 2000);
    EXPECT_EQ(segments, (PayoutProjectionList{first, last}));

    // Equal ends keep their order: the first of them holds the rates up to that end.
    std::shared_ptr<IPayoutProjection> both = Segment(T0 + 100, {{"coins", 2}});
    std::shared_ptr<IPayoutProjection> one = Segment(T0 + 100, {{"coins", 1}});
    segments = {last, both, one};
    // At rate 2 the target of 100 takes 50 ms. Had the sort swapped the equal ends, rate 1 would
    // apply and the answer would be T0 + 100, so the sort has to be stable.
    EXPECT_EQ(calculator.CalculateTimeToTarget(segments, CurrencyAmount("coins", 100), T0), T0 + 50);
    EXPECT_EQ(segments, (PayoutProjectionList{both, one, last}));
    // The message after the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

TEST_F(ProjectionCalculatorTest, EarningsSumEachSegmentsRateOverTheSpanItCovers) {
    const PayoutProjectionList boosted = {Segment(T0 + 10000, {{"coins", 0.1}, {"leaves", 1}}),
                                          Segment(NEVER, {{"coins", 0.05}, {"leaves", 0.5}})};
    struct EarningCase {
        std::string note;
        PayoutProjectionList segments;
        std::string currency;
        int64_t start;
        int64_t end;
        double earned;
    };
    // For the second currency the span crosses the boundary: 5,000 ms at 1 and 5,000 ms at 0.5
    // make 7,500. An end before the start earns 0, not a negative amount, and time after the last
    // segment's end adds nothing.
    for (const EarningCase& c : {
             EarningCase{"both segments", boosted, "coins", T0, T0 + 30000, 2000},
             EarningCase{"inside the first", boosted, "coins", T0 + 1000, T0 + 3000, 200},
             EarningCase{"inside the last", boosted, "coins", T0 + 20000, T0 + 30000, 500},
             EarningCase{"a second currency", boosted, "leaves", T0 + 5000, T0 + 15000, 7500},
             EarningCase{"a currency no segment pays", boosted, "gems", T0, T0 + 30000, 0},
             EarningCase{"an end at the start", boosted, "coins", T0 + 10, T0 + 10, 0},
             EarningCase{"an end before the start", boosted, "coins", T0 + 10, T0, 0},
             EarningCase{"no segments", {}, "coins", T0, T0 + 30000, 0},
             EarningCase{"segments that end before the end time",
                         {Segment(T0 + 10, {{"coins", 1}})},
                         "coins",
                         T0,
                         T0 + 1000,
                         10},
             EarningCase{"an ended segment is skipped",
                         {Segment(0, {{"coins", 1000}}), Segment(NEVER, {{"coins", 1}})},
                         "coins",
                         T0,
                         T0 + 10,
                         10},
             EarningCase{"a segment without the currency is skipped in place",
                         {Segment(T0 + 100, {{"leaves", 1}}), Segment(NEVER, {{"coins", 1}})},
                         "coins",
                         T0,
                         T0 + 200,
                         200},
         }) {
        // The comparison allows a few units in the last place, since rates such as 0.1 have no
        // exact binary form.
        EXPECT_DOUBLE_EQ(Earned(c.segments, c.currency, c.start, c.end), c.earned) << c.note;
    }
}

TEST_F(ProjectionCalculatorTest, TimeArithmeticSaturatesAtTheEndsOfThe64BitRange) {
    // From before 1970 to a segment that never ends is a span past INT64_MAX.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1}})}, "coins", 1e6, -1000), 999000);
    // The whole 64-bit range lies ahead of this start, a length no int64_t can hold. The target
    // needs just the first 1,000,000 ms of it, so the answer is still exact.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1}})}, "coins", 1e6, std::numeric_limits<int64_t>::min()),
              std::numeric_limits<int64_t>::min() + 1000000);
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1}})}, "coins", 1e30, -1000), NEVER) << "more than the range holds";
    // A last span that does not fit in 64 bits, and a sum past the end.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1e-30}})}, "coins", 1, T0), NEVER);
    // The span is 2^62 / 0.5 = 2^63 ms, one more than int64_t can hold. Converting such a double
    // is undefined in C++, so the limit has to be applied before the conversion.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 0.5}})}, "coins", 4611686018427387904.0, 1), NEVER);
    // Close to the end a short segment still counts.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1}})}, "coins", 5, NEVER - 10), NEVER - 5);
    // The start already equals the segment's end, so no time is left in which to earn.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1}})}, "coins", 5, NEVER), NEVER) << "nothing after the end";

    // Earnings over a span wider than the range count the whole range.
    EXPECT_EQ(Earned({Segment(NEVER, {{"coins", 1}})}, "coins", -1000, NEVER), static_cast<double>(NEVER));
    // The span is 2^63 ms, one past INT64_MAX. Both numbers become the same double, so capping the
    // span does not change the product and an exact comparison works.
    EXPECT_EQ(Earned({Segment(NEVER, {{"coins", 2}})}, "coins", std::numeric_limits<int64_t>::min(), 0),
              2 * 9223372036854775808.0);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
}

// NaN compares false with every number, so a guard written as "rate <= 0" would let it through.
// The first two cases hold NaN to the answer NEVER, once as the rate and once as the target.
TEST_F(ProjectionCalculatorTest, RatesThatAreNotNumbersNeverReachATargetAndNoCurrencyEarnsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", nan}})}, "coins", 10, T0), NEVER);
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", 1}})}, "coins", nan, T0), NEVER);
    // 10 divided by infinity is 0, so the last span is empty and the start itself is returned.
    EXPECT_EQ(TimeTo({Segment(NEVER, {{"coins", inf}})}, "coins", 10, T0), T0) << "an endless rate earns at once";

    PayoutProjectionList segments = {Segment(NEVER, {{"coins", 1}})};
    // Called directly because the helper always makes a currency. A null one gives an amount of 0
    // and a log line, and no exception reaches the caller.
    const CurrencyAmount earned = calculator.CalculateEarningsByTime(segments, nullptr, T0, T0 + 10);
    EXPECT_EQ(earned, CurrencyAmount("", 0));
    // The whole log is compared, so this also shows that the NaN and infinity cases above logged
    // nothing.
    EXPECT_EQ(log->lines, (std::vector<std::string>{
                              "Exception: CalculateEarningsByTime was given no currency; the earnings are 0."}));
}

} // namespace ProjectionCalculatorTest

/*
 * Answers when a target amount is reached and how much is earned by a given time, by walking
 * payout segments with a running time. Both calculations first sort the caller's list in place, so
 * its order may change, and they rely on that order to move the time only forward. Rates are
 * amounts per millisecond.
 */
#include "economy/ProjectionCalculator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "economy/EconomyText.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

// 2^63: the first double past the 64-bit range, and its mirror below.
constexpr double INT64_RANGE_END = 9223372036854775808.0;
constexpr double INT64_RANGE_START = -9223372036854775808.0;

} // namespace

void ProjectionCalculator::SortByTimeExpired(PayoutProjectionList& payoutProjections) {
    std::stable_sort(payoutProjections.begin(), payoutProjections.end(),
                     [](const std::shared_ptr<IPayoutProjection>& lhs, const std::shared_ptr<IPayoutProjection>& rhs) {
                         // A null entry is never less than anything, itself included, which keeps
                         // the ordering valid for the sort and moves nulls to the end.
                         if (!lhs)
                             return false;
                         if (!rhs)
                             return true;
                         return lhs->timeExpired() < rhs->timeExpired();
                     });
}

int64_t ProjectionCalculator::RoundToMilliseconds(double milliseconds) {
    // Half to even under the default rounding mode; the range is checked
    // before the conversion, which has no value outside it.
    const double rounded = std::nearbyint(milliseconds);
    // Written as a negation so that NaN, for which every comparison is false, ends up here
    // together with values that are too large.
    if (!(rounded < INT64_RANGE_END))
        return IPayoutProjection::NEVER;
    // The lower bound itself fits in 64 bits, so only values below it are cut off; the upper bound
    // does not fit and is excluded above.
    if (rounded < INT64_RANGE_START)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

// Example: from 0, a target of 100 with rate 4 until 10 and rate 2 afterwards. The first segment
// earns 40 and leaves 60 at time 10; the second needs 60 / 2 = 30 ms, so the answer is 40.
int64_t ProjectionCalculator::CalculateTimeToTarget(PayoutProjectionList& payoutProjections,
                                                    const CurrencyAmount& targetAmount, int64_t startTime) {
    SortByTimeExpired(payoutProjections);
    const std::string& currencyId = targetAmount.currencyId();
    double remaining = targetAmount.currencyAmount();
    int64_t time = startTime;
    for (const std::shared_ptr<IPayoutProjection>& segment : payoutProjections) {
        // A target of 0 or less is met at once and returns the start time.
        if (!(remaining > 0))
            break;
        if (!segment)
            continue;
        const int64_t timeExpired = segment->timeExpired();
        if (time >= timeExpired || !segment->HasPayoutRate(currencyId))
            continue;
        int64_t span = EconomyMath::SaturatingSubtract(timeExpired, time);
        const double rate = segment->GetPayoutRate(currencyId);
        double earned = rate * static_cast<double>(span);
        // The time left in the segment is positive here, and so is the remainder, so a rate of 0
        // or less cannot pass this test and the division below has a positive divisor.
        if (remaining - earned <= 0) {
            // The rest is covered inside this segment.
            span = RoundToMilliseconds(remaining / rate);
            // Set to the exact remainder so that the subtraction below gives 0 and ends the walk,
            // whatever the rounding of the span.
            earned = remaining;
        }
        time = EconomyMath::SaturatingAdd(time, span);
        remaining = remaining - earned;
    }
    return remaining <= 0 ? time : IPayoutProjection::NEVER;
}

CurrencyAmount ProjectionCalculator::CalculateEarningsByTime(PayoutProjectionList& payoutProjections,
                                                             const std::shared_ptr<ICurrency>& targetCurrency,
                                                             int64_t startTime, int64_t endTime) {
    if (!targetCurrency) {
        TicworkLog::LogException(
            ArgumentNullException("CalculateEarningsByTime was given no currency; the earnings are 0."));
        return CurrencyAmount();
    }
    SortByTimeExpired(payoutProjections);
    const std::string currencyId = targetCurrency->instanceId();
    double total = 0;
    int64_t time = startTime;
    for (const std::shared_ptr<IPayoutProjection>& segment : payoutProjections) {
        // An end time at or before the start earns 0.
        if (!(time < endTime))
            break;
        if (!segment)
            continue;
        const int64_t timeExpired = segment->timeExpired();
        if (time < timeExpired && segment->HasPayoutRate(currencyId)) {
            // Example: from 5 to 25, with rate 4 until 10 and rate 2 afterwards, the segments give
            // 4 x 5 = 20 and 2 x 15 = 30, together 50.
            const int64_t end = std::min(endTime, timeExpired);
            total = total + segment->GetPayoutRate(currencyId) *
                                static_cast<double>(EconomyMath::SaturatingSubtract(end, time));
            time = end;
        }
    }
    return CurrencyAmount(currencyId, total);
}

} // namespace Ticwork

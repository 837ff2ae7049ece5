#pragma once
// The arithmetic of payout projections (bound as IProjectionCalculator; no
// state). Over segments sorted by end time:
//
//   time to target   from the start, each segment the start has not passed
//                    and that pays the currency earns rate x (end - t); the
//                    segment in which the rest is covered takes rest / rate ms,
//                    rounded half to even
//   earnings         the sum of rate x (min(end time, segment end) - t) over
//                    the segments between start and end time
//
// A segment without a rate for the currency is skipped and leaves the running
// time where it is. Time arithmetic saturates at the largest 64-bit value
// (a start before 1970 and a segment that never ends would otherwise wrap),
// which also stands for "never reached".
#include <cstdint>
#include <memory>

#include "economy/IProjection.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class ProjectionCalculator : public IProjectionCalculator {
public:
    int64_t CalculateTimeToTarget(PayoutProjectionList& payoutProjections, const CurrencyAmount& targetAmount,
                                  int64_t startTime) override;
    // No currency is reported and answers ("", 0).
    CurrencyAmount CalculateEarningsByTime(PayoutProjectionList& payoutProjections,
                                           const std::shared_ptr<ICurrency>& targetCurrency, int64_t startTime,
                                           int64_t endTime) override;

protected:
    // By end time, ascending; equal ends keep their order, null entries go last.
    virtual void SortByTimeExpired(PayoutProjectionList& payoutProjections);
    // `milliseconds` rounded half to even; the largest 64-bit value when it
    // does not fit (or is not a number), the smallest below the range.
    static int64_t RoundToMilliseconds(double milliseconds);
};
ENGINE_CLASS(ProjectionCalculator, IProjectionCalculator);

} // namespace Ticwork

#pragma once
// Contracts of the payout projection: a forecast of how currencies pile up
// from the generators that produce on their own (automated ones), allowing
// for the running timed boosts that will end. The forecast is a list of
// segments of constant payout rates per currency; each segment ends at a
// timestamp (where a timed boost ends, the last one never) and its rates hold
// up to that end. Two questions are answered over such a list: when a target
// amount is held, and how much a currency earns between two times.
//
// Times are ms timestamps of the framework clock; a time that is never
// reached is the largest 64-bit value. Rates are currency per millisecond.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrency.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IService.h"

namespace Ticwork {

// One segment: the payout rates per currency that hold up to timeExpired().
class IPayoutProjection {
public:
    // The end of the segment for a time that is never reached.
    static constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();

    virtual ~IPayoutProjection() = default;

    // The ms timestamp at which the segment ends.
    virtual int64_t timeExpired() const = 0;
    // Currency id and payout per millisecond, one entry per currency.
    virtual const std::vector<CurrencyAmount>& payoutRates() const = 0;
    virtual bool HasPayoutRate(const std::string& currencyId) const = 0;
    // The rate of the first entry of the currency; 0 when there is none.
    virtual double GetPayoutRate(const std::string& currencyId) const = 0;
};
ENGINE_INTERFACE(IPayoutProjection);

using PayoutProjectionList = std::vector<std::shared_ptr<IPayoutProjection>>;

// The arithmetic over a list of segments. Both operations first sort the
// given list in place by end time (segments with equal ends keep their
// order); null entries are left out.
class IProjectionCalculator {
public:
    virtual ~IProjectionCalculator() = default;

    // The timestamp at which the target amount is earned from `startTime`;
    // the start time itself for a target of 0 or less, NEVER when the
    // segments never earn it.
    virtual int64_t CalculateTimeToTarget(PayoutProjectionList& payoutProjections, const CurrencyAmount& targetAmount,
                                          int64_t startTime) = 0;
    // (the currency's instance id, what it earns from `startTime` to `endTime`).
    virtual CurrencyAmount CalculateEarningsByTime(PayoutProjectionList& payoutProjections,
                                                   const std::shared_ptr<ICurrency>& targetCurrency, int64_t startTime,
                                                   int64_t endTime) = 0;
};
ENGINE_INTERFACE(IProjectionCalculator);

// The framework service that builds the segments from the present economy
// and keeps them as a snapshot: they change only when a caller asks for a
// refresh. The forms without a start time start at the framework clock's
// now; the list forms answer one result per input, in input order.
class IProjectionService : public IService {
public:
    using CurrencyList = std::vector<std::shared_ptr<ICurrency>>;

    // Recomputes and keeps the segments first when `refreshPayout`; the kept segments.
    virtual PayoutProjectionList GetPayoutProjections(bool refreshPayout) = 0;
    virtual int64_t GetTimeToTargetAmount(const CurrencyAmount& targetAmount, bool refreshPayout) = 0;
    virtual int64_t GetTimeToTargetAmount(const CurrencyAmount& targetAmount, int64_t startTime,
                                          bool refreshPayout) = 0;
    virtual std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<CurrencyAmount>& targetAmounts,
                                                         bool refreshPayout) = 0;
    virtual std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<CurrencyAmount>& targetAmounts,
                                                         int64_t startTime, bool refreshPayout) = 0;
    virtual CurrencyAmount GetProjectedEarnings(const std::shared_ptr<ICurrency>& targetCurrency, int64_t endTime,
                                                bool refreshPayout) = 0;
    virtual CurrencyAmount GetProjectedEarnings(const std::shared_ptr<ICurrency>& targetCurrency, int64_t startTime,
                                                int64_t endTime, bool refreshPayout) = 0;
    virtual std::vector<CurrencyAmount> GetProjectedEarnings(const CurrencyList& targetCurrencies, int64_t endTime,
                                                             bool refreshPayout) = 0;
    virtual std::vector<CurrencyAmount> GetProjectedEarnings(const CurrencyList& targetCurrencies, int64_t startTime,
                                                             int64_t endTime, bool refreshPayout) = 0;
    // Every currency entity of the entity cache, in the cache's order.
    virtual std::vector<CurrencyAmount> GetProjectedEarnings(int64_t endTime, bool refreshPayout) = 0;
    virtual std::vector<CurrencyAmount> GetProjectedEarnings(int64_t startTime, int64_t endTime,
                                                             bool refreshPayout) = 0;
};
ENGINE_INTERFACE(IProjectionService, IService);

} // namespace Ticwork

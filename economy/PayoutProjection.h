#pragma once
// One segment of a payout projection: the payout rates per currency that
// hold up to an end timestamp. Immutable once built.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/IProjection.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class PayoutProjection : public IPayoutProjection {
public:
    PayoutProjection(int64_t timeExpired, std::vector<CurrencyAmount> payoutRates);

    int64_t timeExpired() const override { return _timeExpired; }
    const std::vector<CurrencyAmount>& payoutRates() const override { return _payoutRates; }
    bool HasPayoutRate(const std::string& currencyId) const override;
    double GetPayoutRate(const std::string& currencyId) const override;

private:
    const CurrencyAmount* Find(const std::string& currencyId) const;

    int64_t _timeExpired = 0;
    std::vector<CurrencyAmount> _payoutRates;
};
ENGINE_CLASS(PayoutProjection, IPayoutProjection);

} // namespace Ticwork

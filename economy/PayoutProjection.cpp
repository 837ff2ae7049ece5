/*
 * Holds a list of currency rates with an end time and answers lookups by scanning that list.
 */
#include "economy/PayoutProjection.h"

#include <utility>

namespace Ticwork {

PayoutProjection::PayoutProjection(int64_t timeExpired, std::vector<CurrencyAmount> payoutRates)
    : _timeExpired(timeExpired), _payoutRates(std::move(payoutRates)) {}

// Returns the first match, so a later duplicate is ignored; the pointer is valid while this
// projection lives.
const CurrencyAmount* PayoutProjection::Find(const std::string& currencyId) const {
    for (const CurrencyAmount& rate : _payoutRates)
        if (rate.currencyId() == currencyId)
            return &rate;
    return nullptr;
}

bool PayoutProjection::HasPayoutRate(const std::string& currencyId) const {
    return Find(currencyId) != nullptr;
}

double PayoutProjection::GetPayoutRate(const std::string& currencyId) const {
    const CurrencyAmount* rate = Find(currencyId);
    // Zero covers both a missing currency and a stored zero; HasPayoutRate tells them apart.
    return rate ? rate->currencyAmount() : 0;
}

} // namespace Ticwork

/*
 * Computes a rate from two exchange values and the multiplier of its record, and removes itself
 * from the entity cache on cleanup.
 */
#include "economy/ExchangeRate.h"

#include <limits>

#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

ExchangeRate::ExchangeRate(std::string instanceId, std::shared_ptr<IExchangeRateData> exchangeRateData)
    : _instanceId(std::move(instanceId)), _exchangeRateData(std::move(exchangeRateData)) {
    // The object is still built without a record; its id is then empty and its rates are NaN.
    if (!_exchangeRateData)
        TicworkLog::LogException(
            ArgumentNullException("ExchangeRate <b>" + _instanceId + "</b> was given no exchange-rate record."));
}

std::string ExchangeRate::staticDataId() const {
    return _exchangeRateData ? _exchangeRateData->id() : std::string();
}

double ExchangeRate::GetRate(const IExchangeable& lhs, const IExchangeable& rhs) const {
    return GetRate(lhs.GetExchangeValue(), rhs.GetExchangeValue());
}

double ExchangeRate::GetRate(double lhs, double rhs) const {
    if (!_exchangeRateData)
        return std::numeric_limits<double>::quiet_NaN();
    // Values 6 and 3 with multiplier 0.5 give 6 / 3 x 0.5 = 1.
    return lhs / rhs * _exchangeRateData->multiplier();
}

void ExchangeRate::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    // The cache is given a shared pointer, so nothing is removed when no shared pointer owns this
    // object.
    std::shared_ptr<ExchangeRate> self = weak_from_this().lock();
    if (entityCache && self)
        entityCache->RemoveEntity(self);
}

} // namespace Ticwork

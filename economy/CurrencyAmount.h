#pragma once
// An amount of one currency: used in static data (costs, starting amounts,
// rewards) and as the result of reward calculations.
#include <string>
#include <utility>

#include "engine/io/JsonRecord.h"

namespace Ticwork {

class CurrencyAmount {
public:
    CurrencyAmount() = default;
    CurrencyAmount(std::string currencyId, double currencyAmount)
        : _currencyId(std::move(currencyId)), _currencyAmount(currencyAmount) {}

    const std::string& currencyId() const { return _currencyId; }
    double currencyAmount() const { return _currencyAmount; }

    bool operator==(const CurrencyAmount&) const = default;

private:
    std::string _currencyId;
    double _currencyAmount = 0;

public:
    ENGINE_JSON_BASE(CurrencyAmount, _currencyId, _currencyAmount)
};

} // namespace Ticwork

#pragma once
// The live exchange rate: prices one currency in another from their exchange
// values, lhs / rhs x multiplier. Its instance id is its record's id.
#include <memory>
#include <string>

#include "economy/ExchangeRateData.h"
#include "economy/ICurrency.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"

namespace Ticwork {

class IExchangeRate : public virtual IEntityController {
public:
    virtual std::shared_ptr<IExchangeRateData> exchangeRateData() const = 0;
    // How much of rhs one unit of lhs is worth.
    virtual double GetRate(const IExchangeable& lhs, const IExchangeable& rhs) const = 0;
};
ENGINE_INTERFACE(IExchangeRate, IEntityController);

class ExchangeRate : public IExchangeRate, public std::enable_shared_from_this<ExchangeRate> {
public:
    ExchangeRate(std::string instanceId, std::shared_ptr<IExchangeRateData> exchangeRateData);

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IExchangeRateData> exchangeRateData() const override { return _exchangeRateData; }

    double GetRate(const IExchangeable& lhs, const IExchangeable& rhs) const override;
    // lhs / rhs x multiplier, in that order. Without a record there is no
    // rate (NaN). A rhs of 0 or less gives an infinite, NaN or negative rate:
    // callers that offer the result check it.
    virtual double GetRate(double lhs, double rhs) const;

    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

private:
    std::string _instanceId;
    std::shared_ptr<IExchangeRateData> _exchangeRateData;
};
ENGINE_CLASS(ExchangeRate, IExchangeRate);

} // namespace Ticwork

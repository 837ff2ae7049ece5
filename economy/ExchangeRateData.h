#pragma once
// The record of an exchange rate: the multiplier that scales the ratio of two
// currencies' exchange values. A trade names one by id and loads its entity
// (economy/ExchangeRate.h) before it is built itself.
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/StaticData.h"

namespace Ticwork {

class IExchangeRateData : public virtual IEntityData {
public:
    virtual double multiplier() const = 0;
};
ENGINE_INTERFACE(IExchangeRateData, IEntityData, IStaticData);

class ExchangeRateData : public virtual IExchangeRateData {
public:
    // A fresh random GUID as the id (authored data replaces it) and multiplier 1.
    ExchangeRateData();
    ExchangeRateData(std::string id, double multiplier) : _id(std::move(id)), _multiplier(multiplier) {}
    // A copy has the same id and multiplier.
    ExchangeRateData(const ExchangeRateData&) = default;

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    double multiplier() const override { return _multiplier; }

    // Completes at once with an ExchangeRate named after this record.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    double _multiplier = 1;
    ENGINE_JSON_BASE(ExchangeRateData, _id, _multiplier)
};
ENGINE_CLASS(ExchangeRateData, IExchangeRateData);

class ExchangeRateDataAsset final : public StaticDataAsset<ExchangeRateData, IExchangeRateData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(ExchangeRateDataAsset);

} // namespace Ticwork

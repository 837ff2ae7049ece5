#pragma once
// The record of a trade: the tags an input currency must all carry, the tags
// an output currency must all carry, the exchange rate that prices it and
// how much of the input it takes. Its entity (economy/Trade.h) has the
// record's id as its instance id.
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityData.h"
#include "idle/StaticData.h"
#include "idle/StaticDataReferences.h"

namespace Ticwork {

class ITradeData : public virtual IEntityData {
public:
    virtual const std::vector<std::string>& inputCurrencyTagIds() const = 0;
    virtual const std::vector<std::string>& outputCurrencyTagIds() const = 0;
    virtual const std::string& exchangeRateId() const = 0;
    virtual double inputAmount() const = 0;
};
ENGINE_INTERFACE(ITradeData, IEntityData, IStaticData);

class TradeData : public virtual ITradeData {
public:
    // A fresh random GUID as the id, which authored data replaces.
    TradeData();
    TradeData(std::string id, std::vector<std::string> inputCurrencyTagIds, std::vector<std::string> outputCurrencyTagIds,
              std::string exchangeRateId, double inputAmount);
    // Trade records are not copied: a copy would be a second trade with the same id.
    TradeData(const TradeData&) = delete;

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    const std::vector<std::string>& inputCurrencyTagIds() const override { return _inputCurrencyTagIds; }
    const std::vector<std::string>& outputCurrencyTagIds() const override { return _outputCurrencyTagIds; }
    const std::string& exchangeRateId() const override { return _exchangeRateId; }
    double inputAmount() const override { return _inputAmount; }

    // Loads the exchange rate through the loader, then builds the Trade with
    // the services of the container and the tag records of both tag lists
    // (ids without a record are left out). Any failure faults the task.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override;

    void DeclareGuidReferences(GuidReferences& references) const;

private:
    std::string _id;
    std::vector<std::string> _inputCurrencyTagIds;
    std::vector<std::string> _outputCurrencyTagIds;
    std::string _exchangeRateId;
    double _inputAmount = 0;
    ENGINE_JSON_BASE(TradeData, _id, _inputCurrencyTagIds, _outputCurrencyTagIds, _exchangeRateId, _inputAmount)
};
ENGINE_CLASS(TradeData, ITradeData);

class TradeDataAsset final : public StaticDataAsset<TradeData, ITradeData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(TradeDataAsset);

} // namespace Ticwork

#pragma once
// The static records of the promotional deals: store products with a
// description, a list button, a one-time flag and a duration, authored in the
// entities database's "_promoDealData" array, one data asset per deal kind:
//
//     {"type": "StagePromoDealDataAsset", "_data": {
//        "_id": "deal_gems", "_productClass": "HardCurrency", "_displayName": "TXT_DEAL_GEMS",
//        "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 50,
//        "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 900}],
//        "_description": "TXT_DEAL_GEMS_DESC", "_buttonName": "TXT_DEAL_BUTTON", "_oneTime": false,
//        "_duration": 3600, "_perceivedValueMultiplier": 2, "_stageId": "mg01_stage_03"}}
//
// Kinds: PromoDealDataAsset (a plain deal), StagePromoDealDataAsset
// (+ "_stageId"), GoalPromoDealDataAsset (+ "_goalId") and
// StoreBannerPromoDealDataAsset (+ "_stageId", "_brokerDragonId": the dragon
// the store banner shows). Each kind creates its own entity kind. A deal's
// saved end time is kept per content; `_duration` is whole seconds, at most
// 2,147,483.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "idle/ISavedDataProvider.h"
#include "idle/StaticData.h"
#include "store/StoreProductData.h"

namespace Ticwork::Cindervale {

class IPromoDealData : public virtual Brasswick::Core::Store::IStoreProductData, public ISavedDataProvider {
public:
    virtual const std::string& description() const = 0;
    virtual const std::string& buttonName() const = 0;
    virtual bool oneTime() const = 0;
    virtual int32_t duration() const = 0;
    virtual float perceivedValueMultiplier() const = 0;
};
ENGINE_INTERFACE(IPromoDealData, Brasswick::Core::Store::IStoreProductData, ISavedDataProvider);

class PromoDealData : public StoreProductData, public virtual IPromoDealData {
public:
    // The longest duration whose milliseconds still fit a 32-bit signed integer.
    static constexpr int32_t kMaxDurationSeconds = 2147483;

    PromoDealData() = default;
    PromoDealData(std::string id, std::string productClass, std::string priceCurrencyCode, float priceValue,
                  std::vector<Brasswick::Core::Store::StoreProductReward> rewards, int32_t duration, bool oneTime);

    // The deal's saved end time is kept per content.
    bool isContentSpecific() const override { return true; }
    const std::string& description() const override { return _description; }
    const std::string& buttonName() const override { return _buttonName; }
    bool oneTime() const override { return _oneTime; }
    int32_t duration() const override { return _duration; }
    float perceivedValueMultiplier() const override { return _perceivedValueMultiplier; }
    void SetTexts(std::string description, std::string buttonName);

    // An empty PromoDealSavedData (end time 0).
    std::shared_ptr<ISavedData> CreateSavedData(const std::string& savedId,
                                                const IDependencyContainer& container) override;
    // The deal entity of the record's kind, with its saved record. Completes at once.
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

protected:
    // The entity of this kind; the saved record is already fetched.
    virtual std::shared_ptr<IEntityController> MakeDeal(const std::shared_ptr<IDependencyContainer>& container);

private:
    std::string _description;
    std::string _buttonName;
    bool _oneTime = false;
    int32_t _duration = 0;
    float _perceivedValueMultiplier = 1;
    ENGINE_JSON_FIELDS(PromoDealData, StoreProductData, _description, _buttonName, _oneTime, _duration,
                       _perceivedValueMultiplier)
};
ENGINE_CLASS(PromoDealData, StoreProductData, IPromoDealData);

class StagePromoDealData : public PromoDealData {
public:
    using PromoDealData::PromoDealData;
    const std::string& stageId() const { return _stageId; }

protected:
    std::shared_ptr<IEntityController> MakeDeal(const std::shared_ptr<IDependencyContainer>& container) override;

private:
    std::string _stageId;
    ENGINE_JSON_FIELDS(StagePromoDealData, PromoDealData, _stageId)
};
ENGINE_CLASS(StagePromoDealData, PromoDealData);

class GoalPromoDealData : public PromoDealData {
public:
    using PromoDealData::PromoDealData;
    const std::string& goalId() const { return _goalId; }

protected:
    std::shared_ptr<IEntityController> MakeDeal(const std::shared_ptr<IDependencyContainer>& container) override;

private:
    std::string _goalId;
    ENGINE_JSON_FIELDS(GoalPromoDealData, PromoDealData, _goalId)
};
ENGINE_CLASS(GoalPromoDealData, PromoDealData);

class StoreBannerPromoDealData : public PromoDealData {
public:
    using PromoDealData::PromoDealData;
    const std::string& stageId() const { return _stageId; }
    const std::string& brokerDragonId() const { return _brokerDragonId; }
    void SetBrokerDragonId(std::string dragonId) { _brokerDragonId = std::move(dragonId); }

protected:
    std::shared_ptr<IEntityController> MakeDeal(const std::shared_ptr<IDependencyContainer>& container) override;

private:
    std::string _stageId;
    std::string _brokerDragonId;
    ENGINE_JSON_FIELDS(StoreBannerPromoDealData, PromoDealData, _stageId, _brokerDragonId)
};
ENGINE_CLASS(StoreBannerPromoDealData, PromoDealData);

// The data asset of one deal kind; its id is its record's id.
template <class TRecord>
class PromoDataAsset : public StaticDataAsset<TRecord, IPromoDealData> {
public:
    using StaticDataAsset<TRecord, IPromoDealData>::StaticDataAsset;
};

class PromoDealDataAsset final : public PromoDataAsset<PromoDealData> {
public:
    using PromoDataAsset::PromoDataAsset;
};
ENGINE_CLASS(PromoDealDataAsset);

class StagePromoDealDataAsset final : public PromoDataAsset<StagePromoDealData> {
public:
    using PromoDataAsset::PromoDataAsset;
};
ENGINE_CLASS(StagePromoDealDataAsset);

class GoalPromoDealDataAsset final : public PromoDataAsset<GoalPromoDealData> {
public:
    using PromoDataAsset::PromoDataAsset;
};
ENGINE_CLASS(GoalPromoDealDataAsset);

class StoreBannerPromoDealDataAsset final : public PromoDataAsset<StoreBannerPromoDealData> {
public:
    using PromoDataAsset::PromoDataAsset;
};
ENGINE_CLASS(StoreBannerPromoDealDataAsset);

} // namespace Ticwork::Cindervale

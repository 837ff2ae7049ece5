#pragma once
// The static record of one store product, authored in the entities
// database's "_storeProductData" array:
//
//     {"type": "StoreProductDataAsset", "_data": {
//        "_id": "soft_pack_1", "_productClass": "HardCurrency", "_customData": "",
//        "_displayName": "TXT_SOFT_PACK", "_priceCurrencyCode": "shrd_currency_hard", "_priceValue": 20,
//        "_tags": ["shrd_tag_currency_soft"],
//        "_rewards": [{"_type": "Currency", "_key": "mg01_currency_soft", "_value": 500}]}}
//
// `_productClass` names the product's class ignoring case (TimeSkip,
// HardCurrency, InAppPurchase, Gacha, GachaFreeTimed); the free timed gacha
// names its timed chest in `_priceCurrencyCode`; the code "RM" marks a
// real-money price, which this game cannot take. Products are shared by every
// content.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"
#include "idle/StaticData.h"
#include "store/IStoreProduct.h"

namespace Ticwork::Cindervale {

class StoreProductData : public virtual Brasswick::Core::Store::IStoreProductData {
public:
    StoreProductData() = default;
    StoreProductData(std::string id, std::string productClass, std::string priceCurrencyCode, float priceValue,
                     std::vector<Brasswick::Core::Store::StoreProductReward> rewards);

    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    const std::string& productClass() const override { return _productClass; }
    const std::string& customData() const override { return _customData; }
    const std::string& displayName() const override { return _displayName; }
    const std::string& priceCurrencyCode() const override { return _priceCurrencyCode; }
    float priceValue() const override { return _priceValue; }
    const std::vector<std::string>& tags() const override { return _tags; }
    const std::vector<Brasswick::Core::Store::StoreProductReward>& rewards() const override { return _rewards; }

    void SetCustomData(std::string customData) { _customData = std::move(customData); }
    void SetDisplayName(std::string displayName) { _displayName = std::move(displayName); }
    void SetTags(std::vector<std::string> tags) { _tags = std::move(tags); }

    // The product entity of the record's class; none for the class None.
    // A class that names no member fails the task (ArgumentOutOfRangeException).
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer> container) override;

private:
    std::string _id;
    std::string _productClass;
    std::string _customData;
    std::string _displayName;
    std::string _priceCurrencyCode;
    float _priceValue = 0;
    std::vector<std::string> _tags;
    std::vector<Brasswick::Core::Store::StoreProductReward> _rewards;
    ENGINE_JSON_BASE(StoreProductData, _id, _productClass, _customData, _displayName, _priceCurrencyCode, _priceValue,
                     _tags, _rewards)
};
ENGINE_CLASS(StoreProductData, Brasswick::Core::Store::IStoreProductData);

class StoreProductDataAsset final : public StaticDataAsset<StoreProductData, StoreProductData> {
public:
    using StaticDataAsset::StaticDataAsset;
};
ENGINE_CLASS(StoreProductDataAsset);

} // namespace Ticwork::Cindervale

#pragma once
// The framework store's contracts: a product's static record, the product
// entity the store sells, and the store API that holds the product list.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/IEntityController.h"
#include "idle/IEntityData.h"
#include "store/StoreTypes.h"

namespace Brasswick::Services::Models {
class RewardResponse;
}

namespace Brasswick::Core::Store {

class IStoreProductData : public virtual Ticwork::IEntityData {
public:
    virtual const std::string& productClass() const = 0;
    virtual const std::string& customData() const = 0;
    virtual const std::string& displayName() const = 0;
    virtual const std::string& priceCurrencyCode() const = 0;
    virtual float priceValue() const = 0;
    virtual const std::vector<std::string>& tags() const = 0;
    virtual const std::vector<StoreProductReward>& rewards() const = 0;
};
ENGINE_INTERFACE(IStoreProductData, Ticwork::IEntityData);

using RewardResponses = std::vector<std::shared_ptr<Brasswick::Services::Models::RewardResponse>>;

class IStoreProduct : public virtual Ticwork::IEntityController {
public:
    virtual std::shared_ptr<IStoreProductData> storeProductData() const = 0;
    virtual const std::vector<StoreProductReward>& rewards() const = 0;
    // None when the player can pay for the product now.
    virtual PurchaseResponse::PurchaseError ValidatePurchase() = 0;
    // The product's own part of a purchase (the paid classes take the price);
    // false when it could not be done, in which case nothing was spent.
    virtual Engine::Task<bool> PostPurchase() = 0;
    // Grants the purchase's reward lines; the rewards by currency id, in the
    // order each id first appeared.
    virtual Engine::Task<std::vector<Reward>> CalculateRewards(RewardResponses rewards) = 0;
};
ENGINE_INTERFACE(IStoreProduct, Ticwork::IEntityController);

// A catalogue of the store; the in-memory store API has none.
class IStoreCatalog {
public:
    virtual ~IStoreCatalog() = default;
};
ENGINE_INTERFACE(IStoreCatalog);

class IStoreAPI {
public:
    virtual ~IStoreAPI() = default;
    virtual const std::vector<std::shared_ptr<IStoreProduct>>& StoreProducts() const = 0;
    virtual void AddProducts(const std::vector<std::shared_ptr<IStoreProduct>>& storeProducts, bool reset) = 0;
    virtual void RemoveProducts(const std::vector<std::shared_ptr<IStoreProduct>>& storeProducts) = 0;
    virtual void ClearProducts() = 0;
    virtual Engine::Task<std::vector<std::shared_ptr<IStoreProduct>>> GetOffers(std::string customStoreId) = 0;
    virtual Engine::Task<std::shared_ptr<IStoreCatalog>> GetCatalog() = 0;
    virtual Engine::Task<std::vector<StoreProductReward>> Purchase(std::string productId) = 0;
};
ENGINE_INTERFACE(IStoreAPI);

} // namespace Brasswick::Core::Store

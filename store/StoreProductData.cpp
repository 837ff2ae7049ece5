/*
 * Turns a store record into the product entity that its class text asks for. CreateEntity parses
 * the text, builds the matching StoreProduct subclass with the container, the record's id and the
 * record itself, and returns it in an already completed task; nothing here waits.
 */
#include "store/StoreProductData.h"

#include "idle/StaticDataRegistration.h"
#include "store/StoreProduct.h"

namespace Ticwork::Cindervale {

using Brasswick::Core::Store::StoreProductReward;

// The custom data, display name and tags are not taken here; they stay empty until their setters
// run.
StoreProductData::StoreProductData(std::string id, std::string productClass, std::string priceCurrencyCode,
                                   float priceValue, std::vector<StoreProductReward> rewards)
    : _id(std::move(id)),
      _productClass(std::move(productClass)),
      _priceCurrencyCode(std::move(priceCurrencyCode)),
      _priceValue(priceValue),
      _rewards(std::move(rewards)) {}

Engine::Task<std::shared_ptr<IEntityController>> StoreProductData::CreateEntity(
    std::shared_ptr<IDependencyContainer> container) {
    using Entity = std::shared_ptr<IEntityController>;
    using Class = StoreProduct::ProductClasses;
    std::shared_ptr<StoreProductData> self = SharedAs<StoreProductData>();
    const std::optional<Class> productClass = StoreProduct::TryParseProductClass(_productClass);
    Entity entity;
    // -2 lies outside the enum, so text that does not parse reaches default and stays distinct
    // from None: "gacha" gives 3 and builds a product, "-1" gives None and completes with a null
    // entity, "Chest" gives -2 and fails.
    switch (productClass.value_or(static_cast<Class>(-2))) {
    case Class::None:
        break;
    case Class::TimeSkip:
        entity = std::make_shared<TimeSkipStoreProduct>(container, _id, self);
        break;
    case Class::HardCurrency:
        entity = std::make_shared<HardCurrencyStoreProduct>(container, _id, self);
        break;
    case Class::InAppPurchase:
        entity = std::make_shared<InAppPurchaseStoreProduct>(container, _id, self);
        break;
    case Class::Gacha:
        entity = std::make_shared<GachaStoreProduct>(container, _id, self);
        break;
    case Class::GachaFreeTimed:
        entity = std::make_shared<GachaFreeTimedStoreProduct>(container, _id, self);
        break;
    default:
        // The error travels inside the task instead of being thrown from this call, so it is met
        // where the task's result is taken.
        return Engine::Task<Entity>::FromException(std::make_exception_ptr(ArgumentOutOfRangeException(
            "[StoreProductData][Create] <b>" + _id + "</b>: the product class '" + _productClass +
            "' names no product class.")));
    }
    return Engine::Task<Entity>::FromResult(std::move(entity));
}

TICWORK_STATIC_DATA_ARRAY(StoreProductData, "_storeProductData");
TICWORK_STATIC_DATA_ASSET(StoreProductDataAsset);

} // namespace Ticwork::Cindervale

/*
 * Keeps the products in one vector that the methods read or replace as a whole. The task methods
 * do no waiting: each wraps a result that is ready at once. Purchase only looks up reward lines
 * and changes nothing in the list.
 */
#include "store/StoreApi.h"

#include <algorithm>

namespace Brasswick::Core::Metadata {

using Store::IStoreProduct;

void StoreApi::AddProducts(const std::vector<std::shared_ptr<IStoreProduct>>& storeProducts, bool reset) {
    // The new list is built aside, so the argument may be the very vector StoreProducts() returns:
    // with [A, B] and no reset the result is [A, B, A, B].
    std::vector<std::shared_ptr<IStoreProduct>> list;
    if (!reset) list = _storeProducts;
    list.insert(list.end(), storeProducts.begin(), storeProducts.end());
    _storeProducts = std::move(list);
}

void StoreApi::RemoveProducts(const std::vector<std::shared_ptr<IStoreProduct>>& storeProducts) {
    std::vector<std::shared_ptr<IStoreProduct>> kept;
    // Products are compared by pointer, so another object with the same id stays, while repeated
    // entries of one object all go.
    for (const auto& product : _storeProducts)
        if (std::find(storeProducts.begin(), storeProducts.end(), product) == storeProducts.end())
            kept.push_back(product);
    _storeProducts = std::move(kept);
}

void StoreApi::ClearProducts() { _storeProducts = {}; }

Engine::Task<std::vector<std::shared_ptr<IStoreProduct>>> StoreApi::GetOffers(std::string) {
    return Engine::Task<std::vector<std::shared_ptr<IStoreProduct>>>::FromResult(_storeProducts);
}

Engine::Task<std::shared_ptr<Store::IStoreCatalog>> StoreApi::GetCatalog() {
    return Engine::Task<std::shared_ptr<Store::IStoreCatalog>>::FromResult(nullptr);
}

Engine::Task<std::vector<Store::StoreProductReward>> StoreApi::Purchase(std::string productId) {
    for (const auto& product : _storeProducts) {
        // Null entries and products without a record are passed over.
        auto data = product ? product->storeProductData() : nullptr;
        if (data && data->id() == productId)
            return Engine::Task<std::vector<Store::StoreProductReward>>::FromResult(data->rewards());
    }
    return Engine::Task<std::vector<Store::StoreProductReward>>::FromResult({});
}

} // namespace Brasswick::Core::Metadata

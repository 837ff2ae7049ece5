#pragma once
// The store API the composition root binds: an in-memory list of products.
// Offers are a copy of the list, a purchase answers the reward lines of the
// first product of that id, and there is no catalogue. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "store/IStoreProduct.h"

namespace Brasswick::Core::Metadata {

class StoreApi : public Store::IStoreAPI {
public:
    const std::vector<std::shared_ptr<Store::IStoreProduct>>& StoreProducts() const override { return _storeProducts; }
    // With reset the list is emptied first; duplicates stay.
    void AddProducts(const std::vector<std::shared_ptr<Store::IStoreProduct>>& storeProducts, bool reset) override;
    // Leaves out these very products.
    void RemoveProducts(const std::vector<std::shared_ptr<Store::IStoreProduct>>& storeProducts) override;
    void ClearProducts() override;
    // The argument is not used.
    Engine::Task<std::vector<std::shared_ptr<Store::IStoreProduct>>> GetOffers(std::string customStoreId) override;
    Engine::Task<std::shared_ptr<Store::IStoreCatalog>> GetCatalog() override;
    // The first product whose data id matches; an empty list when none does.
    Engine::Task<std::vector<Store::StoreProductReward>> Purchase(std::string productId) override;

private:
    std::vector<std::shared_ptr<Store::IStoreProduct>> _storeProducts;
};
ENGINE_CLASS(StoreApi, Store::IStoreAPI);

} // namespace Brasswick::Core::Metadata

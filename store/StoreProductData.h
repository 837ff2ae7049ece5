#pragma once
// What the store sells: a product's data lists its rewards, each a currency
// and a whole amount of it ({type, key: the currency id, value: the amount}).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"

namespace Ticwork::Cindervale {

struct StoreProductReward {
    std::string type;
    // The currency id.
    std::string key;
    // The amount.
    int32_t value = 0;

    bool operator==(const StoreProductReward&) const = default;
};

class IStoreProductData : public virtual IStaticData {
public:
    virtual const std::vector<StoreProductReward>& rewards() const = 0;
};
ENGINE_INTERFACE(IStoreProductData, IStaticData);

} // namespace Ticwork::Cindervale

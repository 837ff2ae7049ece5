#pragma once
// What the user record's initial-unit and initial-level steps read of the
// arcade template's store: its unit and level products, in list order. The
// store service implements it (its lists are empty in this game).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IArcadeStoreProducts {
public:
    // One product: the GUID of the unit or level it sells, and its price.
    struct Product {
        std::string dataGUID;
        int32_t collectablePrice = 10;
    };

    virtual ~IArcadeStoreProducts() = default;
    virtual std::vector<Product> UnitProducts() const = 0;
    virtual std::vector<Product> LevelProducts() const = 0;
};
ENGINE_INTERFACE(IArcadeStoreProducts);

} // namespace Brasswick::Core

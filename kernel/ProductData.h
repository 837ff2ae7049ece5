#pragma once
// A store entry of the arcade template's store: what it costs in collectables.
#include <cstdint>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/ObjectData.h"

namespace Cindervale {

class ProductData : public Brasswick::Core::ObjectData {
public:
    int32_t CollectablePrice = 10;

    ENGINE_JSON_FIELDS(ProductData, Brasswick::Core::ObjectData, CollectablePrice)
};
ENGINE_CLASS(ProductData, Brasswick::Core::ObjectData);
ENGINE_DATA_ASSET(ProductData);

} // namespace Cindervale

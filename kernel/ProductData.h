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

// Store entries of a level and of a unit.
class LevelProductDataBase : public ProductData {
public:
    ENGINE_JSON_FIELDS(LevelProductDataBase, ProductData)
};
ENGINE_CLASS(LevelProductDataBase, ProductData);
ENGINE_DATA_ASSET(LevelProductDataBase);

class UnitProductDataBase : public ProductData {
public:
    ENGINE_JSON_FIELDS(UnitProductDataBase, ProductData)
};
ENGINE_CLASS(UnitProductDataBase, ProductData);
ENGINE_DATA_ASSET(UnitProductDataBase);

} // namespace Cindervale

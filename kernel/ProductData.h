#pragma once
// A store entry of the arcade template's store: what it costs in collectables.
#include <cstdint>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include <memory>

#include "kernel/DataReference.h"
#include "kernel/ObjectData.h"

namespace Cindervale {

class ProductData : public Brasswick::Core::ObjectData {
public:
    int32_t CollectablePrice = 10;

    ENGINE_JSON_FIELDS(ProductData, Brasswick::Core::ObjectData, CollectablePrice)
};
ENGINE_CLASS(ProductData, Brasswick::Core::ObjectData);

// Store entries of a level and of a unit: the data asset each unlocks, by GUID.
class LevelProductDataBase : public ProductData {
public:
    std::shared_ptr<Brasswick::Core::DataReference> LevelData;

    ENGINE_JSON_FIELDS(LevelProductDataBase, ProductData, LevelData)
};
ENGINE_CLASS(LevelProductDataBase, ProductData);

class UnitProductDataBase : public ProductData {
public:
    std::shared_ptr<Brasswick::Core::DataReference> UnitData;

    ENGINE_JSON_FIELDS(UnitProductDataBase, ProductData, UnitData)
};
ENGINE_CLASS(UnitProductDataBase, ProductData);

} // namespace Cindervale

#pragma once
// Records and entities that carry tags (the currencies). A record's tag ids
// name tags, not rarities: a currency's rarity has a field of its own.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/TagData.h"

namespace Ticwork {

class ITaggedEntityData {
public:
    virtual ~ITaggedEntityData() = default;
    virtual const std::vector<std::string>& tagIds() const = 0;
};
ENGINE_INTERFACE(ITaggedEntityData);

class ITaggedEntity {
public:
    virtual ~ITaggedEntity() = default;
    virtual const std::vector<std::shared_ptr<ITagData>>& tagDatas() const = 0;
};
ENGINE_INTERFACE(ITaggedEntity);

} // namespace Ticwork

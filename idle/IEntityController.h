#pragma once
// The contract of every live entity (a content, a stage, a generator, a
// currency, a goal, ...). An entity built by its record's Create takes the
// record's id as its instance id: the loader finds a record's entity in the
// entity cache under it.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IEntityCache;

class IEntityController {
public:
    virtual ~IEntityController() = default;

    // The id of the record the entity was built from.
    virtual std::string staticDataId() const = 0;
    // The entity's key in the entity cache.
    virtual std::string instanceId() const = 0;
    // Releases the entity (and those it owns) and removes it from the cache.
    virtual void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) = 0;
};
ENGINE_INTERFACE(IEntityController);

} // namespace Ticwork

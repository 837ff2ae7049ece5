#pragma once
// Bus events that carry one entity, and the entity cache's add and remove
// notifications. A subclass fills _typesToDispatchAs in its constructor
// (its own type first).
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/IEntityController.h"

namespace Ticwork {

class EntityEvent : public virtual IEvent {
public:
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override { _entity.reset(); }

    const std::shared_ptr<IEntityController>& entity() const { return _entity; }
    void SetEntity(std::shared_ptr<IEntityController> entity) { _entity = std::move(entity); }

protected:
    EntityEvent() = default;

    std::vector<Engine::TypeId> _typesToDispatchAs;

private:
    std::shared_ptr<IEntityController> _entity;
};
ENGINE_CLASS(EntityEvent, IEvent);

// An entity joined the entity cache.
class EntityAddedEvent : public EntityEvent {
public:
    EntityAddedEvent() { _typesToDispatchAs = EventTypes<EntityAddedEvent>(); }
};
ENGINE_CLASS(EntityAddedEvent, EntityEvent);

// An entity left the entity cache while its content stayed loaded.
class EntityRemovedEvent : public EntityEvent {
public:
    EntityRemovedEvent() { _typesToDispatchAs = EventTypes<EntityRemovedEvent>(); }
};
ENGINE_CLASS(EntityRemovedEvent, EntityEvent);

} // namespace Ticwork

#pragma once
// The registry of live entities: by instance id, by every type an entity is
// (its class, each base class and each interface), and by the id of the
// record it was built from. Adding announces EntityAddedEvent and removing
// EntityRemovedEvent; clearing announces nothing. Main thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/IEntityController.h"

namespace Ticwork {

// A type entities are looked up by: any declared polymorphic class or interface.
template <class T>
concept EntityLookupType = std::is_polymorphic_v<T> && Engine::DeclaredType<T>;

class IEntityCache {
public:
    using Entity = std::shared_ptr<IEntityController>;

    virtual ~IEntityCache() = default;

    // The number of live entities.
    virtual size_t size() const = 0;

    template <EntityLookupType T>
    std::shared_ptr<T> GetEntity(const std::string& instanceId) {
        return std::dynamic_pointer_cast<T>(GetEntityOfType(Engine::Types::Of<T>(), instanceId));
    }

    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetEntities() {
        return Typed<T>(GetEntitiesOfType(Engine::Types::Of<T>()));
    }

    // The entities of type T built from the record `dataId`.
    template <EntityLookupType T>
    std::vector<std::shared_ptr<T>> GetEntitiesByDataId(const std::string& dataId) {
        return Typed<T>(GetEntitiesByDataIdOfType(Engine::Types::Of<T>(), dataId));
    }

    // True when the instance id was new; a taken id is replaced (with a warning, no event).
    virtual bool AddEntity(const Entity& entity) = 0;
    // True when an entity with the instance id was cached.
    virtual bool RemoveEntity(const Entity& entity) = 0;
    virtual void Clear() = 0;

    // The forms the typed ones go through.
    virtual Entity GetEntityOfType(Engine::TypeId type, const std::string& instanceId) = 0;
    virtual std::vector<Entity> GetEntitiesOfType(Engine::TypeId type) = 0;
    virtual std::vector<Entity> GetEntitiesByDataIdOfType(Engine::TypeId type, const std::string& dataId) = 0;

private:
    template <class T>
    static std::vector<std::shared_ptr<T>> Typed(const std::vector<Entity>& entities) {
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(entities.size());
        for (const Entity& entity : entities)
            if (auto cast = std::dynamic_pointer_cast<T>(entity))
                typed.push_back(std::move(cast));
        return typed;
    }
};
ENGINE_INTERFACE(IEntityCache);

class EntityCache : public IEntityCache {
public:
    explicit EntityCache(std::shared_ptr<IEventManager> eventManager);

    size_t size() const override { return _entityCache.size(); }
    Entity GetEntityOfType(Engine::TypeId type, const std::string& instanceId) override;
    std::vector<Entity> GetEntitiesByDataIdOfType(Engine::TypeId type, const std::string& dataId) override;
    std::vector<Entity> GetEntitiesOfType(Engine::TypeId type) override;
    // The cached entities among `instanceIds`, in their order; others are skipped.
    virtual std::vector<Entity> GetEntitiesOfType(Engine::TypeId type, const std::vector<std::string>& instanceIds);
    bool AddEntity(const Entity& entity) override;
    bool RemoveEntity(const Entity& entity) override;
    // Every type the entity is: its class, its base classes and its interfaces.
    virtual std::vector<Engine::TypeId> GetAssociatedTypes(const Entity& entity);
    void Clear() override;

protected:
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }

private:
    // Instance ids in the order they were added (a removal moves the last one into its place).
    class IdSet {
    public:
        void Add(const std::string& id);
        void Remove(const std::string& id);
        bool Contains(const std::string& id) const { return _positions.count(id) != 0; }
        bool Empty() const { return _ids.empty(); }
        const std::vector<std::string>& Ids() const { return _ids; }

    private:
        std::vector<std::string> _ids;
        std::unordered_map<std::string, size_t> _positions;
    };

    template <class Key>
    static void RemoveFromIndex(std::unordered_map<Key, IdSet>& index, const Key& key, const std::string& id);
    template <class E>
    void Announce(const Entity& entity);

    std::unordered_map<std::string, Entity> _entityCache;
    std::unordered_map<Engine::TypeId, IdSet> _typeIndexes;
    std::unordered_map<std::string, IdSet> _dataIndexes;
    std::shared_ptr<IEventManager> _eventManager;
};
ENGINE_CLASS(EntityCache, IEntityCache);

} // namespace Ticwork

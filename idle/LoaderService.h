#pragma once
// The framework's entity factory. Loading a record id answers the entity
// already cached under it, or asks the record to create its entity and caches
// the result. A record creates its children before its own entity, so
// children are cached (and announced) before their parent. The cache is
// emptied when the content is cleared. Main thread only.
//
//     std::shared_ptr<IStage> stage = co_await loader->LoadEntity<IStage, IStageData>(stageId);
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/IEntityData.h"
#include "idle/IService.h"
#include "idle/StaticDataManager.h"

namespace Ticwork {

class ClearContentPlayerEvent;

// The entity type a load answers and the record type it reads.
struct EntityLoadTypes {
    Engine::TypeId entity;
    Engine::TypeId data;

    template <class TReturn, class TData>
    static EntityLoadTypes Of() {
        return {Engine::Types::Of<TReturn>(), Engine::Types::Of<TData>()};
    }
};

class ILoaderService : public IService {
public:
    using Entity = std::shared_ptr<IEntityController>;

    // Fails with a DataException when the store has no such record.
    template <class TReturn, class TData>
        requires EntityLookupType<TReturn> && StaticDataType<TData> && std::is_base_of_v<IEntityData, TData>
    Engine::Task<std::shared_ptr<TReturn>> LoadEntity(std::string dataId) {
        Entity entity = co_await LoadEntityOfType(EntityLoadTypes::Of<TReturn, TData>(), std::move(dataId));
        co_return std::dynamic_pointer_cast<TReturn>(entity);
    }

    // One entity per stored record, in the order of the ids; ids the store
    // lacks are skipped.
    template <class TReturn, class TData>
        requires EntityLookupType<TReturn> && StaticDataType<TData> && std::is_base_of_v<IEntityData, TData>
    Engine::Task<std::vector<std::shared_ptr<TReturn>>> LoadAllEntities(std::vector<std::string> dataIds) {
        std::vector<Entity> entities =
            co_await LoadEntitiesOfIds(EntityLoadTypes::Of<TReturn, TData>(), std::move(dataIds));
        co_return Typed<TReturn>(entities);
    }

    // One entity per record of TData.
    template <class TReturn, class TData>
        requires EntityLookupType<TReturn> && StaticDataType<TData> && std::is_base_of_v<IEntityData, TData>
    Engine::Task<std::vector<std::shared_ptr<TReturn>>> LoadAllEntitiesOfType() {
        std::vector<Entity> entities = co_await LoadEntitiesOfAllRecords(EntityLoadTypes::Of<TReturn, TData>());
        co_return Typed<TReturn>(entities);
    }

    // The forms the typed ones go through; every entity answered is a `types.entity`.
    virtual Engine::Task<Entity> LoadEntityOfType(EntityLoadTypes types, std::string dataId) = 0;
    virtual Engine::Task<std::vector<Entity>> LoadEntitiesOfIds(EntityLoadTypes types,
                                                                std::vector<std::string> dataIds) = 0;
    virtual Engine::Task<std::vector<Entity>> LoadEntitiesOfAllRecords(EntityLoadTypes types) = 0;

private:
    template <class T>
    static std::vector<std::shared_ptr<T>> Typed(const std::vector<Entity>& entities) {
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(entities.size());
        for (const Entity& entity : entities)
            typed.push_back(std::dynamic_pointer_cast<T>(entity));
        return typed;
    }
};
ENGINE_INTERFACE(ILoaderService, IService);

class LoaderService : public ILoaderService {
public:
    using EntityRecord = std::shared_ptr<IEntityData>;

    // The container is passed to every record's Create.
    explicit LoaderService(std::shared_ptr<IDependencyContainer> dependencyContainer);
    ~LoaderService() override;
    LoaderService(const LoaderService&) = delete;
    LoaderService& operator=(const LoaderService&) = delete;

    // Resolves the event manager, the static-data store and the entity cache
    // and listens for the content being cleared.
    void Load(LoadCallback callback) override;
    // Stops listening and empties the entity cache.
    void Cleanup() override;
    // Empties the entity cache (no EntityRemovedEvent).
    virtual void OnClearContent(ClearContentPlayerEvent& event);

    Engine::Task<Entity> LoadEntityOfType(EntityLoadTypes types, std::string dataId) override;
    Engine::Task<std::vector<Entity>> LoadEntitiesOfIds(EntityLoadTypes types,
                                                        std::vector<std::string> dataIds) override;
    Engine::Task<std::vector<Entity>> LoadEntitiesOfAllRecords(EntityLoadTypes types) override;

    // One entity per record, in record order: cached ones as they are, the others created.
    virtual Engine::Task<std::vector<Entity>> CreateEntities(EntityLoadTypes types, std::vector<EntityRecord> records);
    // Waits for the record's Create, then caches the entity.
    virtual Engine::Task<Entity> CreateEntity(EntityLoadTypes types, EntityRecord record);

protected:
    std::shared_ptr<IDependencyContainer> dependencyContainer() const { return _dependencyContainer.lock(); }
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    const std::shared_ptr<IStaticDataManager>& staticDataManager() const { return _staticDataManager; }
    const std::shared_ptr<IEntityCache>& entityCache() const { return _entityCache; }

private:
    Engine::Task<Entity> GetEntity(EntityLoadTypes types, EntityRecord record);
    static std::vector<EntityRecord> EntityRecords(const std::vector<IStaticDataManager::Record>& records);
    void RequireLoaded() const;

    // The container holds the loader: a strong reference would be a cycle.
    std::weak_ptr<IDependencyContainer> _dependencyContainer;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
    std::shared_ptr<IEntityCache> _entityCache;
    bool _subscribed = false;
};
ENGINE_CLASS(LoaderService, ILoaderService);

} // namespace Ticwork

/*
 * Turns record ids into entities, reading records from the static-data store and keeping the
 * results in the entity cache. Load resolves both from the container and has to run before the
 * loading methods. The single-id path checks the cache, then the store; the list paths fetch
 * records first and check the cache for each record in GetEntity. Both paths end in CreateEntity,
 * which waits for the record, checks what it made and caches it.
 */
#include "idle/LoaderService.h"

#include "engine/core/Awaiters.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

std::string TypeName(Engine::TypeId type) {
    return std::string(type.QualifiedName());
}

} // namespace

LoaderService::LoaderService(std::shared_ptr<IDependencyContainer> dependencyContainer)
    : _dependencyContainer(dependencyContainer) {
    // A null container is logged and construction goes on; the weak pointer stays empty, so Load
    // is where it throws.
    if (!dependencyContainer)
        TicworkLog::LogException(ArgumentNullException("LoaderService was given no dependency container."));
}

// Covers a loader destroyed without Cleanup: the delegate holds this object's address, so it must
// not stay subscribed. The entity cache is left as it is.
LoaderService::~LoaderService() {
    if (_subscribed && _eventManager)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LoaderService::OnClearContent));
}

void LoaderService::Load(LoadCallback callback) {
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (!container)
        throw InvalidOperationException("LoaderService cannot load without its dependency container.");
    _eventManager = container->Resolve<IEventManager>();
    _staticDataManager = container->Resolve<IStaticDataManager>();
    _entityCache = container->Resolve<IEntityCache>();
    // The flag keeps a second Load from subscribing the handler twice, which a later single
    // Unsubscribe might not undo.
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LoaderService::OnClearContent));
        _subscribed = true;
    }
    // Called last, so the callback finds the services resolved and the handler subscribed.
    if (callback)
        callback(*this);
}

void LoaderService::Cleanup() {
    if (_eventManager && _subscribed)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LoaderService::OnClearContent));
    // With the flag down the destructor does not unsubscribe again, and a later Load subscribes
    // afresh.
    _subscribed = false;
    if (_entityCache)
        _entityCache->Clear();
}

void LoaderService::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    if (_entityCache)
        _entityCache->Clear();
}

// The event manager is not checked because the loading methods do not use it.
void LoaderService::RequireLoaded() const {
    if (!_staticDataManager || !_entityCache)
        throw InvalidOperationException("LoaderService was used before it was loaded.");
}

std::vector<LoaderService::EntityRecord> LoaderService::EntityRecords(
    const std::vector<IStaticDataManager::Record>& records) {
    std::vector<EntityRecord> entityRecords;
    entityRecords.reserve(records.size());
    // The cast gives null both for a null record and for one that is not an IEntityData, and
    // either is left out. Three records whose second is no IEntityData give two entries, so
    // positions need not match the input.
    for (const IStaticDataManager::Record& record : records)
        if (auto entityRecord = std::dynamic_pointer_cast<IEntityData>(record))
            entityRecords.push_back(std::move(entityRecord));
    return entityRecords;
}

// The parameters are taken by value because the coroutine may suspend and outlive the caller's
// arguments.
Engine::Task<LoaderService::Entity> LoaderService::LoadEntityOfType(EntityLoadTypes types, std::string dataId) {
    RequireLoaded();
    // An entity's instance id is its record's id.
    if (Entity cached = _entityCache->GetEntityOfType(types.entity, dataId))
        co_return cached;
    EntityRecord record = std::dynamic_pointer_cast<IEntityData>(_staticDataManager->GetDataOfType(types.data, dataId));
    // Null here means that the store answered nothing or that its record is not an IEntityData;
    // both end in the same DataException.
    if (!record) {
        DataException failure("Failed to load data of type <b>" + TypeName(types.data) + "</b> with Id <b>" + dataId +
                              "</b>");
        TicworkLog::LogException(failure);
        throw failure;
    }
    co_return co_await CreateEntity(types, std::move(record));
}

Engine::Task<std::vector<LoaderService::Entity>> LoaderService::LoadEntitiesOfIds(EntityLoadTypes types,
                                                                                 std::vector<std::string> dataIds) {
    RequireLoaded();
    std::vector<EntityRecord> records = EntityRecords(_staticDataManager->GetDataForIdsOfType(types.data, dataIds));
    co_return co_await CreateEntities(types, std::move(records));
}

Engine::Task<std::vector<LoaderService::Entity>> LoaderService::LoadEntitiesOfAllRecords(EntityLoadTypes types) {
    RequireLoaded();
    std::vector<EntityRecord> records = EntityRecords(_staticDataManager->GetAllDataOfType(types.data));
    co_return co_await CreateEntities(types, std::move(records));
}

Engine::Task<std::vector<LoaderService::Entity>> LoaderService::CreateEntities(EntityLoadTypes types,
                                                                              std::vector<EntityRecord> records) {
    // The tasks are all made before the first wait, so one record's load is not held back until
    // the one before it has finished.
    std::vector<Engine::Task<Entity>> loads;
    loads.reserve(records.size());
    for (const EntityRecord& record : records)
        loads.push_back(GetEntity(types, record));
    co_return co_await Engine::WhenAll(std::move(loads));
}

Engine::Task<LoaderService::Entity> LoaderService::GetEntity(EntityLoadTypes types, EntityRecord record) {
    RequireLoaded();
    // A null record skips the cache lookup and goes on to CreateEntity, which throws for it.
    if (record)
        if (Entity cached = _entityCache->GetEntityOfType(types.entity, record->id()))
            co_return cached;
    co_return co_await CreateEntity(types, std::move(record));
}

Engine::Task<LoaderService::Entity> LoaderService::CreateEntity(EntityLoadTypes types, EntityRecord record) {
    RequireLoaded();
    if (!record)
        throw ArgumentNullException("LoaderService was given no record to create an entity of type <b>" +
                                    TypeName(types.entity) + "</b> from.");
    // The strong reference is a local of the coroutine, so the container stays alive while the
    // record creates its entity.
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (!container)
        throw InvalidOperationException("LoaderService has lost its dependency container.");
    const std::string dataId = record->id();
    Entity entity = co_await record->CreateEntity(container);
    if (!entity)
        throw DataException("The record <b>" + dataId + "</b> of type <b>" + TypeName(types.data) +
                            "</b> created no entity.");
    // The entity's runtime type is checked before it is cached. A load for IStage whose record
    // creates some other entity throws here, so the wrong object is not stored, and the cast in
    // LoadEntity cannot turn it into a silent null.
    const Engine::TypeId actual = Engine::Types::OfObject(*entity);
    if (!Engine::Types::IsA(actual, types.entity))
        throw InvalidCastException("The record <b>" + dataId + "</b> created an entity of type <b>" +
                                   TypeName(actual) + "</b>, which is not a <b>" + TypeName(types.entity) + "</b>.");
    _entityCache->AddEntity(entity);
    co_return entity;
}

} // namespace Ticwork

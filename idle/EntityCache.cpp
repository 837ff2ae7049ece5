/*
 * Stores entities by instance id and keeps two secondary indexes of ids, one by type and one by
 * static data id. The indexes hold ids only; each lookup ends in the main map, and an id without
 * an entity there is passed over. Adding and removing update the indexes and the map first and
 * dispatch an event last, so handlers see the finished state.
 */
#include "idle/EntityCache.h"

#include "idle/EntityEvent.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

// _positions maps each id to its place in _ids, and the two must stay in step. Adding an id twice
// changes nothing.
void EntityCache::IdSet::Add(const std::string& id) {
    if (Contains(id))
        return;
    _positions.emplace(id, _ids.size());
    _ids.push_back(id);
}

// Removes without shifting the rest by moving the last id into the gap, so order is not kept.
// Removing a from {a, b, c} moves c to position 0 and leaves {c, b}.
void EntityCache::IdSet::Remove(const std::string& id) {
    auto found = _positions.find(id);
    if (found == _positions.end())
        return;
    const size_t position = found->second;
    _positions.erase(found);
    // When the id is already last there is nothing to move; without this test the lines below
    // would write an entry back into _positions after its erasure.
    if (position + 1 != _ids.size()) {
        _ids[position] = std::move(_ids.back());
        _positions[_ids[position]] = position;
    }
    _ids.pop_back();
}

template <class Key>
void EntityCache::RemoveFromIndex(std::unordered_map<Key, IdSet>& index, const Key& key, const std::string& id) {
    auto found = index.find(key);
    if (found == index.end())
        return;
    found->second.Remove(id);
    // Emptied sets are dropped so that the index does not collect keys nobody uses.
    if (found->second.Empty())
        index.erase(found);
}

EntityCache::EntityCache(std::shared_ptr<IEventManager> eventManager) : _eventManager(std::move(eventManager)) {
    // The cache still stores and finds entities without a manager; it just announces nothing.
    if (!_eventManager)
        TicworkLog::LogException(ArgumentNullException("EntityCache was given no event manager."));
}

// Listing the ancestors along with the runtime type is what lets a query for a base type return
// derived entities.
std::vector<Engine::TypeId> EntityCache::GetAssociatedTypes(const Entity& entity) {
    if (!entity)
        return {};
    return Engine::Types::SelfAndAncestors(Engine::Types::OfObject(*entity));
}

template <class E>
void EntityCache::Announce(const Entity& entity) {
    if (!_eventManager)
        return;
    std::shared_ptr<E> event = _eventManager->Get<E>();
    // With no event to send, the problem is logged and the add or remove that led here still
    // stands.
    if (!event) {
        TicworkLog::LogException(InvalidOperationException(
            "No pooled <b>" + std::string(Engine::Types::Of<E>().Name()) + "</b> is registered; the entity <b>" +
            entity->instanceId() + "</b> is not announced."));
        return;
    }
    event->SetEntity(entity);
    _eventManager->Dispatch(event);
}

bool EntityCache::AddEntity(const Entity& entity) {
    if (!entity) {
        TicworkLog::LogException(ArgumentNullException("A null entity was not added to the Entity Cache."));
        return false;
    }
    const std::string instanceId = entity->instanceId();
    // The indexes are updated before the duplicate check, so a replacing
    // entity is found under its own types.
    for (Engine::TypeId type : GetAssociatedTypes(entity))
        _typeIndexes[type].Add(instanceId);
    _dataIndexes[entity->staticDataId()].Add(instanceId);

    auto found = _entityCache.find(instanceId);
    if (found != _entityCache.end()) {
        TicworkLog::LogWarning("Entity Controller of type <b>" +
                               std::string(Engine::Types::OfObject(*entity).QualifiedName()) +
                               "</b> with instance Id <b>" + instanceId + "</b> already added to Entity Cache");
        // The newer entity takes the place of the stored one, yet the result is false and no event
        // is sent. False therefore does not mean that the cache is unchanged.
        found->second = entity;
        return false;
    }
    _entityCache.emplace(instanceId, entity);
    Announce<EntityAddedEvent>(entity);
    return true;
}

// Unsubscribing and index clean-up happen even when the id turns out not to be cached; only the
// event and the true result depend on that.
bool EntityCache::RemoveEntity(const Entity& entity) {
    if (!entity)
        return false;
    // Removal is the entity's clean-up: what was subscribed for it goes too.
    if (_eventManager)
        _eventManager->UnsubscribeAll(entity);
    const std::string instanceId = entity->instanceId();
    for (Engine::TypeId type : GetAssociatedTypes(entity))
        RemoveFromIndex(_typeIndexes, type, instanceId);
    RemoveFromIndex(_dataIndexes, entity->staticDataId(), instanceId);

    auto found = _entityCache.find(instanceId);
    if (found == _entityCache.end())
        return false;
    _entityCache.erase(found);
    // Sent after the erase, so a handler that looks the entity up by id no longer finds it.
    Announce<EntityRemovedEvent>(entity);
    return true;
}

EntityCache::Entity EntityCache::GetEntityOfType(Engine::TypeId type, const std::string& instanceId) {
    if (instanceId.empty())
        return nullptr;
    auto set = _typeIndexes.find(type);
    if (set == _typeIndexes.end() || !set->second.Contains(instanceId))
        return nullptr;
    auto found = _entityCache.find(instanceId);
    return found == _entityCache.end() ? nullptr : found->second;
}

std::vector<EntityCache::Entity> EntityCache::GetEntitiesOfType(Engine::TypeId type) {
    auto set = _typeIndexes.find(type);
    if (set == _typeIndexes.end())
        return {};
    // A copy of the ids: the set may change while the caller walks the result's source.
    std::vector<std::string> ids = set->second.Ids();
    return GetEntitiesOfType(type, ids);
}

// The ids alone select the entities; the type does not filter them. Unknown ids are skipped, so
// the result can be shorter than the list and its positions need not match.
std::vector<EntityCache::Entity> EntityCache::GetEntitiesOfType(Engine::TypeId type,
                                                               const std::vector<std::string>& instanceIds) {
    (void)type;
    std::vector<Entity> entities;
    entities.reserve(instanceIds.size());
    for (const std::string& id : instanceIds) {
        auto found = _entityCache.find(id);
        if (found != _entityCache.end())
            entities.push_back(found->second);
    }
    return entities;
}

// Intersects the two indexes by walking the ids of the data id and keeping those also listed under
// the type. With data ids {a, b, c} and type ids {b, c, d}, the entities of b and c are returned.
std::vector<EntityCache::Entity> EntityCache::GetEntitiesByDataIdOfType(Engine::TypeId type,
                                                                       const std::string& dataId) {
    if (dataId.empty())
        return {};
    auto byData = _dataIndexes.find(dataId);
    auto byType = _typeIndexes.find(type);
    if (byData == _dataIndexes.end() || byType == _typeIndexes.end())
        return {};
    std::vector<Entity> entities;
    for (const std::string& id : byData->second.Ids()) {
        if (!byType->second.Contains(id))
            continue;
        auto found = _entityCache.find(id);
        if (found != _entityCache.end())
            entities.push_back(found->second);
    }
    return entities;
}

// Drops everything silently: no removal events are sent and no subscriptions are released, unlike
// RemoveEntity.
void EntityCache::Clear() {
    _entityCache.clear();
    _typeIndexes.clear();
    _dataIndexes.clear();
}

} // namespace Ticwork

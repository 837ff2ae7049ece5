/*
 * Routes each event from a dispatch call to handler lists kept in two maps: one by event type, one
 * by event type and then object address. Subscribing creates lists on demand, while dispatching
 * looks them up afresh for each type, so handlers may change the maps as it runs. Entries of
 * tracked objects go stale when their owner expires, and are erased when a lookup meets them or a
 * new instance subscribes under the same type. The pools supply events and take them back at the
 * end of a dispatch.
 */
#include "idle/EventManager.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

EventManager::EventManager(std::shared_ptr<IEventPools> eventPools) : _eventPools(std::move(eventPools)) {
    if (!_eventPools) {
        TicworkLog::LogException(ArgumentNullException("EventManager was given no event pools; using empty ones"));
        // These pools hold no blueprints, so Get returns null for a type until a blueprint is
        // added for it.
        _eventPools = std::make_shared<EventPools>();
    }
}

void EventManager::Load(LoadCallback callback) {
    if (callback)
        callback(*this);
}

void EventManager::Cleanup() {
    // Events out in a dispatch are not recalled: with a pool size of 2 and one event out, the
    // queue is refilled to 2 and grows to 3 when that event returns.
    _eventPools->ResetPools();
    _globalDelegates.clear();
}

IEventPools& EventManager::Pools() {
    return *_eventPools;
}

// The returned pointer survives a rehash but not the erasure of its entry, so it must not be used
// after handlers have run.
EventManager::InstanceHandlers* EventManager::FindLive(InstanceMap& instances, const void* address) {
    auto found = instances.find(address);
    if (found == instances.end())
        return nullptr;
    if (found->second.Stale()) {
        instances.erase(found);
        return nullptr;
    }
    return &found->second;
}

void EventManager::EraseStale(InstanceMap& instances) {
    std::erase_if(instances, [](const auto& entry) { return entry.second.Stale(); });
}

EventManager::HandlersPtr EventManager::FindOrAddHandlers(Engine::TypeId type, EventInstance instance,
                                                          MakeHandlersFn make) {
    if (!instance) {
        HandlersPtr& slot = _globalDelegates[type];
        if (!slot)
            slot = make();
        return slot;
    }
    InstanceMap& instances = _instancedDelegates[type];
    InstanceHandlers* entry = FindLive(instances, instance.Address());
    if (!entry) {
        // A new instance: entries of objects freed meanwhile go first.
        EraseStale(instances);
        entry = &instances[instance.Address()];
    }
    // An object first subscribed before a shared_ptr owned it gains liveness tracking here; its
    // existing handlers stay in the entry.
    if (!entry->tracked && instance.Tracked()) {
        entry->owner = instance.Owner();
        entry->tracked = true;
    }
    if (!entry->handlers)
        entry->handlers = make();
    return entry->handlers;
}

EventManager::HandlersPtr EventManager::FindHandlers(Engine::TypeId type, EventInstance instance) const {
    if (!instance) {
        auto found = _globalDelegates.find(type);
        return found == _globalDelegates.end() ? nullptr : found->second;
    }
    auto byType = _instancedDelegates.find(type);
    if (byType == _instancedDelegates.end())
        return nullptr;
    auto found = byType->second.find(instance.Address());
    // This lookup is const, so a stale entry is reported as absent and left for FindLive or
    // EraseStale to erase.
    if (found == byType->second.end() || found->second.Stale())
        return nullptr;
    return found->second.handlers;
}

void EventManager::DropInstance(EventInstance instance) {
    for (auto& [type, instances] : _instancedDelegates)
        instances.erase(instance.Address());
}

void EventManager::InvokeIfAccepted(const HandlersPtr& handlers, Engine::TypeId handlerType, Engine::TypeId staticType,
                                    void* object) {
    if (!handlers)
        return;
    // A handler of a base type takes the event through that base's subobject.
    void* target = handlerType == staticType ? object : Engine::Types::Cast(object, staticType, handlerType);
    if (target == nullptr)
        return;
    handlers->Invoke(target);
}

void EventManager::DispatchEvent(Engine::TypeId staticType, void* object, const std::shared_ptr<IEvent>& event,
                                 EventInstance instance) {
    if (!event) {
        TicworkLog::LogException(ArgumentNullException("Dispatch was given no event of type <b>" +
                                                       std::string(staticType.QualifiedName()) + "</b>."));
        return;
    }
    // Held for the whole dispatch: the pool may hand the object out again only after it.
    std::shared_ptr<IEvent> held = event;
    if (IPlayerStateEvent* command = held->AsPlayerStateEvent())
        command->Apply();

    const std::vector<Engine::TypeId>& dispatchAs = held->dispatchAs();
    // Looked up when each type's turn comes, so a handler subscribed meanwhile
    // for a later type is called.
    for (size_t i = 0; i < dispatchAs.size(); ++i) {
        Engine::TypeId type = dispatchAs[i];
        auto found = _globalDelegates.find(type);
        if (found != _globalDelegates.end()) {
            // The copy keeps the list alive if a handler calls Cleanup, which clears the map that
            // owns it.
            HandlersPtr handlers = found->second;
            InvokeIfAccepted(handlers, type, staticType, object);
        }
    }
    // With dispatch-as types A and B, the order is global A, global B, instance A, instance B.
    if (instance) {
        for (size_t i = 0; i < dispatchAs.size(); ++i) {
            Engine::TypeId type = dispatchAs[i];
            auto byType = _instancedDelegates.find(type);
            if (byType == _instancedDelegates.end())
                continue;
            InstanceHandlers* entry = FindLive(byType->second, instance.Address());
            if (!entry)
                continue;
            // Copied because a handler may drop this instance and so destroy the entry.
            HandlersPtr handlers = entry->handlers;
            InvokeIfAccepted(handlers, type, staticType, object);
        }
    }
    _eventPools->ReturnEventToPool(held);
}

} // namespace Ticwork

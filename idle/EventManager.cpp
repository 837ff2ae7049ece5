#include "idle/EventManager.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

EventManager::EventManager(std::shared_ptr<IEventPools> eventPools) : _eventPools(std::move(eventPools)) {
    if (!_eventPools) {
        TicworkLog::LogException(ArgumentNullException("EventManager was given no event pools; using empty ones"));
        _eventPools = std::make_shared<EventPools>();
    }
}

void EventManager::Load(LoadCallback callback) {
    if (callback)
        callback(*this);
}

void EventManager::Cleanup() {
    _eventPools->ResetPools();
    _globalDelegates.clear();
}

IEventPools& EventManager::Pools() {
    return *_eventPools;
}

EventManager::HandlersPtr EventManager::FindOrAddHandlers(Engine::TypeId type, EventInstance instance,
                                                          MakeHandlersFn make) {
    HandlersPtr& slot = instance ? _instancedDelegates[type][instance.Address()] : _globalDelegates[type];
    if (!slot)
        slot = make();
    return slot;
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
    return found == byType->second.end() ? nullptr : found->second;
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
            HandlersPtr handlers = found->second;
            InvokeIfAccepted(handlers, type, staticType, object);
        }
    }
    if (instance) {
        for (size_t i = 0; i < dispatchAs.size(); ++i) {
            Engine::TypeId type = dispatchAs[i];
            auto byType = _instancedDelegates.find(type);
            if (byType == _instancedDelegates.end())
                continue;
            auto found = byType->second.find(instance.Address());
            if (found == byType->second.end())
                continue;
            HandlersPtr handlers = found->second;
            InvokeIfAccepted(handlers, type, staticType, object);
        }
    }
    _eventPools->ReturnEventToPool(held);
}

} // namespace Ticwork

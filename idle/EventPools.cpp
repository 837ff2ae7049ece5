#include "idle/EventPools.h"

#include <string>
#include <typeinfo>

#include "idle/TicworkLog.h"

namespace Ticwork {

EventPools::EventPools(int32_t poolSize) : _poolSize(poolSize < 0 ? 0 : poolSize) {}

void EventPools::AddEventToPool(Engine::TypeId type, Blueprint blueprint) {
    if (!type || !blueprint) {
        TicworkLog::LogException(ArgumentNullException("An event blueprint needs a type and a factory"));
        return;
    }
    auto found = _blueprints.find(type);
    if (found != _blueprints.end()) {
        TicworkLog::LogWarning("Replacing blueprint method for event type: " + std::string(type.QualifiedName()));
        found->second = std::move(blueprint);
    } else {
        _blueprints.emplace(type, std::move(blueprint));
    }
    auto [queue, created] = _pool.try_emplace(type);
    if (created)
        _poolOrder.push_back(type);
    queue->second.clear();
    Fill(type, queue->second);
}

std::shared_ptr<IEvent> EventPools::GetEventFromPool(Engine::TypeId type) {
    auto found = _pool.find(type);
    if (found == _pool.end())
        return nullptr;
    Queue& queue = found->second;
    if (queue.empty()) {
        auto blueprint = _blueprints.find(type);
        if (blueprint == _blueprints.end())
            return nullptr;
        std::shared_ptr<IEvent> made = Make(blueprint->second);
        if (!made)
            return nullptr;
        queue.push_back(std::move(made));
    }
    std::shared_ptr<IEvent> event = std::move(queue.front());
    queue.pop_front();
    return event;
}

bool EventPools::ReturnEventToPool(const std::shared_ptr<IEvent>& event) {
    if (!event)
        return false;
    event->OnReturnToPool();
    // The actual class picks the queue: an event taken as a base type goes home.
    // It was found once, when the event was made; only an event made outside
    // the pools is looked up here.
    Engine::TypeId home = event->poolType();
    if (!home)
        home = Engine::Types::OfObject(*event);
    auto found = _pool.find(home);
    if (found == _pool.end())
        return false;
    found->second.push_back(event);
    return true;
}

void EventPools::ResetPools() {
    // By index: a blueprint may register another event type while we refill.
    for (size_t i = 0; i < _poolOrder.size(); ++i) {
        Engine::TypeId type = _poolOrder[i];
        Queue& queue = _pool[type];
        queue.clear();
        queue.shrink_to_fit();
        Fill(type, queue);
    }
}

size_t EventPools::IdleCount(Engine::TypeId type) const {
    auto found = _pool.find(type);
    return found == _pool.end() ? 0 : found->second.size();
}

void EventPools::Fill(Engine::TypeId type, Queue& queue) {
    auto blueprint = _blueprints.find(type);
    if (blueprint == _blueprints.end())
        return;
    for (int32_t i = 0; i < _poolSize; ++i) {
        std::shared_ptr<IEvent> made = Make(blueprint->second);
        if (made)
            queue.push_back(std::move(made));
    }
}

std::shared_ptr<IEvent> EventPools::Make(const Blueprint& blueprint) {
    std::shared_ptr<IEvent> made = blueprint();
    // A blueprint that does not say what it made is asked once, here.
    if (made && !made->poolType()) {
        const IEvent& object = *made;
        if (Engine::TypeId actual = Engine::Types::FindByRtti(typeid(object)))
            made->SetPoolType(actual, dynamic_cast<void*>(made.get()));
        else
            made->SetPoolType(Engine::Types::OfObject(object), nullptr);
    }
    return made;
}

} // namespace Ticwork

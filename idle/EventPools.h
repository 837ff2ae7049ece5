#pragma once
// Per-type pools of idle bus events. Each event type has a blueprint (its
// factory) and a first-in first-out queue of idle events; a dispatch takes an
// event out and puts it back once the handlers are done.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"
#include "idle/Exceptions.h"

namespace Ticwork {

class IEventPools {
public:
    using Blueprint = std::function<std::shared_ptr<IEvent>()>;

    virtual ~IEventPools() = default;

    // Registers (or replaces) the factory of `type` and fills its queue.
    virtual void AddEventToPool(Engine::TypeId type, Blueprint blueprint) = 0;
    // An idle event of `type`; null when the type has no pool.
    virtual std::shared_ptr<IEvent> GetEventFromPool(Engine::TypeId type) = 0;
    // Clears the event and queues it under its actual class (the pool type it
    // was made with); false (and the event is dropped) when that class has no pool.
    virtual bool ReturnEventToPool(const std::shared_ptr<IEvent>& event) = 0;
    // Refills every pool with fresh events.
    virtual void ResetPools() = 0;

    template <class T, class F>
    void AddEventToPool(F blueprint) {
        AddEventToPool(Engine::Types::Of<T>(), Blueprint([blueprint = std::move(blueprint)]() -> std::shared_ptr<IEvent> {
                           return blueprint();
                       }));
    }

    // The blueprint that makes a T with its parameterless constructor.
    template <class T>
    void AddEventToPool() {
        AddEventToPool(Engine::Types::Of<T>(), Blueprint([]() -> std::shared_ptr<IEvent> { return MakePooledEvent<T>(); }));
    }

    // Null for a type without a pool; a blueprint that made another class is
    // an InvalidCastException.
    template <class T>
    std::shared_ptr<T> GetEventFromPool() {
        std::shared_ptr<IEvent> event = GetEventFromPool(Engine::Types::Of<T>());
        if (!event)
            return nullptr;
        // The usual case, an event of exactly T, needs no run-time cast.
        if (event->poolType() == Engine::Types::Of<T>() && event->poolObject() != nullptr)
            return std::shared_ptr<T>(event, static_cast<T*>(event->poolObject()));
        std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(event);
        if (!typed)
            throw InvalidCastException("The blueprint of " + std::string(Engine::Types::Of<T>().QualifiedName()) +
                                       " made an event of type " +
                                       std::string(Engine::Types::OfObject(*event).QualifiedName()));
        return typed;
    }
};
ENGINE_INTERFACE(IEventPools);

class EventPools : public IEventPools {
public:
    static constexpr int32_t DEFAULT_POOL_SIZE = 2;

    explicit EventPools(int32_t poolSize = DEFAULT_POOL_SIZE);

    using IEventPools::AddEventToPool;
    using IEventPools::GetEventFromPool;

    void AddEventToPool(Engine::TypeId type, Blueprint blueprint) override;
    std::shared_ptr<IEvent> GetEventFromPool(Engine::TypeId type) override;
    bool ReturnEventToPool(const std::shared_ptr<IEvent>& event) override;
    void ResetPools() override;

    int32_t poolSize() const { return _poolSize; }
    // Idle events queued for `type` (0 when it has no pool).
    size_t IdleCount(Engine::TypeId type) const;

private:
    using Queue = std::deque<std::shared_ptr<IEvent>>;

    void Fill(Engine::TypeId type, Queue& queue);
    // A new event from the blueprint, stamped with the class it returns to.
    static std::shared_ptr<IEvent> Make(const Blueprint& blueprint);

    const int32_t _poolSize;
    std::unordered_map<Engine::TypeId, Blueprint> _blueprints;
    std::unordered_map<Engine::TypeId, Queue> _pool;
    // Pools in creation order, so refills run in a stable order.
    std::vector<Engine::TypeId> _poolOrder;
};
ENGINE_CLASS(EventPools, IEventPools);

} // namespace Ticwork

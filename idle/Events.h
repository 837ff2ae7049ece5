#pragma once
// Contracts of the idle framework's pooled bus events.
//
// An event class follows one pattern: it builds its dispatch-as list once in
// its constructor (its own type first, then the base event types whose
// handlers also receive it), sets its payload in its own Initialize(...) and
// drops it in OnReturnToPool(). It declares itself in the type registry so the
// bus can find its pool and the handlers of its bases:
//
//     class CurrencyChangedEvent : public IEvent {
//     public:
//         CurrencyChangedEvent() : _typesToDispatchAs(EventTypes<CurrencyChangedEvent>()) {}
//         const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
//         void OnReturnToPool() override { _currency.reset(); }
//         ...
//     };
//     ENGINE_CLASS(CurrencyChangedEvent, IEvent);
//
// Events are reused after a dispatch: a handler copies what it wants to keep
// and never holds the event itself.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IPooledEvent {
public:
    virtual ~IPooledEvent() = default;
    // Drops every reference the payload holds.
    virtual void OnReturnToPool() = 0;
};
ENGINE_INTERFACE(IPooledEvent);

class IPlayerStateEvent;

class IEvent : public IPooledEvent {
public:
    IEvent() = default;
    // A copy is a new object: it belongs to no pool until one makes it.
    IEvent(const IEvent&) : IPooledEvent() {}
    IEvent& operator=(const IEvent&) { return *this; }

    // The types whose handlers receive this event, in calling order.
    virtual const std::vector<Engine::TypeId>& dispatchAs() const = 0;
    // This event as a command, or null: answered by the class itself, so the
    // bus needs no run-time type search to apply it.
    virtual IPlayerStateEvent* AsPlayerStateEvent() { return nullptr; }

    // The class whose pool the event goes back to (its actual class), set
    // once when a pool or a blueprint makes it; invalid for an event made
    // elsewhere. poolObject() is the whole object, as a pointer to that class.
    Engine::TypeId poolType() const { return _poolType; }
    void* poolObject() const { return _poolObject; }
    void SetPoolType(Engine::TypeId type, void* object) {
        _poolType = type;
        _poolObject = object;
    }

private:
    Engine::TypeId _poolType;
    void* _poolObject = nullptr;
};
ENGINE_INTERFACE(IEvent, IPooledEvent);

// A command that changes the player's state: the bus applies it to the saved
// records before any handler runs. IEvent is a virtual base (here and in
// EntityEvent) so a command can also be an entity notification, as the
// modifier commands are, and still be one IEvent.
class IPlayerStateEvent : public virtual IEvent {
public:
    virtual void Apply() = 0;
    IPlayerStateEvent* AsPlayerStateEvent() final { return this; }
};
ENGINE_INTERFACE(IPlayerStateEvent, IEvent);

// A handler of events of type T. A handler of a base event type also receives
// derived events dispatched as that base. Equal handlers (same receiver and
// member function) are interchangeable, so unsubscribe with a freshly made one:
//     Engine::MakeDelegate(this, &View::OnCurrencyChanged)
// Subscribe with the handler's own parameter type: converting a handler to
// another event type wraps it and loses that equality.
template <class T>
using EventHandler = Engine::Delegate<void(T&)>;

// The dispatch-as list of an event class, built once in its constructor.
template <class Self, class... AlsoAs>
std::vector<Engine::TypeId> EventTypes() {
    return {Engine::Types::Of<Self>(), Engine::Types::Of<AlsoAs>()...};
}

// A new T for a blueprint, already knowing its pool.
template <class T, class... Args>
std::shared_ptr<T> MakePooledEvent(Args&&... args) {
    std::shared_ptr<T> event = std::make_shared<T>(std::forward<Args>(args)...);
    event->SetPoolType(Engine::Types::Of<T>(), static_cast<void*>(event.get()));
    return event;
}

} // namespace Ticwork

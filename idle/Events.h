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
#include <vector>

#include "engine/Delegate.h"
#include "engine/TypeRegistry.h"

namespace Ticwork {

class IPooledEvent {
public:
    virtual ~IPooledEvent() = default;
    // Drops every reference the payload holds.
    virtual void OnReturnToPool() = 0;
};
ENGINE_INTERFACE(IPooledEvent);

class IEvent : public IPooledEvent {
public:
    // The types whose handlers receive this event, in calling order.
    virtual const std::vector<Engine::TypeId>& dispatchAs() const = 0;
};
ENGINE_INTERFACE(IEvent, IPooledEvent);

// A command that changes the player's state: the bus applies it to the saved
// records before any handler runs. IEvent is a virtual base (here and in
// EntityEvent) so a command can also be an entity notification, as the
// modifier commands are, and still be one IEvent.
class IPlayerStateEvent : public virtual IEvent {
public:
    virtual void Apply() = 0;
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

} // namespace Ticwork

#pragma once
// The idle framework's typed event bus. A dispatch applies a player-state
// event, calls the global handlers of every dispatch-as type, then the
// handlers subscribed for the given instance, and puts the event back into its
// pool. Main thread only; handlers may dispatch, subscribe and unsubscribe.
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/EventPools.h"
#include "idle/Events.h"
#include "idle/IService.h"

namespace Ticwork {

// Identity of the object a subscription or dispatch is about. Made from any
// pointer to it (or a shared_ptr), always naming the whole object, so a
// generator passed as its interface and as its class is the same instance.
// An object owned by a shared_ptr (given as one, or through
// enable_shared_from_this) also carries its owner's liveness: its handlers
// end with it, and never pass to a later object at the same address. An
// object no shared_ptr owns is known by address only: unsubscribe it, or drop
// its entries with UnsubscribeAll, before it goes.
class EventInstance {
public:
    EventInstance() = default;
    EventInstance(std::nullptr_t) {}
    template <class U>
    EventInstance(const U* object) : _address(MostDerived(object)), _owner(OwnerOf(object)) {
        _tracked = !_owner.expired();
    }
    template <class U>
    EventInstance(const std::shared_ptr<U>& object) : _address(MostDerived(object.get())), _owner(object) {
        _tracked = !_owner.expired();
    }

    const void* Address() const { return _address; }
    // The owner's liveness; meaningful only when Tracked().
    const std::weak_ptr<const void>& Owner() const { return _owner; }
    bool Tracked() const { return _tracked; }
    explicit operator bool() const { return _address != nullptr; }
    friend bool operator==(const EventInstance& a, const EventInstance& b) { return a._address == b._address; }

private:
    template <class U>
    static const void* MostDerived(const U* object) {
        if (object == nullptr)
            return nullptr;
        if constexpr (std::is_polymorphic_v<U>)
            return dynamic_cast<const void*>(object);
        else
            return static_cast<const void*>(object);
    }
    template <class U>
    static std::weak_ptr<const void> OwnerOf(const U* object) {
        if constexpr (requires { object->weak_from_this(); }) {
            if (object != nullptr)
                return object->weak_from_this();
        }
        return {};
    }

    const void* _address = nullptr;
    std::weak_ptr<const void> _owner;
    bool _tracked = false;
};

namespace EventBusDetail {

// The combined handler of one subscription type.
class HandlerListBase {
public:
    virtual ~HandlerListBase() = default;
    // `event` points at an object of the list's own event type.
    virtual void Invoke(void* event) const = 0;
    virtual size_t Count() const = 0;
};

// Copy-on-write: a running dispatch keeps its snapshot while handlers change the list.
template <class T>
class HandlerList final : public HandlerListBase {
public:
    using Handlers = std::vector<EventHandler<T>>;

    void Add(const EventHandler<T>& handler) { Mutable().push_back(handler); }

    void RemoveLast(const EventHandler<T>& handler) {
        if (!_handlers)
            return;
        for (size_t i = _handlers->size(); i-- > 0;) {
            if ((*_handlers)[i] == handler) {
                Handlers& handlers = Mutable();
                handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Invoke(void* event) const override {
        std::shared_ptr<const Handlers> snapshot = _handlers;
        if (!snapshot)
            return;
        T& typed = *static_cast<T*>(event);
        for (const EventHandler<T>& handler : *snapshot)
            handler.Invoke(typed);
    }

    size_t Count() const override { return _handlers ? _handlers->size() : 0; }

private:
    Handlers& Mutable() {
        if (!_handlers)
            _handlers = std::make_shared<Handlers>();
        else if (_handlers.use_count() > 1)
            _handlers = std::make_shared<Handlers>(*_handlers);
        return *_handlers;
    }

    std::shared_ptr<Handlers> _handlers;
};

} // namespace EventBusDetail

class IEventManager : public IService {
public:
    // Without an instance the handler receives every event dispatched as T;
    // with one, only those dispatched with that instance.
    template <class T>
    void Subscribe(EventHandler<T> handler, EventInstance instance = {}) {
        if (!handler)
            return;
        auto list = std::static_pointer_cast<EventBusDetail::HandlerList<T>>(
            FindOrAddHandlers(Engine::Types::Of<T>(), instance, &MakeHandlers<T>));
        if (list)
            list->Add(handler);
    }

    // Removes the last equal handler; unknown handlers and types change nothing.
    template <class T>
    void Unsubscribe(EventHandler<T> handler, EventInstance instance = {}) {
        auto list = std::static_pointer_cast<EventBusDetail::HandlerList<T>>(FindHandlers(Engine::Types::Of<T>(), instance));
        if (list)
            list->RemoveLast(handler);
    }

    // Drops every handler subscribed for the instance, of every type. Entity
    // clean-up calls it, so nothing outlives the object it was subscribed for.
    void UnsubscribeAll(EventInstance instance) {
        if (instance)
            DropInstance(instance);
    }

    // The event must not be read or kept once this returns: it is back in its pool.
    template <class T>
    void Dispatch(const std::shared_ptr<T>& event, EventInstance instance = {}) {
        static_assert(std::is_base_of_v<IEvent, T>, "only IEvent types are dispatched");
        DispatchEvent(Engine::Types::Of<T>(), static_cast<void*>(event.get()), event, instance);
    }

    // An idle event to initialise and dispatch; null for an unregistered type.
    template <class T>
    std::shared_ptr<T> Get() {
        return Pools().template GetEventFromPool<T>();
    }

protected:
    using HandlersPtr = std::shared_ptr<EventBusDetail::HandlerListBase>;
    using MakeHandlersFn = HandlersPtr (*)();

    template <class T>
    static HandlersPtr MakeHandlers() {
        return std::make_shared<EventBusDetail::HandlerList<T>>();
    }

    // The list of (type, instance), created on demand; instance null = global.
    virtual HandlersPtr FindOrAddHandlers(Engine::TypeId type, EventInstance instance, MakeHandlersFn make) = 0;
    virtual HandlersPtr FindHandlers(Engine::TypeId type, EventInstance instance) const = 0;
    virtual void DropInstance(EventInstance instance) = 0;
    // `object` points at the T subobject of `event`, T being `staticType`.
    virtual void DispatchEvent(Engine::TypeId staticType, void* object, const std::shared_ptr<IEvent>& event,
                               EventInstance instance) = 0;
    virtual IEventPools& Pools() = 0;
};
ENGINE_INTERFACE(IEventManager, IService);

class EventManager : public IEventManager {
public:
    explicit EventManager(std::shared_ptr<IEventPools> eventPools);

    void Load(LoadCallback callback) override;
    // Refills the pools and drops every global subscription; per-instance
    // subscriptions stay.
    void Cleanup() override;

protected:
    HandlersPtr FindOrAddHandlers(Engine::TypeId type, EventInstance instance, MakeHandlersFn make) override;
    HandlersPtr FindHandlers(Engine::TypeId type, EventInstance instance) const override;
    void DropInstance(EventInstance instance) override;
    void DispatchEvent(Engine::TypeId staticType, void* object, const std::shared_ptr<IEvent>& event,
                       EventInstance instance) override;
    IEventPools& Pools() override;

private:
    // Calls `handlers` when its type accepts the dispatched static type.
    static void InvokeIfAccepted(const HandlersPtr& handlers, Engine::TypeId handlerType, Engine::TypeId staticType,
                                 void* object);

    // The handlers of one instance, with the liveness of the object they were
    // subscribed for: once that object is gone the entry is stale, whatever
    // now lives at its address.
    struct InstanceHandlers {
        std::weak_ptr<const void> owner;
        bool tracked = false;
        HandlersPtr handlers;

        bool Stale() const { return tracked && owner.expired(); }
    };
    using InstanceMap = std::unordered_map<const void*, InstanceHandlers>;

    // The live entry of the instance, or null (a stale one is erased).
    static InstanceHandlers* FindLive(InstanceMap& instances, const void* address);
    static void EraseStale(InstanceMap& instances);

    std::shared_ptr<IEventPools> _eventPools;
    std::unordered_map<Engine::TypeId, HandlersPtr> _globalDelegates;
    std::unordered_map<Engine::TypeId, InstanceMap> _instancedDelegates;
};
ENGINE_CLASS(EventManager, IEventManager);

} // namespace Ticwork

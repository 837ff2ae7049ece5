#pragma once
// The kernel's process-wide message bus: a table from a message name to the
// listeners of that message. A name holds listeners of one signature only;
// adding, removing or broadcasting with another signature is a programming
// error and throws. Main thread only.
//
// Argument types are always written out, so a broadcast cannot silently pick
// another signature from its argument expressions:
//   Messenger::AddListener<std::string>("ViewActivated", Engine::MakeDelegate(this, &Bar::OnViewActivated));
//   Messenger::Broadcast<std::string>("ViewActivated", viewName);
//   Messenger::Broadcast(MessageConstants::eMessageConstant::EventAvailable);
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "kernel/Callback.h"
#include "kernel/Exceptions.h"
#include "kernel/MessageConstants.h"

namespace Brasswick::Core {

class Messenger {
public:
    class ListenerException : public Exception {
    public:
        explicit ListenerException(const std::string& message) : Exception(message) {}
    };

    class BroadcastException : public Exception {
    public:
        explicit BroadcastException(const std::string& message) : Exception(message) {}
    };

    // Appends the handler; the same handler may be added more than once.
    template <class... Args>
    static void AddListener(std::string_view eventType, std::type_identity_t<Callback<Args...>> handler);

    // Removes the last handler equal to `handler`; the name goes once it has none.
    template <class... Args>
    static void RemoveListener(std::string_view eventType, std::type_identity_t<Callback<Args...>> handler);

    // AddListener when `listen`, else RemoveListener: one list of subscriptions serves both.
    template <class... Args>
    static void SetListener(std::string_view eventType, std::type_identity_t<Callback<Args...>> handler, bool listen) {
        if (listen)
            AddListener<Args...>(eventType, handler);
        else
            RemoveListener<Args...>(eventType, handler);
    }

    // Calls the handlers as they were when the broadcast began, in add order.
    // A handler's exception ends the broadcast and reaches the caller.
    template <class... Args>
    static void Broadcast(std::string_view eventType, std::type_identity_t<Args>... args);

    static void Broadcast(MessageConstants::eMessageConstant messageConstant);

    // Drops every name not marked permanent.
    static void Cleanup();
    static void MarkAsPermanent(std::string_view eventType);
    static int ListenerCount(std::string_view eventType);
    static void PrintEventTable();
    static void LogBroadcast(std::string_view eventType);

private:
    class ListenerListBase {
    public:
        virtual ~ListenerListBase() = default;
        virtual const std::type_info& Signature() const = 0;
        virtual std::string SignatureName() const = 0;
        virtual size_t Count() const = 0;
    };

    // Copy-on-write, so a broadcast holds its snapshot without copying.
    template <class... Args>
    class ListenerList final : public ListenerListBase {
    public:
        using Handlers = std::vector<Callback<Args...>>;

        const std::type_info& Signature() const override { return typeid(ListenerList); }
        std::string SignatureName() const override { return CallbackTypeName<Args...>(); }
        size_t Count() const override { return _handlers ? _handlers->size() : 0; }

        void Add(const Callback<Args...>& handler) { Mutable().push_back(handler); }

        void RemoveLast(const Callback<Args...>& handler) {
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

        std::shared_ptr<const Handlers> Snapshot() const { return _handlers; }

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

    // A null entry is an empty listener value (a name whose only add was an
    // empty handler): it has no signature yet.
    using Entry = std::unique_ptr<ListenerListBase>;
    using SignatureNameFn = std::string (*)();

    static std::map<std::string, Entry, std::less<>>& EventTable();
    static std::vector<std::string>& PermanentMessages();

    static Entry& OnListenerAdding(std::string_view eventType, const std::type_info& signature, SignatureNameFn name);
    // The entry to remove from, or null when there is nothing to remove.
    static ListenerListBase* OnListenerRemoving(std::string_view eventType, const std::type_info& signature,
                                                SignatureNameFn name);
    static void OnListenerRemoved(std::string_view eventType);
    static void OnBroadcasting(std::string_view eventType);
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);
    // Present: true and `entry` set (possibly to null). Absent: false.
    static bool TryGetEntry(std::string_view eventType, ListenerListBase*& entry);
};

template <class... Args>
void Messenger::AddListener(std::string_view eventType, std::type_identity_t<Callback<Args...>> handler) {
    using List = ListenerList<Args...>;
    Entry& entry = OnListenerAdding(eventType, typeid(List), &CallbackTypeName<Args...>);
    if (!handler)
        return;
    if (!entry)
        entry = std::make_unique<List>();
    static_cast<List&>(*entry).Add(handler);
}

template <class... Args>
void Messenger::RemoveListener(std::string_view eventType, std::type_identity_t<Callback<Args...>> handler) {
    using List = ListenerList<Args...>;
    ListenerListBase* entry = OnListenerRemoving(eventType, typeid(List), &CallbackTypeName<Args...>);
    if (entry == nullptr)
        return;
    static_cast<List*>(entry)->RemoveLast(handler);
    OnListenerRemoved(eventType);
}

template <class... Args>
void Messenger::Broadcast(std::string_view eventType, std::type_identity_t<Args>... args) {
    using List = ListenerList<Args...>;
    OnBroadcasting(eventType);
    ListenerListBase* entry = nullptr;
    if (!TryGetEntry(eventType, entry))
        return;
    if (entry == nullptr || entry->Signature() != typeid(List))
        throw CreateBroadcastSignatureException(eventType);
    // The snapshot keeps the handlers alive even if a handler empties the name.
    std::shared_ptr<const typename List::Handlers> handlers = static_cast<List*>(entry)->Snapshot();
    if (!handlers)
        return;
    for (const Callback<Args...>& handler : *handlers)
        handler.Invoke(args...);
}

} // namespace Brasswick::Core

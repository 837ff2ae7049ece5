#pragma once
// Delegates with identity: a callable that knows what it was made from, so a
// listener can be removed by handing over an equal delegate.
//   - receiver + member function: equal when both the receiver (the subobject
//     the method runs on) and the member function are the same;
//   - free or static function: equal by function pointer;
//   - lambda or any other callable: a fresh identity token; copies share it.
// A strong member delegate does not keep its receiver alive: invoking it after
// the receiver is gone is the caller's fault. MakeWeakDelegate, made from a
// std::shared_ptr receiver, or from a game object or component through its
// Ref handle, does nothing once the receiver has expired or been destroyed.
#include "engine/core/Ref.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Engine {

using DelegateToken = uint64_t;

// Tokens are unique for the life of the process (never 0).
DelegateToken NewDelegateToken();

// Logs an empty delegate being invoked.
void ReportEmptyDelegateInvoke();
// Logs a listener's exception that an event list caught.
void ReportDelegateException(std::exception_ptr error);

class DelegateIdentity {
public:
    enum class Kind : uint8_t { None, Member, Function, Token };

    DelegateIdentity() = default;

    template <class M>
    static DelegateIdentity ForMember(const void* receiver, M method) {
        static_assert(sizeof(M) <= sizeof(Bytes), "member function pointer larger than expected");
        DelegateIdentity id;
        id._kind = Kind::Member;
        id._receiver = receiver;
        id._type = &typeid(M);
        std::memcpy(id._bytes.data(), &method, sizeof(M));
        return id;
    }

    template <class F>
    static DelegateIdentity ForFunction(F* function) {
        static_assert(sizeof(F*) <= sizeof(Bytes));
        DelegateIdentity id;
        id._kind = Kind::Function;
        id._type = &typeid(F*);
        std::memcpy(id._bytes.data(), &function, sizeof(F*));
        return id;
    }

    static DelegateIdentity ForToken(DelegateToken token) {
        DelegateIdentity id;
        id._kind = Kind::Token;
        id._token = token;
        return id;
    }

    Kind GetKind() const { return _kind; }
    const void* Receiver() const { return _receiver; }
    DelegateToken Token() const { return _token; }

    // The stored member or function pointer, read back as the type it was made from.
    template <class M>
    M Pointer() const {
        M method;
        std::memcpy(&method, _bytes.data(), sizeof(M));
        return method;
    }

    bool operator==(const DelegateIdentity& other) const;
    size_t Hash() const;

private:
    using Bytes = std::array<unsigned char, 16>;

    Kind _kind = Kind::None;
    const void* _receiver = nullptr;
    // Member pointers of different classes may share a bit pattern.
    const std::type_info* _type = nullptr;
    Bytes _bytes{};
    DelegateToken _token = 0;
};

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Signature = R(Args...);

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Free or static function; a null pointer gives an empty delegate.
    Delegate(R (*function)(Args...)) {
        if (function == nullptr)
            return;
        _identity = DelegateIdentity::ForFunction(function);
        _thunk = &CallFunction;
    }

    // Any other callable (lambda, functor, std::function): a fresh identity token.
    // A function pointer of another signature still compares by pointer.
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                 !std::is_same_v<std::decay_t<F>, R (*)(Args...)> &&
                 std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(F&& callable) {
        using Stored = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Stored> && std::is_function_v<std::remove_pointer_t<Stored>>) {
            Stored function = callable;
            if (function != nullptr)
                Store(DelegateIdentity::ForFunction(function), function);
        } else {
            Store(DelegateIdentity::ForToken(NewDelegateToken()), std::forward<F>(callable));
        }
    }

    // A callable under a token the caller chose (to remove it later by token alone).
    template <class F>
        requires(std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
    Delegate(DelegateToken token, F&& callable) {
        Store(DelegateIdentity::ForToken(token), std::forward<F>(callable));
    }

    template <class F>
    static Delegate FromLambda(F&& callable) {
        return Delegate(NewDelegateToken(), std::forward<F>(callable));
    }

    template <class T, class C>
        requires std::is_base_of_v<C, T>
    static Delegate FromMember(T* receiver, R (C::*method)(Args...)) {
        return Member<C, R (C::*)(Args...)>(receiver, method);
    }

    template <class T, class C>
        requires std::is_base_of_v<C, T>
    static Delegate FromMember(const T* receiver, R (C::*method)(Args...) const) {
        return Member<const C, R (C::*)(Args...) const>(receiver, method);
    }

    // Does nothing (and answers R{}) once the receiver has expired.
    template <class T, class C, class M>
        requires std::is_base_of_v<C, T>
    static Delegate FromWeakMember(const std::shared_ptr<T>& receiver, M C::*method) {
        static_assert(std::is_void_v<R> || std::is_default_constructible_v<R>,
                      "a weak delegate needs a default value to answer once its receiver is gone");
        Delegate d;
        if (!receiver || method == nullptr)
            return d;
        using Class = std::conditional_t<std::is_const_v<T>, const C, C>;
        std::shared_ptr<Class> base = receiver;
        d._identity = DelegateIdentity::ForMember(static_cast<const void*>(base.get()), method);
        d._state = std::make_shared<WeakState<Class, M C::*>>(WeakState<Class, M C::*>{base, method});
        d._thunk = &CallWeak<Class, M C::*>;
        d._expired = &IsWeakExpired<Class, M C::*>;
        return d;
    }

    // Weak on an engine object: skipped (answering R{}) once the object is destroyed.
    template <class T, class C, class M>
        requires std::is_base_of_v<C, T>
    static Delegate FromWeakMember(const Ref<T>& receiver, M C::*method) {
        static_assert(std::is_void_v<R> || std::is_default_constructible_v<R>,
                      "a weak delegate needs a default value to answer once its receiver is gone");
        Delegate d;
        T* target = receiver.Get();
        if (target == nullptr || method == nullptr)
            return d;
        using Class = std::conditional_t<std::is_const_v<T>, const C, C>;
        Class* base = target;
        d._identity = DelegateIdentity::ForMember(static_cast<const void*>(base), method);
        d._state = std::make_shared<RefState<T, M C::*>>(RefState<T, M C::*>{receiver, method});
        d._thunk = &CallRef<Class, T, M C::*>;
        d._expired = &IsRefExpired<T, M C::*>;
        return d;
    }

    R Invoke(Args... args) const {
        if (_thunk == nullptr) {
            ReportEmptyDelegateInvoke();
            if constexpr (std::is_void_v<R>)
                return;
            else if constexpr (std::is_default_constructible_v<R>)
                return R{};
            else
                throw std::bad_function_call();
        }
        return _thunk(*this, std::forward<Args>(args)...);
    }

    R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }

    explicit operator bool() const { return _thunk != nullptr; }
    bool IsEmpty() const { return _thunk == nullptr; }

    // True for a weak delegate whose receiver is gone (an empty one is not expired).
    bool Expired() const { return _expired != nullptr && _expired(*this); }

    const DelegateIdentity& Identity() const { return _identity; }

    friend bool operator==(const Delegate& a, const Delegate& b) { return a._identity == b._identity; }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return a.IsEmpty(); }

private:
    using Thunk = R (*)(const Delegate&, Args&&...);

    template <class Class, class M>
    struct WeakState {
        std::weak_ptr<Class> receiver;
        M method;
    };

    template <class T, class M>
    struct RefState {
        Ref<T> receiver;
        M method;
    };

    template <class T>
    struct IsStdFunction : std::false_type {};
    template <class S>
    struct IsStdFunction<std::function<S>> : std::true_type {};

    template <class F>
    void Store(DelegateIdentity identity, F&& callable) {
        using Stored = std::decay_t<F>;
        auto state = std::make_shared<Stored>(std::forward<F>(callable));
        if constexpr (std::is_pointer_v<Stored> || IsStdFunction<Stored>::value) {
            if (!*state)
                return;
        }
        _state = std::move(state);
        _identity = identity;
        _thunk = &CallStored<Stored>;
    }

    template <class Class, class M, class T>
    static Delegate Member(T* receiver, M method) {
        Delegate d;
        if (receiver == nullptr || method == nullptr)
            return d;
        Class* base = receiver;
        d._receiver = const_cast<void*>(static_cast<const void*>(base));
        d._identity = DelegateIdentity::ForMember(static_cast<const void*>(base), method);
        d._thunk = &CallMember<Class, M>;
        return d;
    }

    static R CallFunction(const Delegate& self, Args&&... args) {
        auto function = self._identity.template Pointer<R (*)(Args...)>();
        return function(std::forward<Args>(args)...);
    }

    template <class Class, class M>
    static R CallMember(const Delegate& self, Args&&... args) {
        auto method = self._identity.template Pointer<M>();
        Class* receiver = static_cast<Class*>(self._receiver);
        return (receiver->*method)(std::forward<Args>(args)...);
    }

    template <class Stored>
    static R CallStored(const Delegate& self, Args&&... args) {
        Stored& callable = *static_cast<Stored*>(self._state.get());
        if constexpr (std::is_void_v<R>)
            std::invoke(callable, std::forward<Args>(args)...);
        else
            return std::invoke(callable, std::forward<Args>(args)...);
    }

    template <class Class, class M>
    static bool IsWeakExpired(const Delegate& self) {
        return static_cast<WeakState<Class, M>*>(self._state.get())->receiver.expired();
    }

    template <class Class, class M>
    static R CallWeak(const Delegate& self, Args&&... args) {
        auto* state = static_cast<WeakState<Class, M>*>(self._state.get());
        std::shared_ptr<Class> receiver = state->receiver.lock();
        if (!receiver) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return ((*receiver).*(state->method))(std::forward<Args>(args)...);
    }

    template <class T, class M>
    static bool IsRefExpired(const Delegate& self) {
        return !static_cast<RefState<T, M>*>(self._state.get())->receiver;
    }

    template <class Class, class T, class M>
    static R CallRef(const Delegate& self, Args&&... args) {
        auto* state = static_cast<RefState<T, M>*>(self._state.get());
        Class* receiver = state->receiver.Get();
        if (receiver == nullptr) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return (receiver->*(state->method))(std::forward<Args>(args)...);
    }

    Thunk _thunk = nullptr;
    bool (*_expired)(const Delegate&) = nullptr;
    void* _receiver = nullptr;
    // The stored callable (token delegates) or the weak receiver; shared by copies.
    std::shared_ptr<void> _state;
    DelegateIdentity _identity;
};

template <class T, class C, class R, class... Args>
    requires std::is_base_of_v<C, T>
Delegate<R(Args...)> MakeDelegate(T* receiver, R (C::*method)(Args...)) {
    return Delegate<R(Args...)>::FromMember(receiver, method);
}

template <class T, class C, class R, class... Args>
    requires std::is_base_of_v<C, T>
Delegate<R(Args...)> MakeDelegate(const T* receiver, R (C::*method)(Args...) const) {
    return Delegate<R(Args...)>::FromMember(receiver, method);
}

template <class R, class... Args>
Delegate<R(Args...)> MakeDelegate(R (*function)(Args...)) {
    return Delegate<R(Args...)>(function);
}

template <class T, class C, class R, class... Args>
    requires std::is_base_of_v<C, T>
Delegate<R(Args...)> MakeWeakDelegate(const std::shared_ptr<T>& receiver, R (C::*method)(Args...)) {
    return Delegate<R(Args...)>::FromWeakMember(receiver, method);
}

template <class T, class C, class R, class... Args>
    requires std::is_base_of_v<C, T>
Delegate<R(Args...)> MakeWeakDelegate(const std::shared_ptr<T>& receiver, R (C::*method)(Args...) const) {
    return Delegate<R(Args...)>::FromWeakMember(receiver, method);
}

// Weak on a game object or component: once it is destroyed the delegate is
// skipped. The pointer forms take the handle of a live object.
template <class T, class C, class R, class... Args>
    requires std::is_base_of_v<C, T>
Delegate<R(Args...)> MakeWeakDelegate(const Ref<T>& receiver, R (C::*method)(Args...)) {
    return Delegate<R(Args...)>::FromWeakMember(receiver, method);
}

template <class T, class C, class R, class... Args>
    requires std::is_base_of_v<C, T>
Delegate<R(Args...)> MakeWeakDelegate(const Ref<T>& receiver, R (C::*method)(Args...) const) {
    return Delegate<R(Args...)>::FromWeakMember(receiver, method);
}

template <class T, class C, class R, class... Args>
    requires(std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>)
Delegate<R(Args...)> MakeWeakDelegate(T* receiver, R (C::*method)(Args...)) {
    return Delegate<R(Args...)>::FromWeakMember(Ref<T>(receiver), method);
}

template <class T, class C, class R, class... Args>
    requires(std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>)
Delegate<R(Args...)> MakeWeakDelegate(const T* receiver, R (C::*method)(Args...) const) {
    return Delegate<R(Args...)>::FromWeakMember(Ref<const T>(receiver), method);
}

// An event list. Invoke calls a snapshot taken when it starts, so listeners may
// add or remove listeners (themselves included) without changing the current
// call. The list is copy-on-write: invoking an unchanged list allocates nothing.
// A listener that throws is logged and the rest still run. Not thread-safe.
template <class Sig>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
public:
    using Entry = Delegate<void(Args...)>;

    // Duplicates are kept and each is called; empty delegates are ignored.
    void Add(const Entry& listener) {
        if (listener)
            Mutable().push_back(listener);
    }

    // Removes the last entry equal to listener; false when there was none.
    bool Remove(const Entry& listener) {
        if (!listener || !_list)
            return false;
        for (size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i] == listener) {
                List& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    bool Contains(const Entry& listener) const {
        if (!_list)
            return false;
        for (const Entry& entry : *_list)
            if (entry == listener)
                return true;
        return false;
    }

    size_t Count() const { return _list ? _list->size() : 0; }
    bool IsEmpty() const { return Count() == 0; }
    void Clear() { _list.reset(); }

    void Invoke(Args... args) const {
        std::shared_ptr<List> snapshot = _list;
        if (!snapshot)
            return;
        for (const Entry& entry : *snapshot) {
            try {
                entry.Invoke(args...);
            } catch (...) {
                ReportDelegateException(std::current_exception());
            }
        }
    }

    void operator()(Args... args) const { Invoke(args...); }
    MulticastDelegate& operator+=(const Entry& listener) { Add(listener); return *this; }
    MulticastDelegate& operator-=(const Entry& listener) { Remove(listener); return *this; }

private:
    using List = std::vector<Entry>;

    // A list someone is still iterating (or another copy shares) is copied first.
    List& Mutable() {
        if (!_list)
            _list = std::make_shared<List>();
        else if (_list.use_count() > 1)
            _list = std::make_shared<List>(*_list);
        return *_list;
    }

    std::shared_ptr<List> _list;
};

} // namespace Engine

template <>
struct std::hash<Engine::DelegateIdentity> {
    size_t operator()(const Engine::DelegateIdentity& id) const { return id.Hash(); }
};

template <class Sig>
struct std::hash<Engine::Delegate<Sig>> {
    size_t operator()(const Engine::Delegate<Sig>& d) const { return d.Identity().Hash(); }
};

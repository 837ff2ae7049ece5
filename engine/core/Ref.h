#pragma once
// Engine::Ref<T>: a weak handle to a game object or component. It shares a
// small "alive" flag with the object instead of pointing blindly, so asking
// "does it still exist" after a destroy is safe: the handle then reads as null.
// Dereferencing a null handle throws MissingReferenceError, which the frame
// loop catches and logs like any failing hook.
#include "engine/core/Object.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const char* typeName);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object != nullptr) _alive = static_cast<const Object*>(object)->_alive;
    }
    Ref(T& object) : Ref(&object) {}
    // A part of `owner` (an interface it implements, a subobject) that lives
    // exactly as long as owner: null once owner is destroyed.
    Ref(T* part, const Object& owner) : _ptr(part) {
        if (part != nullptr) _alive = owner._alive;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _ptr(other._ptr), _alive(other._alive) {}

    T* Get() const { return _alive && *_alive ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        if (p == nullptr) ThrowMissingReference(typeid(T).name());
        return p;
    }
    T& operator*() const { return *operator->(); }

    // The same object seen as U, or null when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    void Reset() {
        _ptr = nullptr;
        _alive.reset();
    }
    // True when the handle was set and its object has since been destroyed.
    bool IsDestroyed() const { return _alive && !*_alive; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    T* _ptr = nullptr;
    std::shared_ptr<const bool> _alive;
};

} // namespace Engine

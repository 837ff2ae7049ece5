#pragma once
// The data value bound to a list item: a type-erased value with identity. Two
// ListObjects are the same object when they share one stored value, as the lists'
// selection by object asks; a value boxed twice gives two objects.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Brasswick::UI {

class ListObject {
public:
    ListObject() = default;

    // Refers to a value the caller owns through a shared pointer: its identity is the
    // pointed-to object.
    template <class T>
    static ListObject Of(std::shared_ptr<T> value) {
        ListObject object;
        if (value) {
            object._type = std::type_index(typeid(T));
            object._value = std::shared_ptr<const void>(std::move(value));
        }
        return object;
    }
    // Boxes a copy of the value (integers and other plain values): a fresh identity.
    template <class T>
    static ListObject Box(T value) {
        return Of(std::make_shared<T>(std::move(value)));
    }

    bool HasValue() const { return _value != nullptr; }
    // The value when it holds a T (exactly), else null.
    template <class T>
    const T* As() const {
        return HasValue() && _type == std::type_index(typeid(T)) ? static_cast<const T*>(_value.get()) : nullptr;
    }
    // The value, sharing ownership with the list object, when it holds a T (exactly); else null.
    template <class T>
    std::shared_ptr<T> Shared() const {
        const T* value = As<T>();
        return value != nullptr ? std::shared_ptr<T>(_value, const_cast<T*>(value)) : nullptr;
    }
    // Identity, not equality of the values.
    bool IsSameObject(const ListObject& other) const { return HasValue() && _value == other._value; }

private:
    std::shared_ptr<const void> _value;
    std::type_index _type = std::type_index(typeid(void));
};

// How a list's fill turns its elements into list objects: list objects as they are,
// shared pointers by their object, any other value boxed.
template <class E>
ListObject ToListObject(const E& element) {
    if constexpr (std::is_same_v<E, ListObject>) return element;
    else return ListObject::Box(element);
}
template <class T>
ListObject ToListObject(const std::shared_ptr<T>& element) {
    return ListObject::Of(element);
}

} // namespace Brasswick::UI

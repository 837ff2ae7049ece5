#pragma once
// Component look-ups that allocate nothing, for code that asks every frame. A component whose
// dynamic type is exactly T is recognised by a type compare; only other types pay for a
// dynamic_cast, and none do when T is final (no other type can be a T).
#include "engine/core/GameObject.h"

#include <type_traits>
#include <typeinfo>

namespace Engine {

// The component as a T, or null.
template <class T>
T* ComponentAs(Component* component) {
    static_assert(std::is_base_of_v<Component, T>, "ComponentAs needs a Component type");
    if (component == nullptr) return nullptr;
    if (typeid(*component) == typeid(T)) return static_cast<T*>(component);
    if constexpr (std::is_final_v<T>)
        return nullptr;
    else
        return dynamic_cast<T*>(component);
}

// Calls `visit(T*)` for each component of `go` that is a T, in component order. `visit` must
// not add or remove components of `go`.
template <class T, class F>
void ForEachComponent(const GameObject& go, F&& visit) {
    for (int i = 0, n = go.componentCount(); i < n; ++i)
        if (T* t = ComponentAs<T>(go.GetComponentAt(i))) visit(t);
}

} // namespace Engine

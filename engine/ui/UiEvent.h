#pragma once
// The listener list widgets expose (onClick, onValueChanged, ...). It is a
// MulticastDelegate that a copy does not share: a cloned widget starts with no
// listeners, since runtime listeners belong to whoever added them to the original.
#include "engine/core/Delegate.h"

namespace Engine {

template <class... Args>
class UiEvent : public MulticastDelegate<void(Args...)> {
public:
    using Base = MulticastDelegate<void(Args...)>;
    using Listener = typename Base::Entry;

    UiEvent() = default;
    UiEvent(const UiEvent&) : Base() {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    UiEvent(UiEvent&&) = default;
    UiEvent& operator=(UiEvent&&) = default;

    void AddListener(const Listener& listener) { this->Add(listener); }
    bool RemoveListener(const Listener& listener) { return this->Remove(listener); }
    void RemoveAllListeners() { this->Clear(); }
};

} // namespace Engine

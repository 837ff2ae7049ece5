#pragma once
// A notification list owned by one component instance (a widget's onClick and
// onValueChanged, an animator's stateChanged, a collider's contacts). It is a
// MulticastDelegate that copies do not share: a copy (Instantiate) starts with
// no listeners, as the listeners subscribed to the original, not to the copy.
// Moving hands the listeners over.
#include "engine/core/Delegate.h"

namespace Engine {

template <class Sig>
class LocalEvent;

template <class... Args>
class LocalEvent<void(Args...)> : public MulticastDelegate<void(Args...)> {
public:
    using Base = MulticastDelegate<void(Args...)>;
    using Listener = typename Base::Entry;

    LocalEvent() = default;
    LocalEvent(const LocalEvent&) : Base() {}
    LocalEvent& operator=(const LocalEvent&) { return *this; }
    LocalEvent(LocalEvent&&) = default;
    LocalEvent& operator=(LocalEvent&&) = default;

    void AddListener(const Listener& listener) { this->Add(listener); }
    bool RemoveListener(const Listener& listener) { return this->Remove(listener); }
    void RemoveAllListeners() { this->Clear(); }
};

} // namespace Engine

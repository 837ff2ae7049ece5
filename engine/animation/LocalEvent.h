#pragma once
// A notification list owned by one component instance: copies (Instantiate) start
// with no listeners, as the listeners subscribed to the original, not to the copy.
#include "engine/core/Delegate.h"

namespace Engine {

template <class Sig>
class LocalEvent : public MulticastDelegate<Sig> {
public:
    LocalEvent() = default;
    LocalEvent(const LocalEvent&) : MulticastDelegate<Sig>() {}
    LocalEvent& operator=(const LocalEvent&) { return *this; }
    using MulticastDelegate<Sig>::operator+=;
    using MulticastDelegate<Sig>::operator-=;
};

} // namespace Engine

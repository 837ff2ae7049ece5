#pragma once
// The framework finished initialising (sent once per start-up, without an
// instance, after the content has been initialised and before the clock begins
// its frame updates). Services that must run once everything is in place, such
// as the offline catch-up, start here. It carries nothing.
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/Events.h"

namespace Ticwork {

class TicworkInitializedEvent : public IEvent {
public:
    TicworkInitializedEvent() : _typesToDispatchAs(EventTypes<TicworkInitializedEvent>()) {}

    const std::vector<Engine::TypeId>& dispatchAs() const override { return _typesToDispatchAs; }
    void OnReturnToPool() override {}

private:
    std::vector<Engine::TypeId> _typesToDispatchAs;
};
ENGINE_CLASS(TicworkInitializedEvent, IEvent);

} // namespace Ticwork

#pragma once
// TEMP placeholder (replaced by the offline helper's file).
#include "engine/TypeRegistry.h"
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

#pragma once
// TEMP placeholder (replaced by the offline helper's file).
#include "engine/TypeRegistry.h"
#include "idle/Events.h"
namespace Ticwork {
class OfflineProgressEvent : public IEvent {
public:
    OfflineProgressEvent() : _t(EventTypes<OfflineProgressEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _t; }
    void OnReturnToPool() override {}
    std::vector<Engine::TypeId> _t;
};
ENGINE_CLASS(OfflineProgressEvent, IEvent);
class OfflineProgressEndEvent : public IEvent {
public:
    OfflineProgressEndEvent() : _t(EventTypes<OfflineProgressEndEvent>()) {}
    const std::vector<Engine::TypeId>& dispatchAs() const override { return _t; }
    void OnReturnToPool() override {}
    std::vector<Engine::TypeId> _t;
};
ENGINE_CLASS(OfflineProgressEndEvent, IEvent);
}

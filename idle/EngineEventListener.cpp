/*
 * Passes the engine's frame, physics, pause and quit callbacks on to handler lists held in a
 * shared EngineEvents object. The component reads the engine clock inside each timed callback, so
 * handlers receive the times as arguments.
 */
#include "idle/EngineEventListener.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace Ticwork {

void EngineEvents::RaiseUpdate(float deltaTime, float unscaledDeltaTime) const {
    _onUpdate.Invoke(deltaTime, unscaledDeltaTime);
}

void EngineEvents::RaiseLateFrame(float deltaTime, float unscaledDeltaTime) const {
    _onLateFrame.Invoke(deltaTime, unscaledDeltaTime);
}

void EngineEvents::RaisePhysicsStep(float fixedDeltaTime) const {
    _onPhysicsStep.Invoke(fixedDeltaTime);
}

void EngineEvents::RaisePauseChanged(bool paused) const {
    _onPauseChanged.Invoke(paused);
}

void EngineEvents::RaiseApplicationTerminate() const {
    _onPreOnApplicationTerminate.Invoke();
    _onApplicationTerminated.Invoke();
}

// Made at construction, so the callbacks can use _events without a null check.
EngineEventListener::EngineEventListener() : _events(std::make_shared<EngineEvents>()) {}

// Sharing the other's pointer would let two components raise the same lists, and each handler
// would run twice per frame.
EngineEventListener::EngineEventListener(const EngineEventListener& other)
    : ComponentImpl(other), IEngineEventListener(other), _events(std::make_shared<EngineEvents>()) {}

void EngineEventListener::Update() {
    _events->RaiseUpdate(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

void EngineEventListener::LateUpdate() {
    _events->RaiseLateFrame(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

void EngineEventListener::FixedUpdate() {
    _events->RaisePhysicsStep(Engine::Time::fixedDeltaTime());
}

void EngineEventListener::OnApplicationPause(bool paused) {
    _events->RaisePauseChanged(paused);
}

void EngineEventListener::OnApplicationQuit() {
    _events->RaiseApplicationTerminate();
}

// Named in templates: the framework object carries one.
ENGINE_COMPONENT(EngineEventListener);

} // namespace Ticwork

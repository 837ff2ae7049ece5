#pragma once
// The engine's per-frame, physics-step, pause and quit callbacks as handler
// lists the framework services subscribe to. Handlers are removed by value
// (same receiver and member function), and each list is called on a snapshot,
// so a handler may add or remove handlers while it runs.
//
// EngineEventListener is the component on the framework's scene object;
// EngineEvents holds the lists. Services keep the EngineEvents (events()),
// which outlives the component: once the component is gone nothing is raised
// and removing a handler is still safe.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {

// Scaled and unscaled frame time in seconds.
using OnUpdateHandler = Engine::Delegate<void(float deltaTime, float unscaledDeltaTime)>;
using LateFrameHandler = Engine::Delegate<void(float deltaTime, float unscaledDeltaTime)>;
// The fixed step length in seconds.
using PhysicsStepHandler = Engine::Delegate<void(float fixedDeltaTime)>;
using PauseChangedHandler = Engine::Delegate<void(bool paused)>;
using OnPreOnApplicationTerminateHandler = Engine::Delegate<void()>;
using OnApplicationTerminateHandler = Engine::Delegate<void()>;

class IEngineEventListener {
public:
    virtual ~IEngineEventListener() = default;

    virtual void AddOnPauseChanged(const PauseChangedHandler& handler) = 0;
    virtual void RemoveOnPauseChanged(const PauseChangedHandler& handler) = 0;
    virtual void AddOnUpdate(const OnUpdateHandler& handler) = 0;
    virtual void RemoveOnUpdate(const OnUpdateHandler& handler) = 0;
    virtual void AddOnLateFrame(const LateFrameHandler& handler) = 0;
    virtual void RemoveOnLateFrame(const LateFrameHandler& handler) = 0;
    virtual void AddOnPhysicsStep(const PhysicsStepHandler& handler) = 0;
    virtual void RemoveOnPhysicsStep(const PhysicsStepHandler& handler) = 0;
    virtual void AddOnPreOnApplicationTerminate(const OnPreOnApplicationTerminateHandler& handler) = 0;
    virtual void RemoveOnPreOnApplicationTerminate(const OnPreOnApplicationTerminateHandler& handler) = 0;
    virtual void AddOnApplicationTerminated(const OnApplicationTerminateHandler& handler) = 0;
    virtual void RemoveOnApplicationTerminated(const OnApplicationTerminateHandler& handler) = 0;
};
ENGINE_INTERFACE(IEngineEventListener);

// The six handler lists, each called in subscription order. A handler that
// throws is logged and the others still run.
class EngineEvents : public IEngineEventListener {
public:
    void AddOnPauseChanged(const PauseChangedHandler& handler) override { _onPauseChanged.Add(handler); }
    void RemoveOnPauseChanged(const PauseChangedHandler& handler) override { _onPauseChanged.Remove(handler); }
    void AddOnUpdate(const OnUpdateHandler& handler) override { _onUpdate.Add(handler); }
    void RemoveOnUpdate(const OnUpdateHandler& handler) override { _onUpdate.Remove(handler); }
    void AddOnLateFrame(const LateFrameHandler& handler) override { _onLateFrame.Add(handler); }
    void RemoveOnLateFrame(const LateFrameHandler& handler) override { _onLateFrame.Remove(handler); }
    void AddOnPhysicsStep(const PhysicsStepHandler& handler) override { _onPhysicsStep.Add(handler); }
    void RemoveOnPhysicsStep(const PhysicsStepHandler& handler) override { _onPhysicsStep.Remove(handler); }
    void AddOnPreOnApplicationTerminate(const OnPreOnApplicationTerminateHandler& handler) override {
        _onPreOnApplicationTerminate.Add(handler);
    }
    void RemoveOnPreOnApplicationTerminate(const OnPreOnApplicationTerminateHandler& handler) override {
        _onPreOnApplicationTerminate.Remove(handler);
    }
    void AddOnApplicationTerminated(const OnApplicationTerminateHandler& handler) override {
        _onApplicationTerminated.Add(handler);
    }
    void RemoveOnApplicationTerminated(const OnApplicationTerminateHandler& handler) override {
        _onApplicationTerminated.Remove(handler);
    }

    void RaiseUpdate(float deltaTime, float unscaledDeltaTime) const;
    void RaiseLateFrame(float deltaTime, float unscaledDeltaTime) const;
    void RaisePhysicsStep(float fixedDeltaTime) const;
    void RaisePauseChanged(bool paused) const;
    // Every pre-terminate handler, then every terminate handler.
    void RaiseApplicationTerminate() const;

    size_t UpdateHandlerCount() const { return _onUpdate.Count(); }
    size_t PauseHandlerCount() const { return _onPauseChanged.Count(); }
    size_t TerminateHandlerCount() const {
        return _onPreOnApplicationTerminate.Count() + _onApplicationTerminated.Count();
    }

private:
    Engine::MulticastDelegate<void(float, float)> _onUpdate;
    Engine::MulticastDelegate<void(float, float)> _onLateFrame;
    Engine::MulticastDelegate<void(float)> _onPhysicsStep;
    Engine::MulticastDelegate<void(bool)> _onPauseChanged;
    Engine::MulticastDelegate<void()> _onPreOnApplicationTerminate;
    Engine::MulticastDelegate<void()> _onApplicationTerminated;
};
ENGINE_CLASS(EngineEvents, IEngineEventListener);

class EngineEventListener : public Engine::ComponentImpl<EngineEventListener>, public IEngineEventListener {
public:
    EngineEventListener();
    // A copy (Instantiate) starts with empty lists of its own.
    EngineEventListener(const EngineEventListener& other);

    // The lists, for services to keep beyond the component's life.
    std::shared_ptr<EngineEvents> events() const { return _events; }

    void AddOnPauseChanged(const PauseChangedHandler& handler) override { _events->AddOnPauseChanged(handler); }
    void RemoveOnPauseChanged(const PauseChangedHandler& handler) override { _events->RemoveOnPauseChanged(handler); }
    void AddOnUpdate(const OnUpdateHandler& handler) override { _events->AddOnUpdate(handler); }
    void RemoveOnUpdate(const OnUpdateHandler& handler) override { _events->RemoveOnUpdate(handler); }
    void AddOnLateFrame(const LateFrameHandler& handler) override { _events->AddOnLateFrame(handler); }
    void RemoveOnLateFrame(const LateFrameHandler& handler) override { _events->RemoveOnLateFrame(handler); }
    void AddOnPhysicsStep(const PhysicsStepHandler& handler) override { _events->AddOnPhysicsStep(handler); }
    void RemoveOnPhysicsStep(const PhysicsStepHandler& handler) override { _events->RemoveOnPhysicsStep(handler); }
    void AddOnPreOnApplicationTerminate(const OnPreOnApplicationTerminateHandler& handler) override {
        _events->AddOnPreOnApplicationTerminate(handler);
    }
    void RemoveOnPreOnApplicationTerminate(const OnPreOnApplicationTerminateHandler& handler) override {
        _events->RemoveOnPreOnApplicationTerminate(handler);
    }
    void AddOnApplicationTerminated(const OnApplicationTerminateHandler& handler) override {
        _events->AddOnApplicationTerminated(handler);
    }
    void RemoveOnApplicationTerminated(const OnApplicationTerminateHandler& handler) override {
        _events->RemoveOnApplicationTerminated(handler);
    }

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::shared_ptr<EngineEvents> _events;
};
ENGINE_CLASS(EngineEventListener, IEngineEventListener);

} // namespace Ticwork

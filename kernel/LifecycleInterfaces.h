#pragma once
// The container's life-cycle roles. A bound object is put into the list of
// every role it implements when it is bound, so each pass runs in bind order.
// IPausable and IAsyncPausable share the name Pause with different results:
// a class implements one of them, not both.
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    // Started for every implementer in bind order, then awaited together.
    virtual Engine::Task<void> Initialize() = 0;
};
ENGINE_INTERFACE(IInitializable);

class ITickable {
public:
    virtual ~ITickable() = default;
    // Every frame, once every initialisation finished.
    virtual void Tick() = 0;
};
ENGINE_INTERFACE(ITickable);

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    // Every frame after all updates, once initialised.
    virtual void LateTick() = 0;
};
ENGINE_INTERFACE(ILateTickable);

class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    // Every fixed physics step, once initialised.
    virtual void FixedTick() = 0;
};
ENGINE_INTERFACE(IFixedTickable);

class IPausable {
public:
    virtual ~IPausable() = default;
    // true when the application is paused, false when it resumes.
    virtual void Pause(bool pause) = 0;
};
ENGINE_INTERFACE(IPausable);

class IAsyncPausable {
public:
    virtual ~IAsyncPausable() = default;
    // After every IPausable of the same notification, awaited one by one.
    virtual Engine::Task<void> Pause(bool pause) = 0;
};
ENGINE_INTERFACE(IAsyncPausable);

class IDisposable {
public:
    virtual ~IDisposable() = default;
    // On application quit or when the container goes; once per service.
    virtual void Dispose() = 0;
};
ENGINE_INTERFACE(IDisposable);

} // namespace Brasswick::Core

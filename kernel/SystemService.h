#pragma once
// Keeps the engine's target frame rate within the framework tuning's bounds,
// and keeps the engine log on in every build.
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class SystemService : public IInitializable {
public:
    // The default frame rate; the engine log on exactly in development builds.
    Engine::Task<void> Initialize() override;

    // `target` clamped to [MinTargetFrameRate, MaxTargetFrameRate] of the
    // running GameplayConfigBase, read anew on every call. Without one
    // (nothing bound yet) it throws NullReferenceException.
    void SetTargetFrameRate(int target);
    void SetTargetFrameRateToDefault();
    // A load runs its frames back to back while `unpaced`, and at the target rate again after.
    void SetUnpaced(bool unpaced);
};
ENGINE_CLASS(SystemService, IInitializable);

} // namespace Brasswick::Core

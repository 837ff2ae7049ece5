#include "kernel/SystemService.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/FramePacing.h"
#include "engine/core/Runtime.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/Exceptions.h"
#include "kernel/GameplayConfigBase.h"

namespace Brasswick::Core {

namespace {

std::shared_ptr<const GameplayConfigBase> RequireConfig() {
    std::shared_ptr<const GameplayConfigBase> config = GameplayConfigBase::Instance();
    if (!config)
        throw NullReferenceException("[SystemService] No GameplayConfigBase: the configuration service is not running");
    return config;
}

} // namespace

Engine::Task<void> SystemService::Initialize() {
    SetTargetFrameRateToDefault();
    // The log stays on in a release build too: it is all there is to read when something went
    // wrong on a player's machine, and it is short (the boot's steps, then what happens). What
    // only a development build writes (the start-up benchmarks, the developer tools) is its
    // own switch.
    Engine::Log::SetEnabled(true);
    return Engine::Task<void>::CompletedTask();
}

void SystemService::SetTargetFrameRate(int target) {
    std::shared_ptr<const GameplayConfigBase> config = RequireConfig();
    // Not std::clamp: bounds authored the wrong way round must not be undefined behaviour.
    const int min = config->MinTargetFrameRate;
    const int max = config->MaxTargetFrameRate;
    const int rate = target < min ? min : (target > max ? max : target);
    Engine::Runtime::Instance().SetTargetFrameRate(rate);
}

void SystemService::SetTargetFrameRateToDefault() {
    SetTargetFrameRate(RequireConfig()->DefaultTargetFrameRate);
}

void SystemService::SetUnpaced(bool unpaced) { Engine::FramePacing::SetUnpaced(unpaced); }

} // namespace Brasswick::Core

#pragma once
// The framework clock on the kernel's trusted clock: the time the backend
// reported plus the real time since start-up, instead of the device clock.
// Timestamps, timers and the offline catch-up (which reads systemTimestamp)
// all follow it. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/TimerService.h"

namespace Ticwork::Cindervale {

class CindervaleTimerService : public TimerService {
public:
    // The framework clock starts at the trusted now.
    explicit CindervaleTimerService(std::shared_ptr<IEngineEventListener> engineEventListener);

    Engine::DateTime systemTime() const override;
    int64_t systemTimestamp() const override;
};
ENGINE_CLASS(CindervaleTimerService, TimerService);

} // namespace Ticwork::Cindervale

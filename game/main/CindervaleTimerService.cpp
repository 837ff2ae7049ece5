#include "game/main/CindervaleTimerService.h"

#include "idle/TimerUtil.h"
#include "kernel/DateTimeUtility.h"

namespace Ticwork::Cindervale {

CindervaleTimerService::CindervaleTimerService(std::shared_ptr<IEngineEventListener> engineEventListener)
    : TimerService(std::move(engineEventListener)) {
    // The base started on the device clock: its constructor cannot reach this override.
    SetTime(systemTimestamp());
}

Engine::DateTime CindervaleTimerService::systemTime() const { return Brasswick::Core::DateTimeUtility::GetUtcTime(); }

int64_t CindervaleTimerService::systemTimestamp() const { return TimerUtil::ToTimestamp(systemTime()); }

} // namespace Ticwork::Cindervale

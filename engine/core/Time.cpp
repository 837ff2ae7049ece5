/*
 * Reads the system clocks behind one replaceable source and advances the static frame readings,
 * where Begin starts a frame and Reset restores the starting values.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace Engine {

int64_t SystemClockSource::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClockSource::MonotonicMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::shared_ptr<IClockSource>& SourceSlot() {
    static std::shared_ptr<IClockSource> source = std::make_shared<SystemClockSource>();
    return source;
}
} // namespace

IClockSource& Clock::Source() { return *SourceSlot(); }

void Clock::SetSource(std::shared_ptr<IClockSource> source) {
    // Null puts the system clocks back, so the slot stays filled and Source() can dereference it
    // unchecked.
    SourceSlot() = source ? std::move(source) : std::make_shared<SystemClockSource>();
}

void Time::Frame::Begin(float unscaledDelta) {
    _unscaledDeltaTime = unscaledDelta;
    // At a time scale of 0.5, an unscaled 0.02 s gives 0.01 s here, and _time grows by that
    // amount.
    _deltaTime = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Frame::Reset() {
    _deltaTime = 0;
    _unscaledDeltaTime = 0;
    _timeScale = 1;
    _fixedDeltaTime = 0.02f;
    _frameCount = 0;
    _time = 0;
    _unscaledTime = 0;
    _inFixedStep = false;
}

} // namespace Engine

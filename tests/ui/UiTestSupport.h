#pragma once
// What the UI tests share: the stepped runtime and a few object helpers.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <cstdint>
#include <string>

namespace UiTests {

class SteppedRuntime {
public:
    SteppedRuntime() { Engine::Runtime::Instance().UseSteppedClock(); }
    ~SteppedRuntime() { Engine::Runtime::Instance().Shutdown(); }
    SteppedRuntime(const SteppedRuntime&) = delete;
    SteppedRuntime& operator=(const SteppedRuntime&) = delete;

    void Step(int64_t ms) { Engine::Runtime::Instance().Step(ms); }
    // `frames` frames of `ms` each.
    void Frames(int frames, int64_t ms = 16) {
        for (int i = 0; i < frames; ++i) Step(ms);
    }
};

} // namespace UiTests

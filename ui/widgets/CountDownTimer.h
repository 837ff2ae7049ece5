#pragma once
// A countdown advanced in the engine's fixed time step: it completes on the first
// step that takes its remaining time below 0, calls back once and, when asked,
// destroys its object. A frame may run several fixed steps or none, so completion
// comes at fixed-step resolution.
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

#include <functional>

namespace Brasswick::UI {

class CountDownTimer : public Engine::ComponentImpl<CountDownTimer> {
public:
    float Duration = 1;
    // -1 while idle; negative again once done, until the next start.
    float RemainingTime = -1;
    std::function<void()> CountdownComplete;
    bool DestroyOnComplete = false;
    bool Active = false;
    // Advance by the real time of a fixed step rather than its game time.
    bool UseUnscaledTime = false;

    void StartTimer();
    // Back to idle; no callback.
    void StopTimer();
    // Pausing keeps the remaining time.
    void SetPause(bool paused) { Active = !paused; }
    void FixedUpdate() override;

    ENGINE_JSON_BASE(CountDownTimer, Duration, DestroyOnComplete, UseUnscaledTime)

private:
    void Advance(float delta);
};

} // namespace Brasswick::UI

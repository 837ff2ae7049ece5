/*
 * StartTimer arms the countdown, FixedUpdate feeds it steps while it is active, and Advance
 * finishes it.
 */
#include "ui/widgets/CountDownTimer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Brasswick::UI {

void CountDownTimer::StartTimer() {
    RemainingTime = Duration;
    Active = true;
}

void CountDownTimer::StopTimer() {
    RemainingTime = -1;
    Active = false;
}

void CountDownTimer::FixedUpdate() {
    if (RemainingTime >= 0 && Active)
        Advance(UseUnscaledTime ? Engine::Time::fixedUnscaledDeltaTime() : Engine::Time::fixedDeltaTime());
}

void CountDownTimer::Advance(float delta) {
    RemainingTime -= delta;
    // Exactly 0 still counts as running: a Duration of 1 with steps of 0.25 completes on the fifth
    // step.
    if (RemainingTime >= 0) return;
    // Cleared before the callback, so a callback may call StartTimer again.
    Active = false;
    if (CountdownComplete) CountdownComplete();
    if (DestroyOnComplete) Engine::Object::Destroy(gameObject());
}

ENGINE_COMPONENT(CountDownTimer);

} // namespace Brasswick::UI

/*
 * Sets two timers at start, one launching the fade routine and one loading the next scene. The
 * load runs on its own timer and does not wait for the fade routine to end.
 */
#include "ui/core/FadeWithDelay.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace Brasswick::UI {

void FadeWithDelay::Start() {
    Invoke([this] { StartFade(); }, StartDelay);
    // With StartDelay 1 and FadeDuration 2, the scene loads 3 seconds after Start.
    Invoke([this] { LoadNextScene(); }, StartDelay + FadeDuration);
}

void FadeWithDelay::StartFade() { StartRoutine(Fade()); }

Engine::Task<void> FadeWithDelay::Fade() {
    for (float t = FadeDuration; t >= 0; t -= Engine::Time::deltaTime()) {
        if (Engine::Image* target = image.Get()) target->SetColor(Engine::Color(1, 1, 1, t));
        co_await Engine::NextFrame(RoutineToken());
    }
}

void FadeWithDelay::LoadNextScene() { Engine::SceneManager::LoadScene(Scene); }

ENGINE_COMPONENT(FadeWithDelay);

} // namespace Brasswick::UI

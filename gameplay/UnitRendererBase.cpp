/*
 * Controls how a unit looks: its renderer colour, alpha fades, particle speed and random colour
 * choice. Initialize finds the renderer the other methods work on, and most of them quietly do
 * nothing without it. PrimaryColour is the source for fades, while SetUnitColor writes straight to
 * the renderer, so a running fade overwrites it at its next step.
 */
#include "gameplay/UnitRendererBase.h"

#include <algorithm>

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/RandomService.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Objects {

void UnitRendererBase::DeclareInjectedFields(InjectedFields<UnitRendererBase>& fields) {
    fields.Inject("randomService", &UnitRendererBase::randomService, {.isPrivate = true, .optional = true});
}

void UnitRendererBase::Initialize(bool isPreview) {
    Utilities::ResolveDependencies(this, false);
    unitRenderer = Engine::Ref<Engine::Renderer>(GetComponentInChildren<Engine::Renderer>(true));
    if (!PrimaryMaterial) PrimaryMaterial = unitRenderer;
    actionEffectInstances.clear();
    for (auto* effect : GetComponentsInChildren<::Cindervale::ActionEffectInstance>(true))
        actionEffectInstances.emplace_back(effect);
    if (isPreview && RootParticleSystem) RootParticleSystem->gameObject()->SetActive(false);
    // Read once as the base for UpdateParticleSpeed; a later change made directly to the effect's
    // start speed is lost at the next such call.
    if (RootParticleSystem) speedParticleEmitSpeed = RootParticleSystem->_startSpeed;
}

Engine::Color UnitRendererBase::UnitColor() const {
    const Engine::Renderer* renderer = unitRenderer.Get();
    return renderer != nullptr ? renderer->color() : Engine::Color::white();
}

void UnitRendererBase::SetUnitColor(const Engine::Color& colour) {
    if (Engine::Renderer* renderer = unitRenderer.Get()) renderer->SetColor(colour);
}

void UnitRendererBase::SetMaterial(Engine::Renderer* material) {
    if (!unitRenderer || material == nullptr) return;
    // The primary material follows only if it was the first renderer; one the template set
    // separately is kept. The comparison must come before unitRenderer changes below.
    if (PrimaryMaterial == unitRenderer) PrimaryMaterial = Engine::Ref<Engine::Renderer>(material);
    unitRenderer = Engine::Ref<Engine::Renderer>(material);
}

void UnitRendererBase::EnableRendering(bool enable) {
    if (Engine::Renderer* renderer = unitRenderer.Get()) renderer->SetEnabled(enable);
}

void UnitRendererBase::FadeIn(FadeCallback onComplete) {
    // On an inactive object no routine starts and onComplete is not called, so callers must not
    // rely on it there.
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(Fade(0, 1, FadeInDuration, std::move(onComplete)));
}

void UnitRendererBase::FadeOut(FadeCallback onComplete) {
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(Fade(1, 0, FadeOutDuration, std::move(onComplete)));
}

Engine::Task<void> UnitRendererBase::Fade(float from, float to, float duration, FadeCallback onComplete) {
    if (!PrimaryMaterial) co_return;
    Engine::Color colour = PrimaryColour;
    colour.a = from;
    PrimaryMaterial->SetColor(colour);
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        // Fetched again each frame because the renderer may be destroyed between frames; the fade
        // then still runs out its time and calls onComplete.
        if (Engine::Renderer* material = PrimaryMaterial.Get()) {
            Engine::Color step = PrimaryColour;
            // The clamp makes the last step land exactly on `to` even when a long frame
            // overshoots. Fading 1 to 0 over 1 second, 0.25 seconds in gives alpha 0.75.
            step.a = from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f);
            material->SetColor(step);
        }
        co_await Engine::NextFrame();
    }
    if (onComplete) onComplete(*this);
}

void UnitRendererBase::UpdateParticleSpeed(float multiplier) {
    // With a speed of 10 and a multiplier of 0.5, the first call gives 15 and the second 22.5.
    speedParticleEmitSpeed += speedParticleEmitSpeed * multiplier;
    if (RootParticleSystem) RootParticleSystem->_startSpeed = speedParticleEmitSpeed;
}

// Changes only PrimaryColour; the renderer shows the choice once a fade writes it.
void UnitRendererBase::AssignUnitColor(const std::vector<Engine::Color>& colours) {
    if (colours.empty()) return;
    if (randomService)
        PrimaryColour = randomService->RandomValue(colours);
    else
        PrimaryColour = colours[static_cast<size_t>(Engine::Random::Shared().Range(0, static_cast<int>(colours.size())))];
}

ENGINE_COMPONENT(UnitRenderer);

} // namespace Brasswick::Core::Objects

#include "stage/PedestalInstance.h"

#include "engine/core/GameObject.h"
#include "gameplay/GameplayTuning.h"
#include "kernel/DiContainer.h"

namespace Cindervale {

namespace {
constexpr const char* kHoverName = "HoverTransform";
constexpr float kLandingEffectSeconds = 4.0f;
} // namespace

void PedestalInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<PedestalInstance>& fields) {
    fields.Inject("renderingService", &PedestalInstance::renderingService, {.isPrivate = true, .optional = true});
}

void PedestalInstance::Awake() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
    CreateHoverTransform();
}

Engine::Transform* PedestalInstance::HoverTransform() {
    if (!hoverTransform) CreateHoverTransform();
    return hoverTransform.Get();
}

void PedestalInstance::CreateHoverTransform() {
    if (!hoverTransform) {
        // A copied pedestal brings its hover point along as a child.
        if (Engine::Transform* existing = transform()->Find(kHoverName))
            hoverTransform = Engine::Ref<Engine::Transform>(existing);
        else
            hoverTransform = Engine::Ref<Engine::Transform>(
                Engine::GameObject::Create(kHoverName, transform())->transform());
    }
    Engine::Vector3 local = hoverTransform->localPosition();
    local.y = Brasswick::Core::GameplayTuning::Config().YHeightOffPedestalForHover;
    hoverTransform->SetLocalPosition(local);
}

void PedestalInstance::SetHoverHeight(float y) { HoverTransform()->SetLocalPosition({0, y, 0}); }

void PedestalInstance::TriggerLandingFX() {
    if (!renderingService) return;
    renderingService->RequestSpawnParticle(transform()->position(), LandingParticleType, kLandingEffectSeconds,
                                           transform(), false);
}

ENGINE_COMPONENT(PedestalInstance);

} // namespace Cindervale

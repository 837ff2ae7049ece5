/*
 * Shifts an object by a scaled share of the camera's movement. Start-up resolves the service if it
 * is missing, then registration takes the camera from the choreographer and hands the object to
 * the active level. The per-frame update retries that registration while no camera is held.
 */
#include "gameplay/ParallaxObject.h"

#include "gameplay/GameplayService.h"
#include "gameplay/LevelInstanceBase.h"
#include "kernel/DiContainer.h"

#include "engine/core/Transform.h"

namespace Brasswick::Core::Rendering {

void ParallaxObject::DeclareInjectedFields(InjectedFields<ParallaxObject>& fields) {
    fields.Inject("gameplayService", &ParallaxObject::gameplayService);
}

void ParallaxObject::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    // A service set beforehand is kept, since the container is asked only when the field is empty.
    if (DiContainer::Instance() != nullptr && !gameplayService) DiContainer::ResolveDependencies(this, true);
    RegisterSelf();
}

void ParallaxObject::RegisterSelf() {
    GameplayService* service = gameplayService.Get();
    GameplayChoreographerBase* choreographer = service != nullptr ? service->Choreographer.Get() : nullptr;
    if (choreographer == nullptr || !choreographer->ActiveLevel) return;
    GameplayCamera = choreographer->GameplayCamera;
    choreographer->ActiveLevel->RegisterParallaxObject(*this);
}

void ParallaxObject::UpdateObject() {
    if (!GameplayCamera) RegisterSelf();
    const GameplayCameraBase* camera = GameplayCamera.Get();
    if (camera == nullptr) return;
    // With axis x, multiplier 0.5 and a camera step of (2, 1), the object moves by (1, 0).
    const float dx = MovementAxis == eAxis::y ? 0.0f : camera->DeltaMovement.x;
    const float dy = MovementAxis == eAxis::x ? 0.0f : camera->DeltaMovement.y;
    Engine::Transform* t = transform();
    t->SetPosition(t->position() + Engine::Vector3(dx, dy, 0) * CameraMovementMultiplier);
}

ENGINE_COMPONENT(ParallaxObject);

} // namespace Brasswick::Core::Rendering

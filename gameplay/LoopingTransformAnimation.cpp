/*
 * Swings scale and position by the sine of one shared phase and turns the object a little further
 * each frame. OnFirstFrame records the starting pose and must run before Update, which builds on
 * it.
 */
#include "gameplay/LoopingTransformAnimation.h"

#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Brasswick::Core::Gameplay {

void LoopingTransformAnimation::DeclareInjectedFields(InjectedFields<LoopingTransformAnimation>& fields) {
    fields.Inject("gameplayService", &LoopingTransformAnimation::gameplayService, {.optional = true});
}

void LoopingTransformAnimation::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    // A service already given through SetGameplayService is kept.
    if (DiContainer::Instance() != nullptr && !gameplayService) DiContainer::ResolveDependencies(this, false);
    _startScale = transform()->localScale();
    _startPosition = transform()->position();
    _startRotation = transform()->rotation();
    _additiveRotation = Engine::Quaternion::Euler(AdditiveRotation);
}

void LoopingTransformAnimation::Update() {
    if (Pause || (gameplayService && gameplayService->IsPaused())) return;
    const float dt = Engine::Time::deltaTime();
    _previousTime += AnimationSpeed * dt;
    const float s = std::sin(_previousTime);
    Engine::Transform* t = transform();
    // Worked out from the start scale, not the current one, so the swing can't drift.
    if (UseScale) t->SetLocalScale(_startScale + ScaleOffset * s);
    if (UseRotation) {
        const Engine::Quaternion current = t->rotation();
        // Builds on the current rotation instead: with a frame of 0.02 s and RotationSpeed 1 it
        // goes 2% of the way to one more AdditiveRotation. Blending shortens a quaternion, hence
        // the normalising.
        t->SetRotation(Engine::Quaternion::Lerp(current, current * _additiveRotation, dt * RotationSpeed).normalized());
    }
    if (UsePosition) {
        const Engine::Vector3 position = t->position();
        // Depth is read back each frame, so other code may move the object in z.
        t->SetPosition({_startPosition.x + TargetOffset.x * s, _startPosition.y + TargetOffset.y * s, position.z});
    }
}

ENGINE_COMPONENT(LoopingTransformAnimation);

} // namespace Brasswick::Core::Gameplay

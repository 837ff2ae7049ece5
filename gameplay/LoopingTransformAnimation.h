#pragma once
// Moves, scales and turns its object in a sine loop on game time: the phase grows by
// AnimationSpeed radians per second; the scale swings by ScaleOffset and the position by
// TargetOffset (x and y) around where they were at start; the rotation keeps turning by
// AdditiveRotation at RotationSpeed. Stands still while Pause is set or gameplay is paused.
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace Brasswick::Core {
class GameplayService;
}

namespace Brasswick::Core::Gameplay {

class LoopingTransformAnimation : public Engine::ComponentImpl<LoopingTransformAnimation, Core::BaseBehaviour> {
public:
    float AnimationSpeed = 10;
    bool UseScale = false;
    Engine::Vector3 ScaleOffset = Engine::Vector3::one();
    bool UsePosition = false;
    Engine::Vector3 TargetOffset;
    bool UseRotation = false;
    // Euler degrees.
    Engine::Vector3 AdditiveRotation;
    float RotationSpeed = 1;
    bool Pause = false;

    ENGINE_JSON_BASE(LoopingTransformAnimation, AnimationSpeed, UseScale, ScaleOffset, UsePosition, TargetOffset,
                     UseRotation, AdditiveRotation, RotationSpeed, Pause)

    void OnFirstFrame() override;
    void Update() override;
    float Phase() const { return _previousTime; }

    static void DeclareInjectedFields(InjectedFields<LoopingTransformAnimation>& fields);
    // For composition without a container.
    void SetGameplayService(Engine::Ref<GameplayService> service) { gameplayService = std::move(service); }

private:
    Engine::Vector3 _startScale = Engine::Vector3::one();
    Engine::Vector3 _startPosition;
    Engine::Quaternion _startRotation;
    Engine::Quaternion _additiveRotation;
    float _previousTime = 0;
    Engine::Ref<GameplayService> gameplayService;
};
ENGINE_CLASS(LoopingTransformAnimation, Core::BaseBehaviour);

} // namespace Brasswick::Core::Gameplay

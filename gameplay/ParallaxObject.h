#pragma once
// A parallax layer: each frame it moves by the gameplay camera's movement of that frame on
// its axis, times a multiplier (0.5 follows the camera half way, so it seems farther away).
// It registers itself with the active level at start; the level moves it every frame.
#include "gameplay/GameplayCameraBase.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace Brasswick::Core {
class GameplayService;
}

namespace Brasswick::Core::Rendering {

class ParallaxObject : public Engine::ComponentImpl<ParallaxObject, Core::BaseBehaviour> {
public:
    enum class eAxis : int32_t { x = 0, y = 1, both = 2 };

    eAxis MovementAxis = eAxis::x;
    float CameraMovementMultiplier = 0;
    Engine::Ref<GameplayCameraBase> GameplayCamera;

    ENGINE_JSON_BASE(ParallaxObject, MovementAxis, CameraMovementMultiplier)

    void OnFirstFrame() override;
    // With an active level: takes the choreographer's gameplay camera and registers with the level.
    void RegisterSelf();
    // One frame's parallax step; without a camera it tries to register first.
    void UpdateObject();

    static void DeclareInjectedFields(InjectedFields<ParallaxObject>& fields);
    // For composition without a container.
    void SetGameplayService(Engine::Ref<GameplayService> service) { gameplayService = std::move(service); }

private:
    Engine::Ref<GameplayService> gameplayService;
};
ENGINE_CLASS(ParallaxObject, Core::BaseBehaviour);

} // namespace Brasswick::Core::Rendering

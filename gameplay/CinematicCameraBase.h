#pragma once
// Plays the animation, shake and zoom of a camera shot on a camera. The level
// choreographer advances the shot's time; this component turns it into the
// zoom every late step.
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "kernel/ChoreographyEvent.h"
#include "kernel/ShakeableTransform.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

class CinematicCameraBase : public Engine::ComponentImpl<CinematicCameraBase, BaseBehaviour> {
public:
    Engine::Ref<Engine::Camera> Camera;
    float CalculatedDefaultOrthoSize = 5.0f;

    // Finds its camera, animator and shake on its object and takes the default
    // orthographic size from the tuning asset's aspect-ratio curve.
    void Initialize();
    // The shot's zoom, then its shake on top of where the camera was just moved.
    void LateUpdateCamera();
    // Takes back the shake's offset so the camera moves from its own place.
    void RemoveShake();
    void PlayCustomCamera(std::shared_ptr<ChoreographyEvent> shot);
    void EndCustomCamera();
    // Default size, no shot, no shake, the animator back at its default pose.
    void Reset();

    const std::shared_ptr<ChoreographyEvent>& ActiveShot() const { return _activeShot; }
    // The orthographic size a shot zooms to.
    float TargetZoom(const ChoreographyEvent& shot) const { return CalculatedDefaultOrthoSize * shot.CameraZoom; }

    ENGINE_JSON_BASE(CinematicCameraBase, Camera)

private:
    std::shared_ptr<ChoreographyEvent> _activeShot;
    Engine::Ref<Engine::Animator> _cameraAnimator;
    Engine::Ref<ShakeableTransform> _shakeableTransform;
};
ENGINE_CLASS(CinematicCameraBase, BaseBehaviour);

} // namespace Brasswick::Core

/*
 * Applies a camera shot in two stages: PlayCustomCamera does what happens at once (animation
 * trigger, shake stress, a zoom without lerp), and LateUpdateCamera then drives zoom and shake for
 * as long as the shot is active. Initialize has to come first, since it finds the animator and the
 * shake and settles the default size on which zoom targets and Reset are based. A missing camera,
 * animator or shake component just drops its part of the shot.
 */
#include "gameplay/CinematicCameraBase.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameplayTuning.h"

namespace Brasswick::Core {

namespace {
constexpr float kZoomTolerance = 0.0001f;
}

void CinematicCameraBase::Initialize() {
    if (!Camera) Camera = gameObject()->GetComponent<Engine::Camera>();
    _cameraAnimator = gameObject()->GetComponent<Engine::Animator>();
    _shakeableTransform = gameObject()->GetComponent<ShakeableTransform>();
    const float current = Camera ? Camera->orthographicSize() : CalculatedDefaultOrthoSize;
    CalculatedDefaultOrthoSize =
        GameplayTuning::OrthoSizeForAspect(Camera ? Camera->aspect() : 1.0f, current);
}

void CinematicCameraBase::PlayCustomCamera(std::shared_ptr<ChoreographyEvent> shot) {
    _activeShot = std::move(shot);
    // A null shot clears the active one without resetting zoom, shake or animator.
    if (!_activeShot) return;
    const ChoreographyEvent& s = *_activeShot;
    if (!s.CameraAnimationName.empty() && _cameraAnimator) {
        // EndCustomCamera switches the animator off, so it has to be enabled again before the next
        // shot's trigger.
        _cameraAnimator->SetEnabled(true);
        Engine::Log::Info("Play Camera anim: " + s.CameraAnimationName);
        _cameraAnimator->SetTrigger(s.CameraAnimationName);
    }
    if (s.UseShake && _shakeableTransform)
        _shakeableTransform->InduceStress(s.MaximumStress, s.ShakeParams.value_or(ShakeableTransform::ShakeableTransformParams{}));
    if (s.UseZoom && !s.LerpZoom && Camera) {
        const float target = TargetZoom(s);
        if (std::fabs(Camera->orthographicSize() - target) >= kZoomTolerance) Camera->SetOrthographicSize(target);
    }
}

void CinematicCameraBase::LateUpdateCamera() {
    if (!_activeShot) return;
    const ChoreographyEvent& s = *_activeShot;
    if (s.UseZoom && Camera) {
        const float target = TargetZoom(s);
        if (std::fabs(Camera->orthographicSize() - target) >= kZoomTolerance) {
            // CameraStartZoom is used as an orthographic size, while CameraZoom is a factor on the
            // default size. With default 5, start 5, zoom 0.8 and 0.5 s of a 2 s shot gone, the
            // target is 4, the fraction 0.25 and the size 4.75. A duration of 0 or less goes
            // straight to the target.
            const float fraction = s.Duration > 0 ? Engine::Mathf::Clamp01(s.ActiveDuration / s.Duration) : 1.0f;
            Camera->SetOrthographicSize(Engine::Mathf::Lerp(s.CameraStartZoom, target, fraction));
        }
    }
    if (_shakeableTransform) _shakeableTransform->UpdateShake();
}

void CinematicCameraBase::RemoveShake() {
    if (_shakeableTransform) _shakeableTransform->RemoveShake();
}

void CinematicCameraBase::EndCustomCamera() {
    Engine::Log::Info("End Camera");
    if (_cameraAnimator && _cameraAnimator->enabled()) _cameraAnimator->SetEnabled(false);
    Reset();
}

void CinematicCameraBase::Reset() {
    if (Camera) Camera->SetOrthographicSize(CalculatedDefaultOrthoSize);
    if (_cameraAnimator) _cameraAnimator->Rebind();
    if (_shakeableTransform) _shakeableTransform->StopShake();
    _activeShot.reset();
}

ENGINE_COMPONENT(CinematicCameraBase);

} // namespace Brasswick::Core

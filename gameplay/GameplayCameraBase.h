#pragma once
// A framework camera of the level choreographer: moves its engine camera
// toward a point every late step with a speed limit, measures its own
// velocity, takes its default orthographic size from the screen's aspect
// ratio and fades its background colour. A cinematic camera on it plays shots.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "gameplay/CinematicCameraBase.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class GameplayService;
namespace Objects {
class UnitInstanceBase;
}

class GameplayCameraBase : public Engine::ComponentImpl<GameplayCameraBase, BaseBehaviour> {
public:
    float MaxMoveSpeed = 1.0f;
    Engine::Ref<CinematicCameraBase> CinematicCamera;
    Engine::Ref<Engine::Camera> Camera;
    // Every unit in the loaded scenes when the camera initialised.
    std::vector<Engine::Ref<Objects::UnitInstanceBase>> TrackedUnits;
    float CameraRotationSpeed = 1.0f;
    bool FocusOnObjects = false;
    Engine::Vector3 CurrentVelocity;
    Engine::Vector3 DeltaMovement;
    float CalculatedDefaultOrthoSize = 5.0f;
    float InitialOrthoSize = 5.0f;

    virtual void Initialize();
    virtual bool IsInMotion() const;
    // The position of this late step, moving toward `center`.
    virtual Engine::Vector3 CalculateNextPosition(Engine::Vector3 center);
    virtual Engine::Quaternion CalculateNextRotation();

    void UpdateCamera();
    void ResetToDefaultMoveSpeed();
    void SetMoveSpeed(float speed) { MaxMoveSpeed = speed; }
    void SetZoomPctOfDefault(float pct);
    float CalculatedOrthoChangeRatio() const { return InitialOrthoSize / CalculatedDefaultOrthoSize; }
    void SetBackgroundColour(Engine::Color colour);

    static void DeclareInjectedFields(InjectedFields<GameplayCameraBase>& fields);

    ENGINE_JSON_BASE(GameplayCameraBase, CinematicCamera, CameraRotationSpeed, FocusOnObjects)

protected:
    // The first tracked unit that still exists, or null.
    Objects::UnitInstanceBase* FirstTrackedUnit() const;
    // Critically damped approach toward `goal` over this frame, at most `maxSpeed`;
    // the camera stays put on a frame of no time.
    Engine::Vector3 SmoothToward(const Engine::Vector3& goal, float maxSpeed);
    bool StopsInCurrentState() const;

    Engine::Ref<GameplayService> gameplayService;
    Engine::Ref<Engine::Animator> cameraAnimator;
    Engine::Ref<Engine::Transform> defaultTransform;
    Engine::Vector3 previousPosition;
    bool initialSizeCalculated = false;
};
ENGINE_CLASS(GameplayCameraBase, BaseBehaviour);

} // namespace Brasswick::Core

namespace Cindervale {

// The stage camera: follows a movable target with an offset, its centre kept
// inside two bound objects, at the tuning asset's fixed depth.
class CindervaleGameplayCamera
    : public Engine::ComponentImpl<CindervaleGameplayCamera, Brasswick::Core::GameplayCameraBase>,
      public ICutsceneCamera {
public:
    Engine::Ref<Engine::Transform> MoveTargetObject;
    Engine::Ref<Engine::Transform> LowerLeftBound;
    Engine::Ref<Engine::Transform> UpperRightBound;
    Engine::Vector3 TargetObjectOffset;
    bool PerformEaseOut = true;
    Engine::Ref<Engine::Transform> DefaultTargetObject;

    void Initialize() override;
    Engine::Vector3 CalculateNextPosition(Engine::Vector3 center) override;

    void SetDefaultTargetObject(Engine::Ref<Engine::Transform> target);
    void SetMoveTargetObject(Engine::Ref<Engine::Transform> target, Engine::Vector3 offset);
    void ResetToDefaultMoveTarget() override;
    void MoveDefaultTargetObject(const Engine::Vector3& position) override;
    // The move target (or the camera) plus the offset, clamped to the bounds, at the fixed depth.
    Engine::Vector3 CalculateCenter() const;
    // Seconds to cover the vertical distance to the centre at the speed limit.
    float GetTimeToMoveTarget() const;
    bool IsAtTarget(float errorTolerance) const override;
    void JumpToMoveTarget(bool updateDefaultMoveTargetPosition) override;
    // As a cut-scene camera.
    Engine::Transform* cameraTransform() const override { return transform(); }
    void SetDefaultTargetObject(Engine::Transform* target) override {
        SetDefaultTargetObject(Engine::Ref<Engine::Transform>(target));
    }
    void SetMoveTargetObject(Engine::Transform* target, const Engine::Vector3& offset) override {
        SetMoveTargetObject(Engine::Ref<Engine::Transform>(target), offset);
    }

    ENGINE_JSON_FIELDS(CindervaleGameplayCamera, Brasswick::Core::GameplayCameraBase, MoveTargetObject,
                       LowerLeftBound, UpperRightBound, TargetObjectOffset, PerformEaseOut, DefaultTargetObject)

private:
    float Depth() const;
};
ENGINE_CLASS(CindervaleGameplayCamera, Brasswick::Core::GameplayCameraBase, ICutsceneCamera);

} // namespace Cindervale

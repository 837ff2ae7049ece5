/*
 * Moves a camera toward a goal once per late step under a speed limit, and measures the velocity
 * that the next step and the motion test use. UpdateCamera drives the step: it asks the virtual
 * CalculateNextPosition and CalculateNextRotation for the new pose and then hands over to the
 * cinematic camera. The stage camera supplies its own goal and limit, clamping its target to the
 * bounds and easing by distance, but shares the base's smoothing. Initialize has to run before the
 * first step, and again once a level's units exist, because tracked units are collected only
 * there.
 */
#include "gameplay/GameplayCameraBase.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/animation/Smoothing.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core {

void GameplayCameraBase::DeclareInjectedFields(InjectedFields<GameplayCameraBase>& fields) {
    fields.Inject("gameplayService", &GameplayCameraBase::gameplayService, {.optional = true});
}

void GameplayCameraBase::Initialize() {
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(this, false);
    CurrentVelocity = Engine::Vector3::zero();
    previousPosition = transform()->position();
    Camera = gameObject()->GetComponent<Engine::Camera>();
    // Initialize runs more than once, so the list is rebuilt rather than extended with duplicates.
    TrackedUnits.clear();
    for (Objects::UnitInstanceBase* unit : Engine::GameObject::FindObjectsOfType<Objects::UnitInstanceBase>())
        TrackedUnits.emplace_back(unit);
    cameraAnimator = gameObject()->GetComponent<Engine::Animator>();
    defaultTransform = transform()->parent();
    ResetToDefaultMoveSpeed();

    const GameplayConfigBase& tuning = GameplayTuning::ConfigBase();
    if (Objects::UnitInstanceBase* unit = FirstTrackedUnit()) {
        Engine::Transform* unitTransform = unit->transform();
        // The offset is turned with the unit, so the camera starts at the same place relative to
        // the way the unit faces.
        transform()->SetPosition(unitTransform->position() + unitTransform->rotation() * tuning.InitialCameraOffset);
        transform()->LookAt(unitTransform->position());
        previousPosition = transform()->position();
    }
    if (Camera) {
        // The size is overwritten below, so only the first run can still read the one the camera
        // came with; later runs must not replace it.
        if (!initialSizeCalculated) {
            InitialOrthoSize = Camera->orthographicSize();
            initialSizeCalculated = true;
        }
        CalculatedDefaultOrthoSize = GameplayTuning::OrthoSizeForAspect(Camera->aspect(), Camera->orthographicSize());
        Camera->SetOrthographicSize(CalculatedDefaultOrthoSize);
    }
    if (CinematicCamera) CinematicCamera->Initialize();
}

Objects::UnitInstanceBase* GameplayCameraBase::FirstTrackedUnit() const {
    for (const auto& unit : TrackedUnits)
        if (unit) return unit.Get();
    return nullptr;
}

bool GameplayCameraBase::StopsInCurrentState() const {
    // Without a gameplay service the camera takes no steps at all, just as after the level is
    // complete.
    return !gameplayService || gameplayService->IsLevelComplete();
}

void GameplayCameraBase::UpdateCamera() {
    // The shake rides on top of the camera's own motion: taken off before the step, so the step
    // and the measured velocity never see it, and laid on again by the shot after it.
    if (CinematicCamera) CinematicCamera->RemoveShake();
    // Only a step moves the camera; whatever follows it sees no movement otherwise.
    DeltaMovement = Engine::Vector3::zero();
    if (!StopsInCurrentState()) {
        previousPosition = transform()->position();
        transform()->SetPosition(CalculateNextPosition(previousPosition));
        const float dt = Engine::Time::deltaTime();
        // A frame of no time measures no motion.
        CurrentVelocity = dt > 0 ? (transform()->position() - previousPosition) / dt : Engine::Vector3::zero();
        // Has to follow the move, because the look direction is taken from the camera's new
        // position.
        transform()->SetRotation(CalculateNextRotation());
    }
    if (CinematicCamera) CinematicCamera->LateUpdateCamera();
}

// The frame time serves both as smoothing time and as step length, so the approach settles over a
// few frames instead of a fixed time. With a limit of 10 and a frame of 0.02 seconds, a step
// covers at most 0.2 units.
Engine::Vector3 GameplayCameraBase::SmoothToward(const Engine::Vector3& goal, float maxSpeed) {
    const Engine::Vector3 current = transform()->position();
    const float dt = Engine::Time::deltaTime();
    if (!(dt > 0)) return current;
    const Engine::Vector3 next = Engine::Smoothing::SmoothDamp(current, goal, CurrentVelocity, dt, maxSpeed, dt);
    DeltaMovement = next - current;
    return next;
}

Engine::Vector3 GameplayCameraBase::CalculateNextPosition(Engine::Vector3 center) {
    Objects::UnitInstanceBase* unit = FirstTrackedUnit();
    // Without a unit to follow the camera holds its place.
    if (unit == nullptr) return center;
    return SmoothToward(unit->transform()->position() + GameplayTuning::ConfigBase().InitialCameraOffset, MaxMoveSpeed);
}

Engine::Quaternion GameplayCameraBase::CalculateNextRotation() {
    Objects::UnitInstanceBase* unit = FocusOnObjects ? FirstTrackedUnit() : nullptr;
    // The identity is applied as the new rotation, so with focusing off each step turns the camera
    // back to face straight ahead.
    if (unit == nullptr) return Engine::Quaternion::identity();
    const Engine::Vector3 toUnit = unit->transform()->position() - transform()->position();
    const Engine::Quaternion look = Engine::Quaternion::LookRotation(toUnit, Engine::Vector3::up());
    // The tuning value is the share of the remaining turn made per step, not a speed per second:
    // at 0.1, a gap of 90 degrees shrinks by 9.
    return Engine::Quaternion::Slerp(transform()->rotation(), look, GameplayTuning::ConfigBase().CameraLookRotationSpeed);
}

bool GameplayCameraBase::IsInMotion() const {
    const float stopped = GameplayTuning::ConfigBase().CameraMinSpeedForStopped;
    // Compares squares to spare the square root; a speed exactly at the threshold counts as
    // stopped.
    return CurrentVelocity.sqrMagnitude() > stopped * stopped;
}

void GameplayCameraBase::ResetToDefaultMoveSpeed() { MaxMoveSpeed = GameplayTuning::ConfigBase().CameraMaxMoveSpeed; }

void GameplayCameraBase::SetZoomPctOfDefault(float pct) {
    // The percentage is a factor on the default size: 0.5 on a default of 5 gives 2.5, a closer
    // view.
    if (Camera) Camera->SetOrthographicSize(CalculatedDefaultOrthoSize * pct);
}

void GameplayCameraBase::SetBackgroundColour(Engine::Color colour) {
    // Ends every tween that targets this object, so an earlier fade cannot go on writing its own
    // colour.
    Engine::Tween::KillAll(gameObject());
    if (!Camera) return;
    // The tween holds a reference of its own, and its setter tests it, since the camera may be
    // gone before the fade ends.
    Engine::Ref<Engine::Camera> camera = Camera;
    const Engine::Color from = Camera->backgroundColor;
    Engine::Tween::To([from]() { return from; },
                      [camera](Engine::Color value) {
                          if (camera) camera->backgroundColor = value;
                      },
                      colour, GameplayTuning::ConfigBase().CameraColorFadeDuration)
        .SetTarget(gameObject());
    // The fade starts from the old colour on the tween's first step.
    Camera->backgroundColor = colour;
}

} // namespace Brasswick::Core

namespace Cindervale {

using Brasswick::Core::GameplayTuning::Config;

float CindervaleGameplayCamera::Depth() const { return Config().Camera2DZOffset; }

void CindervaleGameplayCamera::Initialize() {
    // The base may place the camera by a unit, at any depth, so the fixed depth is put in
    // afterwards.
    GameplayCameraBase::Initialize();
    Engine::Vector3 position = transform()->position();
    position.z = Depth();
    transform()->SetPosition(position);
    previousPosition = position;
}

Engine::Vector3 CindervaleGameplayCamera::CalculateCenter() const {
    // Without a target the camera's own position stands in, so a non-zero offset then moves the
    // centre on with each step.
    Engine::Vector3 center = (MoveTargetObject ? MoveTargetObject->position() : transform()->position()) + TargetObjectOffset;
    // Clamping needs both bounds; with one missing the centre is free. A target at height 12 with
    // an upper bound of 10 gives a centre at 10.
    if (LowerLeftBound && UpperRightBound) {
        const Engine::Vector3 low = LowerLeftBound->position();
        const Engine::Vector3 high = UpperRightBound->position();
        center.x = Engine::Mathf::Clamp(center.x, low.x, high.x);
        center.y = Engine::Mathf::Clamp(center.y, low.y, high.y);
    }
    center.z = Depth();
    return center;
}

Engine::Vector3 CindervaleGameplayCamera::CalculateNextPosition(Engine::Vector3) {
    const Engine::Vector3 center = CalculateCenter();
    const float distance = Engine::Vector3::Distance(transform()->position(), center);
    const Engine::AnimationCurve& curve = Config().CameraDecelerationCurve;
    // The curve maps the distance left to a factor on the speed limit: a value of 0.25 with a
    // limit of 8 allows 2 units per second. An empty curve means full speed.
    const float ease = PerformEaseOut && curve.length() > 0 ? curve.Evaluate(distance) : 1.0f;
    Engine::Vector3 next = SmoothToward(center, ease * MaxMoveSpeed);
    next.z = Depth();
    return next;
}

void CindervaleGameplayCamera::SetDefaultTargetObject(Engine::Ref<Engine::Transform> target) {
    DefaultTargetObject = target;
    // The new default also becomes the current target at once, while the offset stays as it was.
    MoveTargetObject = target;
}

void CindervaleGameplayCamera::SetMoveTargetObject(Engine::Ref<Engine::Transform> target, Engine::Vector3 offset) {
    MoveTargetObject = std::move(target);
    TargetObjectOffset = offset;
}

void CindervaleGameplayCamera::ResetToDefaultMoveTarget() {
    MoveTargetObject = DefaultTargetObject;
    TargetObjectOffset = Engine::Vector3::zero();
}

void CindervaleGameplayCamera::MoveDefaultTargetObject(const Engine::Vector3& position) {
    if (DefaultTargetObject) DefaultTargetObject->SetPosition(position);
}

float CindervaleGameplayCamera::GetTimeToMoveTarget() const {
    // A speed of zero or less never arrives, so the answer is infinity instead of a division by
    // zero. Otherwise 6 units at speed 3 take 2 seconds, with easing not counted.
    if (!(MaxMoveSpeed > 0)) return Engine::Mathf::Infinity;
    return Engine::Mathf::Abs(CalculateCenter().y - transform()->position().y) / MaxMoveSpeed;
}

bool CindervaleGameplayCamera::IsAtTarget(float errorTolerance) const {
    return Engine::Vector3::Distance(transform()->position(), CalculateCenter()) < errorTolerance;
}

void CindervaleGameplayCamera::JumpToMoveTarget(bool updateDefaultMoveTargetPosition) {
    // Must come first: a shake still applied would be counted in the jump, and taking it off later
    // would shift the camera away from the centre.
    if (CinematicCamera) CinematicCamera->RemoveShake();
    const Engine::Vector3 center = CalculateCenter();
    DeltaMovement = center - transform()->position();
    transform()->SetPosition(center);
    // The jump is not motion, so the next smoothing step starts from rest.
    CurrentVelocity = Engine::Vector3::zero();
    if (updateDefaultMoveTargetPosition) MoveDefaultTargetObject({0, center.y, Depth()});
}

} // namespace Cindervale

namespace Brasswick::Core {

ENGINE_COMPONENT(GameplayCameraBase);

} // namespace Brasswick::Core

namespace Cindervale {

ENGINE_COMPONENT(CindervaleGameplayCamera);

} // namespace Cindervale

#pragma once
// What the cut-scene service and its tasks drive of the gameplay service, its
// choreographer and cameras while a cut-scene runs. The game's gameplay
// service implements ICutsceneGameplay; its gameplay cameras implement ICutsceneCamera.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

// A gameplay camera that glides towards a move target.
class ICutsceneCamera {
public:
    virtual ~ICutsceneCamera() = default;
    virtual Engine::Transform* cameraTransform() const = 0;
    // The target the camera rests on.
    virtual void SetDefaultTargetObject(Engine::Transform* target) = 0;
    // Follows `target` at `offset`.
    virtual void SetMoveTargetObject(Engine::Transform* target, const Engine::Vector3& offset) = 0;
    // The move target back to the default target, offset zero.
    virtual void ResetToDefaultMoveTarget() = 0;
    // Moves the default target object (nothing without one).
    virtual void MoveDefaultTargetObject(const Engine::Vector3& position) = 0;
    // Places the camera on its computed target point at once; optionally the default target moves to (0, y, z).
    virtual void JumpToMoveTarget(bool updateDefaultTargetPosition) = 0;
    // Closer to its computed target point than `tolerance`.
    virtual bool IsAtTarget(float tolerance) const = 0;
};
ENGINE_INTERFACE(ICutsceneCamera);

class ICutsceneGameplay {
public:
    virtual ~ICutsceneGameplay() = default;
    // Gameplay state NIS (7) when true, Active (2) when false.
    virtual void SetNISGameplayState(bool nis) = 0;
    // The choreographer's swipe scrolling.
    virtual void SetAllowScroll(bool allow) = 0;
    // The cut-scene camera takes the gameplay camera's position and rotation and is enabled.
    virtual void BeginCinematicCamera() = 0;
    // The gameplay camera's move speed back to its default.
    virtual void ResetCameraMoveSpeed() = 0;
    // The gameplay camera's move target back to its default target; the cut-scene camera disabled.
    virtual void EndCinematicCamera() = 0;
    // Every commander of the active level (the stage's attractions) shown or hidden.
    virtual void SetCommandersActive(bool active) = 0;

    // The choreographer's cameras (none without a choreographer).
    virtual ICutsceneCamera* GameplayCamera() = 0;
    virtual ICutsceneCamera* CinematicCamera() = 0;
    // The object the gameplay camera's default target follows.
    virtual Engine::Transform* CameraTargetObject() = 0;
    // Where cut-scene objects are placed.
    virtual Engine::Transform* NISParent() = 0;
    // The objects of the active level's spawned units, in commander and spawn order.
    virtual std::vector<Engine::GameObject*> SpawnedUnitObjects() = 0;
    // The game's choreographer and the active level, for tasks that need more of them (each
    // takes the interface it needs); none without them.
    virtual Engine::Component* ChoreographerComponent() = 0;
    virtual Engine::Component* ActiveLevelComponent() = 0;
};
ENGINE_INTERFACE(ICutsceneGameplay);

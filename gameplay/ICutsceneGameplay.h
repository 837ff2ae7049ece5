#pragma once
// What the cut-scene service drives of the gameplay service and its
// choreographer while a cut-scene runs. The game's gameplay service implements it.
#include "engine/core/TypeRegistry.h"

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
    // Every commander of the active level shown again.
    virtual void ShowCommanders() = 0;
};
ENGINE_INTERFACE(ICutsceneGameplay);

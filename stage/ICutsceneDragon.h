#pragma once
// A dragon as cut-scene tasks direct it: facing and dragon actions, and the
// per-frame unit update the cut-scene service runs for the dragons a cut-scene
// created. The dragon unit implements it.
#include "engine/core/TypeRegistry.h"
#include "stage/ActionEnum.h"

class ICutsceneDragon {
public:
    virtual ~ICutsceneDragon() = default;
    virtual void SetFacing(Cindervale::ActionEnum::eFacing facing) = 0;
    virtual void PlayAnimationFromAction(Cindervale::ActionEnum::eAction action, bool forceLoop) = 0;
    virtual void UpdateUnit() = 0;
};
ENGINE_INTERFACE(ICutsceneDragon);

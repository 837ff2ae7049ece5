#pragma once
// A dragon as cut-scene tasks direct it: facing and dragon actions. The dragon unit implements it.
#include "engine/core/TypeRegistry.h"
#include "stage/ActionEnum.h"

class ICutsceneDragon {
public:
    virtual ~ICutsceneDragon() = default;
    virtual void SetFacing(ActionEnum::eFacing facing) = 0;
    virtual void PlayAnimationFromAction(ActionEnum::eAction action, bool forceLoop) = 0;
};
ENGINE_INTERFACE(ICutsceneDragon);

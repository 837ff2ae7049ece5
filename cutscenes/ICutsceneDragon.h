#pragma once
// A dragon as cut-scene tasks direct it: facing and dragon actions, its way
// onto its pedestal, and the per-frame unit update the cut-scene service runs
// for the dragons a cut-scene created. The dragon unit implements it.
#include <functional>
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "gameplay/ActionEnum.h"

namespace Cindervale {
class LaunchTuningParams;
}

class ICutsceneDragon {
public:
    virtual ~ICutsceneDragon() = default;
    virtual void SetFacing(Cindervale::ActionEnum::eFacing facing) = 0;
    virtual void PlayAnimationFromAction(Cindervale::ActionEnum::eAction action, bool forceLoop) = 0;
    virtual void UpdateUnit() = 0;
    // Stands on its pedestal at once, idle.
    virtual void WarpToPedestal() = 0;
    // Flies onto its pedestal with the flight tuning (none: the launcher's own); `onLanded` once it has landed.
    virtual void FlyToPedestal(std::function<void()> onLanded,
                               std::shared_ptr<const Cindervale::LaunchTuningParams> flightParams) = 0;
};
ENGINE_INTERFACE(ICutsceneDragon);

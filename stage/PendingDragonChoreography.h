#pragma once
// A request to bring a dragon onto its pedestal, queued with the game's
// choreographer and started once the dragon's nest is active.
#include <functional>

#include "engine/core/Ref.h"

namespace Cindervale {

class DragonInstance;

struct PendingDragonChoreography {
    using DragonCallback = std::function<void(DragonInstance&)>;

    Engine::Ref<::Cindervale::DragonInstance> DragonInstance;
    // The camera follows the flight and input waits for the landing.
    bool OverrideCamera = true;
    bool ShowGameplayView = true;
    bool ShowUpgradeBonus = false;
    // The landing sequence, with its input delay, is over.
    DragonCallback OnLandingChoreoComplete;
    // The dragon stands on its pedestal.
    DragonCallback OnLanded;
    // The camera jumps instead of panning.
    bool WarpCamera = false;
};

} // namespace Cindervale

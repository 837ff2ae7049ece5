#pragma once
// The navigation bar's timed-chest badge: asked to look at the chest again
// when the chest's timer restarts.
#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class ITimerTrunkBadge {
public:
    virtual ~ITimerTrunkBadge() = default;
    virtual void CheckTimerTrunk() = 0;
};
ENGINE_INTERFACE(ITimerTrunkBadge);

} // namespace Cindervale

#pragma once
// The pooled events of the promotional deals, for the composition root that
// fills the bus's pools: TogglePromoDealPlayerEvent.
#include "idle/EventPools.h"

namespace Ticwork::Cindervale {

class PromoDealEventPools {
public:
    static void AddEventsToPools(IEventPools& pools);
};

} // namespace Ticwork::Cindervale

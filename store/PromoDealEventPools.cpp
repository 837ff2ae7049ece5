/*
 * Registers the pool from which PromoDeal::Deactivate takes its toggle event.
 */
#include "store/PromoDealEventPools.h"

#include "store/PromoDealEvents.h"

namespace Ticwork::Cindervale {

void PromoDealEventPools::AddEventsToPools(IEventPools& pools) {
    pools.AddEventToPool<TogglePromoDealPlayerEvent>();
}

} // namespace Ticwork::Cindervale

/*
 * Registers the deal toggle event with the event pools the caller passes in.
 */
#include "store/promotions/PromoDealEventPools.h"

#include "store/promotions/PromoDealEvents.h"

namespace Ticwork::Cindervale {

void PromoDealEventPools::AddEventsToPools(IEventPools& pools) {
    pools.AddEventToPool<TogglePromoDealPlayerEvent>();
}

} // namespace Ticwork::Cindervale

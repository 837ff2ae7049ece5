/*
 * Registers the timed reward records as the static data array "_timedRewardData".
 */
#include "progression/ITimedRewardData.h"

#include "idle/StaticDataRegistration.h"

namespace Ticwork {

TICWORK_STATIC_DATA_ARRAY(ITimedRewardData, "_timedRewardData");

} // namespace Ticwork

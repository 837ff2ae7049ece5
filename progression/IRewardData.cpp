/*
 * Registers the reward records as the static data array "_rewardData".
 */
#include "progression/IRewardData.h"

#include "idle/StaticDataRegistration.h"

namespace Ticwork {

TICWORK_STATIC_DATA_ARRAY(IRewardData, "_rewardData");

} // namespace Ticwork

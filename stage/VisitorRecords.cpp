/*
 * Registers the chest, trade and advertising-reward records as data assets.
 */
#include "stage/VisitorRecords.h"

namespace Cindervale {

ENGINE_DATA_ASSET(GachaChestData);
ENGINE_DATA_ASSET(TradeData);
ENGINE_DATA_ASSET(AdRewardData);

} // namespace Cindervale

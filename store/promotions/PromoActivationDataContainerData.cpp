/*
 * Registers the promotion activation container with the engine as a data asset.
 */
#include "store/promotions/PromoActivationDataContainerData.h"

namespace Ticwork::Cindervale {

ENGINE_DATA_ASSET(PromoActivationDataContainerData);

} // namespace Ticwork::Cindervale

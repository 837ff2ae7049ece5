/*
 * Applies the data-asset macro once to each store-entry class.
 */
#include "kernel/ProductData.h"

namespace Cindervale {

ENGINE_DATA_ASSET(ProductData);
ENGINE_DATA_ASSET(LevelProductDataBase);
ENGINE_DATA_ASSET(UnitProductDataBase);

} // namespace Cindervale

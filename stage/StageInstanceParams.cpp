/*
 * Narrows the inherited unit record to a dragon, sharing its ownership.
 */
#include "stage/StageInstanceParams.h"

#include "stage/DragonData.h"

namespace Cindervale {

std::shared_ptr<DragonData> DragonInstanceParams::Dragon() const { return std::dynamic_pointer_cast<DragonData>(UnitData); }

} // namespace Cindervale

/*
 * Registers the goal records as the static data array "_goalData".
 */
#include "progression/IGoalData.h"

#include "idle/StaticDataRegistration.h"

namespace Ticwork {

TICWORK_STATIC_DATA_ARRAY(IGoalData, "_goalData");

} // namespace Ticwork

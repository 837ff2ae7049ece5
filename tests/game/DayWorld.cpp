/*
 * Applies the engine's component macro to the two test doubles.
 */
#include "tests/game/DayWorld.h"

namespace DayWorld {

ENGINE_COMPONENT(DayDragon);
ENGINE_COMPONENT(DayChoreographer);

} // namespace DayWorld

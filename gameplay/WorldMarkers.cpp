/*
 * Registers the four small world components with the engine's component registry; their fields and
 * defaults sit in the header.
 */
#include "gameplay/WorldMarkers.h"

namespace Cindervale {

ENGINE_COMPONENT(SpawnLocation);
ENGINE_COMPONENT(ActionEffectInstance);

} // namespace Cindervale

namespace Brasswick::Core::Objects {

ENGINE_COMPONENT(RewardInstanceBase);

} // namespace Brasswick::Core::Objects

namespace Brasswick::Core::Gameplay {

ENGINE_COMPONENT(BodyPart2D);

} // namespace Brasswick::Core::Gameplay

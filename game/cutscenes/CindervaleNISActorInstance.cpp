/*
 * Registers the cut-scene actor component, whose methods are inline in its header.
 */
#include "game/cutscenes/CindervaleNISActorInstance.h"

namespace Cindervale {

ENGINE_COMPONENT(CindervaleNISActorInstance);

} // namespace Cindervale

/*
 * Registers the recipient component with the engine; its behaviour is inherited.
 */
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"

namespace Cindervale {

ENGINE_COMPONENT(CindervaleLaunchAtTargetUIRecipient);

} // namespace Cindervale

/*
 * Forwards the engine's Start and OnDestroy hooks to the overridable OnFirstFrame and OnTeardown.
 */
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

void BaseBehaviour::Start() {
    OnFirstFrame();
}

void BaseBehaviour::OnDestroy() {
    OnTeardown();
}

} // namespace Brasswick::Core

/*
 * Shifts the active state into the previous one before overwriting it.
 */
#include "kernel/GameStateService.h"

namespace Brasswick::Core {

void GameStateService::SetState(eState state) {
    PreviousState = ActiveState;
    ActiveState = state;
}

} // namespace Brasswick::Core

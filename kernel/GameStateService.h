#pragma once
// The app's coarse state. The gameplay service runs the level only in
// Gameplay, and the camera lookup follows the state.
#include <cstdint>

#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class GameStateService {
public:
    enum class eState : int32_t { Boot = 0, MainMenu = 1, Gameplay = 2 };

    eState ActiveState = eState::Boot;
    // The state before the last change.
    eState PreviousState = eState::Boot;

    // Setting the same state again makes both equal.
    void SetState(eState state);
};
ENGINE_CLASS(GameStateService);

} // namespace Brasswick::Core

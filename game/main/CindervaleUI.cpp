#include "game/main/CindervaleUI.h"

#include "engine/core/ComponentRegistry.h"

namespace Ticwork::Cindervale {

Engine::Task<void> CindervaleUI::Initialize(std::shared_ptr<IDependencyContainer>, Main*, std::string) {
    return Engine::Task<void>::CompletedTask();
}

// Placed on the Gameplay view's template.
ENGINE_COMPONENT(CindervaleUI);

} // namespace Ticwork::Cindervale

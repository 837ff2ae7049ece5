#pragma once
// Injection of the game's services into a developer panel. The panels that
// reach game services mark them optional; without the game's container (the
// plain framework, or a world that binds only part of the game) the panel
// goes on without them and says so in the engine log, instead of throwing at
// the host that set it up.
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "kernel/Utilities.h"

namespace Ticwork::Tools::Common::Debug {

template <class T>
void InjectGameServices(T* panel, const std::string& panelName) {
    try {
        Brasswick::Core::Utilities::ResolveDependencies(panel, true);
    } catch (const std::exception& e) {
        Engine::Log::Error("Debug: the " + panelName + " runs without the game's services: " + e.what());
    }
}

} // namespace Ticwork::Tools::Common::Debug

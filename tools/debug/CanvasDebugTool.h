#pragma once
// A developer panel: a few controls set on the scene (dropdowns, input fields,
// toggles, buttons) with which a developer changes the running game. Hosts
// find the panels below them, inactive ones included, initialise each with the
// framework container and whether it starts shown, show and hide them with
// Toggle, and clean them up.
//
// A panel binds its controls once, when it is created; after that it may be
// initialised again after every Cleanup, so Initialize resolves its services
// and fills its controls each time. Messages of a panel begin "Debug: ".
//
// Main thread only.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace Ticwork {
class IDependencyContainer;
}

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugTool : public Engine::ComponentImpl<CanvasDebugTool> {
public:
    // Resolves what the panel needs from the container and fills its
    // controls; `active` false leaves it initialised but hidden.
    virtual void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) = 0;
    // Shows or hides the panel's own object. Overrides add to it (a panel
    // with nothing to offer stays hidden).
    virtual void Toggle(bool active);
    // Releases what Initialize took.
    virtual void Cleanup() {}
};
ENGINE_CLASS(CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

#pragma once
// A developer panel that switches the game to another content: the list holds
// the content id of every database of the framework's main object (read on
// each Initialize), and the button starts the selected one. The switch runs
// on its own (nobody waits for it; a second click starts a second one) and,
// once the main object has started the content, the framework log says
// "Debug: Switching to Content {id}". A failing switch ends there and is
// logged as an unobserved task failure.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class Main;
}

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugContentTool : public Engine::ComponentImpl<CanvasDebugContentTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::Button> _button;

    // Shows or hides the panel, takes the main object bound in the container
    // and lists its content ids.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Starts the selected content (not awaited).
    virtual void HandleButtonClick();
    // The switch itself; done once the content is started. Nothing without a
    // selected id or a main object.
    Engine::Task<void> SwitchToSelectedContent();

    Main* main() const { return _main.Get(); }

    ENGINE_JSON_BASE(CanvasDebugContentTool, _dropdown, _button)

protected:
    // Binds the button.
    void Awake() override;

    Engine::Ref<Main> _main;

private:
    static Engine::Task<void> StartContent(Engine::Ref<Main> main, std::string contentId);
};
ENGINE_CLASS(CanvasDebugContentTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

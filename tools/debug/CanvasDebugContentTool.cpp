/*
 * Fills a dropdown with content ids and, on a click, has the main object start the selected one.
 * Awake binds the button, and Initialize supplies both the main object and the list that the click
 * relies on.
 */
#include "tools/debug/CanvasDebugContentTool.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include "idle/DependencyContainer.h"
#include "idle/Main.h"
#include "idle/TicworkLog.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugContentTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugContentTool::HandleButtonClick);
}

void CanvasDebugContentTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    Toggle(active);
    const std::shared_ptr<Main> main = ResolveOrNull<Main>(dependencyContainer);
    _main = Engine::Ref<Main>(main.get());
    // Without a main object the list keeps its entries, and a click then stops at the check in
    // StartContent.
    if (Engine::Dropdown* dropdown = _dropdown.Get(); dropdown != nullptr && main)
        ReplaceOptions(*dropdown, main->contentIds());
}

void CanvasDebugContentTool::HandleButtonClick() {
    Engine::Task<void> switching = SwitchToSelectedContent();
    (void)switching;
}

Engine::Task<void> CanvasDebugContentTool::SwitchToSelectedContent() {
    return StartContent(_main, SelectedText(_dropdown.Get()));
}

// Static, with its own copies: the panel may be gone before the content has started.
Engine::Task<void> CanvasDebugContentTool::StartContent(Engine::Ref<Main> main, std::string contentId) {
    // The id was copied at the click, so changing the selection afterwards does not redirect a
    // switch already under way.
    if (contentId.empty() || !main) co_return;
    Engine::Task<void> start = main->StartGame(contentId);
    co_await start;
    TicworkLog::Log("Debug: Switching to Content " + contentId);
}

ENGINE_COMPONENT(CanvasDebugContentTool);

} // namespace Ticwork::Tools::Common::Debug

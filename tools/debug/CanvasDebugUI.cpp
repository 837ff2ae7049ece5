/*
 * Runs a set of panels as one: the host collects them when it is initialised, keeps references to
 * them, and passes set-up, each click's new visibility and clean-up along that list. A panel whose
 * reference no longer resolves is skipped.
 */
#include "tools/debug/CanvasDebugUI.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include "engine/core/GameObject.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugUI<void>::Awake() {
    BindClick(_toggleButton.Get(), this, &CanvasDebugUI<void>::HandleToggleButtonClick);
}

void CanvasDebugUI<void>::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer) {
    // Emptied first, so a repeated Initialize does not list a panel twice.
    _tools.clear();
    for (CanvasDebugTool* tool : gameObject()->GetComponentsInChildren<CanvasDebugTool>(true))
        _tools.emplace_back(tool);
    for (const auto& tool : _tools)
        if (CanvasDebugTool* alive = tool.Get()) alive->Initialize(dependencyContainer, _debugEnabled);
}

void CanvasDebugUI<void>::Cleanup() {
    for (const auto& tool : _tools)
        if (CanvasDebugTool* alive = tool.Get()) alive->Cleanup();
}

void CanvasDebugUI<void>::HandleToggleButtonClick() {
    _debugEnabled = !_debugEnabled;
    for (const auto& tool : _tools)
        if (CanvasDebugTool* alive = tool.Get()) alive->Toggle(_debugEnabled);
}

ENGINE_COMPONENT_NAMED(CanvasDebugHost, "CanvasDebugUI");

} // namespace Ticwork::Tools::Common::Debug

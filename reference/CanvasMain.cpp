#include "reference/CanvasMain.h"

#include "engine/core/ComponentRegistry.h"

namespace Ticwork::Tools::Common {

Engine::Task<void> CanvasMain::InitializeUI() {
    // Not awaited: the front-end fills itself from the content's events.
    if (CanvasUI* frontEnd = _canvasUI.Get())
        frontEnd->Initialize(dependencyContainer(), this, _defaultContentId);
    return Engine::Task<void>::CompletedTask();
}

void CanvasMain::CleanupUI() {
    if (CanvasUI* frontEnd = _canvasUI.Get())
        frontEnd->Cleanup();
}

ENGINE_COMPONENT(CanvasMain);

} // namespace Ticwork::Tools::Common

#pragma once
// The framework main object that drives one front-end root: every content
// start initialises the root (not awaited) with the framework container, the
// main object itself and the default content id, and every clear of a
// loaded content cleans the root up first. Without a root both steps do only
// the framework's own work.
//
// Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Main.h"
#include "reference/CanvasUI.h"

namespace Ticwork::Tools::Common {

class CanvasMain : public Engine::ComponentImpl<CanvasMain, Main> {
public:
    CanvasUI* canvasUI() const { return _canvasUI.Get(); }
    void SetCanvasUI(CanvasUI* canvasUI) { _canvasUI = Engine::Ref<CanvasUI>(canvasUI); }

    void CleanupUI() override;

    ENGINE_JSON_BASE(CanvasMain, _defaultContentId, _canvasUI)

protected:
    Engine::Task<void> InitializeUI() override;

    Engine::Ref<CanvasUI> _canvasUI;
};
ENGINE_CLASS(CanvasMain, Main);

} // namespace Ticwork::Tools::Common

#pragma once
// The two hosts of developer panels.
//
// CanvasDebugUI<> holds any number of panels placed below it and one button that
// shows or hides them all. The scene that holds it calls Initialize with the
// framework container (before any click and before Cleanup): it finds the
// panels again, inactive ones included, in hierarchy order, and initialises
// each shown or hidden as `_debugEnabled` says. A click flips the flag for
// every panel. Cleanup cleans every panel up and keeps the list. A panel that
// throws in Initialize ends the call there; the later ones stay uninitialised.
//
// CanvasDebugUI<T> is a reference front-end that owns exactly one panel of
// kind T, always initialised shown, after the front-end itself. The host of
// many panels is CanvasDebugUI<> (named "CanvasDebugUI" in scenes).
//
// Main thread only.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/Button.h"
#include "tools/debug/CanvasDebugTool.h"
#include "reference/CanvasUI.h"

namespace Ticwork::Tools::Common::Debug {

// CanvasDebugUI<T>: the front-end with one panel of kind T. Each kind of panel
// it hosts registers its instance once, beside the panel:
// ENGINE_CLASS(CanvasDebugUI<Panel>, CanvasUI) and ENGINE_COMPONENT_NAMED.
template <class T = void>
class CanvasDebugUI : public Engine::ComponentImpl<CanvasDebugUI<T>, CanvasUI> {
public:
    static_assert(std::is_base_of_v<CanvasDebugTool, T>, "the hosted panel must be a CanvasDebugTool");

    // The front-end first, then the panel, shown; an exception in either ends
    // the task with it and leaves the panel uninitialised.
    Engine::Task<void> Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                  std::string mainContentId) override {
        auto base = this->CanvasUI::Initialize(dependencyContainer, main, std::move(mainContentId));
        co_await base;
        if (T* tool = _canvasDebugTool.Get()) tool->Initialize(dependencyContainer, true);
    }

    void Cleanup() override {
        this->CanvasUI::Cleanup();
        if (T* tool = _canvasDebugTool.Get()) tool->Cleanup();
    }

    T* canvasDebugTool() const { return _canvasDebugTool.Get(); }

    ENGINE_JSON_FIELDS(CanvasDebugUI, CanvasUI, _canvasDebugTool)

protected:
    Engine::Ref<T> _canvasDebugTool;
};

// CanvasDebugUI<> (CanvasDebugUI in a scene): the host of any number of panels.
template <>
class CanvasDebugUI<void> : public Engine::ComponentImpl<CanvasDebugUI<void>> {
public:
    virtual void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer);
    virtual void Cleanup();
    virtual void HandleToggleButtonClick();

    const std::vector<Engine::Ref<CanvasDebugTool>>& tools() const { return _tools; }
    bool debugEnabled() const { return _debugEnabled; }

    // Binds the toggle button.
    void Awake() override;

    ENGINE_JSON_BASE(CanvasDebugUI, _toggleButton, _debugEnabled)

protected:
    std::vector<Engine::Ref<CanvasDebugTool>> _tools;
    Engine::Ref<Engine::Button> _toggleButton;
    bool _debugEnabled = true;
};
using CanvasDebugHost = CanvasDebugUI<void>;
ENGINE_CLASS(CanvasDebugHost);

} // namespace Ticwork::Tools::Common::Debug

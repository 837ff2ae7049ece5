#pragma once
// A developer panel of the season spell books: one button sets the running
// season back to its start, the other finishes it (its uncollected prizes are
// granted and the next season is chosen) and closes every open overlay, the
// debug overlay included, so the game shows what the finish brought.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "kernel/InjectAttribute.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Ticwork::Cindervale {
class SeasonSpellBookService;
}

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugSpellBookTool : public Engine::ComponentImpl<CanvasDebugSpellBookTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::Button> _buttonResetActive;
    Engine::Ref<Engine::Button> _buttonFinishActive;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CanvasDebugSpellBookTool>& fields);

    // Injects the UI service, resolves the spell-book service from the
    // framework container, then shows or hides the panel.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    virtual void OnResetActiveClick();
    virtual void OnFinishActiveClick();

    const std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService>& seasonSpellBookService() const {
        return _seasonSpellBookService;
    }

    ENGINE_JSON_BASE(CanvasDebugSpellBookTool, _buttonResetActive, _buttonFinishActive)

protected:
    // Binds the two buttons.
    void Awake() override;

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<Ticwork::Cindervale::SeasonSpellBookService> _seasonSpellBookService;
};
ENGINE_CLASS(CanvasDebugSpellBookTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

#pragma once
// The developer menu of the running game ("OverlayDebug"), opened from the
// settings dialog of a development build only. It hosts the developer panels
// placed in its template and adds two actions: restart the game and reset
// the user account.
//
// InitializeTicwork finds the panels (inactive ones included, hierarchy
// order) and initialises each shown with the framework container; dismissal
// cleans every one of them up. The overlay is made on every opening and
// destroyed when dismissed. Resetting the account asks first: only a yes
// wipes the preferences and the player's backend data and quits.
//
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "kernel/InjectAttribute.h"
#include "tools/debug/CanvasDebugTool.h"
#include "ui/core/ViewBase.h"

namespace Ticwork {
class IDependencyContainer;
class IEventManager;
} // namespace Ticwork
namespace Brasswick::Core {
class DiscStorageService;
}
namespace Brasswick::UI {
class UIService;
}
namespace Cindervale {
class TicworkService;
}

namespace Ticwork::Cindervale {

class DebugOverlay : public Engine::ComponentImpl<DebugOverlay, Brasswick::UI::OverlayBase> {
public:
    static constexpr const char* kResetTitle = "Reset user account";
    static constexpr const char* kResetText =
        "Every saved entry of this player is deleted, here and on the backend, and the game quits.";

    Engine::Ref<Engine::Button> RestartButton;
    Engine::Ref<Engine::Button> ResetUserAccountButton;

    // Shows the overlay on the overlay layer and initialises it with the
    // framework container of the running game; none (logged) when no game
    // runs yet or the template does not load.
    static DebugOverlay* Show(Brasswick::UI::UIService& ui);

    // Initialises the overlay and every panel below it with the container.
    virtual void InitializeTicwork(std::shared_ptr<IDependencyContainer> container);
    // The overlay's dismissal, then every panel's clean-up.
    void DismissSelected() override;
    void Clear();
    // Dismisses the overlay, then asks the kernel to reboot and log in again.
    void RestartGame();
    // Asks for confirmation; a yes resets the preferences and the user.
    void ResetUserAccount();

    const std::vector<Engine::Ref<Tools::Common::Debug::CanvasDebugTool>>& tools() const { return _tools; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DebugOverlay>& fields);

    ENGINE_JSON_FIELDS(DebugOverlay, Brasswick::UI::OverlayBase, RestartButton, ResetUserAccountButton)

protected:
    // Injection and the two buttons.
    void Awake() override;

private:
    void ConfirmedReset();

    std::vector<Engine::Ref<Tools::Common::Debug::CanvasDebugTool>> _tools;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<Brasswick::Core::DiscStorageService> discStorageService;
    Engine::Ref<::Cindervale::TicworkService> ticworkService;
};
ENGINE_CLASS(DebugOverlay, Brasswick::UI::OverlayBase);

} // namespace Ticwork::Cindervale

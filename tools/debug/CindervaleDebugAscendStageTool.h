#pragma once
// The game's stage panel: it completes the current stage as the framework's
// panel does, but quietly, as the game would play it: the goal cut-scene
// triggers are discarded first, no claim shows its rewards dialog, and
// afterwards the whole HUD is enabled and the debug overlay closes. Two more
// buttons enable the whole HUD alone, and skip the ascension's minigame of a
// stage that can ascend (development builds only; otherwise the engine log
// says "Press 'Ascend' button before attempting to skip ascension" and nothing
// changes).
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "kernel/InjectAttribute.h"
#include "tools/debug/CanvasDebugAscendStageTool.h"

namespace Brasswick::UI {
class CindervaleUIService;
}
namespace Cindervale {
class AscensionService;
class GoalService;
class NISService;
} // namespace Cindervale

namespace Ticwork::Cindervale {

class CindervaleDebugAscendStageTool
    : public Engine::ComponentImpl<CindervaleDebugAscendStageTool, Tools::Common::Debug::CanvasDebugAscendStageTool> {
public:
    static constexpr const char* kCannotSkipMessage = "Press 'Ascend' button before attempting to skip ascension";

    // Set on the scene: the buttons of EnableAllUIElements and SkipAscensionGameplay.
    Engine::Ref<Engine::Button> EnableAllUIElementsButton;
    Engine::Ref<Engine::Button> SkipAscensionButton;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleDebugAscendStageTool>& fields);

    // Injects the game services, then the framework panel's set-up.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Discards the goal cut-scenes, completes the stage, enables the whole HUD
    // and closes the debug overlay.
    void HandleButtonClick() override;
    void EnableAllUIElements();
    // The ascension's minigame skipped and the debug overlay closed, once the
    // current stage can ascend.
    void SkipAscensionGameplay();

    ENGINE_JSON_FIELDS(CindervaleDebugAscendStageTool, Tools::Common::Debug::CanvasDebugAscendStageTool,
                       EnableAllUIElementsButton, SkipAscensionButton)

protected:
    // Binds the three buttons.
    void Awake() override;
    // The claim shows no rewards dialog.
    void ClaimCompletedGoal(IStage& stage, const std::shared_ptr<IGoal>& goal) override;

    Engine::Ref<::Cindervale::NISService> nisService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uIService;
    std::shared_ptr<::Cindervale::GoalService> goalService;
    std::shared_ptr<::Cindervale::AscensionService> ascensionService;

private:
    void DismissDebugOverlay();
};
ENGINE_CLASS(CindervaleDebugAscendStageTool, Tools::Common::Debug::CanvasDebugAscendStageTool);

} // namespace Ticwork::Cindervale

/*
 * Wraps the framework's stage panel with calls into the game's own services. Set-up injects those
 * services and then hands over to the base panel; a click silences the cut-scenes, lets the base
 * complete the stage, then enables the HUD and closes the overlay. The services are optional, so
 * each use tests its reference first and does without a missing one.
 */
#include "tools/debug/CindervaleDebugAscendStageTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <string>

#include "cutscenes/NISService.h"
#include "engine/core/Log.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/DevelopmentBuild.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "stage/AscensionService.h"
#include "stage/HudGoalService.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"

namespace Ticwork::Cindervale {

using Brasswick::UI::CindervaleUIService;
using Engine::BindClick;

void CindervaleDebugAscendStageTool::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CindervaleDebugAscendStageTool>& fields) {
    // Optional, so a world that binds only some of these services still fills the others and
    // leaves the missing references empty.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("nisService", &CindervaleDebugAscendStageTool::nisService, optional);
    fields.Inject("uIService", &CindervaleDebugAscendStageTool::uIService, optional);
    fields.Inject("goalService", &CindervaleDebugAscendStageTool::goalService, optional);
    fields.Inject("ascensionService", &CindervaleDebugAscendStageTool::ascensionService, optional);
}

void CindervaleDebugAscendStageTool::Awake() {
    CanvasDebugAscendStageTool::Awake();
    BindClick(EnableAllUIElementsButton.Get(), this, &CindervaleDebugAscendStageTool::EnableAllUIElements);
    BindClick(SkipAscensionButton.Get(), this, &CindervaleDebugAscendStageTool::SkipAscensionGameplay);
}

void CindervaleDebugAscendStageTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer,
                                                bool active) {
    // Runs before the base set-up. A failed injection is logged inside the helper and does not
    // throw, so the base panel is still initialised.
    Tools::Common::Debug::InjectGameServices(this, "stage panel");
    CanvasDebugAscendStageTool::Initialize(std::move(dependencyContainer), active);
}

void CindervaleDebugAscendStageTool::HandleButtonClick() {
    // Before the claims: the goals completed next would otherwise start their cut-scenes.
    if (::Cindervale::NISService* nis = nisService.Get()) nis->DiscardAllGoalNISTriggers();
    CanvasDebugAscendStageTool::HandleButtonClick();
    EnableAllUIElements();
    DismissDebugOverlay();
}

void CindervaleDebugAscendStageTool::ClaimCompletedGoal(IStage& stage, const std::shared_ptr<IGoal>& goal) {
    // A missing goal or missing data gives an empty id instead of a null access; the base claim is
    // called either way.
    const std::shared_ptr<IGoalData> data = goal ? goal->goalData() : nullptr;
    const std::string goalId = data ? data->id() : std::string();
    // Set before the base claim, so that the goal service can already see the id while the claim
    // is under way.
    if (goalService) goalService->goalToSuppress = goalId;
    CanvasDebugAscendStageTool::ClaimCompletedGoal(stage, goal);
    // A claim that never reached the goal service must not silence the goal's next real claim.
    if (goalService && goalService->goalToSuppress == goalId) goalService->goalToSuppress.clear();
}

void CindervaleDebugAscendStageTool::EnableAllUIElements() {
    if (CindervaleUIService* ui = uIService.Get()) ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
}

void CindervaleDebugAscendStageTool::SkipAscensionGameplay() {
    // Outside development builds the click ends here, without a log line.
    if (!Brasswick::Core::DevelopmentBuild::BuiltIn) return;
    const std::shared_ptr<IStage> stage = _content ? _content->currentStage() : nullptr;
    // Missing content or a missing stage counts as a stage that cannot ascend and logs the same
    // message.
    if (!stage || !stage->CanAscend()) {
        Engine::Log::Error(kCannotSkipMessage);
        return;
    }
    if (ascensionService) ascensionService->DebugSkipAscension();
    DismissDebugOverlay();
}

void CindervaleDebugAscendStageTool::DismissDebugOverlay() {
    if (CindervaleUIService* ui = uIService.Get()) ui->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDebug);
}

ENGINE_COMPONENT(CindervaleDebugAscendStageTool);

} // namespace Ticwork::Cindervale

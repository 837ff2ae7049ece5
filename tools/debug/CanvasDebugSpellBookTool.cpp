/*
 * Connects two buttons to the season spell-book service: one calls ResetSeason, the other
 * FinishSeason and then dismisses the active overlays. Both dependencies arrive in Initialize, the
 * UI service by injection and the spell-book service from the container, whereas the buttons are
 * bound earlier, in Awake. Each handler therefore tests for the service and logs a warning when it
 * is absent.
 */
#include "tools/debug/CanvasDebugSpellBookTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include "events/spellbook/SeasonSpellBookService.h"
#include "idle/DependencyContainer.h"
#include "ui/hud/CindervaleUIService.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugSpellBookTool::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CanvasDebugSpellBookTool>& fields) {
    // Optional, since finishing a season works without it: OnFinishActiveClick then skips only the
    // closing of the overlays.
    fields.Inject("uiService", &CanvasDebugSpellBookTool::uiService, Engine::InjectOptions{.optional = true});
}

void CanvasDebugSpellBookTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_buttonResetActive.Get(), this, &CanvasDebugSpellBookTool::OnResetActiveClick);
    BindClick(_buttonFinishActive.Get(), this, &CanvasDebugSpellBookTool::OnFinishActiveClick);
}

void CanvasDebugSpellBookTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    InjectGameServices(this, "spell-book panel");
    _seasonSpellBookService = ResolveOrNull<Ticwork::Cindervale::SeasonSpellBookService>(dependencyContainer);
    Toggle(active);
}

void CanvasDebugSpellBookTool::OnResetActiveClick() {
    if (!_seasonSpellBookService) {
        Engine::Log::Warning("Debug: the spell-book panel has no spell-book service");
        return;
    }
    _seasonSpellBookService->ResetSeason();
}

void CanvasDebugSpellBookTool::OnFinishActiveClick() {
    if (!_seasonSpellBookService) {
        Engine::Log::Warning("Debug: the spell-book panel has no spell-book service");
        return;
    }
    _seasonSpellBookService->FinishSeason();
    if (Brasswick::UI::CindervaleUIService* ui = uiService.Get()) ui->DismissActiveOverlays();
}

ENGINE_COMPONENT(CanvasDebugSpellBookTool);

} // namespace Ticwork::Tools::Common::Debug

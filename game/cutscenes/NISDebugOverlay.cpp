/*
 * Lets a debug button skip the running cut-scene and put the screen back in order. Initialize
 * resolves the services and binds the button to SkipNIS. SkipNIS raises a flag on the cut-scene
 * service, then restores the UI without waiting for the cut-scene to end.
 */
#include "game/cutscenes/NISDebugOverlay.h"

#include "cutscenes/NISService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Utilities.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

void NISDebugOverlay::DeclareInjectedFields(Engine::InjectedFields<NISDebugOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("nisService", &NISDebugOverlay::nisService, optional);
    fields.Inject("uiService", &NISDebugOverlay::uiService, optional);
}

void NISDebugOverlay::Initialize() {
    OverlayBase::Initialize();
    Brasswick::Core::Utilities::ResolveDependencies(this, false);
    Engine::BindClick(SkipButton.Get(), this, &NISDebugOverlay::SkipNIS);
}

void NISDebugOverlay::SkipNIS() {
    // This only sets the request, and it is made even when there is no UI service to restore.
    if (NISService* nis = nisService.Get()) nis->SkipActiveNIS = true;
    Brasswick::UI::CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) return;
    if (ui->CheckOverlay(NISService::OverlayScrim))
        if (auto* scrim = dynamic_cast<IScrimOverlay*>(ui->GetOverlay(NISService::OverlayScrim)))
            if (Engine::Transform* home = scrim->CanvasGroupTransform()) scrim->ReparentChildren(home, true);
    ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
}

ENGINE_COMPONENT(NISDebugOverlay);

} // namespace Cindervale

#pragma once
// The debug overlay's cut-scene panel: its button skips the running cut-scene.
// The running graph's skip condition reads the request; the tutorial scrim's
// call-out parts go home and every HUD element shows again.
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "ui/core/ViewBase.h"

namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class NISService;

class NISDebugOverlay : public Engine::ComponentImpl<NISDebugOverlay, Brasswick::UI::OverlayBase> {
public:
    Engine::Ref<Engine::Button> SkipButton;
    ENGINE_JSON_FIELDS(NISDebugOverlay, Brasswick::UI::OverlayBase, SkipButton)

    static void DeclareInjectedFields(Engine::InjectedFields<NISDebugOverlay>& fields);

    void Initialize() override;
    using Brasswick::UI::OverlayBase::Initialize;
    void SkipNIS();

private:
    Engine::Ref<NISService> nisService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(NISDebugOverlay, Brasswick::UI::OverlayBase);

} // namespace Cindervale

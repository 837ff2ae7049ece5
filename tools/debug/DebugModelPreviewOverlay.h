#pragma once
// The model previewer's bar ("OverlayModelPreview"): four lists (dragons, actions, flight kinds,
// props), two switches (face right, destroy the props already on) and the buttons that hand the
// chosen entries to the previewer's service: load the dragon, load the prop, play the action, fly
// to the marker, and hatch, which runs the new-dragon presentation on the dragon on show and
// flies it to the marker when the presentation is over. A button whose list is empty does
// nothing. Main thread only.
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "kernel/InjectAttribute.h"
#include "stage/DragonInstance.h"
#include "ui/core/ViewBase.h"

namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class DebugModelPreviewService;

class DebugModelPreviewOverlay
    : public Engine::ComponentImpl<DebugModelPreviewOverlay, Brasswick::UI::OverlayBase> {
public:
    // What the dragons are spawned from.
    Engine::Ref<::Cindervale::DragonInstance> DragonInstanceTemplate;
    Engine::Ref<Engine::Dropdown> DragonSelector;
    Engine::Ref<Engine::Dropdown> DragonAnimSelector;
    Engine::Ref<Engine::Dropdown> FlightTypeSelector;
    Engine::Ref<Engine::Dropdown> PropSelector;
    Engine::Ref<Engine::Toggle> DestroyPreviousProps;
    Engine::Ref<Engine::Toggle> FaceRight;
    // The buttons; each runs the action of its name.
    Engine::Ref<Engine::Button> LoadModelsButton;
    Engine::Ref<Engine::Button> LoadPropButton;
    Engine::Ref<Engine::Button> PlayDragonAnimationButton;
    Engine::Ref<Engine::Button> FlyToTargetButton;
    Engine::Ref<Engine::Button> HatchButton;

    ENGINE_JSON_FIELDS(DebugModelPreviewOverlay, Brasswick::UI::OverlayBase, DragonInstanceTemplate, DragonSelector,
                       DragonAnimSelector, FlightTypeSelector, PropSelector, DestroyPreviousProps, FaceRight,
                       LoadModelsButton, LoadPropButton, PlayDragonAnimationButton, FlyToTargetButton, HatchButton)

    // Replaces the options by the names and chooses the first one reading `lastSelected` (the
    // first option when none does); the caption follows. No dropdown, nothing.
    static void PopulateDropdown(const std::vector<std::string>& names, Engine::Dropdown* dropdown,
                                 const std::string& lastSelected);

    // The view's set-up, the buttons, then the four lists from the service.
    void Initialize() override;
    using Brasswick::UI::OverlayBase::Initialize;

    void LoadModels();
    void LoadProp();
    void PlayDragonAnimation();
    void FlyToTarget();
    // The new-dragon presentation (the open one, else a new one) on the dragon on show; at its
    // end the service flies the dragon to the marker ("Must load dragon before attempting hatch").
    void Hatch();

    DebugModelPreviewService* PreviewService() const;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<DebugModelPreviewOverlay>& fields);

private:
    Engine::Ref<DebugModelPreviewService> previewService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(DebugModelPreviewOverlay, Brasswick::UI::OverlayBase);

} // namespace Cindervale

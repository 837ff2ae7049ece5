/*
 * Connects the previewer's lists, switches and buttons to the preview service. Initialize resolves
 * the two injected services first, then binds the buttons and fills the lists, because two of the
 * lists come from the service. A click reads the selected text afresh and passes it on as a name,
 * so no choice is stored here. Hatch takes a longer path: it finds or opens a presentation
 * overlay, hands it the dragon and leaves a callback that leads back to the service.
 */
#include "tools/debug/DebugModelPreviewOverlay.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kernel/DiContainer.h"
#include "kernel/Utilities.h"
#include "stage/DragonInstance.h"
#include "stage/IDayPhaseLevels.h"
#include "tools/debug/DebugModelPreviewService.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

namespace Debug = Ticwork::Tools::Common::Debug;
using Brasswick::UI::CindervaleUIService;

void DebugModelPreviewOverlay::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<DebugModelPreviewOverlay>& fields) {
    // Both references may stay null, which is why the handlers test them on each click and why
    // PreviewService() can return null.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("previewService", &DebugModelPreviewOverlay::previewService, optional);
    fields.Inject("uiService", &DebugModelPreviewOverlay::uiService, optional);
}

void DebugModelPreviewOverlay::PopulateDropdown(const std::vector<std::string>& names, Engine::Dropdown* dropdown,
                                                const std::string& lastSelected) {
    if (dropdown != nullptr) Debug::ReplaceOptionsSelecting(*dropdown, names, lastSelected);
}

void DebugModelPreviewOverlay::Initialize() {
    OverlayBase::Initialize();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::Utilities::ResolveDependencies(this, false);
    Engine::BindClick(LoadModelsButton.Get(), this, &DebugModelPreviewOverlay::LoadModels);
    Engine::BindClick(LoadPropButton.Get(), this, &DebugModelPreviewOverlay::LoadProp);
    Engine::BindClick(PlayDragonAnimationButton.Get(), this, &DebugModelPreviewOverlay::PlayDragonAnimation);
    Engine::BindClick(FlyToTargetButton.Get(), this, &DebugModelPreviewOverlay::FlyToTarget);
    Engine::BindClick(HatchButton.Get(), this, &DebugModelPreviewOverlay::Hatch);

    // Read only after the resolve above, which is what fills the reference. The dragon and prop
    // names are taken once, here: maps populated later do not reach these lists by themselves.
    const DebugModelPreviewService* service = previewService.Get();
    PopulateDropdown(service ? service->DragonNames() : std::vector<std::string>{}, DragonSelector.Get(),
                     DebugModelPreviewService::LastDragon());
    // Action and flight names are static, so these two lists are filled even without a service.
    PopulateDropdown(DebugModelPreviewService::DragonAnimNames(), DragonAnimSelector.Get(), {});
    PopulateDropdown(DebugModelPreviewService::FlightTunableNames(), FlightTypeSelector.Get(), {});
    PopulateDropdown(service ? service->PropNames() : std::vector<std::string>{}, PropSelector.Get(),
                     DebugModelPreviewService::LastProp());
}

DebugModelPreviewService* DebugModelPreviewOverlay::PreviewService() const { return previewService.Get(); }

void DebugModelPreviewOverlay::LoadModels() {
    const std::string dragon = Debug::SelectedText(DragonSelector.Get());
    DebugModelPreviewService* service = previewService.Get();
    if (dragon.empty() || service == nullptr) return;
    // A missing FaceRight toggle counts as off, and the dragon then faces left.
    service->AttemptLoad(dragon, DragonInstanceTemplate.Get(), FaceRight && FaceRight->isOn());
}

void DebugModelPreviewOverlay::LoadProp() {
    const std::string prop = Debug::SelectedText(PropSelector.Get());
    DebugModelPreviewService* service = previewService.Get();
    if (prop.empty() || service == nullptr) return;
    // Without the toggle the earlier props are kept.
    service->AttemtLoadProp(prop, DestroyPreviousProps && DestroyPreviousProps->isOn());
}

void DebugModelPreviewOverlay::PlayDragonAnimation() {
    const std::string action = Debug::SelectedText(DragonAnimSelector.Get());
    DebugModelPreviewService* service = previewService.Get();
    if (action.empty() || service == nullptr) return;
    service->PlayDragonAnim(action);
}

void DebugModelPreviewOverlay::FlyToTarget() {
    const std::string flight = Debug::SelectedText(FlightTypeSelector.Get());
    DebugModelPreviewService* service = previewService.Get();
    if (flight.empty() || service == nullptr) return;
    service->FlyDragonToTargetObject(flight);
}

void DebugModelPreviewOverlay::Hatch() {
    DebugModelPreviewService* service = previewService.Get();
    ::Cindervale::DragonInstance* dragon = service ? service->DragonInstance.Get() : nullptr;
    // A missing service and a missing dragon both arrive here as null and share one message. Past
    // this point the service is known to exist.
    if (dragon == nullptr) {
        Engine::Log::Error("Must load dragon before attempting hatch");
        return;
    }
    CindervaleUIService* ui = uiService.Get();
    if (ui == nullptr) {
        Engine::Log::Error("[DebugModelPreviewOverlay] No UI service to show the hatch presentation");
        return;
    }
    constexpr auto kPresentation = CindervaleUIService::eOverlayTypes::OverlayNewDragonPresentation;
    // Looking for an open presentation first lets a second click reuse it instead of stacking
    // another.
    Brasswick::UI::OverlayBase* shown = ui->GetOverlay(kPresentation);
    if (shown == nullptr) {
        try {
            // A failure to open is logged here so that the exception does not escape from the
            // click handler.
            shown = ui->ShowOverlay(kPresentation, "", "", {}, false, false, Brasswick::UI::UILayer::eUILayer::Overlay);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("[DebugModelPreviewOverlay] ") + e.what());
            return;
        }
    }
    // The cast also gives null for a null overlay, so the check below covers both an overlay that
    // did not appear and one of another type.
    auto* presentation = dynamic_cast<IHatchDragonDialog*>(shown);
    if (presentation == nullptr) {
        Engine::Log::Error("[DebugModelPreviewOverlay] The hatch presentation cannot present a dragon");
        return;
    }
    // The dragon, its card's character and data, the framework set-up, then the hatch itself.
    const Engine::Ref<DebugModelPreviewService> owner(service);
    // The callback holds a Ref, not the raw pointer, because the service may be destroyed before
    // the presentation ends. HatchDragon looks up the dragon again at that moment, so a dragon
    // loaded in the meantime is the one that flies.
    presentation->PresentHatch(*dragon, [owner] {
        if (DebugModelPreviewService* alive = owner.Get()) alive->HatchDragon();
    });
}

ENGINE_COMPONENT(DebugModelPreviewOverlay);

} // namespace Cindervale

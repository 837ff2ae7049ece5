/*
 * Lets a caller run a step once a view's opening timeline is over, and show an overlay where a
 * failed load gives a null to check for instead of an exception.
 */
#include "stage/AscensionUiSteps.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "ui/core/UIPlayableDirector.h"

namespace Cindervale::AscensionUiSteps {

void WhenActivated(Brasswick::UI::ViewBase* view, std::function<void()> then) {
    if (!then) return;
    if (view == nullptr) {
        then();
        return;
    }
    Brasswick::UI::UIPlayableDirector* opening = view->activateDirector.Get();
    const bool playing = opening != nullptr && opening->Director && opening->Director->IsPlaying();
    if (!playing) {
        then();
        return;
    }
    auto pending = std::make_shared<std::function<void()>>(std::move(then));
    // The slot is shared by every copy of the listener and emptied before the call, so the step
    // runs once even if the event is raised again, be it from inside the step itself.
    view->OnActivationComplete.AddListener([pending](Brasswick::UI::ViewBase&) {
        if (!*pending) return;
        std::function<void()> call = std::move(*pending);
        *pending = nullptr;
        call();
    });
}

Brasswick::UI::OverlayBase* TryShowOverlay(Brasswick::UI::UIService* ui, const std::string& overlay,
                                           Brasswick::UI::UIService::DismissCallback onDismissed) {
    if (ui == nullptr) return nullptr;
    try {
        return ui->ShowOverlay(overlay, {}, {}, std::move(onDismissed));
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("Unable to show ") + overlay + ": " + e.what());
        return nullptr;
    }
}

} // namespace Cindervale::AscensionUiSteps

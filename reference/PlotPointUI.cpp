/*
 * Turns the generic dialog's open and all-closed notifications into playback requests on the event
 * bus. Initialize attaches the two listeners once the base front-end is ready, and OnDestroy
 * detaches them before the base is torn down. Both listeners end in SetPlaybackAvailability, which
 * does nothing without a bus.
 */
#include "reference/PlotPointUI.h"

#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/Delegate.h"
#include "idle/EventManager.h"
#include "reference/CanvasGenericDialog.h"

namespace Ticwork::Tools::Common {

Engine::Task<void> PlotPointUI::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                           std::string mainContentId) {
    auto base = CanvasUI::Initialize(std::move(dependencyContainer), main, std::move(mainContentId));
    co_await base;
    if (CanvasGenericDialog* dialog = _dialog.Get()) {
        // Every content start initialises the front-end again: the listeners move rather than pile up.
        RemoveDialogListeners();
        dialog->onDialogOpened.AddListener(Engine::MakeDelegate(this, &PlotPointUI::OnDialogOpened));
        dialog->onAllDialogsClosed.AddListener(Engine::MakeDelegate(this, &PlotPointUI::OnAllDialogsClosed));
    }
}

// Also runs when nothing is attached yet, as on the first Initialize. The delegates are rebuilt
// from the same object and methods as in Initialize, so both places must change together.
void PlotPointUI::RemoveDialogListeners() {
    if (CanvasGenericDialog* dialog = _dialog.Get()) {
        dialog->onDialogOpened.RemoveListener(Engine::MakeDelegate(this, &PlotPointUI::OnDialogOpened));
        dialog->onAllDialogsClosed.RemoveListener(Engine::MakeDelegate(this, &PlotPointUI::OnAllDialogsClosed));
    }
}

void PlotPointUI::OnDialogOpened() { SetPlaybackAvailability(false); }

void PlotPointUI::OnAllDialogsClosed() { SetPlaybackAvailability(true); }

void PlotPointUI::SetPlaybackAvailability(bool canPlay) {
    if (!_eventManager)
        return;
    // The bus supplies the event object, so canPlay is set on every request before dispatch and no
    // earlier value is relied on.
    std::shared_ptr<PlotPoint::PlotPointSetPlaybackAvailabilityEvent> request =
        _eventManager->Get<PlotPoint::PlotPointSetPlaybackAvailabilityEvent>();
    if (!request)
        return;
    request->canPlay = canPlay;
    _eventManager->Dispatch(request);
}

void PlotPointUI::OnDestroy() {
    RemoveDialogListeners();
    CanvasUI::OnDestroy();
}

ENGINE_COMPONENT(PlotPointUI);

} // namespace Ticwork::Tools::Common

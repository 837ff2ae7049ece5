#pragma once
// The reference front-end root of the plot-point sample: a CanvasUI that
// withdraws plot-point playback while one of its result dialogs is open. Each
// message put on screen asks the controller to stop playing
// (PlotPointSetPlaybackAvailabilityEvent, canPlay false); the last message
// closing, or the dialog being cleared, allows it again. The controller
// answers with PlotPointPlaybackAvailabilityChangedEvent, which the sample's
// main object handles (PlotPointMain).
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasUI.h"

namespace Ticwork::Tools::Common {

class PlotPointUI : public Engine::ComponentImpl<PlotPointUI, CanvasUI> {
public:
    // The front-end, then the two dialog listeners; each is added once however
    // often the front-end is initialised.
    Engine::Task<void> Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, Main* main,
                                  std::string mainContentId) override;
    // A root destroyed before its dialog leaves no listener behind.
    void OnDestroy() override;

    ENGINE_JSON_FIELDS(PlotPointUI, CanvasUI)

protected:
    virtual void OnDialogOpened();
    virtual void OnAllDialogsClosed();

private:
    void SetPlaybackAvailability(bool canPlay);
    void RemoveDialogListeners();
};
ENGINE_CLASS(PlotPointUI, CanvasUI);

} // namespace Ticwork::Tools::Common

#pragma once
// The reference main object of the plot-point sample: a CanvasMain that
// knows the plot-point databases of the sample's stages and plays the queued
// sequences on one controller, strictly one at a time and in queue order.
//
// Init (after the framework's own binding) resolves the plot-point manager
// and store, initialises the controller with the engine event listener, the
// store and the event bus, and subscribes the four playback handlers for
// every instance. Every stage load first empties the store and loads into it
// the databases bound to the stage about to begin (their collection's
// associatedStageId equals the content's current stage id), so only that
// stage's plot points are known. A queued sequence plays at once when the
// controller may play and is idle; otherwise it waits in the manager's
// queue, which drops a sequence only when it starts. The controller's object
// is shown while a sequence plays and hidden when it ends or playback is
// withdrawn (a dialog of the sample's front-end opens); when playback comes
// back or a sequence ends, the head of the queue plays. A sequence
// interrupted by a dialog is not played again: it left the queue when it
// started. Terminate unsubscribes, empties the store and cleans the manager
// up before the framework unbinds.
//
// The scene's context must bind the plot-point services (PlotPointContext).
// Main thread only; the handlers run inside the bus's dispatches.
#include <memory>
#include <vector>

#include "cutscenes/plotpoint/PlotPointData.h"
#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "reference/CanvasMain.h"

namespace Ticwork::Tools::Common {

class PlotPointMain : public Engine::ComponentImpl<PlotPointMain, CanvasMain> {
public:
    PlotPointMain() = default;
    // A copy keeps the designer-set fields only: no services, nothing subscribed.
    PlotPointMain(const PlotPointMain& other);

    PlotPoint::PlotPointController* plotPointController() const { return _plotPointController.Get(); }
    const std::vector<Engine::AssetRef<PlotPoint::PlotPointDatabase>>& plotPointDatabases() const {
        return _plotPointDatabases;
    }
    // Takes effect at the next stage load.
    void SetPlotPointDatabases(std::vector<Engine::AssetRef<PlotPoint::PlotPointDatabase>> databases) {
        _plotPointDatabases = std::move(databases);
    }
    const std::shared_ptr<PlotPoint::IPlotPointManager>& plotPointManager() const { return _plotPointManager; }
    const std::shared_ptr<PlotPoint::IPlotPointDataProvider>& plotPointDataProvider() const {
        return _plotPointDataProvider;
    }

    ENGINE_JSON_FIELDS(PlotPointMain, CanvasMain, _plotPointController, _plotPointDatabases)

protected:
    void Init() override;
    void Terminate() override;
    // The stage's plot-point data first, then the framework's stage load.
    Engine::Task<void> LoadStage() override;

    virtual void RegisterEventListeners();
    virtual void UnregisterEventListeners();
    // Empties the store and loads, in array order, every database bound to the
    // content's current stage.
    virtual void RefreshPlotPointDatabase();

    void OnPlotPointPlaybackAvailabilityChanged(PlotPoint::PlotPointPlaybackAvailabilityChangedEvent& event);
    void OnPlotPointSequenceQueued(PlotPoint::PlotPointSequenceQueuedEvent& event);
    void OnPlotPointSequenceStarted(PlotPoint::PlotPointSequenceStartedEvent& event);
    void OnPlotPointSequenceEnded(PlotPoint::PlotPointSequenceEndedEvent& event);
    // From its first frame, only when the controller may play and is idle.
    void PlayPlotPoint(std::shared_ptr<PlotPoint::IPlotPointSequenceData> sequenceData);

    Engine::Ref<PlotPoint::PlotPointController> _plotPointController;
    std::vector<Engine::AssetRef<PlotPoint::PlotPointDatabase>> _plotPointDatabases;
    std::shared_ptr<PlotPoint::IPlotPointManager> _plotPointManager;
    std::shared_ptr<PlotPoint::IPlotPointDataProvider> _plotPointDataProvider;

private:
    void ShowController(bool shown);

    // The bus the handlers are subscribed on, while they are.
    std::shared_ptr<IEventManager> _subscribedTo;
};
ENGINE_CLASS(PlotPointMain, CanvasMain);

} // namespace Ticwork::Tools::Common

/*
 * Plays queued plot-point sequences one at a time, driven by four bus events. The queued, ended
 * and availability handlers lead to PlayPlotPoint, which alone starts the controller; the started
 * event makes the controller visible, and an ended sequence or withdrawn playback pauses and hides
 * it. The manager resolved in Init supplies the next sequence, while the data provider is refilled
 * before each stage load. The base class comes first in Init and last in Terminate, so its
 * services outlive their use here.
 */
#include "reference/PlotPointMain.h"

#include <exception>
#include <string>

#include "cutscenes/plotpoint/PlotPointContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IService.h"

namespace Ticwork::Tools::Common {

using namespace PlotPoint;

// The services and _subscribedTo stay null, so UnregisterEventListeners on a fresh copy returns at
// once and leaves the source's subscriptions alone.
PlotPointMain::PlotPointMain(const PlotPointMain& other)
    : ComponentImpl(other), _plotPointController(other._plotPointController),
      _plotPointDatabases(other._plotPointDatabases) {}

void PlotPointMain::Init() {
    // Has to come first: the container is read right after it and used without a null check.
    CanvasMain::Init();
    std::shared_ptr<IDependencyContainer> container = dependencyContainer();
    _plotPointManager = container->Resolve<IPlotPointManager>();
    _plotPointDataProvider = container->Resolve<IPlotPointDataProvider>();
    if (PlotPointController* controller = _plotPointController.Get()) {
        controller->Initialize(container->Resolve<IEngineEventListener>(), _plotPointDataProvider, eventManager());
        // Shown only while a sequence plays.
        ShowController(false);
    }
    RegisterEventListeners();
}

void PlotPointMain::Terminate() {
    UnregisterEventListeners();
    if (_plotPointDataProvider)
        _plotPointDataProvider->Clear();
    // The upcast copy lives only inside this if, so it holds no second reference when the member
    // is reset below.
    if (std::shared_ptr<IService> manager = _plotPointManager)
        manager->Cleanup();
    // The manager holds the framework container: let go of it before the framework unbinds.
    _plotPointManager.reset();
    _plotPointDataProvider.reset();
    CanvasMain::Terminate();
}

Engine::Task<void> PlotPointMain::LoadStage() {
    // Runs before the base task is even created, so the base stage load starts with the store
    // already filled for the new stage.
    RefreshPlotPointDatabase();
    auto stageLoad = CanvasMain::LoadStage();
    co_await stageLoad;
}

void PlotPointMain::RefreshPlotPointDatabase() {
    if (!_plotPointDataProvider)
        return;
    // Clearing comes before the stage check, so a stage without an id leaves the store empty
    // instead of keeping the last stage's data.
    _plotPointDataProvider->Clear();
    const std::string stageId = _content ? _content->currentStageId() : std::string();
    // A database without a collection is bound to no stage, not to an unnamed one.
    if (stageId.empty())
        return;
    for (const Engine::AssetRef<PlotPointDatabase>& database : _plotPointDatabases) {
        const PlotPointDatabase* data = database.Get();
        if (data != nullptr && data->associatedStageId() == stageId)
            data->Load(*_plotPointDataProvider);
    }
}

void PlotPointMain::RegisterEventListeners() {
    // Dropping an earlier subscription first keeps a second call from handling each event twice.
    UnregisterEventListeners();
    std::shared_ptr<IEventManager> bus = eventManager();
    if (!bus)
        return;
    bus->Subscribe<PlotPointPlaybackAvailabilityChangedEvent>(
        Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointPlaybackAvailabilityChanged));
    bus->Subscribe<PlotPointSequenceQueuedEvent>(Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointSequenceQueued));
    bus->Subscribe<PlotPointSequenceStartedEvent>(Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointSequenceStarted));
    bus->Subscribe<PlotPointSequenceEndedEvent>(Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointSequenceEnded));
    _subscribedTo = std::move(bus);
}

void PlotPointMain::UnregisterEventListeners() {
    if (!_subscribedTo)
        return;
    // Uses the remembered bus rather than eventManager(), so the handlers come off the same bus
    // they were put on.
    IEventManager& bus = *_subscribedTo;
    bus.Unsubscribe<PlotPointPlaybackAvailabilityChangedEvent>(
        Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointPlaybackAvailabilityChanged));
    bus.Unsubscribe<PlotPointSequenceQueuedEvent>(Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointSequenceQueued));
    bus.Unsubscribe<PlotPointSequenceStartedEvent>(Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointSequenceStarted));
    bus.Unsubscribe<PlotPointSequenceEndedEvent>(Engine::MakeDelegate(this, &PlotPointMain::OnPlotPointSequenceEnded));
    _subscribedTo = nullptr;
}

void PlotPointMain::PlayPlotPoint(std::shared_ptr<IPlotPointSequenceData> sequenceData) {
    PlotPointController* controller = _plotPointController.Get();
    if (controller == nullptr || !sequenceData || !controller->canPlay() || controller->isPlaying())
        return;
    // Copied before the move below, because the error message still needs the id.
    const std::string id = sequenceData->id();
    try {
        controller->SetSequence(std::move(sequenceData), 0);
    } catch (const std::exception& e) {
        // A sequence with missing or no frames shows nothing; the bus's dispatch goes on.
        Engine::Log::Error("[PlotPointMain] The plot-point sequence " + id + " cannot be played: " + e.what());
        return;
    }
    controller->Play();
}

void PlotPointMain::OnPlotPointSequenceQueued(PlotPointSequenceQueuedEvent& event) { PlayPlotPoint(event.sequenceData); }

void PlotPointMain::OnPlotPointSequenceStarted(PlotPointSequenceStartedEvent&) { ShowController(true); }

void PlotPointMain::OnPlotPointSequenceEnded(PlotPointSequenceEndedEvent&) {
    // PlayPlotPoint refuses a controller that is still playing, so the pause comes first. Hiding
    // also precedes the next start; done afterwards, it could hide a sequence whose started event
    // had just shown the controller.
    if (PlotPointController* controller = _plotPointController.Get())
        controller->Pause();
    ShowController(false);
    if (_plotPointManager && _plotPointManager->hasQueuedSequences())
        PlayPlotPoint(_plotPointManager->GetNextSequence());
}

void PlotPointMain::OnPlotPointPlaybackAvailabilityChanged(PlotPointPlaybackAvailabilityChangedEvent& event) {
    if (event.canPlay) {
        if (_plotPointManager && _plotPointManager->hasQueuedSequences())
            PlayPlotPoint(_plotPointManager->GetNextSequence());
        return;
    }
    // The queue is not touched here, so waiting sequences stay for the next event with canPlay
    // true.
    if (PlotPointController* controller = _plotPointController.Get())
        controller->Pause();
    ShowController(false);
}

void PlotPointMain::ShowController(bool shown) {
    if (PlotPointController* controller = _plotPointController.Get())
        controller->gameObject()->SetActive(shown);
}

ENGINE_COMPONENT(PlotPointMain);

} // namespace Ticwork::Tools::Common

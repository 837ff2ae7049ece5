/*
 * Plugs the plot-point store and manager into the framework's service life cycle: they are
 * created, bound under their interfaces, loaded, unbound and released, each step after the base's
 * own. The manager receives the container rather than the store, while the store receives the
 * event manager through which it announces new records. Whether _plotPointManager is set also
 * tells the destructor if there is anything left to unbind.
 */
#include "cutscenes/plotpoint/PlotPointContext.h"

#include "cutscenes/plotpoint/PlotPointData.h"
#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/ComponentRegistry.h"
#include "idle/DependencyContainer.h"

namespace Ticwork::Tools::Common {

// DestroyServices resets the manager, so a context whose services are already gone does not unbind
// a second time.
PlotPointContext::~PlotPointContext() {
    // The plot-point services exist only while bound.
    if (_plotPointManager) UnBind();
}

void PlotPointContext::CreateServices() {
    Context::CreateServices();
    // The store copies the event manager pointer here, so _eventManager must be set by now;
    // without one the store still works but announces nothing.
    _plotPointDataProvider = std::make_shared<PlotPoint::PlotPointDataProvider>(_eventManager);
    _plotPointManager = std::make_shared<PlotPoint::PlotPointManager>(dependencyContainer());
}

void PlotPointContext::BindServices() {
    Context::BindServices();
    IDependencyContainer& container = *dependencyContainer();
    container.Bind<PlotPoint::IPlotPointDataProvider>(_plotPointDataProvider);
    container.Bind<PlotPoint::IPlotPointManager>(_plotPointManager);
}

void PlotPointContext::LoadServices() {
    Context::LoadServices();
    if (_plotPointManager) _plotPointManager->Load({});
}

void PlotPointContext::UnbindServices() {
    Context::UnbindServices();
    IDependencyContainer& container = *dependencyContainer();
    container.UnBind<PlotPoint::IPlotPointDataProvider>();
    container.UnBind<PlotPoint::IPlotPointManager>();
}

void PlotPointContext::DestroyServices() {
    Context::DestroyServices();
    _plotPointManager.reset();
    _plotPointDataProvider.reset();
}

void PlotPointContext::BindEvents() {
    Context::BindEvents();
    IEventPools& pools = *_eventPools;
    Register<PlotPoint::PlotPointSequenceQueuedEvent>(pools);
    Register<PlotPoint::PlotPointSequenceStartedEvent>(pools);
    Register<PlotPoint::PlotPointSequenceProgressEvent>(pools);
    Register<PlotPoint::PlotPointSequenceEndedEvent>(pools);
    Register<PlotPoint::PlotPointSetPlaybackAvailabilityEvent>(pools);
    Register<PlotPoint::PlotPointPlaybackAvailabilityChangedEvent>(pools);
    Register<PlotPoint::PlotPointDataAddedEvent>(pools);
}

// Scenes place it on their framework object (the plot-point sample does).
ENGINE_COMPONENT(PlotPointContext);

} // namespace Ticwork::Tools::Common

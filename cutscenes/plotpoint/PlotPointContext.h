#pragma once
// The framework context with the plot-point engine: after the framework's own
// services it creates, binds and loads a plot-point store and a plot-point
// manager, and registers the blueprints of the seven plot-point events. Every
// step runs the base first, so the framework's services keep their order and
// the two plot-point services always come after them. The game's context
// derives from it.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "idle/Context.h"

namespace Ticwork::PlotPoint {
class IPlotPointDataProvider;
class IPlotPointManager;
} // namespace Ticwork::PlotPoint

namespace Ticwork::Tools::Common {

class PlotPointContext : public Engine::ComponentImpl<PlotPointContext, Context> {
public:
    PlotPointContext() = default;
    // A copy is a fresh, unbound context with the same save folder.
    PlotPointContext(const PlotPointContext& other) : ComponentImpl(other) {}
    // Unbinds while this class's steps still run: the base's destructor would skip them, and the
    // container and the plot-point manager, which holds it, would keep each other alive.
    ~PlotPointContext() override;

    void CreateServices() override;
    void BindServices() override;
    void LoadServices() override;
    void UnbindServices() override;
    void DestroyServices() override;
    void BindEvents() override;

protected:
    // The manager is an IService; the store is not.
    std::shared_ptr<PlotPoint::IPlotPointManager> _plotPointManager;
    std::shared_ptr<PlotPoint::IPlotPointDataProvider> _plotPointDataProvider;
};
ENGINE_CLASS(PlotPointContext, Context);

} // namespace Ticwork::Tools::Common

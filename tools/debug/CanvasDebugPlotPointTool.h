#pragma once
// A developer panel that plays any plot-point sequence of the current stage at
// once: the list holds the ids of the sequences in the plot-point store (store
// order), refilled on every stage start; the button plays the chosen one on
// the panel's controller from its first frame, past the manager's queue and
// whatever is playing. A stage without sequences lists the single entry "N/A"
// and disables the button. Before the first stage start the list shows the
// scene's entries. While playback is withdrawn (a dialog is open) nothing is
// set on the controller and the panel warns instead.
//
// Messages go to the engine log: "Debug: Playing Plot Point Sequence {id}" once
// the sequence plays, warnings beginning "Debug: " otherwise.
//
// Main thread only.
#include <memory>

#include "cutscenes/plotpoint/PlotPointPlayback.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class IEventManager;
class StageInitializedEvent;
} // namespace Ticwork

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugPlotPointTool : public Engine::ComponentImpl<CanvasDebugPlotPointTool, CanvasDebugTool> {
public:
    // The entry of a stage without sequences.
    static constexpr const char* NoSequenceText = "N/A";

    // Set on the scene.
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<PlotPoint::PlotPointController> _plotPointController;

    CanvasDebugPlotPointTool() = default;
    // A copy is a fresh panel: no services, nothing subscribed.
    CanvasDebugPlotPointTool(const CanvasDebugPlotPointTool& other);

    // Shows or hides the panel, resolves the plot-point store and the event
    // bus, and follows the stage starts (once, however often it runs).
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Stops following the stage starts and drops both services.
    void Cleanup() override;
    // Lists the store's sequences, or "N/A" with the button disabled.
    virtual void OnStageInitialized(StageInitializedEvent& stageInitializedEvent);
    // Plays the chosen sequence.
    virtual void HandleButtonClick();

    // A panel destroyed while subscribed leaves no handler behind.
    void OnDestroy() override;

    ENGINE_JSON_BASE(CanvasDebugPlotPointTool, _dropdown, _button, _plotPointController)

protected:
    // Binds the button.
    void Awake() override;

    std::shared_ptr<PlotPoint::IPlotPointDataProvider> _plotPointDataProvider;
    std::shared_ptr<IEventManager> _eventManager;

private:
    void Unsubscribe();

    // The bus the handler is subscribed on, while it is.
    std::shared_ptr<IEventManager> _subscribedTo;
};
ENGINE_CLASS(CanvasDebugPlotPointTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

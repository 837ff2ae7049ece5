/*
 * Refills a dropdown with the ids of the stored sequences whenever a StageInitializedEvent
 * arrives, and plays the selected one when the button is clicked. Initialize resolves the services
 * and subscribes; Cleanup and OnDestroy both unsubscribe through the same helper. The click
 * handler works from the text shown in the dropdown, not from a kept list, so it looks the id up
 * in the store again and has to handle one that is not there.
 */
#include "tools/debug/CanvasDebugPlotPointTool.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <exception>
#include <string>
#include <vector>

#include "cutscenes/plotpoint/PlotPointData.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StageEvents.h"

namespace Ticwork::Tools::Common::Debug {

using namespace PlotPoint;

// The service pointers and _subscribedTo are left out on purpose of the member list and start
// null. With a copied _subscribedTo, the copy's Unsubscribe would act on a subscription that
// belongs to the other panel.
CanvasDebugPlotPointTool::CanvasDebugPlotPointTool(const CanvasDebugPlotPointTool& other)
    : ComponentImpl(other), _dropdown(other._dropdown), _button(other._button),
      _plotPointController(other._plotPointController) {}

void CanvasDebugPlotPointTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugPlotPointTool::HandleButtonClick);
}

void CanvasDebugPlotPointTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    Toggle(active);
    _plotPointDataProvider = ResolveOrNull<IPlotPointDataProvider>(dependencyContainer);
    _eventManager = ResolveOrNull<IEventManager>(dependencyContainer);
    // Works on the bus remembered in _subscribedTo, which may differ from the one just resolved.
    // Without this call a repeated Initialize with another bus would leave the handler behind on
    // the old one.
    Unsubscribe();
    if (_eventManager) {
        _eventManager->Subscribe<StageInitializedEvent>(
            Engine::MakeDelegate(this, &CanvasDebugPlotPointTool::OnStageInitialized));
        _subscribedTo = _eventManager;
    }
}

void CanvasDebugPlotPointTool::Cleanup() {
    Unsubscribe();
    _plotPointDataProvider.reset();
    _eventManager.reset();
}

void CanvasDebugPlotPointTool::Unsubscribe() {
    if (!_subscribedTo) return;
    _subscribedTo->Unsubscribe<StageInitializedEvent>(
        Engine::MakeDelegate(this, &CanvasDebugPlotPointTool::OnStageInitialized));
    _subscribedTo = nullptr;
}

void CanvasDebugPlotPointTool::OnDestroy() {
    Unsubscribe();
    CanvasDebugTool::OnDestroy();
}

void CanvasDebugPlotPointTool::OnStageInitialized(StageInitializedEvent&) {
    Engine::Dropdown* dropdown = _dropdown.Get();
    if (dropdown == nullptr) return;
    std::vector<std::string> ids;
    if (_plotPointDataProvider)
        for (const std::shared_ptr<IPlotPointSequenceData>& sequence :
             _plotPointDataProvider->GetAllData<IPlotPointSequenceData>())
            if (sequence) ids.push_back(sequence->id());
    const bool none = ids.empty();
    // With no ids the list becomes { "N/A" }, so index 0 below exists in both cases. The flag is
    // taken before this line because ids is no longer empty after it.
    if (none) ids.push_back(NoSequenceText);
    ReplaceOptions(*dropdown, ids);
    dropdown->SetValueWithoutNotify(0);
    if (Engine::Button* button = _button.Get()) button->SetInteractable(!none);
    dropdown->RefreshShownValue();
}

void CanvasDebugPlotPointTool::HandleButtonClick() {
    const std::string id = SelectedText(_dropdown.Get());
    // "N/A" is not empty and would pass this check; what keeps it from being played is the button
    // disabled in OnStageInitialized.
    if (id.empty()) return;
    PlotPointController* controller = _plotPointController.Get();
    if (!_plotPointDataProvider || controller == nullptr) {
        Engine::Log::Warning("Debug: the plot-point panel has no plot-point store or controller; initialise it first");
        return;
    }
    if (!controller->canPlay()) {
        // Nothing is put on screen: a sequence set now would show paused over the open dialog.
        Engine::Log::Warning("Debug: Plot Point Sequence " + id + " not played: playback is disabled while a dialog is open");
        return;
    }
    std::shared_ptr<IPlotPointSequenceData> sequence;
    try {
        sequence = _plotPointDataProvider->GetData<IPlotPointSequenceData>(id);
    } catch (const PlotPointDataNotFoundException&) {
        // The scene's entries before the first stage start name no stored sequence.
        Engine::Log::Warning("Debug: the plot-point sequence " + id + " is not loaded for this stage");
        return;
    }
    // An exception from SetSequence is logged and ends the click here, so Play is reached only
    // with a sequence the controller has accepted.
    try {
        controller->SetSequence(sequence, 0);
    } catch (const std::exception& e) {
        Engine::Log::Error("Debug: the plot-point sequence " + id + " cannot be played: " + e.what());
        return;
    }
    controller->Play();
    Engine::Log::Info("Debug: Playing Plot Point Sequence " + id);
}

ENGINE_COMPONENT(CanvasDebugPlotPointTool);

} // namespace Ticwork::Tools::Common::Debug

/*
 * Lists live events by id and clears the saved data of the selected one through the saved-data
 * manager. Awake injects the live-event service, which Initialize needs to fill the list, while
 * the manager comes from the container given to Initialize. A click looks the selected id up among
 * the service's events again and passes that event's two ids to a coroutine.
 */
#include "tools/debug/CanvasDebugEventTool.h"
#include "tools/debug/DebugGameServices.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Label.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "idle/DependencyContainer.h"
#include "idle/SavedDataManager.h"
#include "idle/TimerService.h"
#include "progression/events/IEventSettings.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugEventTool::DeclareInjectedFields(Brasswick::Core::InjectedFields<CanvasDebugEventTool>& fields) {
    // Optional because the panel copes without the service: Initialize leaves the list alone and a
    // reset completes at once.
    fields.Inject("_liveEventService", &CanvasDebugEventTool::_liveEventService,
                  Engine::InjectOptions{.optional = true});
}

void CanvasDebugEventTool::Awake() {
    CanvasDebugTool::Awake();
    InjectGameServices(this, "event panel");
    BindClick(_button.Get(), this, &CanvasDebugEventTool::HandleButtonClick);
    if (Engine::Dropdown* dropdown = _dropdown.Get()) {
        const auto handler = Engine::MakeDelegate(this, &CanvasDebugEventTool::HandleDropdownValueChanged);
        // Removed before it is added, so that running Awake again does not leave the handler
        // registered twice.
        dropdown->onValueChanged.RemoveListener(handler);
        dropdown->onValueChanged.AddListener(handler);
    }
}

void CanvasDebugEventTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    _timerService = ResolveOrNull<ITimerService>(dependencyContainer);
    // A manager of another type gives null here, the same as none at all; ClearEvent then logs a
    // warning instead of resetting.
    _savedDataManager = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleSavedDataManager>(
        ResolveOrNull<ISavedDataManager>(dependencyContainer));
    Toggle(active);
    if (!_liveEventService || _liveEventService->Events().empty()) return;
    std::vector<std::string> ids;
    // A null entry still takes a place, as an empty text, so the list positions match those of
    // Events(). Selecting it resets nothing, because an empty selection counts as none.
    for (const auto& settings : _liveEventService->Events()) ids.push_back(settings ? settings->staticDataId() : "");
    if (Engine::Dropdown* dropdown = _dropdown.Get()) ReplaceOptions(*dropdown, ids);
    SetSelection(ids.front());
}

// The id is ignored, so the caption is the same for every event. A missing button or label is
// skipped.
void CanvasDebugEventTool::SetSelection(const std::string&) {
    Engine::Button* button = _button.Get();
    if (Engine::Label* label = button ? button->GetComponentInChildren<Engine::Label>(true) : nullptr)
        label->SetText(ResetLabel);
}

void CanvasDebugEventTool::HandleDropdownValueChanged(int) { SetSelection(SelectedText(_dropdown.Get())); }

void CanvasDebugEventTool::HandleButtonClick() {
    Engine::Task<void> resetting = ResetSelectedEvent();
    (void)resetting;
}

// Finds the event by its id text, and the first match decides. No selection, no match or an event
// without data returns a finished task, so a caller can await the result in every case.
Engine::Task<void> CanvasDebugEventTool::ResetSelectedEvent() {
    const std::string selected = SelectedText(_dropdown.Get());
    if (selected.empty() || !_liveEventService) return Engine::Task<void>::CompletedTask();
    for (const auto& settings : _liveEventService->Events()) {
        if (!settings || settings->staticDataId() != selected) continue;
        const std::shared_ptr<IEventSettingsData> data = settings->eventSettingsData();
        if (!data) break;
        return ClearEvent(_savedDataManager, data->eventContentId(), data->id());
    }
    return Engine::Task<void>::CompletedTask();
}

// Static, with its own copies: the panel may be gone before the records are.
Engine::Task<void> CanvasDebugEventTool::ClearEvent(
    std::shared_ptr<Ticwork::Cindervale::CindervaleSavedDataManager> manager, std::string contentId,
    std::string eventId) {
    if (!manager) {
        Engine::Log::Warning("Debug: the event panel has no saved-data manager; " + eventId + " is not reset");
        co_return;
    }
    Engine::Task<void> clearing = manager->ClearSavedData(contentId, eventId);
    co_await clearing;
}

ENGINE_COMPONENT(CanvasDebugEventTool);

} // namespace Ticwork::Tools::Common::Debug

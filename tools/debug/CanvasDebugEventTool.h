#pragma once
// A developer panel that resets a live event: the list holds the ids of the
// game's paired events (filled on each Initialize when there is one; without
// any it keeps what the scene gave it), and the button deletes every saved
// record of the selected event, from the cache and from the backend store, so
// the event plays as new. The button reads "Reset" whichever event is
// selected. The reset runs on its own (nobody waits for it; a second click
// starts a second one); a click that finds no such event does nothing.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "kernel/InjectAttribute.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Cindervale {
class CindervaleLiveEventService;
}
namespace Ticwork {
class ITimerService;
}
namespace Ticwork::Cindervale {
class CindervaleSavedDataManager;
}

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugEventTool : public Engine::ComponentImpl<CanvasDebugEventTool, CanvasDebugTool> {
public:
    // The button's caption.
    static constexpr const char* ResetLabel = "Reset";

    // Set on the scene.
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::Button> _button;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CanvasDebugEventTool>& fields);

    // Resolves the framework services, shows or hides the panel and, when the
    // game has paired events, lists them with the first selected.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Resets the selected event (not awaited).
    virtual void HandleButtonClick();
    virtual void HandleDropdownValueChanged(int value);
    // The first label under the button (hidden ones included) reads ResetLabel.
    void SetSelection(const std::string& eventId);
    // The reset itself; done once the records are deleted.
    Engine::Task<void> ResetSelectedEvent();

    ENGINE_JSON_BASE(CanvasDebugEventTool, _dropdown, _button)

protected:
    // Injects the live-event service, binds the button and the list.
    void Awake() override;

    std::shared_ptr<::Cindervale::CindervaleLiveEventService> _liveEventService;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<Ticwork::Cindervale::CindervaleSavedDataManager> _savedDataManager;

private:
    static Engine::Task<void> ClearEvent(std::shared_ptr<Ticwork::Cindervale::CindervaleSavedDataManager> manager,
                                         std::string contentId, std::string eventId);
};
ENGINE_CLASS(CanvasDebugEventTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

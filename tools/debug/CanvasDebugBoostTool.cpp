/*
 * Offers the content's boost records in a dropdown and applies the button to the chosen one.
 * Initialize loads the records and fills the dropdown in the same order, so an option's index is
 * also its index in _boostData. A change of option only updates the caption; the boost itself is
 * looked up by id at the click.
 */
#include "tools/debug/CanvasDebugBoostTool.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <string>

#include "economy/Boost.h"
#include "economy/BoostData.h"
#include "economy/IBoost.h"
#include "economy/IModifierManager.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/StaticDataManager.h"

namespace Ticwork::Tools::Common::Debug {

void CanvasDebugBoostTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugBoostTool::HandleButtonClick);
    if (Engine::Dropdown* dropdown = _dropdown.Get()) {
        const auto handler = Engine::MakeDelegate(this, &CanvasDebugBoostTool::HandleDropdownValueChanged);
        // Removing first keeps a single listener if Awake runs again; otherwise one change would
        // call the handler twice.
        dropdown->onValueChanged.RemoveListener(handler);
        dropdown->onValueChanged.AddListener(handler);
    }
}

void CanvasDebugBoostTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    std::shared_ptr<IStaticDataManager> staticData = ResolveOrNull<IStaticDataManager>(dependencyContainer);
    // Has to be filled before Toggle, whose override reads it to decide whether the panel may
    // show.
    _boostData = staticData ? staticData->GetAllData<IBoostData>() : std::vector<std::shared_ptr<IBoostData>>{};
    Toggle(active);
    _modifierManager = ResolveOrNull<IModifierManager>(dependencyContainer);
    _eventManager = ResolveOrNull<IEventManager>(dependencyContainer);
    if (_boostData.empty()) return;
    if (Engine::Dropdown* dropdown = _dropdown.Get()) {
        std::vector<std::string> ids;
        ids.reserve(_boostData.size());
        // A null record still gets an option, with an empty text. Leaving it out would shift the
        // later options against _boostData.
        for (const std::shared_ptr<IBoostData>& data : _boostData) ids.push_back(data ? data->id() : std::string());
        dropdown->ClearOptions();
        dropdown->AddOptions(ids);
    }
    SetSelection(_boostData.front());
}

void CanvasDebugBoostTool::Toggle(bool active) { CanvasDebugTool::Toggle(active && !_boostData.empty()); }

void CanvasDebugBoostTool::Cleanup() {
    _boostData.clear();
    _modifierManager.reset();
    _eventManager.reset();
}

// Goes by the record's type. A null record fails the cast and gets ToggleLabel.
void CanvasDebugBoostTool::SetSelection(const std::shared_ptr<IBoostData>& boostData) {
    Engine::Button* button = _button.Get();
    Engine::Label* label = button ? button->GetComponentInChildren<Engine::Label>(true) : nullptr;
    if (label == nullptr) return;
    label->SetText(std::dynamic_pointer_cast<TimedBoostData>(boostData) ? IncrementLabel : ToggleLabel);
}

void CanvasDebugBoostTool::HandleDropdownValueChanged(int value) {
    if (_boostData.empty() || value < 0 || static_cast<size_t>(value) >= _boostData.size()) return;
    SetSelection(_boostData[static_cast<size_t>(value)]);
}

void CanvasDebugBoostTool::HandleButtonClick() {
    // Without a dropdown the first record is used. The bounds check also covers an empty list, for
    // instance after Cleanup.
    const int index = _dropdown ? _dropdown->value() : 0;
    if (index < 0 || static_cast<size_t>(index) >= _boostData.size() || !_boostData[static_cast<size_t>(index)]) {
        Engine::Log::Warning("Debug: no boost is selected");
        return;
    }
    const std::string id = _boostData[static_cast<size_t>(index)]->id();
    std::shared_ptr<IBoost> boost = _modifierManager ? _modifierManager->GetModifier<IBoost>(id) : nullptr;
    if (!boost) {
        Engine::Log::Warning("Debug: the boost " + id + " is not loaded in this content");
        return;
    }
    // Tested before isActive, so a running timed boost is extended and not switched off.
    if (std::dynamic_pointer_cast<TimedBoost>(boost)) {
        // Stopped: one duration; running: one more, up to the maximum.
        boost->Activate();
        Engine::Log::Info("Debug: Incrementing Timed Boost " + id);
    } else if (boost->isActive()) {
        boost->Deactivate();
        Engine::Log::Info("Debug: Deactivating Boost " + id);
    } else {
        boost->Activate();
        Engine::Log::Info("Debug: Activating Boost " + id);
    }
}

ENGINE_COMPONENT(CanvasDebugBoostTool);

} // namespace Ticwork::Tools::Common::Debug

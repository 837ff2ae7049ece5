#pragma once
// A developer panel that switches boosts: the list holds every boost record of
// the content, and the button switches an ordinary boost on or off ("Toggle")
// or adds one duration to a timed boost, up to its maximum ("Increment").
// Without any boost record the panel stays hidden whatever it is told.
//
// Messages go to the engine log: "Debug: Incrementing Timed Boost {id}",
// "Debug: Deactivating Boost {id}", "Debug: Activating Boost {id}".
//
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class IBoostData;
class IEventManager;
class IModifierManager;
} // namespace Ticwork

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugBoostTool : public Engine::ComponentImpl<CanvasDebugBoostTool, CanvasDebugTool> {
public:
    // The button's caption for a timed boost and for any other.
    static constexpr const char* IncrementLabel = "Increment";
    static constexpr const char* ToggleLabel = "Toggle";

    // Set on the scene.
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::Button> _button;

    // Reads the boost records (store order), shows or hides the panel,
    // resolves the framework services and, when there are boosts, lists them
    // with the first selected.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Shown only when asked and there is a boost to offer.
    void Toggle(bool active) override;
    void Cleanup() override;
    // Extends, switches off or switches on the selected boost.
    virtual void HandleButtonClick();
    // Captions the button for the record at that index.
    virtual void HandleDropdownValueChanged(int value);
    // The first label under the button (hidden ones included) reads
    // IncrementLabel for a timed boost record, ToggleLabel otherwise (none too).
    void SetSelection(const std::shared_ptr<IBoostData>& boostData);

    const std::vector<std::shared_ptr<IBoostData>>& boostData() const { return _boostData; }

    ENGINE_JSON_BASE(CanvasDebugBoostTool, _dropdown, _button)

protected:
    // Binds the button and the list.
    void Awake() override;

    std::shared_ptr<IModifierManager> _modifierManager;
    std::vector<std::shared_ptr<IBoostData>> _boostData;
    std::shared_ptr<IEventManager> _eventManager;
};
ENGINE_CLASS(CanvasDebugBoostTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

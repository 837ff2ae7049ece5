#pragma once
// A developer panel that grants what the economy would produce in a number of
// seconds: the projection of every currency's earnings from now to that many
// seconds later is added to the wallet. The clock is not moved: timers,
// boosts, chests and events keep their times.
//
// Shown, the panel proposes the time the longest dynamic production goal
// needs (its amount is a number of seconds), as a whole number; without such
// a goal the field keeps its text. The seconds are read in the game's one
// number culture ("." decimal point, NumberFormatter's suffixes).
//
// The framework log says "Debug: Skipping {seconds} seconds forwards granting
// {currency}: {amount}" (one line per granted currency, amounts rounded down
// with their suffix), or, for a text that is not a number, the warning
// "Debug: Cannot parse input seconds: {text}" and nothing is granted.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class ICurrencyManager;
class IEntityCache;
class IEventManager;
class IProjectionService;
class ITimerService;
} // namespace Ticwork

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugTimeSkipTool : public Engine::ComponentImpl<CanvasDebugTimeSkipTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::InputField> _inputField;
    Engine::Ref<Engine::Button> _button;

    // Resolves the framework services, then shows or hides the panel.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Shown: proposes the longest dynamic production goal's seconds.
    void Toggle(bool active) override;
    // Drops the framework services.
    void Cleanup() override;
    // Grants the projection of the typed number of seconds.
    virtual void HandleButtonClick();

    // The last state Toggle was given.
    bool status() const { return _status; }

    ENGINE_JSON_BASE(CanvasDebugTimeSkipTool, _inputField, _button)

protected:
    // Binds the button.
    void Awake() override;

    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IProjectionService> _projectionService;
    std::shared_ptr<IEntityCache> _entityCache;
    bool _status = false;
};
ENGINE_CLASS(CanvasDebugTimeSkipTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

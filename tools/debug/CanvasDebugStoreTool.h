#pragma once
// A developer panel of the game's store: rerolls the card store (a new draw
// of the current day's store cards, whatever was drawn before) and finishes
// the free chest's wait, so the chest can be opened at the timer service's
// next check. The two buttons set on the scene are bound when the panel is
// created; either may be left out.
//
// Main thread only.
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class IDependencyContainer;
}
namespace Brasswick::Services {
class CindervaleStoreService;
}

namespace Cindervale {

class CanvasDebugStoreTool
    : public Engine::ComponentImpl<CanvasDebugStoreTool, Ticwork::Tools::Common::Debug::CanvasDebugTool> {
public:
    // Set on the scene: RerollStoreCards and CompleteTimerTrunkTimer.
    Engine::Ref<Engine::Button> RerollButton;
    Engine::Ref<Engine::Button> CompleteTimerButton;

    static void DeclareInjectedFields(Engine::InjectedFields<CanvasDebugStoreTool>& fields);

    // Injects the store service, keeps the framework container, then shows or hides the panel.
    void Initialize(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer, bool active) override;
    // A new draw of the store cards for the current stage (not awaited).
    void RerollStoreCards();
    // Makes the free chest's timer end at the next check; nothing without a
    // free chest offer. Completes once the chest has been reached.
    Engine::Task<void> CompleteTimerTrunkTimer();

    const std::shared_ptr<Brasswick::Services::CindervaleStoreService>& storeService() const { return mStoreService; }

    ENGINE_JSON_BASE(CanvasDebugStoreTool, RerollButton, CompleteTimerButton)

protected:
    // Binds the two buttons.
    void Awake() override;

    std::shared_ptr<Brasswick::Services::CindervaleStoreService> mStoreService;
    std::shared_ptr<Ticwork::IDependencyContainer> mDependencyContainer;

private:
    void HandleCompleteTimerClick();
};
ENGINE_CLASS(CanvasDebugStoreTool, Ticwork::Tools::Common::Debug::CanvasDebugTool);

} // namespace Cindervale

#pragma once
// A developer panel that grants any reward of the content as if it had been
// earned in play: the selected reward is rolled with a fresh seed, its amounts
// are added and RewardGrantedEvent is dispatched with the reward as instance.
// A reward that cannot be claimed now grants nothing and sends nothing.
//
// Messages go to the framework log: "Debug: Granting Gacha {id}\n\nRewards:\n
// {currency}: {amount}...\n" and "Could not grant Gacha {id} because CanClaim()
// returned false.".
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
class ICurrencyManager;
class IEventManager;
class IRewardData;
class IRewardManager;
} // namespace Ticwork

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugRewardTool : public Engine::ComponentImpl<CanvasDebugRewardTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::Dropdown> _dropdown;
    Engine::Ref<Engine::Button> _button;

    // Shows or hides the panel, resolves the framework services and lists
    // every reward record.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Grants the selected reward.
    virtual void HandleButtonClick();

    const std::vector<std::shared_ptr<IRewardData>>& rewardDatas() const { return _rewardDatas; }

    ENGINE_JSON_BASE(CanvasDebugRewardTool, _dropdown, _button)

protected:
    // Binds the button.
    void Awake() override;

    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IRewardManager> _rewardManager;
    std::vector<std::shared_ptr<IRewardData>> _rewardDatas;
};
ENGINE_CLASS(CanvasDebugRewardTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

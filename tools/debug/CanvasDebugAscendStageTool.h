#pragma once
// A developer panel that completes the current stage so the player can ascend
// at once: every generator is bought (the upgradeable currencies its purchase
// needs raised level by level first, and one of each granted when the player
// does not own it yet) and given the units of its last unit target, then every
// goal slot is claimed until its track is exhausted. Each upgrade, purchase
// and unit increase is preceded by a grant of exactly what it costs, so the
// player's amounts end as they were, apart from those cards and the rewards
// the stage pays out on the way.
//
// The button stays disabled from a click until the next StageInitializedEvent.
// What cannot progress is skipped with a framework warning instead of being
// retried: a generator without unit targets ("Generator with id <b>{id}</b>
// does not have any associated Unit Targets"), an upgradeable currency whose
// upgrade does not raise its level (that generator is left unbought), and a
// goal whose claim leaves it in its slot (that slot is left as it is).
//
// Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "tools/debug/CanvasDebugTool.h"

namespace Ticwork {
class ICurrencyManager;
class IContent;
class IEconomy;
class IEventManager;
class IGeneratorEntity;
class IGoal;
class IStage;
class StageInitializedEvent;
class UpgradeableCurrencyRequirement;
} // namespace Ticwork

namespace Ticwork::Tools::Common::Debug {

class CanvasDebugAscendStageTool : public Engine::ComponentImpl<CanvasDebugAscendStageTool, CanvasDebugTool> {
public:
    // Set on the scene.
    Engine::Ref<Engine::Button> _button;

    // Shows or hides the panel, resolves the framework services and follows
    // every stage's initialisation.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override;
    // Stops following the stages.
    void Cleanup() override;
    // Disables the button, then completes the unit targets and the goals of
    // the current stage.
    virtual void HandleButtonClick();
    virtual void CompleteUnitTargets(const std::shared_ptr<IStage>& stage);
    virtual void CompleteGoals(const std::shared_ptr<IStage>& stage);

    const std::shared_ptr<IContent>& content() const { return _content; }

    ENGINE_JSON_BASE(CanvasDebugAscendStageTool, _button)

protected:
    // Binds the button.
    void Awake() override;
    // A new stage can be completed again.
    virtual void OnStageInitialized(StageInitializedEvent& stageInitializedEvent);
    // One claim of a goal whose progression was set to its target.
    virtual void ClaimCompletedGoal(IStage& stage, const std::shared_ptr<IGoal>& goal);

    std::shared_ptr<IContent> _content;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IEconomy> _economy;
    std::shared_ptr<ICurrencyManager> _currencyManager;

private:
    // Raises the currencies its purchase needs, then buys it; false when a
    // currency could not be raised (the generator is left unbought).
    bool BuyGenerator(IGeneratorEntity& generator);
    // Upgrades the requirement's currency until it reaches the level (and
    // grants one when it is not owned); false when the currency is missing or
    // an upgrade did not raise its level.
    bool RaiseToLevel(const UpgradeableCurrencyRequirement& requirement, const std::string& generatorId);
    static std::shared_ptr<IGoal> GoalInSlot(const IStage& stage, std::size_t slot);
};
ENGINE_CLASS(CanvasDebugAscendStageTool, CanvasDebugTool);

} // namespace Ticwork::Tools::Common::Debug

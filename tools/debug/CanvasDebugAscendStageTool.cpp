/*
 * Completes the current stage from one button click by granting each cost and then making the
 * ordinary purchase, upgrade, unit or claim call. Initialize resolves the services and subscribes
 * to stage initialisation; a click reads the stage from the content, disables the button and runs
 * CompleteUnitTargets, then CompleteGoals. The button's interactable flag is the link between the
 * two paths: the click clears it and OnStageInitialized sets it again. Services may resolve to
 * null, so the entry points check them before the private helpers use them. Loops that depend on
 * outside progress compare the state before and after each step and stop when nothing moved.
 */
#include "tools/debug/CanvasDebugAscendStageTool.h"
#include "engine/ui/Button.h"
#include "tools/debug/DebugPanelSupport.h"

#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IGeneratorUnitTarget.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyData.h"
#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageEvents.h"
#include "idle/TicworkLog.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "progression/IGoalSavedData.h"

namespace Ticwork::Tools::Common::Debug {

namespace {

// Used for log text: the data record's id, or the instance id when the goal has no data.
std::string GoalId(const IGoal& goal) {
    const std::shared_ptr<IGoalData> data = goal.goalData();
    return data ? data->id() : goal.instanceId();
}

} // namespace

void CanvasDebugAscendStageTool::Awake() {
    CanvasDebugTool::Awake();
    BindClick(_button.Get(), this, &CanvasDebugAscendStageTool::HandleButtonClick);
}

void CanvasDebugAscendStageTool::Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) {
    Toggle(active);
    // Must run before _eventManager is assigned again. On a repeated Initialize it unsubscribes
    // from the bus used so far; after the assignment that bus could no longer be reached.
    Cleanup();
    _eventManager = ResolveOrNull<IEventManager>(dependencyContainer);
    _economy = ResolveOrNull<IEconomy>(dependencyContainer);
    _currencyManager = ResolveOrNull<ICurrencyManager>(dependencyContainer);
    _content = ResolveOrNull<IContent>(dependencyContainer);
    // Weak: a panel destroyed without its clean-up is skipped by the bus.
    if (_eventManager)
        _eventManager->Subscribe<StageInitializedEvent>(
            Engine::MakeWeakDelegate(this, &CanvasDebugAscendStageTool::OnStageInitialized));
}

// The delegate names the same object and method as the one subscribed in Initialize. Resetting the
// pointer makes a second call do nothing. The other services are kept until the next Initialize.
void CanvasDebugAscendStageTool::Cleanup() {
    if (_eventManager)
        _eventManager->Unsubscribe<StageInitializedEvent>(
            Engine::MakeWeakDelegate(this, &CanvasDebugAscendStageTool::OnStageInitialized));
    _eventManager.reset();
}

void CanvasDebugAscendStageTool::OnStageInitialized(StageInitializedEvent&) {
    if (Engine::Button* button = _button.Get()) button->SetInteractable(true);
}

void CanvasDebugAscendStageTool::HandleButtonClick() {
    // Read at each click and not stored, because the content's current stage changes when the
    // player moves on.
    const std::shared_ptr<IStage> stage = _content ? _content->currentStage() : nullptr;
    if (!stage || !_currencyManager || !_economy) {
        Engine::Log::Warning("Debug: the stage panel has no stage to complete; initialise it in a running content");
        return;
    }
    // Placed after the checks, so a click that only logs the warning leaves the button usable, and
    // before the work, so that a stage initialised during the work can enable the button again
    // without being overruled here.
    if (Engine::Button* button = _button.Get()) button->SetInteractable(false);
    CompleteUnitTargets(stage);
    CompleteGoals(stage);
}

// Can be called without going through the click handler, so it repeats the checks. A generator
// that can't be completed is skipped and the rest carry on.
void CanvasDebugAscendStageTool::CompleteUnitTargets(const std::shared_ptr<IStage>& stage) {
    if (!stage || !_currencyManager || !_economy) return;
    for (const std::shared_ptr<IGeneratorEntity>& generator : stage->generatorEntities()) {
        if (!generator) continue;
        if (!generator->IsBought() && !BuyGenerator(*generator)) continue;

        const std::shared_ptr<IGeneratorUnitTargetSequence> sequence = generator->generatorUnitTargetSequence();
        // A named empty list for a generator without a sequence, so that targets refers to
        // something that lives until the end of the iteration.
        const GeneratorUnitTargetList none;
        const GeneratorUnitTargetList& targets = sequence ? sequence->generatorUnitTargets() : none;
        // Only the last target sets the amount, so the list is expected to end with its highest
        // one. The generator has been bought by this point, even if it has no targets.
        if (targets.empty() || !targets.back()) {
            const std::shared_ptr<IGeneratorData> data = generator->generatorData();
            TicworkLog::LogWarning("Generator with id <b>" + (data ? data->id() : generator->instanceId()) +
                                   "</b> does not have any associated Unit Targets");
            continue;
        }
        const std::shared_ptr<IGeneratorEntitySavedData> saved = generator->generatorEntitySavedData();
        // The units still needed: with a last target of 100 and 37 saved, 63; without saved data
        // the count starts from 0, giving 100. At or past the target the result is zero or
        // negative and nothing is granted.
        const int32_t units = targets.back()->generatorUnitAmount() - (saved ? saved->generatorUnit() : 0);
        if (units <= 0) continue;
        const std::shared_ptr<IGeneratorBalanceData> balance = generator->generatorBalanceData();
        if (!balance) continue;
        // The cost has to be worked out before the increment, while the generator still has its
        // old unit count, and for the same number of units that is then added.
        _currencyManager->AddCurrencyAmount(balance->generatorUnitCurrencyId(),
                                            _economy->GetIncrementGeneratorUnitCost(units, *generator, true, {}));
        generator->IncrementGeneratorUnit(units);
    }
}

// Expects _currencyManager to be set, which CompleteUnitTargets has checked. Requirements are
// raised in order and the first failure ends the attempt; currencies raised before it keep their
// new level.
bool CanvasDebugAscendStageTool::BuyGenerator(IGeneratorEntity& generator) {
    const std::shared_ptr<IGeneratorBalanceData> balance = generator.generatorBalanceData();
    if (!balance) return false;
    const std::shared_ptr<IGeneratorData> data = generator.generatorData();
    const std::string generatorId = data ? data->id() : generator.instanceId();
    for (const UpgradeableCurrencyRequirement& requirement : balance->upgradeableCurrencyBuyRequirements())
        if (!RaiseToLevel(requirement, generatorId)) return false;
    _currencyManager->AddCurrencyAmount(balance->buyCurrencyId(), balance->costToBuy());
    generator.Buy();
    return true;
}

bool CanvasDebugAscendStageTool::RaiseToLevel(const UpgradeableCurrencyRequirement& requirement,
                                              const std::string& generatorId) {
    const std::string& currencyId = requirement.upgradeableCurrencyId();
    const std::shared_ptr<IUpgradeableCurrency> currency =
        _currencyManager->GetCurrency<IUpgradeableCurrency>(currencyId);
    if (!currency) {
        TicworkLog::LogWarning("Debug: Upgradeable currency <b>" + currencyId + "</b> that generator <b>" +
                               generatorId + "</b> needs is not loaded; the generator is left unbought");
        return false;
    }
    // One level per turn, since each level has its own cost. From level 2 to a required 4, the
    // costs of level 2 are granted and it upgrades to 3, then those of level 3 and it reaches 4.
    // Without level data nothing is granted, but the upgrade is still tried and the check after it
    // decides.
    while (currency->level() < requirement.upgradeableCurrencyLevel()) {
        const int32_t level = currency->level();
        if (const IUpgradeLevelData* levelData = currency->GetLevelUpgradeData(level))
            for (const UpgradeRequirement& cost : levelData->upgradeRequirements())
                _currencyManager->AddCurrencyAmount(cost.requirementId(), cost.requiredAmount());
        currency->Upgrade();
        // At its maximum level, or refused for any other reason: asking again would never end.
        if (currency->level() <= level) {
            TicworkLog::LogWarning("Debug: Upgradeable currency <b>" + currencyId + "</b> stays at level " +
                                   std::to_string(level) + " below the level " +
                                   std::to_string(requirement.upgradeableCurrencyLevel()) + " generator <b>" +
                                   generatorId + "</b> needs; the generator is left unbought");
            return false;
        }
    }
    // A requirement is met by a card the player owns: at level 0 no upgrade makes it owned.
    if (!currency->obtained()) _currencyManager->AddCurrencyAmount(currencyId, 1);
    return true;
}

// Returns a shared pointer of its own, so the goal outlives its removal from the stage by a claim.
// A slot past the end gives null, which ends the caller's loop.
std::shared_ptr<IGoal> CanvasDebugAscendStageTool::GoalInSlot(const IStage& stage, std::size_t slot) {
    const std::vector<std::shared_ptr<IGoal>> goals = stage.activeGoals();
    return slot < goals.size() ? goals[slot] : nullptr;
}

void CanvasDebugAscendStageTool::CompleteGoals(const std::shared_ptr<IStage>& stage) {
    if (!stage) return;
    // The slots are read again at every step: a claim refills its slot with the track's next goal.
    for (std::size_t slot = 0; slot < stage->activeGoals().size(); ++slot) {
        std::shared_ptr<IGoal> goal = GoalInSlot(*stage, slot);
        // Works through one slot's track before moving on: with goals A and B, A is claimed, the
        // slot then yields B, B is claimed, and an empty slot ends the loop.
        while (goal) {
            if (const std::shared_ptr<IGoalSavedData> saved = goal->goalSavedData())
                saved->SetProgression(saved->targetProgression());
            ClaimCompletedGoal(*stage, goal);
            std::shared_ptr<IGoal> next = GoalInSlot(*stage, slot);
            // Compares identity, not ids. Because goal still holds the old object, a new goal
            // can't have the same address, so equality means the claim left the slot unchanged.
            if (next == goal) {
                TicworkLog::LogWarning("Debug: Goal <b>" + GoalId(*goal) + "</b> is still in slot " +
                                       std::to_string(slot) + " after its claim; the slot is left as it is");
                break;
            }
            goal = std::move(next);
        }
    }
}

void CanvasDebugAscendStageTool::ClaimCompletedGoal(IStage& stage, const std::shared_ptr<IGoal>& goal) {
    stage.ClaimGoal(goal);
}

ENGINE_COMPONENT(CanvasDebugAscendStageTool);

} // namespace Ticwork::Tools::Common::Debug

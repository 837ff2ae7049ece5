/*
 * Listens for goal claims on the loaded content's event manager and shows their rewards in an
 * overlay. InitializeTicwork fetches the content's managers and subscribes; each claim then goes
 * through OnClaimGoal, which honours a one-time suppression, opens the dialog and fills it.
 * ClearContent and Shutdown only stop the listening and keep the pointers fetched earlier.
 */
#include "stage/HudGoalService.h"

#include "engine/core/Delegate.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/GameplayService.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "game/content/RewardData.h"
#include "progression/IGoal.h"
#include "progression/IGoalData.h"
#include "progression/goals/GoalEvents.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/IReward.h"
#include "stage/AscensionUiSteps.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardOverlay.h"

namespace Cindervale {

void GoalService::DeclareInjectedFields(Brasswick::Core::InjectedFields<GoalService>& fields) {
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("uiService", &GoalService::uiService, optional);
    fields.Inject("gameplayService", &GoalService::gameplayService, optional);
    fields.Inject("databaseService", &GoalService::databaseService, optional);
}

Engine::Task<void> GoalService::InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    // Has to precede the new eventManager assignment, because RemoveHandler works on the manager
    // currently stored.
    RemoveHandler();
    content = ::Ticwork::ResolveOrNull<Ticwork::IContent>(dependencyContainer);
    eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(dependencyContainer);
    rewardManager = ::Ticwork::ResolveOrNull<Ticwork::IRewardManager>(dependencyContainer);
    if (eventManager) {
        const auto handler = Engine::MakeDelegate(this, &GoalService::OnClaimGoal);
        // Unsubscribing first guarantees a single registration even when the container yields the
        // same manager again; a second one would handle every claim twice.
        eventManager->Unsubscribe<Ticwork::ClaimGoalPlayerEvent>(handler);
        eventManager->Subscribe<Ticwork::ClaimGoalPlayerEvent>(handler);
    }
    // All the work is done synchronously, so the returned task is already complete.
    return Engine::Task<void>::CompletedTask();
}

void GoalService::RemoveHandler() {
    if (eventManager)
        eventManager->Unsubscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalService::OnClaimGoal));
}

void GoalService::ClearContent() { RemoveHandler(); }

void GoalService::Shutdown() { RemoveHandler(); }

void GoalService::OnClaimGoal(Ticwork::ClaimGoalPlayerEvent& claimEvent) {
    const std::shared_ptr<Ticwork::IGoal>& goal = claimEvent.goal();
    const std::shared_ptr<Ticwork::IGoalData> data = goal ? goal->goalData() : nullptr;
    const std::string goalId = data ? data->id() : std::string();
    // The mark is used up by the matching claim only. With "a" marked, a claim of "b" shows its
    // rewards and leaves the mark, the next claim of "a" shows nothing and clears it, and the one
    // after that is shown again. The empty test keeps a claim without goal data, whose id is also
    // empty, from matching an unset mark.
    if (!goalToSuppress.empty() && goalId == goalToSuppress) {
        goalToSuppress.clear();
        return;
    }
    // Null when no overlay came up or when it is not a RewardOverlay; the claim is then logged and
    // nothing is presented.
    auto* dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(
        AscensionUiSteps::TryShowOverlay(uiService.Get(), OverlayRewards));
    if (dialog == nullptr) {
        Engine::Log::Error("[GoalService] No rewards dialog for the claim of " + goalId);
        return;
    }
    const std::string rewardId = data ? data->rewardId() : std::string();
    dialog->CompletedGoal = goal;
    dialog->IsGoal = true;
    dialog->GachaRewardId = rewardId;
    // The reward is looked up only to learn whether it is a gacha reward. With no manager or no
    // reward id it stays null, and the dialog opens in its ordinary mode.
    std::shared_ptr<Ticwork::IReward> reward = rewardManager && !rewardId.empty() ? rewardManager->GetReward(rewardId) : nullptr;
    dialog->IsGacha = std::dynamic_pointer_cast<Ticwork::IGachaReward>(reward) != nullptr;
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    dialog->PopulateRewards(
        RewardData::FromTicworkRewardList(claimEvent.rewardResults(), currencyManager, databaseService, stage));
}

} // namespace Cindervale

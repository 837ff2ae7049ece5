#pragma once
// Presents every claimed goal's rewards in the rewards dialog (as a goal, in gacha mode when
// the goal pays a gacha reward). A goal can be marked so that its next claim shows nothing.
// A container service; its claim handler is subscribed once while a content is loaded.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/InjectAttribute.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"

namespace Ticwork {
class ClaimGoalPlayerEvent;
class ICurrencyManager;
class IContent;
class IDependencyContainer;
class IEventManager;
class IRewardManager;
} // namespace Ticwork
namespace Brasswick::Core {
class GameplayService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class CindervaleDatabaseService;

class GoalService : public IGoalRewardPresentation {
public:
    static constexpr const char* OverlayRewards = "OverlayRewards";

    // The id of a goal whose next claim shows no rewards.
    std::string goalToSuppress;

    Engine::Task<void> InitializeTicwork(std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer);
    void ClearContent();
    void Shutdown();
    void SuppressRewardsForGoal(const std::string& goalId) override { goalToSuppress = goalId; }
    void OnClaimGoal(Ticwork::ClaimGoalPlayerEvent& claimEvent);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<GoalService>& fields);

private:
    void RemoveHandler();

    std::shared_ptr<Ticwork::IContent> content;
    std::shared_ptr<Ticwork::IEventManager> eventManager;
    std::shared_ptr<Ticwork::ICurrencyManager> currencyManager;
    std::shared_ptr<Ticwork::IRewardManager> rewardManager;

    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;
    std::shared_ptr<CindervaleDatabaseService> databaseService;
};
ENGINE_CLASS(GoalService, IGoalRewardPresentation);

} // namespace Cindervale

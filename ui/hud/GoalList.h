#pragma once
// The list of the current stage's active goals under the currency bar, and its cards.
//
// A card (GoalListViewItem) is bound to one goal: its text, a progress bar, the goal's and its
// reward's pictures, and a complete or incomplete look. A card of a goal that collects the game
// currency can also count down the projected time until the target is reached. Cards follow
// their goal's events unless SubscribeToEvents is off (the cards inside dialogs, drawn once).
//
// The list (GoalListView) is filled from the stage's active goals on every stage set-up, on
// every goal creation and on a language change. A tap on a claimable card plays its claimed
// timeline with input blocked, hides the card and claims the goal on the stage, which grants
// the reward; the goal that follows arrives through the goal-creation event and refills the
// list, and a stage left without any goal empties and hides it. Main thread only.
#include "ui/hud/IGoalCard.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/FillableBar.h"
#include "ui/hud/StrokedImage.h"

#include "kernel/InjectAttribute.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Ticwork {
class AutomateGeneratorPlayerEvent;
class CollectCurrencyTypeGoal;
class CreateGoalPlayerEvent;
class DynamicCollectCurrencyTypeGoal;
class GeneratorPayoutChangedEvent;
class ICurrency;
class IEventManager;
class IGoal;
class IProjectionService;
class IRewardManager;
class ProgressGoalPlayerEvent;
class Stage;
namespace Cindervale {
class CindervaleAudioService;
class CindervaleContent;
} // namespace Cindervale
} // namespace Ticwork

namespace Cindervale {
class CindervaleDatabaseService;
class CindervaleImageService;
class TicworkService;
} // namespace Cindervale

namespace Brasswick::UI {

class CindervaleUIService;

class GoalListViewItem : public Engine::ComponentImpl<GoalListViewItem, ComponentListItem>, public IGoalCard {
public:
    static void DeclareInjectedFields(Core::InjectedFields<GoalListViewItem>& fields);

    static constexpr const char* kGoalCompletePrefix = "GoalComplete_";
    static constexpr const char* kItemObjectName = "GoalListViewItem";

    // Whether the card follows its goal's events.
    bool SubscribeToEvents = true;
    // The countdown part is in use.
    bool HasDynamicCollect = false;

    Engine::Ref<Engine::Label> GoalTitle;
    Engine::Ref<::Brasswick::UI::FillableBar> ProgressBar;
    std::vector<Engine::Ref<Core::StrokedImage>> GoalImages;
    std::vector<Engine::Ref<Core::StrokedImage>> GoalRewardIcons;
    std::vector<Engine::Ref<Engine::Image>> ForegroundColourImages;
    std::vector<Engine::Ref<Engine::Image>> BackgroundColourImages;
    Engine::Ref<Engine::GameObject> GoalCompleteObject;
    Engine::Ref<Engine::GameObject> GoalIncompleteObject;
    Engine::Ref<Engine::Timeline> InitializePlayable;
    Engine::Ref<Engine::Timeline> GoalCompletePlayable;
    Engine::Ref<Engine::Timeline> GoalClaimedPlayable;
    Engine::Ref<Engine::Label> DynamicCollectTimeRemainingText;
    Engine::Ref<Engine::GameObject> DyanicCollectObject;
    Engine::Ref<Engine::Timeline> ShowDynamicCollectPlayable;
    // The card's own button that opens the goal's details (none in the dialogs' cards).
    Engine::Ref<Engine::Button> DetailsButton;

    // The bound goal; null when the list object is something else.
    std::shared_ptr<Ticwork::IGoal> Goal() const;
    bool IsCollectGoal() const;
    // Milliseconds until the projected target; +infinity while it is never reached.
    double DynamicCollectTimeRemaining() const { return dynamicCollectTimeRemaining; }

    void Initialize() override;
    void UpdateItem() override;
    void ClearItem() override;
    void SetSubscribeToEvents(bool subscribe) override { SubscribeToEvents = subscribe; }

    // The bar and the complete look from the goal; the complete timeline on each change to
    // claimable, the ready sound on every call while claimable.
    void UpdateProgress();
    // Whether a countdown applies, with the remaining time brought up to date.
    bool UpdateDynamicCollectGoal();
    void CheckActivateDynamicGoal();
    // The click action: the goal-details dialog for this card's goal.
    void ShowDetails();
    // Plays the claimed timeline with input blocked and completes when it has stopped (at once
    // without a timeline that can play). The block is shown only when none is open already and
    // lifted when the timeline stops. The card may be destroyed meanwhile.
    static Engine::Task<void> PlayGoalClaimedAnim(Engine::Ref<GoalListViewItem> item);

    virtual void OnProgressGoal(Ticwork::ProgressGoalPlayerEvent& progressGoal);
    void OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent& automate);
    void OnGeneratorPayoutChanged(Ticwork::GeneratorPayoutChangedEvent& payoutChanged);

    ENGINE_JSON_FIELDS(GoalListViewItem, ComponentListItem, SubscribeToEvents, GoalTitle, ProgressBar, GoalImages,
                       GoalRewardIcons, ForegroundColourImages, BackgroundColourImages, GoalCompleteObject,
                       GoalIncompleteObject, InitializePlayable, GoalCompletePlayable, GoalClaimedPlayable,
                       DynamicCollectTimeRemainingText, DyanicCollectObject, ShowDynamicCollectPlayable,
                       DetailsButton)

private:
    void Unsubscribe();
    void SetGoalImage(const Ticwork::IGoal& goal);
    void SetRewardImage(const Ticwork::IGoal& goal);
    void ApplyColours();
    void GoalCompletePlayableComplete(Engine::Timeline& timeline);
    std::string CollectCurrencyId() const;

    std::shared_ptr<Ticwork::Stage> _stage;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    std::shared_ptr<Ticwork::IRewardManager> _rewardManager;
    std::shared_ptr<::Cindervale::CindervaleImageService> _imageService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> _audioService;
    Engine::Ref<CindervaleUIService> _uiService;
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;

    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> mContent;
    std::shared_ptr<Ticwork::CollectCurrencyTypeGoal> collectGoal;
    std::shared_ptr<Ticwork::DynamicCollectCurrencyTypeGoal> dynamicCollectGoal;
    std::shared_ptr<Ticwork::ICurrency> gameCurrency;
    std::shared_ptr<Ticwork::IProjectionService> _projectionService;
    // The goal the event subscriptions were made for.
    std::shared_ptr<Ticwork::IGoal> _subscribedGoal;

    double dynamicCollectTimeRemaining = std::numeric_limits<double>::infinity();
    bool completePlayableFinished = false;
    // The claim showed the input blocker and has not lifted it yet (a blocker someone else
    // had open before the claim is never the claim's to lift).
    bool claimBlockerShown = false;
    bool wasComplete = false;
    bool pendingCollectChoreo = false;
    std::string collectGoalCurrencyId;
};
ENGINE_CLASS(GoalListViewItem);

class GoalListView : public Engine::ComponentImpl<GoalListView, ComponentList<GoalListViewItem>> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<GoalListView>& fields);

    float MainGameYOffset = -200;
    float EventYOffset = -324;
    // Shown on end-game stages.
    Engine::Ref<Engine::GameObject> EndGameObject;

    // Every stage set-up (from the currency bar).
    void InitializeContent();
    // The stage's active goals, empty slots left out, in slot order; then SetActiveState.
    void PopulateGoals();
    virtual void OnCreateGoal(Ticwork::CreateGoalPlayerEvent& createGoal);
    // Shown exactly when the HUD set allows the goal button, the stage screen is shown and
    // the list holds an item.
    void SetActiveState();
    void SetYOffset(bool isEvent);
    // Stops following the goals and destroys the items.
    void Clear();
    // The items are always destroyed: goal cards are never pooled.
    void ClearList(bool useObjectPool) override;

    // A tap on a claimable card: claims its goal (fire and forget; see the header).
    void ClaimGoal(GoalListViewItem& item);
    // The claim as a task, for callers that want to follow it.
    static Engine::Task<void> ClaimGoalAsync(Engine::Ref<GoalListView> list, Engine::Ref<GoalListViewItem> item);

    const std::shared_ptr<Ticwork::Stage>& stage() const { return _stage; }

    ENGINE_JSON_BASE(GoalListView, MainGameYOffset, EventYOffset, EndGameObject, ListItemTemplate, ListParent)

protected:
    void OnDestroy() override;

private:
    void RemoveLanguageListener();
    void UnsubscribeEvents();

    std::shared_ptr<Ticwork::Stage> _stage;
    std::shared_ptr<Ticwork::IEventManager> _eventManager;
    Engine::Ref<CindervaleUIService> _uiService;
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    Engine::DelegateToken _languageListener = 0;
};
ENGINE_CLASS(GoalListView);

} // namespace Brasswick::UI

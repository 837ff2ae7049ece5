#pragma once
// The screens of a day's end.
//
// AscensionView is the screen of the bite minigame: a timeline per phase, the start and game
// countdowns, the bite power, the progress bar of the stack being eaten and a list with one
// entry per stack (AscensionDragonProgressListView). Its complete button reports the score.
//
// AscensionRewardView is the screen of the gacha level: the granted rewards, the prize count,
// the gem-bonus bar and the timelines of the gacha's end and of the gem bonus. Its next button
// runs whatever the gacha service set as the next action.
//
// Both are root views of the game's UI service, registered under their names.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "kernel/InjectAttribute.h"
#include "game/content/RewardData.h"
#include "stage/AscensionRichesInstance.h"
#include "stage/IDayPhaseLevels.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"
#include "ui/widgets/FillableBar.h"

namespace Ticwork::Cindervale {
class CindervaleAudioService;
}
namespace Brasswick::Core {
class GameplayService;
}

namespace Cindervale {

class AscensionInstance;
class AscensionService;
class CindervaleImageService;
class GachaService;
class TicworkService;

// One stack of the minigame in the screen's progress list; its value is the stack.
class AscensionDragonProgressListViewItem
    : public Engine::ComponentImpl<AscensionDragonProgressListViewItem, Brasswick::UI::ComponentListItem> {
public:
    Engine::Ref<Brasswick::UI::LaunchAtTargetUIRecipient> LaunchAtTargetUIRecipient;

    RichesInstance* Riches() const;
    void Initialize() override;
    // Fires the animator trigger named like the state.
    void SetState(RichesInstance::eState state);
    void UpdateItem() override;
    Engine::Animator* ProgressAnimator() const { return progressAnimator.Get(); }

    ENGINE_JSON_FIELDS(AscensionDragonProgressListViewItem, Brasswick::UI::ComponentListItem, LaunchAtTargetUIRecipient)

private:
    Engine::Ref<Engine::Animator> progressAnimator;
};

class AscensionDragonProgressListView
    : public Engine::ComponentImpl<AscensionDragonProgressListView,
                                   Brasswick::UI::ComponentList<AscensionDragonProgressListViewItem>>,
      public IDragonProgressRecipients {
public:
    // One entry per stack of the level, each showing its stack's state.
    void Initialize(const AscensionInstance& level);
    // Where the marker of an eaten stack flies: its entry's recipient.
    Brasswick::UI::LaunchAtTargetUIRecipient* ProgressRecipient(int index) const override;

    ENGINE_JSON_BASE(AscensionDragonProgressListView, ListItemTemplate, ListParent)
};
ENGINE_CLASS(AscensionDragonProgressListView, IDragonProgressRecipients);

class AscensionView : public Engine::ComponentImpl<AscensionView, Brasswick::UI::ViewBase>, public IAscensionView {
public:
    using eViewState = IAscensionView::eViewState;
    static constexpr const char* TapTerm = "TXT_TAP";

    std::function<void()> OnAscensionActivationComplete;

    Engine::Ref<Engine::Timeline> ActivationPlayable;
    Engine::Ref<Engine::Timeline> GetReadyPlayable;
    Engine::Ref<Engine::Timeline> AllowTapPlayable;
    Engine::Ref<Engine::Timeline> TimeUpTimeline;
    Engine::Ref<Engine::Timeline> CompletedAllPilesPlayable;
    Engine::Ref<Engine::Timeline> NISPlayable;
    Engine::Ref<Engine::Timeline> progressFullPlayable;
    Engine::Ref<Engine::Timeline> CompletePlayable;

    eViewState ActiveState = eViewState::None;

    Engine::Ref<Engine::GameObject> ForceCompleteButton;
    Engine::Ref<Engine::GameObject> TapObject;
    Engine::Ref<AscensionDragonProgressListView> DragonProgressList;
    Engine::Ref<Brasswick::UI::FillableBar> CurrentPileProgress;
    Engine::Ref<Engine::Label> CountDownText;
    Engine::Ref<Engine::Label> AscensionPowerText;
    Engine::Ref<Engine::Label> GetReadyText;
    Engine::Ref<Engine::GameObject> DebugMenu;
    // The buttons of the layout.
    Engine::Ref<Engine::Button> CompleteButton;
    Engine::Ref<Engine::Button> DebugSkipButton;

    void Initialize() override;
    void Activate() override;
    void UpdateView() override;
    bool IsRoot() override { return true; }

    // Stops every timeline of the screen and plays the state's.
    void SetState(eViewState state) override;
    void BeginIntro() { SetState(eViewState::NIS); }
    void GetReadyToBeginAscension(AscensionInstance* level);
    void AllowTap();
    void Tapped();
    void BetweenTaps();
    void OnPileComplete();
    void OnMinigameComplete();
    // Reports the score; only the first press of a minigame counts.
    void CompleteButtonPressed();
    // Developer builds only.
    void DebugSkipAscension();

    AscensionInstance* Level() const { return ascensionInstance.Get(); }
    const std::vector<Engine::Ref<Engine::Timeline>>& Playables() const { return playables; }

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionView>& fields);

    ENGINE_JSON_FIELDS(AscensionView, Brasswick::UI::ViewBase, ActivationPlayable, GetReadyPlayable, AllowTapPlayable,
                       TimeUpTimeline, CompletedAllPilesPlayable, NISPlayable, progressFullPlayable, CompletePlayable,
                       ForceCompleteButton, TapObject, DragonProgressList, CurrentPileProgress, CountDownText,
                       AscensionPowerText, GetReadyText, DebugMenu, CompleteButton, DebugSkipButton)

protected:
    void ActivationDirectorComplete() override;

private:
    Engine::Timeline* TimelineFor(eViewState state) const;

    Engine::Ref<AscensionInstance> ascensionInstance;
    std::vector<Engine::Ref<Engine::Timeline>> playables;
    bool completePressed = false;

    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;
    std::shared_ptr<AscensionService> ascensionService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> audioService;
    Engine::Ref<GachaService> gachaService;
};
ENGINE_CLASS(AscensionView, Brasswick::UI::ViewBase, IAscensionView);

class AscensionRewardView : public Engine::ComponentImpl<AscensionRewardView, Brasswick::UI::ViewBase>,
                            public IAscensionRewardView,
                            public IGemBonusView {
public:
    static constexpr const char* PrizeCountTerm = "TXT_PRIZE_COUNT";
    static constexpr const char* HardCurrencyTag = "shrd_tag_currency_hard";

    std::function<void()> OnNextRequested;
    std::vector<Engine::Ref<Engine::Image>> HardCurrencyImages;
    Engine::Ref<Engine::GameObject> GemBonusHolder;
    Engine::Ref<Brasswick::UI::FillableBar> HardCurrencyBonusBar;
    Engine::Ref<Engine::Timeline> GachaCompletePlayable;
    Engine::Ref<Engine::Timeline> GachaCompletePlayableNoGem;
    Engine::Ref<Engine::Timeline> BeginGemBonusPlayable;
    Engine::Ref<Engine::Timeline> GemBonusCompletePlayable;
    Engine::Ref<Engine::Timeline> ShowNextButtonPlayable;
    Engine::Ref<Brasswick::UI::CindervaleRewardListView> RewardListView;
    Engine::Ref<Engine::Label> PrizeCountText;
    Engine::AnimationCurve CardCountToScaleCurve;
    Engine::Ref<Engine::Button> NextButton;

    void Initialize() override;
    void Activate() override;
    void DeActivate() override;
    bool IsRoot() override { return true; }
    // The reward list emptied (not pooled).
    void Cleanup();

    void NextButtonPressed();
    void GachaComplete(bool showGemBonus);
    void ShowNextButton() override;
    void ShowGachaRewards(const std::vector<std::shared_ptr<RewardData>>& rewards);
    void ShowCurrencyRewards() override;
    void ShowRewardsComplete();
    void SetGemBonus(double amount) override;
    void GemRewardsComplete() override { ShowRewardsComplete(); }
    void IncrementGemBonus(double amount);

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionRewardView>& fields);

    ENGINE_JSON_FIELDS(AscensionRewardView, Brasswick::UI::ViewBase, HardCurrencyImages, GemBonusHolder,
                       HardCurrencyBonusBar, GachaCompletePlayable, GachaCompletePlayableNoGem, BeginGemBonusPlayable,
                       GemBonusCompletePlayable, ShowNextButtonPlayable, RewardListView, PrizeCountText,
                       CardCountToScaleCurve, NextButton)

private:
    void RefreshCardLayout();

    std::shared_ptr<AscensionService> ascensionService;
    Engine::Ref<GachaService> gachaService;
    std::shared_ptr<CindervaleImageService> imageService;
    Engine::Ref<TicworkService> ticworkService;
};
ENGINE_CLASS(AscensionRewardView, Brasswick::UI::ViewBase, IAscensionRewardView, IGemBonusView);

} // namespace Cindervale

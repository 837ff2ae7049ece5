#pragma once
// The one rewards dialog. The opener shows it through the UI service, sets the flags below
// and hands it the reward records (PopulateRewards); the dialog fills its list (dragon
// rewards last) and runs one of three flows:
//   regular: the rewards are revealed one at a time, each tap on a revealed card showing
//            the next;
//   gacha:   a chest (after an optional intro) is opened by a tap, and after the dialog's
//            countdown the rewards are revealed as in the regular flow;
//   summary: every reward shows at once.
// When the last card has been tapped the dialog closes, or, for a gacha of several rewards
// with ShowSummary, opens the summary dialog and closes when the summary starts closing.
// On closing every card flies to its HUD counter (once, however often DeActivate runs) and
// every tapped dragon card flies its dragon to the stage.
#include "ui/core/ViewBase.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/widgets/ComponentList.h"

#include "kernel/InjectAttribute.h"

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

#include <memory>
#include <string>
#include <vector>

namespace Ticwork {
class IGoal;
}

namespace Brasswick::UI {

// The reward list: each record gets the dragon, attraction or currency card by what its
// id maps to in the content database.
class CindervaleRewardListView
    : public Engine::ComponentImpl<CindervaleRewardListView, ComponentList<RewardListViewItem>> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<CindervaleRewardListView>& fields);

    Engine::Ref<RewardListViewItem> DragonRewardTemplate;
    Engine::Ref<RewardListViewItem> CurrencyRewardTemplate;
    Engine::Ref<RewardListViewItem> AttractionRewardTemplate;
    // Destroying items plays their hide timeline first (last item first).
    bool OverrideClearList = false;

    // Without a ListParent the items go under the list's own object.
    void Awake() override;

    ENGINE_JSON_BASE(CindervaleRewardListView, DragonRewardTemplate, CurrencyRewardTemplate, AttractionRewardTemplate,
                     OverrideClearList)

protected:
    RewardListViewItem* InstantiateItem(const ListObject& listObject) override;
    void DestroyChildObjects() override;

private:
    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
};
ENGINE_CLASS(CindervaleRewardListView);

class RewardOverlay : public Engine::ComponentImpl<RewardOverlay, OverlayBase> {
public:
    static constexpr const char* kOverlayRewards = "OverlayRewards";
    static constexpr const char* kOverlayRewardsSummary = "OverlayRewardsSummary";
    using RewardList = std::vector<std::shared_ptr<::Cindervale::RewardData>>;

    static void DeclareInjectedFields(Core::InjectedFields<RewardOverlay>& fields);

    // Set by the opener between showing the dialog and PopulateRewards.
    bool IsGoal = false;
    std::shared_ptr<Ticwork::IGoal> CompletedGoal;
    bool IsGacha = false;
    bool SkipIntro = false;
    std::string GachaRewardId;
    bool IsSummary = false;

    // From the template.
    Engine::Ref<CindervaleRewardListView> RewardListView;
    std::vector<Engine::Ref<Engine::GameObject>> BackgroundObjects;
    Engine::Ref<Engine::GameObject> SkipButton;
    bool ShowSummary = false;
    bool LaunchRewardsOnDismiss = true;
    Engine::Ref<Engine::Transform> FXTransform;
    // A component that is also an IGachaChestVisual.
    Engine::Ref<Engine::Component> GachaChestInstance;
    Engine::Ref<Engine::Button> OpenGachaChestButton;
    Engine::Ref<Engine::GameObject> TapHint;
    // The completed goal's card: a list item that is also an IGoalCard.
    Engine::Ref<ComponentListItem> GoalItem;
    Engine::Ref<Engine::Timeline> GachaIntroPlayable;
    Engine::Ref<Engine::Timeline> OpenGachaPlayable;
    Engine::Ref<Engine::Timeline> ShowGachaRewardPlayable;
    Engine::Ref<Engine::Timeline> ShowNonGachaRewardPlayable;

    // Appends the records to the list and starts the flow. A dialog left with no reward
    // at all closes at once.
    void PopulateRewards(const RewardList& rewardList);
    // The chest button's action.
    void OpenChest();
    // Shows the chest and its button (the end of the intro, or at once with SkipIntro).
    void BeginGacha();
    // Taps every card not yet tapped, last first.
    void SkipRewards();
    // The dialog that opened this one as its summary, when it did.
    RewardOverlay* SummaryOf() const { return _summaryOf.Get(); }
    RewardOverlay* Summary() const { return _summary.Get(); }

    void Activate() override;
    void DeActivate() override;
    void UpdateView() override;
    void DismissSelected() override;
    using OverlayBase::Initialize;

    ENGINE_JSON_FIELDS(RewardOverlay, OverlayBase, RewardListView, BackgroundObjects, SkipButton, ShowSummary,
                       LaunchRewardsOnDismiss, FXTransform, GachaChestInstance, OpenGachaChestButton, TapHint,
                       GoalItem, GachaIntroPlayable, OpenGachaPlayable, ShowGachaRewardPlayable,
                       ShowNonGachaRewardPlayable)

protected:
    void OnTeardown() override;

private:
    void PopulateObjects(const std::vector<ListObject>& rewards);
    void StartRegularFlow();
    void RevealItem(RewardListViewItem* item);
    void RevealFirst();
    void GachaIntroEnded(Engine::Timeline& intro);
    void OnRewardSelected(RewardListViewItem& item);
    void Complete();
    void OpenSummary();
    void ShowBackground(bool show);
    std::vector<RewardListViewItem*> Items() const;

    std::shared_ptr<::Cindervale::CindervaleDatabaseService> _databaseService;
    Engine::Ref<Ticwork::Cindervale::CindervaleAudioService> _audioService;
    Engine::Ref<CindervaleUIService> _uiService;
    std::shared_ptr<Core::Rendering::RenderingService> _renderingService;

    std::vector<Engine::Ref<DragonRewardListViewItem>> _tappedDragons;
    bool _deactivated = false;
    Engine::Ref<RewardOverlay> _summary;
    Engine::Ref<RewardOverlay> _summaryOf;
};
ENGINE_CLASS(RewardOverlay, OverlayBase);

} // namespace Brasswick::UI

// The pieces of a day's end on their own: a stack of riches and its bites, the minigame's
// score, the gacha chest's animations from its archive, the power-tier gate, the ascension
// screen's countdown texts, the reward screen's prize count and the gameplay screen's deals.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/text/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "kernel/ConfigService.h"
#include "progression/AscensionRewardData.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionPowerTierProgressBarGate.h"
#include "stage/AscensionRichesInstance.h"
#include "stage/AscensionViews.h"
#include "stage/GachaChestInstance.h"
#include "stage/HudGameplayView.h"
#include "stage/VisitorRecords.h"
#include "tests/stage/StageTestSupport.h"
#include "ui/hud/UIObjectType.h"

namespace StageTest {

using namespace Cindervale;

// A stack of riches built from a template with ten piles, a cap, a pedestal and both bases.
class RichesWorld : public SteppedStage {
protected:
    // The stack and minigame tests need a configuration service in the container, so this fixture
    // adds one through the base's binding hook.
    void BindMore() override { container->Bind<Brasswick::Core::ConfigService>(); }
    // The base world has to be up before any object is made. The pile and the cap are created
    // detached and held by the fixture, so they serve as templates for as many stacks as a test
    // builds.
    void SetUp() override {
        SteppedStage::SetUp();
        pileTemplate = Engine::GameObject::CreateDetached("Pile");
        pilePrototype = pileTemplate->AddComponent<RichesPileInstance>();
        capTemplate = Engine::GameObject::CreateDetached("Cap");
        // The cap template's own height of 0.5 is kept when the cap is placed on a stack, so it
        // reappears as the first term of the expected cap height.
        capTemplate->transform()->SetLocalPosition(Engine::Vector3(0.0f, 0.5f, 0.0f));
    }
    // Builds a stack by hand. `threshold` is the number of bites the whole stack needs, and the
    // reward list of its group stays empty. The name only tells two stacks of one test apart.
    RichesInstance* MakeRiches(float threshold, const std::string& name = "Riches") {
        auto* object = Engine::GameObject::Create(name);
        auto* riches = object->AddComponent<RichesInstance>();
        riches->PileTemplate = Engine::Ref<RichesPileInstance>(pilePrototype);
        riches->PileParent = Engine::Ref<Engine::Transform>(Engine::GameObject::Create("Piles", object->transform())->transform());
        riches->Pedestal = Engine::Ref<PedestalInstance>(
            Engine::GameObject::Create("Pedestal", object->transform())->AddComponent<PedestalInstance>());
        riches->PileIncompleteBase = Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("Incomplete", object->transform()));
        riches->PileCompleteBase = Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("Complete", object->transform()));
        // Initialize comes last because it builds the piles and sets the bases, so the template,
        // the parent and both bases must be wired by then.
        riches->Initialize(Ticwork::AscensionRewardGroup(threshold, {}), capTemplate.get());
        return riches;
    }
    std::unique_ptr<Engine::GameObject> pileTemplate;
    // Points into `pileTemplate`, which owns the component; it is valid only as long as that
    // object lives.
    RichesPileInstance* pilePrototype = nullptr;
    std::unique_ptr<Engine::GameObject> capTemplate;
};

// With a threshold of 1000 over ten piles, one pile needs 1000 / 10 = 100 bites. Piles stand 3
// units apart from the bottom up, so index 0 is at height 0 and index 9 at 27.
TEST_F(RichesWorld, AStackSharesItsThresholdOverItsPilesWithTheCapOnTop) {
    RichesInstance* riches = MakeRiches(1000);
    ASSERT_EQ(riches->Piles.size(), 10u);
    for (size_t i = 0; i < riches->Piles.size(); ++i) {
        EXPECT_FLOAT_EQ(riches->Piles[i]->BitesToConsume, 100.0f);
        EXPECT_FLOAT_EQ(riches->Piles[i]->transform()->localPosition().y, 3.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(riches->MaxNumBites, 1000.0f);
    // Piles are stored bottom to top, so the back of the list is the one to eat. Removing from the
    // back leaves the heights of the others unchanged.
    EXPECT_EQ(riches->ActivePileInstance.Get(), riches->Piles.back().Get()) << "the top pile is eaten first";
    ASSERT_NE(riches->PileCap(), nullptr);
    // The cap's own 0.5, plus 27 for the top pile, plus 1 above it: 28.5.
    EXPECT_FLOAT_EQ(riches->PileCap()->transform()->localPosition().y, 0.5f + 3.0f * 9 + 1.0f);
    EXPECT_TRUE(riches->PileIncompleteBase->activeSelf());
    EXPECT_FALSE(riches->PileCompleteBase->activeSelf());
}

TEST_F(RichesWorld, ABiteRemovesAtMostOnePileWhileTheProgressCountsTheWholeBite) {
    RichesInstance* riches = MakeRiches(1000);
    // One bite and what must hold after it: the piles left, the running progress and the value
    // BiteRiches returns, which is true once the stack is empty.
    struct Case {
        float strength;
        size_t pilesLeft;
        float progress;
        bool empty;
    };
    // A strong bite: one pile gone, the progress capped at the stack's need.
    EXPECT_FALSE(riches->BiteRiches(1000));
    // A strength of 1000 would cover ten piles of 100, yet only one goes. Progress and pile count
    // therefore drift apart: the stack is full by progress while nine piles still stand.
    EXPECT_EQ(riches->Piles.size(), 9u);
    EXPECT_FLOAT_EQ(riches->CurrNumBites, 1000.0f);
    EXPECT_TRUE(riches->ProgressFull());
    // Taken with nine piles left, so it is the base for the eight further bites below and not the
    // height of the untouched stack.
    const float capBefore = riches->PileCap()->transform()->localPosition().y;
    // A weak bite leaves the pile until its need is met.
    RichesInstance* weak = MakeRiches(1000, "Weak");
    // The cases build on one another on the same stack. The first 60 is short of the pile's 100;
    // the second brings the total to 120 and removes a pile. The last bite of 100 meets a pile's
    // need by itself, so the result is the same whether or not the surplus of 20 carries over.
    for (const Case& c : {Case{60, 10, 60, false}, Case{60, 9, 120, false}, Case{100, 8, 220, false}}) {
        EXPECT_EQ(weak->BiteRiches(c.strength), c.empty);
        EXPECT_EQ(weak->Piles.size(), c.pilesLeft);
        EXPECT_FLOAT_EQ(weak->CurrNumBites, c.progress);
    }
    // Nine piles minus eight bites leaves one, so none of these may report an empty stack. The
    // progress was already full after the first bite, which shows that the return value follows
    // the piles and not the progress.
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(riches->BiteRiches(1000));
    // The cap sinks by one pile's height per bite, 8 * 3 = 24 in all. This must be read before the
    // next bite, because emptying the stack also removes the cap.
    EXPECT_FLOAT_EQ(riches->PileCap()->transform()->localPosition().y, capBefore - 8 * 3.0f);
    EXPECT_TRUE(riches->BiteRiches(1000)) << "the last pile empties the stack";
    EXPECT_EQ(riches->State, RichesInstance::eState::Complete);
    EXPECT_EQ(riches->PileCap(), nullptr);
    EXPECT_TRUE(riches->PileCompleteBase->activeSelf());
    EXPECT_FALSE(riches->PileIncompleteBase->activeSelf());
    // An empty stack reports eaten and changes nothing.
    EXPECT_TRUE(riches->BiteRiches(500));
    // The progress stays at the threshold instead of growing to 1500.
    EXPECT_FLOAT_EQ(riches->CurrNumBites, 1000.0f);
}

TEST_F(RichesWorld, ForcingAStackFillsItAndRemovesEveryPile) {
    RichesInstance* riches = MakeRiches(3000);
    // A pile of this stack needs 3000 / 10 = 300, so this bite leaves ten piles and a progress of
    // 100. Forcing thus starts from a partly eaten pile and must make up both the piles and the
    // missing progress.
    riches->BiteRiches(100);
    riches->ForceComplete();
    EXPECT_TRUE(riches->Piles.empty());
    EXPECT_EQ(riches->ActivePileInstance.Get(), nullptr);
    EXPECT_FLOAT_EQ(riches->CurrNumBites, 3000.0f);
    EXPECT_EQ(riches->State, RichesInstance::eState::Complete);
}

// The score goes by progress and not by piles eaten, so a stack counts as full while piles are
// still standing on it.
TEST_F(RichesWorld, TheScoreIsTheThresholdOfTheLastFullStackAndNeverZero) {
    auto* object = Engine::GameObject::Create("Ascension");
    auto* level = object->AddComponent<AscensionInstance>();
    // The stacks are added straight to the level in rising order of threshold, which is the order
    // in which the score looks for the last full one.
    for (float threshold : {1000.0f, 3000.0f, 6000.0f}) level->RichesInstances.emplace_back(MakeRiches(threshold));
    // No stack is full yet, so the score falls back to 1 instead of 0. The three stacks hold 3 *
    // 10 = 30 piles.
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 1.0);
    EXPECT_EQ(level->PilesRemaining(), 30);
    // One bite of the full threshold fills the progress but removes a single pile. After the same
    // on the second stack, 30 - 2 = 28 piles remain while the score has already reached 3000.
    level->RichesInstances[0]->BiteRiches(1000);
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 1000.0);
    level->RichesInstances[1]->BiteRiches(3000);
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 3000.0);
    EXPECT_EQ(level->PilesRemaining(), 28);
}

// ---- the gacha chest --------------------------------------------------------------------

class ChestWorld : public SteppedStage {
protected:
    // Puts a chest template into the bundle under the name the data asks for, then builds the
    // instance that fetches it. Initialize is left to the tests, since they differ in the data
    // they pass.
    void SetUp() override {
        SteppedStage::SetUp();
        auto chest = Engine::GameObject::CreateDetached("Chest_Gold");
        chest->AddComponent<Engine::RectTransform>();
        chest->AddComponent<Engine::SkeletonGraphic>()->_skeletonData = "Skeletons/gacha_chests/Chest_Gold";
        // The bundle takes shared ownership of the template, so the local pointer gives it up with
        // release(); otherwise the object would be deleted twice.
        bundles->AddAsset<Engine::GameObject>(GachaChestInstance::ChestBundle, "Chest_Gold",
                                              std::shared_ptr<Engine::GameObject>(chest.release()));
        auto* object = Engine::GameObject::Create("Chest");
        object->AddComponent<Engine::RectTransform>();
        chestInstance = object->AddComponent<GachaChestInstance>();
        chestInstance->AnimatorParent = Engine::Ref<Engine::Transform>(Engine::GameObject::Create("Animator", object->transform())->transform());
        data = std::make_shared<GachaChestData>();
        // The two names do different work. ChestTemplateName selects the asset, while Name goes
        // into the animation name: "Gold" gives "Chest_Gold_Open". They can disagree, which the
        // missing-animation test makes use of.
        data->Name = "Gold";
        data->ChestTemplateName = "Chest_Gold";
    }
    // Gives the name of the animation on track 0. The two bracketed results keep a chest without a
    // graphic apart from one that has a graphic but plays nothing.
    std::string Playing() const {
        Engine::SkeletonGraphic* graphic = chestInstance->Graphic();
        if (graphic == nullptr) return "<no graphic>";
        auto entry = graphic->state().GetCurrent(0);
        return entry && entry->Animation() ? entry->Animation()->_name : "<none>";
    }
    GachaChestInstance* chestInstance = nullptr;
    std::shared_ptr<GachaChestData> data;
};

TEST_F(ChestWorld, TheChestComesFromItsArchiveAndPlaysItsNamedAnimationsAtTheNextUpdate) {
    chestInstance->Initialize(data);
    // The graphic is looked for only after two frames, since Initialize starts the fetch and does
    // not promise a graphic on return.
    Step(2);
    ASSERT_NE(chestInstance->Graphic(), nullptr);
    EXPECT_EQ(chestInstance->AnimatorParent->childCount(), 1);
    chestInstance->UpdateGachaInstance();
    EXPECT_EQ(Playing(), "Chest_Gold_Closed_Bounce") << "a new chest bounces closed";
    EXPECT_TRUE(chestInstance->Graphic()->state().GetCurrent(0)->Loop());

    // PlayAnimation only stores a request, and the graphic changes when the queue is updated.
    // UpdateAnimationQueue is enough for that; UpdateGachaInstance applies the request as well.
    chestInstance->PlayAnimation(IGachaChestVisual::eAnimation::Open, false);
    EXPECT_EQ(Playing(), "Chest_Gold_Closed_Bounce") << "queued for the next update";
    chestInstance->UpdateAnimationQueue();
    EXPECT_EQ(Playing(), "Chest_Gold_Open");
    chestInstance->PlayAnimation(GachaChestInstance::eAnimation::Open_Still, false);
    chestInstance->PlayAnimation(GachaChestInstance::eAnimation::Open_Bounce, false);
    chestInstance->UpdateGachaInstance();
    EXPECT_EQ(Playing(), "Chest_Gold_Open_Bounce") << "the last request of the frame wins";

    // A second chest replaces the first.
    chestInstance->Initialize(data);
    Step(2);
    // The old graphic has to be gone from the parent, or the count would be 2.
    EXPECT_EQ(chestInstance->AnimatorParent->childCount(), 1);
}

TEST_F(ChestWorld, AMissingTemplateOrAnimationIsLoggedAndTheChestKeepsWhatItPlays) {
    // A copy, so that the fixture's own data stays valid for the later part of this test.
    auto other = std::make_shared<GachaChestData>(*data);
    other->ChestTemplateName = "Chest_Missing";
    chestInstance->Initialize(other);
    Step(2);
    EXPECT_EQ(chestInstance->Graphic(), nullptr);
    EXPECT_EQ(log.Count("Unable to fetch chest animator Chest_Missing"), 1u);
    // An update has to get through without a graphic too, because a failed fetch leaves the chest
    // in that state.
    chestInstance->UpdateGachaInstance();

    auto renamed = std::make_shared<GachaChestData>(*data);
    // Only the animation prefix changes. The template is still Chest_Gold, so the fetch succeeds
    // and the failure comes from looking up "Chest_Silver_Closed_Bounce".
    renamed->Name = "Silver";
    chestInstance->Initialize(data);
    Step(2);
    chestInstance->UpdateGachaInstance();
    ASSERT_EQ(Playing(), "Chest_Gold_Closed_Bounce");
    // The data names a chest whose animations the skeleton lacks.
    chestInstance->Initialize(renamed);
    Step(2);
    chestInstance->UpdateGachaInstance();
    // The chest is logged by its object name, which carries the "(Clone)" suffix of an
    // instantiated template, and the animation by the name built from the data.
    EXPECT_EQ(log.Count("[GachaChestInstance][PlayAnimation] exception. Chest: Chest_Gold(Clone), Animation: "
                        "Chest_Silver_Closed_Bounce\nMessage: "),
              1u);
}

// ---- the power-tier gate ----------------------------------------------------------------

TEST_F(SteppedStage, APowerTierGatePlacesItsSliderAndPlaysItsEffectOnlyForRewards) {
    auto* object = Engine::GameObject::Create("Gate");
    object->AddComponent<Engine::RectTransform>();
    auto* slider = object->AddComponent<Engine::Slider>();
    auto* gate = object->AddComponent<AscensionPowerTierProgressBarGate>();
    auto* timerObject = Engine::GameObject::Create("Effect", object->transform());
    gate->CountDownTimer = Engine::Ref<Brasswick::UI::CountDownTimer>(timerObject->AddComponent<Brasswick::UI::CountDownTimer>());
    // Short enough for the ten frames stepped at the end to outlast it.
    gate->CountDownTimer->Duration = 0.1f;
    auto* complete = Engine::GameObject::Create("Complete", object->transform());
    complete->AddComponent<Engine::RectTransform>();
    gate->CompleteImage = Engine::Ref<Engine::Image>(complete->AddComponent<Engine::Image>());

    // The slider takes these values unscaled: 3000 on a range from 1000 to 6000, not a fraction
    // between 0 and 1.
    auto info = std::make_shared<AscensionPowerTierGateInfo>();
    info->MinValue = 1000;
    info->MaxValue = 6000;
    info->Value = 3000;
    info->TierIndex = 1;
    // The gate reads its range and value from the list object, so it must be set before
    // Initialize.
    gate->SetListObject(Brasswick::UI::ListObject::Of(info));
    gate->Initialize();
    EXPECT_FLOAT_EQ(slider->minValue(), 1000.0f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 6000.0f);
    EXPECT_FLOAT_EQ(slider->value(), 3000.0f);
    EXPECT_FALSE(complete->activeSelf());
    gate->SetComplete();
    EXPECT_TRUE(complete->activeSelf());

    int effects = 0;
    gate->PlayEffect([&effects] { ++effects; });
    EXPECT_EQ(effects, 1) << "no reward to show: at once";
    // The gate shares this record with the test, so the change takes effect without setting the
    // list object again.
    info->ShowReward = true;
    gate->PlayEffect([&effects] { ++effects; });
    // Still 1 right after the call: with a reward to show, the callback waits for the countdown.
    EXPECT_EQ(effects, 1);
    Step(10);
    EXPECT_EQ(effects, 2) << "after the effect's countdown";
}

// ---- the ascension screen ---------------------------------------------------------------

class ScreenWorld : public SteppedStage {
protected:
    void BindMore() override { container->Bind<Brasswick::Core::ConfigService>(); }
    void SetUp() override {
        SteppedStage::SetUp();
        // The localization manager is one instance for the whole process. Clearing it here and in
        // TearDown keeps the terms of one test from reaching another.
        Engine::LocalizationManager::Instance().Clear();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(
            R"({"languages": [{"code": "en", "name": "English"}], "terms": {"TXT_PRIZE_COUNT": {"en": "{0} of {1}"}}})",
            "terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
    }
    void TearDown() override {
        Engine::LocalizationManager::Instance().Clear();
        SteppedStage::TearDown();
    }
    // Loads a screen from its template and initializes it, but leaves Activate to the test. The
    // result is null when the template cannot be made or lacks a T, so callers assert on it before
    // use.
    template <class T>
    T* Screen(const std::string& path) {
        Engine::GameObject* object = Engine::Template::Instantiate(path);
        if (object == nullptr) return nullptr;
        T* view = object->GetComponent<T>();
        if (view != nullptr) view->Initialize();
        return view;
    }
};

TEST_F(ScreenWorld, TheRewardScreenCountsItsPrizesAgainstThePossibleGroups) {
    auto* view = Screen<AscensionRewardView>("Prefabs/UI/Views/AscensionRewardView");
    ASSERT_NE(view, nullptr);
    view->Activate();
    std::vector<std::shared_ptr<RewardData>> rewards;
    for (int i = 0; i < 3; ++i) rewards.push_back(std::make_shared<RewardData>());
    view->ShowGachaRewards(rewards);
    // The three rewards fill {0} of the prize term; {1} is the number of possible groups.
    EXPECT_EQ(view->PrizeCountText->text(), "3 of 0") << "without an ascension service nothing is possible";
    view->GachaComplete(false);
    EXPECT_TRUE(view->GachaCompletePlayableNoGem->IsPlaying());
    int next = 0;
    view->OnNextRequested = [&next] { ++next; };
    view->NextButtonPressed();
    EXPECT_EQ(next, 1);
    // Starting the currency step must also stop the playable of the step before it, so two of them
    // never run over each other here.
    view->ShowCurrencyRewards();
    EXPECT_TRUE(view->BeginGemBonusPlayable->IsPlaying());
    EXPECT_FALSE(view->GachaCompletePlayableNoGem->IsPlaying());
    view->SetGemBonus(1.5);
    // The increment is added to the bonus already shown: 1.5 + 0.25 = 1.75, which a double holds
    // exactly.
    view->IncrementGemBonus(0.25);
    EXPECT_DOUBLE_EQ(view->HardCurrencyBonusBar->CurrentValueDouble(), 1.75);
    view->ShowRewardsComplete();
    EXPECT_TRUE(view->GemBonusCompletePlayable->IsPlaying());
    EXPECT_FALSE(view->BeginGemBonusPlayable->IsPlaying());
}

// The screen is kept from day to day: next stays hidden until this gacha's last reward.
TEST_F(ScreenWorld, TheRewardScreenShowsNextOnlyOnceItsGachaIsThrough) {
    auto* view = Screen<AscensionRewardView>("Prefabs/UI/Views/AscensionRewardView");
    ASSERT_NE(view, nullptr);
    Engine::GameObject* next = view->NextButton->gameObject();
    // Both rounds use the same view. The second finds it as the first left it, with next shown and
    // the gacha complete, so it proves that Activate resets the screen.
    for (int day = 1; day <= 2; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        view->Activate();
        Step();
        // Checked in the hierarchy, so a button that is hidden through a parent counts as hidden
        // too.
        EXPECT_FALSE(next->activeInHierarchy()) << "next shows before the rewards";
        EXPECT_FALSE(view->PrizeCountText->gameObject()->activeSelf());
        EXPECT_FALSE(view->GemBonusHolder->activeSelf());
        view->ShowNextButton();
        // Thirty frames give the screen time to bring the button in before it is checked.
        for (int frame = 0; frame < 30; ++frame) Step();
        EXPECT_TRUE(next->activeInHierarchy());
        view->GachaComplete(true);
        for (int frame = 0; frame < 30; ++frame) Step();
        view->DeActivate();
    }
}

TEST_F(ScreenWorld, TheAscensionScreenPlaysOneTimelinePerStateAndReportsOnce) {
    auto* view = Screen<AscensionView>("Prefabs/UI/Views/AscensionView");
    ASSERT_NE(view, nullptr);
    view->Activate();
    EXPECT_EQ(view->ActiveState, AscensionView::eViewState::Activate);
    EXPECT_FALSE(view->TapObject->activeSelf());
    view->SetState(AscensionView::eViewState::TimeOver);
    EXPECT_TRUE(view->TimeUpTimeline->IsPlaying());
    // Entering a state stops the timeline of the one before it and starts its own.
    view->SetState(AscensionView::eViewState::AllPilesComplete);
    EXPECT_FALSE(view->TimeUpTimeline->IsPlaying());
    EXPECT_TRUE(view->CompletedAllPilesPlayable->IsPlaying());
    view->SetState(AscensionView::eViewState::Complete);
    // Complete has no timeline of its own running, so the whole list must be still, including the
    // one just started.
    for (const auto& timeline : view->Playables()) EXPECT_FALSE(timeline->IsPlaying());
    // Once the screen is complete, the pause between taps must not bring the tap prompt back.
    view->BetweenTaps();
    EXPECT_FALSE(view->TapObject->activeSelf());
}

// ---- the gameplay screen's deals --------------------------------------------------------

class Deals : public IGameplayPromoDeals {
public:
    // Filled directly by the test. The view receives a copy, so it cannot reorder or cut this
    // list.
    std::vector<GameplayPromoDeal> All;
    std::vector<GameplayPromoDeal> GameplayPromoDeals() const override { return All; }
};
ENGINE_CLASS(Deals, IGameplayPromoDeals);

// Stands in for the button list of the screen and records the ids it is given in their order, so a
// test can compare selection and sorting at once.
class DealButtons : public Engine::ComponentImpl<DealButtons>, public IGameplayButtonList {
public:
    std::vector<int> Shown;
    int Clears = 0;
    // Appends to what is already there, so a caller that fills twice without clearing would leave
    // the old ids in front. Entries that do not hold an int are skipped.
    void FillButtons(const std::vector<Brasswick::UI::ListObject>& entries) override {
        for (const auto& entry : entries)
            if (const int* id = entry.As<int>()) Shown.push_back(*id);
    }
    void ClearButtons() override {
        ++Clears;
        Shown.clear();
    }
};
ENGINE_CLASS(DealButtons, IGameplayButtonList);
ENGINE_COMPONENT(DealButtons);

class GameplayScreen : public SteppedStage {
protected:
    void BindMore() override {
        container->Bind<Brasswick::Core::ConfigService>();
        // Keeps the bound instance, so deals added by a test are the ones the view gets from the
        // container.
        deals = container->Bind<Deals>(true);
    }
    std::shared_ptr<Deals> deals;
};

TEST_F(GameplayScreen, TheLastFewActiveDealsShowNewestFirstAndStoreBannersNever) {
    for (int id = 0; id < 12; ++id) {
        GameplayPromoDeal deal;
        deal.Deal = Brasswick::UI::ListObject::Box(id);
        // Deal 10 is inactive and no banner, deal 11 is active and a banner, so each is left out
        // for exactly one reason.
        deal.IsActive = id != 10;
        deal.IsStoreBanner = id == 11;
        // Ids divisible by 3 are made at 1100, the others at 1000 + id. Sorting before cutting
        // would fill the three places from 0, 3, 6 and 9. Cutting first leaves 7 (1007), 8 (1008)
        // and 9 (1100), so the expected result fixes the order of the two steps.
        deal.CreationTime = 1000 + (id % 3 == 0 ? 100 : id);
        deals->All.push_back(deal);
    }
    auto* object = Engine::GameObject::Create("Gameplay");
    auto* view = object->AddComponent<CindervaleGameplayView>();
    auto* buttons = Engine::GameObject::Create("Deals", object->transform())->AddComponent<DealButtons>();
    view->_promoDealList = Engine::Ref<Engine::Component>(buttons);
    // The deals are in place by now, because Initialize already fills the buttons.
    view->Initialize(nullptr);
    // Active and not banners: 0..9; the last three of them (7, 8, 9), newest first (9 made at
    // 1100 like 0, 3 and 6).
    EXPECT_EQ(buttons->Shown, (std::vector<int>{9, 8, 7}));
    EXPECT_GE(buttons->Clears, 1);
}

TEST_F(GameplayScreen, TheHudFlagsDecideWhetherTheDealListsShow) {
    auto* object = Engine::GameObject::Create("Gameplay");
    auto* view = object->AddComponent<CindervaleGameplayView>();
    auto* buttons = Engine::GameObject::Create("Deals", object->transform())->AddComponent<DealButtons>();
    view->_promoDealList = Engine::Ref<Engine::Component>(buttons);
    view->Initialize();
    // Calls the handler directly, as a change of the enabled HUD objects would. The list has to
    // stay visible although no service can say which objects are enabled.
    view->OnUIEnabledObjectsChanged(Brasswick::UI::UIObjectType::FreemiumBar);
    EXPECT_TRUE(buttons->gameObject()->activeSelf()) << "without a UI service nothing is gated";
    EXPECT_FALSE(view->BreadcrumbActive()) << "no content, no pointer";
}

} // namespace StageTest

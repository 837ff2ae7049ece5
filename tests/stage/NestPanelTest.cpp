// Nests and their in-world panels on the three-nest test stage: sides and mirroring, the
// model's states, unit-target multipliers and the feedback queue, the customer purchase
// numbers, HUD gating, refused taps, the first egg's top-up and the clean-up.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/IEconomy.h"
#include "idle/EventManager.h"
#include "stage/AttractionFeedbackQueue.h"
#include "engine/ui/RectTransform.h"
#include "stage/PedestalInstance.h"
#include "store/CindervaleStoreService.h"
#include "tests/stage/StageWorldSupport.h"
#include "ui/hud/BreadCrumbs.h"
#include "ui/hud/UIObjectType.h"

namespace {

using namespace StageWorld;
using Brasswick::UI::UIObjectType;
using Cindervale::AttractionModel;
using eParticle = Brasswick::Core::Rendering::RenderingService::eParticleType;

class Nests : public World {
protected:
    std::shared_ptr<Ticwork::IEventManager> Events() const { return bridge->ResolveFromTicwork<Ticwork::IEventManager>(); }
    // A unit-target hit of the middle nest's generator, as the generator sends it.
    void TargetHit(int32_t from, int32_t to) {
        auto hit = Events()->Get<Ticwork::GeneratorUnitTargetHitEvent>();
        ASSERT_NE(hit, nullptr);
        hit->Initialize(Generator(1), from, to);
        Events()->Dispatch(hit, Ticwork::EventInstance(Generator(1)));
    }
    // The label of the multiplier pop-up on show, or "" when none shows.
    std::string ShownMultiplier(size_t nest) const {
        auto* queue = Panel(nest)->FeedbackQueue.Get();
        Engine::Transform* parent = queue->MultiplierParent.Get();
        for (int i = 0; i < parent->childCount(); ++i) {
            Engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (!child->activeInHierarchy()) continue;
            if (auto* popup = child->GetComponent<Cindervale::AttractionFeedbackMultiplier>())
                return popup->MultiplierText->text();
        }
        return "";
    }
    // Buys the middle nest and brings it to `units` units, the coins then set to `coins`.
    void MiddleNestWith(int32_t units, double coins) {
        SetAmount("coins", 100000);
        Generator(1)->Buy();
        const int32_t have = Generator(1)->generatorEntitySavedData()->generatorUnit();
        if (units > have) Generator(1)->IncrementGeneratorUnit(units - have);
        ASSERT_EQ(Generator(1)->generatorEntitySavedData()->generatorUnit(), units);
        SetAmount("coins", coins);
        Step();
    }
    int HeartsUnder(const Engine::Component* view) const {
        int hearts = 0;
        Engine::Transform* parent = view->transform();
        for (int i = 0; i < parent->childCount(); ++i) {
            Engine::GameObject* child = parent->GetChild(i)->gameObject();
            if (child->activeSelf() && child->name().find("FX_Hearts") != std::string::npos) ++hearts;
        }
        return hearts;
    }
};

TEST_F(Nests, SidesAlternateAndARightNestMirrorsItsModelWithItsDragonsFacingLeft) {
    EnterStage();
    // The top nest on the left, the sides alternating downward.
    EXPECT_TRUE(Nest(2)->IsLeft());
    EXPECT_FALSE(Nest(1)->IsLeft());
    EXPECT_TRUE(Nest(0)->IsLeft());
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Cindervale::AttractionInstance* nest = Nest(i);
        ASSERT_NE(nest->AttractionModel, nullptr);
        ASSERT_NE(nest->UIInstance, nullptr);
        const bool left = nest->IsLeft();
        EXPECT_EQ(nest->AttractionModel->transform()->parent(), left ? nest->LeftModelParent.Get() : nest->RightModelParent.Get());
        EXPECT_EQ(nest->UIInstance->transform()->parent(), left ? nest->LeftUIParent.Get() : nest->RightUIParent.Get());
        EXPECT_EQ(nest->AttractionModel->transform()->localScale().x < 0.0f, !left) << "a right-side model is mirrored";
        ASSERT_FALSE(nest->Pedestals.empty());
        for (const auto& pedestal : nest->Pedestals) {
            const bool right = pedestal->transform()->position().x >= 0.0f;
            EXPECT_EQ(pedestal->LandingParticleType, right ? eParticle::Skeleton_SceneObject_VFXTrail_Entrance_Right
                                                            : eParticle::Skeleton_SceneObject_VFXTrail_Entrance_Left);
        }
        EXPECT_EQ(nest->DragonFacing(), left ? Cindervale::ActionEnum::eFacing::Right : Cindervale::ActionEnum::eFacing::Left);
        // The panel stands on the far side of the model.
        const auto corners = dynamic_cast<Engine::RectTransform*>(nest->UIInstance->transform())->GetWorldCorners();
        EXPECT_EQ(corners[0].x + corners[2].x > 0.0f, left);
    }
    EXPECT_EQ(Nest(1)->gameObject()->name(), std::string("mg01_generator02:") + Generator(1)->instanceId() + "-");
}

TEST_F(Nests, TwoStatesInOneFrameApplyTheLastAndASettledIdleSendsTheDragonsAfterTheEntryDelay) {
    EnterStage();
    SetAmount("coins", 1000);
    Generator(0)->Buy();
    Step();
    AttractionModel* model = Nest(0)->AttractionModel.Get();
    Cindervale::DragonInstance* dragon = DragonOf(0);
    ASSERT_NE(dragon, nullptr);
    const float rest = dragon->PedestalParent->transform()->position().y;
    model->SetState(AttractionModel::eAttractionState::Collect);
    model->SetState(AttractionModel::eAttractionState::Idle);
    Step();
    EXPECT_EQ(model->ActiveState, AttractionModel::eAttractionState::Idle);
    EXPECT_FALSE(model->FXParent->gameObject()->activeSelf()) << "Idle switches the effects off";
    StepSeconds(1.6f);
    EXPECT_LT(dragon->transform()->position().y, rest + 1.0f) << "still waiting for the entry delay";
    StepSeconds(0.3f);
    // The egg has been sent: it drops from far above its pedestal.
    EXPECT_GT(dragon->transform()->position().y, rest + 1.0f);
}

TEST_F(Nests, UnitTargetHitsShowTheStepsMultiplierOnePopUpAtATime) {
    EnterStage();
    MiddleNestWith(1, 0);
    struct Case {
        int32_t from, to;
        const char* shown;
    };
    // Amounts (1, 2, 4, 8): 3 -> 4 doubles, 1 -> 3 in one go quadruples, 0 -> 1 is the first amount.
    for (const Case& c : {Case{3, 4, "x2"}, Case{1, 3, "x4"}, Case{0, 1, "x1"}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        int thresholds = 0;
        Brasswick::Core::Messenger::AddListener<>("CustomerThresholdAchieved", [&thresholds]() { ++thresholds; });
        TargetHit(c.from, c.to);
        Step();
        EXPECT_EQ(ShownMultiplier(1), c.shown);
        EXPECT_EQ(thresholds, 1);
        StepSeconds(2.1f);
        EXPECT_EQ(ShownMultiplier(1), "") << "gone after its 2 s";
        Brasswick::Core::Messenger::Cleanup();
    }
    // Beyond the amounts: no pop-up, no message.
    int thresholds = 0;
    Brasswick::Core::Messenger::AddListener<>("CustomerThresholdAchieved", [&thresholds]() { ++thresholds; });
    TargetHit(5, 6);
    Step();
    EXPECT_EQ(ShownMultiplier(1), "");
    EXPECT_EQ(thresholds, 0);
}

TEST_F(Nests, TwoQuickHitsPopUpTwoSecondsApartWhileTheirRewardsStartAtOnce) {
    EnterStage();
    MiddleNestWith(5, 100000);
    Cindervale::AttractionFeedbackQueue* queue = Panel(1)->FeedbackQueue.Get();
    // Two purchases in a row, each passing a target (10, then 25), each granting a reward.
    Generator(1)->IncrementGeneratorUnit(5);
    Generator(1)->IncrementGeneratorUnit(15);
    EXPECT_EQ(queue->QueuedModifierCount(), 2u);
    EXPECT_EQ(queue->QueuedRewardCount(), 2u);
    Step();
    EXPECT_NE(queue->ActiveModifier(), nullptr);
    EXPECT_NE(queue->ActiveRewards(), nullptr) << "the first reward batch starts with the first pop-up";
    EXPECT_EQ(queue->QueuedModifierCount(), 1u);
    EXPECT_EQ(ShownMultiplier(1), "x1");
    StepSeconds(1.9f);
    EXPECT_EQ(queue->QueuedModifierCount(), 1u) << "the second waits for the first";
    StepSeconds(0.2f);
    EXPECT_EQ(queue->QueuedModifierCount(), 0u);
    EXPECT_EQ(ShownMultiplier(1), "x2");
}

TEST_F(Nests, CustomerPurchaseShowsTheUnitsToTheNextTargetTheSliderAndTheTargetBar) {
    EnterStage();
    // Targets (10, 25, 50), 12 units, coins for 6 units of 1 coin each.
    MiddleNestWith(12, 6);
    Cindervale::AttractionListViewItemGameplay* panel = Panel(1);
    EXPECT_EQ(panel->MaxUnitCountText->text(), "6");
    EXPECT_NEAR(panel->CustomerToBuySlider->normalizedValue(), 8.0f / 15.0f, 1e-3f);
    EXPECT_DOUBLE_EQ(panel->CustomerProgress->CurrentValueDouble(), 2.0);
    EXPECT_DOUBLE_EQ(panel->CustomerProgress->MaxValueDouble() - panel->CustomerProgress->ValueOffsetDouble(), 15.0);
    EXPECT_TRUE(panel->_buyMaxUnitsButton->interactable());

    // None affordable: 0 units, the price of one, the button off.
    SetAmount("coins", 0);
    Step();
    EXPECT_EQ(panel->MaxUnitCountText->text(), "0");
    EXPECT_EQ(panel->BuyMaxUnitsCurrencyView->CurrencyText->text(), "1");
    EXPECT_FALSE(panel->_buyMaxUnitsButton->interactable());

    // Every target passed: the slider is full (its span is empty) and every unit is offered.
    SetAmount("coins", 100000);
    Generator(1)->IncrementGeneratorUnit(40);
    SetAmount("coins", 7);
    Step();
    EXPECT_FLOAT_EQ(panel->CustomerToBuySlider->normalizedValue(), 1.0f);
    EXPECT_EQ(panel->MaxUnitCountText->text(), "7");
}

TEST_F(Nests, CustomersPurchasedComesBeforeCustomerThresholdAchievedAndARefusedPurchasePlaysNothing) {
    EnterStage();
    MiddleNestWith(8, 5);
    std::vector<std::string> heard;
    Brasswick::Core::Messenger::AddListener<>("CustomersPurchased", [&heard]() { heard.push_back("purchased"); });
    Brasswick::Core::Messenger::AddListener<>("CustomerThresholdAchieved", [&heard]() { heard.push_back("threshold"); });
    Cindervale::AttractionListViewItemGameplay* panel = Panel(1);
    SettleCamera();
    panel->HandleBuyMaxUnitsClick();
    EXPECT_EQ(Generator(1)->generatorEntitySavedData()->generatorUnit(), 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"purchased", "threshold"}));
    Step();
    EXPECT_EQ(HeartsUnder(panel->BuyMaxUnitsCurrencyView.Get()), 1);

    // Back in the waiting state the generator refuses units it would otherwise afford.
    Generator(1)->ChangeState(Ticwork::GeneratorStateType::WaitToBuy);
    SetAmount("coins", 1000);
    Step();
    ASSERT_GT(panel->UnitsToBuy(), 0);
    const int hearts = HeartsUnder(panel->BuyMaxUnitsCurrencyView.Get());
    panel->HandleBuyMaxUnitsClick();
    Step();
    EXPECT_EQ(Generator(1)->generatorEntitySavedData()->generatorUnit(), 10);
    EXPECT_EQ(HeartsUnder(panel->BuyMaxUnitsCurrencyView.Get()), hearts) << "no hearts for a refused purchase";
}

TEST_F(Nests, HudFlagsNothingHideEveryGatedElementUntilTheSetChanges) {
    EnterStage();
    MiddleNestWith(3, 50);
    SettleCamera();
    auto gated = [this]() {
        std::vector<const Engine::Component*> elements;
        Cindervale::AttractionListViewItemGameplay* bought = Panel(1);
        Cindervale::AttractionListViewItemGameplay* unbought = Panel(0);
        elements.push_back(unbought->_buyGeneratorButton.Get());
        elements.push_back(bought->_buyMaxUnitsButton.Get());
        elements.push_back(bought->PayoutCurrencyView.Get());
        elements.push_back(bought->CollectionProgress.Get());
        elements.push_back(bought->CustomerContainerBG->transform());
        elements.push_back(bought->AutoCollectContainer->transform());
        return elements;
    };
    for (const Engine::Component* element : gated()) EXPECT_TRUE(Shown(element)) << element->gameObject()->name();
    ui->CheckEnableUIObjects(UIObjectType::Nothing);
    Step();
    for (const Engine::Component* element : gated()) EXPECT_FALSE(Shown(element)) << element->gameObject()->name();
    ui->CheckEnableUIObjects(UIObjectType::All);
    Step();
    for (const Engine::Component* element : gated()) EXPECT_TRUE(Shown(element)) << element->gameObject()->name();
}

TEST_F(Nests, ANestWaitingToBeBoughtShowsItsPriceAndNoAmountToCollect) {
    EnterStage();
    MiddleNestWith(3, 50);
    SettleCamera();
    Step();
    Cindervale::AttractionListViewItemGameplay* unbought = Panel(0);
    Cindervale::AttractionListViewItemGameplay* bought = Panel(1);
    EXPECT_TRUE(Shown(unbought->_buyGeneratorButton.Get()));
    EXPECT_FALSE(Shown(unbought->CollectCurrencyView.Get())) << "it would sit on the buy button's caption";
    EXPECT_TRUE(Shown(bought->CollectCurrencyView.Get()));
}

TEST_F(Nests, EachShippedPanelCarriesItsAutomationBadgeWhichANestWithoutADragonRequirementKeepsHidden) {
    EnterStage();
    MiddleNestWith(3, 50);
    Step();
    for (size_t nest = 0; nest < 3; ++nest) {
        SCOPED_TRACE(nest);
        Cindervale::AttractionListViewItemGameplay* panel = Panel(nest);
        ASSERT_NE(panel, nullptr);
        auto* badge = panel->gameObject()->GetComponentInChildren<Brasswick::UI::UIBreadCrumbAutomationRequirements>(true);
        ASSERT_NE(badge, nullptr) << "the shipped panel has the badge";
        EXPECT_EQ(badge->TrackedCard(), nullptr) << "the test stage's nests need no dragon";
        SetAmount("coins", 100000);
        SetAmount("gems", 100000);
        Step();
        EXPECT_FALSE(badge->IsShown()) << "currency changes leave it hidden";
    }
}

TEST_F(Nests, TapsWhileTheCameraMovesDoNothing) {
    EnterStage();
    SetAmount("coins", 100);
    SettleCamera();
    Choreographer()->FocusOnTransform(Nest(2)->transform(), false, false, false, true);
    Step(3);
    ASSERT_TRUE(Choreographer()->CameraInMotion());
    Panel(0)->HandleBuyGeneratorClick();
    Step();
    EXPECT_FALSE(Generator(0)->IsBought());
    SettleCamera();
    Panel(0)->HandleBuyGeneratorClick();
    Step();
    EXPECT_TRUE(Generator(0)->IsBought());
}

TEST_F(Nests, TheFirstEggIsToppedUpToHatchableOnceWithWhatItLacks) {
    EnterStage();
    // The bottom nest waits to be bought; its egg holds one of the three cards it needs. It
    // becomes buyable: the egg is topped up.
    users->ViewedDragonIntros.clear();
    SetAmount("mg01_card_character01", 1);
    EXPECT_DOUBLE_EQ(Amount("mg01_card_character01"), 1.0) << "nothing while the nest cannot be bought";
    SetAmount("coins", 100);
    Step();
    const auto card = Card("mg01_card_character01");
    EXPECT_DOUBLE_EQ(Amount("mg01_card_character01"), 3.0) << "the top-up adds what is missing, not the whole price";
    EXPECT_TRUE(card->CanUpgrade());
    const auto& viewed = users->ViewedDragonIntros;
    EXPECT_EQ(std::count(viewed.begin(), viewed.end(), std::string(kDragons[0])), 1);

    // Spent again: further changes in this run add nothing, and the arrival flight was queued once.
    SetAmount("mg01_card_character01", 0);
    SetAmount("coins", 99);
    Step();
    EXPECT_DOUBLE_EQ(Amount("mg01_card_character01"), 0.0);
    EXPECT_EQ(std::count(viewed.begin(), viewed.end(), std::string(kDragons[0])), 1);
}

TEST_F(Nests, CleanupEndsTheNestsAndThePanelsSubscriptions) {
    EnterStage();
    MiddleNestWith(12, 6);
    Cindervale::AttractionListViewItemGameplay* panel = Panel(1);
    ASSERT_EQ(panel->MaxUnitCountText->text(), "6");
    Nest(1)->Cleanup();
    Nest(0)->Cleanup();
    SetAmount("coins", 3);
    TargetHit(1, 2);
    SetAmount("mg01_card_character01", 1);
    Step();
    EXPECT_EQ(panel->MaxUnitCountText->text(), "6") << "no more currency updates";
    EXPECT_EQ(panel->FeedbackQueue->QueuedModifierCount(), 0u);
    EXPECT_EQ(panel->FeedbackQueue->ActiveModifier(), nullptr) << "no more target pop-ups";
    EXPECT_DOUBLE_EQ(Amount("mg01_card_character01"), 1.0) << "no more egg top-up";
}

TEST_F(Nests, ABuyWhoseDragonIsAnObtainedEggPresentsItsHatchingAndOpensTheNestAfterTheTakeOff) {
    // The presentation upgrades the egg's card through the store.
    container->Bind<Brasswick::Services::CindervaleStoreService>();
    EnterStage();
    SetAmount("coins", 100);
    SettleCamera();
    // The bottom nest's first dragon is an obtained egg: buying the nest presents its hatching.
    ASSERT_TRUE(DragonOf(0)->IsObtained());
    ASSERT_TRUE(DragonOf(0)->IsEgg());
    Nest(0)->PurchaseAttraction();
    EXPECT_TRUE(Generator(0)->IsBought());
    EXPECT_EQ(log.Count("Unable to open the hatch dialog for"), 0u);
    ASSERT_NE(ui->GetOverlay(std::string("OverlayNewDragonPresentation")), nullptr);
    // The nest's own completion runs after the take-off: its model settles in Idle.
    ASSERT_TRUE(TakeOffFromPresentation());
    Step();
    EXPECT_FALSE(DragonOf(0)->IsEgg()) << "the egg hatched";
    EXPECT_EQ(Nest(0)->AttractionModel->ActiveState, AttractionModel::eAttractionState::Idle);
}

// The same buy while the egg's card lacks its copies (spent after the top-up): no presentation,
// which could not hatch it; the nest opens with the egg still on it.
TEST_F(Nests, ABuyWhoseEggCannotUpgradeOpensTheNestWithTheEggStillAnEgg) {
    EnterStage();
    SetAmount("coins", 100);
    SettleCamera();
    SetAmount("mg01_card_character01", 0);
    Step();
    ASSERT_TRUE(DragonOf(0)->IsObtained());
    ASSERT_TRUE(DragonOf(0)->IsEgg());
    ASSERT_FALSE(DragonOf(0)->Card()->CanUpgrade());
    Nest(0)->PurchaseAttraction();
    EXPECT_TRUE(Generator(0)->IsBought());
    EXPECT_EQ(ui->GetOverlay(std::string("OverlayNewDragonPresentation")), nullptr);
    EXPECT_EQ(ui->GetOverlay(std::string("OverlayMissingResources")), nullptr);
    Step();
    EXPECT_TRUE(DragonOf(0)->IsEgg());
    EXPECT_EQ(Nest(0)->AttractionModel->ActiveState, AttractionModel::eAttractionState::Idle);
}

} // namespace


namespace {
// Each nest's model shows its generator at a glance: for sale (the test stage locks none), owned
// once bought, automated once it runs on its own, the skeleton showing the look's skin.
TEST_F(Nests, EachModelShowsItsGeneratorsStateAtAGlance) {
    EnterStage();
    Step();
    auto looks = [&] {
        std::vector<std::string> names;
        for (size_t i = 0; i < 3; ++i) names.push_back(AttractionModel::LookName(Nest(i)->AttractionModel->Look()));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(looks(), (Names{"ForSale", "ForSale", "ForSale"}));
    SetAmount("coins", 100000);
    Generator(0)->Buy();
    Step();
    EXPECT_EQ(looks(), (Names{"Owned", "ForSale", "ForSale"}));
    ASSERT_TRUE(Generator(0)->MeetsAutomationUnlockRequirements());
    ASSERT_TRUE(Generator(0)->generatorState()->canAutomate());
    SetAmount(Generator(0)->generatorBalanceData()->automateCurrencyId(), Generator(0)->costToAutomate());
    ASSERT_TRUE(Generator(0)->CanAutomate());
    Generator(0)->Automate();
    ASSERT_TRUE(Generator(0)->IsAutomated());
    Step();
    EXPECT_EQ(looks(), (Names{"Automated", "ForSale", "ForSale"}));
    EXPECT_EQ(Nest(0)->AttractionModel->Skeleton()->skeleton().skin(), "Automated");
}
} // namespace

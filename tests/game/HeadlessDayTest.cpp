// A whole day, headless: the goals of day one claimed (the last one a gacha chest), the day
// end from the sky pan through the bite minigame and the gacha level, and the next day's
// start after the new-day dialog. The steps the cut-scene graphs take (the first flight to
// the riches, closing the minigame, the gacha's reward presentation) are taken here. Then the
// new-day dialog on its own, with the game's analytics service: the mascot's card, its
// per-frame update, the take-off on Begin and the day's start reported to the analytics service.
#include <functional>

#include <gtest/gtest.h>

#include "DayWorld.h"
#include "collection/DragonCardView.h"
#include "device/AnalyticsService.h"
#include "engine/animation/AnimationState.h"
#include "engine/text/Localization.h"
#include "stage/AscensionViews.h"
#include "stage/GachaChestInstance.h"
#include "stage/HudStageProgressView.h"
#include "ui/hud/DayDialogs.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace {

using namespace DayWorld;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::RewardOverlay;
using Brasswick::UI::UIObjectType;
using Brasswick::UI::NewDayOverlay;
using eState = AscensionService::eAscensionState;
using ePhase = CindervaleGameplayService::eCindervaleGameplayState;
using eAction = ActionEnum::eAction;

// The placeholders are filled by position: with 2 and 3 the prize count reads "2 of 3 prizes",
// which the day test checks. The last term is the name the dialog tests give the mascot's model.
constexpr const char* Terms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {
    "TXT_TAP": {"en": "Tap!"},
    "TXT_PRIZE_COUNT": {"en": "{0} of {1} prizes"},
    "TXT_DAY_NUMBER": {"en": "Day {0}"},
    "mascot_name": {"en": "Zurov"}
  }})";

class HeadlessDay : public DayWorldTest {
protected:
    // The terms are in place before the base set-up, so anything it builds can already find its
    // texts.
    void SetUp() override {
        UseTerms(Terms);
        DayWorldTest::SetUp();
        RecordRewardReady();
    }

    // Closes the rewards dialog the way the player does: a tap on each revealed card.
    void TapThroughRewards(const std::string& overlay) {
        // Each round taps at most one card. The limit of 20 ends the loop if the dialog never
        // closes, and the assertion after it then fails.
        for (int i = 0; i < 20 && Open(overlay); ++i) {
            // Looked up anew in each round, because the previous tap may have closed the dialog.
            auto* dialog = dynamic_cast<RewardOverlay*>(ui->GetOverlay(overlay));
            ASSERT_NE(dialog, nullptr);
            bool tapped = false;
            for (const auto& item : dialog->RewardListView->ListItems)
                if (item && item->gameObject()->activeInHierarchy() && !item->HasBeenDisplayed) {
                    item->Selected();
                    tapped = true;
                    // Leaves the list after one tap, before the steps below can change it.
                    break;
                }
            Step(tapped ? 2 : 1);
        }
        ASSERT_FALSE(Open(overlay));
    }
    // Names what track 0 is playing. The texts in angle brackets stand in for a missing graphic or
    // an empty track, so a failed comparison prints which of the two it was.
    std::string PlayingChestAnimation(GachaChestInstance& chest) const {
        Engine::SkeletonGraphic* graphic = chest.Graphic();
        if (graphic == nullptr) return "<no graphic>";
        auto entry = graphic->state().GetCurrent(0);
        return entry && entry->Animation() ? entry->Animation()->_name : std::string("<none>");
    }
    // Null when the bar is not there or is of another type.
    Brasswick::UI::CindervaleFreemiumBar* TopBar() const {
        return dynamic_cast<Brasswick::UI::CindervaleFreemiumBar*>(ui->GetOverlay("OverlayFreemiumBar"));
    }
};

TEST_F(HeadlessDay, DayOneEndsThroughTheMinigameAndTheGachaLevelAndDayTwoBegins) {
    Boot();
    ASSERT_EQ(StageId(), "day1");
    // Until the day's start has finished, the HUD is only partly enabled, so no goal is claimed
    // before this.
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }))
        << "the day start hands the HUD over";

    // ---- goals --------------------------------------------------------------------------
    ClaimNextGoal();
    ASSERT_TRUE(Open("OverlayRewards"));
    // The cast is dereferenced unchecked; the assertion above has made sure that the overlay is
    // open.
    EXPECT_FALSE(dynamic_cast<RewardOverlay*>(ui->GetOverlay("OverlayRewards"))->IsGacha);
    TapThroughRewards("OverlayRewards");
    ClaimNextGoal();
    TapThroughRewards("OverlayRewards");
    Brasswick::UI::CindervaleFreemiumBar* bar = TopBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->StageProgressView.Get(), nullptr);
    StageProgressList* markers = bar->StageProgressView->ProgressList.Get();
    // One marker for each of the day's goals; two have been claimed so far.
    ASSERT_EQ(markers->ListItems.size(), 3u);
    EXPECT_TRUE(markers->ListItems[0]->IsComplete());
    EXPECT_TRUE(markers->ListItems[1]->IsComplete());
    EXPECT_FALSE(markers->ListItems[2]->IsComplete());

    ClaimNextGoal();
    auto* chestDialog = dynamic_cast<RewardOverlay*>(ui->GetOverlay("OverlayRewards"));
    ASSERT_NE(chestDialog, nullptr);
    EXPECT_TRUE(chestDialog->IsGacha) << "the last goal pays a gacha reward";
    auto* chest = dynamic_cast<GachaChestInstance*>(chestDialog->GachaChestInstance.Get());
    ASSERT_NE(chest, nullptr);
    // The dialog's intro ends in BeginGacha; then the player taps the chest.
    chestDialog->BeginGacha();
    // The chest's skeleton is there only after the gacha has begun and a couple of frames have
    // run.
    Step(2);
    ASSERT_NE(chest->Graphic(), nullptr) << "the chest skeleton came from \"gacha_chests\"";
    // The chest plays three animations in turn: the closed bounce while it waits for the tap, the
    // opening right after it, and the open bounce at a reveal.
    EXPECT_EQ(PlayingChestAnimation(*chest), "Chest_Gold_Closed_Bounce");
    ASSERT_TRUE(chestDialog->OpenGachaChestButton->Press());
    Step();
    EXPECT_EQ(PlayingChestAnimation(*chest), "Chest_Gold_Open");
    ASSERT_TRUE(StepUntil([&] { return PlayingChestAnimation(*chest) == "Chest_Gold_Open_Bounce"; }, 100))
        << "each reveal bounces the open chest";
    TapThroughRewards("OverlayRewards");

    // ---- the ascend button --------------------------------------------------------------
    ASSERT_TRUE(Stage()->CanAscend());
    Engine::GameObject* ascend = bar->StageProgressView->AscendButton->gameObject();
    // The button shows only now that the last goal is claimed and the stage allows the ascension.
    EXPECT_TRUE(ascend->activeInHierarchy()) << "the ascend button shows";

    // ---- stage to sky -------------------------------------------------------------------
    ascension->BeginAscension();
    // For the length of the pan, input is blocked and scrolling is off, so the player cannot move
    // the camera against it.
    EXPECT_EQ(ascension->AscensionState, eState::SkyPan);
    EXPECT_EQ(choreographer->Calls.back(), "PanCameraToSky");
    EXPECT_TRUE(Open("OverlayDisableUIInput"));
    EXPECT_FALSE(choreographer->ScrollAllowed);
    // The way to the level is a chain of countdowns, each started by the end of the one before:
    // three seconds for the completed level, one for the night, and then the loading overlay.
    Brasswick::UI::CountDownTimer* complete = Countdown(AscensionService::LevelCompleteCountdownName);
    ASSERT_NE(complete, nullptr);
    EXPECT_FLOAT_EQ(complete->Duration, 3.0f);
    ASSERT_TRUE(StepUntil([&] { return Countdown(AscensionService::NighttimeCountdownName) != nullptr; }, 200));
    EXPECT_EQ(choreographer->Calls.back(), "ActivateNighttime");
    EXPECT_FLOAT_EQ(Countdown(AscensionService::NighttimeCountdownName)->Duration, 1.0f);
    ASSERT_TRUE(StepUntil([&] { return Open(AscensionService::OverlayLoading); }, 100));
    // The input block and the scroll lock are released once the loading overlay covers the screen.
    EXPECT_FALSE(Open("OverlayDisableUIInput"));
    EXPECT_TRUE(choreographer->ScrollAllowed);

    // ---- the ascension level ------------------------------------------------------------
    ASSERT_TRUE(StepUntil([&] { return Minigame() != nullptr; }, 200));
    EXPECT_TRUE(ui->IsViewActive(CindervaleUIService::eViewTypes::AscensionView));
    EXPECT_EQ(gameplay->ActiveState, ePhase::Ascension);
    AscensionInstance* level = Minigame();
    EXPECT_EQ(level->LevelData->GUID, "ascension_001");
    ASSERT_EQ(level->RichesInstances.size(), 3u);
    for (const auto& riches : level->RichesInstances) EXPECT_EQ(riches->Piles.size(), 10u);
    // The loading overlay has closed by the time the level is up, before the intro delay has run
    // out.
    EXPECT_FALSE(Open(AscensionService::OverlayLoading));
    Brasswick::UI::CountDownTimer* introDelay = Countdown(AscensionService::IntroDelayCountdownName);
    ASSERT_NE(introDelay, nullptr);
    EXPECT_FLOAT_EQ(introDelay->Duration, 0.35f);
    // Three more timers follow one another: the 0.35 second delay, the three second start
    // countdown during the intro, and the eight seconds of play. Each is waited for by its
    // pointer, which stays null until the timer exists.
    ASSERT_TRUE(StepUntil([&] { return level->MiniGameStartCountdownTimer.Get() != nullptr; }, 100));
    EXPECT_FLOAT_EQ(level->MiniGameStartCountdownTimer->Duration, 3.0f);
    EXPECT_EQ(ascension->AscensionState, eState::Intro);
    ASSERT_NE(level->ActiveDragon.Get(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return level->AscensionCountdownTimer.Get() != nullptr; }, 300));
    EXPECT_FLOAT_EQ(level->AscensionCountdownTimer->Duration, 8.0f);
    EXPECT_EQ(ascension->AscensionState, eState::Gameplay);

    // The minigame graph sends the dragon onto the first riches; on day index 0 the countdown
    // stays paused on arrival (the graph's tutorial resumes it).
    auto* dragon = dynamic_cast<DayDragon*>(level->ActiveDragon.Get());
    // The level holds its dragon by a more general type; the cast gets at the world's own class.
    ASSERT_NE(dragon, nullptr);
    level->StartFlyToRiches();
    // The callback tells the level that the dragon has arrived. Without it the level would go on
    // treating the flight as under way.
    dragon->FlyToRiches(*level->ActiveRiches(), 0.75f, true, [level] { level->FlyToRichesComplete(); });
    ASSERT_EQ(DayIndex(), 0);
    EXPECT_FALSE(level->AscensionCountdownTimer->Active);
    // Passing false resumes the game; the taps below need the countdown running.
    ascension->PauseAscensionGameplay(false);

    // Thirteen taps reach past the first stack of ten piles into the second: ten bites finish the
    // first, and three more leave the second with 10 - 3 = 7 piles. The steps between let each
    // bite play out.
    for (int tap = 0; tap < 13; ++tap) {
        Tap();
        Step(3);
    }
    EXPECT_EQ(choreographer->Bites, 13);
    EXPECT_EQ(level->RichesInstances[0]->State, RichesInstance::eState::Complete) << "the first stack is eaten";
    EXPECT_FLOAT_EQ(level->RichesInstances[1]->CurrNumBites, 3000.0f) << "the second is filled";
    EXPECT_EQ(level->RichesInstances[1]->Piles.size(), 7u);

    // The graph closes the minigame; the complete button reports the score after 3 s.
    ascension->OnMinigameComplete();
    auto* view = dynamic_cast<AscensionView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionView));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->CompleteButton->gameObject()->activeInHierarchy()) << "the complete timeline shows the button";
    ASSERT_TRUE(view->CompleteButton->Press());
    view->CompleteButtonPressed();
    Brasswick::UI::CountDownTimer* reporting = Countdown(AscensionService::MinigameCompleteCountdownName);
    ASSERT_NE(reporting, nullptr);
    EXPECT_FLOAT_EQ(reporting->Duration, 3.0f);
    // The score equals the bites counted on the second stack, 3000, and is read before the report
    // goes out.
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 3000.0);
    ASSERT_TRUE(StepUntil([&] { return !rewardReady.empty(); }, 300));
    // Comparing the whole list also shows that the report came exactly once.
    EXPECT_EQ(rewardReady, std::vector<bool>{false});
    // The day advance is marked pending and saved before the gacha level starts. If the game stops
    // here, the next start-up carries the advance out instead of replaying the finished day.
    EXPECT_TRUE(User()->AdvanceDayPending);
    ASSERT_TRUE(store->StoredValue("UserData").has_value());
    EXPECT_NE(store->StoredValue("UserData")->find("\"AdvanceDayPending\":true"), std::string::npos);

    // ---- the gacha level ----------------------------------------------------------------
    ASSERT_TRUE(StepUntil([&] { return GachaLevel() != nullptr; }, 200));
    GachaLevelInstance* gachaLevel = GachaLevel();
    EXPECT_EQ(gachaLevel->LevelData->GUID, "gacha_001");
    EXPECT_EQ(gameplay->ActiveState, ePhase::Gacha);
    // The view may turn active a few frames after the level, hence the short wait.
    EXPECT_TRUE(StepUntil([&] { return ui->IsViewActive(CindervaleUIService::eViewTypes::AscensionRewardView); }, 5));
    auto* gachaDragon = dynamic_cast<DayDragon*>(gachaLevel->ActiveDragon.Get());
    ASSERT_NE(gachaDragon, nullptr);
    // Both conditions are needed: a flight has been made, and the dragon has come to rest on the
    // pedestal.
    ASSERT_TRUE(StepUntil([&] { return choreographer->Flights > 0 && gachaDragon->IsOnPedestal; }, 300));
    EXPECT_EQ(gachaDragon->ActionModuleOfDragon()->ActiveIdle, ActionEnum::eAction::ReadyToPuke);

    // The gacha graph: every tap on the dragon puts up one reward.
    gachaLevel->BeginGacha();
    int shown = 0;
    // More rounds than there can be rewards. The loop ends on its own when no dragon is assigned
    // any more, which means that nothing is left to give.
    for (int round = 0; round < 5; ++round) {
        gachaLevel->AssignActiveDragon();
        if (!gachaLevel->ActiveDragon) break;
        gachaLevel->PukeReward();
        // Set by the callback once the reward dialog has closed, so it is checked only after the
        // cards are tapped. The variable lives for one round, and so must the callback.
        bool done = false;
        gachaLevel->ShowPukedReward([&done] { done = true; });
        ASSERT_TRUE(Open("OverlayAscensionRewards"));
        ++shown;
        TapThroughRewards("OverlayAscensionRewards");
        EXPECT_TRUE(done);
    }
    EXPECT_EQ(shown, 2) << "the score reached two of the three groups";
    // With nothing left to give, the dragon's idle changes from ReadyToPuke to Full.
    EXPECT_EQ(gachaDragon->ActionModuleOfDragon()->ActiveIdle, ActionEnum::eAction::Full);
    gacha->OnGachaComplete();
    auto* rewardView = dynamic_cast<AscensionRewardView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionRewardView));
    ASSERT_NE(rewardView, nullptr);
    // The two groups the score reached, out of three, put into the prize-count term above.
    EXPECT_EQ(rewardView->PrizeCountText->text(), "2 of 3 prizes");

    // ---- next -------------------------------------------------------------------------------
    rewardView->NextButtonPressed();
    ASSERT_TRUE(StepUntil([&] { return Open("OverlayNewDayStart"); }, 300));
    // The index counts from 0, so 1 is the second day. The pending flag is cleared along with it,
    // so the advance cannot happen twice.
    EXPECT_EQ(DayIndex(), 1);
    EXPECT_EQ(StageId(), "day2");
    EXPECT_FALSE(User()->AdvanceDayPending);
    EXPECT_FALSE(Open("OverlayGachaComplete"));
    EXPECT_TRUE(main->ComingFromGacha());

    auto* newDay = dynamic_cast<Brasswick::UI::NewDayOverlay*>(ui->GetOverlay("OverlayNewDayStart"));
    ASSERT_NE(newDay, nullptr);
    ASSERT_TRUE(newDay->BeginButton->Press());
    // Two conditions again: the HUD can be fully enabled while the input block of the new day's
    // intro is still up.
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All && !Open("OverlayDisableUIInput"); }));
    // A player coming straight from the gacha has not been away, so no welcome-back dialog opens
    // and none is left pending.
    EXPECT_FALSE(Open("OverlayWelcomeBack"));
    EXPECT_FALSE(bridge->PendingWelcomeBackComplete());
}

// The card's live dragon: keeps what it was asked to play and counts its updates.
class MascotDragon : public Engine::ComponentImpl<MascotDragon, DayDragon> {
public:
    // Neither override calls its base, so nothing is really animated or updated; the test sees
    // only the requests.
    std::vector<eAction> played;
    int updates = 0;
    void PlayAnimationFromAction(eAction action, bool = false) override { played.push_back(action); }
    void UpdateUnit(const std::vector<Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>>&) override { ++updates; }
    ENGINE_JSON_FIELDS(MascotDragon, DayDragon)
};
ENGINE_CLASS(MascotDragon, DayDragon);
ENGINE_COMPONENT(MascotDragon);

// The game's analytics service, keeping each day start it is told of and, through `onDayStart`,
// letting the test look at the world at that moment. The hook itself records nothing.
class DayStartAnalytics : public Brasswick::Core::CindervaleAnalyticsService {
public:
    std::vector<std::string> dayStarts;
    std::function<void()> onDayStart;
    // The real service is told first, then the stage is noted, and the hook runs last, so it
    // already finds the new entry in the list.
    void LogAscensionDayStart(const std::string& stageId) override {
        CindervaleAnalyticsService::LogAscensionDayStart(stageId);
        dayStarts.push_back(stageId);
        // Calling an empty std::function throws, and the tests that set no hook come through here
        // too.
        if (onDayStart) onDayStart();
    }
};
ENGINE_CLASS(DayStartAnalytics, Brasswick::Core::CindervaleAnalyticsService);

// The dialog without the day before it: the tests open the overlay themselves on day one, on a
// world that binds the analytics service above.
class NewDayDialog : public DayWorldTest {
protected:
    void SetUp() override {
        UseTerms(Terms);
        DayWorldTest::SetUp();
    }
    // The dialog's analytics: the product service, keeping the day starts it is told of.
    void BindMore() override { analytics = container->Bind<DayStartAnalytics>(true, true); }

    // Waits for the day's own start to finish, so its intro cannot mix with the one the dialog
    // sets off.
    void StartDay() {
        Boot();
        ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    }
    // The content's dragon record, made the mascot (or not).
    std::shared_ptr<DragonData> Dragon(bool primary) const {
        // This is the record the database shares out, not a copy, so the change holds for
        // everything that reads it until it is made again. An unknown id gives null.
        std::shared_ptr<DragonData> dragon = database->DragonDataFromId(kDragonId);
        if (dragon) {
            dragon->IsPrimaryDragon = primary;
            if (dragon->ModelData) dragon->ModelData->NameLocId = "mascot_name";
        }
        return dragon;
    }
    NewDayOverlay* ShowDialog() {
        return dynamic_cast<NewDayOverlay*>(ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayNewDayStart));
    }
    // The stage's dragons that still take taps (the day's intro stops every one of them).
    int TappableDragons() const {
        int tappable = 0;
        // Without a stage the count is 0, which is why the test asserts that it is above 0 before
        // comparing.
        if (StageInstance* stage = StageLevel())
            for (const auto& unit : stage->AllSpawnedUnits())
                if (auto* dragon = dynamic_cast<DragonInstance*>(unit.Get()); dragon != nullptr && dragon->AllowTap)
                    ++tappable;
        return tappable;
    }

    std::shared_ptr<DayStartAnalytics> analytics;
};

TEST_F(NewDayDialog, TheCardShowsTheMascotWithoutItsActorViewAndKeepsItsContentWithoutOne) {
    StartDay();
    // The record is marked before the dialog opens, because the dialog looks for the primary
    // dragon while it is being shown.
    const std::shared_ptr<DragonData> mascot = Dragon(true);
    ASSERT_NE(mascot, nullptr);
    NewDayOverlay* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->ZurovCard.Get(), nullptr) << "the shipped layout has the mascot's card";
    Cindervale::DragonCardViewItem* card = dialog->ZurovCard.Get();
    // Compares pointers: the card holds the content's own record.
    EXPECT_EQ(card->DragonData, mascot);
    EXPECT_FALSE(card->ShowDragonActorView);
    ASSERT_NE(card->upgradeableCurrency(), nullptr) << "the stage's record gives the card its level";
    EXPECT_EQ(card->upgradeableCurrency()->staticDataId(), kCardId);
    ASSERT_NE(card->DragonName.Get(), nullptr);
    // The text comes from the terms: the record carries the key "mascot_name", and the card shows
    // its English text.
    EXPECT_EQ(card->DragonName->text(), "Zurov");
    EXPECT_TRUE(card->DragonName->gameObject()->activeInHierarchy()) << "the name is on screen";

    // A content without a primary dragon leaves the card as it was.
    Dragon(false);
    // Called directly, since the open dialog has already looked for its mascot once. Finding none,
    // it changes neither the record nor the name.
    dialog->ShowMascot();
    EXPECT_EQ(card->DragonData, mascot);
    EXPECT_EQ(card->DragonName->text(), "Zurov");
}

TEST_F(NewDayDialog, BeginTakesOffReportsTheDaysStartOnceWithTheStageAndThenRunsTheIntro) {
    StartDay();
    ASSERT_NE(Dragon(true), nullptr);
    NewDayOverlay* dialog = ShowDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->ZurovCard.Get(), nullptr);
    // The card owns its live dragon: it goes with the dialog.
    auto* dragon = Engine::GameObject::Create("Mascot")->AddComponent<MascotDragon>();
    // Takes the place of the card's live dragon, so what the dialog asks of it can be counted.
    dialog->ZurovCard->DragonModelInstance = Engine::Ref<DragonInstance>(dragon);

    Step(5);
    // At least five, one for each step; an extra update does no harm.
    EXPECT_GE(dragon->updates, 5) << "the dialog updates its card every frame";
    EXPECT_TRUE(analytics->dayStarts.empty());

    int completed = 0;
    // Set before the tap, so that the end of the intro cannot be missed.
    dialog->OnBeginDayComplete = [&completed] { ++completed; };
    // What the world looked like when the day's start was reported.
    bool dialogShownAtStart = true;
    // The starting values are ones the checks below reject, as is the true above. If the hook
    // never ran, the test would fail instead of passing on defaults.
    int completedAtStart = -1, tappableAtStart = -1;
    const int tappableBefore = TappableDragons();
    ASSERT_GT(tappableBefore, 0) << "the stage has a dragon for the intro to stop";
    // The hook runs when the dialog may already be destroyed. A Ref can be tested for that, where
    // the plain pointer would dangle.
    const Engine::Ref<NewDayOverlay> dialogRef(dialog);
    // Takes its picture at the very moment of the report; afterwards the intro would already have
    // changed the dragons and the count.
    analytics->onDayStart = [&] {
        dialogShownAtStart = dialogRef && dialogRef->gameObject()->activeSelf();
        completedAtStart = completed;
        tappableAtStart = TappableDragons();
    };
    ASSERT_TRUE(dialog->BeginButton->Press());
    // Checked without a step in between, so the take-off and the input block must come from the
    // tap itself and not from a later frame.
    EXPECT_EQ(dragon->played, std::vector<eAction>{eAction::TakeOff}) << "the mascot takes off at the tap";
    EXPECT_TRUE(Open("OverlayDisableUIInput")) << "input is blocked from the tap";

    ASSERT_TRUE(StepUntil([&] { return !Open("OverlayNewDayStart"); }));
    // Asserted, not merely expected, because the first entry is read below.
    ASSERT_EQ(analytics->dayStarts.size(), 1u);
    ASSERT_NE(StageLevel(), nullptr);
    EXPECT_FALSE(StageLevel()->InstanceId().empty());
    EXPECT_EQ(analytics->dayStarts[0], StageLevel()->InstanceId());
    EXPECT_FALSE(dialogShownAtStart) << "reported once the dialog has closed";
    EXPECT_EQ(completedAtStart, 0) << "reported before the intro ran";
    // The intro stops the dragons' taps, so an unchanged count means that it had not begun.
    EXPECT_EQ(tappableAtStart, tappableBefore) << "the intro had not yet stopped the dragons' taps";
    ASSERT_TRUE(StepUntil([&] { return completed > 0; }, 600)) << "the day's intro ends";
    // Checked again after the whole intro, to catch a second completion or a second report along
    // the way.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(analytics->dayStarts.size(), 1u) << "one start per day";
}

} // namespace

// The day's phases one at a time on the two-day content: the bite minigame, the gacha level's
// day end by day index, the gem bonus, the day start and its dialogs, and the mended faults
// (the HUD given back after a failed flow, one score per minigame, one day per next, the gem
// bonus paid once across a stop).
#include <gtest/gtest.h>

#include <algorithm>

#include "DayWorld.h"
#include "backend/CompensationInfo.h"
#include "backend/PlayerInfo.h"
#include "engine/text/Localization.h"
#include "game/main/DayCycleInterfaces.h"
#include "kernel/GamePlayFlow.h"
#include "stage/AscensionViews.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/UIObjectType.h"

namespace DayPhasesTest {

using namespace DayWorld;
using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIObjectType;
using eState = AscensionService::eAscensionState;
using eViewState = AscensionView::eViewState;

// The tests compare shown texts, so the terms are fixed here. The prize count pattern turns 2 and
// 3 into 2/3.
constexpr const char* Terms = R"({
  "languages": [{"code": "en", "name": "English"}],
  "terms": {"TXT_TAP": {"en": "Tap!"}, "TXT_PRIZE_COUNT": {"en": "{0}/{1}"}}})";

// Adds fixed terms, typed access to the two ascension views and shortcuts into the gacha level to
// the day world. It also records each reward grant in rewardReady, as one bool that is true for a
// developer skip.
class DayPhases : public DayWorldTest {
protected:
    void SetUp() override {
        UseTerms(Terms);
        DayWorldTest::SetUp();
        RecordRewardReady();
    }
    // Null when the view is missing or of another type. Most tests use the result directly, so the
    // day must be booted before they call it.
    AscensionView* View() const {
        return dynamic_cast<AscensionView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionView));
    }
    AscensionRewardView* RewardView() const {
        return dynamic_cast<AscensionRewardView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionRewardView));
    }
    double Gems() const { return Currencies()->GetCurrencyAmount(TicworkService::kHardCurrencyId); }
    // The ascension's reward granted for the score, as the complete button's report does.
    void Grant(double score) {
        bridge->CompleteAscension(score);
        Step();
    }
    // Into the gacha level after a grant for the score.
    GachaLevelInstance* EnterGacha(double score) {
        // Goes straight from a score to the grant, so the tests of the gacha level need not play
        // the minigame.
        Grant(score);
        // Waits for both the level and the gameplay state, since one alone does not show that the
        // change of level is through. Running out of time gives null, which callers assert on.
        if (!StepUntil([&] { return GachaLevel() != nullptr && gameplay->ActiveState ==
                                                               CindervaleGameplayService::eCindervaleGameplayState::Gacha; },
                       300))
            return nullptr;
        return GachaLevel();
    }
};

// ---- the minigame -----------------------------------------------------------------------

TEST_F(DayPhases, EachBiteRemovesOnePileAndTheFirstBiteAlreadyReachesTheStack) {
    Boot();
    AscensionInstance* level = EnterMinigame();
    ASSERT_NE(level, nullptr);
    RichesInstance& first = *level->RichesInstances[0];
    EXPECT_FLOAT_EQ(first.Piles.front()->BitesToConsume, 100.0f) << "a threshold of 1000 over ten piles";
    // One bite is worth the whole threshold of 1000, or ten piles of 100. That is why the first
    // tap reaches the stack while the piles still go one at a time.
    EXPECT_DOUBLE_EQ(level->BiteStrength(), 1000.0);
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 1.0) << "nothing reached reports 1, not 0";

    FlyToActiveRiches(*level);
    // The arrival on day index 0 pauses the game, so it has to be resumed before taps count.
    ascension->PauseAscensionGameplay(false);
    Taps(1);
    EXPECT_EQ(first.Piles.size(), 9u);
    EXPECT_FLOAT_EQ(first.CurrNumBites, 1000.0f);
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 1000.0) << "the stack counts as reached after one bite";
    // With the first tap this makes ten, one for each pile. Only the last one completes the stack,
    // makes the second stack active and reports index 0 to the dragon, once.
    Taps(9);
    EXPECT_TRUE(first.Piles.empty()) << "a bite removes at most one pile";
    EXPECT_EQ(first.State, RichesInstance::eState::Complete);
    EXPECT_EQ(level->ActiveRiches(), level->RichesInstances[1].Get());
    EXPECT_EQ(dynamic_cast<DayDragon*>(level->ActiveDragon.Get())->CompletedPiles, std::vector<int32_t>{0});
}

TEST_F(DayPhases, TimeOverWithNothingEatenCompletesTheFirstStackAndScoresItsThreshold) {
    Boot();
    AscensionInstance* level = EnterMinigame();
    ASSERT_NE(level, nullptr);
    // No flight and no taps come before this, so the completed stack and its score of 1000 are the
    // work of the timer alone.
    ASSERT_TRUE(StepUntil([&] { return level->AscensionTimerComplete; }, 600)) << "the 8 s run out";
    EXPECT_EQ(level->RichesInstances[0]->State, RichesInstance::eState::Complete);
    EXPECT_TRUE(level->RichesInstances[0]->Piles.empty());
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 1000.0);
    EXPECT_EQ(View()->ActiveState, eViewState::TimeOver);

    // Ends the time-over phase: the timer flag is cleared as the minigame is marked complete, and
    // the service moves to its Complete state.
    ascension->OnMinigameComplete();
    EXPECT_FALSE(level->AscensionTimerComplete);
    EXPECT_TRUE(level->MinigameComplete);
    EXPECT_EQ(ascension->AscensionState, eState::Complete);
}

TEST_F(DayPhases, OnDayIndexZeroEveryArrivalKeepsTheCountdownPaused) {
    Boot();
    // The pause at each arrival is checked for this day index, so the test first makes sure it is
    // on it.
    ASSERT_EQ(DayIndex(), 0);
    AscensionInstance* level = EnterMinigame();
    ASSERT_NE(level, nullptr);
    FlyToActiveRiches(*level);
    EXPECT_FALSE(level->AscensionCountdownTimer->Active);
    ascension->PauseAscensionGameplay(false);
    // Ten taps empty the first stack, which sends the dragon on to the second without another call
    // from the test.
    Taps(10);
    auto* dragon = dynamic_cast<DayDragon*>(level->ActiveDragon.Get());
    EXPECT_EQ(dragon->Hops, 2) << "the first flight and the hop to the second stack";
    EXPECT_FALSE(level->AscensionCountdownTimer->Active) << "the hop's arrival pauses again";
}

TEST_F(DayPhases, EatingEveryStackLeavesTheCountdownPausedAndShowsAllPilesComplete) {
    Boot();
    AscensionInstance* level = EnterMinigame();
    ASSERT_NE(level, nullptr);
    FlyToActiveRiches(*level);
    for (int stack = 0; stack < 3; ++stack) {
        // Each hop to a further stack pauses again, so every round starts with a resume. After the
        // third stack there is none left to fly to, and the countdown stays paused.
        ascension->PauseAscensionGameplay(false);
        Taps(10);
    }
    EXPECT_EQ(level->PilesRemaining(), 0);
    EXPECT_EQ(level->ActiveRiches(), nullptr);
    EXPECT_FALSE(level->AscensionCountdownTimer->Active);
    EXPECT_EQ(View()->ActiveState, eViewState::AllPilesComplete);
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 6000.0);
    // With no active stack a tap has no target, so neither the completed count nor the score may
    // move.
    Taps(2);
    EXPECT_EQ(level->PilesCompleted(), 3) << "taps on an empty level bite nothing";
    EXPECT_DOUBLE_EQ(level->CalculateScore(), 6000.0);
}

TEST_F(DayPhases, TheStartCountdownReadsThreeTwoOneThenTapAndAPausedGameCountdownHides) {
    Boot();
    Content()->BeginAscension();
    // Stops stepping as soon as the start timer exists, so that the loop below sees the countdown
    // from its first text.
    ASSERT_TRUE(StepUntil([&] { return Minigame() != nullptr && Minigame()->MiniGameStartCountdownTimer.Get() != nullptr; }));
    AscensionInstance* level = Minigame();
    AscensionView* view = View();
    std::vector<std::string> texts;
    bool tapAtUnderOneSecond = true;
    // The timer can be gone after any step, so it is looked up again on each pass and not kept in
    // a variable.
    while (level->MiniGameStartCountdownTimer.Get() != nullptr && level->MiniGameStartCountdownTimer->RemainingTime >= 0) {
        view->UpdateView();
        const std::string text = view->CountDownText->text();
        // Keeps a text only when it differs from the last one. Many steps reading 3 leave one
        // entry, and the list becomes the sequence a player sees.
        if (texts.empty() || texts.back() != text) texts.push_back(text);
        if (level->MiniGameStartCountdownTimer->RemainingTime < 1.0f && text != "Tap!") tapAtUnderOneSecond = false;
        Step();
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "Tap!"}));
    EXPECT_TRUE(tapAtUnderOneSecond) << "from 0.99 s the prompt already reads the tap term";

    ASSERT_TRUE(StepUntil([&] { return level->AscensionCountdownTimer.Get() != nullptr; }));
    Step();
    view->UpdateView();
    EXPECT_TRUE(view->CountDownText->enabled());
    // The view takes in the pause only when it is updated, hence the explicit call before the text
    // is checked.
    ascension->PauseAscensionGameplay(true);
    view->UpdateView();
    EXPECT_FALSE(view->CountDownText->enabled()) << "a paused countdown hides";
}

TEST_F(DayPhases, CompleteReportsOneScorePerMinigame) {
    Boot();
    AscensionInstance* level = EnterMinigame();
    ASSERT_NE(level, nullptr);
    ascension->OnMinigameComplete();
    // Two presses and the direct call below make three reports of the same minigame, of which one
    // may lead to a grant.
    View()->CompleteButtonPressed();
    View()->CompleteButtonPressed();
    ascension->CompleteAscension();
    ASSERT_TRUE(StepUntil([&] { return !rewardReady.empty(); }, 400));
    // Gives a second grant time to turn up after the first. Checking at once would miss a late
    // one.
    Step(300);
    EXPECT_EQ(rewardReady.size(), 1u) << "one score, one grant";
}

// ---- power ------------------------------------------------------------------------------

class GreenSlots : public IGreenDragonSlots {
public:
    // The dragon ids reported as being in a green slot. The list starts empty, and the test fills
    // it while the game runs to switch the dragon's power on.
    std::vector<std::string> Slotted;
    std::vector<std::string> GreenSlotUpgradeableIds() const override { return Slotted; }
};
ENGINE_CLASS(GreenSlots, IGreenDragonSlots);

// Doubles the dragon's ascension power modifier after its first amount, so that a dragon that
// counts shows up as a factor of 2.
class DoublingGreenDragon : public DayPhases {
protected:
    std::string EditDatabase(std::string text) const override {
        const std::string from = R"("_modifierCategoryId": "shrd_category_ascension_power_multiplicative", "_amounts": [1, 1, 1])";
        // Replaces the first match only. If the database no longer holds this exact text, find
        // gives npos and replace throws std::out_of_range, so the tests fail instead of running on
        // unedited data.
        text.replace(text.find(from), from.size(),
                     R"("_modifierCategoryId": "shrd_category_ascension_power_multiplicative", "_amounts": [1, 2, 2])");
        return text;
    }
    // Keeps the bound object, so the test can change the slots that the game reads.
    void BindMore() override { slots = container->Bind<GreenSlots>(true); }
    std::shared_ptr<GreenSlots> slots;
};

TEST_F(DoublingGreenDragon, OnlyADragonInAGreenSlotAddsAscensionPower) {
    Boot();
    EXPECT_DOUBLE_EQ(ascension->GetAscensionPower(true), 1000.0) << "the dragon is in no slot";
    slots->Slotted = {kDragonId};
    // The base of 1000 times the dragon's 2. Leaving out the base gives 0 in the next check, as
    // the modifier multiplies and adds nothing of its own.
    EXPECT_DOUBLE_EQ(ascension->GetAscensionPower(true), 2000.0);
    EXPECT_DOUBLE_EQ(ascension->GetAscensionPower(false), 0.0) << "the modifiers alone, without the base";
    AscensionInstance* level = EnterMinigame();
    ASSERT_NE(level, nullptr);
    // The level takes the full power with the base, while the view's text below agrees with the 0
    // of the modifiers alone.
    EXPECT_DOUBLE_EQ(level->BiteStrength(), 2000.0);
    EXPECT_EQ(View()->AscensionPowerText->text(), "x 0.00");
}

// ---- developer skip ---------------------------------------------------------------------

TEST_F(DayPhases, TheDeveloperSkipsGrantCarriesTrueAndTheNextGrantFalse) {
    Boot();
    // The skip marks its own grant as true. The mark must not stick, so an ordinary grant follows
    // and has to come out false.
    ascension->DebugSkipAscension();
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 1; }, 300)) << "the skip advances without the gacha level";
    EXPECT_EQ(rewardReady, std::vector<bool>{true});
    Grant(1000);
    ASSERT_TRUE(StepUntil([&] { return rewardReady.size() == 2; }, 100));
    EXPECT_EQ(rewardReady, (std::vector<bool>{true, false}));
}

// ---- the gacha level --------------------------------------------------------------------

TEST_F(DayPhases, OneGrantedRewardMakesTheDragonFullOnItsOnlyPuke) {
    Boot();
    GachaLevelInstance* level = EnterGacha(1000);
    ASSERT_NE(level, nullptr);
    level->BeginGacha();
    // The level has no dragon to rely on until this call, which comes after the gacha has begun.
    // The single reward is then given out by one PukeReward, and the dragon goes over to its full
    // idle.
    level->AssignActiveDragon();
    ASSERT_NE(level->ActiveDragon.Get(), nullptr);
    EXPECT_EQ(dynamic_cast<DayDragon*>(level->ActiveDragon.Get())->ActiveRewards.size(), 1u);
    level->PukeReward();
    EXPECT_EQ(level->ActiveDragon->ActionModuleOfDragon()->ActiveIdle, ActionEnum::eAction::Full);
}

TEST_F(DayPhases, WithoutGemModifiersNoGemsArePaidTheNoGemTimelinePlaysAndNextEndsTheDay) {
    Boot();
    const double before = Gems();
    ASSERT_NE(EnterGacha(3000), nullptr);
    // A bonus of 1 is the neutral value and stands for no bonus. It does not pay one gem, as the
    // unchanged balance shows.
    EXPECT_DOUBLE_EQ(gacha->GetTotalHardCurrencyBonus(), 1.0);
    EXPECT_DOUBLE_EQ(Gems(), before);
    EXPECT_TRUE(gacha->SkipGemBonus());
    gacha->OnGachaComplete();
    EXPECT_TRUE(RewardView()->GachaCompletePlayableNoGem->IsPlaying());
    EXPECT_FALSE(RewardView()->GachaCompletePlayable->IsPlaying());
    EXPECT_EQ(RewardView()->PrizeCountText->text(), "2/3");
    // The gem choreography must not be requested at all, since nothing would remain for the next
    // button to wait for.
    EXPECT_TRUE(std::find(choreographer->Calls.begin(), choreographer->Calls.end(), "BeginGemBonusChoreography") ==
                choreographer->Calls.end());
    RewardView()->NextButtonPressed();
    EXPECT_TRUE(Open("OverlayGachaComplete")) << "next ends the day at once";
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 1; }));
}

TEST_F(DayPhases, NextAdvancesOneDayHoweverOftenItIsPressed) {
    Boot();
    ASSERT_NE(EnterGacha(1000), nullptr);
    gacha->OnGachaComplete();
    RewardView()->NextButtonPressed();
    RewardView()->NextButtonPressed();
    // A third way to end the day, after the two presses. All three may add up to one advance only.
    gacha->GemBonusChorographyComplete();
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 1 && StageLevel() != nullptr; }));
    // Steps on after the new stage is there, so that a second advance already on its way would
    // show in the day index.
    Step(60);
    EXPECT_EQ(DayIndex(), 1);
}

// Sets the stage's gem modifier to 1.00005, which is 0.00005 above the default and so inside the
// tolerance of 0.0001.
class HairOverOne : public DayPhases {
protected:
    std::string EditDatabase(std::string text) const override {
        const std::string from =
            R"("_modifierCategoryId": "shrd_category_ascension_hard_currency_bonus_multiplicative", "_amounts": [1, 1, 1])";
        text.replace(text.find(from), from.size(),
                     R"("_modifierCategoryId": "shrd_category_ascension_hard_currency_bonus_multiplicative", "_amounts": [1, 1.00005, 1.00005])");
        return text;
    }
};

TEST_F(HairOverOne, ATotalBonusWithinATenThousandthOfTheDefaultCountsAsNone) {
    Boot();
    // Checked far more tightly than the tolerance, to show that the total is really above 1 and is
    // not rounded before the skip is decided.
    EXPECT_NEAR(gacha->GetTotalHardCurrencyBonus(), 1.00005, 1e-9);
    const double before = Gems();
    gacha->ApplyCurrencyBonus();
    EXPECT_TRUE(gacha->SkipGemBonus());
    EXPECT_DOUBLE_EQ(Gems(), before);
}

// Swaps the single gem modifier for two, 1.5 and 1.25, because one alone could not tell adding
// from multiplying.
class GemDragon : public DayPhases {
protected:
    std::string EditDatabase(std::string text) const override {
        const std::string from =
            R"({"_affectAll": true, "_modifierCategoryId": "shrd_category_ascension_hard_currency_bonus_multiplicative", "_amounts": [1, 1, 1]})";
        text.replace(text.find(from), from.size(),
                     R"({"_affectAll": true, "_modifierCategoryId": "shrd_category_ascension_hard_currency_bonus_multiplicative", "_amounts": [1, 1.5, 1.5]},
        {"_affectAll": true, "_modifierCategoryId": "shrd_category_ascension_hard_currency_bonus_multiplicative", "_amounts": [1, 1.25, 1.25]})");
        return text;
    }
};

TEST_F(GemDragon, ADragonsBonusIsOnePlusTheSumOfItsGemModifiersLessOne) {
    Boot();
    // The dragon's own figure adds the parts above one: 1 + 0.5 + 0.25 = 1.75. The stage total
    // multiplies instead: 1.5 * 1.25 = 1.875. A null card gives the neutral 1.
    EXPECT_DOUBLE_EQ(gacha->GetHardCurrencyBonusForDragon(Card()), 1.75);
    EXPECT_DOUBLE_EQ(gacha->GetHardCurrencyBonusForDragon(nullptr), 1.0);
    EXPECT_DOUBLE_EQ(gacha->GetTotalHardCurrencyBonus(), 1.875) << "the stage's multiplicative modifiers";
}

TEST_F(GemDragon, TheGemBonusIsPaidOnceAndTheGemPanFollowsTheGacha) {
    Boot();
    const double before = Gems();
    ASSERT_NE(EnterGacha(1000), nullptr);
    // The total of 1.875 is itself the amount credited. It is paid by the time the gacha level is
    // up, and the paid flag makes the later ApplyCurrencyBonus change nothing.
    EXPECT_DOUBLE_EQ(Gems(), before + 1.875);
    EXPECT_TRUE(User()->AscensionGemBonusPaid);
    gacha->ApplyCurrencyBonus();
    EXPECT_DOUBLE_EQ(Gems(), before + 1.875) << "the same day end pays once";
    gacha->OnGachaComplete();
    EXPECT_FALSE(gacha->SkipGemBonus());
    EXPECT_NE(std::find(choreographer->Calls.begin(), choreographer->Calls.end(), "BeginGemBonusChoreography"),
              choreographer->Calls.end());
    EXPECT_TRUE(RewardView()->GachaCompletePlayable->IsPlaying());
}

TEST_F(GemDragon, AStopBetweenTheGrantAndTheGachaLevelPaysTheBonusOnceAtTheNextStart) {
    Boot();
    const double before = Gems();
    // The grant, then the app stops before the gacha level.
    Brasswick::Core::Messenger::Cleanup();
    // With the listeners gone the grant still records its results, but the flow does not go on to
    // the gacha level, much as if the app had stopped there.
    Grant(1000);
    ASSERT_TRUE(User()->AdvanceDayPending);
    EXPECT_FALSE(User()->AscensionGemBonusPaid);
    // The amount is stored with the pending advance and the cleared paid flag. These are what the
    // next start has to go by, as the gacha level never ran.
    EXPECT_DOUBLE_EQ(User()->AscensionGemBonus, 1.875);
    EXPECT_DOUBLE_EQ(Gems(), before);

    // The next start: an in-place restart rebuilds the content.
    bridge->Cleanup();
    Engine::Task<void> again = bridge->LoadGamePlay(false, "");
    Finish(again);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    // The load finds the pending advance and carries it out. The gems must arrive with it, and
    // both flags must then show that nothing is left to do.
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 1; }));
    EXPECT_DOUBLE_EQ(Gems(), before + 1.875) << "the start-up's advance paid the unpaid bonus";
    EXPECT_FALSE(User()->AdvanceDayPending);
    EXPECT_TRUE(User()->AscensionGemBonusPaid);
}

// ---- the day end by day index -----------------------------------------------------------

class SixDays : public DayPhases {
protected:
    // Six stages put day index 4, whose end can restart the app, before the last day. Indexes
    // start at 0, so index 4 is day5.
    std::vector<std::string> StageIds() const override { return {"day1", "day2", "day3", "day4", "day5", "day6"}; }
    // Records the restart requests in the order sent, so a test can check both their number and
    // their flags.
    void ListenForRestarts() {
        Brasswick::Core::Messenger::AddListener<Brasswick::Core::GamePlayFlow::RestartInfo>(
            "RestartApp", [this](Brasswick::Core::GamePlayFlow::RestartInfo info) { restarts.push_back(info); });
    }
    // The gacha level of that day index's end, with the download flag as given, ended by next.
    void EndDay(int dayIndex, bool downloadsOn) {
        Boot();
        // The advance comes first and the download flag is set on the day under test. The listener
        // is in place before the day ends, so the restart request cannot be missed.
        AdvanceToDay(dayIndex);
        User()->DownloadAssetBundles = downloadsOn;
        ListenForRestarts();
        ASSERT_NE(EnterGacha(1000), nullptr);
        // Ends the day by a direct call, without going through the reward view's button.
        gacha->AdvanceStage();
    }
    std::vector<Brasswick::Core::GamePlayFlow::RestartInfo> restarts;
};

TEST_F(SixDays, DayIndexThreeAdvancesNormally) {
    // Downloads are off here as in the next test, so the day index alone makes the difference.
    EndDay(3, false);
    EXPECT_TRUE(Open("OverlayGachaComplete"));
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 4; }));
    EXPECT_TRUE(restarts.empty());
    EXPECT_FALSE(User()->AdvanceDayPending);
}

TEST_F(SixDays, DayIndexFourWithoutDownloadsRestartsInPlaceAndTheNextStartAdvancesOnce) {
    EndDay(4, false);
    Step(5);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0], (Brasswick::Core::GamePlayFlow::RestartInfo{false, false}));
    // The flag is switched on before the restart. As day index 4 advances normally with downloads
    // on, the end of this day cannot ask for a second restart.
    EXPECT_TRUE(User()->DownloadAssetBundles);
    EXPECT_TRUE(User()->FirstTimeDownloadingBundles);
    EXPECT_TRUE(User()->AdvanceDayPending) << "the restart's start-up carries the day advance out";
    // Still the old day: the advance is left pending and has not been carried out on this side of
    // the restart.
    EXPECT_EQ(StageId(), "day5");
    EXPECT_FALSE(Open("OverlayGachaComplete"));

    // The in-place restart's start-up.
    bridge->Cleanup();
    Engine::Task<void> again = bridge->LoadGamePlay(false, "");
    Finish(again);
    ASSERT_TRUE(StepUntil([&] { return StageLevel() != nullptr && DayIndex() == 5; }));
    // Further steps after the advance, to catch one that would be carried out twice and lead past
    // index 5.
    Step(30);
    EXPECT_EQ(DayIndex(), 5) << "advanced once";
    EXPECT_FALSE(User()->AdvanceDayPending);
}

TEST_F(SixDays, DayIndexFourWithDownloadsAlreadyOnAdvancesNormally) {
    EndDay(4, true);
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 5; }));
    EXPECT_TRUE(restarts.empty());
}

// Differs from the normal gacha service only in reporting simulated archives, so the other parts
// of the day end run as usual.
class SimulatedArchivesGacha : public Engine::ComponentImpl<SimulatedArchivesGacha, GachaService> {
protected:
    bool ArchivesSimulated() const override { return true; }

public:
    ENGINE_JSON_FIELDS(SimulatedArchivesGacha, GachaService)
};
ENGINE_CLASS(SimulatedArchivesGacha, GachaService);
ENGINE_COMPONENT(SimulatedArchivesGacha);

class SixDaysSimulated : public SixDays {
protected:
    GachaService* BindGacha() override {
        gachaTemplate = Engine::GameObject::CreateDetached("Gacha");
        // The container takes the service from a component on a template object. The fixture's
        // unique_ptr owns that object, which keeps the raw component pointer valid after this
        // method returns.
        auto* simulated = gachaTemplate->AddComponent<SimulatedArchivesGacha>();
        return container->BindFromTemplate<GachaService>(simulated, installer->transform(), false, false, false);
    }
    std::unique_ptr<Engine::GameObject> gachaTemplate;
};

TEST_F(SixDaysSimulated, DayIndexFourWithSimulatedArchivesAdvancesNormally) {
    // The same day index and download flag as in the restart case, so the simulated archives alone
    // prevent the restart.
    EndDay(4, false);
    ASSERT_TRUE(StepUntil([&] { return DayIndex() == 5; }));
    EXPECT_TRUE(restarts.empty());
    EXPECT_FALSE(User()->FirstTimeDownloadingBundles) << "no restart for downloads";
}

// ---- the day start ----------------------------------------------------------------------

class FirstBoot : public DayPhases {
protected:
    // Starts with the day-one intro not yet seen, which a first boot needs in order to show it.
    bool IntroSeen() const override { return false; }
};

TEST_F(FirstBoot, TheIntroShowsOnlyOnAFirstBootWithoutTheDayOneIntro) {
    Boot();
    ASSERT_NE(StageLevel(), nullptr);
    EXPECT_EQ(Countdown(CindervaleMain::DayStartTimerName), nullptr) << "the intro, not the timed day start";
    // Steps well on without a cut-scene ending. The input block must stay up, which shows that no
    // timer lifts it.
    Step(100);
    EXPECT_TRUE(Open("OverlayDisableUIInput")) << "the intro's cut-scene hands the stage over, not a timer";

    // A later load of the same day shows the day start.
    Engine::Task<void> again = bridge->LoadGamePlay(false, "");
    Finish(again);
    EXPECT_NE(Countdown(CindervaleMain::DayStartTimerName), nullptr);
    ASSERT_TRUE(StepUntil([&] { return !Open("OverlayDisableUIInput"); }));
}

TEST_F(DayPhases, TheDayStartWaitsForItsTimerThenBeginsTheDayAndHandsTheHudOver) {
    std::vector<std::string> order;
    // Added before the boot, so a message sent early would be recorded too. The final check wants
    // exactly one entry.
    Brasswick::Core::Messenger::AddListener(CindervaleMain::StageInitializedAndLoadedMessage,
                                            [&order] { order.emplace_back("loaded"); });
    Boot();
    EXPECT_NE(Countdown(CindervaleMain::DayStartTimerName), nullptr);
    EXPECT_TRUE(Open("OverlayDisableUIInput")) << "the day start blocks the HUD";
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    EXPECT_FALSE(Open("OverlayDisableUIInput"));
    EXPECT_TRUE(choreographer->ScrollAllowed);
    EXPECT_EQ(order, std::vector<std::string>{"loaded"});
}

// Leaves two compensations waiting from the start, so the day index decides whether they show and
// the closing of the first decides when the second does.
class Compensations : public SixDays {
protected:
    std::map<std::string, std::string> ExtraTemplates() const override {
        // The overlay is built from this template, which names the dialog component by its type
        // name. The class further down is registered under that name.
        return {{"Prefabs/UI/Overlays/OverlayCompensation",
                 R"({"components": [{"type": "UILayer", "fields": {"Layer": 2}}, {"type": "TestCompensationDialog"}]})"}};
    }
    void BindMore() override {
        players = container->Bind<Brasswick::Core::Backend::PlayerInfo>(true);
        std::vector<std::shared_ptr<Brasswick::Core::Backend::CompensationInfo>> pending;
        for (const char* id : {"sorry_1", "sorry_2"}) {
            auto compensation = std::make_shared<Brasswick::Core::Backend::CompensationInfo>();
            compensation->Id = id;
            pending.push_back(compensation);
        }
        players->SetCompensations(pending);
    }
    std::shared_ptr<Brasswick::Core::Backend::PlayerInfo> players;
};

// A compensation dialog that notes what it was given.
class TestCompensationDialog : public Engine::ComponentImpl<TestCompensationDialog, Brasswick::UI::OverlayBase>,
                               public ICompensationDialog {
public:
    // Shared by all instances, because each dialog is built by the UI and is gone after it closes.
    // It outlives a test, so the test clears it first.
    static std::vector<std::string>& Shown() {
        static std::vector<std::string> shown;
        return shown;
    }
    // Declaring this overload would hide the ones of the base class, which the using declaration
    // below brings back. A null compensation is noted as a question mark.
    void Initialize(std::shared_ptr<Ticwork::IDependencyContainer>,
                    std::shared_ptr<Brasswick::Core::Backend::CompensationInfo> compensation) override {
        Shown().push_back(compensation ? compensation->Id : "?");
    }
    using OverlayBase::Initialize;
    ENGINE_JSON_FIELDS(TestCompensationDialog, Brasswick::UI::OverlayBase)
};
ENGINE_CLASS(TestCompensationDialog, Brasswick::UI::OverlayBase, ICompensationDialog);
ENGINE_COMPONENT(TestCompensationDialog);

TEST_F(Compensations, NoneBelowTheMinimumDayAndTwoShownOneAfterTheOtherFromIt) {
    TestCompensationDialog::Shown().clear();
    Boot();
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    AdvanceToDay(3);
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    EXPECT_TRUE(TestCompensationDialog::Shown().empty()) << "day index 3 is below the minimum of 4";

    int available = 0;
    // Counts from before the goal is claimed, so an announcement made ahead of the dialogs would
    // show in the check for 0.
    Brasswick::Core::Messenger::AddListener(CindervaleMain::AscensionAvailableMessage, [&available] { ++available; });
    AdvanceToDay(4);
    ClaimNextGoal();
    if (Open("OverlayRewards")) ui->DismissOverlay("OverlayRewards");
    Step(5);
    // The ascension has to be possible before the reload. Otherwise the missing announcement would
    // prove nothing about its order after the dialogs.
    ASSERT_TRUE(Stage()->CanAscend());
    // The day shown again: its start-of-day dialogs come first.
    Engine::Task<void> again = bridge->LoadGamePlay(false, "");
    Finish(again);
    ASSERT_TRUE(StepUntil([&] { return Open("OverlayCompensation"); }));
    EXPECT_EQ(TestCompensationDialog::Shown(), std::vector<std::string>{"sorry_1"});
    // Leaves the first dialog open for a while, so that a second one that does not wait would have
    // been recorded.
    Step(30);
    EXPECT_EQ(TestCompensationDialog::Shown().size(), 1u) << "the second waits for the first to close";
    EXPECT_EQ(available, 0) << "the ascension is announced after the dialogs";
    ui->DismissOverlay("OverlayCompensation");
    ASSERT_TRUE(StepUntil([&] { return TestCompensationDialog::Shown().size() == 2; }));
    EXPECT_EQ(TestCompensationDialog::Shown().back(), "sorry_2");
    ui->DismissOverlay("OverlayCompensation");
    // Comes only after the second dialog is closed as well, and once for the whole sequence.
    ASSERT_TRUE(StepUntil([&] { return available == 1; }));
}

// ---- a flow that fails gives the HUD back -----------------------------------------------

TEST_F(DayPhases, AnAscensionStartWhoseLevelCannotLoadGivesTheHudBack) {
    Boot();
    // Waits until the day start has given the HUD back. A block or a locked scroll found later
    // then belongs to the ascension start.
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    // Without its bundle the ascension scene cannot be loaded, which makes the flow fail after it
    // has taken the HUD.
    bundles->RemoveBundle(Brasswick::Core::GameplayService::LevelBundleName(kAscensionScene));
    ascension->BeginAscension();
    // The loading overlay shows that the flow got as far as the change of level, so the checks
    // below look at a failure and not at a start that never happened.
    ASSERT_TRUE(StepUntil([&] { return Open(AscensionService::OverlayLoading); }, 300));
    Step(30);
    EXPECT_FALSE(Open("OverlayDisableUIInput"));
    EXPECT_TRUE(choreographer->ScrollAllowed);
    // The failure is logged once under the name of the flow, and the HUD comes back all the same.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "[CindervaleMain][AscensionStart]"), 1);
}

} // namespace DayPhasesTest

// The stage's HUD on the two-day content: the goal markers and the ascend button of the top
// bar, and the rewards dialog of each goal claim.
#include <gtest/gtest.h>

#include "DayWorld.h"
#include "stage/HudStageProgressView.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace {

using namespace DayWorld;
using Brasswick::UI::UIObjectType;
using eState = AscensionService::eAscensionState;

class DayHud : public DayWorldTest {
protected:
    // Null when the bar is not up or has another type, because a dynamic_cast of a null pointer
    // gives null. Callers check it before use.
    StageProgressView* Progress() const {
        auto* bar = dynamic_cast<Brasswick::UI::CindervaleFreemiumBar*>(ui->GetOverlay("OverlayFreemiumBar"));
        return bar ? bar->StageProgressView.Get() : nullptr;
    }
    void DismissRewards() {
        // Does nothing when no dialog is open. The steps afterwards let the dismissed dialog go
        // before the next claim asks for one.
        if (Brasswick::UI::OverlayBase* dialog = ui->GetOverlay("OverlayRewards")) dialog->DismissSelected();
        Step(3);
    }
    void StartDay() {
        Boot();
        // The day counts as started once the full HUD set is enabled. The helper returns void
        // because the ASSERT macros need that.
        ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    }
};

TEST_F(DayHud, OneMarkerPerRequiredGoalFilledByClaimsAndTheNewestClaimPlaysItsMarker) {
    StartDay();
    StageProgressView* progress = Progress();
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progress->ProgressList->ListItems.size(), 3u);
    for (const auto& marker : progress->ProgressList->ListItems) EXPECT_FALSE(marker->IsComplete());
    // The first array holds what shows while the ascension is not available, here the markers, and
    // the second what replaces them. They swap on the third of three claims.
    EXPECT_TRUE(progress->AscensionAvailableDisableObjects[0]->activeSelf());
    EXPECT_FALSE(progress->AscensionAvailableEnableObjects[0]->activeSelf());

    ClaimNextGoal();
    DismissRewards();
    ClaimNextGoal();
    DismissRewards();
    const auto& markers = progress->ProgressList->ListItems;
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_TRUE(markers[0]->IsComplete());
    EXPECT_TRUE(markers[1]->IsComplete());
    EXPECT_FALSE(markers[2]->IsComplete());
    EXPECT_TRUE(markers[1]->GoalCompletePlayable->IsPlaying()) << "the second claim's marker";

    // The last claim does two things at once: its marker still plays, and the bar switches to the
    // ascend button.
    ClaimNextGoal();
    EXPECT_TRUE(progress->ProgressList->ListItems[2]->GoalCompletePlayable->IsPlaying());
    EXPECT_TRUE(progress->AscensionAvailableEnableObjects[0]->activeSelf()) << "the ascend button replaces the markers";
    EXPECT_FALSE(progress->AscensionAvailableDisableObjects[0]->activeSelf());

    // Without the ascend flag in the HUD set, neither shows.
    ui->CheckEnableUIObjects(UIObjectType::GameCurrency);
    EXPECT_FALSE(progress->AscensionAvailableEnableObjects[0]->activeSelf());
    EXPECT_FALSE(progress->AscensionAvailableDisableObjects[0]->activeSelf());
}

TEST_F(DayHud, TheAscendButtonActsOnlyWhileNoDayEndIsUnderWay) {
    StartDay();
    StageProgressView* progress = Progress();
    ASSERT_NE(progress, nullptr);
    Engine::GameObject* button = progress->BeginAscendOverlayObjectToDisable.Get();
    ASSERT_NE(button, nullptr);
    // Switched on by hand, so that finding it off later can only come from the click that opens
    // the dialog.
    button->SetActive(true);
    ascension->SetState(eState::SkyPan);
    progress->HandleAscendButtonClick();
    Step();
    EXPECT_FALSE(Open("OverlayBeginAscension")) << "no dialog during a day end";
    EXPECT_TRUE(button->activeSelf());
    // The same click now goes through, which shows that the state alone held it back before.
    ascension->SetState(eState::None);
    progress->HandleAscendButtonClick();
    Step();
    ASSERT_TRUE(Open("OverlayBeginAscension"));
    EXPECT_FALSE(button->activeSelf()) << "hidden while the dialog is up";
    ui->GetOverlay("OverlayBeginAscension")->DismissSelected();
    Step(3);
    EXPECT_FALSE(Open("OverlayBeginAscension"));
    EXPECT_TRUE(button->activeSelf()) << "back once the dialog closed";
}

TEST_F(DayHud, AClaimShowsItsRewardsAndASuppressedGoalShowsNothingOnce) {
    StartDay();
    // Has to be set before the claim. The claim uses the entry up, so the next goal shows its
    // rewards again.
    goals->SuppressRewardsForGoal("goal_a");
    ClaimNextGoal();
    Step(2);
    EXPECT_FALSE(Open("OverlayRewards"));
    EXPECT_TRUE(goals->goalToSuppress.empty()) << "suppressed once";
    ClaimNextGoal();
    auto* dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(ui->GetOverlay("OverlayRewards"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsGoal);
    EXPECT_FALSE(dialog->IsGacha);
    // The id is filled in for a plain reward too, so IsGacha and not the id tells the two modes
    // apart.
    EXPECT_EQ(dialog->GachaRewardId, "shells_10");
    // Closed first, so that the dialog found after the next claim belongs to that claim.
    DismissRewards();
    ClaimNextGoal();
    dialog = dynamic_cast<Brasswick::UI::RewardOverlay*>(ui->GetOverlay("OverlayRewards"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsGacha) << "a gacha reward opens the dialog in gacha mode";
}

TEST_F(DayHud, LoadingTheContentTwiceLeavesOneClaimHandler) {
    StartDay();
    // Loads again without a cleanup in between. A claim handler registered twice would ask for the
    // rewards dialog twice, and the second request would log that it is already displayed. The
    // open dialog rules out the opposite case, in which no handler is left.
    Engine::Task<void> again = bridge->LoadGamePlay(false, "");
    Finish(again);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    ASSERT_TRUE(StepUntil([&] { return ui->ActivelyEnabledObjects == UIObjectType::All; }));
    ClaimNextGoal();
    EXPECT_TRUE(Open("OverlayRewards"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "Attempt to show overlay OverlayRewards, already displayed"), 0)
        << "one claim, one dialog request";
}

} // namespace

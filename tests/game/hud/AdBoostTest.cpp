// The ad boost on the shipped navigation bar and watch-ad dialog, in the HUD world on the
// sample content: the widget obeys the HUD set, a completed advertisement switches the boost
// on a quarter of a second of frame time later (two completions within that time once), and
// the dialog writes its timer text only when the text changes.
#include "tests/game/hud/HudWorld.h"

#include "ui/hud/AdBoostView.h"
#include "ui/hud/UIObjectType.h"
#include "ui/widgets/FillableBar.h"

#include "device/AdService.h"
#include "economy/Boost.h"
#include "economy/BoostData.h"
#include "game/content/CindervaleContent.h"
#include "kernel/DiContainer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/AdSimulator.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Brasswick::UI;

// Boots the HUD with an ad service and follows one timed boost from the dialog's yes button,
// through the simulated advertisement, to the widget and dialog that display it. Tests move time
// themselves with Frames, given a frame count and mostly a length in milliseconds, so the
// quarter-second wait can be checked from both sides. The ad simulator is reached through a static
// accessor and outlives a single test, so it is reset before and after each one.
class AdBoostWorld : public HudWorld::World {
protected:
    void SetUp() override {
        World::SetUp();
        Engine::AdSimulator::Active().Reset();
        // Bound before Boot, so the service is already in the container when the game starts.
        container->BindFromNewObject<Brasswick::Core::AdService>();
        ASSERT_TRUE(Boot());
        // A fatal failure inside a helper only returns from that helper; this wrapper makes SetUp
        // stop too.
        ASSERT_NO_FATAL_FAILURE(SetUpStage());
        widget = BottomBar()->AdBoostView.Get();
        ASSERT_NE(widget, nullptr) << "the shipped navigation bar carries the widget";
        boost = Content()->timedBoost();
        ASSERT_TRUE(boost) << "the sample content has its ad-watch boost";
        // Tests switch the boost on through `boost` and look at the widget, which works only if
        // both hold the same object.
        ASSERT_EQ(widget->timedBoost(), boost);
    }
    void TearDown() override {
        Engine::AdSimulator::Active().Reset();
        World::TearDown();
    }
    // A null entry, an inactive object or an empty list gives false, so a list that was not filled
    // in the template cannot pass as shown.
    bool Shown(const std::vector<Engine::Ref<Engine::GameObject>>& objects) const {
        for (const auto& object : objects)
            if (!object || !object->activeSelf()) return false;
        return !objects.empty();
    }
    // Not the opposite of Shown: null entries and an empty list count as hidden, and a list with
    // one active and one inactive object is neither shown nor hidden.
    bool Hidden(const std::vector<Engine::Ref<Engine::GameObject>>& objects) const {
        for (const auto& object : objects)
            if (object && object->activeSelf()) return false;
        return true;
    }
    // Goes through the widget as a player would. The result is null when the overlay is not open
    // or is of another type, so callers check it first.
    WatchAdConfirmation* OpenDialog() {
        widget->WatchAd();
        return dynamic_cast<WatchAdConfirmation*>(ui->UIService::GetOverlay(WatchAdConfirmation::kOverlayName));
    }
    int64_t Duration() const { return boost->timedBoostData()->duration(); }

    // Borrowed from the navigation bar, which SetUp looks it up in; the fixture does not own it.
    AdBoostView* widget = nullptr;
    std::shared_ptr<Ticwork::TimedBoost> boost;
};

TEST_F(AdBoostWorld, WithTheAdBoostElementOffBothListsHideWhateverTheBoost) {
    struct Case {
        bool elementOn;
        bool active;
        bool activeShown;
        bool inactiveShown;
    };
    // The rows with the boost off come first, because the loop can switch the boost on but has no
    // step that switches it off.
    const Case cases[] = {{true, false, false, true}, {false, false, false, false}, {true, true, true, false},
                          {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.elementOn ? "element on" : "element off") + (c.active ? ", boost active" : ", boost off"));
        // The fourth row finds the boost already running from the third and must not activate it
        // again.
        if (c.active && !boost->isActive()) boost->Activate();
        // Clears just the ad boost's bit, so the other HUD elements stay enabled and cannot be the
        // cause of a difference.
        ui->CheckEnableUIObjects(c.elementOn ? UIObjectType::All : (UIObjectType::All & ~UIObjectType::AdBoostContainer));
        EXPECT_EQ(Shown(widget->BoostActiveObjects), c.activeShown);
        // Checked beside Shown so that a partly switched list fails: it would give false for both,
        // where one of them has to be true.
        EXPECT_EQ(Hidden(widget->BoostActiveObjects), !c.activeShown);
        EXPECT_EQ(Shown(widget->BoostInactiveObjects), c.inactiveShown);
        EXPECT_EQ(Hidden(widget->BoostInactiveObjects), !c.inactiveShown);
    }
}

TEST_F(AdBoostWorld, ACompletedAdvertisementActivatesTheBoostAQuarterSecondOfFrameTimeLater) {
    WatchAdConfirmation* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->BoostInactiveContainer->activeSelf());
    EXPECT_FALSE(dialog->BoostActiveContainer->activeSelf());
    EXPECT_DOUBLE_EQ(dialog->TimeRemainingFillableBar->MaxValueDouble(), static_cast<double>(boost->timedBoostData()->maxDuration()));

    ASSERT_TRUE(dialog->YesButton->Press());
    EXPECT_TRUE(ui->UIService::CheckOverlay(WatchAdConfirmation::kOverlayName)) << "the dialog stays open";
    EXPECT_FALSE(boost->isActive()) << "not in the frame of the completion";
    // Two frames of 100 ms stay below the 250 ms wait; the third reaches 300 ms and passes it.
    Frames(2, 100);
    EXPECT_FALSE(boost->isActive()) << "0.2 s later";
    Frames(1, 100);
    EXPECT_TRUE(boost->isActive()) << "0.3 s later";
    // One more frame lets the widget and the dialog pick up the new state before they are read.
    Frames(1);
    EXPECT_TRUE(Shown(widget->BoostActiveObjects));
    EXPECT_TRUE(Hidden(widget->BoostInactiveObjects));
    EXPECT_TRUE(dialog->BoostActiveContainer->activeSelf()) << "the open dialog follows";
    EXPECT_FALSE(widget->AdBoostTimerText->text().empty()) << "the widget shows the time left";
}

TEST_F(AdBoostWorld, TwoCompletionsWithinAQuarterSecondActivateTheBoostOnce) {
    WatchAdConfirmation* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SuccessSelected();
    Frames(1, 100);
    dialog->SuccessSelected();
    // The first completion alone would be due at 250 ms. The second came at 100 ms and moves that
    // to 350 ms, so at 300 ms the boost is still off and at 400 ms it is on.
    Frames(2, 100);
    EXPECT_FALSE(boost->isActive()) << "the second completion restarted the wait";
    Frames(1, 100);
    ASSERT_TRUE(boost->isActive());
    // Another second of frames gives a late second activation time to show up in the remaining
    // time.
    Frames(10, 100);
    EXPECT_LE(boost->timeRemaining(), Duration()) << "one activation's time, not two";
    EXPECT_GT(boost->timeRemaining(), Duration() / 2);
}

TEST_F(AdBoostWorld, AFailedAdvertisementShowsTheNoticeAndLeavesTheBoostAlone) {
    // The outcome is set before the advertisement is requested.
    Engine::AdSimulator::Active().SetOutcome(Engine::AdSimulator::Outcome::Failed);
    WatchAdConfirmation* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->WatchAdFailContainer->activeSelf());
    dialog->SuccessSelected();
    // 500 ms is twice the wait, so a boost scheduled in spite of the failure would be active by
    // now.
    Frames(5, 100);
    EXPECT_TRUE(dialog->WatchAdFailContainer->activeSelf());
    EXPECT_FALSE(boost->isActive());
}

TEST_F(AdBoostWorld, TheDialogWritesItsTimerTextOnlyWhenTheTextChanges) {
    boost->Activate();
    WatchAdConfirmation* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    std::string shown;
    int changes = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // Thirty frames of 16 ms cover 480 ms and ten of 700 ms cover 7 s, so the loop sees both
        // repeated and changing texts.
        Frames(1, frame < 30 ? 16 : 700);
        const std::string now = dialog->TimerText->text();
        // `shown` starts empty, so the first text the dialog writes counts as a change.
        if (now != shown) ++changes;
        shown = now;
    }
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(dialog->TimerTextWrites(), changes) << "one write per new text, none for the same text";
    EXPECT_LT(dialog->TimerTextWrites(), 40);
    EXPECT_DOUBLE_EQ(dialog->TimeRemainingFillableBar->CurrentValueDouble(), static_cast<double>(boost->timeRemaining()));
}

} // namespace

// The stage's story objects and its advertising visitor on the shipped game and its tuning,
// played as a player does, the days run on from the first. On the fourth, fifth and sixth days a
// cut-scene has the narrator point at the door of doom and wait for a tap on it: the tap breaks
// the lock the door is in, and the door keeps its new state in the user record; after the last
// lock the door is overgrown, and a tap on it reveals the resting realm until the player leaves
// it. The fourth day's second cut-scene brings the advertising visitor, the first day the tuning
// gives it: a tap on it offers its gems for a video, and the watched video pays them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "economy/ICurrencyManager.h"
#include "engine/animation/AnimationState.h"
#include "engine/ui/Button.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/AdRewardInstance.h"
#include "stage/CindervaleChoreographer.h"
#include "stage/DoorOfDoomInstance.h"
#include "stage/ValhallaInstance.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/UIObjectType.h"

namespace {

using Brasswick::Core::DiContainer;
using LockState = Cindervale::IDoorOfDoom::LockState;

class ShippedStageExtras : public TestSupport::ShippedDay {
protected:
    ShippedStageExtras() : ShippedDay("stage-extras") {}

    static std::shared_ptr<Cindervale::DragonUserData> User() {
        auto users = DiContainer::Resolve<Cindervale::CindervaleUserService>(false);
        return users ? users->DragonUserData() : nullptr;
    }
    static Cindervale::DoorOfDoomInstance* Door() {
        Cindervale::StageInstance* stage = ActiveStage();
        return stage != nullptr ? stage->DoorOfDoomInstance.Get() : nullptr;
    }
    static std::string DoorPlaying() {
        Cindervale::DoorOfDoomInstance* door = Door();
        const auto entry = door != nullptr && door->Skeleton() ? door->Skeleton()->state().GetCurrent(0) : nullptr;
        return entry ? entry->AnimationName() : std::string();
    }

    // The stage's camera at rest with `object` in the middle half of its height.
    static bool CameraShows(const Engine::Component* object) {
        auto* gameplay = DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get();
        auto* choreographer =
            gameplay != nullptr ? dynamic_cast<Cindervale::CindervaleChoreographer*>(gameplay->Choreographer.Get()) : nullptr;
        const Cindervale::CindervaleGameplayCamera* camera =
            choreographer != nullptr ? choreographer->CindervaleGameplayCamera.Get() : nullptr;
        if (camera == nullptr || object == nullptr || !camera->Camera || camera->IsInMotion()) return false;
        const float halfHeight = camera->Camera->orthographicSize();
        return std::abs(camera->cameraTransform()->position().y - object->transform()->position().y) < halfHeight / 2;
    }

    // Begins the day from its dialog and taps the narrator's lines until the door's cut-scene
    // waits for a tap on the door; the door then (none, with a failure, when it never waits).
    Cindervale::DoorOfDoomInstance* DoorWaitingOnThisDay(Brasswick::UI::CindervaleUIService& ui) {
        Cindervale::DoorOfDoomInstance* door = nullptr;
        const bool waits = FramesUntil(
            [&] {
                if (Brasswick::UI::OverlayBase* day = ui.GetOverlay("OverlayNewDayStart"))
                    TestSupport::Tap(day->transform(), "Begin");
                if (Brasswick::UI::SpeechBubbleOverlay* bubble = TestSupport::SpeechBubble(ui);
                    bubble != nullptr && bubble->BubbleButton && bubble->BubbleButton->IsInteractable())
                    bubble->BubbleButton->Press();
                door = TestSupport::DoorWaitingForATap();
                return door != nullptr;
            },
            1800);
        EXPECT_TRUE(waits) << "the day's cut-scene waits for a tap on the door";
        return waits ? door : nullptr;
    }

    // Plays the rest of the day's cut-scenes; false when they never end.
    bool CutScenesPlayed(Brasswick::UI::CindervaleUIService& ui) {
        return FramesUntil([&] { return TestSupport::BeginDayStep(ui); }, 1800);
    }

    // The resting realm's pans that ended (the bus is cleared when the game quits).
    int pansCompleted = 0;
};

TEST_F(ShippedStageExtras, TheDoorsLocksBreakOnTheFourthToSixthDaysAndTheOvergrownDoorRevealsTheRestingRealm) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(Door(), nullptr) << "the first day's stage has its door";
    EXPECT_EQ(Door()->ActiveState(), LockState::ThreeLocks) << "a new player's door has three locks";
    for (const char* day : {"mg01_stage002", "mg01_stage003"}) ASSERT_TRUE(AdvanceDay(day)) << day;

    struct DoorDay {
        const char* stage;
        const char* lockBreak;
        LockState after;
    };
    for (const DoorDay& day : {DoorDay{"mg01_stage004", "ThreeLocks_LockBreak", LockState::TwoLocks},
                               DoorDay{"mg01_stage005", "TwoLocks_LockBreak", LockState::OneLock},
                               DoorDay{"mg01_stage006", "OneLock_LockBreak", LockState::Overgrown}}) {
        SCOPED_TRACE(day.stage);
        ASSERT_TRUE(AdvanceDay(day.stage));
        Cindervale::DoorOfDoomInstance* door = DoorWaitingOnThisDay(*ui);
        ASSERT_NE(door, nullptr);
        // The camera comes to rest on the door, the hand points at it and nothing blocks the tap.
        EXPECT_TRUE(FramesUntil([] { return CameraShows(Door()); }, 900)) << "the camera shows the door";
        ASSERT_TRUE(door->handPointParent);
        EXPECT_TRUE(door->handPointParent->gameObject()->activeInHierarchy()) << "the hand points at the door";
        EXPECT_FALSE(ui->CheckOverlay("OverlayDisableUIInput"));
        ASSERT_TRUE(door->DoorButton && door->DoorButton->Press());
        Frames(1);
        EXPECT_EQ(DoorPlaying(), day.lockBreak) << "the tap breaks the door's lock";
        EXPECT_EQ(TestSupport::DoorWaitingForATap(), nullptr) << "one tap is enough";
        ASSERT_TRUE(CutScenesPlayed(*ui)) << "the day's cut-scenes end";
        EXPECT_EQ(Door()->ActiveState(), day.after);
        ASSERT_NE(User(), nullptr);
        EXPECT_EQ(User()->LockState, static_cast<int32_t>(day.after)) << "the user record keeps the door's state";
    }

    // The overgrown door, tapped outside any cut-scene, reveals the resting realm; the player
    // leaves it from its screen and the HUD comes back.
    Frames(30);
    Cindervale::ValhallaInstance* valhalla = ActiveStage()->ValhallaInstance.Get();
    ASSERT_NE(valhalla, nullptr);
    ASSERT_FALSE(valhalla->gameObject()->activeSelf());
    const int32_t hud = ui->ActivelyEnabledObjects;
    Brasswick::Core::Messenger::AddListener<>(
        Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::ValhallaPanComplete),
        [this] { ++pansCompleted; });
    ASSERT_TRUE(Door()->DoorButton->Press());
    Frames(2);
    EXPECT_TRUE(valhalla->gameObject()->activeSelf()) << "the reveal shows";
    EXPECT_TRUE(ui->CheckOverlay("OverlayNISBars"));
    EXPECT_EQ(ui->ActivelyEnabledObjects, Brasswick::UI::UIObjectType::Nothing);
    ASSERT_TRUE(valhalla->UIView && valhalla->UIView->ExitButton);
    Engine::Button* exit = valhalla->UIView->ExitButton.Get();
    ASSERT_TRUE(FramesUntil([&] { return exit->gameObject()->activeInHierarchy(); })) << "the screen offers its exit";
    ASSERT_TRUE(exit->Press());
    Frames(3);
    EXPECT_EQ(pansCompleted, 1);
    EXPECT_FALSE(valhalla->gameObject()->activeSelf());
    EXPECT_FALSE(ui->CheckOverlay("OverlayNISBars"));
    EXPECT_EQ(ui->ActivelyEnabledObjects, hud) << "the HUD comes back as it was";
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "door"), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "anim for state"), 0);
}

TEST_F(ShippedStageExtras, TheFourthDaysCutSceneBringsTheAdVisitorWhoseWatchedVideoPaysItsGems) {
    Brasswick::UI::CindervaleUIService* ui = PlayOnTo({"mg01_stage002", "mg01_stage003"});
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ActiveStage()->AdRewardInstance.Get(), nullptr) << "the third day has no advertising visitor";
    ASSERT_TRUE(RunOnTo(*ui, {"mg01_stage004"}));

    Cindervale::AdRewardInstance* visitor = ActiveStage()->AdRewardInstance.Get();
    ASSERT_NE(visitor, nullptr) << "the fourth day's stage has its advertising visitor";
    ASSERT_TRUE(visitor->Data);
    ASSERT_EQ(visitor->Buttons.size(), 1u);
    Engine::Button* offer = visitor->Buttons.front().Get();
    ASSERT_TRUE(FramesUntil([&] { return visitor->Active && offer->gameObject()->activeInHierarchy(); }, 600))
        << "the narrator's call brings the visitor at once";
    const int amount = visitor->Amount();
    EXPECT_GE(amount, visitor->Data->rewardMin);
    EXPECT_LT(amount, visitor->Data->rewardMax);

    auto wallet = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(wallet, nullptr);
    const double gems = wallet->GetCurrencyAmount("shrd_currency_hard");
    ASSERT_TRUE(FramesUntil([&] { return offer->Press() && ui->CheckOverlay("OverlayAdReward"); }))
        << "a tap on the visitor offers its gems";
    ASSERT_TRUE(TestSupport::Tap(ui->GetOverlay("OverlayAdReward")->transform(), "Yes"));
    Frames(5);
    EXPECT_EQ(wallet->GetCurrencyAmount("shrd_currency_hard"), gems + amount) << "the watched video pays the gems";
    EXPECT_FALSE(ui->CheckOverlay("OverlayAdReward"));
    EXPECT_TRUE(FramesUntil([&] { return !visitor->Active; })) << "the visitor leaves once paid";
    EXPECT_EQ(visitor->Amount(), -1);
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

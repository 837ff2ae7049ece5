#pragma once
// The shipped game booted to its first day as a tester reaches it: the day's intro is
// skipped from its debug dialog, and the day's own stage replaces the intro's level. Also what
// the shipped-game tests do as a player: press a named button, tap through a cut-scene (the
// narrator's lines, the door of doom when a scene waits for it), begin a day from its dialog
// until nothing else is open, and run the days on to a later one.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cutscenes/NISService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/StageInstance.h"
#include "tests/support/game/ShippedGame.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"

namespace TestSupport {

// Presses the button on the object of that name below `root`.
inline bool Tap(Engine::Transform* root, const std::string& name) {
    Engine::Transform* found = root ? Brasswick::Core::SceneObjectUtility::FindDeepChild(root, name) : nullptr;
    Engine::Button* button = found ? found->GetComponent<Engine::Button>() : nullptr;
    EXPECT_NE(button, nullptr) << name;
    return button != nullptr && button->Press();
}

// A cut-scene plays or waits to begin.
inline bool CutScenePlays() {
    auto* nis = Brasswick::Core::DiContainer::Resolve<Cindervale::NISService>(false).get();
    return nis != nullptr && nis->IsActive();
}

// The narrator's open speech bubble; none while no one speaks.
inline Brasswick::UI::SpeechBubbleOverlay* SpeechBubble(Brasswick::UI::CindervaleUIService& ui) {
    return dynamic_cast<Brasswick::UI::SpeechBubbleOverlay*>(
        ui.GetOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayFTUESpeechBubble));
}

// The level's door of doom while a cut-scene waits for a tap on it: the scene lifts it above its
// scrim until then. None otherwise.
inline Cindervale::DoorOfDoomInstance* DoorWaitingForATap() {
    if (!CutScenePlays()) return nullptr;
    auto* gameplay = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get();
    auto* choreographer = gameplay != nullptr ? gameplay->Choreographer.Get() : nullptr;
    auto* stage = choreographer != nullptr ? dynamic_cast<Cindervale::StageInstance*>(choreographer->ActiveLevel.Get())
                                           : nullptr;
    Cindervale::DoorOfDoomInstance* door = stage != nullptr ? stage->DoorOfDoomInstance.Get() : nullptr;
    const bool lifted = door != nullptr && door->UICanvas &&
                        door->UICanvas->sortingLayerName() == door->PromotionSortingLayerName;
    return lifted ? door : nullptr;
}

// One frame's step of a cut-scene, as a player plays it: a tap on the narrator's bubble (one
// shows a line whole, the next moves on), or on the door when the scene waits for it.
inline void CutSceneStep(Brasswick::UI::CindervaleUIService& ui) {
    if (Brasswick::UI::SpeechBubbleOverlay* bubble = SpeechBubble(ui);
        bubble != nullptr && bubble->BubbleButton && bubble->BubbleButton->IsInteractable())
        bubble->BubbleButton->Press();
    else if (Cindervale::DoorOfDoomInstance* door = DoorWaitingForATap(); door != nullptr && door->DoorButton)
        door->DoorButton->Press();
}

// One frame's step of beginning the day: presses the day dialog's Begin when it shows and plays
// through the day's cut-scenes; true once no dialog is open and no cut-scene plays.
inline bool BeginDayStep(Brasswick::UI::CindervaleUIService& ui) {
    if (Brasswick::UI::OverlayBase* day = ui.GetOverlay("OverlayNewDayStart"))
        if (Engine::Transform* begin = Brasswick::Core::SceneObjectUtility::FindDeepChild(day->transform(), "Begin"))
            if (auto* button = begin->GetComponent<Engine::Button>()) button->Press();
    CutSceneStep(ui);
    return !ui.AnyActiveOverlays() && !CutScenePlays();
}

class ShippedFirstDay : public ShippedGameTest {
protected:
    using ShippedGameTest::ShippedGameTest;

    static Brasswick::UI::CindervaleUIService* UI() {
        return Brasswick::Core::DiContainer::Resolve<Brasswick::UI::CindervaleUIService>(false).get();
    }
    // The level the choreographer plays now, when it is a stage.
    static Cindervale::StageInstance* ActiveStage() {
        auto* gameplay = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get();
        auto* choreographer = gameplay != nullptr ? gameplay->Choreographer.Get() : nullptr;
        return choreographer != nullptr ? dynamic_cast<Cindervale::StageInstance*>(choreographer->ActiveLevel.Get())
                                        : nullptr;
    }
    // Skips the day's intro from its debug dialog, when it plays, and answers the stage that
    // comes after it once `ready` holds for it (at most 600 frames); none when it never did.
    template <class F>
    Cindervale::StageInstance* SkipIntroUntil(F ready) {
        using Overlays = Brasswick::UI::UIService::eBaseOverlayTypes;
        Brasswick::UI::CindervaleUIService* ui = UI();
        if (ui == nullptr) return nullptr;
        FramesUntil([&] { return ui->GetOverlay(Overlays::OverlayFTUESpeechBubble) != nullptr; });
        const Engine::Ref<Cindervale::StageInstance> introStage(ActiveStage());
        if (ui->GetOverlay(Overlays::OverlayFTUESpeechBubble) != nullptr) {
            Brasswick::UI::OverlayBase* debug = ui->ShowOverlay(Overlays::OverlayNISDebug);
            Engine::Transform* skip = debug != nullptr ? debug->transform()->Find("Skip") : nullptr;
            EXPECT_NE(skip, nullptr) << "the intro's debug dialog has its skip button";
            if (skip == nullptr || !skip->GetComponent<Engine::Button>()->Press()) return nullptr;
        }
        Cindervale::StageInstance* stage = nullptr;
        const bool came = FramesUntil([&] {
            stage = ActiveStage();
            return stage != nullptr && !(introStage && stage == introStage.Get()) && ready(*stage);
        }, 600);
        return came ? stage : nullptr;
    }
};

// The same, with taps and keys reaching the game as a window would deliver them (a headless
// platform's input phase), for tests that play by UiInput taps.
class ShippedFirstDayByTaps : public ShippedFirstDay {
protected:
    using ShippedFirstDay::ShippedFirstDay;

    void SetUp() override {
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        ShippedFirstDay::SetUp();
    }
    void TearDown() override {
        ShippedFirstDay::TearDown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::InputEvents::Clear();
    }
};

// The shipped game booted and its first day's intro skipped, the HUD handed over.
class ShippedDay : public TestSupport::ShippedFirstDay {
protected:
    using ShippedFirstDay::ShippedFirstDay;

    // The UI service once the first day is playable; null (with a failure) when the boot fails.
    Brasswick::UI::CindervaleUIService* PlayFirstDay() {
        Brasswick::Core::MainGameInstaller* installer = BootToEnd(10);
        EXPECT_NE(installer, nullptr);
        if (installer == nullptr || !installer->Startup().IsCompletedSuccessfully()) return nullptr;
        Brasswick::UI::CindervaleUIService* ui = UI();
        if (ui == nullptr || SkipIntroUntil([](Cindervale::StageInstance&) { return true; }) == nullptr) return nullptr;
        ui->DismissOverlay(Brasswick::UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
        if (!FramesUntil([&] { return !ui->CheckOverlay("OverlayDisableUIInput"); }, 600)) return nullptr;
        Frames(30);
        return ui;
    }

    // Plays the first day, then runs the days on through `days` (their stage ids, in order) and
    // begins the last (RunOnTo); the UI service then (null with a failure).
    Brasswick::UI::CindervaleUIService* PlayOnTo(std::initializer_list<const char*> days) {
        Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
        return ui != nullptr && RunOnTo(*ui, days) ? ui : nullptr;
    }

    // Runs the days on from the current one through `days` (their stage ids, in order) and begins
    // the last: its stage begun (the game says so on the bus), its dialog and its cut-scenes played
    // through until nothing is open. False (with a failure) when a day never came or never began.
    bool RunOnTo(Brasswick::UI::CindervaleUIService& ui, std::initializer_list<const char*> days) {
        if (!_listening) {
            _listening = true;
            Brasswick::Core::Messenger::AddListener<>(
                Brasswick::Core::MessageConstants::Name(
                    Brasswick::Core::MessageConstants::eMessageConstant::StageInitializedAndLoaded),
                [this] { _begunStageId = StageId(); });
        }
        _begunStageId.clear();
        for (const char* day : days)
            if (!AdvanceDay(day)) {
                ADD_FAILURE() << "the days run on to " << day;
                return false;
            }
        const std::string last = StageId();
        const bool begun = FramesUntil([&] { return _begunStageId == last && BeginDayStep(ui); }, 1800);
        if (!begun) ADD_FAILURE() << "the day " << last << " begins and its cut-scenes end";
        return begun;
    }

private:
    // The stage that began last since RunOnTo first listened (the bus is cleared when the game quits).
    bool _listening = false;
    std::string _begunStageId;
};

} // namespace TestSupport

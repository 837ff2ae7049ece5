// A bot plays the shipped game's settings and ad boost by taps, headless: after the first
// day's intro it taps the top bar's settings button, mutes the music (the choice is on disc
// when the dialog closes, so it outlives a restart), closes the dialog with the back key,
// then taps the ad-boost widget and the dialog's watch button and reads the boost running.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cutscenes/NISService.h"
#include "economy/Boost.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/io/Preferences.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiInput.h"
#include "game/content/CindervaleContent.h"
#include "stage/DragonInstance.h"
#include "gameplay/GameplayService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "game/main/MainGameInstaller.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/core/NavigationService.h"
#include "ui/hud/AdBoostView.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/SettingsOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace {

using namespace Brasswick::Core;
namespace UI = Brasswick::UI;

// Taps and the back key reach the game as a window would deliver them.
class SettingsBot : public TestSupport::ShippedFirstDayByTaps {
protected:
    SettingsBot() : ShippedFirstDayByTaps("settings-bot") {}

    bool Open(const std::string& overlay) const { return UI()->GetOverlay(overlay) != nullptr; }
    // Taps the named object in the next frame, then steps a few more.
    bool Tap(const std::string& path) {
        if (!Engine::UiInput::TapObject(path)) return false;
        Frames(3);
        return true;
    }
};

TEST_F(SettingsBot, MutesTheMusicClosesWithBackThenWatchesAnAdvertisementForTheBoost) {
    MainGameInstaller* installer = BootToEnd(10);
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    // The day is playable once its dragons take taps (the end of the day's start).
    ASSERT_NE(SkipIntroUntil([](Cindervale::StageInstance& day) {
        for (const auto& unit : day.AllSpawnedUnits())
            if (auto* dragon = dynamic_cast<Cindervale::DragonInstance*>(unit.Get()); dragon != nullptr && dragon->AllowTap)
                return true;
        return false;
    }), nullptr) << "the first day begins";
    UI::CindervaleUIService* ui = UI();
    // The intro's debug dialog goes too, and the day settles.
    ASSERT_TRUE(FramesUntil([&] { return ui->IsViewActive(UI::UIService::eBaseViewTypes::Gameplay); }, 900));
    ui->DismissOverlay(UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
    // The first day's tutorials, which would take the input away for their own steps, stay off.
    auto* cutscenes = DiContainer::Resolve<Cindervale::NISService>(false).get();
    ASSERT_NE(cutscenes, nullptr);
    cutscenes->AllowTriggerNIS = false;
    // The first day's goals open the HUD bit by bit (each stage load starts from a narrow set);
    // the bot plays with all of it, as after the day's automation goal.
    // Ready once that has held for three seconds running (the day's start is over).
    auto ready = [&] {
        if (ui->ActivelyEnabledObjects != UI::UIObjectType::All) ui->CheckEnableUIObjects(UI::UIObjectType::All);
        auto* top = ui->GetOverlay<UI::CindervaleFreemiumBar>();
        auto* bottom = ui->GetOverlay<UI::CindervaleNavigationBar>();
        return ui->IsViewActive(UI::UIService::eBaseViewTypes::Gameplay) && !cutscenes->IsActive() &&
               !ui->AnyActiveOverlays() && top != nullptr &&
               top->SettingsButton && top->SettingsButton->activeInHierarchy() && bottom != nullptr &&
               bottom->IsShownByBar();
    };
    int steady = 0;
    ASSERT_TRUE(FramesUntil([&] {
        steady = ready() ? steady + 1 : 0;
        return steady >= 90;
    }, 900)) << "the stage with both bars and no dialog: " << [&] {
        std::string state = "view " + ui->GetActiveViewName().value_or("<none>") + ", dialogs";
        for (const auto& dialog : ui->ActiveDialogs)
            if (dialog) state += " " + dialog->gameObject()->name();
        auto* top = ui->GetOverlay<UI::CindervaleFreemiumBar>();
        auto* bottom = ui->GetOverlay<UI::CindervaleNavigationBar>();
        state += top && top->SettingsButton && top->SettingsButton->activeInHierarchy() ? ", settings shown" : ", settings hidden";
        state += bottom && bottom->IsShownByBar() ? ", bottom bar shown" : ", bottom bar hidden";
        state += top && top->IsShownByBar() ? ", top bar shown" : ", top bar hidden";
        state += ", HUD " + std::to_string(ui->ActivelyEnabledObjects);
        auto* gameplay = DiContainer::Resolve<Cindervale::CindervaleGameplayService>(false).get();
        state += gameplay ? ", state " + std::to_string(static_cast<int>(gameplay->ActiveState)) : ", no gameplay";
        return state;
    }();

    // Settings: the top bar's button, the music switch, the back key.
    auto storage = DiContainer::Resolve<DiscStorageService>(false);
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->GetIntValue(ePlayerPref::MuteMusic), 0);
    ASSERT_TRUE(Tap("OverlayFreemiumBar/Settings"));
    auto* settings = dynamic_cast<UI::CindervaleSettingsOverlay*>(ui->GetOverlay("OverlaySettings"));
    ASSERT_NE(settings, nullptr) << "the settings button opens the settings";
    EXPECT_FALSE(settings->DisableMusicToggle->isOn());
    ASSERT_TRUE(Tap("OverlaySettings/Card/Music/Switch"));
    EXPECT_TRUE(settings->DisableMusicToggle->isOn());
    EXPECT_TRUE(settings->MusicToggleVisualObject->activeSelf());
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::MuteMusic), 1);
    float music = 0;
    ASSERT_TRUE(Engine::AudioMixer::Main().GetFloat("MusicVolume", music));
    EXPECT_FLOAT_EQ(music, -80.0f);
    Engine::UiInput::Back();
    Frames(3);
    EXPECT_FALSE(Open("OverlaySettings")) << "the back key closes the settings";
    // What a restart reads: the preference file as it is on disc now.
    Engine::Preferences onDisc(Engine::Paths::PersistentDataPath() / "preferences.json");
    EXPECT_EQ(onDisc.GetInt(storage->PlayerPrefVantoraKey(ePlayerPref::MuteMusic)), 1);

    // The ad boost: the widget, the watch button, a quarter of a second.
    auto boost = Content() ? Content()->timedBoost() : nullptr;
    ASSERT_TRUE(boost);
    ASSERT_FALSE(boost->isActive());
    ASSERT_TRUE(Tap("OverlayNavigation/AdBoost"));
    ASSERT_TRUE(Open(UI::WatchAdConfirmation::kOverlayName)) << "the widget opens the watch-ad dialog";
    ASSERT_TRUE(Tap("OverlayWatchAd/Card/Yes"));
    ASSERT_TRUE(FramesUntil([&] { return boost->isActive(); }, 30)) << "the boost runs after the advertisement";
    EXPECT_GT(boost->timeRemaining(), 0);
    Frames(2);
    auto* widget = ui->GetOverlay<UI::CindervaleNavigationBar>()->AdBoostView.Get();
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->BoostActiveObjects.front()->activeSelf());
    EXPECT_FALSE(widget->AdBoostTimerText->text().empty()) << "the widget shows the time left";
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

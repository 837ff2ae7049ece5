// The developer overlay on the shipped game in a window: the settings dialog's debug button
// opens it with its panels initialised on the running game; a currency grant shown as rewards
// pays, shows the rewards dialog and returns to the game; the account reset asks first; a
// restart dismisses the overlay before it asks the kernel to reboot.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "economy/ICurrencyManager.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "tests/tools/DebugPanelTestSupport.h"
#include "tools/debug/DebugOverlay.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/SettingsOverlay.h"

namespace {

using Brasswick::Core::GamePlayFlow;
using Brasswick::Core::SceneObjectUtility;
using DebugPanelTestSupport::Card;
using DebugPanelTestSupport::Control;
using DebugPanelTestSupport::IndexOf;
using DebugPanelTestSupport::Selected;
using Ticwork::Cindervale::DebugOverlay;

// What the restart message carried and whether the overlay was already on its way out.
struct RestartRecorder {
    Engine::Ref<DebugOverlay> overlay;
    std::optional<GamePlayFlow::RestartInfo> asked;
    bool overlayGone = false;
    void OnRestart(GamePlayFlow::RestartInfo info) {
        asked = info;
        overlayGone = !overlay || overlay->IsDismissing();
    }
};

class ShippedDebugOverlay : public TestSupport::ShippedDay {
protected:
    ShippedDebugOverlay() : ShippedDay("debug-overlay") {}

    // Opens the settings dialog and presses its debug button.
    DebugOverlay* OpenFromSettings(Brasswick::UI::CindervaleUIService& ui) {
        auto* settings = dynamic_cast<Brasswick::UI::CindervaleSettingsOverlay*>(ui.UIService::ShowOverlay("OverlaySettings"));
        EXPECT_NE(settings, nullptr);
        if (settings == nullptr) return nullptr;
        Frames(5);
        EXPECT_TRUE(settings->DebugMenuContainer && settings->DebugMenuContainer->activeSelf())
            << "a development build shows the developer menu";
        if (!TestSupport::Tap(settings->transform(), "DebugMenu")) return nullptr;
        Frames(5);
        return dynamic_cast<DebugOverlay*>(ui.UIService::GetOverlay("OverlayDebug"));
    }
};

TEST_F(ShippedDebugOverlay, InAWindowTheSettingsDialogOpensTheOverlayAndACurrencyGrantShowsTheReward) {
    if (!Brasswick::Core::DevelopmentBuild::BuiltIn) GTEST_SKIP() << "a release build has no developer overlay";
    TestSupport::RunUnderXvfb([&] {
        Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
        ASSERT_NE(ui, nullptr);
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        Frames(10);
        const AppTests::Screenshot game = AppTests::Screenshot::Load(window.Screenshot("game"));

        DebugOverlay* overlay = OpenFromSettings(*ui);
        ASSERT_NE(overlay, nullptr) << "the debug button opens OverlayDebug";
        // Every panel of the template is initialised on the running game.
        EXPECT_GE(overlay->tools().size(), 5u);
        Frames(10);
        const AppTests::Screenshot shown = AppTests::Screenshot::Load(window.Screenshot("overlay"));
        EXPECT_GT(shown.CountDiffering({0, 100, 540, 760}, 0, &game), 540 * 760 / 3) << "the overlay is drawn";

        // The currency panel starts on the game currency, 1, exponent 0.
        auto* currency = Control<Engine::Dropdown>(*overlay, "CurrencyPanel", "Currency");
        auto* amount = Control<Engine::InputField>(*overlay, "CurrencyPanel", "Amount");
        auto* exponent = Control<Engine::Dropdown>(*overlay, "CurrencyPanel", "Exponent");
        auto* asRewards = Control<Engine::Toggle>(*overlay, "CurrencyPanel", "AsRewards");
        ASSERT_TRUE(currency && amount && exponent && asRewards);
        EXPECT_EQ(Selected(currency), "mg01_currency_game");
        EXPECT_EQ(amount->text(), "1");
        EXPECT_EQ(Selected(exponent), "0");

        // 2.5K at exponent 3, shown as rewards: paid, the rewards dialog up, the overlays gone.
        auto currencies = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
        ASSERT_NE(currencies, nullptr);
        const double before = currencies->GetCurrencyAmount("mg01_currency_game");
        amount->SetText("2.5K");
        exponent->SetValueWithoutNotify(IndexOf(exponent, "3"));
        asRewards->SetIsOn(true);
        ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "CurrencyPanel"), "Grant"));
        EXPECT_EQ(currencies->GetCurrencyAmount("mg01_currency_game"), before + 2'500'000);
        ASSERT_TRUE(FramesUntil([&] { return ui->CheckOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards); }, 120))
            << "the grant shows the rewards dialog";
        ASSERT_TRUE(FramesUntil([&] { return !ui->CheckOverlay("OverlayDebug") && !ui->CheckOverlay("OverlaySettings"); },
                                120))
            << "and returns to the game";
        Frames(20);
        const AppTests::Screenshot rewarded = AppTests::Screenshot::Load(window.Screenshot("rewards"));
        EXPECT_GT(rewarded.CountDiffering({0, 200, 540, 560}, 0, &game), 540 * 560 / 10) << "the rewards are drawn";
        ui->GetOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards)->DismissSelected();
        ASSERT_TRUE(FramesUntil([&] { return !ui->AnyActiveOverlays(); }, 300));

        // The account reset asks first; a no leaves everything as it was.
        overlay = OpenFromSettings(*ui);
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "GamePanel"), "ResetUser"));
        auto* ask = dynamic_cast<Brasswick::UI::YesNoOverlay*>(ui->UIService::GetOverlay("OverlayYesNo"));
        ASSERT_NE(ask, nullptr) << "the reset asks for confirmation";
        EXPECT_EQ(ask->TitleRichText->text(), DebugOverlay::kResetTitle);
        ask->NoSelected();
        Frames(10);
        EXPECT_EQ(currencies->GetCurrencyAmount("mg01_currency_game"), before + 2'500'000);
        EXPECT_TRUE(ui->CheckOverlay("OverlayDebug"));

        // The restart dismisses the overlay (its panels cleaned up) before the reboot is asked for.
        RestartRecorder recorder{Engine::Ref<DebugOverlay>(overlay)};
        const auto handler = Engine::MakeDelegate(&recorder, &RestartRecorder::OnRestart);
        Brasswick::Core::Messenger::AddListener<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage, handler);
        ASSERT_TRUE(TestSupport::Tap(Card(*overlay, "GamePanel"), "Restart"));
        Brasswick::Core::Messenger::RemoveListener<GamePlayFlow::RestartInfo>(GamePlayFlow::RestartAppMessage, handler);
        const std::optional<GamePlayFlow::RestartInfo> asked = recorder.asked;
        const bool overlayGone = recorder.overlayGone;
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(*asked, (GamePlayFlow::RestartInfo{true, true}));
        EXPECT_TRUE(overlayGone);
        EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
    });
}

} // namespace

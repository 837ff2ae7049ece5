// The welcome-back dialog from its shipped template, in the HUD world on the sample content:
// the amounts of two catch-ups add up in the sentence, a completed advertisement grants the
// sum once in the stage's currency (whatever the buttons do meanwhile) and closes, the back
// key closes with the analytics event and no grant, and a failed advertisement gives the
// buttons back and opens the ad-failed notice.
#include "tests/game/hud/HudWorld.h"

#include "game/main/WelcomeBackOverlay.h"

#include "assets/CindervaleImageService.h"
#include "device/AdService.h"
#include "device/AnalyticsService.h"
#include "economy/ICurrencyManager.h"
#include "idle/IStageData.h"
#include "idle/Stage.h"
#include "game/content/CurrencyAssetData.h"
#include "game/main/CindervaleMain.h"
#include "gameplay/RenderingService.h"
#include "kernel/DiContainer.h"
#include "kernel/ObjectPoolService.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/text/Localization.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace Brasswick::UI;
using Ticwork::Cindervale::WelcomeBackOverlay;

// Adds to the HUD world the advertisement, analytics, pooling, rendering and image services, and
// gives the tests short ways to open the dialog and to read its results: coins, close events and
// button state.
class WelcomeBackWorld : public HudWorld::World {
protected:
    // The base set-up comes first because the container and the root folder used below belong to
    // it. The services are bound before Boot, and the stage is set up last, as Coins reads its
    // currency.
    void SetUp() override {
        World::SetUp();
        // A fatal assertion inside a helper returns from that helper alone; this wrapper makes the
        // set-up stop as well.
        ASSERT_NO_FATAL_FAILURE(UseShippedEnglish());
        // The simulator and the analytics SDK are shared by the whole process, so both are reset
        // here and again in TearDown. Otherwise a failed outcome or recorded events from one test
        // would show up in the next.
        Engine::AdSimulator::Active().Reset();
        auto& sdk = Engine::AnalyticsSdk::Active();
        sdk.Reset();
        sdk.SetFolder(root / "analytics");
        sdk.StartSession({}, "player");
        container->BindFromNewObject<Brasswick::Core::AdService>();
        container->Bind<Brasswick::Core::AnalyticsService>();
        container->BindFromNewObject<Brasswick::Core::ObjectPoolService>();
        rendering = container->Bind<Brasswick::Core::Rendering::RenderingService>();
        images = container->Bind<::Cindervale::CindervaleImageService>(true, true);
        ASSERT_TRUE(Boot());
        ASSERT_NO_FATAL_FAILURE(SetUpStage());
    }
    void TearDown() override {
        Engine::AdSimulator::Active().Reset();
        Engine::AnalyticsSdk::Active().Reset();
        World::TearDown();
    }
    // Returns null when the overlay did not open or is of another type, so callers assert on the
    // result before using it. The amount is handed over by a separate call, which a test can
    // repeat to stand for a second catch-up.
    WelcomeBackOverlay* Open(double earned) {
        auto* dialog = dynamic_cast<WelcomeBackOverlay*>(ui->UIService::ShowOverlay("OverlayWelcomeBack"));
        if (dialog != nullptr) dialog->InitializeContent(earned);
        return dialog;
    }
    static int ClosedEvents() {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& event : Engine::AnalyticsSdk::Active().Recorded()) count += event.event == "videoAdWindowClosed";
        return count;
    }
    // The stage's own currency, in which the doubling is paid.
    double Coins() const { return Currencies()->GetCurrencyAmount(CurrentStage()->stageData()->startCurrencyId()); }
    // The content's coin presentation with its flight material, and the effect templates, the
    // coin flight being a flying icon here.
    void LoadCoinEffect() {
        // The launch icon's template takes the place of the collect effect in the test's own root.
        // This has to happen before the rendering service is initialized below, which loads the
        // effect templates.
        std::filesystem::copy_file(root / "Resources/Prefabs/UI/LaunchIcons/LaunchIcon_GameCurrency.json",
                                   root / "Resources/Prefabs/Gameplay/Effects/FX_CollectFlyToTarget.json",
                                   std::filesystem::copy_options::overwrite_existing);
        auto coins = std::make_shared<Ticwork::Cindervale::CurrencyAssetData>();
        coins->CoinCollectFlyToTargetMaterial = "coin_trail";
        bundles->AddAsset(::Cindervale::CindervaleImageService::kCurrencyAssetsBundle,
                          ::Cindervale::CindervaleImageService::kDefaultCurrencyDataAssetName, coins);
        Engine::Task<void> presentation = images->InitializeContent(main->content());
        Engine::Task<void> effects = rendering->Initialize();
        // Both tasks need the runtime to be stepped. The wait is bounded and also ends when a task
        // fails, hence the check for success that follows.
        Engine::Runtime::Instance().RunUntil([&] { return presentation.IsCompleted() && effects.IsCompleted(); }, 100);
        ASSERT_TRUE(presentation.IsCompletedSuccessfully() && effects.IsCompletedSuccessfully());
        ASSERT_TRUE(images->ActiveCurrencyAssetData());
    }

    std::shared_ptr<Brasswick::Core::Rendering::RenderingService> rendering;
    std::shared_ptr<::Cindervale::CindervaleImageService> images;
    // True when the dialog has buttons and all of them can be pressed. An empty list gives false,
    // so a dialog that lost its buttons does not pass for a usable one.
    bool ButtonsInteractable(const WelcomeBackOverlay& dialog) const {
        for (const auto& button : dialog.Buttons)
            if (!button || !button->interactable()) return false;
        return !dialog.Buttons.empty();
    }
};

TEST_F(WelcomeBackWorld, TwoCatchUpsShowTheirSumAndACompletedAdvertisementGrantsTheSumOnceAndCloses) {
    WelcomeBackOverlay* dialog = Open(1000);
    ASSERT_NE(dialog, nullptr);
    // A second catch-up while the dialog is open adds to the first: 1000 + 500 = 1500, written as
    // 1.5K.
    dialog->InitializeContent(500);
    EXPECT_EQ(dialog->DescriptionRichText->text(), "While you were away your dragons earned 1.5K");
    // Read after both catch-ups, so the difference checked below is the grant alone.
    const double before = Coins();

    ASSERT_TRUE(dialog->YesButton->Press());
    // The stand-in closes the video before it completes: the buttons answer again while the
    // dialog waits for the end of the frame, and a second press must not grant again.
    EXPECT_TRUE(dialog->Granted());
    // Calls the handler directly, without going through the button, so the guard against a second
    // grant has to lie in the dialog. A repeated grant would give 3000 instead of 1500.
    dialog->SuccessSelected();
    // The dialog closes at the end of a frame, so its closing and the event show after some frames
    // have run.
    Frames(3);
    EXPECT_DOUBLE_EQ(Coins(), before + 1500);
    EXPECT_FALSE(IsOpen("OverlayWelcomeBack"));
    EXPECT_EQ(ClosedEvents(), 1);
}

TEST_F(WelcomeBackWorld, BelowAThousandTheAmountHasNoSuffix) {
    WelcomeBackOverlay* dialog = Open(250);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->DescriptionRichText->text(), "While you were away your dragons earned 250");
}

TEST_F(WelcomeBackWorld, TheBackKeyClosesWithTheEventAndGrantsNothing) {
    WelcomeBackOverlay* dialog = Open(1500);
    ASSERT_NE(dialog, nullptr);
    // The 1500 on offer must not reach this balance when the player leaves by the back key.
    const double before = Coins();
    Engine::UiInput::Back();
    Frames(3);
    EXPECT_FALSE(IsOpen("OverlayWelcomeBack"));
    EXPECT_DOUBLE_EQ(Coins(), before);
    EXPECT_EQ(ClosedEvents(), 1);
}

TEST_F(WelcomeBackWorld, AFailedAdvertisementGivesTheButtonsBackAndOpensTheNotice) {
    // Set before the advertisement is asked for; the reset in TearDown puts the outcome back for
    // the next test.
    Engine::AdSimulator::Active().SetOutcome(Engine::AdSimulator::Outcome::Failed);
    WelcomeBackOverlay* dialog = Open(1500);
    ASSERT_NE(dialog, nullptr);
    const double before = Coins();
    dialog->SuccessSelected();
    Frames(3);
    // The dialog stays open beside the notice with its buttons usable and the sum not granted, so
    // the player can try again.
    EXPECT_TRUE(IsOpen("OverlayWelcomeBack"));
    EXPECT_TRUE(IsOpen(WelcomeBackOverlay::kAdFailedOverlay));
    EXPECT_TRUE(ButtonsInteractable(*dialog));
    EXPECT_FALSE(dialog->Granted());
    EXPECT_DOUBLE_EQ(Coins(), before);
    // The event belongs to the closing of the dialog, which has not happened here.
    EXPECT_EQ(ClosedEvents(), 0);
}

// LoadCoinEffect is not called here, so the dialog has no effect to fly. The grant and the closing
// must not depend on one.
TEST_F(WelcomeBackWorld, WithoutACoinPresentationTheDoublingIsStillGrantedWithoutAFlight) {
    WelcomeBackOverlay* dialog = Open(40);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->CoinEffect(), nullptr) << "the sample world loads no currency presentation";
    const double before = Coins();
    dialog->SuccessSelected();
    Frames(2);
    EXPECT_DOUBLE_EQ(Coins(), before + 40);
    EXPECT_FALSE(IsOpen("OverlayWelcomeBack"));
}

TEST_F(WelcomeBackWorld, WithACoinEffectTheCoinsFlyAndAPressDuringTheFlightGrantsNothingMore) {
    // Loaded before the dialog opens, so that the presentation and the effect are in place when it
    // needs them.
    ASSERT_NO_FATAL_FAILURE(LoadCoinEffect());
    ASSERT_NE(ui->GetLaunchRecipient(LaunchAtTargetUIRecipient::eTargetType::GameCurrency), nullptr)
        << "the top bar's coin counter is the target";
    WelcomeBackOverlay* dialog = Open(1500);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->CoinEffect(), nullptr);
    const double before = Coins();
    ASSERT_TRUE(dialog->YesButton->Press());
    EXPECT_TRUE(IsOpen("OverlayWelcomeBack")) << "the coins leave first; the dialog closes at the frame's end";
    EXPECT_TRUE(ButtonsInteractable(*dialog)) << "the video was closed before it completed";
    // The press itself is accepted, since the buttons are interactable again; what must not happen
    // is a second payment of 1500 on top of the first.
    ASSERT_TRUE(dialog->YesButton->Press());
    Frames(3);
    EXPECT_DOUBLE_EQ(Coins(), before + 1500) << "granted once";
    EXPECT_FALSE(IsOpen("OverlayWelcomeBack"));
    EXPECT_EQ(ClosedEvents(), 1);
}

} // namespace

// The merchant on the shipped game and its tuning, played as a player does: the days run on to
// the fifth, the first whose day index the tuning gives the merchant (and the first with the Nests
// button). Its cut-scenes play: the narrator calls the merchant, who comes at once; a tap on it
// opens the trade dialog, yes makes the trade and it leaves, to come back after its visit
// interval. In a window the merchant stands by the top-left nest and the bottom bar's Nests
// button opens the nest collection over the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "economy/ICurrencyManager.h"
#include "economy/Trade.h"
#include "engine/render/Camera.h"
#include "kernel/DiContainer.h"
#include "stage/TradeInstance.h"
#include "ui/hud/BreadCrumbs.h"
#include "stage/TradeOverlays.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/NavigationBars.h"

namespace {

using Brasswick::Core::DiContainer;

class ShippedMerchant : public TestSupport::ShippedDay {
protected:
    ShippedMerchant() : ShippedDay("merchant") {}

    static double Amount(const std::string& id) {
        auto currencies = Bridge() ? Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
        return currencies ? currencies->GetCurrencyAmount(id) : -1;
    }

    // Plays on to the fifth day and through its cut-scenes; the UI service then (null with a failure).
    Brasswick::UI::CindervaleUIService* ToTheFifthDay() {
        return PlayOnTo({"mg01_stage002", "mg01_stage003", "mg01_stage004", "mg01_stage005"});
    }

    // The merchant once it waits on the stage with a trade and its button; none when it never does.
    Cindervale::TradeInstance* MerchantWaiting() {
        Cindervale::StageInstance* stage = ActiveStage();
        Cindervale::TradeInstance* merchant = stage != nullptr ? stage->TradeInstance.Get() : nullptr;
        EXPECT_NE(merchant, nullptr) << "the fifth day's stage has its merchant";
        if (merchant == nullptr || !merchant->Data) return nullptr;
        const bool came = FramesUntil(
            [&] {
                return merchant->Active && merchant->SelectedTrade() != nullptr &&
                       merchant->ViewTradeButton->gameObject()->activeInHierarchy();
            },
            600);
        EXPECT_TRUE(came) << "the merchant came with a trade and waits";
        return came ? merchant : nullptr;
    }

    // Taps the merchant (once the camera rests its button answers), then yes; both sides of the
    // trade change and the merchant leaves.
    void Trade(Brasswick::UI::CindervaleUIService& ui, Cindervale::TradeInstance& merchant) {
        const std::shared_ptr<Ticwork::ITrade> trade = merchant.SelectedTrade();
        const std::string input = trade->inputCurrencyAmount().currencyId();
        const std::string output = trade->outputCurrencyAmount().currencyId();
        const double inputBefore = Amount(input), outputBefore = Amount(output);
        ASSERT_TRUE(FramesUntil([&] { return merchant.ViewTradeButton->Press() && merchant.ActiveOverlay() != nullptr; }))
            << "the merchant's button opens the trade dialog";
        ASSERT_TRUE(ui.CheckOverlay("OverlayTrade"));
        ASSERT_TRUE(TestSupport::Tap(merchant.ActiveOverlay()->transform(), "Yes"));
        Frames(5);
        EXPECT_LT(Amount(input), inputBefore) << input << " paid";
        EXPECT_GT(Amount(output), outputBefore) << output << " received";
        EXPECT_FALSE(ui.CheckOverlay("OverlayTrade"));
        EXPECT_TRUE(FramesUntil([&] { return !merchant.Active; }, 600)) << "the merchant leaves after the trade";
    }

    // The screen box (y up) of `width` x `height` pixels standing on a world point, as the
    // stage's camera draws it.
    static AppTests::PixelBox BoxOn(const Engine::Vector3& world, int width, int height) {
        auto* gameplay = DiContainer::Resolve<Brasswick::Core::GameplayService>(false).get();
        auto* choreographer = gameplay != nullptr ? gameplay->Choreographer.Get() : nullptr;
        const Engine::Camera* camera = choreographer != nullptr && choreographer->GameplayCamera
                                           ? choreographer->GameplayCamera->Camera.Get()
                                           : nullptr;
        EXPECT_NE(camera, nullptr) << "the stage's camera";
        const Engine::Vector3 screen = camera != nullptr ? camera->WorldToScreenPoint(world) : Engine::Vector3{};
        return {static_cast<int>(screen.x) - width / 2, static_cast<int>(screen.y), width, height};
    }
};

TEST_F(ShippedMerchant, TheFifthDaysCutSceneBringsTheMerchantWhoTradesOnATapAndYesAndComesBackLater) {
    Brasswick::UI::CindervaleUIService* ui = ToTheFifthDay();
    ASSERT_NE(ui, nullptr);
    Cindervale::TradeInstance* merchant = MerchantWaiting();
    ASSERT_NE(merchant, nullptr) << "the narrator's call brings the merchant at once";
    Trade(*ui, *merchant);
    // Its next visit is its interval away.
    Frames(static_cast<int>(merchant->Duration() / 1000) - 5, 1000);
    EXPECT_FALSE(merchant->Active) << "not before its interval";
    Frames(10, 1000);
    EXPECT_NE(MerchantWaiting(), nullptr) << "back after its interval";
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

// The stage's shortcut arrows count the merchant while it waits on the stage.
TEST_F(ShippedMerchant, TheGameplayArrowsCountTheWaitingMerchant) {
    Brasswick::UI::CindervaleUIService* ui = ToTheFifthDay();
    ASSERT_NE(ui, nullptr);
    Cindervale::TradeInstance* merchant = MerchantWaiting();
    ASSERT_NE(merchant, nullptr);
    const auto arrows = Engine::GameObject::FindObjectsOfType<Brasswick::UI::UIBreadCrumbGameplayAction>(true);
    ASSERT_FALSE(arrows.empty()) << "the stage screen has its arrows";
    Brasswick::UI::UIBreadCrumbGameplayAction* badge = arrows.front();
    badge->Initialize();
    badge->UpdateBreadCrumb();
    const auto& counted = badge->ActionableTransforms();
    EXPECT_NE(std::find_if(counted.begin(), counted.end(),
                           [&](const auto& target) { return target.Get() == merchant->transform(); }),
              counted.end())
        << "the merchant is among the " << counted.size() << " things the arrows point to";
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

TEST_F(ShippedMerchant, InAWindowTheMerchantStandsByTheTopLeftNestAndTheNestsButtonOpensTheCollection) {
    TestSupport::RunUnderXvfb([&] {
        Brasswick::UI::CindervaleUIService* ui = ToTheFifthDay();
        ASSERT_NE(ui, nullptr);
        Cindervale::TradeInstance* merchant = MerchantWaiting();
        ASSERT_NE(merchant, nullptr);
        // The days up to here play headless, which is much faster; the window opens to look.
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        Cindervale::StageInstance* stage = ActiveStage();
        Cindervale::AttractionInstance* topLeft = nullptr;
        for (const auto& nest : stage->NestAttractions())
            if (topLeft == nullptr && nest->IsLeft()) topLeft = nest.Get();
        ASSERT_NE(topLeft, nullptr);
        Frames(30);

        // By the nest: on the left half of the screen, within a nest's height of it.
        const AppTests::PixelBox at = BoxOn(merchant->Actor->transform()->position(), 60, 100);
        const AppTests::PixelBox nest = BoxOn(topLeft->transform()->position(), 60, 100);
        EXPECT_LT(at.x + at.w / 2, 270) << "the merchant stands on the left";
        EXPECT_GT(at.x, 0) << "the merchant stands on the screen";
        EXPECT_LT(std::abs(at.y - nest.y), 300) << "the merchant stands by its nest";
        // Drawn there: hiding it changes the picture around it.
        const AppTests::Screenshot with = AppTests::Screenshot::Load(window.Screenshot("merchant"));
        Engine::GameObject* body = merchant->Actor->transform()->Find("Body")->gameObject();
        body->SetActive(false);
        Frames(2);
        const AppTests::Screenshot without = AppTests::Screenshot::Load(window.Screenshot("no-merchant"));
        body->SetActive(true);
        Frames(2);
        EXPECT_GT(with.CountDiffering(at, 0, &without), at.w * at.h / 20) << "the merchant is drawn by the nest";

        auto* bar = ui->GetOverlay<Brasswick::UI::CindervaleNavigationBar>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(TestSupport::Tap(bar->transform(), "Attractions"));
        ASSERT_TRUE(FramesUntil([&] { return ui->GetActiveViewName().value_or("") == "AttractionCollection"; }, 60));
        Frames(10);
        const AppTests::Screenshot nests = AppTests::Screenshot::Load(window.Screenshot("nests"));
        EXPECT_GT(nests.CountDiffering({0, 200, 540, 560}, 0, &with), 540 * 560 / 2) << "the collection covers the stage";
    });
}

} // namespace

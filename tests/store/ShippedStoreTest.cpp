// The shipped game's store by taps, as a player uses it: the game boots from the splash scene
// on the backend simulator and the packed archives, the first day's intro is skipped, the
// top bar's soft-currency counter opens the store (the bottom bar's store button comes on day 3),
// and the sample soft-currency pack is bought with yes: the rewards dialog shows and the soft
// currency rises by the pack's amount; the card tapped in the dialog flies to the top bar. The
// first day's stage also switches on the sample's banner deal: the gem counter opens the store on
// it, it is drawn there, and a tap buys it at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "game/main/MainGameInstaller.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreView.h"
#include "store/promotions/CindervalePromoService.h"
#include "store/promotions/PromoBannerView.h"
#include "store/promotions/PromoDeal.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"
#include "tests/support/game/ShippedRewardFlight.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/RewardListViewItem.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace {

using namespace Brasswick::Core;
namespace UI = Brasswick::UI;

constexpr const char* kPack = "mg01_soft_pack_small";
constexpr const char* kSoft = "mg01_currency_soft";
constexpr const char* kHard = "shrd_currency_hard";
constexpr const char* kBanner = "mg01_promo_ember_hoard";
constexpr const char* kBannersPath = "Scroll/Viewport/Content/Banners";

class ShippedStore : public TestSupport::ShippedRewardFlight {
protected:
    ShippedStore() : ShippedRewardFlight("store") {}

    static Engine::Button* ButtonAt(Engine::Component* root, const std::string& path) {
        Engine::Transform* found = root != nullptr ? root->transform()->Find(path) : nullptr;
        return found != nullptr ? found->GetComponent<Engine::Button>() : nullptr;
    }

    // The sample banner deal of the promotion service; none when the content has none.
    static std::shared_ptr<Ticwork::Cindervale::PromoDeal> BannerDeal() {
        auto promotions = DiContainer::Resolve<Ticwork::Cindervale::CindervalePromoService>(false);
        if (!promotions) return nullptr;
        for (const auto& deal : promotions->AllDeals())
            if (deal && deal->instanceId() == kBanner) return deal;
        return nullptr;
    }

    // Presses the top bar's counter of `currency`, the whole HUD allowed as the first day's
    // automation goal leaves it (set here at once); true once the store is the active screen.
    bool OpenTheStoreFromTheCounterOf(UI::CindervaleUIService& ui, const std::string& currency) {
        ui.CheckEnableUIObjects(UI::UIObjectType::All);
        UI::OverlayBase* bar = ui.GetOverlay("OverlayFreemiumBar");
        EXPECT_NE(bar, nullptr);
        if (bar == nullptr) return false;
        UI::CurrencyListViewItem* counter = nullptr;
        for (UI::CurrencyListViewItem* item : bar->gameObject()->GetComponentsInChildren<UI::CurrencyListViewItem>())
            if (item->Currency() && item->Currency()->staticDataId() == currency) counter = item;
        EXPECT_NE(counter, nullptr) << "the top bar counts " << currency;
        Engine::Button* button = counter != nullptr ? counter->GetComponent<Engine::Button>() : nullptr;
        EXPECT_NE(button, nullptr);
        if (button == nullptr || !button->Press()) return false;
        return FramesUntil([&] { return ui.IsViewActive(UI::UIService::eBaseViewTypes::Store); });
    }

    // The store's sections and their items, for a failure's message.
    static std::string Sections(UI::CindervaleUIService& ui) {
        std::string sections;
        UI::ViewBase* view = ui.GetView("Store");
        Engine::Transform* column = view != nullptr ? view->transform()->Find("Scroll/Viewport/Content") : nullptr;
        for (int i = 0; column != nullptr && i < column->childCount(); ++i) {
            Engine::Transform* section = column->GetChild(i);
            sections += section->gameObject()->name() + (section->gameObject()->activeSelf() ? "(" : "[hidden](");
            for (int j = 0; j < section->childCount(); ++j) sections += section->GetChild(j)->gameObject()->name() + " ";
            sections += ") ";
        }
        return sections;
    }

    // The store's banner of the sample deal once it shows; none when it never does.
    Ticwork::Cindervale::PromoBannerViewItem* ShownBanner(UI::CindervaleUIService& ui) {
        Ticwork::Cindervale::PromoBannerViewItem* banner = nullptr;
        FramesUntil([&] {
            UI::ViewBase* view = ui.GetView("Store");
            Engine::Transform* found =
                view != nullptr ? view->transform()->Find(std::string(kBannersPath) + "/" + kBanner) : nullptr;
            banner = found != nullptr && found->gameObject()->activeInHierarchy()
                         ? found->GetComponent<Ticwork::Cindervale::PromoBannerViewItem>()
                         : nullptr;
            return banner != nullptr;
        });
        return banner;
    }

    // The first day's stage switches the banner deal on; the gems for its price are added, and
    // the gem counter opens the store on the banners. The banner then, or none (with a failure).
    Ticwork::Cindervale::PromoBannerViewItem* BannerInTheStore(UI::CindervaleUIService& ui) {
        const std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal = BannerDeal();
        EXPECT_NE(deal, nullptr) << "the content has the banner deal";
        if (!deal) return nullptr;
        EXPECT_TRUE(FramesUntil([&] { return deal->isActive(); })) << "the first day's stage switches the banner deal on";
        Wallet()->AddCurrencyAmount(kHard, deal->PriceValue());
        if (!OpenTheStoreFromTheCounterOf(ui, kHard)) {
            ADD_FAILURE() << "the gem counter opens the store";
            return nullptr;
        }
        Ticwork::Cindervale::PromoBannerViewItem* banner = ShownBanner(ui);
        EXPECT_NE(banner, nullptr) << "the store shows the deal's banner; the sections: " << Sections(ui);
        return banner;
    }

    // The banner's box on the screen, inside its edges.
    static AppTests::PixelBox BoxOf(const Engine::Component& item) {
        const Engine::Rect r = item.GetComponent<Engine::RectTransform>()->GetScreenRect();
        return {static_cast<int>(r.xMin()) + 2, static_cast<int>(r.yMin()) + 2, static_cast<int>(r.width) - 4,
                static_cast<int>(r.height) - 4};
    }

    // Boots to the first day's stage, then opens the store from the top bar's soft-currency
    // counter and buys the sample pack with yes, with 20 gems to pay for it; the wallet's soft
    // and hard amounts before the purchase are kept. Fails the test on the way when a step does
    // not come.
    void BuyTheSoftPack() {
        ui = ToTheStage();
        ASSERT_NE(ui, nullptr);
        wallet = Wallet();
        ASSERT_NE(wallet, nullptr);
        wallet->AddCurrencyAmount(kHard, 20);
        softBefore = wallet->GetCurrencyAmount(kSoft);
        hardBefore = wallet->GetCurrencyAmount(kHard);

        // The top bar's soft-currency counter opens the store on its packs.
        ASSERT_TRUE(OpenTheStoreFromTheCounterOf(*ui, kSoft)) << "the store opens";
        auto* store = dynamic_cast<Cindervale::StoreView*>(ui->GetView("Store"));
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->ScrollTargetProductClass, Cindervale::StoreView::ProductClass::None)
            << "the packs' target is cleared once the store centred them";

        // The pack's item, named after the product, then yes.
        Engine::GameObject* pack = nullptr;
        ASSERT_TRUE(FramesUntil([&] {
            auto* view = ui->GetView("Store");
            Engine::Transform* found =
                view != nullptr ? view->transform()->Find("Scroll/Viewport/Content/Packs/" + std::string(kPack)) : nullptr;
            pack = found != nullptr ? found->gameObject() : nullptr;
            return pack != nullptr && pack->activeInHierarchy();
        })) << "the sample pack is on sale; the sections: " << Sections(*ui);
        ASSERT_TRUE(pack->GetComponent<Engine::Button>()->Press());
        runtime.Step(33);
        UI::OverlayBase* confirm = ui->GetOverlay("OverlayYesNo");
        ASSERT_NE(confirm, nullptr) << "a pack is confirmed first";
        Engine::Button* yes = ButtonAt(confirm, "Card/Yes");
        ASSERT_NE(yes, nullptr);
        ASSERT_TRUE(yes->Press());
    }
    UI::CindervaleUIService* ui = nullptr;
    std::shared_ptr<Ticwork::ICurrencyManager> wallet;
    double softBefore = 0;
    double hardBefore = 0;
};

TEST_F(ShippedStore, TheSoftCurrencyCounterOpensTheStoreAndAPackBoughtWithYesPaysItsSoftCurrency) {
    ASSERT_NO_FATAL_FAILURE(BuyTheSoftPack());
    EXPECT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayRewards") != nullptr; })) << "the rewards dialog shows";
    EXPECT_EQ(wallet->GetCurrencyAmount(kSoft), softBefore + 250);
    EXPECT_EQ(wallet->GetCurrencyAmount(kHard), hardBefore - 20);
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

TEST_F(ShippedStore, TheFirstDaysBannerDealIsBoughtByATapOnItsBannerThroughTheBackend) {
    ui = ToTheStage();
    ASSERT_NE(ui, nullptr);
    Ticwork::Cindervale::PromoBannerViewItem* banner = BannerInTheStore(*ui);
    ASSERT_NE(banner, nullptr);
    const std::shared_ptr<Ticwork::Cindervale::PromoDeal> deal = BannerDeal();
    ASSERT_EQ(banner->PromoDeal(), deal);
    auto* store = dynamic_cast<Cindervale::StoreView*>(ui->GetView("Store"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->ScrollTargetProductClass, Cindervale::StoreView::ProductClass::InAppPurchase)
        << "the gem counter's target, the banners, stays once the store centred them";
    wallet = Wallet();
    softBefore = wallet->GetCurrencyAmount(kSoft);
    hardBefore = wallet->GetCurrencyAmount(kHard);
    ASSERT_EQ(deal->rewards().size(), 1u);
    const double paid = deal->rewards().front()._value;

    // A banner asks nothing: the tap buys it behind the waiting dialog, the backend's rewards
    // show, and the deal is over.
    ASSERT_TRUE(banner->SelectionButton);
    ASSERT_TRUE(banner->SelectionButton->Press());
    runtime.Step(33);
    EXPECT_FALSE(ui->CheckOverlay("OverlayYesNo")) << "a banner is bought without a question";
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayRewards") != nullptr; })) << "the rewards dialog shows";
    EXPECT_EQ(wallet->GetCurrencyAmount(kSoft), softBefore + paid);
    EXPECT_EQ(wallet->GetCurrencyAmount(kHard), hardBefore - deal->PriceValue());
    EXPECT_FALSE(deal->isActive()) << "a bought deal is over";

    // Once the rewards are closed the banner plays its purchase and leaves the store.
    ui->GetOverlay("OverlayRewards")->DismissSelected();
    EXPECT_TRUE(FramesUntil([&] {
        UI::ViewBase* view = ui->GetView("Store");
        Engine::Transform* banners = view != nullptr ? view->transform()->Find(kBannersPath) : nullptr;
        return banners != nullptr && !banners->gameObject()->activeSelf();
    })) << "no banner is left; the sections: " << Sections(*ui);
    EXPECT_EQ(wallet->GetCurrencyAmount(kSoft), softBefore + paid) << "paid once";
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

TEST_F(ShippedStore, InAWindowTheFirstDaysBannerIsDrawnInTheStore) {
    TestSupport::RunUnderXvfb([&] {
        ui = ToTheStage();
        ASSERT_NE(ui, nullptr);
        // The day up to here plays headless; the window opens to look.
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        Ticwork::Cindervale::PromoBannerViewItem* banner = BannerInTheStore(*ui);
        ASSERT_NE(banner, nullptr);
        Frames(30);

        // On the screen, and drawn there: hiding it changes the picture in its box.
        const AppTests::PixelBox box = BoxOf(*banner);
        EXPECT_GT(box.w, 100);
        EXPECT_GT(box.h, 50);
        EXPECT_GE(box.x, 0);
        EXPECT_LE(box.x + box.w, 540);
        EXPECT_GE(box.y, 0);
        EXPECT_LE(box.y + box.h, 960);
        const AppTests::Screenshot with = AppTests::Screenshot::Load(window.Screenshot("banner"));
        banner->gameObject()->SetActive(false);
        Frames(2);
        const AppTests::Screenshot without = AppTests::Screenshot::Load(window.Screenshot("no-banner"));
        banner->gameObject()->SetActive(true);
        ASSERT_GT(with.w, 0);
        EXPECT_GT(with.CountDiffering(box, 0, &without), box.w * box.h / 4) << "the banner is drawn";
        EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
    });
}

// The pack's reward, claimed in the rewards dialog by a tap on its card, flies from the card to
// the top bar's soft-currency counter through the game's UI service: its icon shows the reward's
// picture, is drawn on its way, lands on the counter and goes back to its pool.
TEST_F(ShippedStore, ThePacksRewardClaimedInTheDialogFliesToTheTopBarsCounterAndIsDrawnOnTheWay) {
    ASSERT_NO_FATAL_FAILURE(BuyTheSoftPack());
    ASSERT_TRUE(FramesUntil([&] { return ui->GetOverlay(UI::RewardOverlay::kOverlayRewards) != nullptr; }));
    auto* dialog = dynamic_cast<UI::RewardOverlay*>(ui->GetOverlay(UI::RewardOverlay::kOverlayRewards));
    ASSERT_NE(dialog, nullptr);
    Frames(40);
    UI::RewardListViewItem* card = RevealedCard(*ui);
    ASSERT_NE(card, nullptr) << "the pack's card is revealed";
    ASSERT_NO_FATAL_FAILURE(ExpectTheTappedCardFliesToItsCounter(*ui, *card, kSoft, eTargetType::SoftCurrency));
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

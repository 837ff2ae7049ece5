// The shipped game's store by taps, as a player uses it: the game boots from the splash scene
// on the backend simulator and the packed archives, the first day's intro is skipped, the
// top bar's soft-currency counter opens the store (the bottom bar's store button comes on day 3),
// and the sample soft-currency pack is bought with yes: the rewards dialog shows and the soft
// currency rises by the pack's amount; the card tapped in the dialog flies to the top bar. The
// first day's stage also switches on the sample's banner deal: the gem counter opens the store on
// it, it is drawn there, and a tap buys it at once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Placeholder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "gameplay/LaunchAtTarget.h"
#include "gameplay/LaunchAtTargetUIRecipient.h"
#include "stage/LaunchAtTargetUIInstance.h"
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
#include "tests/support/game/ShippedFirstDay.h"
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

// Taps reach the game as a window would deliver them.
class ShippedStore : public TestSupport::ShippedFirstDayByTaps {
protected:
    ShippedStore() : ShippedFirstDayByTaps("store") {}

    static Engine::Button* ButtonAt(Engine::Component* root, const std::string& path) {
        Engine::Transform* found = root != nullptr ? root->transform()->Find(path) : nullptr;
        return found != nullptr ? found->GetComponent<Engine::Button>() : nullptr;
    }

    // Boots, skips the day's intro and waits for the stage screen with the store's offers; the
    // UI service then (null with a failure).
    UI::CindervaleUIService* ToTheStage() {
        MainGameInstaller* installer = BootToEnd(10);
        EXPECT_NE(installer, nullptr);
        if (installer == nullptr || !installer->Startup().IsCompletedSuccessfully()) return nullptr;
        auto* ui = DiContainer::Resolve<UI::CindervaleUIService>(false).get();
        EXPECT_NE(ui, nullptr);
        if (ui == nullptr) return nullptr;
        EXPECT_NE(dynamic_cast<Cindervale::StoreView*>(ui->GetView("Store")), nullptr) << "the store screen is registered";
        // The day's intro is skipped from its debug dialog, as a tester would; the store's offers
        // follow the day's own stage, which comes after it.
        const bool offers = SkipIntroUntil([](Cindervale::StageInstance&) {
                                auto store = DiContainer::Resolve<Brasswick::Services::CindervaleStoreService>(false);
                                return store && store->Offers().has_value();
                            }) != nullptr;
        EXPECT_TRUE(offers) << "the day's stage comes with the store's offers";
        if (!offers) return nullptr;
        ui->DismissOverlay(UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
        const bool begun = FramesUntil([&] { return !ui->CheckOverlay("OverlayDisableUIInput"); }, 600) &&
                           FramesUntil([&] { return ui->IsViewActive(UI::UIService::eBaseViewTypes::Gameplay); }, 900);
        EXPECT_TRUE(begun) << "the day begins on the stage screen";
        return begun ? ui : nullptr;
    }

    static std::shared_ptr<Ticwork::ICurrencyManager> Wallet() {
        auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
        return bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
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

    static Engine::Vector2 ScreenCentre(const Engine::Transform* transform) {
        Engine::Vector2 centre;
        EXPECT_TRUE(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(transform), centre));
        return centre;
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
    // The top bar's counter of the soft currency.
    UI::CurrencyListViewItem* SoftCounter() const {
        UI::OverlayBase* bar = ui->GetOverlay("OverlayFreemiumBar");
        if (bar == nullptr) return nullptr;
        for (UI::CurrencyListViewItem* item : bar->gameObject()->GetComponentsInChildren<UI::CurrencyListViewItem>())
            if (item->Currency() && item->Currency()->staticDataId() == kSoft) return item;
        return nullptr;
    }
    // The reward icons flying now: active launch icons whose reward item carries a reward.
    static std::vector<Cindervale::LaunchAtTargetUIInstance*> FlyingIcons() {
        std::vector<Cindervale::LaunchAtTargetUIInstance*> icons;
        for (auto* icon : Engine::GameObject::FindObjectsOfType<Cindervale::LaunchAtTargetUIInstance>())
            if (icon->gameObject()->activeInHierarchy())
                if (auto* item = icon->gameObject()->GetComponent<UI::RewardListViewItem>();
                    item != nullptr && item->RewardBaseData() != nullptr)
                    icons.push_back(icon);
        return icons;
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
    UI::RewardListViewItem* card = nullptr;
    for (const auto& item : dialog->RewardListView->ListItems)
        if (item && item->gameObject()->activeInHierarchy()) card = item.Get();
    ASSERT_NE(card, nullptr) << "the pack's card is revealed";
    ASSERT_NE(card->RewardBaseData(), nullptr);
    EXPECT_EQ(card->RewardBaseData()->RewardID, kSoft);
    const std::string picture = card->RewardImage ? card->RewardImage->sprite() : std::string();
    ASSERT_FALSE(picture.empty()) << "the card shows the reward's picture";

    // The counter the soft currency flies to is the top bar's.
    UI::CurrencyListViewItem* counter = SoftCounter();
    ASSERT_NE(counter, nullptr);
    auto* recipient = ui->GetLaunchRecipient(UI::LaunchAtTargetUIRecipient::eTargetType::SoftCurrency);
    ASSERT_NE(recipient, nullptr);
    EXPECT_EQ(recipient->gameObject(), counter->gameObject()) << "the soft currency's target is the top bar's counter";
    Engine::Transform* target = recipient->TargetTransform();

    // The one card tapped closes the dialog, and its reward takes off from the card.
    ASSERT_TRUE(FlyingIcons().empty());
    Engine::UiInput::Tap(ScreenCentre(card->transform()));
    Cindervale::LaunchAtTargetUIInstance* icon = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        const auto icons = FlyingIcons();
        icon = icons.empty() ? nullptr : icons.front();
        return icon != nullptr;
    }, 60)) << "the dialog's close launches the reward";
    EXPECT_EQ(FlyingIcons().size(), 1u) << "one icon for one reward";
    EXPECT_EQ(icon->gameObject()->GetComponent<UI::RewardListViewItem>()->RewardBaseData()->RewardID, kSoft);
    ASSERT_NE(icon->ObjectIcon, nullptr);
    EXPECT_EQ(icon->ObjectIcon->sprite(), picture) << "the icon shows the reward";

    // The counter hears of each arrival (whatever it already did with one).
    bool arrived = false;
    Engine::Vector2 landedAt;
    const std::function<void(Engine::GameObject*)> counterOwn = recipient->OnLaunchArrived;
    recipient->OnLaunchArrived = [&, counterOwn](Engine::GameObject* launched) {
        if (counterOwn) counterOwn(launched);
        EXPECT_EQ(launched, icon->gameObject());
        arrived = true;
        landedAt = ScreenCentre(launched->transform());
    };
    const Engine::Vector2 start = ScreenCentre(icon->transform());
    Frames(3);
    ASSERT_FALSE(arrived);
    const Engine::Vector2 underway = ScreenCentre(icon->transform());
    EXPECT_GT(Engine::Vector2::Distance(underway, start), 1.0f) << "the icon moves";
    // Drawn where it is with the reward's picture (headless, the picture's placeholder: a shape
    // in the colour of the picture's name), not yet faded out.
    Engine::HeadlessRenderer device;
    device.SetRecording(true);
    Engine::RenderDevice::DrawFrame(device);
    const float windowY = device.OutputSize().y - underway.y;
    const Engine::Rgba shade = Engine::Placeholder::NameColor(picture);
    bool drawn = false;
    for (const Engine::DrawCommand& command : device.LastFrame()) {
        const bool there = std::abs(command.rect.x + command.rect.w / 2 - underway.x) < 2 &&
                           std::abs(command.rect.y + command.rect.h / 2 - windowY) < 2;
        const bool sprite = command.kind == Engine::DrawCommand::Kind::Sprite && command.text == picture && command.alpha > 0;
        const bool placeholder = command.kind == Engine::DrawCommand::Kind::FillRect && command.color.r == shade.r &&
                                 command.color.g == shade.g && command.color.b == shade.b && command.color.a > 0;
        drawn = drawn || (there && (sprite || placeholder));
    }
    EXPECT_TRUE(drawn) << "the flying icon is drawn with the reward's picture";

    ASSERT_TRUE(FramesUntil([&] { return arrived; }, 90)) << "the icon reaches its counter";
    EXPECT_LT(Engine::Vector2::Distance(landedAt, ScreenCentre(target)), 2.0f) << "on the top bar's counter";
    Frames(1);
    EXPECT_TRUE(FlyingIcons().empty()) << "the icon went back to its pool";
    recipient->OnLaunchArrived = counterOwn;
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

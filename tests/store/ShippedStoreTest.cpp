// The shipped game's store by taps, as a player uses it: the game boots from the splash scene
// on the backend simulator and the packed archives, the first day's intro is skipped, the
// top bar's soft-currency counter opens the store (the bottom bar's store button comes on day 3),
// and the sample soft-currency pack is bought with yes: the rewards dialog shows and the soft
// currency rises by the pack's amount.
#include <gtest/gtest.h>

#include <string>

#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "game/main/MainGameInstaller.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreView.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/core/ViewBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/UIObjectType.h"

namespace {

using namespace Brasswick::Core;
namespace UI = Brasswick::UI;

constexpr const char* kPack = "mg01_soft_pack_small";
constexpr const char* kSoft = "mg01_currency_soft";
constexpr const char* kHard = "shrd_currency_hard";

class ShippedStore : public TestSupport::ShippedFirstDay {
protected:
    ShippedStore() : ShippedFirstDay("store") {}

    static Engine::Button* ButtonAt(Engine::Component* root, const std::string& path) {
        Engine::Transform* found = root != nullptr ? root->transform()->Find(path) : nullptr;
        return found != nullptr ? found->GetComponent<Engine::Button>() : nullptr;
    }
};

TEST_F(ShippedStore, TheSoftCurrencyCounterOpensTheStoreAndAPackBoughtWithYesPaysItsSoftCurrency) {
    MainGameInstaller* installer = BootToEnd(10);
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    auto* ui = DiContainer::Resolve<UI::CindervaleUIService>(false).get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(dynamic_cast<Cindervale::StoreView*>(ui->GetView("Store")), nullptr) << "the store screen is registered";

    // The day's intro is skipped from its debug dialog, as a tester would; the store's offers
    // follow the day's own stage, which comes after it.
    ASSERT_NE(SkipIntroUntil([](Cindervale::StageInstance&) {
                  auto store = DiContainer::Resolve<Brasswick::Services::CindervaleStoreService>(false);
                  return store && store->Offers().has_value();
              }),
              nullptr)
        << "the day's stage comes with the store's offers";
    ui->DismissOverlay(UI::UIService::eBaseOverlayTypes::OverlayNISDebug);
    ASSERT_TRUE(FramesUntil([&] { return !ui->CheckOverlay("OverlayDisableUIInput"); }, 600)) << "the day begins";
    ASSERT_TRUE(FramesUntil([&] { return ui->IsViewActive(UI::UIService::eBaseViewTypes::Gameplay); }, 900))
        << "the stage screen shows";

    auto* bridge = DiContainer::Resolve<Cindervale::TicworkService>(false).get();
    ASSERT_NE(bridge, nullptr);
    auto wallet = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(wallet, nullptr);
    wallet->AddCurrencyAmount(kHard, 20);
    const double softBefore = wallet->GetCurrencyAmount(kSoft);
    const double hardBefore = wallet->GetCurrencyAmount(kHard);

    // The top bar's soft-currency counter opens the store on its packs once the HUD allows the
    // store, as the first day's automation goal does (set here at once).
    ui->CheckEnableUIObjects(UI::UIObjectType::All);
    UI::OverlayBase* bar = ui->GetOverlay("OverlayFreemiumBar");
    ASSERT_NE(bar, nullptr);
    UI::CurrencyListViewItem* softCounter = nullptr;
    for (UI::CurrencyListViewItem* item : bar->gameObject()->GetComponentsInChildren<UI::CurrencyListViewItem>())
        if (item->Currency() && item->Currency()->staticDataId() == kSoft) softCounter = item;
    ASSERT_NE(softCounter, nullptr) << "the top bar counts the soft currency";
    Engine::Button* counterButton = softCounter->GetComponent<Engine::Button>();
    ASSERT_NE(counterButton, nullptr);
    ASSERT_TRUE(counterButton->Press());
    ASSERT_TRUE(FramesUntil([&] { return ui->IsViewActive(UI::UIService::eBaseViewTypes::Store); })) << "the store opens";
    auto* store = dynamic_cast<Cindervale::StoreView*>(ui->GetView("Store"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->ScrollTargetProductClass, Cindervale::StoreView::ProductClass::None)
        << "the packs' target is cleared once the store centred them";

    // The pack's item, named after the product, then yes.
    Engine::GameObject* pack = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
        auto* view = ui->GetView("Store");
        Engine::Transform* found = view != nullptr ? view->transform()->Find("Scroll/Viewport/Content/Packs/" + std::string(kPack)) : nullptr;
        pack = found != nullptr ? found->gameObject() : nullptr;
        return pack != nullptr && pack->activeInHierarchy();
    })) << "the sample pack is on sale; the sections: " << [&] {
        std::string sections;
        Engine::Transform* column = ui->GetView("Store")->transform()->Find("Scroll/Viewport/Content");
        for (int i = 0; column != nullptr && i < column->childCount(); ++i) {
            Engine::Transform* section = column->GetChild(i);
            sections += section->gameObject()->name() + (section->gameObject()->activeSelf() ? "(" : "[hidden](");
            for (int j = 0; j < section->childCount(); ++j) sections += section->GetChild(j)->gameObject()->name() + " ";
            sections += ") ";
        }
        return sections;
    }();
    ASSERT_TRUE(pack->GetComponent<Engine::Button>()->Press());
    runtime.Step(33);
    UI::OverlayBase* confirm = ui->GetOverlay("OverlayYesNo");
    ASSERT_NE(confirm, nullptr) << "a pack is confirmed first";
    Engine::Button* yes = ButtonAt(confirm, "Card/Yes");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(yes->Press());

    EXPECT_TRUE(FramesUntil([&] { return ui->GetOverlay("OverlayRewards") != nullptr; })) << "the rewards dialog shows";
    EXPECT_EQ(wallet->GetCurrencyAmount(kSoft), softBefore + 250);
    EXPECT_EQ(wallet->GetCurrencyAmount(kHard), hardBefore - 20);
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

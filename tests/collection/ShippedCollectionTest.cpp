// The shipped game's dragon collection, driven by taps on object names as a headless bot
// does: the first day's intro is skipped; on the third day (the first with the Dragons
// button) the player's green dragons are hatched, the bottom bar's Dragons button opens the
// collection, and Edit, taps on "DragonCardItem_<id>" and Save move a dragon into the green
// slot another one leaves. A changed slot holds back the Home button behind the save-or-discard
// dialog; once saved, it leaves for the stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collection/DragonCollectionView.h"
#include "collection/DragonSlotService.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "collection/SlotData.h"
#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/DragonData.h"
#include "ui/hud/NavigationBars.h"

namespace {

using namespace Brasswick::Core;
using Ticwork::Cindervale::DragonSlotService;
using eType = Cindervale::AttractionData::eAttractionType;

class ShippedCollection : public TestSupport::ShippedDay {
protected:
    ShippedCollection() : ShippedDay("collection") {}

    static bool Tap(Engine::Transform* root, const std::string& name) { return TestSupport::Tap(root, name); }
    // The saved dragon of each green slot, in list order.
    static std::vector<std::string> GreenSaved(const DragonSlotService& slots) {
        std::vector<std::string> ids;
        for (const auto& entry : slots.GreenSlots) ids.push_back(entry.Slot->upgradeableId());
        return ids;
    }
};

TEST_F(ShippedCollection, TheBottomBarOpensTheCollectionWhereEditTapsAndSaveSlotADragon) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr) << "the first day is played";
    ASSERT_TRUE(AdvanceDay("mg01_stage002"));
    ASSERT_TRUE(AdvanceDay("mg01_stage003"));
    auto slots = DiContainer::Resolve<DragonSlotService>(false);
    auto database = DiContainer::Resolve<Cindervale::CindervaleDatabaseService>(false);
    ASSERT_TRUE(slots && database && Bridge());
    ASSERT_EQ(slots->GreenSlots.size(), 2u) << "the sample content has two green slots";

    // Every green dragon hatched: as their cards arrive, two of them fill the slots.
    auto wallet = Bridge()->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    ASSERT_NE(wallet, nullptr);
    std::vector<std::string> green;
    for (const auto& dragon : database->Dragons->GetAllObjects()) {
        if (dragon->AttractionType != eType::Ascension) continue;
        green.push_back(dragon->MetadataId);
        auto card = wallet->GetCurrency<Ticwork::IUpgradeableCurrency>(dragon->CurrencyId());
        ASSERT_NE(card, nullptr) << dragon->MetadataId;
        wallet->AddCurrencyAmount(card->staticDataId(), 1);
        while (card->level() < 1) card->upgradeableSavedData()->Upgrade();
    }
    ASSERT_EQ(green.size(), 3u);
    slots->FillEmptySlots();
    Frames(5);
    const std::vector<std::string> before = GreenSaved(*slots);
    std::string leaving, arriving;
    for (const std::string& id : green)
        (std::find(before.begin(), before.end(), id) != before.end() ? leaving : arriving) = id;
    ASSERT_FALSE(leaving.empty());
    ASSERT_FALSE(arriving.empty()) << "one green dragon waits without a slot";

    // The day begins from its dialog, as a player does, and nothing else is open.
    ASSERT_TRUE(FramesUntil([&] { return TestSupport::BeginDayStep(*ui); }, 1200)) << "open: " << (ui->ActiveDialogs.empty() || !ui->ActiveDialogs.back() ? std::string("?")
                                                                                  : ui->ActiveDialogs.back()->gameObject()->name());

    // The bottom bar's Dragons button.
    auto* bar = ui->GetOverlay<Brasswick::UI::CindervaleNavigationBar>();
    ASSERT_NE(bar, nullptr);
    Engine::Transform* dragons = SceneObjectUtility::FindDeepChild(bar->transform(), "Dragons");
    ASSERT_NE(dragons, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return dragons->gameObject()->activeInHierarchy(); }, 120))
        << "the third day shows the Dragons button";
    ASSERT_TRUE(Tap(bar->transform(), "Dragons"));
    ASSERT_TRUE(FramesUntil([&] { return ui->GetActiveViewName().value_or("") == "DragonCollection"; }, 60));
    auto* screen = ui->GetView<Cindervale::DragonCollectionView>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->gameObject()->activeInHierarchy());
    Engine::Transform* shelf = SceneObjectUtility::FindDeepChild(screen->transform(), "DragonShelfGreen");
    ASSERT_NE(shelf, nullptr);

    // Edit, one dragon out and the waiting one in: the Home button asks first and the screen stays.
    ASSERT_TRUE(Tap(shelf, "EditButton"));
    ASSERT_TRUE(Tap(shelf, "DragonCardItem_" + leaving));
    ASSERT_TRUE(Tap(shelf, "DragonCardItem_" + arriving));
    EXPECT_TRUE(slots->IsDragonInSlot(eType::Ascension, arriving));
    EXPECT_EQ(GreenSaved(*slots), before) << "nothing saved while editing";
    ASSERT_TRUE(Tap(bar->transform(), "Home"));
    Frames(3);
    ASSERT_NE(ui->GetOverlay("OverlayYesNo"), nullptr) << "the save-or-discard dialog";
    EXPECT_EQ(ui->GetActiveViewName().value_or(""), "DragonCollection");
    ASSERT_TRUE(Tap(ui->GetOverlay("OverlayYesNo")->transform(), "No")) << "Discard";
    Frames(3);
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), nullptr);
    EXPECT_FALSE(slots->IsDragonInSlot(eType::Ascension, arriving));

    ASSERT_TRUE(Tap(shelf, "EditButton"));
    ASSERT_TRUE(Tap(shelf, "DragonCardItem_" + leaving));
    ASSERT_TRUE(Tap(shelf, "DragonCardItem_" + arriving));
    ASSERT_TRUE(Tap(shelf, "EditButton")) << "Save";
    Frames(3);
    const std::vector<std::string> after = GreenSaved(*slots);
    EXPECT_NE(std::find(after.begin(), after.end(), arriving), after.end()) << "the slot service holds it";
    EXPECT_EQ(std::find(after.begin(), after.end(), leaving), after.end());
    EXPECT_TRUE(slots->IsDragonInSlot(eType::Ascension, arriving));

    // With everything saved the Home button leaves the screen for the stage.
    ASSERT_TRUE(Tap(bar->transform(), "Home"));
    EXPECT_TRUE(FramesUntil([&] { return ui->GetActiveViewName().value_or("") == "Gameplay"; }, 60));
    EXPECT_EQ(ui->GetOverlay("OverlayYesNo"), nullptr);
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

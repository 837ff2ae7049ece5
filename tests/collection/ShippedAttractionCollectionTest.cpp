// The shipped game's nest collection, reached as a player does: the first day's intro is
// skipped, the days run on to the fifth (the first with the Nests button), the day begins
// from its dialog, and the bottom bar's Attractions button opens the screen with the day's
// nests listed as active, each card named after its nest.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collection/AttractionCollectionView.h"
#include "collection/AttractionListViewItemUI.h"
#include "economy/IProducerData.h"
#include "economy/IProducerEntities.h"
#include "idle/IStage.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/SceneObjectUtility.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/NavigationBars.h"

namespace {

using namespace Brasswick::Core;

// Runs one long test that reaches the screen through real navigation and then compares two views
// of the same data: the generators of the current stage and the list items on the opened screen.
// The stage supplies the expected ids in order, and each active item has to agree with them by id,
// object name and visibility. The steps build on each other, so pointers and waits are checked
// with ASSERT, which ends the test before a later line can use a null.
class ShippedAttractionCollection : public TestSupport::ShippedDay {
protected:
    ShippedAttractionCollection() : ShippedDay("attraction-collection") {}

    static bool Tap(Engine::Transform* root, const std::string& name) { return TestSupport::Tap(root, name); }
};

TEST_F(ShippedAttractionCollection, TheBottomBarOpensTheNestsWithTheDaysNestsActive) {
    Brasswick::UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr) << "the first day is played";
    // Days are advanced one at a time in play order. The first one that fails ends the test and
    // prints its id.
    for (const char* day : {"mg01_stage002", "mg01_stage003", "mg01_stage004", "mg01_stage005"})
        ASSERT_TRUE(AdvanceDay(day)) << day;
    ASSERT_TRUE(FramesUntil([&] { return TestSupport::BeginDayStep(*ui); }, 1200));

    auto* bar = ui->GetOverlay<Brasswick::UI::CindervaleNavigationBar>();
    ASSERT_NE(bar, nullptr);
    Engine::Transform* nests = SceneObjectUtility::FindDeepChild(bar->transform(), "Attractions");
    ASSERT_NE(nests, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return nests->gameObject()->activeInHierarchy(); }, 120))
        << "the fifth day shows the nests button";
    ASSERT_TRUE(Tap(bar->transform(), "Attractions"));
    // The active view name is optional, so an empty string stands in while no view is active and
    // the wait simply goes on.
    ASSERT_TRUE(FramesUntil([&] { return ui->GetActiveViewName().value_or("") == "AttractionCollection"; }, 60));
    auto* screen = ui->GetView<Cindervale::AttractionCollectionView>();
    ASSERT_NE(screen, nullptr);
    Frames(10);

    const auto stage = Content() ? Content()->currentStage() : nullptr;
    ASSERT_NE(stage, nullptr);
    std::vector<std::string> expected, listed;
    // Ids are collected in the stage's own order, because the comparison with the listed ids below
    // is between vectors and therefore checks order as well as content.
    for (const auto& generator : stage->generatorEntities())
        expected.push_back(generator->generatorData()->id());
    ASSERT_EQ(expected.size(), 3u) << "the day has three nests";
    for (const auto& item : screen->ActiveAttractions->ListItems) {
        ASSERT_TRUE(item);
        listed.push_back(item->GeneratorData()->id());
        ASSERT_TRUE(item->Attraction);
        EXPECT_EQ(item->gameObject()->name(),
                  std::string(Cindervale::AttractionCollectionView::kCardNamePrefix) + item->Attraction->generatorEntityData()->id());
        EXPECT_TRUE(item->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(listed, expected);
    // The other two lists may hold any other nests, but an id already listed as active must not
    // turn up in them again.
    for (const auto& list : {screen->UnLockedAttractions, screen->LockedAttractions})
        for (const auto& item : list->ListItems)
            EXPECT_FALSE(std::find(expected.begin(), expected.end(), item->GeneratorData()->id()) != expected.end())
                << "listed once";
    EXPECT_FALSE(log.Has(Engine::LogLevel::Error, "Unable to find attraction view"));
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

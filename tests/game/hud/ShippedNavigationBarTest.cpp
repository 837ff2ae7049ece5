// The shipped game's navigation bar: it and its buttons wear the level's background colour, and
// on the second day, the first of the sample's spell books, the Spellbooks button shows while the
// season is open and the HUD set allows it, and hides when a HUD set leaves it out (as the
// tutorial's trackers may).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookRecords.h"
#include "game/main/TicworkService.h"
#include "kernel/DiContainer.h"
#include "tests/support/game/ShippedFirstDay.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/UIObjectType.h"
#include "stage/CindervaleLevelData.h"
#include "engine/ui/Image.h"

namespace {

namespace UI = Brasswick::UI;

// Adds nothing to the shared day fixture but its name; playing the day, moving to the next one and
// running frames come from the base.
class ShippedNavigationBar : public TestSupport::ShippedDay {
protected:
    ShippedNavigationBar() : ShippedDay("navigation-bar") {}
};

TEST_F(ShippedNavigationBar, TheBarAndItsButtonsWearTheLevelsBackgroundColour) {
    using Tint = ::Cindervale::CindervaleLevelData::eTintableType;
    UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    // The expected colour is asked of the service at run time and not written down here, so the
    // test holds when the level's colours are changed.
    const std::optional<Engine::Color> tint = ui->LevelTint(static_cast<int>(Tint::BackgroundColor));
    ASSERT_TRUE(tint.has_value()) << "the first day's level has its colours";
    auto* bar = ui->GetOverlay<UI::CindervaleNavigationBar>();
    // Joined in one condition so that a missing bar fails the test before its image is touched.
    ASSERT_TRUE(bar != nullptr && bar->BackgroundImage);
    EXPECT_EQ(bar->BackgroundImage->color(), *tint);
    // Missing buttons and images are skipped by the loop, so this count keeps the test from
    // passing without having compared a single colour.
    int tinted = 0;
    for (UI::CindervaleNavigationButton* button : {bar->HomeButton.Get(), bar->AttractionsButton.Get(),
                                                   bar->DragonsButton.Get(), bar->StoreButton.Get(),
                                                   bar->LeaderBoardButton.Get(), bar->SpellbooksButton.Get()})
        if (button != nullptr)
            for (Engine::Image* image : {button->PressedImage.Get(), button->NotPressedImage.Get()})
                if (image != nullptr) {
                    EXPECT_EQ(image->color(), *tint) << button->gameObject()->name();
                    ++tinted;
                }
    EXPECT_GT(tinted, 0) << "the shipped buttons have images to tint";
}

// Visibility needs both an open season and the button's HUD bit. The season is opened first and
// stays open, so the cases differ only in the HUD set.
TEST_F(ShippedNavigationBar, TheSpellbooksButtonFollowsItsHudBitWhileTheSeasonIsOpen) {
    UI::CindervaleUIService* ui = PlayFirstDay();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(AdvanceDay("mg01_stage002"));
    // The step is repeated frame by frame, up to 900 frames, until it reports that the day has
    // begun.
    ASSERT_TRUE(FramesUntil([&] { return TestSupport::BeginDayStep(*ui); }, 900)) << "the second day begins";
    // The spell book service is not resolved from this container directly but through the bridge,
    // which looks it up on the Ticwork side.
    auto* bridge = Brasswick::Core::DiContainer::Resolve<Cindervale::TicworkService>(false).get();
    ASSERT_NE(bridge, nullptr);
    auto books = bridge->ResolveFromTicwork<Ticwork::Cindervale::SeasonSpellBookService>();
    ASSERT_NE(books, nullptr);
    // Opened as the day's first claim opens it.
    books->savedData()->Activate();
    // Settled before the cases run, so that a hidden button below can be put down to the HUD set
    // and not to a closed season.
    ASSERT_TRUE(books->CanShowSpellbooks());
    auto* bar = ui->GetOverlay<UI::CindervaleNavigationBar>();
    ASSERT_TRUE(bar != nullptr && bar->SpellbooksButton);
    Engine::GameObject* button = bar->SpellbooksButton->gameObject();

    // The order matters: the button is shown, then hidden by clearing just its bit from All, then
    // has to come back under a set of two bits. A button that could only hide would fail the last
    // case.
    const struct {
        const char* name;
        int32_t hud;
        bool shown;
    } cases[] = {
        {"the whole HUD", UI::UIObjectType::All, true},
        {"a HUD set without the button", UI::UIObjectType::All & ~UI::UIObjectType::SpellBookButton, false},
        {"a HUD set with only the button and the bar", UI::UIObjectType::SpellBookButton | UI::UIObjectType::NavBar,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui->CheckEnableUIObjects(c.hud);
        // Two frames pass before the flag is read, so the button has time to follow the new set.
        Frames(2);
        EXPECT_EQ(button->activeSelf(), c.shown);
    }
    // Covers the whole run, including both days and each change of the set, not just the last
    // case.
    EXPECT_EQ(log.Total(Engine::LogLevel::Exception), 0);
}

} // namespace

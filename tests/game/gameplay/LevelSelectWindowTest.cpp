// The level-select screen in a real 540x960 window under Xvfb, as a player
// would see it: three cards in a row with the first one's picture in the
// middle, a drag that snaps the next card into the middle with its price
// panel, and a purchase with enough points that brings up its stats panel.
// Skipped where Xvfb is missing.
#include "tests/game/gameplay/LevelSelectWorld.h"

#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"

#include "engine/ui/UiInput.h"

namespace GameplayTest {
namespace {

// The sample pictures' colours, the price panel's and the stats panel's (Levels.json).
constexpr uint32_t EmberColour = 0xE64A19;
constexpr uint32_t FrostColour = 0x29B6F6;
constexpr uint32_t PricePanelColour = 0x4A2C50;
constexpr uint32_t StatsPanelColour = 0x26473A;
// Window pixels (y down): the middle card's picture and the panel under the row.
constexpr int PictureX = 270, PictureY = 300;
constexpr int PanelX = 60, PanelY = 620;

bool Near(uint32_t rgb, uint32_t want, int tolerance = 12) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
}

class LevelSelectWindowTest : public LevelSelectWorld {};

TEST_F(LevelSelectWindowTest, ADragSnapsTheNextCardInAndBuyingItShowsItsStats) {
    TestSupport::RunUnderXvfb([this] {
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        AddSampleLevels();
        Own(kEmber);
        SetPoints(300);
        Gameplay::LevelSelectViewBase* view = Open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->LevelList->Count(), 3);
        Step(2);
        const auto first = AppTests::Screenshot::Load(window.Screenshot("first"));
        ASSERT_EQ(first.w, 540);
        EXPECT_TRUE(Near(first.At(PictureX, PictureY), EmberColour)) << std::hex << first.At(PictureX, PictureY);
        EXPECT_TRUE(Near(first.At(PanelX, PanelY), StatsPanelColour)) << std::hex << first.At(PanelX, PanelY);

        Engine::Vector2 centre;
        ASSERT_TRUE(Engine::UiInput::ScreenCenterOf(view->ScrollingList->Page(0), centre));
        Engine::UiInput::Drag(centre, centre + Engine::Vector2(-300, 0), 8);
        Step(40);
        EXPECT_EQ(view->SelectedIndex(), 1);
        const auto snapped = AppTests::Screenshot::Load(window.Screenshot("snapped"));
        EXPECT_TRUE(Near(snapped.At(PictureX, PictureY), FrostColour)) << std::hex << snapped.At(PictureX, PictureY);
        EXPECT_TRUE(Near(snapped.At(PanelX, PanelY), PricePanelColour)) << std::hex << snapped.At(PanelX, PanelY);
        EXPECT_EQ(view->PurchaseCost->text(), "200");

        ASSERT_TRUE(Engine::UiInput::TapObject("PurchaseUI/Buy"));
        Step(3);
        EXPECT_EQ(Points(), 100);
        const auto bought = AppTests::Screenshot::Load(window.Screenshot("bought"));
        EXPECT_TRUE(Near(bought.At(PanelX, PanelY), StatsPanelColour)) << std::hex << bought.At(PanelX, PanelY);
        EXPECT_TRUE(Near(bought.At(PictureX, PictureY), FrostColour));
    });
}

} // namespace
} // namespace GameplayTest

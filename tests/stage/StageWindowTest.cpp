// The three-nest test stage in a real 540x960 window. The test starts this executable again
// under Xvfb, limited to itself; that inner run draws the stage on the virtual display and
// reads screenshots: the nests stand one above the other, their panels alternate sides, and a
// drag scrolls the stage. Skipped where Xvfb is missing.
#include "engine/ui/RectTransform.h"
#include "tests/stage/StageWindowSupport.h"

namespace {

using namespace StageWorld;

class StageWindow : public InWindow<World> {
protected:
    StageWindow() : InWindow("CINDERVALE_STAGE_WINDOW_INNER", "stage") {}

    // The panel's screen box (y up).
    static AppTests::PixelBox BoxOf(const Cindervale::AttractionListViewItemGameplay* panel) {
        const Engine::Rect r = dynamic_cast<const Engine::RectTransform*>(panel->transform())->GetScreenRect();
        return {static_cast<int>(r.xMin()), static_cast<int>(r.yMin()), static_cast<int>(r.width),
                static_cast<int>(r.height)};
    }
    void DrawAndScroll() {
        ASSERT_EQ(platform->WindowSize(), (Engine::ScreenPoint{540, 960}));
        EnterStage();
        ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
        SettleCamera();
        Step(5);

        const AppTests::PixelBox bottom = BoxOf(Panel(0));
        const AppTests::PixelBox middle = BoxOf(Panel(1));
        // Stacked one nest apart, the bottom nest's panel right of the middle, the next one left.
        EXPECT_GT(middle.y, bottom.y + 150);
        EXPECT_GT(bottom.x + bottom.w / 2, 270);
        EXPECT_LT(middle.x + middle.w / 2, 270);
        const AppTests::Screenshot before = Shot("before");
        ASSERT_GT(before.w, 0);
        // With the panels hidden the stage behind them shows: each panel covers most of its box.
        Choreographer()->ShowAttractionUI(false);
        Step(2);
        const AppTests::Screenshot bare = Shot("bare");
        Choreographer()->ShowAttractionUI(true);
        Step(2);
        for (const AppTests::PixelBox& box : {bottom, middle})
            EXPECT_GT(before.CountDiffering(box, 0, &bare), box.w * box.h / 2) << "a panel is drawn at x " << box.x;
        const AppTests::PixelBox besideBottom{540 - bottom.x - bottom.w, bottom.y, bottom.w, bottom.h};
        EXPECT_LT(before.CountDiffering(besideBottom, 0, &bare), besideBottom.w * besideBottom.h / 10)
            << "the other side of the bottom nest holds its model, not a panel";

        // A drag down the screen raises the view: the panels move down.
        Engine::UiInput::Drag({100.0f, 900.0f}, {100.0f, 80.0f}, 20);
        Step(25);
        SettleCamera();
        Step(5);
        const AppTests::PixelBox scrolled = BoxOf(Panel(1));
        EXPECT_LT(scrolled.y, middle.y - 10) << "the stage scrolled";
        const AppTests::Screenshot after = Shot("after");
        EXPECT_GT(after.CountDiffering({0, 0, 540, 960}, 0, &before), 540 * 20) << "the picture moved";
    }
};

TEST_F(StageWindow, TheNestsStackTheirPanelsAlternateAndADragScrolls) {
    if (IsInnerRun())
        DrawAndScroll();
    else
        RunInnerUnderXvfb("StageWindow.TheNestsStackTheirPanelsAlternateAndADragScrolls");
}

} // namespace

// The showcase (the engine demo scene) in a real 540x960 window under Xvfb: a
// screenshot after a second shows the atlas sprite in its colour, the turned and
// the mirrored flag the right way round, the scrolling list cut at its mask, a
// quarter of the radial fill, and text in the serif and right-to-left labels.
// Skipped where Xvfb is missing.
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using AppTests::PixelBox;
using AppTests::Screenshot;
using TestSupport::OnPath;
using TestSupport::Quoted;
using TestSupport::UnderXvfb;
using TestSupport::XvfbInstalled;
using TestSupport::ReadText;

// The colours of samples/make_showcase_atlas.py (0xRRGGBB) and of the list items' tint.
constexpr uint32_t GemGreen = 0x20C060;
constexpr uint32_t FlagRed = 0xE03030;
constexpr uint32_t FlagYellow = 0xF0D020;
constexpr uint32_t DiscTeal = 0x18B0B0;
constexpr uint32_t ItemBlue = 0x4090FF;

// The layout in canvas pixels (origin bottom left), as in EngineDemo.json. The flags are
// world sprites: the camera shows 10 units over 960 pixels, 96 pixels a unit, centred.
constexpr PixelBox GemBox{40, 622, 100, 100};
constexpr PixelBox RadialBox{420, 622, 100, 100};
constexpr PixelBox ListBox{20, 330, 230, 220};
constexpr PixelBox SerifBox{20, 880, 240, 70};
constexpr PixelBox RightToLeftBox{280, 880, 240, 70};
// Centres of the flags in window pixels (y down): world (-0.5, 2) and (0.75, 2).
constexpr int TurnedX = 222, FlippedX = 342, FlagsY = 288;

bool Near(uint32_t rgb, uint32_t want, int tolerance = 12) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF), b = static_cast<int>((want >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance) return false;
    }
    return true;
}

// Pixels of a canvas box near `colour`.
int CountNear(const Screenshot& shot, const PixelBox& box, uint32_t colour) {
    int n = 0;
    for (int y = shot.h - box.y - box.h; y < shot.h - box.y; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (x >= 0 && y >= 0 && x < shot.w && y < shot.h) n += Near(shot.At(x, y), colour) ? 1 : 0;
        }
    }
    return n;
}

class ShowcaseWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        _dir = fs::temp_directory_path() / ("cindervale-showcase-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        const std::string command = UnderXvfb() + Quoted(TestSupport::AppPath()) +
                                    " --window --demo --seconds 1 --save-dir " + Quoted(_dir / "save") +
                                    " --screenshot " + Quoted(_dir / "shot.png") + " > " + Quoted(_dir / "out") +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(_dir / "out");
        log = ReadText(_dir / "save" / "cindervale.log");
        ASSERT_NE(log.find("Window 540x960"), std::string::npos) << log;
        shot = Screenshot::Load(_dir / "shot.png");
        ASSERT_EQ(shot.w, 540) << IMG_GetError();
        ASSERT_EQ(shot.h, 960);
        background = shot.At(0, 0);
    }
    void TearDown() override {
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    std::string log;
    Screenshot shot;
    uint32_t background = 0;

private:
    fs::path _dir;
};

TEST_F(ShowcaseWindow, SpritesShowTheirAtlasColoursTurnedAndMirrored) {
    EXPECT_TRUE(Near(shot.At(GemBox.x + GemBox.w / 2, shot.h - GemBox.y - GemBox.h / 2), GemGreen));
    EXPECT_GT(CountNear(shot, GemBox, GemGreen), GemBox.w * GemBox.h * 9 / 10);

    // The flag is red on its left half, yellow on its right. Turned a quarter clockwise
    // its left half is on top; mirrored, its yellow half is on the left.
    EXPECT_TRUE(Near(shot.At(TurnedX, FlagsY - 30), FlagRed)) << std::hex << shot.At(TurnedX, FlagsY - 30);
    EXPECT_TRUE(Near(shot.At(TurnedX, FlagsY + 30), FlagYellow)) << std::hex << shot.At(TurnedX, FlagsY + 30);
    EXPECT_EQ(shot.At(TurnedX - 45, FlagsY), background) << "turned, the flag is narrow";
    EXPECT_TRUE(Near(shot.At(FlippedX - 30, FlagsY), FlagYellow)) << std::hex << shot.At(FlippedX - 30, FlagsY);
    EXPECT_TRUE(Near(shot.At(FlippedX + 30, FlagsY), FlagRed)) << std::hex << shot.At(FlippedX + 30, FlagsY);
}

TEST_F(ShowcaseWindow, TheListIsCutAtItsMask) {
    // Items reach past both edges of the mask: their pixels stop at its rows.
    const PixelBox topInside{ListBox.x, ListBox.y + ListBox.h - 6, ListBox.w, 6};
    const PixelBox bottomInside{ListBox.x, ListBox.y, ListBox.w, 6};
    EXPECT_GT(CountNear(shot, topInside, ItemBlue), ListBox.w * 3) << "an item is cut at the top edge";
    EXPECT_GT(CountNear(shot, bottomInside, ItemBlue), ListBox.w * 3) << "an item is cut at the bottom edge";
    const PixelBox above{ListBox.x, ListBox.y + ListBox.h, ListBox.w, 30};
    const PixelBox below{ListBox.x, ListBox.y - 30, ListBox.w, 30};
    EXPECT_EQ(shot.CountDiffering(above, background), 0) << "nothing of the list above its mask";
    EXPECT_EQ(shot.CountDiffering(below, background), 0) << "nothing of the list below its mask";
}

TEST_F(ShowcaseWindow, TheRadialFillCoversItsUpperRightQuarter) {
    const int covered = CountNear(shot, RadialBox, DiscTeal);
    const int quarter = RadialBox.w * RadialBox.h / 4;
    EXPECT_NEAR(covered, quarter, quarter / 20);
    const int left = RadialBox.x + RadialBox.w / 4, right = RadialBox.x + RadialBox.w * 3 / 4;
    const int top = shot.h - RadialBox.y - RadialBox.h * 3 / 4, bottom = shot.h - RadialBox.y - RadialBox.h / 4;
    EXPECT_TRUE(Near(shot.At(right, top), DiscTeal));
    EXPECT_EQ(shot.At(left, top), background);
    EXPECT_EQ(shot.At(left, bottom), background);
    EXPECT_EQ(shot.At(right, bottom), background);
}

TEST_F(ShowcaseWindow, TheSerifAndRightToLeftLabelsDrawText) {
    EXPECT_GT(shot.CountDiffering(SerifBox, background), 300) << "the serif label's text";
    EXPECT_GT(shot.CountDiffering(RightToLeftBox, background), 300) << "the right-to-left label's text";
    EXPECT_EQ(log.find("FontRegistry"), std::string::npos) << "the serif font was found: " << log;
}

} // namespace

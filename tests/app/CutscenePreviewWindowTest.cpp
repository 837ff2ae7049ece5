// The cut-scene preview in a real window under Xvfb: "--cutscene D1_NIS_01" plays the first
// day's intro over the sample content; its narrator's bubble shows the first line, and after
// two taps the next one. Skipped where Xvfb is missing, and in a release build, which carries no
// developer tools (its app refuses the option).
#include "kernel/DevelopmentBuild.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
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

// The narrator's bubble text in canvas pixels of the 540x960 layout (origin bottom left), as in
// Prefabs/NIS/D1_Narrator.json.
constexpr PixelBox BubbleText{40, 335, 460, 160};

class CutscenePreviewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if constexpr (!Brasswick::Core::DevelopmentBuild::BuiltIn) GTEST_SKIP() << "a release build has no cut-scene preview";
        if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        _dir = fs::temp_directory_path() / ("cindervale-preview-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    int Run(const std::string& name, const std::string& extra) {
        const fs::path save = _dir / name;
        const std::string command = UnderXvfb() + Quoted(TestSupport::AppPath()) +
                                    " --window --cutscene D1_NIS_01 --seconds 7 --save-dir " + Quoted(save) +
                                    " --screenshot " + Quoted(_dir / (name + ".png")) + " " + extra + " > " +
                                    Quoted(_dir / (name + ".out")) + " 2>&1";
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    std::string Log(const std::string& name) const { return ReadText(_dir / name / "cindervale.log"); }
    Screenshot Shot(const std::string& name) const { return Screenshot::Load(_dir / (name + ".png")); }

    fs::path _dir;
};

TEST_F(CutscenePreviewWindow, TheBubbleShowsTheFirstLineAndTwoTapsLaterTheNext) {
    ASSERT_EQ(Run("first", ""), 0) << ReadText(_dir / "first.out");
    const std::string log = Log("first");
    EXPECT_NE(log.find("Beginning state machine D1_NIS_01"), std::string::npos) << log;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex("Window (\\d+)x(\\d+)"))) << log;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    const Screenshot first = Shot("first");
    ASSERT_EQ(first.w, w) << IMG_GetError();
    ASSERT_EQ(first.h, h);
    // The layout scales with the window.
    const PixelBox text{BubbleText.x * w / 540, BubbleText.y * h / 960, BubbleText.w * w / 540, BubbleText.h * h / 960};
    const uint32_t bubble = first.At(text.x + 2, h - (text.y + text.h) + 2);
    EXPECT_GT(AppTests::ChannelSum(bubble), 600) << "the light bubble is drawn";
    EXPECT_GT(first.CountDiffering(text, bubble), 500) << "its line is written in it";

    const std::string tap = std::to_string(w / 2) + "," + std::to_string(h / 2);
    ASSERT_EQ(Run("next", "--tap " + tap + "@4 --tap " + tap + "@4.5"), 0) << ReadText(_dir / "next.out");
    const Screenshot next = Shot("next");
    ASSERT_EQ(next.w, w);
    EXPECT_GT(next.CountDiffering(text, bubble), 500) << "the bubble still speaks";
    EXPECT_GT(next.CountDiffering(text, 0, &first), 300) << "with another line";
}

} // namespace

// The engine demo in a real window under Xvfb: the screenshot shows the label
// and the button, and a scripted tap on the button changes the label, seen in
// the log and in the pixels. Skipped where Xvfb is missing.
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using AppTests::PixelBox;
using AppTests::Screenshot;

// The demo's layout in canvas pixels (origin bottom left), as in EngineDemo.json.
constexpr PixelBox LabelBox{40, 780, 460, 90};
constexpr PixelBox ButtonBox{150, 180, 240, 100};

using TestSupport::OnPath;
using TestSupport::Quoted;
using TestSupport::UnderXvfb;
using TestSupport::XvfbInstalled;
using TestSupport::ReadText;

class DemoWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        _dir = fs::temp_directory_path() / ("cindervale-demo-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        if (!_dir.empty()) fs::remove_all(_dir);
    }

    // Runs the demo in a window for a second with a screenshot; answers the exit code.
    // Each run gets its own save folder, so its log holds only that run.
    int RunDemo(const std::string& name, const std::string& extra) {
        const fs::path save = _dir / name;
        const std::string command = UnderXvfb() + Quoted(TestSupport::AppPath()) +
                                    " --window --demo --seconds 1 --save-dir " + Quoted(save) + " --screenshot " +
                                    Quoted(_dir / (name + ".png")) + " " + extra + " > " +
                                    Quoted(_dir / (name + ".out")) + " 2>&1";
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    std::string Log(const std::string& name) const { return ReadText(_dir / name / "cindervale.log"); }
    Screenshot Shot(const std::string& name) const { return Screenshot::Load(_dir / (name + ".png")); }

    fs::path _dir;
};

TEST_F(DemoWindow, ShowsTheLabelAndButtonAndATapChangesTheLabel) {
    ASSERT_EQ(RunDemo("plain", ""), 0) << ReadText(_dir / "plain.out");
    const std::string plainLog = Log("plain");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(plainLog, m, std::regex("Window (\\d+)x(\\d+)"))) << plainLog;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    const Screenshot plain = Shot("plain");
    ASSERT_EQ(plain.w, w) << IMG_GetError();
    ASSERT_EQ(plain.h, h);
    ASSERT_GE(w, ButtonBox.x + ButtonBox.w);
    ASSERT_GE(h, LabelBox.y + LabelBox.h);
    EXPECT_EQ(plainLog.find("Demo label"), std::string::npos) << "no tap, no change";

    const uint32_t background = plain.At(0, 0);
    EXPECT_GT(plain.CountDiffering(LabelBox, background), 300) << "the label text is drawn";
    EXPECT_GT(plain.CountDiffering(ButtonBox, background), ButtonBox.w * ButtonBox.h / 2) << "the button is drawn";

    // The button's centre in window pixels (y down).
    const int tapX = ButtonBox.x + ButtonBox.w / 2, tapY = h - (ButtonBox.y + ButtonBox.h / 2);
    ASSERT_EQ(RunDemo("tapped", "--tap " + std::to_string(tapX) + "," + std::to_string(tapY) + "@0.3"), 0)
        << ReadText(_dir / "tapped.out");
    EXPECT_NE(Log("tapped").find("Demo label: Hatched!"), std::string::npos) << Log("tapped");
    const Screenshot tapped = Shot("tapped");
    ASSERT_EQ(tapped.w, w);
    ASSERT_EQ(tapped.h, h);
    EXPECT_GT(tapped.CountDiffering(LabelBox, background, &plain), 100) << "the label reads differently";
}

} // namespace

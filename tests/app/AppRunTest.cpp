// The cindervale executable itself, run through the shell: in a window under Xvfb (with a
// screenshot), headless, for one frame, stopped by a signal, and its command-line answers.
#include "kernel/DevelopmentBuild.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/core/Version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using AppTests::Screenshot;
using Engine::Version;

fs::path FreshTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   ("cindervale-" + tag + "-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

using TestSupport::OnPath;
using TestSupport::Quoted;
using TestSupport::UnderXvfb;
using TestSupport::XvfbInstalled;
using TestSupport::ReadText;

class AppRun : public ::testing::Test {
protected:
    void SetUp() override { _dir = FreshTempDir("app"); }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs the app through the shell; answers its exit code, with its output in Output().
    int Run(const std::string& prefix, const std::string& args) {
        const std::string command = prefix + " " + Quoted(TestSupport::AppPath()) + " " + args + " > " +
                                    Quoted(_dir / "out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    std::string Output() const { return ReadText(_dir / "out.txt"); }
    std::string SaveDirArg() const { return "--save-dir " + Quoted(_dir / "save"); }

    fs::path _dir;
};

TEST_F(AppRun, WindowRunWritesAScreenshotOfTheWindow) {
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path shot = _dir / "shot.png";
    // The first frames show the clear colour, then the white splash, while the boot screen
    // loads; on a loaded machine that can take longer than a second, so such a shot is taken
    // again, later. The boot screen's background is read below its top bar.
    auto background = [](const Screenshot& image) { return image.At(image.w / 2, image.h / 20); };
    // A frame caught while the boot screen is still being laid out can show its dark background
    // with only part of it drawn: a shot counts once both the title and the panel are there.
    auto bootScreen = [&](const Screenshot& image) {
        return image.w > 0 && AppTests::ChannelSum(background(image)) < 400 &&
               image.CountOtherInRows(background(image), 0, image.h / 2) > 500 &&
               image.CountOtherInRows(background(image), image.h / 2, image.h) > 500;
    };
    for (const char* seconds : {"1", "3", "6", "10"}) {
        fs::remove_all(_dir / "save");
        ASSERT_EQ(Run(UnderXvfb(),
                      std::string("--window --seconds ") + seconds + " " + SaveDirArg() + " --screenshot " +
                          Quoted(shot)),
                  0)
            << Output();
        const Screenshot early = Screenshot::Load(shot);
        if (early.w == 0 || bootScreen(early)) break;
    }

    std::smatch m;
    const std::string log = ReadText(_dir / "save" / "cindervale.log");
    ASSERT_TRUE(std::regex_search(log, m, std::regex("Window (\\d+)x(\\d+)"))) << log;
    const int w = std::stoi(m[1]), h = std::stoi(m[2]);
    EXPECT_LT(w, h) << "portrait";

    const Screenshot image = Screenshot::Load(shot);
    ASSERT_EQ(image.w, w) << IMG_GetError();
    ASSERT_EQ(image.h, h);
    const uint32_t behind = background(image);
    EXPECT_LT(AppTests::ChannelSum(behind), 400) << "the boot screen's dark background, not the splash";
    EXPECT_GT(image.CountOtherInRows(behind, 0, h / 2), 500) << "the title is drawn in the upper half";
    EXPECT_GT(image.CountOtherInRows(behind, h / 2, h), 500) << "the loading panel below it";
}

// The framework's reference front-end runs on its own sample and saves: the framework's records
// go under <save dir>/reference/, the game's folder stays untouched, and the window shows the
// ascension, content and stage panels from the top of its list.
TEST_F(AppRun, TheReferenceFrontEndRunsOnItsOwnSampleAndSaves) {
    ASSERT_EQ(Run("timeout 180", "--reference --headless --seconds 1 " + SaveDirArg()), 0) << Output();
    const fs::path saves = _dir / "save" / "reference" / "_gamesave";
    EXPECT_TRUE(fs::exists(saves / "user_saved_data.json")) << Output();
    EXPECT_TRUE(fs::exists(saves / "reference_content_coins.json"));
    EXPECT_FALSE(fs::exists(_dir / "save" / "_gamesave")) << "the game's saves are not touched";
    const std::string log = ReadText(_dir / "save" / "reference" / "cindervale.log");
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;

    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path shot = _dir / "reference.png";
    ASSERT_EQ(Run(UnderXvfb() + "timeout 180",
                  "--reference --window --seconds 3 " + SaveDirArg() + " --screenshot " + Quoted(shot)),
              0)
        << Output();
    const Screenshot image = Screenshot::Load(shot);
    ASSERT_GT(image.w, 0) << IMG_GetError();
    // Panel cards (#1B2030) in the top, middle and bottom bands: the ascension panel, the
    // content panel and the start of the stage panel.
    constexpr uint32_t panel = 0x1B2030;
    for (int band = 0; band < 3; ++band) {
        int count = 0;
        for (int y = band * image.h / 3; y < (band + 1) * image.h / 3; ++y)
            for (int x = 0; x < image.w; ++x)
                count += image.At(x, y) == panel ? 1 : 0;
        EXPECT_GT(count, image.w * 10) << "a panel card in band " << band;
    }
}

TEST_F(AppRun, DebugToolsOpenTheDeveloperOverlayOnceTheGameIsPlayable) {
    if constexpr (!Brasswick::Core::DevelopmentBuild::BuiltIn) {
        EXPECT_EQ(Run("", "--debug-tools"), 2) << "a release build refuses it";
        return;
    }
    ASSERT_EQ(Run("timeout 240", "--debug-tools --headless --seconds 30 " + SaveDirArg()), 0) << Output();
    const std::string log = ReadText(_dir / "save" / "cindervale.log");
    EXPECT_NE(log.find("Developer overlay opened"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
}

// Only a development build's app carries the developer tools: a release app neither loads their
// library nor starts the cut-scene preview.
TEST_F(AppRun, TheDeveloperToolsRideOnlyInADevelopmentBuild) {
    if (!OnPath("readelf")) GTEST_SKIP() << "readelf is not installed";
    const std::string command = "readelf -d " + Quoted(TestSupport::AppPath()) + " > " + Quoted(_dir / "dynamic.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string dynamic = ReadText(_dir / "dynamic.txt");
    ASSERT_NE(dynamic.find("libcindervale_game.so"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("libcindervale_tools.so") != std::string::npos, Brasswick::Core::DevelopmentBuild::BuiltIn)
        << dynamic;
    if constexpr (!Brasswick::Core::DevelopmentBuild::BuiltIn) {
        EXPECT_EQ(Run("", "--cutscene D1_Intro --headless --seconds 0"), 2) << Output();
        EXPECT_NE(Output().find("--cutscene is not available in this build"), std::string::npos) << Output();
    }
}

// The launcher remembers the sample event; its "Start event" button (tapped where the layout puts
// it) boots the event world on the simulator.
TEST_F(AppRun, TheLauncherBootsIntoTheSampleEvent) {
    if constexpr (!Brasswick::Core::DevelopmentBuild::BuiltIn) {
        EXPECT_EQ(Run("", "--launcher"), 2) << "a release build refuses it";
        return;
    }
    fs::create_directories(_dir / "save");
    std::ofstream(_dir / "save" / "preferences.json")
        << R"({"DebugLauncher.LastEventSettingsId": {"type": "string", "value": "ev01_settings"}})";
    ASSERT_EQ(Run("timeout 240", "--launcher --headless --seconds 30 --tap 397,342@2 " + SaveDirArg()), 0) << Output();
    const std::string log = ReadText(_dir / "save" / "cindervale.log");
    EXPECT_NE(log.find("Scripted tap at 397.000000,342.000000"), std::string::npos) << log;
    EXPECT_NE(log.find("sceneName: Level_ev01"), std::string::npos) << "the event world's level" << log;
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;

    // In a window the same tap leaves the launcher for the event world.
    if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    const fs::path shot = _dir / "event.png";
    ASSERT_EQ(Run(UnderXvfb() + "timeout 240",
                  "--launcher --window --seconds 30 --tap 397,342@2 " + SaveDirArg() + " --screenshot " + Quoted(shot)),
              0)
        << Output();
    EXPECT_NE(ReadText(_dir / "save" / "cindervale.log").find("sceneName: Level_ev01"), std::string::npos);
    const Screenshot image = Screenshot::Load(shot);
    ASSERT_GT(image.w, 0) << IMG_GetError();
    // The launcher's sections (#283046) are gone.
    int launcher = 0;
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) launcher += image.At(x, y) == 0x283046 ? 1 : 0;
    EXPECT_LT(launcher, image.w * image.h / 50);
}

// The plot-point sample starts on the reference sample without an error, its saves apart.
TEST_F(AppRun, ThePlotPointSampleRunsApartFromTheGame) {
    if constexpr (!Brasswick::Core::DevelopmentBuild::BuiltIn) {
        EXPECT_EQ(Run("", "--plot-point-sample"), 2) << "a release build refuses it";
        return;
    }
    ASSERT_EQ(Run("timeout 120", "--plot-point-sample --headless --seconds 3 " + SaveDirArg()), 0) << Output();
    const std::string log = ReadText(_dir / "save" / "plot-point-sample" / "cindervale.log");
    EXPECT_NE(log.find("saves \"" + (_dir / "save" / "plot-point-sample").string()), std::string::npos) << log;
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[Exception]"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(_dir / "save" / "preferences.json")) << "the game's preferences are not touched";
}

TEST_F(AppRun, HeadlessRunsExitCleanly) {
    EXPECT_EQ(Run("", "--headless --seconds 0.2 " + SaveDirArg()), 0) << Output();

    EXPECT_EQ(Run("", "--headless --seconds 0.2 " + SaveDirArg() + " --screenshot " + Quoted(_dir / "x.png")), 0)
        << Output();
    EXPECT_NE(Output().find("Screenshots need a window"), std::string::npos) << Output();
    EXPECT_FALSE(fs::exists(_dir / "x.png"));

    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY", "--seconds 0.2 " + SaveDirArg()), 0) << Output();
    const std::string out = Output();
    const auto first = out.find("running headless");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("running headless", first + 1), std::string::npos) << "said once";
}

// The local profile's id is the player's login credential on the simulator: no line of the log
// holds it, not even analytics' first one, which names the player by a logging id of its own.
TEST_F(AppRun, TheProfileIdNeverReachesTheLog) {
    struct Case {
        const char* name;
        std::string profileArg;
    } cases[] = {{"made and kept", ""}, {"--profile", "--profile tester-profile-417"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(_dir / "save");
        ASSERT_EQ(Run("timeout 180", "--headless --seconds 3 " + c.profileArg + " " + SaveDirArg()), 0) << Output();
        std::string id = "tester-profile-417";
        if (c.profileArg.empty()) {
            const std::string prefs = ReadText(_dir / "save" / "preferences.json");
            std::smatch kept;
            ASSERT_TRUE(std::regex_search(prefs, kept, std::regex(R"re("VantoraLocalProfileId"\s*:\s*\{[^}]*"value"\s*:\s*"([^"]+)")re")))
                << prefs;
            id = kept[1];
        }
        const std::string log = ReadText(_dir / "save" / "cindervale.log");
        EXPECT_NE(log.find("[Analytics] Local session"), std::string::npos) << log;
        EXPECT_EQ(log.find(id), std::string::npos) << log;
    }
}

TEST_F(AppRun, ZeroSecondsQuitsAfterTheFirstFrame) {
    // A tap due at 0 is sent in the first frame, so its log line shows that frame ran. timeout
    // turns a run that never quits into a failure (124) instead of a hung suite.
    ASSERT_EQ(Run("timeout 120", "--headless --seconds 0 --tap 1,1@0 " + SaveDirArg()), 0) << Output();
    const std::string log = ReadText(_dir / "save" / "cindervale.log");
    EXPECT_NE(log.find("Scripted tap at"), std::string::npos) << log;
}

TEST_F(AppRun, TermSignalQuitsThroughTheNormalPath) {
    // The signal goes only once the app has written its first log line (its handlers are
    // installed before that), so a slow start under the sanitizers cannot race it. The wait
    // for that line is bounded; the app's own exit code comes back: 0 only if it quit cleanly.
    // A supervisor may send SIGTERM twice (timeout sends it to the process and to its group):
    // one sent while the first one's quit runs still leaves one clean quit.
    const std::string secondWhileQuitting = "i=0; while ! grep -q 'Quit signal received' " +
                                            Quoted(_dir / "save" / "cindervale.log") +
                                            " && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; kill -TERM $pid";
    struct Case {
        const char* signal;
        std::string kill;
    } cases[] = {{"TERM", "kill -TERM $pid"},
                 {"INT", "kill -INT $pid"},
                 {"TERM twice", "kill -TERM $pid; " + secondWhileQuitting}};
    for (const Case& c : cases) {
        fs::remove_all(_dir / "save");
        const std::string log = Quoted(_dir / "save" / "cindervale.log");
        const std::string script = Quoted(TestSupport::AppPath()) + " --headless --seconds 60 " + SaveDirArg() + " > " +
                                   Quoted(_dir / "out.txt") + " 2>&1 & pid=$!; i=0; while [ ! -s " + log +
                                   " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; " + c.kill + "; wait $pid";
        const int status = std::system(script.c_str());
        ASSERT_TRUE(status != -1 && WIFEXITED(status)) << c.signal;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.signal << ": " << Output();
    }
}

TEST_F(AppRun, CommandLineAnswers) {
    EXPECT_EQ(Run("", "--version"), 0);
    EXPECT_EQ(Output(), std::string("cindervale ") + Version() + "\n");
    EXPECT_EQ(Run("", "--help"), 0);
    EXPECT_NE(Output().find("--screenshot"), std::string::npos);
    EXPECT_EQ(Run("", "--no-such-option"), 2);
    EXPECT_NE(Output().find("unknown option '--no-such-option'"), std::string::npos) << Output();
    EXPECT_NE(Output().find("Usage: cindervale"), std::string::npos) << Output();
    EXPECT_EQ(Run("", "--seconds soon"), 2);
}

} // namespace

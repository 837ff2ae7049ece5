// The game as the cindervale executable starts it, headless on the backend simulator and the
// shipped archives: the boot's steps in the log, preferences kept per platform profile
// (--profile), a French locale with a French term file booting in French, and starts that
// cannot go on (no data, a broken boot scene, no backend settings) ending with exit code 1 and
// the reason in the log.
#include "engine/platform/VantoraSdk.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using TestSupport::Quoted;
using TestSupport::ReadText;

class GameRun : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::temp_directory_path() / ("cindervale-game-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Runs the app headless for `seconds` with its own save folder; answers its exit code.
    // A run that never quits ends as 124 through timeout instead of hanging the suite.
    int RunGame(const std::string& save, const std::string& args, double seconds = 5,
                const std::string& environment = "LC_ALL= LC_MESSAGES= LANG=C") {
        const std::string command = "env " + environment + " timeout 300 " + Quoted(TestSupport::AppPath()) +
                                    " --headless --seconds " + std::to_string(seconds) + " --save-dir " +
                                    Quoted(_dir / save) + " " + args + " > " + Quoted(_dir / (save + ".out")) +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
    std::string Log(const std::string& save) const { return ReadText(_dir / save / "cindervale.log"); }
    std::string Output(const std::string& save) const { return ReadText(_dir / (save + ".out")); }
    nlohmann::json Preferences(const std::string& save) const {
        return nlohmann::json::parse(ReadText(_dir / save / "preferences.json"), nullptr, false);
    }

    // A copy of the repository's data with one more term file: French texts of the boot's steps.
    // A copy, not links: the resource reader refuses links out of its folder.
    fs::path FrenchData() const {
        const fs::path data = _dir / "data";
        fs::copy(TestSupport::SourceDir() / "data", data, fs::copy_options::recursive);
        std::ofstream(data / "Localization" / "fr.json") << R"({
            "languages": [{"code": "fr", "name": "French", "rightToLeft": false}],
            "terms": {
              "TXT_SYNCING_SERVER": {"fr": "Synchronisation avec le serveur..."},
              "TXT_FETCHING_DATABASE": {"fr": "Récupération des données..."},
              "TXT_BUILDING_IMAGE_DB": {"fr": "Préparation des images..."},
              "TXT_LOADING_GAMEPLAY": {"fr": "Chargement du jeu..."}
            }})";
        return data;
    }

    // A copy of the repository's data, edited.
    fs::path DataCopy(const std::string& name, const std::function<void(const fs::path&)>& edit) const {
        const fs::path data = _dir / name;
        fs::copy(TestSupport::SourceDir() / "data", data, fs::copy_options::recursive);
        edit(data);
        return data;
    }

    // The lines of `log` containing `part`, in order.
    static std::vector<std::string> Lines(const std::string& log, const std::string& part) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < log.size()) {
            size_t end = log.find('\n', start);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(start, end - start);
            if (line.find(part) != std::string::npos) lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    fs::path _dir;
};

TEST_F(GameRun, AHeadlessRunLogsTheBootStepsInOrderAndExitsCleanly) {
    // Long enough for the sanitized boot on a busy machine; the run ends at its time either way.
    ASSERT_EQ(RunGame("save", "", 20), 0) << Output("save");
    const std::string log = Log("save");
    const std::vector<std::string> expected = {"VantoraService_InitializeVantora", "UIService_PreLoadViews",
                                               "BackendClientService_Login", "UserService_InitializeUser",
                                               "AssetBundleService_InitializeBundles", "Async_Initialize",
                                               "TicworkService_Initialize", "TicworkService_LoadGameplay",
                                               "Boot complete"};
    const std::vector<std::string> steps = Lines(log, "[MainGameInstaller][Run] ");
    ASSERT_EQ(steps.size(), expected.size()) << log;
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NE(steps[i].find(expected[i]), std::string::npos) << steps[i];
    EXPECT_EQ(Lines(log, "[Loading] Bar Reset, Server").size(), 1u);
    EXPECT_EQ(Lines(log, "[MainGameInstaller][Status] ").size(), 3u) << log;
    EXPECT_TRUE(Lines(log, "EXCEPTION").empty()) << log;
    // When the game became playable, and that the start-up's pages went back once it had.
    const std::vector<std::string> playable = Lines(log, "[MainGameInstaller] Playable ");
    ASSERT_EQ(playable.size(), 1u) << log;
    EXPECT_TRUE(std::regex_search(playable[0], std::regex(R"(Playable [1-9][0-9]* ms after the first frame$)"))) << playable[0];
    EXPECT_EQ(Lines(log, "[MainGameInstaller] Start-up pages released: resident ").size(), 1u) << log;
    // Offline, the built-in simulator lists the live event its schedule holds.
    const std::vector<std::string> events = Lines(log, "[HalvixClientApiSimulator] Live event ");
    ASSERT_EQ(events.size(), 1u) << log;
    EXPECT_NE(events[0].find("\"Ember Rush\" (settings ev01_settings)"), std::string::npos) << events[0];
}

TEST_F(GameRun, EachProfileKeepsItsOwnPreferences) {
    // A language picked in game is kept per profile, under a key ending in the profile's id.
    const fs::path data = FrenchData();
    fs::create_directories(_dir / "save");
    std::ofstream(_dir / "save" / "preferences.json")
        << R"({"OVERRIDE_LANGUAGE_other": {"type": "string", "value": "fr"}})";

    ASSERT_EQ(RunGame("save", "--data-dir " + Quoted(data) + " --profile other"), 0) << Output("save");
    // Named by its logging id: the profile id is the login credential.
    EXPECT_NE(Log("save").find("Platform profile " + Engine::VantoraSdk::LoggingIdFor("other") + " (--profile)"),
              std::string::npos)
        << Log("save");
    EXPECT_EQ(Lines(Log("save"), "Language fr").size(), 1u) << "the other profile's language";
    EXPECT_EQ(Lines(Log("save"), "[MainGameInstaller][Status] Chargement du jeu...").size(), 1u) << Log("save");

    // The log file is appended to: the second run's lines follow the first's.
    const size_t firstRun = Log("save").size();
    ASSERT_EQ(RunGame("save", "--data-dir " + Quoted(data)), 0) << Output("save");
    const std::string second = Log("save").substr(firstRun);
    EXPECT_EQ(second.find("Language fr"), std::string::npos) << "the device's own profile has no override";
    EXPECT_NE(second.find("[MainGameInstaller][Status] Loading the game..."), std::string::npos) << second;
    const nlohmann::json prefs = Preferences("save");
    ASSERT_TRUE(prefs.is_object());
    ASSERT_TRUE(prefs.contains("VantoraLocalProfileId")) << "the device's own profile, made once and kept";
    EXPECT_NE(prefs["VantoraLocalProfileId"]["value"].get<std::string>(), "other");
    EXPECT_EQ(prefs["OVERRIDE_LANGUAGE_other"]["value"].get<std::string>(), "fr") << "kept for the other profile";
}

TEST_F(GameRun, AFrenchLocaleWithAFrenchTermFileBootsInFrench) {
    const fs::path data = FrenchData();
    ASSERT_EQ(RunGame("save", "--data-dir " + Quoted(data), 5, "LC_ALL= LC_MESSAGES= LANG=fr_FR.UTF-8"), 0)
        << Output("save");
    const std::string log = Log("save");
    EXPECT_EQ(Lines(log, "Language ").size(), 1u) << log;
    EXPECT_NE(log.find("Language fr"), std::string::npos) << log;
    const std::vector<std::string> statuses = Lines(log, "[MainGameInstaller][Status] ");
    ASSERT_EQ(statuses.size(), 3u) << log;
    EXPECT_NE(statuses[0].find("Récupération des données..."), std::string::npos);
    EXPECT_NE(statuses[1].find("Préparation des images..."), std::string::npos);
    EXPECT_NE(statuses[2].find("Chargement du jeu..."), std::string::npos);

    // The same data in English with a plain locale.
    ASSERT_EQ(RunGame("plain", "--data-dir " + Quoted(data), 5), 0) << Output("plain");
    EXPECT_EQ(Log("plain").find("Language fr"), std::string::npos);
    EXPECT_NE(Log("plain").find("[MainGameInstaller][Status] Fetching data..."), std::string::npos);
}

TEST_F(GameRun, AStartThatCannotGoOnEndsWithExitCodeOneAndSaysWhy) {
    const fs::path empty = _dir / "empty";
    fs::create_directories(empty);
    const fs::path brokenBoot = DataCopy("broken-boot", [](const fs::path& data) {
        const fs::path scene = data / "Resources" / "Scenes" / "Boot.json";
        const std::string text = ReadText(scene);
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
    });
    struct Case {
        const char* name;
        fs::path data;
        std::string says;
    } cases[] = {
        {"empty", empty,
         "The data folder \"" + empty.string() + "\" has no start scene Resources/Scenes/Splash.json: the game cannot start"},
        {"missing", _dir / "missing",
         "The data folder \"" + (_dir / "missing").string() + "\" does not exist: the game cannot start"},
        {"broken-boot", brokenBoot, "[SplashViewBase] The scene \"Boot\" did not load: the game cannot start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // It ends by itself, long before its time.
        const std::string save = std::string("save-") + c.name;
        EXPECT_EQ(RunGame(save, "--data-dir " + Quoted(c.data), 120), 1) << Output(save);
        EXPECT_NE(Output(save).find(c.says), std::string::npos) << Output(save);
    }
    EXPECT_NE(Output("save-broken-boot").find("Scenes/Boot.json"), std::string::npos) << "the broken file is named";
}

TEST_F(GameRun, WithoutBackendSettingsTheBootEndsInADialogWhoseTapQuitsWithExitCodeOne) {
    const fs::path data = DataCopy("no-settings", [](const fs::path& copy) { fs::remove(copy / "Resources" / "HalvixEnv.json"); });
    // Taps on the dialog's OK button (540x960: the card's button centre) every half second; the
    // first after the dialog is up quits.
    std::string taps;
    constexpr int kTaps = 120;
    for (int i = 1; i <= kTaps; ++i) taps += " --tap 270,590@" + std::to_string(i * 0.5);
    EXPECT_EQ(RunGame("save", "--data-dir " + Quoted(data) + taps, 90), 1) << Output("save");
    const std::string log = Log("save");
    EXPECT_NE(log.find("[BackendSettings] The backend settings did not load: the resource \"HalvixEnv\" "
                       "(Resources/HalvixEnv.json) is missing or does not load"),
              std::string::npos)
        << log;
    EXPECT_LT(Lines(log, "Scripted tap at").size(), static_cast<size_t>(kTaps)) << "a tap quit the game";
    EXPECT_TRUE(Lines(log, "Boot complete").empty());
}

} // namespace

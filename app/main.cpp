// The cindervale executable: parses the command line, opens a window (or runs
// headless), starts the scene and runs the frame loop until quit.
#include "app/AppOptions.h"
#include "app/DayLoopBot.h"
#include "app/DeveloperStarts.h"
#include "backend/BackendClientService.h"
#include "backend/SimulatedUserProgress.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "samples/DemoScene.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/assets/DataAsset.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/Application.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SocialPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/VantoraSdk.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/UiInput.h"
#include "engine/core/Version.h"
#include "engine/text/Localization.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace App {
namespace fs = std::filesystem;

// What a run has to work with once the platform is up.
struct RunContext {
    const AppOptions& options;
    std::string dataDir;
    std::string saveDir;
    bool headless = true;
};

// Called once before the first frame; the game's start-up goes here.
using StartScene = std::function<void(const RunContext&)>;

namespace {

volatile std::sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int) { quitSignal = 1; }

// SIGINT and SIGTERM only set a flag; the frame loop turns it into a normal quit.
// SIGINT with SA_RESETHAND: a second Ctrl-C kills a run that does not stop. SIGTERM keeps its
// handler: supervisors (timeout, service managers) send it to the process and to its group at
// once, and a second one must not kill the quit that the first began.
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

std::shared_ptr<Engine::IPlatform> OpenPlatform(const AppOptions& options, const std::string& dataDir) {
    if (options.display == DisplayMode::Headless) return std::make_shared<Engine::HeadlessPlatform>();
    if (!Engine::SdlPlatform::DisplayAvailable()) {
        Engine::Log::Warning("No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless");
        return std::make_shared<Engine::HeadlessPlatform>();
    }
    Engine::WindowOptions window;
    window.dataDirectory = dataDir;
    std::string error;
    auto sdl = Engine::SdlPlatform::Create(window, &error);
    if (!sdl) {
        Engine::Log::Warning(error + ": running headless");
        return std::make_shared<Engine::HeadlessPlatform>();
    }
    const auto size = sdl->WindowSize();
    Engine::Log::Info("Window " + std::to_string(static_cast<int>(size.x)) + "x" +
                      std::to_string(static_cast<int>(size.y)) + " (" + sdl->RendererName() + " renderer)");
    return sdl;
}

// Injects the scripted taps, each in the first frame at or after its time; the
// poller goes once the last one is sent.
void ScheduleTaps(const std::vector<ScriptedTap>& taps) {
    if (taps.empty()) return;
    Engine::MainThread::AddPoller([taps, next = std::size_t{0}]() mutable {
        while (next < taps.size() && Engine::Time::unscaledTime() >= taps[next].seconds) {
            const ScriptedTap& tap = taps[next++];
            Engine::UiInput::Tap(Engine::UiInput::WindowToScreen({tap.x, tap.y}));
            Engine::Log::Info("Scripted tap at " + std::to_string(tap.x) + "," + std::to_string(tap.y));
        }
        return next == taps.size();
    });
}

} // namespace

// The engine demo: a canvas over a world sprite; its button changes the label.
void StartDemoScene(const RunContext&) {
    if (!Samples::DemoScene::Load()) Engine::Log::Error("The demo scene did not load");
}

// The game: the splash scene loads the boot scene, whose installer builds the services and
// boots into the first stage. A data folder without the splash scene (missing, empty, or not the
// game's) gives nothing to run: said once, and the run ends at once with exit code 1.
void StartGame(const RunContext& context) {
    constexpr const char* splash = "Splash";
    if (!Engine::SceneManager::IsRegistered(splash)) {
        std::error_code ec;
        const bool exists = fs::is_directory(context.dataDir, ec);
        Engine::Log::Error("The data folder \"" + context.dataDir + "\" " +
                           (exists ? std::string("has no start scene Resources/Scenes/") + splash + ".json"
                                   : std::string("does not exist")) +
                           ": the game cannot start (--data-dir names the data folder)");
        Engine::Application::SetExitCode(1);
        Engine::Runtime::Instance().RequestQuit();
        return;
    }
    Engine::SceneManager::LoadScene(splash);
}

// The idle framework's reference front-end: its scene holds the plain framework, the sample
// content and the canvas panels; nothing of the game is started.
void StartReferenceFrontEnd(const RunContext&) { Engine::SceneManager::LoadScene("ReferenceFrontEnd"); }

// The developer tools' starts: their options parse only in a development build
// (AppOptions), and only such a build carries them.
void StartLauncher(const RunContext&) {
    if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) Developer::StartLauncher();
}
void StartPlotPointSample(const RunContext&) {
    if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) Developer::StartPlotPointSample();
}
void StartCutscenePreview(const RunContext& context) {
    if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) Developer::StartCutscenePreview(context.options.cutscene);
}

// The bot plays day 2 into day 3, quits (the simulated backend keeps what the game sent) and
// starts again; the simulated account's user data are then written to `path` as a snapshot.
bool WriteDayThreeSnapshot(DayLoopBot& bot, const std::string& path) {
    if (!bot.PlayOnToNextDay() || !bot.RestartAfter(0)) {
        std::printf("Bot failed at %s\n", bot.Failure().c_str());
        return false;
    }
    using Brasswick::Core::Halvix::SimulatedUserProgress;
    const std::map<std::string, std::string> progress =
        SimulatedUserProgress::Load(Engine::Preferences::Default(), SimulatedUserProgress::AccountPrefix());
    std::string error;
    if (progress.empty() || !Engine::Files::WriteAllTextAtomic(path, Engine::Json::Value(progress).dump(2) + "\n", &error)) {
        std::fprintf(stderr, "Bot: the snapshot %s was not written: %s\n", path.c_str(),
                     progress.empty() ? "the simulated account holds nothing" : error.c_str());
        return false;
    }
    std::printf("Bot: day 3 written to %s (%zu keys)\n", path.c_str(), progress.size());
    return true;
}

// Ends the process at once by SIGKILL: no quit hook, no flush, nothing written on the way out.
[[noreturn]] void Kill() {
    // On the stepped clock game time runs far ahead of the wall clock, so the local save's writer
    // thread trails by many flushes of game time. A real kill lands in real time, where the write
    // handed over at the last flush has long reached the disk: the writes already handed over
    // finish first (nothing new is saved), then the process dies.
    if (auto backend = Brasswick::Core::DiContainer::Resolve<Brasswick::Core::Backend::BackendClientService>(false))
        backend->WaitForLocalSave();
    std::fflush(stdout);
    std::fflush(stderr);
    std::raise(SIGKILL);
    std::abort();
}

// The day-loop bot on the stepped clock: each step's outcome on stdout, a PNG of each key moment
// in the screenshots folder (window only). Answers the exit code: 0 when every step passed.
// With --bot-until the game runs on after that step until a quit, and the player's state at
// that moment is printed ("Bot: state {...}").
int RunBot(const RunContext& context) {
    const AppOptions& options = context.options;
    const bool shots = !options.screenshotsDir.empty() && !context.headless;
    if (shots) {
        std::error_code ec;
        fs::create_directories(options.screenshotsDir, ec);
    }
    int moments = 0;
    bool shotsWritten = true;
    DayLoopBot::Settings settings;
    settings.onStepPassed = [](const std::string& step) {
        std::printf("Bot: %s passed\n", step.c_str());
        std::fflush(stdout);
    };
    settings.onKeyMoment = [&](const std::string& moment) {
        if (!shots) return;
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d_", ++moments);
        const std::string path = (fs::path(options.screenshotsDir) / (prefix + moment + ".png")).string();
        if (Engine::CaptureFrame(Engine::RenderDevice::Current(), path)) {
            Engine::Log::Info("Screenshot written to " + path);
        } else {
            shotsWritten = false;
            std::fprintf(stderr, "Bot: the screenshot %s could not be written\n", path.c_str());
        }
    };
    DayLoopBot bot(settings);
    const bool passed = bot.Run(options.botUntil);
    if (!passed) {
        std::printf("Bot failed at %s\n", bot.Failure().c_str());
        return 1;
    }
    if (!options.botUntil.empty()) {
        // The player plays on from there until they quit; 0 seconds: they quit at once.
        if (options.seconds.value_or(1) > 0) Engine::Runtime::Instance().RunRealTime(options.seconds.value_or(0));
        std::printf("Bot: state %s\n", bot.State().dump().c_str());
        std::fflush(stdout);
        return 0;
    }
    std::printf("Bot: every step passed\n");
    if (!options.botSnapshot.empty() && !WriteDayThreeSnapshot(bot, options.botSnapshot)) return 1;
    return shotsWritten ? 0 : 1;
}

int RunApp(const AppOptions& options, const StartScene& start) {
    InstallQuitSignals();
    Engine::Paths::SetDataRoot(options.dataDir);
    Engine::Paths::SetPersistentDataPath(options.saveDir);
    // The reference front-end keeps its saves and preferences apart, so the game's are never touched.
    if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) {
        if (options.plotPointSample) Developer::UsePlotPointSampleFolder();
    }
    if (options.reference) {
        const fs::path apart = Engine::Paths::PersistentDataPath() / "reference";
        std::error_code ec;
        fs::create_directories(apart, ec);
        Engine::Paths::SetPersistentDataPath(apart.string());
    }
    RunContext context{options, Engine::Paths::DataRoot().string(), Engine::Paths::PersistentDataPath().string()};
    if (std::error_code ec; fs::is_directory(context.saveDir, ec)) {
        Engine::Log::SetFilePath((fs::path(context.saveDir) / "cindervale.log").string());
    }
    // The in-game debug console of development builds keeps the log from here on.
    if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) Engine::DebugConsole::Active().Install();
    Engine::Log::Info(std::string("cindervale ") + Engine::Version() + ", data \"" + context.dataDir + "\", saves \"" +
                      context.saveDir + "\"");

    // JSON scenes under data/Resources/Scenes become loadable by name.
    Engine::SceneLoader::RegisterAll();
    // The term files: every text the screens show.
    if (!Engine::LocalizationManager::Instance().LoadFromFolder(Engine::Paths::DataRoot() / "Localization"))
        Engine::Log::Error("The term files in " + (Engine::Paths::DataRoot() / "Localization").string() +
                           " could not be loaded: screens show term keys");
    // The language the profile's locale (or the player) picks: said in the log.
    Engine::LocalizationManager::Instance().AddLanguageChangedListener([] {
        Engine::Log::Info("Language " + Engine::LocalizationManager::Instance().CurrentLanguage());
    });
    // The profile the platform stand-in reports once the profile service registers.
    Engine::VantoraSdk::SetLocalProfileId(options.profile);
    // The id itself is the login credential: the log names the profile by its logging id.
    if (!options.profile.empty())
        Engine::Log::Info("Platform profile " + Engine::VantoraSdk::LoggingIdFor(options.profile) + " (--profile)");
    // The local game-services platform signs its player in when it starts.
    Engine::SocialPlatform::Active().SetSignInAtStart(true);
    // Rewarded videos are simulated.
    Engine::AdSimulator::Active().SetOutcome(
        Engine::AdSimulator::ParseOutcome(options.adOutcome).value_or(Engine::AdSimulator::Outcome::Completed));
    Engine::AdSimulator::Active().SetSeconds(options.adSeconds);
    if (options.adOutcome != "completed" || options.adSeconds > 0)
        Engine::Log::Info("Simulated advertisements: " + options.adOutcome + " after " +
                          std::to_string(options.adSeconds) + " s");

    auto platform = OpenPlatform(options, context.dataDir);
    context.headless = platform->IsHeadless();
    if (context.headless && !options.screenshotPath.empty()) {
        std::fprintf(stderr, "Screenshots need a window: %s is not written\n", options.screenshotPath.c_str());
    }
    if (context.headless && !options.screenshotsDir.empty()) {
        std::fprintf(stderr, "Screenshots need a window: none is written to %s\n", options.screenshotsDir.c_str());
    }

    auto& runtime = Engine::Runtime::Instance();
    // The bot steps the frame loop itself: its time is the stepped clock's.
    if (options.bot) runtime.UseSteppedClock();
    else runtime.UseSystemClock();
    runtime.SetPlatform(platform);
    Engine::MainThread::AddPoller([] {
        static bool said = false;
        if (quitSignal) {
            if (!said) Engine::Log::Info("Quit signal received: quitting");
            said = true;
            Engine::Runtime::Instance().RequestQuit();
        }
        return false;
    });
    int exitCode = 0;
    if (options.bot) {
        exitCode = RunBot(context);
        // A failure of the game itself (a start-up that could not go on) also counts.
        if (exitCode == 0) exitCode = runtime.ExitCode();
    } else {
        if (start) start(context);
        ScheduleTaps(options.taps);
        if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) {
            if (options.debugTools) Developer::OpenDebugToolsWhenPlayable();
        }

        // The runtime's limit of 0 means none; here 0 seconds is one frame, for checks of start-up.
        if (options.seconds == 0.0) {
            Engine::MainThread::AddPoller([] {
                Engine::Runtime::Instance().RequestQuit();
                return true;
            });
        }
        exitCode = runtime.RunRealTime(options.seconds.value_or(0));
    }
    if (options.killAtEnd) Kill();
    if (!context.headless && !options.screenshotPath.empty()) {
        if (Engine::CaptureFrame(Engine::RenderDevice::Current(), options.screenshotPath)) {
            Engine::Log::Info("Screenshot written to " + options.screenshotPath);
        } else if (exitCode == 0) {
            exitCode = 1;
        }
    }

    // Analytics lines recorded in the last frame.
    Engine::AnalyticsSdk::Active().Flush();
    Engine::RenderDevice::ClearFrameDrawers();
    runtime.Shutdown();
    Engine::Preferences::Default().Save();
    Engine::Template::ClearCache();
    Engine::DataAsset::ClearCache();
    runtime.SetPlatform(nullptr);
    platform.reset(); // closes the window
    Engine::Log::SetFilePath("");
    return exitCode;
}

} // namespace App

int main(int argc, char** argv) {
    const auto parsed = App::ParseAppOptions(argc, argv);
    if (!parsed.Ok()) {
        std::fprintf(stderr, "cindervale: %s\n%s", parsed.error.c_str(), App::AppUsage().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(App::AppUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("cindervale %s\n", Engine::Version());
        return 0;
    }
    App::StartScene start = parsed.options.demo                ? App::StartScene(App::StartDemoScene)
                            : !parsed.options.cutscene.empty() ? App::StartScene(App::StartCutscenePreview)
                            : parsed.options.reference         ? App::StartScene(App::StartReferenceFrontEnd)
                            : parsed.options.plotPointSample   ? App::StartScene(App::StartPlotPointSample)
                            : parsed.options.launcher          ? App::StartScene(App::StartLauncher)
                                                               : App::StartScene(App::StartGame);
    return App::RunApp(parsed.options, start);
}

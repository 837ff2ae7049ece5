#pragma once
// The command line of the cindervale executable.
#include <optional>
#include <string>
#include <vector>

namespace App {

enum class DisplayMode {
    Auto,     // a window when a display is there, headless otherwise
    Headless,
    Window,
};

// A scripted tap: window pixels (origin top left, y down, as a screenshot reads)
// at a time since start-up.
struct ScriptedTap {
    float x = 0;
    float y = 0;
    double seconds = 0;

    friend bool operator==(const ScriptedTap&, const ScriptedTap&) = default;
};

struct AppOptions {
    bool help = false;
    bool version = false;
    DisplayMode display = DisplayMode::Auto;
    // Run this long, then quit (0: after the first frame); none runs until quit.
    std::optional<double> seconds;
    // Empty: the defaults (data/ beside the executable; the user's data folder).
    std::string dataDir;
    std::string saveDir;
    // Written at exit from the last frame; empty: none.
    std::string screenshotPath;
    // Play the first day into the second with the day-loop bot on the stepped clock, then exit:
    // 0 when every step passed, 1 with the failing step.
    bool bot = false;
    // With the bot: the last step it plays (a name of DayLoopBot::Steps()); the game then runs on,
    // on the stepped clock, until a quit (--seconds of stepped time, a signal, the window's
    // close), and the player's state is printed at the end. Empty: every step, then exit.
    std::string botUntil;
    // End the run by SIGKILL, as a crash or the system would end it, instead of quitting.
    bool killAtEnd = false;
    // The folder the bot writes a PNG into at each key moment (window only); empty: none.
    std::string screenshotsDir;
    // With the bot: after its steps it plays day 2 into day 3 and writes the simulated backend's
    // user data there to this file, in the form of the snapshots in Resources/UserData; empty: none.
    std::string botSnapshot;
    // Start the engine demo scene instead of the title screen.
    bool demo = false;
    // Preview this cut-scene graph (an asset of "nis_activation") instead of starting the game.
    std::string cutscene;
    // Start the idle framework's reference front-end on its sample instead of the game; the
    // framework's saves and the preferences then live under "<save dir>/reference/".
    bool reference = false;
    // Open the developer overlay once the game is playable (development builds only).
    bool debugTools = false;
    // Start the developer launcher instead of the splash scene (development builds only).
    bool launcher = false;
    // Start the plot-point sample on the reference front-end's sample (development builds only);
    // its saves, preferences and log live under "<save dir>/plot-point-sample/".
    bool plotPointSample = false;
    // Injected in order, each in the first frame at or after its time.
    std::vector<ScriptedTap> taps;
    // The platform profile id to play as; empty: the device's own (made once, kept).
    std::string profile;
    // How simulated rewarded videos end: "completed", "abandoned" or "failed".
    std::string adOutcome = "completed";
    // How long a simulated rewarded video shows its card; 0: it ends inside the request.
    double adSeconds = 0;

    friend bool operator==(const AppOptions&, const AppOptions&) = default;
};

struct AppOptionsResult {
    AppOptions options;
    // Empty when the command line is valid.
    std::string error;
    bool Ok() const { return error.empty(); }
};

// argv[0] is the program name and is skipped. Values follow as the next
// argument or after '=' ("--seconds 5", "--seconds=5").
AppOptionsResult ParseAppOptions(int argc, const char* const* argv);

std::string AppUsage();

} // namespace App

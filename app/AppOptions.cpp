/*
 * Turns the command line into an AppOptions record and holds the help text that names the same
 * options. ParseAppOptions walks the arguments once, from left to right. Small lambdas fetch
 * values and report misuse through one shared error string, and the number and tap parsers refuse
 * text they cannot read to its end. Rules that span several options run after the walk, so the
 * order of options on the command line does not matter to them. The first error ends the parse,
 * and the options gathered up to then are returned with it, so Ok() has to be asked before they
 * are used.
 */
#include "app/AppOptions.h"

#include "app/DayLoopBot.h"
#include "kernel/DevelopmentBuild.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace App {
namespace {

// The text must be a number to its last character: from_chars stops at the first character it
// cannot use, so "5s" leaves ptr short of the end and is refused. It also reads "inf" and "nan",
// which isfinite turns away. On a refused value such as "-5", out may already be overwritten, so
// callers pass a local.
bool ParseSeconds(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

// The same rules as ParseSeconds in single precision: "1e39" is a valid double but exceeds a
// float's range, so from_chars reports an error here.
bool ParseFloat(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0;
}

// "X,Y@SECONDS"
bool ParseTap(std::string_view text, ScriptedTap& out) {
    // Both searches find the first occurrence, and "5@1,2" fails because its '@' precedes the
    // comma. In "120,40.5@3" the comma is at 3 and the '@' at 8, so x is "120", y is the 8 - 3 - 1
    // = 4 characters "40.5", and the time is "3".
    const auto comma = text.find(',');
    const auto at = text.find('@');
    if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return false;
    // An empty piece or a second comma fails inside the number parsers, so no extra test is needed
    // for them. A failure can leave out half filled.
    return ParseFloat(text.substr(0, comma), out.x) && ParseFloat(text.substr(comma + 1, at - comma - 1), out.y) &&
           ParseSeconds(text.substr(at + 1), out.seconds);
}

} // namespace

// An option added to ParseAppOptions needs its line here by hand, since nothing ties the two
// together.
std::string AppUsage() {
    // The developer tools' options exist only in a development build.
    const std::string developer =
        Brasswick::Core::DevelopmentBuild::BuiltIn
            ? "  --debug-tools      open the developer overlay once the game is playable\n"
              "  --launcher         start the developer launcher (definition, event, snapshot) before the game\n"
              "  --plot-point-sample  start the plot-point sample on the reference front-end's sample\n"
              "  --cutscene NAME    preview the cut-scene graph NAME over the sample content\n"
            : "";
    return "Usage: cindervale [options]\n"
           "  --help             show this help and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run without a window\n"
           "  --window           run in a window (falls back to headless without a display)\n"
           "  --seconds N        run N seconds, then quit (0: after the first frame)\n"
           "  --data-dir DIR     designer data folder (default: data/ beside the executable)\n"
           "  --save-dir DIR     folder for saves, preferences and the log\n"
           "  --screenshot FILE  write the last frame to a PNG file at exit (window only)\n"
           "  --bot              play day 1 into day 2 with the day-loop bot, then exit (0: every step passed)\n"
           "  --bot-until STEP   with --bot, stop after STEP, play on until quit (or --seconds of\n"
           "                     stepped time) and print the player's state\n"
           "  --kill-at-end      end the run by SIGKILL instead of quitting (a killed game)\n"
           "  --screenshots DIR  with --bot, a PNG of each key moment in DIR (window only)\n"
           "  --bot-snapshot FILE  with --bot, play on into day 3 and write the saved progress to FILE\n"
           "  --demo             start the engine demo scene\n"
           "  --reference        start the idle framework's reference front-end on its own sample\n"
           "                     (its saves go under the save folder's reference/)\n"
           "  --tap X,Y@SECONDS  tap window pixel X,Y (y down) SECONDS after start; may repeat\n"
           "  --profile ID       play as platform profile ID (own preferences and saves)\n"
           "  --ad-outcome OUTCOME  how simulated videos end: completed (default), abandoned or failed\n"
           "  --ad-seconds N     show simulated videos for N seconds first (default 0: at once)\n" +
           developer;
}

// A repeated option overwrites its earlier value, except that taps add up in the order given.
AppOptionsResult ParseAppOptions(int argc, const char* const* argv) {
    AppOptionsResult result;
    AppOptions& o = result.options;
    // Kept apart from o.display until the loop ends, so that giving both is noticed whichever came
    // first.
    bool sawHeadless = false, sawWindow = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty argument, which matches no option and ends as an
        // unexpected argument.
        const std::string_view arg = argv[i] ? argv[i] : "";
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=', so "--save-dir=a=b" has the value "a=b", and "--seconds=" has a
        // value that is present but empty. Arguments without the double dash stay whole.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Answers the option's value, or sets the error and answers nothing.
        auto value = [&]() -> std::optional<std::string_view> {
            // The inline value wins. Otherwise the next argument is taken whatever it looks like,
            // and ++i keeps the loop from reading it again as an option.
            if (inlineValue) return inlineValue;
            if (i + 1 < argc && argv[i + 1]) return std::string_view(argv[++i]);
            result.error = std::string(name) + " needs a value";
            return std::nullopt;
        };
        auto flag = [&](bool& field) {
            // Even "--bot=true" is an error: a switch is on by being there.
            if (inlineValue) result.error = std::string(name) + " takes no value";
            else field = true;
        };
        auto folder = [&](std::string& field) {
            // Serves file names, the profile id and the cut-scene name as well as folders. An
            // empty value is refused because an empty field stands for an option that was not
            // given.
            if (auto v = value()) {
                if (v->empty()) result.error = std::string(name) + " needs a non-empty value";
                else field = std::string(*v);
            }
        };

        if (name == "--help" || name == "-h") {
            flag(o.help);
        } else if (name == "--version") {
            flag(o.version);
        } else if (name == "--headless") {
            flag(sawHeadless);
        } else if (name == "--window") {
            flag(sawWindow);
        } else if (name == "--seconds") {
            if (auto v = value()) {
                double seconds = 0;
                // Parsed into a local first, so a refused number does not reach the options.
                if (ParseSeconds(*v, seconds)) o.seconds = seconds;
                else result.error = "--seconds needs a number of seconds >= 0, not '" + std::string(*v) + "'";
            }
        } else if (name == "--data-dir") {
            folder(o.dataDir);
        } else if (name == "--save-dir") {
            folder(o.saveDir);
        } else if (name == "--screenshot") {
            folder(o.screenshotPath);
        } else if (name == "--bot") {
            flag(o.bot);
        } else if (name == "--bot-until") {
            if (auto v = value()) {
                // Checked here because DayLoopBot::Run does not reject an unknown name: it would
                // match no step and the bot would play to the end.
                const auto& steps = DayLoopBot::Steps();
                if (std::find(steps.begin(), steps.end(), *v) != steps.end()) o.botUntil = std::string(*v);
                else result.error = "--bot-until needs one of the bot's steps, not '" + std::string(*v) + "'";
            }
        } else if (name == "--kill-at-end") {
            flag(o.killAtEnd);
        } else if (name == "--screenshots") {
            folder(o.screenshotsDir);
        } else if (name == "--bot-snapshot") {
            folder(o.botSnapshot);
        } else if (name == "--demo") {
            flag(o.demo);
        } else if (name == "--cutscene") {
            // Other builds still recognise the name, so the message says the option is unavailable
            // instead of unknown.
            if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) folder(o.cutscene);
            else result.error = "--cutscene is not available in this build";
        } else if (name == "--reference") {
            flag(o.reference);
        } else if (name == "--debug-tools") {
            if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) flag(o.debugTools);
            else result.error = "--debug-tools is not available in this build";
        } else if (name == "--launcher") {
            if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) flag(o.launcher);
            else result.error = "--launcher is not available in this build";
        } else if (name == "--plot-point-sample") {
            if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) flag(o.plotPointSample);
            else result.error = "--plot-point-sample is not available in this build";
        } else if (name == "--profile") {
            folder(o.profile);
        } else if (name == "--ad-outcome") {
            if (auto v = value()) {
                if (*v == "completed" || *v == "abandoned" || *v == "failed") o.adOutcome = std::string(*v);
                else result.error = "--ad-outcome needs completed, abandoned or failed, not '" + std::string(*v) + "'";
            }
        } else if (name == "--ad-seconds") {
            if (auto v = value()) {
                double seconds = 0;
                if (ParseSeconds(*v, seconds)) o.adSeconds = seconds;
                else result.error = "--ad-seconds needs a number of seconds >= 0, not '" + std::string(*v) + "'";
            }
        } else if (name == "--tap") {
            if (auto v = value()) {
                ScriptedTap tap;
                if (ParseTap(*v, tap)) o.taps.push_back(tap);
                else result.error = "--tap needs X,Y@SECONDS (pixels and seconds >= 0), not '" + std::string(*v) + "'";
            }
        } else if (arg.starts_with("-")) {
            // Quotes the whole argument, including any "=value" part.
            result.error = "unknown option '" + std::string(arg) + "'";
        } else {
            result.error = "unexpected argument '" + std::string(arg) + "'";
        }
        // The lambdas can only record an error; this is where it stops the parse, which also keeps
        // a later option from replacing the first message.
        if (!result.error.empty()) return result;
    }
    // "--screenshots shots --bot" is as valid as the reverse order, because these checks see the
    // finished options.
    if (!o.screenshotsDir.empty() && !o.bot) {
        result.error = "--screenshots needs --bot";
        return result;
    }
    if (!o.botSnapshot.empty() && !o.bot) {
        result.error = "--bot-snapshot needs --bot";
        return result;
    }
    // Refused without the bot, and also together with --bot-snapshot, which needs the steps played
    // to their end.
    if (!o.botUntil.empty() && (!o.bot || !o.botSnapshot.empty())) {
        result.error = "--bot-until needs --bot and plays fewer steps than --bot-snapshot";
        return result;
    }
    // The launcher is not in this list, so it can be combined with the overlay.
    if (o.debugTools && (o.bot || o.demo || !o.cutscene.empty() || o.reference || o.plotPointSample)) {
        result.error =
            "--debug-tools opens on the game: not with --bot, --demo, --cutscene, --reference or --plot-point-sample";
        return result;
    }
    if (o.bot && (o.demo || !o.cutscene.empty() || o.reference || o.launcher || o.plotPointSample)) {
        result.error = "--bot plays the game: not with --demo, --cutscene, --reference, --launcher or --plot-point-sample";
        return result;
    }
    // Each bool counts as 0 or 1, so a sum of 2 or more means that at least two of the scenes were
    // asked for.
    if (int(o.demo) + int(!o.cutscene.empty()) + int(o.reference) + int(o.launcher) + int(o.plotPointSample) > 1) {
        result.error =
            "--demo, --cutscene, --reference, --launcher and --plot-point-sample each start another scene: pick one";
        return result;
    }
    if (sawHeadless && sawWindow) {
        result.error = "--headless and --window exclude each other";
        return result;
    }
    // With neither switch the choice stays open as Auto. Both cannot be set at this point.
    o.display = sawHeadless ? DisplayMode::Headless : sawWindow ? DisplayMode::Window : DisplayMode::Auto;
    return result;
}

} // namespace App

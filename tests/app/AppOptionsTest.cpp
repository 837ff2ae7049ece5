// The cindervale command line: every valid form parses, every fault is named.
#include "app/AppOptions.h"
#include "kernel/DevelopmentBuild.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an argument array like the one main receives, with the program name in slot 0, so
// {"--help"} is passed as two entries. args is taken by value because that name is inserted into
// it.
App::AppOptionsResult Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "cindervale");
    std::vector<const char*> argv;
    // The pointers lead into the strings of args, so args must not change from here until the
    // parser has returned. No null pointer closes argv, so the count passed below is the only mark
    // of its end.
    for (const auto& a : args) argv.push_back(a.c_str());
    return App::ParseAppOptions(static_cast<int>(argv.size()), argv.data());
}

// Applies one edit to default options, so an expectation spells out only the fields that differ
// from the defaults. The parameter is a plain function pointer: the lambdas passed in must not
// capture anything.
App::AppOptions With(void (*edit)(App::AppOptions&)) {
    App::AppOptions o;
    edit(o);
    return o;
}

// One accepted command line. args leaves out the program name, which Parse adds, and expected is
// the complete options value rather than just the field under test.
struct ValidCase {
    const char* name;
    std::vector<std::string> args;
    App::AppOptions expected;
};

TEST(AppOptions, ValidCommandLinesParse) {
    // The first row ties an empty command line to the default options, the same base that With
    // edits for the rows after it.
    const std::vector<ValidCase> cases = {
        {"nothing", {}, {}},
        {"help", {"--help"}, With([](App::AppOptions& o) { o.help = true; })},
        {"short help", {"-h"}, With([](App::AppOptions& o) { o.help = true; })},
        {"version", {"--version"}, With([](App::AppOptions& o) { o.version = true; })},
        {"headless", {"--headless"}, With([](App::AppOptions& o) { o.display = App::DisplayMode::Headless; })},
        {"window", {"--window"}, With([](App::AppOptions& o) { o.display = App::DisplayMode::Window; })},
        {"seconds", {"--seconds", "2.5"}, With([](App::AppOptions& o) { o.seconds = 2.5; })},
        {"seconds after =", {"--seconds=0.2"}, With([](App::AppOptions& o) { o.seconds = 0.2; })},
        {"zero seconds is one frame, not no limit", {"--seconds", "0"},
         With([](App::AppOptions& o) { o.seconds = 0.0; })},
        {"folders", {"--data-dir", "/d", "--save-dir=/s", "--screenshot", "shot.png"},
         With([](App::AppOptions& o) {
             // This row mixes both spellings: --data-dir and --screenshot take the next argument
             // as their value, --save-dir takes the text after the equals sign.
             o.dataDir = "/d";
             o.saveDir = "/s";
             o.screenshotPath = "shot.png";
         })},
        {"a value may start with a dash", {"--save-dir", "-odd"}, With([](App::AppOptions& o) { o.saveDir = "-odd"; })},
        {"the last of a repeated option wins", {"--seconds", "1", "--seconds", "3"},
         With([](App::AppOptions& o) { o.seconds = 3; })},
        {"demo", {"--demo"}, With([](App::AppOptions& o) { o.demo = true; })},
        {"bot", {"--bot"}, With([](App::AppOptions& o) { o.bot = true; })},
        {"bot in a window with its screenshots", {"--window", "--bot", "--screenshots=shots"},
         With([](App::AppOptions& o) {
             o.display = App::DisplayMode::Window;
             o.bot = true;
             o.screenshotsDir = "shots";
         })},
        {"bot writing the third day's snapshot", {"--bot", "--bot-snapshot", "MidgameDay3.json"},
         With([](App::AppOptions& o) {
             o.bot = true;
             o.botSnapshot = "MidgameDay3.json";
         })},
        {"bot stopping after a step, then killed", {"--bot", "--bot-until", "buy nest 2", "--seconds", "1", "--kill-at-end"},
         With([](App::AppOptions& o) {
             // The step name holds spaces but is a single argument, as no shell splits it here.
             o.bot = true;
             o.botUntil = "buy nest 2";
             o.seconds = 1;
             o.killAtEnd = true;
         })},
        {"profile", {"--profile", "other"}, With([](App::AppOptions& o) { o.profile = "other"; })},
        {"reference front-end by taps", {"--reference", "--headless", "--tap", "270,480@1"}, With([](App::AppOptions& o) {
             o.reference = true;
             o.display = App::DisplayMode::Headless;
             o.taps = {{270, 480, 1}};
         })},
        {"simulated videos", {"--ad-outcome", "abandoned", "--ad-seconds=2.5"}, With([](App::AppOptions& o) {
             o.adOutcome = "abandoned";
             // The row after this one passes --ad-seconds 0 yet expects only the outcome to
             // change, so it relies on 0 being the default of adSeconds.
             o.adSeconds = 2.5;
         })},
        {"failed videos at once", {"--ad-outcome=failed", "--ad-seconds", "0"},
         With([](App::AppOptions& o) { o.adOutcome = "failed"; })},
        {"taps keep their order", {"--tap", "10,20@0.3", "--tap=5.5,0@0"}, With([](App::AppOptions& o) {
             o.taps = {{10, 20, 0.3}, {5.5f, 0, 0}};
         })},
        {"everything", {"--window", "--seconds", "1", "--screenshot", "/tmp/a.png"},
         With([](App::AppOptions& o) {
             o.display = App::DisplayMode::Window;
             o.seconds = 1;
             o.screenshotPath = "/tmp/a.png";
         })},
    };
    for (const auto& c : cases) {
        // The checks below are shared by all rows, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        const auto result = Parse(c.args);
        // EXPECT rather than ASSERT, so a refused row prints its error and the remaining rows
        // still run.
        EXPECT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.options, c.expected);
    }
}

// One refused command line, again without the program name. error is the full message and is
// compared exactly, so a reworded message has to be changed here as well.
struct ErrorCase {
    std::vector<std::string> args;
    std::string error;
};

// An equals sign with nothing after it still counts as giving a value: --seconds= fails as the
// number '', while a bare --seconds fails for want of a value. The --bot-until row without --bot
// names a step that the valid table accepts, which leaves the missing --bot as its only fault.
TEST(AppOptions, BadCommandLinesNameTheirFault) {
    // Rows with a developer option choose their text by DevelopmentBuild::BuiltIn. A release build
    // refuses the option itself before judging its value or its partners: --debug-tools=1 is then
    // "not available in this build", not "takes no value".
    const std::vector<ErrorCase> cases = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--frob=1"}, "unknown option '--frob=1'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds >= 0, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds >= 0, not '-1'"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds >= 0, not 'inf'"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds >= 0, not 'nan'"},
        {{"--seconds", "2x"}, "--seconds needs a number of seconds >= 0, not '2x'"},
        {{"--seconds="}, "--seconds needs a number of seconds >= 0, not ''"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--save-dir="}, "--save-dir needs a non-empty value"},
        {{"--screenshot", ""}, "--screenshot needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--demo=1"}, "--demo takes no value"},
        {{"--profile"}, "--profile needs a value"},
        {{"--profile="}, "--profile needs a non-empty value"},
        {{"--cutscene"}, Brasswick::Core::DevelopmentBuild::BuiltIn ? "--cutscene needs a value"
                                                                     : "--cutscene is not available in this build"},
        {{"--tap"}, "--tap needs a value"},
        {{"--ad-outcome", "skipped"}, "--ad-outcome needs completed, abandoned or failed, not 'skipped'"},
        {{"--ad-outcome"}, "--ad-outcome needs a value"},
        {{"--ad-seconds", "-1"}, "--ad-seconds needs a number of seconds >= 0, not '-1'"},
        {{"--ad-seconds", "inf"}, "--ad-seconds needs a number of seconds >= 0, not 'inf'"},
        {{"--tap", "10,20"}, "--tap needs X,Y@SECONDS (pixels and seconds >= 0), not '10,20'"},
        {{"--tap", "10@20,1"}, "--tap needs X,Y@SECONDS (pixels and seconds >= 0), not '10@20,1'"},
        {{"--tap", "-1,2@0"}, "--tap needs X,Y@SECONDS (pixels and seconds >= 0), not '-1,2@0'"},
        {{"--tap", "1,2@soon"}, "--tap needs X,Y@SECONDS (pixels and seconds >= 0), not '1,2@soon'"},
        {{"--tap", "1,,2@0"}, "--tap needs X,Y@SECONDS (pixels and seconds >= 0), not '1,,2@0'"},
        {{"--headless", "--window"}, "--headless and --window exclude each other"},
        {{"--bot=1"}, "--bot takes no value"},
        {{"--bot", "--screenshots"}, "--screenshots needs a value"},
        {{"--bot", "--screenshots="}, "--screenshots needs a non-empty value"},
        {{"--screenshots", "shots"}, "--screenshots needs --bot"},
        {{"--bot-snapshot", "day3.json"}, "--bot-snapshot needs --bot"},
        {{"--bot", "--bot-until", "buy nest 3"}, "--bot-until needs one of the bot's steps, not 'buy nest 3'"},
        {{"--bot-until", "buy nest 2"}, "--bot-until needs --bot and plays fewer steps than --bot-snapshot"},
        {{"--bot", "--bot-until", "ascend", "--bot-snapshot", "d.json"},
         "--bot-until needs --bot and plays fewer steps than --bot-snapshot"},
        {{"--kill-at-end=now"}, "--kill-at-end takes no value"},
        {{"--bot", "--demo"}, "--bot plays the game: not with --demo, --cutscene, --reference, --launcher or --plot-point-sample"},
        {{"--cutscene", "D1_NIS_01", "--bot"}, Brasswick::Core::DevelopmentBuild::BuiltIn
                                                   ? "--bot plays the game: not with --demo, --cutscene, --reference, --launcher or "
                                                     "--plot-point-sample"
                                                   : "--cutscene is not available in this build"},
        {{"--reference", "--bot"}, "--bot plays the game: not with --demo, --cutscene, --reference, --launcher or --plot-point-sample"},
        {{"--reference", "--demo"}, "--demo, --cutscene, --reference, --launcher and --plot-point-sample each start another scene: pick one"},
        {{"--debug-tools=1"}, Brasswick::Core::DevelopmentBuild::BuiltIn ? "--debug-tools takes no value"
                                                                         : "--debug-tools is not available in this build"},
        {{"--debug-tools", "--bot"}, Brasswick::Core::DevelopmentBuild::BuiltIn
                                         ? "--debug-tools opens on the game: not with --bot, --demo, --cutscene, --reference or "
                                           "--plot-point-sample"
                                         : "--debug-tools is not available in this build"},
        {{"--launcher", "--bot"}, Brasswick::Core::DevelopmentBuild::BuiltIn
                                      ? "--bot plays the game: not with --demo, --cutscene, --reference, --launcher or --plot-point-sample"
                                      : "--launcher is not available in this build"},
        {{"--plot-point-sample", "--reference"}, Brasswick::Core::DevelopmentBuild::BuiltIn
                                                     ? "--demo, --cutscene, --reference, --launcher and --plot-point-sample each start another scene: pick one"
                                                     : "--plot-point-sample is not available in this build"},
        // The first fault is the one reported.
        {{"--bogus", "--seconds"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        // These rows have no name, so the trace is made of their arguments. The brackets keep
        // empty arguments and spaces visible: {"--screenshot", ""} reads [--screenshot][].
        std::string joined;
        for (const auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        const auto result = Parse(c.args);
        EXPECT_FALSE(result.Ok());
        EXPECT_EQ(result.error, c.error);
    }
}

// Holds only options that both kinds of build offer. --cutscene, --debug-tools, --launcher and
// --plot-point-sample depend on the build and are checked in the next test. The list is written by
// hand, so a new option has to be added to it.
TEST(AppOptions, UsageListsEveryOption) {
    const std::string usage = App::AppUsage();
    for (const char* option : {"--help", "--version", "--headless", "--window", "--seconds", "--data-dir",
                               "--save-dir", "--screenshot", "--demo", "--tap", "--profile", "--ad-outcome",
                               "--ad-seconds", "--bot", "--screenshots", "--bot-snapshot",
                               "--bot-until", "--kill-at-end", "--reference"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// The developer tools' options are there in a development build only; a release build refuses
// them by name.
TEST(AppOptions, DeveloperToolOptionsExistOnlyInADevelopmentBuild) {
    // flag points to a bool member of AppOptions, which lets one loop check a different field per
    // row: for --launcher, options.*flag reads options.launcher.
    struct Case {
        const char* option;
        bool App::AppOptions::*flag;
    } cases[] = {{"--debug-tools", &App::AppOptions::debugTools},
                 {"--launcher", &App::AppOptions::launcher},
                 {"--plot-point-sample", &App::AppOptions::plotPointSample}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // --window is valid in either build, so in a release build the developer option is the
        // only thing to refuse.
        const auto result = Parse({c.option, "--window"});
        const bool listed = App::AppUsage().find(c.option) != std::string::npos;
        // This is not a template, so the branch not taken is still compiled: every name used in
        // either branch must exist in both kinds of build.
        if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) {
            // ASSERT, because the flags of a refused command line prove nothing. A failure here
            // leaves the whole test, including the later rows and the --cutscene checks.
            ASSERT_TRUE(result.Ok()) << result.error;
            EXPECT_TRUE(result.options.*c.flag);
            EXPECT_TRUE(listed);
        } else {
            // The message starts with the option as typed, so one expression serves all three
            // rows.
            EXPECT_EQ(result.error, std::string(c.option) + " is not available in this build");
            EXPECT_FALSE(listed);
        }
    }
    // The cut-scene preview plays a graph over the sample content: a developer tool too.
    const auto preview = Parse({"--cutscene", "D1_NIS_01"});
    // --cutscene is checked apart from the table because it carries a text value, while the
    // table's rows each point to a bool.
    const bool previewListed = App::AppUsage().find("--cutscene") != std::string::npos;
    if constexpr (Brasswick::Core::DevelopmentBuild::BuiltIn) {
        ASSERT_TRUE(preview.Ok()) << preview.error;
        EXPECT_EQ(preview.options.cutscene, "D1_NIS_01");
        EXPECT_TRUE(previewListed);
        // The launcher starts the game, so the overlay can follow it.
        EXPECT_TRUE(Parse({"--launcher", "--debug-tools"}).Ok());
    } else {
        // A value was given, so this refusal is about the build and not about a missing value.
        EXPECT_EQ(preview.error, "--cutscene is not available in this build");
        EXPECT_FALSE(previewListed);
    }
}

} // namespace

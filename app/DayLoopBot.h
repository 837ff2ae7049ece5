#pragma once
// A headless player of the shipped game's first day: it boots the game from the splash scene as
// the app does, steps the frame loop itself, and acts only as a player can, by taps (on named
// screen objects, on buttons where they show, on world objects at their screen position). After
// each step it reads the game's state (currencies, goals, the gameplay state, the day index, the
// open dialogs) and checks what the step should have done; the first step whose check fails
// stops the run and is named in the failure. A step the game gives no way to play by taps, or
// one a player could only get through by going round a fault (say, a quit and a new start),
// fails like any other: no step is ever skipped or counted as passed without being played.
//
// The run: boot to day 1; the first-day intro tapped through; nest 1 collected after its cycle;
// nest 2 bought; nest 1's units up to its first unit target; nest 1 automated and left to run;
// the first egg hatched; every goal claimed through its complete button and the rewards dialog;
// the ascension from its begin button through the minigame and the gacha level; day 2 begun
// through the new-day dialog; then a quit and a start 3 hours later on the same save folder.
//
// Needs the runtime in stepped mode (Runtime::UseSteppedClock): every wait is a number of
// stepped frames, and the 3 hours pass on the stepped clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/JsonLimits.h"

namespace App {

class DayLoopBot {
public:
    struct Settings {
        // The length of one stepped frame.
        int64_t frameMs = 33;
        // Called at each key moment ("first_stage", "goal_claimed", "ascension", "day_2") right
        // after the frame that shows it.
        std::function<void(const std::string& moment)> onKeyMoment;
        // Called with each step's name once it passed.
        std::function<void(const std::string& step)> onStepPassed;
    };

    static constexpr const char* BootStep = "boot to day 1";
    static constexpr const char* IntroStep = "first-day intro";
    static constexpr const char* CollectStep = "collect nest 1";
    static constexpr const char* BuyStep = "buy nest 2";
    static constexpr const char* UnitsStep = "units to the first target";
    static constexpr const char* AutomateStep = "automate nest 1";
    static constexpr const char* HatchStep = "hatch the first egg";
    static constexpr const char* GoalsStep = "claim every goal";
    static constexpr const char* AscendStep = "ascend";
    static constexpr const char* MinigameStep = "ascension minigame";
    static constexpr const char* GachaStep = "gacha";
    static constexpr const char* DayTwoStep = "day 2";
    static constexpr const char* SpellBookStep = "spell book";
    static constexpr const char* RestartStep = "restart 3 hours later";

    explicit DayLoopBot(Settings settings);
    DayLoopBot() : DayLoopBot(Settings{}) {}
    ~DayLoopBot();
    DayLoopBot(const DayLoopBot&) = delete;
    DayLoopBot& operator=(const DayLoopBot&) = delete;

    // Every step in order.
    static const std::vector<std::string>& Steps();

    // Runs the steps from where the last run stopped through `last` (every remaining step when
    // empty). False at the first failing step, which is then FailedStep(); nothing runs after it.
    bool Run(const std::string& last = {});

    const std::vector<std::string>& PassedSteps() const { return _passed; }
    const std::string& FailedStep() const { return _failedStep; }
    // "<step>: <what was wrong>"; empty while nothing failed.
    const std::string& Failure() const { return _failure; }

    // Quits the game as the app does at exit (every scene object destroyed, the services
    // disposed), moves the stepped clock on by `awayMs`, and boots a fresh composition root on
    // the same save folder to the first frame of gameplay. Used by the restart step; a test uses
    // it to restart from a save taken between two steps. False (with Failure()) when the boot
    // does not come up.
    bool RestartAfter(int64_t awayMs);

    // After the steps: the day the game shows is played as the first one was (its goals
    // claimed, the ascension, the minigame, the gacha) into the next day, begun through its
    // new-day dialog. False (with Failure()) at the first check that fails.
    bool PlayOnToNextDay();
    // The amounts of the content's currencies after the last step that read them.
    const std::map<std::string, double>& Amounts() const { return _amounts; }

    // What the player has now, as the bot reads it: {"player": the user record's GUID, "day":
    // the day index, "stage", "currencies": {id: amount}, "nests": {id: {"bought", "units",
    // "automated"}} of the day's nests, "introSeen": the first-day intro recorded as seen,
    // "narrating": the narrator's bubble open, "hud": the HUD's enabled parts (the UI service's
    // flags), "gameTimeMs": the framework clock, "frames":
    // frames since the last boot, "framesSinceUpload": the backend client's count towards its
    // next periodic upload}. Comparing it before a quit and after the next start shows whether
    // anything was lost.
    Engine::Json::Value State() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Settings _settings;
    std::vector<std::string> _passed;
    std::string _failedStep;
    std::string _failure;
    std::map<std::string, double> _amounts;
    size_t _next = 0;

    friend struct Impl;
};

} // namespace App

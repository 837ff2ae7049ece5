#pragma once
// The advertising network's stand-in: it plays a rewarded video as a simulation and ends it with
// the outcome it is set to, so the game's reward paths can be run off the device. Nothing is
// downloaded and no network is reached; every video is logged as simulated.
//
// Outcomes: Completed calls onClosed, then onComplete; Abandoned calls onClosed only; Failed
// calls onFail only. With a duration of 0 seconds (the default) the callbacks run inside
// ShowRewardedVideo. With a duration N > 0 a full-screen card "Simulated advertisement" counts
// the seconds down with a close button, and the callbacks run once N seconds of unscaled time
// have passed; closing the card early abandons the video. A request while a card is showing
// fails at once (onFail). The callbacks run after the simulator is done with the video, so one
// may destroy whatever made the request. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Button;
class GameObject;
class Label;

class AdSimulator {
public:
    enum class Outcome { Completed, Abandoned, Failed };

    struct Callbacks {
        std::function<void()> onComplete;
        std::function<void()> onClosed;
        std::function<void()> onFail;
    };

    // The sorting order of the card's canvas: above every screen of the game.
    static constexpr int CardSortingOrder = 30000;
    static constexpr const char* CardTitle = "Simulated advertisement";

    static AdSimulator& Active();

    // "completed", "abandoned" or "failed"; none for anything else.
    static std::optional<Outcome> ParseOutcome(std::string_view text);
    static std::string OutcomeName(Outcome outcome);

    void SetOutcome(Outcome outcome) { _outcome = outcome; }
    Outcome outcome() const { return _outcome; }
    // Negative and non-finite values are taken as 0.
    void SetSeconds(double seconds);
    double seconds() const { return _seconds; }

    void ShowRewardedVideo(Callbacks callbacks);
    bool IsShowing() const { return _showing; }
    // Seconds left on the showing card's countdown, rounded up (0 when none shows).
    int SecondsLeft() const;
    // The showing card's object, its countdown label and its close button (null when none).
    GameObject* Card() const;
    Label* CountdownLabel() const;
    Button* CloseButton() const;
    // The close button's action: abandons the showing video.
    void CloseCard();

    // How every video ended, oldest first.
    const std::vector<Outcome>& Results() const { return _results; }

    // Outcome Completed, 0 seconds, no card, no results.
    void Reset();

private:
    void Finish(Outcome outcome);
    static void Run(Outcome outcome, const Callbacks& callbacks);
    void OpenCard();
    void CloseCardObject();
    bool Tick();

    Outcome _outcome = Outcome::Completed;
    double _seconds = 0;
    bool _showing = false;
    double _startedAt = 0;
    Callbacks _pending;
    // Each video's poller stops once the video it was made for is over.
    int _generation = 0;
    Ref<GameObject> _card;
    Ref<Label> _countdown;
    Ref<Button> _close;
    std::vector<Outcome> _results;
};

} // namespace Engine

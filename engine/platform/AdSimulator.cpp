/*
 * Plays one simulated rewarded video at a time. ShowRewardedVideo either answers at once or stores
 * the callbacks, opens a card and adds a main-thread poller that calls Tick until the time is up.
 * Running out of time and closing the card both end in Finish, which clears the state before Run
 * calls back, so a callback can already ask for the next video. A generation number ties each
 * poller to its own video.
 */
#include "engine/platform/AdSimulator.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

AdSimulator& AdSimulator::Active() {
    static AdSimulator simulator;
    return simulator;
}

// The match is exact and case-sensitive: "Completed" gives nullopt.
std::optional<AdSimulator::Outcome> AdSimulator::ParseOutcome(std::string_view text) {
    if (text == "completed") return Outcome::Completed;
    if (text == "abandoned") return Outcome::Abandoned;
    if (text == "failed") return Outcome::Failed;
    return std::nullopt;
}

std::string AdSimulator::OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Completed:
        return "completed";
    case Outcome::Abandoned:
        return "abandoned";
    case Outcome::Failed:
        return "failed";
    }
    // Reached only by a value outside the enum; the switch covers the named ones.
    return "completed";
}

void AdSimulator::SetSeconds(double seconds) { _seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

void AdSimulator::ShowRewardedVideo(Callbacks callbacks) {
    // The refused request fails whatever outcome is set, and still gets an entry in the results.
    // The showing video keeps its callbacks, card and poller.
    if (_showing) {
        Log::Warning("[AdSimulator] A simulated video is already showing: the new request fails");
        _results.push_back(Outcome::Failed);
        Run(Outcome::Failed, callbacks);
        return;
    }
    // _showing stays false on this path, so a callback that asks for another video is served
    // rather than refused.
    if (_seconds <= 0) {
        Log::Info("[AdSimulator] Simulated rewarded video: " + OutcomeName(_outcome));
        _results.push_back(_outcome);
        Run(_outcome, callbacks);
        return;
    }
    Log::Info("[AdSimulator] Simulated rewarded video of " + std::to_string(_seconds) + " s");
    // The flag and the start time must be set before OpenCard: it writes SecondsLeft() on the
    // label, and that is 0 while nothing shows.
    _showing = true;
    _pending = std::move(callbacks);
    _startedAt = Time::unscaledTime();
    OpenCard();
    // If this video gets generation 1, its end raises the number to 2 and the next video takes 3,
    // so a poller still holding 1 sees the difference and stops instead of ticking the newer
    // video.
    const int generation = ++_generation;
    // Returning true ends the poller, false keeps it for another round.
    MainThread::AddPoller([generation] {
        AdSimulator& simulator = Active();
        if (simulator._generation != generation || !simulator._showing) return true;
        return simulator.Tick();
    });
}

bool AdSimulator::Tick() {
    if (SecondsLeft() > 0 && Time::unscaledTime() - _startedAt < _seconds) {
        if (Label* label = _countdown.Get()) label->SetText(std::to_string(SecondsLeft()));
        return false;
    }
    // The outcome is read when the time runs out, so SetOutcome during the countdown still decides
    // how this video ends.
    Finish(_outcome);
    return true;
}

// With 5 seconds set and 1.2 elapsed, 3.8 are left and 4 is shown. The card therefore never reads
// 0 while time remains.
int AdSimulator::SecondsLeft() const {
    if (!_showing) return 0;
    const double left = _seconds - (Time::unscaledTime() - _startedAt);
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

// Does nothing once the video is over, so a late click cannot end it twice.
void AdSimulator::CloseCard() {
    if (_showing) Finish(Outcome::Abandoned);
}

void AdSimulator::Finish(Outcome outcome) {
    // Moved into a local first, because a callback may start a new video that fills _pending
    // again.
    Callbacks callbacks = std::move(_pending);
    _pending = {};
    _showing = false;
    // Retires the poller when the video was ended by the close button and not by Tick.
    ++_generation;
    CloseCardObject();
    Log::Info("[AdSimulator] Simulated rewarded video ended: " + OutcomeName(outcome));
    // Recorded before the callbacks run, so they already find this video in Results().
    _results.push_back(outcome);
    Run(outcome, callbacks);
}

// Each callback is optional: calling an empty std::function would throw, hence the tests.
void AdSimulator::Run(Outcome outcome, const Callbacks& callbacks) {
    switch (outcome) {
    case Outcome::Completed:
        if (callbacks.onClosed) callbacks.onClosed();
        if (callbacks.onComplete) callbacks.onComplete();
        break;
    case Outcome::Abandoned:
        if (callbacks.onClosed) callbacks.onClosed();
        break;
    case Outcome::Failed:
        if (callbacks.onFail) callbacks.onFail();
        break;
    }
}

// Builds the card as a root canvas with a title, a countdown and a close button. The anchors are
// fractions of the parent, and with a zero size delta each rect is just its anchor range: the
// title spans 5% to 95% of the width.
void AdSimulator::OpenCard() {
    RectTransform* root = RectTransform::Create("SimulatedAdvertisement");
    auto* canvas = root->gameObject()->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(CardSortingOrder);
    // The background takes every touch, so the game under the card gets none.
    root->gameObject()->AddComponent<Image>()->SetColor(Color(0.05f, 0.05f, 0.08f, 0.96f));

    RectTransform* title = RectTransform::Create("Title", root);
    title->SetAnchors({0.05f, 0.55f}, {0.95f, 0.7f});
    title->SetSizeDelta(Vector2::zero());
    auto* titleLabel = title->gameObject()->AddComponent<Label>();
    titleLabel->SetText(CardTitle);
    titleLabel->SetFontSize(36);
    titleLabel->SetAlignment(TextAnchor::MiddleCenter);
    titleLabel->SetColor(Color::white());

    RectTransform* countdown = RectTransform::Create("Countdown", root);
    countdown->SetAnchors({0.3f, 0.4f}, {0.7f, 0.52f});
    countdown->SetSizeDelta(Vector2::zero());
    auto* countdownLabel = countdown->gameObject()->AddComponent<Label>();
    countdownLabel->SetText(std::to_string(SecondsLeft()));
    countdownLabel->SetFontSize(48);
    countdownLabel->SetAlignment(TextAnchor::MiddleCenter);
    countdownLabel->SetColor(Color::white());

    RectTransform* close = RectTransform::Create("Close", root);
    close->SetAnchors({0.82f, 0.9f}, {0.97f, 0.97f});
    close->SetSizeDelta(Vector2::zero());
    auto* closeImage = close->gameObject()->AddComponent<Image>();
    closeImage->SetColor(Color(0.3f, 0.3f, 0.35f, 1));
    auto* closeButton = close->gameObject()->AddComponent<Button>();
    closeButton->SetTargetGraphic(closeImage);
    // Captures nothing and goes through Active(), so the button holds no pointer to the simulator.
    closeButton->onClick.AddListener([] { Active().CloseCard(); });
    RectTransform* cross = RectTransform::Create("Label", close);
    cross->SetAnchors(Vector2::zero(), Vector2::one());
    cross->SetSizeDelta(Vector2::zero());
    auto* crossLabel = cross->gameObject()->AddComponent<Label>();
    crossLabel->SetText("X");
    crossLabel->SetFontSize(28);
    crossLabel->SetAlignment(TextAnchor::MiddleCenter);
    crossLabel->SetColor(Color::white());

    // The card outlives a scene change, so the countdown goes on while the game loads another
    // scene.
    Object::DontDestroyOnLoad(root->gameObject());
    // Held as Refs: if something else destroys the card, Tick finds no label to update and the
    // video still ends on time.
    _card = root->gameObject();
    _countdown = countdownLabel;
    _close = closeButton;
}

// Destroying the root takes the label and button with it. With no card open this only clears the
// Refs.
void AdSimulator::CloseCardObject() {
    if (GameObject* card = _card.Get()) Object::Destroy(card);
    _card = nullptr;
    _countdown = nullptr;
    _close = nullptr;
}

GameObject* AdSimulator::Card() const { return _card.Get(); }
Label* AdSimulator::CountdownLabel() const { return _countdown.Get(); }
Button* AdSimulator::CloseButton() const { return _close.Get(); }

// A showing video is dropped without any callback. The generation is raised rather than set back
// to 0, so that a poller left from before cannot match a later video.
void AdSimulator::Reset() {
    CloseCardObject();
    _outcome = Outcome::Completed;
    _seconds = 0;
    _showing = false;
    _pending = {};
    ++_generation;
    _results.clear();
}

} // namespace Engine

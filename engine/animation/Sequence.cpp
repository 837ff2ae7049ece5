/*
 * Builds a time line of tweens and callbacks and plays it as one tween. The Sequence handle's
 * methods go through Seq() to the shared SequenceCore, which checks each addition, keeps both
 * lists sorted by time and refreshes _duration. While playing, Render first moves the children to
 * time t, then fires the callbacks passed since the previous time. Additions are accepted only
 * until the sequence starts or is killed; later ones are logged and ignored.
 */
#include "engine/animation/Sequence.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace TweenDetail {

double SequenceCore::Length() const {
    double length = 0;
    // A child's own delay counts: start 1, delay 0.5 and 2 seconds of play end at 3.5.
    for (const Child& c : _children) length = std::max(length, c.start + c.tween->_delay + c.tween->TotalDuration());
    for (const Callback& c : _callbacks) length = std::max(length, c.at);
    return length;
}

bool SequenceCore::Add(double start, const std::shared_ptr<TweenCore>& tween, const char* what) {
    auto refuse = [what](const std::string& why) {
        Log::Warning(std::string("Sequence.") + what + ": " + why + "; ignored");
        return false;
    };
    if (_killed) return refuse("the sequence was killed");
    if (_started) return refuse("the sequence is already running");
    if (!tween) return refuse("empty tween handle");
    if (tween.get() == this) return refuse("a sequence cannot contain itself");
    if (tween->_killed) return refuse("the tween was killed");
    if (tween->_nested) return refuse("the tween is already in a sequence");
    if (tween->_started || tween->_delayElapsed > 0) return refuse("the tween already started");
    if (!std::isfinite(start) || start < 0) return refuse("the time " + std::to_string(start) + " is not valid");
    // An endless child would leave the sequence without an end, so this runs before Length() is
    // taken.
    if (tween->_loops < 0) {
        Log::Warning(std::string("Sequence.") + what + ": a tween in a sequence cannot loop forever; using 1 loop");
        tween->_loops = 1;
    }
    // Set only after every check has passed, so a refused tween can still play alone or join
    // another sequence.
    tween->_nested = true;
    // A sequence keeps the tween's own callbacks but never lets it kill itself.
    tween->_autoKill = false;
    // upper_bound puts a child after those with the same start, so equal starts keep the order
    // they were added in.
    auto at = std::upper_bound(_children.begin(), _children.end(), start,
                               [](double s, const Child& c) { return s < c.start; });
    _children.insert(at, Child{start, tween});
    _lastStart = start;
    _duration = static_cast<float>(Length());
    return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> call) {
    if (_killed || _started) {
        Log::Warning("Sequence: callbacks are added before the sequence starts; ignored");
        return;
    }
    if (!std::isfinite(at) || at < 0) {
        Log::Warning("Sequence: callback time " + std::to_string(at) + " is not valid; ignored");
        return;
    }
    auto pos = std::upper_bound(_callbacks.begin(), _callbacks.end(), at,
                                [](double s, const Callback& c) { return s < c.at; });
    _callbacks.insert(pos, Callback{at, std::move(call)});
    _duration = static_cast<float>(Length());
}

// Moving everything by the same amount keeps both lists sorted. _lastStart moves too, so a Join
// after PrependInterval still lines up with the tween it belongs to.
void SequenceCore::Shift(double seconds) {
    for (Child& c : _children) c.start += seconds;
    for (Callback& c : _callbacks) c.at += seconds;
    _lastStart += seconds;
}

void SequenceCore::PlaceChild(const Child& child, double t, bool callbacks) {
    TweenCore& c = *child.tween;
    if (c._killed || c.TargetLost()) return;
    // With start 1 and delay 0.5, t = 2 puts the child at 0.5 of its own time.
    const double local = t - child.start - c._delay;
    if (local < 0) {
        // Not reached yet: untouched, unless it ran before (a loop going back).
        if (c._started) c.MoveTo(0, callbacks);
        return;
    }
    c.EnsureStarted();
    // Checked again after starting, so a tween that is killed at that point is not moved.
    if (c._killed) return;
    c.MoveTo(std::min(local, c.TotalDuration()), callbacks);
}

// Children are placed in start order going forward and in reverse going back, so where two drive
// the same value the later one wins forward and the earlier one wins backward. The killed flag is
// read after each child because a child's callback may kill the sequence.
void SequenceCore::Render(double t, double previous, bool callbacks) {
    const bool forward = t >= previous;
    if (forward) {
        for (const Child& c : _children) {
            PlaceChild(c, t, callbacks);
            if (_killed) return;
        }
    } else {
        for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
            PlaceChild(*it, t, callbacks);
            if (_killed) return;
        }
    }
    if (!callbacks) return;
    // Copies: a callback may kill the sequence, which drops nothing here but the flag.
    if (forward) {
        for (const Callback& c : std::vector<Callback>(_callbacks)) {
            if (c.at > t) break;
            // Forward covers the times after previous up to and including t, so a callback at 0.5
            // fires on the step from 0 to 0.5 and not on the next one. One exactly at previous
            // needs _armStart.
            if (c.at > previous || (c.at == previous && _armStart)) {
                if (!Fire(c.call)) return;
            }
        }
        // Cleared after the loop, so several callbacks at the start all get their turn.
        _armStart = false;
    } else {
        const auto copy = _callbacks;
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
            // Backward covers t up to but not including previous: from 2 to 1, a callback at 1
            // fires and one at 2 does not.
            if (it->at >= previous) continue;
            if (it->at < t) break;
            if (!Fire(it->call)) return;
        }
    }
}

void SequenceCore::RenderSilently(double t) {
    _armStart = true;
    // Later children first at the start, so the earliest one's start values win.
    if (t <= 0) {
        for (auto it = _children.rbegin(); it != _children.rend(); ++it) PlaceChild(*it, t, false);
    } else {
        for (const Child& c : _children) PlaceChild(c, t, false);
    }
}

void SequenceCore::OnKilled() {
    // Add turned off the children's auto kill, so the sequence has to end them itself.
    for (Child& c : _children) c.tween->Kill(false);
}

} // namespace TweenDetail

Sequence Sequence::Create() {
    auto core = std::make_shared<TweenDetail::SequenceCore>();
    // Any other ease would bend the time line and move children and callbacks away from their
    // given seconds.
    core->_ease = Ease::Linear;
    TweenDetail::Launch(core);
    return Sequence(core);
}

TweenDetail::SequenceCore* Sequence::Seq() const {
    // The cast is unchecked; it relies on the private constructor taking nothing but a
    // SequenceCore.
    auto* seq = static_cast<TweenDetail::SequenceCore*>(_core.get());
    if (seq == nullptr) Log::Warning("Sequence: empty handle (use Sequence::Create); ignored");
    return seq;
}

Sequence Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) s->Add(s->Length(), tween.Core(), "Append");
    return *this;
}

Sequence Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) {
        const double at = s->_lastStart;
        s->Add(at, tween.Core(), "Join");
    }
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const Tween& tween) {
    if (auto* s = Seq()) {
        const double last = s->_lastStart;
        // Add moved _lastStart to the inserted tween. Putting it back lets a following Join pair
        // with the last appended one: after Append at 2 and Insert at 0.5, Join starts at 2.
        if (s->Add(atSeconds, tween.Core(), "Insert")) s->_lastStart = last;
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    auto* s = Seq();
    if (s == nullptr) return *this;
    // Written as !(seconds >= 0) so that NaN is refused along with negatives.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Sequence.AppendInterval: " + std::to_string(seconds) + " is not a valid interval; ignored");
        return *this;
    }
    if (s->_killed || s->_started) {
        Log::Warning("Sequence.AppendInterval: the sequence already started; ignored");
        return *this;
    }
    // An empty callback marks the end of the interval.
    s->AddCallback(s->Length() + seconds, nullptr);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    auto* s = Seq();
    if (s == nullptr) return *this;
    if (!(seconds >= 0) || !std::isfinite(seconds) || s->_killed || s->_started) {
        Log::Warning("Sequence.PrependInterval: not a valid interval, or the sequence already started; ignored");
        return *this;
    }
    s->Shift(seconds);
    s->_duration = static_cast<float>(s->Length());
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* s = Seq()) s->AddCallback(s->Length(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* s = Seq()) s->AddCallback(atSeconds, std::move(callback));
    return *this;
}

} // namespace Engine

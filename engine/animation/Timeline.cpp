#include "engine/animation/Timeline.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Float frame lengths that nominally reach the end count as reaching it.
constexpr double Tolerance = 1e-6;
// A huge frame over a short looping timeline shows a bounded number of loops.
constexpr int MaxLoopsPerFrame = 64;

} // namespace

void Timeline::Play() {
    if (_state == TimelineState::Playing) return;
    if (_state == TimelineState::Paused) {
        Resume();
        return;
    }
    _state = TimelineState::Playing;
    _firstFrame = Time::frameCount() + 1;
    _armStart = _time <= 0;
    Evaluate();
    played(*this);
}

void Timeline::Stop() {
    if (_state == TimelineState::Stopped) return;
    StopAt(0, true);
}

void Timeline::StopAt(double time, bool fire) {
    _state = TimelineState::Stopped;
    _time = time;
    _armStart = true;
    // Taken first: a listener may destroy this timeline.
    auto waiters = std::move(_stopWaiters.items);
    _stopWaiters.items.clear();
    if (fire) stopped(*this);
    for (const auto& waiter : waiters) waiter.TrySetResult();
}

Task<void> Timeline::WaitForStop() {
    if (_state == TimelineState::Stopped) return Task<void>::CompletedTask();
    TaskCompletionSource<void> source;
    source.BindToRunningCoroutine();
    _stopWaiters.items.push_back(source);
    return source.Task();
}

void Timeline::Pause() {
    if (_state != TimelineState::Playing) return;
    _state = TimelineState::Paused;
    paused(*this);
}

void Timeline::Resume() {
    if (_state != TimelineState::Paused) return;
    _state = TimelineState::Playing;
    _firstFrame = Time::frameCount() + 1;
    played(*this);
}

void Timeline::SetTime(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("Timeline.SetTime: not a finite time; ignored");
        return;
    }
    _time = std::clamp(seconds, 0.0, static_cast<double>(std::max(0.0f, _duration)));
    _armStart = _time <= 0;
    Evaluate();
}

void Timeline::SetDuration(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Timeline.SetDuration: " + std::to_string(seconds) + " is not a valid duration; using 0");
        seconds = 0;
    }
    _duration = seconds;
}

void Timeline::AddMarker(float time, std::string name) {
    auto at = std::upper_bound(_markers.begin(), _markers.end(), time,
                               [](float t, const TimelineMarker& m) { return t < m._time; });
    _markers.insert(at, TimelineMarker{time, std::move(name)});
}

void Timeline::AddActivation(GameObject* target, float start, float end) {
    if (target == nullptr) {
        Log::Warning("Timeline.AddActivation: no target; ignored");
        return;
    }
    _activations.push_back(TimelineActivation{start, end, Ref<GameObject>(target)});
}

void Timeline::AddClip(float start, float length, std::function<void(float)> apply) {
    if (!apply) {
        Log::Warning("Timeline.AddClip: no function; ignored");
        return;
    }
    _clips.push_back(CodeClip{start, std::max(0.0f, length), std::move(apply), -1});
}

void Timeline::Evaluate() {
    for (const TimelineActivation& a : _activations) {
        GameObject* target = a._target.Get();
        if (target == nullptr) continue;
        const bool active = _time >= a._start && _time < a._end;
        if (target->activeSelf() != active) target->SetActive(active);
    }
    for (CodeClip& c : _clips) {
        const double end = static_cast<double>(c.start) + c.length;
        float progress;
        if (_time < c.start) {
            if (!(c.shown > 0)) continue;
            progress = 0;
        } else if (_time > end) {
            if (c.shown == 1) continue;
            progress = 1;
        } else {
            progress = c.length > 0 ? static_cast<float>((_time - c.start) / c.length) : 1.0f;
        }
        c.shown = progress;
        c.apply(progress);
    }
}

void Timeline::FireMarkers(double from, double to, bool includeFrom) {
    if (_markers.empty()) return;
    const auto markers = _markers; // listeners may add markers
    for (const TimelineMarker& m : markers) {
        if (m._time > to) break;
        if (m._time > from || (includeFrom && m._time == from)) {
            signalled(*this, m._name);
            if (_state != TimelineState::Playing) return;
        }
    }
}

void Timeline::OnEnable() {
    if (_playOnAwake && !_autoPlayed) {
        _autoPlayed = true;
        Play();
    }
}

void Timeline::OnDisable() {
    if (_state != TimelineState::Stopped) StopAt(0, true);
}

void Timeline::Update() {
    if (_state != TimelineState::Playing || Time::frameCount() < _firstFrame) return;
    const double delta = _unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double length = std::max(0.0f, _duration);
    double previous = _time;
    double next = previous + delta;
    const bool arm = _armStart;
    _armStart = false;

    if (next + Tolerance < length) {
        FireMarkers(previous, next, arm);
        if (_state != TimelineState::Playing) return;
        _time = next;
        Evaluate();
        return;
    }

    switch (_wrapMode) {
    case TimelineWrapMode::None:
        FireMarkers(previous, length, arm);
        if (_state != TimelineState::Playing) return;
        _time = length;
        Evaluate();
        if (_state == TimelineState::Playing) StopAt(0, true);
        return;
    case TimelineWrapMode::Hold:
        if (previous < length || arm) FireMarkers(previous, length, arm);
        if (_state != TimelineState::Playing) return;
        _time = length;
        Evaluate();
        return;
    case TimelineWrapMode::Loop: {
        if (length <= 0) {
            Log::Warning("Timeline: a looping timeline needs a positive duration; stopping");
            StopAt(0, true);
            return;
        }
        bool includeFrom = arm;
        for (int loops = 0; next + Tolerance >= length; ++loops) {
            FireMarkers(previous, length, includeFrom);
            if (_state != TimelineState::Playing) return;
            next = std::max(0.0, next - length);
            if (loops >= MaxLoopsPerFrame) next = std::fmod(next, length);
            previous = 0;
            includeFrom = true;
        }
        FireMarkers(0, next, true);
        if (_state != TimelineState::Playing) return;
        _time = next;
        Evaluate();
        return;
    }
    }
}

} // namespace Engine

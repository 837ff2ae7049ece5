#pragma once
// Timeline: a played span of time with markers (named signals at times), activation
// clips (an object active only inside a time range) and code clips (a function of the
// clip's progress). Cutscenes drive their flow from its played/stopped notifications.
//
// Property tracks move values of the timeline's object or its descendants (positions,
// scales, rotation, canvas-group alpha, colours, active) along keyed curves; they are
// plain data, so views can carry their opening and closing motion in their templates.
//
// Play starts (or resumes) it; the next frame moves it, as for tweens. At the natural end
// a None-wrapped timeline stops: `stopped` fires and the time goes back to 0. Stop() does
// the same at once. Hold stays at the end and keeps playing; Loop starts over. Tracks show
// the end when the timeline runs out; Stop() and a disable leave them where they were.
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

enum class TimelineWrapMode { None = 0, Hold = 1, Loop = 2 };
enum class TimelineState { Stopped, Playing, Paused };

struct TimelineMarker {
    float _time = 0;
    std::string _name;
    ENGINE_JSON_BASE(TimelineMarker, _time, _name)
};

struct TimelineActivation {
    float _start = 0;
    float _end = 0;
    Ref<GameObject> _target;
    ENGINE_JSON_BASE(TimelineActivation, _start, _end, _target)
};

struct TimelineKey {
    float _time = 0;
    float _value = 0;
    ENGINE_JSON_BASE(TimelineKey, _time, _value)
};

// One animated value. `_target` is a path of child names from the timeline's object
// ("Panel/Title"; "" is the object itself). `_property` is one of anchoredPosition.x/y,
// localPosition.x/y/z, localScale.x/y/z, localEulerAngles.x/y/z, alpha (CanvasGroup),
// color.r/g/b/a (a Graphic, else a SpriteRenderer) and active (on when >= 0.5; with keys
// it switches at each key). The motion is either `_keys` with the named `_ease` applied
// between each pair, or `_curve` (keys with tangents); before the first key and after the
// last the end values hold (a curve uses its own wrap modes).
struct TimelineTrack {
    std::string _target;
    std::string _property;
    std::vector<TimelineKey> _keys;
    std::string _ease = "Linear";
    std::optional<AnimationCurve> _curve;
    ENGINE_JSON_BASE(TimelineTrack, _target, _property, _keys, _ease, _curve)
};

class Timeline : public SerializedComponent<Timeline> {
public:
    using Notification = LocalEvent<void(Timeline&)>;

    float _duration = 1;
    bool _playOnAwake = false;
    TimelineWrapMode _wrapMode = TimelineWrapMode::None;
    bool _unscaledTime = false;
    std::vector<TimelineMarker> _markers;
    std::vector<TimelineActivation> _activations;
    std::vector<TimelineTrack> _tracks;
    ENGINE_JSON_BASE(Timeline, _duration, _playOnAwake, _wrapMode, _unscaledTime, _markers, _activations, _tracks)

    Notification played;
    Notification paused;
    // At the natural end (wrap mode None) and on Stop().
    Notification stopped;
    // A marker was passed: its name.
    LocalEvent<void(Timeline&, const std::string&)> signalled;

    void Play();
    // Back to time 0; fires `stopped` when it was playing or paused.
    void Stop();
    void Pause();
    void Resume();

    // Completes when the timeline next stops (natural end, Stop, disable); at
    // once when it is stopped now. Started inside a routine, it stops with it.
    Task<void> WaitForStop();

    TimelineState state() const { return _state; }
    bool IsPlaying() const { return _state == TimelineState::Playing; }
    double time() const { return _time; }
    // Jumps without firing markers; clips show the new time.
    void SetTime(double seconds);
    float duration() const { return _duration; }
    void SetDuration(float seconds);
    TimelineWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(TimelineWrapMode mode) { _wrapMode = mode; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    void AddMarker(float time, std::string name);
    void AddActivation(GameObject* target, float start, float end);
    // `apply` gets the clip's progress 0..1 while the time is inside [start, start + length]
    // (and 0 or 1 once when the time jumps past either edge).
    void AddClip(float start, float length, std::function<void(float)> apply);
    // Targets are looked up when the timeline next shows a time (and again on every Play).
    // A track whose target, property, ease or keys are wrong is logged once and skipped.
    void AddTrack(TimelineTrack track);
    const std::vector<TimelineTrack>& tracks() const { return _tracks; }
    // Shows the clips and tracks at the current time.
    void Evaluate();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The value a bound track moves (listed with the track code).
    enum class TrackProperty;

private:
    struct CodeClip {
        float start = 0;
        float length = 0;
        std::function<void(float)> apply;
        // Last progress shown, so clips left behind get their edge value once.
        float shown = -1;
    };

    // Pending WaitForStop tasks. A copy (a clone) starts with none of its own.
    struct StopWaiters {
        std::vector<TaskCompletionSource<void>> items;
        StopWaiters() = default;
        StopWaiters(const StopWaiters&) {}
        StopWaiters& operator=(const StopWaiters&) = delete;
    };

    // A track tied to its target, ready to show any time.
    struct BoundTrack {
        TrackProperty property{};
        Ref<Object> target;
        // Sorted copies of the track's motion: keys and ease, or a curve.
        std::vector<TimelineKey> keys;
        Ease ease = Ease::Linear;
        std::optional<AnimationCurve> curve;
    };

    // The bound tracks and which tracks were already reported as broken. A copy (a
    // clone) binds its own tracks against its own objects.
    struct TrackBindings {
        bool bound = false;
        std::vector<BoundTrack> items;
        std::vector<bool> reported;
        TrackBindings() = default;
        TrackBindings(const TrackBindings&) {}
        TrackBindings& operator=(const TrackBindings&) = delete;
    };

    void BindTracks();
    bool BindTrack(size_t index, BoundTrack& out, std::string& error) const;
    void ShowTracks();
    void FireMarkers(double from, double to, bool includeFrom);
    void StopAt(double time, bool fire);

    TimelineState _state = TimelineState::Stopped;
    double _time = 0;
    int64_t _firstFrame = 0;
    bool _armStart = true;
    bool _autoPlayed = false;
    std::vector<CodeClip> _clips;
    StopWaiters _stopWaiters;
    TrackBindings _bindings;
};

} // namespace Engine

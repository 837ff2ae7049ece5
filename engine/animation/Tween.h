#pragma once
// Tweens: a value driven from its current state to an end value over time, on the
// frame loop's clock. A tween is made by a factory (Tween::To, Tween::Move, ...), set up
// by chaining (SetEase, SetLoops, OnComplete, ...) and starts by itself in the next frame.
// The engine owns running tweens; a Tween is only a handle, empty once the tween is gone.
//
// Timing: tweens advance once per frame in the continuation phase, by Time::deltaTime()
// (or unscaled with SetUpdate(true)). A tween made during a frame first moves in the next.
// Killing a tween never fires its completion unless asked for (Kill(true)); a tween whose
// target object is destroyed is killed the same silent way.
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Ease.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

class Transform;

// Restart: every loop runs start to end. Yoyo: odd loops run back (ping-pong).
enum class LoopType { Restart, Yoyo };

namespace TweenDetail {

// What every tween and sequence shares: timing, loops and callbacks.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    virtual ~TweenCore() = default;

    // One loop, without the delay.
    float _duration = 0;
    float _delay = 0;
    // -1 loops forever.
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    Ease _ease = Ease::OutQuad;
    // When set, eases instead of `_ease`: eased progress = curve(linear progress 0..1).
    std::shared_ptr<const AnimationCurve> _easeCurve;
    bool _unscaled = false;
    bool _autoKill = true;
    bool _relative = false;
    std::string _id;
    Ref<Object> _target;
    const Object* _targetKey = nullptr;

    std::function<void()> _onStart;
    std::function<void()> _onUpdate;
    std::function<void()> _onStepComplete;
    std::function<void()> _onComplete;
    std::function<void()> _onKill;
    std::vector<TaskCompletionSource<void>> _waiters;

    // State. _elapsed counts time after the delay, across loops.
    double _delayElapsed = 0;
    double _elapsed = 0;
    bool _started = false;
    bool _playing = true;
    bool _complete = false;
    bool _killed = false;
    // Owned by a sequence, which drives it; the engine's list lets go of it.
    bool _nested = false;
    int64_t _firstFrame = 0;
    int _completedLoops = 0;

    // Total time after the delay; infinity for endless loops.
    double TotalDuration() const;
    // Moves the playhead (time after the delay, clamped to the total) with callbacks when
    // `callbacks`; rendering and callbacks of each loop crossed, in order.
    void MoveTo(double elapsed, bool callbacks);
    // One frame's worth of time: delay first, then the playhead.
    void Advance(double seconds);
    // Ends it: no callbacks except OnKill (and OnComplete first when `complete`).
    void Kill(bool complete);
    void CompleteNow();
    // Called once, when the playhead first leaves the delay (captures start values).
    void EnsureStarted();
    bool TargetLost() const { return _targetKey != nullptr && !_target; }
    // False (and logged) when the tween can no longer be changed.
    bool CheckChangeable(const char* what) const;
    // Back to the start of the first loop; the start values stay captured.
    void Rewind();

    // The start values of a value tween; a sequence starts nothing itself.
    virtual void Startup() {}
    // Shows the state at time `t` of one loop (0.._duration, already mirrored for a Yoyo
    // loop running back); `previous` is where this loop was last shown.
    virtual void Render(double t, double previous, bool callbacks) = 0;
    // Shows the start of a loop without firing anything (a restarting sequence resets children).
    virtual void RenderSilently(double t) { Render(t, t, false); }
    virtual void OnKilled() {}
    // Value tweens only: swap so it runs from `end` to the current value.
    virtual bool MakeFrom() { return false; }
    virtual bool IsSequence() const { return false; }

protected:
    // Fires and reports whether the tween is still alive afterwards.
    bool Fire(const std::function<void()>& callback);
    float EasedFraction(double t) const;

private:
    void FinishWaiters();
    int LoopIndex(double elapsed) const;
    double LocalTime(double elapsed, int loop) const;
    // Loop-local time as shown (mirrored for Yoyo loops running back).
    double Shown(double local, int loop) const;
};

// Unclamped interpolation, as ease curves overshoot.
inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpValue(const Vector2& a, const Vector2& b, float t) { return Vector2::LerpUnclamped(a, b, t); }
inline Vector3 LerpValue(const Vector3& a, const Vector3& b, float t) { return Vector3::LerpUnclamped(a, b, t); }
inline Color LerpValue(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <class T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> _getter;
    std::function<void(const T&)> _setter;
    T _start{};
    T _end{};
    T _endInput{};
    bool _startSet = false;

    void Startup() override {
        if (_startSet) return;
        _start = _getter ? _getter() : T{};
        _end = _relative ? _start + _endInput : _endInput;
        _startSet = true;
    }
    void Render(double t, double, bool) override {
        if (_setter) _setter(LerpValue(_start, _end, EasedFraction(t)));
    }
    bool MakeFrom() override {
        const T current = _getter ? _getter() : T{};
        _start = _relative ? current + _endInput : _endInput;
        _end = current;
        _startSet = true;
        if (_setter) _setter(_start);
        return true;
    }
};

// A tween shown by a function of eased progress 0..1 (punches, shakes, custom effects).
class CustomTween final : public TweenCore {
public:
    std::function<void(float)> _apply;
    void Render(double t, double, bool) override {
        if (_apply) _apply(EasedFraction(t));
    }
};

// Registers a new tween with the engine's running list.
void Launch(const std::shared_ptr<TweenCore>& core);

} // namespace TweenDetail

template <class T>
concept ColorTweenTarget = std::is_base_of_v<Object, T> && requires(T& t, const Color& c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};

template <class T>
concept AlphaTweenTarget = std::is_base_of_v<Object, T> && requires(T& t, float a) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(a);
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenDetail::TweenCore> core) : _core(std::move(core)) {}

    // ---- factories -----------------------------------------------------------------------
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);
    // A value from `from` to `to`, handed to `onValue` each frame (no target).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // `apply` gets eased progress 0..1.
    static Tween Custom(float duration, std::function<void(float)> apply);
    // Calls `callback` once `delay` seconds have passed.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

    // Transforms (the target is the transform).
    static Tween Move(Transform* transform, const Vector3& endValue, float duration);
    static Tween MoveX(Transform* transform, float endValue, float duration);
    static Tween MoveY(Transform* transform, float endValue, float duration);
    static Tween LocalMove(Transform* transform, const Vector3& endValue, float duration);
    static Tween Scale(Transform* transform, const Vector3& endValue, float duration);
    static Tween Scale(Transform* transform, float endValue, float duration);
    // Local Euler angles in degrees, interpolated as numbers (0 -> 360 is a full turn).
    static Tween Rotate(Transform* transform, const Vector3& endDegrees, float duration);
    // Scale bounces out by `punch` and settles back, `vibrato` times.
    static Tween PunchScale(Transform* transform, const Vector3& punch, float duration, int vibrato = 10);

    // Anything with color()/SetColor(Color) (sprites, images, labels).
    template <ColorTweenTarget T>
    static Tween ColorTo(T* target, const Color& endValue, float duration);
    // Anything with alpha()/SetAlpha(float) (canvas groups), else the alpha of its colour.
    template <class T>
        requires AlphaTweenTarget<T> || ColorTweenTarget<T>
    static Tween Fade(T* target, float endAlpha, float duration);

    // ---- settings (before the tween starts; chainable) -----------------------------------
    Tween SetEase(Ease ease);
    // Eased progress is the curve's value at the linear progress 0..1 (keys usually run
    // from (0, 0) to (1, 1); values past 0..1 overshoot). The curve is copied.
    Tween SetEase(const AnimationCurve& curve);
    Tween SetDelay(float seconds);
    // loops: 1 plays once, -1 forever.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // Unscaled time: runs while the time scale is 0.
    Tween SetUpdate(bool unscaledTime);
    // Off: a completed tween stays (Restart, Goto) until killed.
    Tween SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true);
    // KillAll(target) finds it; a destroyed target kills it silently.
    Tween SetTarget(Object* target);
    Tween SetId(std::string id);
    // Value tweens: runs from the given value to the current one (shown at once).
    Tween From();

    Tween OnStart(std::function<void()> callback);
    Tween OnUpdate(std::function<void()> callback);
    // At the end of every loop.
    Tween OnStepComplete(std::function<void()> callback);
    Tween OnComplete(std::function<void()> callback);
    // When it ends for any reason (completion included).
    Tween OnKill(std::function<void()> callback);

    // ---- control -------------------------------------------------------------------------
    // Ends it; OnComplete fires only when `complete` (the end value is shown first).
    void Kill(bool complete = false);
    // Jumps to the end and fires OnComplete.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // From the start again (not for a killed tween).
    void Restart();
    // Shows time `seconds` after the delay (loops included) without callbacks.
    void Goto(float seconds, bool andPlay = false);

    bool IsValid() const { return _core != nullptr; }
    explicit operator bool() const { return IsActive(); }
    // Not killed.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds after the delay, across loops.
    float Elapsed() const;
    // One loop, or every loop (infinity when endless).
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    Object* Target() const;
    // Completes when the tween completes or is killed.
    Task<void> WaitForCompletion() const;

    bool operator==(const Tween& other) const { return _core == other._core; }

    // ---- all tweens ----------------------------------------------------------------------
    // Kills the tweens of `target` (a game object also covers its components); answers how many.
    static int KillAll(const Object* target, bool complete = false);
    static int KillAll();
    static int KillById(std::string_view id, bool complete = false);
    static bool IsTweening(const Object* target);
    // Running top-level tweens (sequences count once).
    static int ActiveCount();

    std::shared_ptr<TweenDetail::TweenCore> Core() const { return _core; }

protected:
    template <class T, class G, class S>
    static Tween MakeValue(G getter, S setter, const T& endValue, float duration);

    std::shared_ptr<TweenDetail::TweenCore> _core;
};

template <class T, class G, class S>
Tween Tween::MakeValue(G getter, S setter, const T& endValue, float duration) {
    auto core = std::make_shared<TweenDetail::ValueTween<T>>();
    core->_getter = std::move(getter);
    core->_setter = std::move(setter);
    core->_endInput = endValue;
    core->_duration = duration;
    TweenDetail::Launch(core);
    return Tween(core);
}

template <ColorTweenTarget T>
Tween Tween::ColorTo(T* target, const Color& endValue, float duration) {
    Ref<T> ref(target);
    return MakeValue<Color>([ref]() -> Color { return ref ? Color(ref->color()) : Color{}; },
                            [ref](const Color& c) { if (T* t = ref.Get()) t->SetColor(c); }, endValue, duration)
        .SetTarget(target);
}

template <class T>
    requires AlphaTweenTarget<T> || ColorTweenTarget<T>
Tween Tween::Fade(T* target, float endAlpha, float duration) {
    Ref<T> ref(target);
    if constexpr (AlphaTweenTarget<T>) {
        return MakeValue<float>([ref]() -> float { return ref ? static_cast<float>(ref->alpha()) : 0.0f; },
                                [ref](const float& a) { if (T* t = ref.Get()) t->SetAlpha(a); }, endAlpha, duration)
            .SetTarget(target);
    } else {
        return MakeValue<float>([ref]() -> float { return ref ? Color(ref->color()).a : 0.0f; },
                                [ref](const float& a) {
                                    if (T* t = ref.Get()) {
                                        Color c = t->color();
                                        c.a = a;
                                        t->SetColor(c);
                                    }
                                },
                                endAlpha, duration)
            .SetTarget(target);
    }
}

} // namespace Engine

/*
 * Drives tweens from one shared running list. Launch adds a core and starts a main-thread poller
 * if none is alive; on each frame the poller calls Advance, which uses up the delay, starts the
 * tween and lets MoveTo render loop by loop and fire callbacks. Tween is a light handle to a
 * shared core, so a handle may outlive the motion and its methods check for a killed core. Killing
 * only marks a core; Prune removes it later, never while the poller is walking the list. Nested
 * tweens are skipped here because their sequence moves them.
 */
#include "engine/animation/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace Engine {
namespace TweenDetail {
namespace {

// Float frame lengths that nominally add up to a boundary count as reaching it.
constexpr double Tolerance = 1e-6;
// A huge step over many short loops shows the first and the last, not every one between.
constexpr int64_t MaxLoopsShownPerMove = 64;

// The poller that drives the running list. When the frame loop drops it (runtime
// shutdown) the tweens it drove go too, without callbacks: their objects are gone.
struct DriverToken {
    // Set when the poller ends normally because the list ran empty; the destructor then has
    // nothing to drop.
    bool retired = false;
    ~DriverToken();
};

struct Manager {
    std::vector<std::shared_ptr<TweenCore>> active;
    // Weak, because the poller's own function owns the token. When that function is dropped, this
    // expires and the next Launch knows to add a new poller.
    std::weak_ptr<DriverToken> driver;
    bool updating = false;
};

// Never destroyed: the poller may be dropped by static destructors at exit.
Manager& M() {
    static Manager* manager = new Manager;
    return *manager;
}

void Prune() {
    auto& m = M();
    // Erasing during a poll would shift the indices and make it skip tweens. Poll calls this again
    // once it has finished.
    if (m.updating) return;
    std::erase_if(m.active, [](const std::shared_ptr<TweenCore>& t) { return t->_killed || t->_nested; });
}

DriverToken::~DriverToken() {
    if (retired) return;
    auto& m = M();
    auto dropped = std::move(m.active);
    m.active.clear();
    for (auto& t : dropped) {
        // Marked directly instead of through Kill, so remaining handles report inactive but
        // waiting tasks are not completed here.
        t->_killed = true;
        t->_playing = false;
    }
}

// Returns true when the list is empty and the poller is done, false to be called again next frame.
bool Poll(DriverToken& token) {
    auto& m = M();
    const int64_t frame = Time::frameCount();
    m.updating = true;
    // By index: callbacks may start tweens (they wait for the next frame) or kill them.
    for (size_t i = 0; i < m.active.size(); ++i) {
        // The copy keeps the core alive and stays valid if a callback starts a tween and the list
        // reallocates.
        std::shared_ptr<TweenCore> t = m.active[i];
        if (t->_killed || t->_nested || t->_firstFrame > frame) continue;
        // Caught per tween, so one failing callback neither stops the others nor leaves `updating`
        // set, which would block pruning for good.
        try {
            if (t->TargetLost()) {
                t->Kill(false);
                continue;
            }
            t->Advance(t->_unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
        } catch (const std::exception& e) {
            Log::Exception(e);
        } catch (...) {
            Log::Error("Tween callback threw an unknown exception");
        }
    }
    // Must be cleared first, or Prune would return without doing anything.
    m.updating = false;
    Prune();
    if (!m.active.empty()) return false;
    token.retired = true;
    // The token may live on until the poller is really dropped. Without this reset, a Launch in
    // between would find it and add no new poller.
    m.driver.reset();
    return true;
}

// The key is only compared, never followed, so it may point to an object that is gone. A tween on
// a component matches its game object, but a tween on the game object does not match a component.
bool Matches(const TweenCore& t, const Object* target) {
    if (t._targetKey == nullptr || target == nullptr) return false;
    if (t._targetKey == target) return true;
    // A game object stands for its components too.
    if (auto* component = dynamic_cast<const Component*>(t._target.Get()))
        return component->gameObject() == target;
    return false;
}

} // namespace

void Launch(const std::shared_ptr<TweenCore>& core) {
    auto& m = M();
    if (core->_duration < 0 || !std::isfinite(core->_duration)) {
        Log::Warning("Tween: duration " + std::to_string(core->_duration) + " is not valid; using 0");
        core->_duration = 0;
    }
    // The poll skips a core until this frame, including one launched from a callback while the
    // list is being walked.
    core->_firstFrame = Time::frameCount() + 1;
    m.active.push_back(core);
    if (!m.driver.lock()) {
        auto token = std::make_shared<DriverToken>();
        m.driver = token;
        MainThread::AddPoller([token]() { return Poll(*token); });
    }
}

double TweenCore::TotalDuration() const {
    // Tested before the endless case, so a tween without length completes at once even when told
    // to loop forever.
    if (_duration <= 0) return 0;
    if (_loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(_duration) * std::max(1, _loops);
}

int TweenCore::LoopIndex(double elapsed) const {
    if (_duration <= 0) return 0;
    const double total = TotalDuration();
    // The exact end belongs to the last loop, not to a new one: with duration 1 and 3 loops,
    // elapsed 1 gives index 1 and elapsed 3 gives 2.
    if (elapsed >= total) return std::max(1, _loops) - 1;
    const double loops = std::floor(elapsed / _duration);
    // Endless tweens can run past what an int holds, so the index is capped before the cast.
    return loops > 1e9 ? 1000000000 : static_cast<int>(loops);
}

double TweenCore::LocalTime(double elapsed, int loop) const {
    return std::clamp(elapsed - static_cast<double>(loop) * _duration, 0.0, static_cast<double>(_duration));
}

double TweenCore::Shown(double local, int loop) const {
    // Odd yoyo loops run mirrored: with duration 1, local time 0.25 in loop 1 is shown as 0.75.
    return _loopType == LoopType::Yoyo && loop % 2 == 1 ? _duration - local : local;
}

float TweenCore::EasedFraction(double t) const {
    // A curve takes priority over the named ease. Without length both are taken at their end, so
    // the value lands on its target.
    if (_easeCurve) {
        const float progress = _duration <= 0 ? 1.0f : std::clamp(static_cast<float>(t / _duration), 0.0f, 1.0f);
        return _easeCurve->Evaluate(progress);
    }
    if (_duration <= 0) return 1;
    return Easing::Evaluate(_ease, static_cast<float>(t / _duration));
}

// Tells the caller whether the tween is still alive, as the callback may have killed it.
bool TweenCore::Fire(const std::function<void()>& callback) {
    if (callback && !_killed) callback();
    return !_killed;
}

bool TweenCore::CheckChangeable(const char* what) const {
    if (!_killed) return true;
    Log::Warning(std::string("Tween.") + what + ": the tween was killed; ignored");
    return false;
}

void TweenCore::EnsureStarted() {
    if (_started) return;
    // Set before the work, so a callback that comes back here does not start the tween twice.
    // Rewind leaves it set, so OnStart fires once even across restarts.
    _started = true;
    Startup();
    Fire(_onStart);
}

void TweenCore::MoveTo(double elapsed, bool callbacks) {
    const double total = TotalDuration();
    double target = std::clamp(elapsed, 0.0, total);
    if (total - target < Tolerance) target = total;
    // Snaps to a nearby loop border: with duration 0.5, a target of 0.9999996 becomes 1, so the
    // loop is not counted a frame late.
    if (_duration > 0 && std::isfinite(target)) {
        const double nearest = std::round(target / _duration) * _duration;
        if (std::fabs(target - nearest) < Tolerance) target = std::min(nearest, total);
    }
    const double previous = _elapsed;

    if (target < previous) {
        // Backwards: only a sequence playing back (or Goto) does this.
        const int loop = LoopIndex(target);
        const int previousLoop = LoopIndex(previous);
        // When loops are crossed backwards, only the loop arrived in is rendered, starting from
        // its end. Step and update callbacks do not fire in this direction.
        const double from = previousLoop == loop ? Shown(LocalTime(previous, loop), loop) : Shown(_duration, loop);
        _elapsed = target;
        _complete = false;
        _completedLoops = loop;
        Render(Shown(LocalTime(target, loop), loop), from, callbacks);
        return;
    }

    const int previousLoop = LoopIndex(previous);
    const int loop = LoopIndex(target);
    for (int k = previousLoop; k < loop; ++k) {
        // Going from loop 0 to loop 100 finishes loop 0, jumps to 99, and then shows part of 100.
        if (k == previousLoop + 1 && loop - k > MaxLoopsShownPerMove) k = loop - 1;
        const double from = k == previousLoop ? LocalTime(previous, k) : 0.0;
        // Puts the targets at the start of the new loop without callbacks, so the render that
        // follows covers just that loop.
        if (k != previousLoop) RenderSilently(Shown(0, k));
        _elapsed = static_cast<double>(k + 1) * _duration;
        Render(Shown(_duration, k), Shown(from, k), callbacks);
        _completedLoops = k + 1;
        // A killed tween must not be moved any further, whether the render or the step callback
        // killed it.
        if (_killed || (callbacks && !Fire(_onStepComplete))) return;
    }
    const double from = loop == previousLoop ? LocalTime(previous, loop) : 0.0;
    if (loop != previousLoop) RenderSilently(Shown(0, loop));
    _elapsed = target;
    Render(Shown(LocalTime(target, loop), loop), Shown(from, loop), callbacks);
    if (_killed) return;
    if (callbacks && !Fire(_onUpdate)) return;
    // The last loop ends here rather than in the loop above, so its step callback fires now, just
    // before OnComplete. The flag keeps later moves at the end from repeating them.
    if (target >= total && !_complete) {
        _complete = true;
        _completedLoops = std::max(1, _loops);
        if (callbacks && Fire(_onStepComplete)) Fire(_onComplete);
        if (callbacks) FinishWaiters();
    } else if (target < total) {
        _complete = false;
    }
}

void TweenCore::Advance(double seconds) {
    if (_killed || !_playing) return;
    // Turns NaN as well as negative steps into no movement.
    if (!(seconds >= 0)) seconds = 0;
    if (_delayElapsed + Tolerance < _delay) {
        _delayElapsed += seconds;
        if (_delayElapsed + Tolerance < _delay) return;
        // Time left over from the delay goes into the motion: with delay 0.5, of which 0.4 has
        // passed, a step of 0.3 moves the tween by 0.2.
        seconds = std::max(0.0, _delayElapsed - _delay);
        _delayElapsed = _delay;
    }
    EnsureStarted();
    // OnStart may have killed it. A finished tween without auto-kill rests here until it is
    // restarted or killed.
    if (_killed || _complete) return;
    MoveTo(_elapsed + seconds, true);
    if (_complete && _autoKill && !_killed) Kill(false);
}

void TweenCore::CompleteNow() {
    if (_killed) return;
    EnsureStarted();
    if (_killed) return;
    // Read before the move, which sets the flag itself; otherwise OnComplete would never fire.
    const bool was = _complete;
    double end = TotalDuration();
    // An endless tween ends with its current loop: duration 2 and elapsed 5 give 6. MoveTo never
    // marks such a tween complete, so the flag is set below.
    if (!std::isfinite(end)) end = (std::floor(_elapsed / _duration) + 1) * _duration;
    MoveTo(end, false);
    _complete = true;
    if (!was && Fire(_onComplete)) FinishWaiters();
}

void TweenCore::Kill(bool complete) {
    if (_killed) return;
    if (complete && !_complete) {
        CompleteNow();
        // OnComplete may have killed it already, and the kill callbacks must run only once.
        if (_killed) return;
    }
    // Set before the callbacks, so killing again from inside one does nothing. OnKill is called
    // directly because Fire refuses once this is set.
    _killed = true;
    _playing = false;
    OnKilled();
    if (_onKill) _onKill();
    FinishWaiters();
}

void TweenCore::Rewind() {
    _delayElapsed = 0;
    _elapsed = 0;
    _complete = false;
    _completedLoops = 0;
    // A tween that never started has no captured start value to show. The delay is run again, but
    // whether it plays is left to the caller.
    if (_started) RenderSilently(0);
}

void TweenCore::FinishWaiters() {
    // Moved out first, so code resumed by a result can wait again without changing the list being
    // walked.
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (auto& w : waiters) w.TrySetResult();
}

} // namespace TweenDetail

using TweenDetail::M;

// ---- settings ------------------------------------------------------------------------------

namespace {
// Settings change only what has not started yet, as the start values are captured then.
bool Settable(const std::shared_ptr<TweenDetail::TweenCore>& core, const char* what) {
    if (!core) {
        Log::Warning(std::string("Tween.") + what + ": empty tween handle; ignored");
        return false;
    }
    return core->CheckChangeable(what);
}
} // namespace

Tween Tween::SetEase(Ease ease) {
    // A refused setting still returns the handle, so a chain of calls carries on.
    if (!Settable(_core, "SetEase")) return *this;
    _core->_ease = ease;
    // EasedFraction prefers the curve, so a leftover one would hide the new ease.
    _core->_easeCurve.reset();
    return *this;
}

Tween Tween::SetEase(const AnimationCurve& curve) {
    if (!Settable(_core, "SetEase")) return *this;
    if (curve.keys().empty()) {
        Log::Warning("Tween.SetEase: the curve has no keys; the ease is unchanged");
        return *this;
    }
    _core->_easeCurve = std::make_shared<const AnimationCurve>(curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    if (!Settable(_core, "SetDelay")) return *this;
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        Log::Warning("Tween.SetDelay: " + std::to_string(seconds) + " is not a valid delay; using 0");
        seconds = 0;
    }
    // The delay is checked on each Advance, so raising it on a running tween holds it for the
    // difference.
    _core->_delay = seconds;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (!Settable(_core, "SetLoops")) return *this;
    // Only -1 means endless; 0 and lower numbers become a single loop.
    if (loops == 0 || loops < -1) {
        Log::Warning("Tween.SetLoops: " + std::to_string(loops) + " loops; using 1");
        loops = 1;
    }
    if (loops < 0 && _core->_nested) {
        Log::Warning("Tween.SetLoops: a tween in a sequence cannot loop forever; using 1");
        loops = 1;
    }
    _core->_loops = loops;
    _core->_loopType = type;
    return *this;
}

Tween Tween::SetUpdate(bool unscaledTime) {
    if (Settable(_core, "SetUpdate")) _core->_unscaled = unscaledTime;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    // When off, a finished tween stays in the running list, and so keeps the poller alive, until
    // it is killed.
    if (Settable(_core, "SetAutoKill")) _core->_autoKill = autoKill;
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    if (Settable(_core, "SetRelative")) {
        if (_core->_started) Log::Warning("Tween.SetRelative: the tween already started; applies from its next start");
        _core->_relative = relative;
    }
    return *this;
}

Tween Tween::SetTarget(Object* target) {
    if (!Settable(_core, "SetTarget")) return *this;
    _core->_target = Ref<Object>(target);
    _core->_targetKey = target;
    return *this;
}

Tween Tween::SetId(std::string id) {
    if (Settable(_core, "SetId")) _core->_id = std::move(id);
    return *this;
}

Tween Tween::From() {
    if (!Settable(_core, "From")) return *this;
    if (_core->_started) {
        Log::Warning("Tween.From: the tween already started; ignored");
    } else if (!_core->MakeFrom()) {
        Log::Warning("Tween.From: only value tweens can run from a value; ignored");
    }
    return *this;
}

Tween Tween::OnStart(std::function<void()> callback) {
    // There is one slot per event: setting a callback again replaces the earlier one.
    if (Settable(_core, "OnStart")) _core->_onStart = std::move(callback);
    return *this;
}
Tween Tween::OnUpdate(std::function<void()> callback) {
    if (Settable(_core, "OnUpdate")) _core->_onUpdate = std::move(callback);
    return *this;
}
Tween Tween::OnStepComplete(std::function<void()> callback) {
    if (Settable(_core, "OnStepComplete")) _core->_onStepComplete = std::move(callback);
    return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) {
    if (Settable(_core, "OnComplete")) _core->_onComplete = std::move(callback);
    return *this;
}
Tween Tween::OnKill(std::function<void()> callback) {
    if (Settable(_core, "OnKill")) _core->_onKill = std::move(callback);
    return *this;
}

// ---- control -------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    if (!_core || _core->_killed) return;
    _core->Kill(complete);
    // Takes it off the list at once, unless a poll is running and does so at its end.
    TweenDetail::Prune();
}

void Tween::Complete() {
    if (!_core || _core->_killed) return;
    if (_core->_autoKill) {
        Kill(true);
    } else {
        _core->CompleteNow();
    }
}

void Tween::Pause() {
    // A paused tween stays in the list and still counts as active; Advance just returns early.
    if (_core && !_core->_killed) _core->_playing = false;
}

void Tween::Play() {
    if (_core && !_core->_killed) _core->_playing = true;
}

void Tween::TogglePause() {
    if (_core && !_core->_killed) _core->_playing = !_core->_playing;
}

void Tween::Restart() {
    if (!Settable(_core, "Restart")) return;
    if (_core->_nested) {
        Log::Warning("Tween.Restart: a tween in a sequence follows its sequence; ignored");
        return;
    }
    _core->Rewind();
    _core->_playing = true;
}

void Tween::Goto(float seconds, bool andPlay) {
    if (!Settable(_core, "Goto")) return;
    if (_core->_nested) {
        Log::Warning("Tween.Goto: a tween in a sequence follows its sequence; ignored");
        return;
    }
    // Jumping skips any delay that is left. The time counts across loops, so 2.5 with duration 1
    // lands halfway through the third. OnStart can fire, but the move itself is silent.
    _core->_delayElapsed = _core->_delay;
    _core->EnsureStarted();
    if (_core->_killed) return;
    _core->MoveTo(std::max(0.0f, seconds), false);
    _core->_playing = andPlay;
}

bool Tween::IsActive() const { return _core && !_core->_killed; }
bool Tween::IsPlaying() const { return IsActive() && _core->_playing && !_core->_complete; }
// Still readable after a kill, which tells a tween that finished from one that was cut short.
bool Tween::IsComplete() const { return _core && _core->_complete; }
float Tween::Elapsed() const { return _core ? static_cast<float>(_core->_elapsed) : 0.0f; }

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0;
    return includeLoops ? static_cast<float>(_core->TotalDuration()) : _core->_duration;
}

int Tween::CompletedLoops() const { return _core ? _core->_completedLoops : 0; }
Object* Tween::Target() const { return _core ? _core->_target.Get() : nullptr; }

Task<void> Tween::WaitForCompletion() const {
    TaskCompletionSource<void> source;
    source.BindToRunningCoroutine();
    // Kills also complete the task, so a caller who cares must check IsComplete afterwards.
    if (!_core || _core->_killed || _core->_complete) {
        source.SetResult();
    } else {
        _core->_waiters.push_back(source);
    }
    return source.Task();
}

// ---- all tweens ----------------------------------------------------------------------------

int Tween::KillAll(const Object* target, bool complete) {
    if (target == nullptr) return 0;
    // Callbacks may start or kill tweens, so a copy is walked. Tweens started meanwhile are
    // spared, and those killed meanwhile are not counted.
    auto snapshot = M().active;
    int count = 0;
    for (auto& t : snapshot) {
        if (t->_killed || t->_nested || !TweenDetail::Matches(*t, target)) continue;
        t->Kill(complete);
        ++count;
    }
    TweenDetail::Prune();
    return count;
}

int Tween::KillAll() {
    auto snapshot = M().active;
    int count = 0;
    for (auto& t : snapshot) {
        if (t->_killed || t->_nested) continue;
        t->Kill(false);
        ++count;
    }
    TweenDetail::Prune();
    return count;
}

int Tween::KillById(std::string_view id, bool complete) {
    auto snapshot = M().active;
    int count = 0;
    for (auto& t : snapshot) {
        if (t->_killed || t->_nested || t->_id != id) continue;
        t->Kill(complete);
        ++count;
    }
    TweenDetail::Prune();
    return count;
}

bool Tween::IsTweening(const Object* target) {
    for (auto& t : M().active)
        if (!t->_killed && !t->_nested && TweenDetail::Matches(*t, target)) return true;
    return false;
}

int Tween::ActiveCount() {
    int count = 0;
    // Counted rather than taken from the list's size, since killed tweens can stay in it until the
    // next prune.
    for (auto& t : M().active)
        if (!t->_killed && !t->_nested) ++count;
    return count;
}

} // namespace Engine

/*
 * Runs frames and paces them. Step, RunFor, RunUntil and RunRealTime all lead to RunFrame, which
 * passes control through input, life-cycle phases, main-thread queues, rendering and the scene
 * manager in a fixed order. The caller advances or measures time first and hands the frame its
 * length. A depth counter marks a running frame, so that Step and RunRealTime refuse to nest and
 * Shutdown waits for the end. The idle state kept by FramePacing decides how long the real-time
 * loop waits between frames.
 */
#include "engine/core/Runtime.h"

#include "engine/assets/EngineSettings.h"
#include "engine/core/Component.h"
#include "engine/core/FramePacing.h"
#include "engine/input/InputEvents.h"
#include "engine/render/RenderDevice.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>

namespace Engine {

namespace {

constexpr int DefaultFrameRate = 60;
// A real-time frame longer than this (a stall, a debugger) counts as this long.
constexpr double MaxRealFrameSeconds = 0.25;

// Keeps a throwing callback from unwinding through the frame loop: the exception is logged and the
// caller carries on. `what` is used only for exceptions not derived from std::exception.
template <class F>
void Guarded(const char* what, const F& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + what);
    }
}

} // namespace

struct Runtime::Impl {
    // Set only in stepped mode; its being null is what marks real-time mode.
    std::shared_ptr<ManualClockSource> stepped;
    std::shared_ptr<IPlatform> platform;
    bool quit = false;
    int exitCode = 0;
    bool paused = false;
    bool focused = true;
    int targetFrameRate = DefaultFrameRate;
    // Scaled seconds not yet used up by fixed steps, carried from frame to frame.
    double fixedAccumulator = 0;
    int fixedStepsLastFrame = 0;
    // Above zero while RunFrame is on the stack.
    int frameDepth = 0;
    bool shutdownAfterFrame = false;
};

Runtime& Runtime::Instance() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() : _impl(std::make_unique<Impl>()) {}
Runtime::~Runtime() = default;

void Runtime::UseSteppedClock(int64_t utcStartMs) {
    _impl->stepped = std::make_shared<ManualClockSource>(utcStartMs);
    Clock::SetSource(_impl->stepped);
    EngineSettings::EnsureLoaded();
}

void Runtime::UseSystemClock() {
    _impl->stepped.reset();
    Clock::SetSource(std::make_shared<SystemClockSource>());
    EngineSettings::EnsureLoaded();
}

bool Runtime::IsStepped() const { return _impl->stepped != nullptr; }
ManualClockSource* Runtime::SteppedClock() const { return _impl->stepped.get(); }

void Runtime::RunFrame(float unscaledDeltaSeconds) {
    Impl& s = *_impl;
    ++s.frameDepth;
    Time::Frame::Begin(unscaledDeltaSeconds);

    // 1. input
    if (s.platform) Guarded("platform input", [&] { s.platform->PollInput(); });
    LifeCycle::RunPendingStarts();

    // 2. fixed steps, on scaled time; the tolerance absorbs float rounding of
    // frame lengths that are exact multiples of the step.
    const double step = Time::fixedDeltaTime();
    s.fixedAccumulator += Time::deltaTime();
    int steps = 0;
    // With a step of 0.02 s and 0.05 s accumulated, two steps run and 0.01 s is left for the next
    // frame.
    while (s.fixedAccumulator + 1e-6 >= step) {
        if (steps == MaxFixedStepsPerFrame) {
            // Drops the whole steps still owed but keeps the fraction. With a step of 0.02 s and
            // 0.25 s accumulated, eight steps use 0.16 s, and the remaining 0.09 s shrinks to 0.01
            // s.
            s.fixedAccumulator = std::fmod(s.fixedAccumulator, step);
            break;
        }
        // A step let in by the tolerance could leave a tiny negative rest, hence the floor at
        // zero.
        s.fixedAccumulator = std::max(0.0, s.fixedAccumulator - step);
        ++steps;
        // The flag brackets just the fixed updates, so the phases after the loop run with it off.
        Time::Frame::SetInFixedStep(true);
        LifeCycle::RunFixedUpdate();
        Time::Frame::SetInFixedStep(false);
    }
    s.fixedStepsLastFrame = steps;

    // 3-5. updates, task continuations, late updates
    LifeCycle::RunUpdate();
    MainThread::RunContinuations();
    LifeCycle::RunLateUpdate();

    // 6. render
    if (s.platform && !s.platform->IsHeadless()) Guarded("render", [&] { s.platform->Render(); });

    // 7-8. end of frame, then what was destroyed or loaded during it
    MainThread::RunEndOfFrame();
    LifeCycle::RunDeferredDestroys();
    SceneManager::RunPendingLoads();

    // Leaving the frame before the check matters: Shutdown would only postpone itself again while
    // the depth is above zero.
    --s.frameDepth;
    if (s.frameDepth == 0 && s.shutdownAfterFrame) {
        s.shutdownAfterFrame = false;
        Shutdown();
    }
}

void Runtime::Step(int64_t ms) {
    Impl& s = *_impl;
    if (!s.stepped) {
        Log::Error("Runtime.Step needs the stepped clock (UseSteppedClock)");
        return;
    }
    if (s.frameDepth > 0) {
        Log::Error("Runtime.Step called from inside a frame; ignored");
        return;
    }
    if (ms < 0) {
        Log::Error("Runtime.Step: negative time " + std::to_string(ms) + " ms; stepping 0");
        ms = 0;
    }
    // The clock moves before the frame runs, so code inside the frame already reads the new time.
    s.stepped->Advance(ms);
    RunFrame(static_cast<float>(static_cast<double>(ms) / 1000.0));
}

void Runtime::RunFor(int64_t ms, int64_t frameMs) {
    if (!IsStepped()) {
        Log::Error("Runtime.RunFor needs the stepped clock (UseSteppedClock)");
        return;
    }
    if (frameMs <= 0) {
        Log::Error("Runtime.RunFor: frame length must be positive; using 16 ms");
        frameMs = 16;
    }
    for (int64_t remaining = ms; remaining > 0;) {
        // 40 ms in frames of 16 ms run as 16, 16 and 8.
        const int64_t frame = std::min(frameMs, remaining);
        Step(frame);
        remaining -= frame;
    }
}

bool Runtime::RunUntil(const std::function<bool()>& done, int64_t timeoutMs, int64_t frameMs) {
    if (!done) {
        Log::Error("Runtime.RunUntil: no condition given");
        return false;
    }
    if (!IsStepped()) {
        Log::Error("Runtime.RunUntil needs the stepped clock (UseSteppedClock)");
        return false;
    }
    if (frameMs <= 0) {
        Log::Error("Runtime.RunUntil: frame length must be positive; using 16 ms");
        frameMs = 16;
    }
    // A condition that throws is logged and counts as not yet true, so the run goes on until the
    // timeout.
    auto check = [&] {
        bool result = false;
        Guarded("RunUntil condition", [&] { result = done(); });
        return result;
    };
    // Without time to spend, the condition is asked once and no frame runs.
    if (timeoutMs <= 0) return check();
    for (int64_t elapsed = 0; elapsed < timeoutMs;) {
        const int64_t frame = std::min(frameMs, timeoutMs - elapsed);
        Step(frame);
        elapsed += frame;
        if (check()) return true;
    }
    return false;
}

int Runtime::RunRealTime(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    Impl& s = *_impl;
    if (s.frameDepth > 0) {
        Log::Error("Runtime.RunRealTime called from inside a frame; ignored");
        return 1;
    }
    const auto start = Clock::now();
    auto last = start;
    auto next = start;
    double steppedSeconds = 0;
    bool first = true;
    // Quit is looked at between frames, so a frame that requests it still runs to its end.
    while (!s.quit) {
        const auto frameLength = std::chrono::duration<double>(1.0 / std::max(1, s.targetFrameRate));
        const auto now = Clock::now();
        if (s.stepped) {
            // Stepped clock (bots): frames of exactly the target length, as fast as they run.
            if (maxSeconds > 0 && steppedSeconds >= maxSeconds) break;
            // The manual clock counts whole milliseconds, so the length is rounded: 60 frames per
            // second give 17 ms each. The lower bound of 1 keeps time moving.
            const int64_t ms = std::max<int64_t>(1, std::llround(1000.0 / std::max(1, s.targetFrameRate)));
            s.stepped->Advance(ms);
            steppedSeconds += static_cast<double>(ms) / 1000.0;
            RunFrame(static_cast<float>(static_cast<double>(ms) / 1000.0));
            continue;
        }
        if (maxSeconds > 0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) break;
        // The first frame has no predecessor to measure from and takes the target length instead.
        double dt = first ? frameLength.count() : std::chrono::duration<double>(now - last).count();
        dt = std::clamp(dt, 0.0, MaxRealFrameSeconds);
        first = false;
        last = now;
        RunFrame(static_cast<float>(dt));
        const auto after = Clock::now();
        if (FramePacing::IsUnpaced()) {
            // Keeps the deadline current while unpaced, so pacing resumes from now and not from an
            // old deadline.
            next = after;
            continue;
        }
        const auto pacedLength = std::chrono::duration<double>(1.0 / std::max(1, FramePacing::FrameRate(s.targetFrameRate)));
        // Counting from the previous deadline rather than from now keeps small oversleeps from
        // adding up.
        next += std::chrono::duration_cast<Clock::duration>(pacedLength);
        // Behind by more than a frame: pace from now rather than rush to catch up.
        if (next < after - std::chrono::duration_cast<Clock::duration>(frameLength)) next = after;
        // An idle window's first input starts a frame at once instead of at the idle rate's next.
        const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(next - after).count();
        if (const auto wait = FramePacing::CurrentEventWait(); wait && FramePacing::IsIdle() && waitMs > 0) {
            wait(static_cast<int>(waitMs));
            // If the wait ended early, the deadline moves back to now, so the next frame is paced
            // from the moment of the wake-up.
            next = std::min(next, Clock::now());
            continue;
        }
        std::this_thread::sleep_until(next);
    }
    return s.exitCode;
}

void Runtime::RequestQuit() { _impl->quit = true; }
bool Runtime::QuitRequested() const { return _impl->quit; }

void Runtime::SetExitCode(int code) {
    // Later codes are ignored once one is non-zero, so the first failure is the one reported.
    if (_impl->exitCode == 0) _impl->exitCode = code;
}

int Runtime::ExitCode() const { return _impl->exitCode; }

void Runtime::SetTargetFrameRate(int fps) {
    if (fps <= 0 || fps > 1000) {
        Log::Warning("SetTargetFrameRate: " + std::to_string(fps) + " is out of range; using " +
                     std::to_string(DefaultFrameRate));
        fps = DefaultFrameRate;
    }
    _impl->targetFrameRate = fps;
}

int Runtime::TargetFrameRate() const { return _impl->targetFrameRate; }

namespace FramePacing {

namespace {
// Shared by the functions below. The times are whatever clock the callers pass as `now`, in
// seconds, so ReportFrame and PresentDue must be given the same one.
struct PacingState {
    bool unpaced = false;
    int unchangedFrames = 0;
    bool quiet = false;
    bool reported = false;
    double lastInput = 0;
    double lastFrame = 0;
};
PacingState& Pacing() {
    static PacingState state;
    return state;
}
EventWait& Wait() {
    static EventWait wait = nullptr;
    return wait;
}
} // namespace

void SetUnpaced(bool unpaced) { Pacing().unpaced = unpaced; }
bool IsUnpaced() { return Pacing().unpaced; }

void ReportFrame(bool input, bool pictureChanged, double now) {
    PacingState& p = Pacing();
    // The first frame starts the quiet time, as if the player had just arrived.
    if (input || !p.reported) p.lastInput = now;
    p.reported = true;
    p.lastFrame = now;
    // Time without input makes the loop idle even if the picture keeps changing; the counter below
    // covers a picture that stands still.
    p.quiet = now - p.lastInput >= QuietSecondsBeforeIdle;
    int& unchanged = p.unchangedFrames;
    const bool changed = input || pictureChanged;
    // The count stops at the threshold, so it cannot overflow however long nothing changes. Input
    // or a changed picture restarts it from zero.
    unchanged = changed ? 0 : (unchanged < UnchangedFramesBeforeIdle ? unchanged + 1 : unchanged);
}

bool IsIdle() {
    const PacingState& p = Pacing();
    return p.quiet || p.unchangedFrames >= UnchangedFramesBeforeIdle;
}

bool PresentDue(double now) {
    const PacingState& p = Pacing();
    // Slack of a tenth of the interval, so a loop paced to the idle rate draws each of its
    // frames even when one comes a little early.
    constexpr double interval = 0.9 / IdleFrameRate;
    // Before the first report and whenever not idle, each frame is due. With an idle rate of 10
    // the interval would be 0.09 s. The last test covers a clock that went backwards, which would
    // otherwise hold back drawing until it caught up.
    return !p.reported || !IsIdle() || now - p.lastFrame >= interval || now < p.lastFrame;
}

// The idle rate only lowers the target: a target already below it is kept.
int FrameRate(int target) { return IsIdle() ? std::min(target, IdleFrameRate) : target; }

void SetEventWait(EventWait wait) { Wait() = wait; }
EventWait CurrentEventWait() { return Wait(); }

// Clears the measurements and the unpaced switch; the event wait is stored separately and stays
// installed.
void Reset() { Pacing() = PacingState{}; }

} // namespace FramePacing

void Runtime::SetPaused(bool paused) {
    // Stored before the hooks run, so a hook asking IsPaused gets the new value.
    _impl->paused = paused;
    LifeCycle::SendApplicationPause(paused);
}

bool Runtime::IsPaused() const { return _impl->paused; }

void Runtime::SetFocus(bool focused) {
    _impl->focused = focused;
    LifeCycle::SendApplicationFocus(focused);
}

void Runtime::SetPlatform(std::shared_ptr<IPlatform> platform) { _impl->platform = std::move(platform); }
IPlatform* Runtime::Platform() const { return _impl->platform.get(); }

int Runtime::FixedStepsLastFrame() const { return _impl->fixedStepsLastFrame; }
bool Runtime::InFrame() const { return _impl->frameDepth > 0; }

void Runtime::Shutdown() {
    Impl& s = *_impl;
    if (s.frameDepth > 0) {
        // Scene objects and queues are still in use by the running frame, so only a note is left
        // for the end of RunFrame.
        s.shutdownAfterFrame = true;
        return;
    }
    // Quit is sent first, while the scene objects that should hear it still exist.
    LifeCycle::SendApplicationQuit();
    SceneManager::Reset();
    LifeCycle::Reset();
    MainThread::Clear();
    InputEvents::Clear();
    RenderDevice::ClearFrameDrawers();
    Time::Frame::Reset();
    s.quit = false;
    s.exitCode = 0;
    s.paused = false;
    s.focused = true;
    s.fixedAccumulator = 0;
    s.fixedStepsLastFrame = 0;
    FramePacing::Reset();
    // The fixed step and frame rate go back to the engine settings' values.
    EngineSettings::ApplyTiming();
}

} // namespace Engine

#pragma once
// The frame loop. One frame, in order:
//   1. input (platform events, injected test input), then Start of the
//      components enabled since the previous frame
//   2. fixed steps, 0..n of Time::fixedDeltaTime() each
//   3. updates
//   4. task continuations (MainThread::RunContinuations)
//   5. late updates
//   6. render (skipped headless)
//   7. end-of-frame continuations (MainThread::RunEndOfFrame)
//   8. deferred destroys, then scene loads asked for from inside hooks
// Stepped mode (tests, bots) advances a ManualClockSource by exactly the time
// stepped; real-time mode reads the system clock and paces to the target rate.
#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class ManualClockSource;

// What the frame loop needs of a platform (headless or an SDL2 window).
class IPlatform {
public:
    virtual ~IPlatform() = default;
    virtual bool IsHeadless() const = 0;
    // Phase 1: turn platform events into input; may request quit.
    virtual void PollInput() = 0;
    // Phase 6: draw the frame (headless: nothing).
    virtual void Render() = 0;
};

class Runtime {
public:
    static Runtime& Instance();

    // Either mode first loads the engine settings (once) and applies their fixed step and
    // target frame rate (engine/assets/EngineSettings.h).
    // Stepped mode: installs a ManualClockSource as the engine clock.
    void UseSteppedClock(int64_t utcStartMs = 1767225600000);
    // Real-time mode: the system clock.
    void UseSystemClock();
    bool IsStepped() const;
    ManualClockSource* SteppedClock() const;

    // Runs exactly one frame of `ms` milliseconds (stepped mode).
    void Step(int64_t ms);
    // Runs frames of `frameMs` until `ms` have elapsed (the last frame may be shorter).
    void RunFor(int64_t ms, int64_t frameMs = 16);
    // Runs frames until `done` answers true (checked after each frame) or `timeoutMs`
    // elapsed; answers whether `done` became true.
    bool RunUntil(const std::function<bool()>& done, int64_t timeoutMs, int64_t frameMs = 16);
    // Real-time mode: runs frames paced to the target frame rate until quit is
    // requested or `maxSeconds` (if > 0) passed. Answers the process exit code (ExitCode()).
    int RunRealTime(double maxSeconds = 0);

    void RequestQuit();
    bool QuitRequested() const;
    // The code the process ends with once the frame loop stops: 0 unless something set another
    // (a start-up that cannot go on sets 1). The first non-zero code stays; Shutdown puts 0 back.
    void SetExitCode(int code);
    int ExitCode() const;
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const;

    // Application pause and focus, forwarded to every component.
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetFocus(bool focused);

    void SetPlatform(std::shared_ptr<IPlatform> platform);
    IPlatform* Platform() const;

    // Sends quit to every component, destroys every scene object, clears the
    // main-thread queues and resets frame time: a fresh runtime for the next test.
    // The platform and clock mode stay. From inside a frame it runs once the frame ends.
    void Shutdown();

    // More fixed steps than this in one frame are dropped (a long stall must not
    // turn into a burst of catch-up steps).
    static constexpr int MaxFixedStepsPerFrame = 8;
    int FixedStepsLastFrame() const;
    bool InFrame() const;

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

private:
    Runtime();
    ~Runtime();
    void RunFrame(float unscaledDeltaSeconds);
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace Engine

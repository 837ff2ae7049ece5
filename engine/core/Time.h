#pragma once
// Time: one injectable clock source (UTC and monotonic), and the per-frame
// readings the frame loop publishes.
#include <cstdint>
#include <memory>

namespace Engine {

class IClockSource {
public:
    virtual ~IClockSource() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t UtcNowMs() const = 0;
    // Monotonic milliseconds from an arbitrary origin.
    virtual int64_t MonotonicMs() const = 0;
};

class SystemClockSource final : public IClockSource {
public:
    int64_t UtcNowMs() const override;
    int64_t MonotonicMs() const override;
};

// A clock that only moves when told to: the stepped runtime advances it by
// exactly the time it steps, so tests and bots never read the wall clock.
class ManualClockSource final : public IClockSource {
public:
    explicit ManualClockSource(int64_t utcStartMs = 1767225600000 /* 2026-01-01 */) : _utc(utcStartMs) {}
    int64_t UtcNowMs() const override { return _utc; }
    int64_t MonotonicMs() const override { return _mono; }
    void Advance(int64_t ms) { _utc += ms; _mono += ms; }
    // Moves the UTC reading only (a device clock change); the monotonic one keeps going.
    void SetUtc(int64_t ms) { _utc = ms; }
private:
    int64_t _utc;
    int64_t _mono = 0;
};

class Clock {
public:
    static IClockSource& Source();
    static void SetSource(std::shared_ptr<IClockSource> source);
    static int64_t UtcNowMs() { return Source().UtcNowMs(); }
    static int64_t MonotonicMs() { return Source().MonotonicMs(); }
};

// Per-frame readings, in seconds, as the frame loop publishes them.
//
// Fixed steps run on scaled time: each one stands for fixedDeltaTime() of game time, so at a
// time scale of 0.5 they come half as often in real time. Inside FixedUpdate, deltaTime()
// answers the fixed step (the game time the step covers), so code written once for Update and
// FixedUpdate integrates correctly in both; fixedUnscaledDeltaTime() is the real time the
// step covers.
class Time {
public:
    // Scaled seconds of this frame, or of this fixed step inside FixedUpdate.
    static float deltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float step) { _fixedDeltaTime = step > 0 ? step : 0.02f; }
    // Real seconds between two fixed steps: fixedDeltaTime() / timeScale(). While the time
    // scale is 0 no fixed step runs, and this answers fixedDeltaTime().
    static float fixedUnscaledDeltaTime() { return _timeScale > 0 ? _fixedDeltaTime / _timeScale : _fixedDeltaTime; }
    static int64_t frameCount() { return _frameCount; }
    // Scaled and unscaled seconds since the runtime started.
    static double time() { return _time; }
    static double unscaledTime() { return _unscaledTime; }
    static double realtimeSinceStartup() { return _unscaledTime; }
    static bool inFixedStep() { return _inFixedStep; }

    // Written by the frame loop only.
    struct Frame {
        static void Begin(float unscaledDelta);
        static void SetInFixedStep(bool value) { _inFixedStep = value; }
        static void Reset();
    };

private:
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline float _timeScale = 1;
    static inline float _fixedDeltaTime = 0.02f;
    static inline int64_t _frameCount = 0;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline bool _inFixedStep = false;
};

} // namespace Engine

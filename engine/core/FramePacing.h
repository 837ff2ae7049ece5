#pragma once
// How the real-time frame loop (Runtime::RunRealTime) paces its frames, beyond the target
// frame rate:
// - Unpaced: frames follow one another without waiting for the next one to be due, for a load
//   that should end as soon as its work is done. The target rate stays set and applies again
//   once pacing is back.
// - Idle: a window whose last frames showed nothing new (no input, the same picture), or that
//   had no input for QuietSecondsBeforeIdle, runs at IdleFrameRate until input arrives or, in
//   the first case, the picture changes again. While it idles the window is also drawn at
//   IdleFrameRate at most (PresentDue), so idle animations go on following the clock and are
//   only sampled less often; an event ends the wait for the next frame at once
//   (SetEventWait). Per-frame work (timers, tasks, polls) still runs every frame, only
//   less often; time-based state follows the clock, not the frame count.
// A headless run reports no frames and so never idles. Stepped mode is never paced, but the
// window still skips the frames that are not due to be drawn.
namespace Engine::FramePacing {

inline constexpr int IdleFrameRate = 5;
// Unchanged frames in a row before the loop slows down.
inline constexpr int UnchangedFramesBeforeIdle = 3;
// Seconds without input before the loop slows down even while the picture moves.
inline constexpr double QuietSecondsBeforeIdle = 3.0;

void SetUnpaced(bool unpaced);
bool IsUnpaced();

// The platform's word after each frame it drew: whether input arrived this frame, whether the
// picture differed from the last one, and the unscaled time of the frame (Time::unscaledTime).
void ReportFrame(bool input, bool pictureChanged, double now);
bool IsIdle();
// Whether a frame at `now` without input is to be drawn: every frame while the window does not
// idle, else once the idle rate's interval since the last reported frame has (nearly) passed.
bool PresentDue(double now);
// The rate the loop paces the next frame to, given the target frame rate.
int FrameRate(int target);

// How the loop waits between the frames of an idle window: up to `timeoutMs`, less when an
// event arrives first. Set by the platform that has a window, cleared when it goes; without
// one the loop sleeps.
using EventWait = void (*)(int timeoutMs);
void SetEventWait(EventWait wait);
EventWait CurrentEventWait();

// Back to paced and not idle (runtime shutdown); the event wait stays the platform's.
void Reset();

} // namespace Engine::FramePacing

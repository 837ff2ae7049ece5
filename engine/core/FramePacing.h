#pragma once
// How the real-time frame loop (Runtime::RunRealTime) paces its frames, beyond the target
// frame rate:
// - Unpaced: frames follow one another without waiting for the next one to be due, for a load
//   that should end as soon as its work is done. The target rate stays set and applies again
//   once pacing is back.
// - Idle: a window whose last frames showed nothing new (no input, the same picture) runs at
//   IdleFrameRate until a frame changes again. Per-frame work (timers, tasks, polls) still
//   runs every frame, only less often; time-based state follows the clock, not the frame count.
// A headless run reports no frames and so never idles. Stepped mode is never paced.
namespace Engine::FramePacing {

inline constexpr int IdleFrameRate = 10;
// Unchanged frames in a row before the loop slows down.
inline constexpr int UnchangedFramesBeforeIdle = 3;

void SetUnpaced(bool unpaced);
bool IsUnpaced();

// The platform's word after each frame: whether the window showed something new (input
// arrived, or the picture differed from the last one).
void ReportFrame(bool changed);
bool IsIdle();
// The rate the loop paces the next frame to, given the target frame rate.
int FrameRate(int target);

// Back to paced and not idle (runtime shutdown).
void Reset();

} // namespace Engine::FramePacing

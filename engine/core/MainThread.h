#pragma once
// Main-thread work queues the frame loop drains at fixed points of a frame.
// Tasks resume through these; nothing here is thread-safe except Post, which
// may be called from any thread (its work still runs on the main thread).
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine {

class MainThread {
public:
    using Work = std::function<void()>;
    // Polled once per frame in the continuation phase; removed once it answers true.
    using Poller = std::function<bool()>;

    // Runs in the next frame's continuation phase.
    static void PostNextFrame(Work work);
    // Runs in this frame's end-of-frame phase (or the next one's, if that phase already ran).
    static void PostEndOfFrame(Work work);
    // Thread-safe: runs in the next continuation phase.
    static void Post(Work work);
    static void AddPoller(Poller poller);

    // Called by the frame loop.
    static void RunContinuations();
    static void RunEndOfFrame();
    // Drops all queued work (runtime shutdown and tests).
    static void Clear();
    static size_t PendingCount();

private:
    static void RunGuarded(const Work& work);
};

} // namespace Engine

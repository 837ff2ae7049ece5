#include "engine/core/MainThread.h"

#include "engine/core/Log.h"

#include <exception>

namespace Engine {
namespace {

struct Queues {
    std::vector<MainThread::Work> nextFrame;
    std::vector<MainThread::Work> endOfFrame;
    std::vector<MainThread::Poller> pollers;
    std::mutex postedMutex;
    std::vector<MainThread::Work> posted;
    // Emptied buffers kept for the next frame's batches, so that draining allocates nothing
    // once they have grown to the frame's usual work.
    std::vector<MainThread::Work> spareBatch;
    std::vector<MainThread::Work> spareEndBatch;
    std::vector<MainThread::Poller> sparePollers;
    std::vector<MainThread::Poller> spareKeep;
};

// Hands out a kept buffer (empty) and takes it back emptied.
template <class T>
std::vector<T> TakeSpare(std::vector<T>& spare) {
    std::vector<T> taken;
    taken.swap(spare);
    taken.clear();
    return taken;
}
template <class T>
void ReturnSpare(std::vector<T>& spare, std::vector<T>&& used) {
    used.clear();
    if (used.capacity() > spare.capacity()) spare.swap(used);
}

Queues& Q() {
    static Queues queues;
    return queues;
}

} // namespace

void MainThread::PostNextFrame(Work work) { Q().nextFrame.push_back(std::move(work)); }
void MainThread::PostEndOfFrame(Work work) { Q().endOfFrame.push_back(std::move(work)); }
void MainThread::AddPoller(Poller poller) { Q().pollers.push_back(std::move(poller)); }

void MainThread::Post(Work work) {
    std::lock_guard lock(Q().postedMutex);
    Q().posted.push_back(std::move(work));
}

void MainThread::RunGuarded(const Work& work) {
    try {
        work();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("Unknown exception in main-thread work");
    }
}

void MainThread::RunContinuations() {
    auto& q = Q();
    std::vector<Work> batch = TakeSpare(q.spareBatch);
    batch.swap(q.nextFrame);
    {
        std::lock_guard lock(q.postedMutex);
        for (auto& w : q.posted) batch.push_back(std::move(w));
        q.posted.clear();
    }
    for (auto& w : batch) RunGuarded(w);
    ReturnSpare(q.spareBatch, std::move(batch));

    // Pollers added while polling are first polled in the next frame.
    std::vector<Poller> pollers = TakeSpare(q.sparePollers);
    pollers.swap(q.pollers);
    std::vector<Poller> keep = TakeSpare(q.spareKeep);
    for (auto& p : pollers) {
        bool done = true;
        try {
            done = p();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        if (!done) keep.push_back(std::move(p));
    }
    for (auto& p : q.pollers) keep.push_back(std::move(p));
    q.pollers.swap(keep);
    ReturnSpare(q.sparePollers, std::move(pollers));
    ReturnSpare(q.spareKeep, std::move(keep));
}

void MainThread::RunEndOfFrame() {
    auto& q = Q();
    std::vector<Work> batch = TakeSpare(q.spareEndBatch);
    batch.swap(q.endOfFrame);
    for (auto& w : batch) RunGuarded(w);
    ReturnSpare(q.spareEndBatch, std::move(batch));
}

void MainThread::Clear() {
    auto& q = Q();
    q.nextFrame.clear();
    q.endOfFrame.clear();
    q.pollers.clear();
    std::lock_guard lock(q.postedMutex);
    q.posted.clear();
}

size_t MainThread::PendingCount() {
    auto& q = Q();
    std::lock_guard lock(q.postedMutex);
    return q.nextFrame.size() + q.endOfFrame.size() + q.pollers.size() + q.posted.size();
}

} // namespace Engine

/*
 * Passes batches from an owner to one worker thread through a queue and brings back one result per
 * batch. The queue, the results and two counters share one mutex; _wake tells the worker of new
 * work or a stop, _done tells Wait that a batch is finished. The worker lets go of the mutex while
 * it prepares and writes.
 */
#include "engine/io/BackgroundFileWriter.h"

#include <utility>

namespace Engine {

BackgroundFileWriter::BackgroundFileWriter(std::filesystem::path folder)
    : _folder(std::move(folder)), _thread([this] { Run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        // The flag changes under the mutex so the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void BackgroundFileWriter::Push(Batch batch) {
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(batch));
        ++_pushed;
    }
    _wake.notify_all();
}

void BackgroundFileWriter::Wait() {
    std::unique_lock lock(_mutex);
    // Compares counters because an empty queue is not enough: the batch being written has already
    // left it.
    _done.wait(lock, [this] { return _finished == _pushed; });
}

std::vector<BackgroundFileWriter::Result> BackgroundFileWriter::TakeResults() {
    std::lock_guard lock(_mutex);
    return std::exchange(_results, {});
}

void BackgroundFileWriter::Run() {
    bool cleaned = false;
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        // Stopping only once everything handed over is written.
        if (_queue.empty())
            return;
        Batch batch = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        if (!cleaned) {
            // Once per folder and run: no write of ours is in flight yet.
            Files::RemoveStaleTemporaries(_folder);
            cleaned = true;
        }
        // Runs before the size test below, so a prepare that adds or drops files also decides
        // which way the batch is written.
        if (batch.prepare)
            batch.prepare(batch.files);
        if (batch.files.size() == 1) {
            Files::BatchFile& file = batch.files.front();
            file.written = file.remove ? Files::Delete(file.path, &file.error)
                                       : Files::WriteAllTextAtomic(file.path, file.text, &file.error, batch.durable);
        } else {
            Files::WriteAllTextsAtomic(_folder, batch.files, batch.durable);
        }
        Result result;
        result.reserve(batch.files.size());
        for (Files::BatchFile& file : batch.files)
            result.push_back(file.written ? std::string() : file.error.empty() ? "not written" : std::move(file.error));
        // The result and the count change under one lock, so after Wait returns TakeResults finds
        // the results of all batches it waited for.
        lock.lock();
        _results.push_back(std::move(result));
        ++_finished;
        _done.notify_all();
    }
}

} // namespace Engine

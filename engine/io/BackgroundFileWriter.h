#pragma once
// Writes batches of files into one folder on a thread of its own: one batch at a time, in the
// order they were handed over, each through Files::WriteAllTextsAtomic (so a crash leaves every
// file of a batch old or every one new). A batch of one file needs no journal: it is one atomic
// write (Files::WriteAllTextAtomic, or a removal), synced only when durable, so a flush that
// changed one file costs the disk no sync. The thread sees only the paths and texts it is given.
//
// The owner hands batches over (Push) and collects the outcome of finished ones (TakeResults),
// both from one thread; Wait blocks until everything handed over is written. Temporaries an
// interrupted run left in the folder are removed before the first batch. Whoever reads the
// folder's files at start-up runs Files::RollForwardWrites on it first.
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Files.h"

namespace Engine {

class BackgroundFileWriter {
public:
    struct Batch {
        std::vector<Files::BatchFile> files;
        // Synced so it survives a power loss, not only the end of the process.
        bool durable = false;
        // Run on the writer's thread first, to make the files' texts from what it holds itself
        // (never from anything the owner's thread still touches): the owner only copies.
        std::function<void(std::vector<Files::BatchFile>& files)> prepare;
    };
    // Per file of a batch: empty when written, else why not.
    using Result = std::vector<std::string>;

    explicit BackgroundFileWriter(std::filesystem::path folder);
    // Writes everything handed over, then stops.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    const std::filesystem::path& folder() const { return _folder; }
    void Push(Batch batch);
    // Returns once every batch handed over is written.
    void Wait();
    // The results of the batches finished since the last call, oldest first.
    std::vector<Result> TakeResults();

private:
    void Run();

    const std::filesystem::path _folder;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _done;
    std::deque<Batch> _queue;
    std::vector<Result> _results;
    uint64_t _pushed = 0;
    uint64_t _finished = 0;
    bool _stopping = false;
    // Last: it starts once everything above is made.
    std::thread _thread;
};

} // namespace Engine

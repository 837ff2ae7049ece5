// The shipped game as the app runs it headless, on the stepped clock (no frame pacing, so
// what is measured is the work): the boot from the splash scene to the end of the installer's
// start-up, and then one idle frame of day 1, while nothing on screen changes. Both run on the
// packed archives and data beside the built app (build the `cindervale` target first) and a
// fresh save folder. Counters: frames the boot takes; heap allocations per idle frame (all
// threads, on average), the frame's own allocations on a frame in the middle (the median, which
// a frame where nothing changes sets: 0) and the share of frames that allocate at all; and the
// process's resident memory once booted.
#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/StartUpMemory.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace fs = std::filesystem;

namespace {

// Every operator new of the process, counted (the benchmark's own bookkeeping included, which
// does not allocate inside a timed loop), and those of the calling thread alone: the frame's,
// without the save writer's.
std::atomic<uint64_t> allocations{0};
thread_local uint64_t threadAllocations = 0;

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

} // namespace

// The replacements pair malloc with free, which the compiler cannot see through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The standard library's temporary buffers ask for memory without exceptions and give it back
// through the plain delete, so these forms must come from the same malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// The built app's folder: bench/ and app/ sit side by side in the build tree.
fs::path AppFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path().parent_path() / "app";
}

double MiB(std::size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

class ShippedGame {
public:
    ShippedGame() {
        Engine::Log::SetStderrEnabled(false);
        const fs::path app = AppFolder();
        _ok = fs::is_directory(app / "Shipped") && fs::is_directory(app / "data");
        _save = fs::temp_directory_path() / ("cindervale-bench-" + std::to_string(::getpid()));
        fs::remove_all(_save);
        fs::create_directories(_save);
        Engine::Paths::SetDataRoot(app / "data");
        Engine::Paths::SetPersistentDataPath(_save);
        Engine::Paths::SetShippedFilesPath(app / "Shipped");
        Engine::Preferences::Default().DeleteAll();
        Engine::SceneLoader::RegisterAll();
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
    }
    ~ShippedGame() {
        Quit();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::Paths::SetShippedFilesPath({});
        Engine::Paths::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(_save, ec);
        Engine::Log::SetStderrEnabled(true);
    }
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    bool Available() const { return _ok; }

    // Frames from the splash scene to the end of the start-up; -1 when it did not end well.
    int Boot() {
        Engine::SceneManager::LoadScene("Splash");
        Brasswick::Core::MainGameInstaller* installer = nullptr;
        for (int frame = 1; frame <= 600; ++frame) {
            Engine::Runtime::Instance().Step(FrameMs);
            if (installer == nullptr)
                installer = Engine::GameObject::FindObjectOfType<Brasswick::Core::MainGameInstaller>();
            if (installer != nullptr && installer->Startup().IsCompleted())
                return installer->Startup().IsCompletedSuccessfully() ? frame : -1;
        }
        return -1;
    }

    // The game quits as the app does, and the next boot starts from a fresh save.
    void Quit() {
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::DataAsset::ClearCache();
        Engine::Resources::ClearCache();
        Brasswick::Core::Messenger::Cleanup();
        std::error_code ec;
        fs::remove_all(_save, ec);
        fs::create_directories(_save, ec);
        Engine::Preferences::Default().DeleteAll();
    }

    static constexpr int64_t FrameMs = 33;

private:
    fs::path _save;
    bool _ok = false;
};

void BM_BootToFirstPlayableFrame(benchmark::State& state) {
    ShippedGame game;
    if (!game.Available()) {
        state.SkipWithError("no built app beside the benchmarks (build the cindervale target)");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        frames = game.Boot();
        state.PauseTiming();
        game.Quit();
        state.ResumeTiming();
        if (frames < 0) {
            state.SkipWithError("the boot did not finish");
            return;
        }
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstPlayableFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleGameFrame(benchmark::State& state) {
    ShippedGame game;
    if (!game.Available()) {
        state.SkipWithError("no built app beside the benchmarks (build the cindervale target)");
        return;
    }
    if (game.Boot() < 0) {
        state.SkipWithError("the boot did not finish");
        return;
    }
    // The first day's opening settles (its intro and the first collections) before measuring.
    for (int i = 0; i < 300; ++i) Engine::Runtime::Instance().Step(ShippedGame::FrameMs);
    // Ten seconds of play, frame by frame: most frames change nothing and must allocate nothing;
    // the others save the progress made (twice a second) or announce an animation's loop.
    constexpr int sampled = 300;
    std::array<uint64_t, sampled> frameAllocations{};
    for (uint64_t& made : frameAllocations) {
        const uint64_t at = threadAllocations;
        Engine::Runtime::Instance().Step(ShippedGame::FrameMs);
        made = threadAllocations - at;
    }
    const auto allocating = std::count_if(frameAllocations.begin(), frameAllocations.end(), [](uint64_t n) { return n > 0; });
    std::nth_element(frameAllocations.begin(), frameAllocations.begin() + sampled / 2, frameAllocations.end());
    state.counters["quiet_frame_allocs"] = static_cast<double>(frameAllocations[sampled / 2]);
    state.counters["allocating_frames_pct"] = 100.0 * static_cast<double>(allocating) / sampled;
    const uint64_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) Engine::Runtime::Instance().Step(ShippedGame::FrameMs);
    const uint64_t made = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(made) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["rss_mib"] = MiB(Engine::ResidentBytes());
    state.counters["peak_rss_mib"] = MiB(Engine::PeakResidentBytes());
}
BENCHMARK(BM_IdleGameFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// What the saved-data flush costs the frame. The framework plays the meadow
// content widened to 50 sprouts, every one bought and automated (each collects
// once a second; the collections leave the sprouts' records to the pause and
// quit flushes, so the 500 ms flush writes the wallet and the content), and
// 10,000 headless frames of 16 ms are timed one by one, with the periodic flush
// on and with it off; the mean, p50 and p99 frame times are the counters.
//
// BM_Flush50DirtyRecords times one flush of 50 dirty records: the part the
// frame pays (the texts handed to the writer), the whole periodic write
// (hand-over and the writer's batch), the durable flush of pause and quit, and
// the same records written immediately one by one (the former frame flush).
//
// BM_LocalSaveOfUnsentRecords times what the game's flush adds: the backend client's local save
// of every record not yet uploaded (50 of them, one changed per flush), the part the frame pays
// (the file's text handed to the writer thread) and the whole write.
#include "backend/UserDataCache.h"
#include "bench/BenchMeadow.h"
#include "economy/IProducerEntities.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "idle/Context.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/JsonSerializer.h"
#include "idle/Main.h"
#include "idle/SavedDataManager.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Ticwork;

constexpr int64_t START = 1767225600000;
constexpr int SPROUTS = 50;
constexpr int FRAMES = 10000;
constexpr int64_t FRAME_MS = 16;
const std::string CONTENT_ID = "meadow";


class HeadlessGame {
public:
    HeadlessGame() : _folder(fs::temp_directory_path() / ("cindervale-bench-flush-" + std::to_string(::getpid()))) {
        Engine::Log::SetStderrEnabled(false);
        Engine::Runtime::Instance().UseSteppedClock(START);
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
        _framework.emplace(_folder, CONTENT_ID, Bench::Meadow(SPROUTS));
        main = _framework->main;
        engineEvents = _framework->engineEvents;
    }
    ~HeadlessGame() {
        _framework.reset();
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::Template::ClearCache();
        Engine::Log::SetStderrEnabled(true);
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    template <class T>
    std::shared_ptr<T> Resolve() const {
        return _framework->context->dependencyContainer()->Resolve<T>();
    }

    // Starts the content and buys and automates every sprout; empty on success.
    std::string Start() {
        _framework->context->Bind();
        Engine::Task<void> start = main->StartGame(CONTENT_ID);
        if (!start.IsCompleted())
            Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 10000);
        if (!start.IsCompletedSuccessfully() || !main->content() || !main->content()->currentStage())
            return "the start failed";
        Resolve<ICurrencyManager>()->AddCurrencyAmount("coins", 1000);
        for (const std::shared_ptr<IGeneratorEntity>& sprout : main->content()->currentStage()->generatorEntities()) {
            if (!sprout->CanBuy())
                return "cannot buy " + sprout->instanceId();
            sprout->Buy();
            if (!sprout->CanAutomate())
                return "cannot automate " + sprout->instanceId();
            sprout->Automate();
            sprouts.push_back(sprout);
        }
        if (sprouts.size() != SPROUTS)
            return "the meadow should have 50 sprouts";
        return {};
    }

    std::shared_ptr<SavedDataManager> savedData() const {
        return std::dynamic_pointer_cast<SavedDataManager>(Resolve<ISavedDataManager>());
    }

    Main* main = nullptr;
    std::shared_ptr<EngineEvents> engineEvents;
    std::vector<std::shared_ptr<IGeneratorEntity>> sprouts;

private:
    fs::path _folder;
    std::optional<Bench::FrameworkHost> _framework;
};

double Percentile(std::vector<double> sorted, double fraction) {
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[at];
}

void BM_FrameWith50AutomatedGenerators(benchmark::State& state) {
    const bool flushOn = state.range(0) != 0;
    std::vector<double> micros;
    micros.reserve(FRAMES);
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame game;
        if (std::string failure = game.Start(); !failure.empty()) {
            state.SkipWithError(failure.c_str());
            return;
        }
        std::shared_ptr<SavedDataManager> manager = game.savedData();
        if (!flushOn)
            game.main->timerService()->Unsubscribe(manager.get());
        micros.clear();
        state.ResumeTiming();
        for (int frame = 0; frame < FRAMES; ++frame) {
            const auto begin = std::chrono::steady_clock::now();
            Engine::Runtime::Instance().Step(FRAME_MS);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
        }
        state.PauseTiming();
        manager->serializer()->WaitForWrites();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["mean_us"] = std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_FrameWith50AutomatedGenerators)
    ->ArgName("flush")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 50 records of a generator's shape, each dirty once per iteration.
class Producer : public BaseSavedData {
public:
    Producer() = default;
    Producer(std::string savedId, std::shared_ptr<ISerializer> serializer)
        : BaseSavedData(std::move(savedId), std::move(serializer), nullptr) {}
    void Reset() override {}

    bool _isPurchased = true;
    int64_t _timeStarted = START;
    int32_t _generatorUnit = 1;
    bool _isAutomated = true;
    int32_t _generatorUnitTargetHit = 0;
    ENGINE_JSON_FIELDS(Producer, BaseSavedData, _isPurchased, _timeStarted, _generatorUnit, _isAutomated,
                       _generatorUnitTargetHit)
    TICWORK_SAVED_DATA(Producer)
};

enum FlushPart { FramePart, WholePeriodic, Durable, Immediate };

void BM_Flush50DirtyRecords(benchmark::State& state) {
    const auto part = static_cast<FlushPart>(state.range(0));
    Engine::Log::SetStderrEnabled(false);
    const fs::path folder = fs::temp_directory_path() / ("cindervale-bench-flush50-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    {
        auto serializer = std::make_shared<JsonSerializer>(
            folder, part == Immediate ? JsonSerializer::Writes::Immediate : JsonSerializer::Writes::Background);
        std::vector<std::shared_ptr<Producer>> records;
        for (int i = 1; i <= 50; ++i)
            records.push_back(std::make_shared<Producer>("meadow_sprout_" + std::to_string(i), serializer));
        int64_t tick = 0;
        for (auto _ : state) {
            state.PauseTiming();
            ++tick;
            for (const auto& record : records) {
                record->_timeStarted = START + tick;
                serializer->MarkDirty(record->savedId(), record);
            }
            state.ResumeTiming();
            switch (part) {
            case FramePart:
                serializer->SerializeDirtyInBackground();
                state.PauseTiming();
                serializer->WaitForWrites();
                state.ResumeTiming();
                break;
            case WholePeriodic:
                serializer->SerializeDirtyInBackground();
                serializer->WaitForWrites();
                break;
            case Durable:
            case Immediate:
                serializer->SerializeDirty();
                break;
            }
        }
    }
    fs::remove_all(folder, ignored);
    Engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_Flush50DirtyRecords)
    ->ArgName("part")
    ->Arg(FramePart)
    ->Arg(WholePeriodic)
    ->Arg(Durable)
    ->Arg(Immediate)
    ->Unit(benchmark::kMicrosecond);

void BM_LocalSaveOfUnsentRecords(benchmark::State& state) {
    const bool whole = state.range(0) != 0;
    Engine::Log::SetStderrEnabled(false);
    const fs::path folder = fs::temp_directory_path() / ("cindervale-bench-localsave-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    {
        Brasswick::Core::Halvix::UserDataCache cache(nullptr);
        // A generator record's text, about as long as the game's.
        const std::string text = R"({"_timeCreated":1767225600000,"_timeModified":1767225600000,"_isPurchased":true,)"
                                 R"("_timeStarted":1767225600000,"_generatorUnit":1,"_isAutomated":true,)"
                                 R"("_generatorUnitTargetHit":0,"_unitTargets":[10,25,50,100],"_modifiers":[]})";
        for (int i = 1; i <= 50; ++i) cache.UpdateUserData("mg01_content_mg01_generator" + std::to_string(i), text, false);
        const fs::path path = folder / "Simulated_Save_User_Data_Dirty.json";
        int64_t tick = 0;
        for (auto _ : state) {
            state.PauseTiming();
            cache.UpdateUserData("mg01_content", R"({"_timeModified":)" + std::to_string(START + ++tick) + "}", false);
            state.ResumeTiming();
            cache.WriteDirtyFile(path, 0, false);
            if (!whole) state.PauseTiming();
            cache.WaitForDirtyFile();
            if (!whole) state.ResumeTiming();
        }
    }
    fs::remove_all(folder, ignored);
    Engine::Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LocalSaveOfUnsentRecords)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// The cost of a game start that catches up a time away: the framework binds
// its services and starts the meadow content (a dozen automated sprouts, three
// running timed boosts) whose last session ended a minute or a week ago. The
// catch-up moves the framework clock to each boost's end and then to the
// present, paying every whole period at once, so the start should cost the same
// for a week as for a day or three hours: nothing is replayed frame by frame.
// (After a minute no boost has ended yet; the three switch-offs, each with its
// own pass over the timers and a deleted boost record, are the difference.)
//
// The saved session is made once; each iteration starts from a fresh copy of
// its save folder, so every iteration catches up the same time away.
//
// BM_WeekCatchUp times the catch-up alone (from the announcement of the time
// away to that of its end) after a week, with the dozen sprouts and with the
// meadow widened to 50: the three boost switch-offs and the final move of the
// clock, each paying every sprout's whole periods at once.
#include "bench/BenchMeadow.h"
#include "economy/Boost.h"
#include "economy/BoostEvents.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/Context.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/Main.h"
#include "idle/OfflineEvents.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace Ticwork;

constexpr int64_t MINUTE = 60 * 1000;
constexpr int64_t HOUR = 60 * MINUTE;
constexpr int64_t DAY = 24 * HOUR;
constexpr int64_t WEEK = 7 * DAY;
constexpr int64_t START = 1767225600000;
const std::string CONTENT_ID = "meadow";

using Bench::Meadow;

// The framework's scene object, with the meadow's start and its catch-up measured.
struct Framework : Bench::FrameworkHost {
    Framework(const fs::path& folder, const std::shared_ptr<EntitiesDatabase>& database)
        : FrameworkHost(folder, CONTENT_ID, database) {}

    std::shared_ptr<IDependencyContainer> container() const { return context->dependencyContainer(); }

    // Bind and StartGame, with the game's part: running timed boosts are picked
    // up again once the clock stands at the last active time. True when the start ended well.
    bool Start() {
        context->Bind();
        std::shared_ptr<IEventManager> bus = container()->Resolve<IEventManager>();
        std::weak_ptr<IDependencyContainer> services = container();
        bus->Subscribe<ContentInitializedEvent>([services](ContentInitializedEvent&) {
            if (std::shared_ptr<IDependencyContainer> alive = services.lock())
                for (const std::shared_ptr<TimedBoost>& boost : alive->Resolve<IEntityCache>()->GetEntities<TimedBoost>())
                    boost->Initialize();
        });
        bus->Subscribe<ToggleTimedBoostPlayerEvent>([this](ToggleTimedBoostPlayerEvent& e) {
            if (!e.active())
                ++boostsEnded;
        });
        bus->Subscribe<OfflineProgressEvent>(
            [this](OfflineProgressEvent&) { catchUpBegan = std::chrono::steady_clock::now(); });
        bus->Subscribe<OfflineProgressEndEvent>([this](OfflineProgressEndEvent& e) {
            catchUpTook = std::chrono::steady_clock::now() - catchUpBegan;
            ++catchUps;
            timeOffline = e.timeOffline();
        });
        Engine::Task<void> start = main->StartGame(CONTENT_ID);
        if (!start.IsCompleted())
            Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 10000);
        if (!start.IsCompletedSuccessfully()) {
            if (start.IsFaulted())
                (void)start.Exception();
            return false;
        }
        return main->content() && main->content()->currentStage();
    }

    int catchUps = 0;
    int boostsEnded = 0;
    int64_t timeOffline = 0;
    std::chrono::steady_clock::time_point catchUpBegan;
    // From the announcement of the time away to that of the end of the catch-up.
    std::chrono::steady_clock::duration catchUpTook{};
};

class HeadlessRun {
public:
    HeadlessRun() {
        Engine::Log::SetStderrEnabled(false);
        Engine::Runtime::Instance().UseSteppedClock(START);
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
    }
    ~HeadlessRun() {
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        Engine::Template::ClearCache();
        Engine::Log::SetStderrEnabled(true);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;
};

// One played and quit session of the meadow, kept as a save folder to copy from.
class SavedMeadow {
    fs::path _root;

public:
    explicit SavedMeadow(size_t sprouts = 12)
        : _root(fs::temp_directory_path() / ("cindervale-bench-offline-" + std::to_string(::getpid()))),
          database(Meadow(sprouts)) {
        std::error_code ignored;
        fs::remove_all(_root, ignored);
        fs::create_directories(pristine());
    }
    ~SavedMeadow() {
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    SavedMeadow(const SavedMeadow&) = delete;
    SavedMeadow& operator=(const SavedMeadow&) = delete;

    fs::path pristine() const { return _root / "pristine"; }
    fs::path working() const { return _root / "working"; }

    // Buys and automates every sprout, switches the three boosts on, plays a
    // minute and quits. Empty on success, otherwise what went wrong.
    std::string Play() {
        Framework game(pristine(), database);
        if (!game.Start())
            return "the first start failed";
        std::shared_ptr<IStage> stage = game.main->content()->currentStage();
        // The stage's start money buys and automates a dozen sprouts, not 50.
        game.container()->Resolve<ICurrencyManager>()->AddCurrencyAmount("coins", 1000);
        for (const std::shared_ptr<IGeneratorEntity>& sprout : stage->generatorEntities()) {
            if (!sprout->CanBuy())
                return "cannot buy " + sprout->instanceId();
            sprout->Buy();
            if (!sprout->CanAutomate())
                return "cannot automate " + sprout->instanceId();
            sprout->Automate();
        }
        sprouts = stage->generatorEntities().size();
        auto cache = game.container()->Resolve<IEntityCache>();
        for (const char* id : {"sunshine", "rain", "rainbow"}) {
            std::shared_ptr<TimedBoost> boost = cache->GetEntity<TimedBoost>(id);
            if (!boost)
                return std::string("no boost ") + id;
            boost->Activate();
        }
        Engine::Runtime::Instance().RunFor(MINUTE);
        savedAt = game.main->timerService()->timestamp();
        game.engineEvents->RaiseApplicationTerminate();
        return {};
    }

    // A fresh copy of the saved session, and the system clock `away` after its quit.
    void Restore(int64_t away) const {
        std::error_code ignored;
        fs::remove_all(working(), ignored);
        fs::copy(pristine(), working(), fs::copy_options::recursive);
        Engine::Runtime::Instance().SteppedClock()->SetUtc(savedAt + away);
    }

    std::shared_ptr<EntitiesDatabase> database;
    int64_t savedAt = 0;
    size_t sprouts = 0;
};

void BM_StartAfterTimeAway(benchmark::State& state) {
    HeadlessRun run;
    const int64_t away = state.range(0);
    SavedMeadow saved;
    if (std::string failure = saved.Play(); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (saved.sprouts != 12) {
        state.SkipWithError("the meadow should have a dozen sprouts");
        return;
    }

    int boostsEnded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        saved.Restore(away);
        auto game = std::make_unique<Framework>(saved.working(), saved.database);
        state.ResumeTiming();

        const bool started = game->Start();

        state.PauseTiming();
        const bool caughtUp = game->catchUps == 1 && game->timeOffline == away;
        boostsEnded = game->boostsEnded;
        game.reset();
        state.ResumeTiming();
        if (!started || !caughtUp) {
            state.SkipWithError(started ? "the time away was not caught up once" : "the start failed");
            break;
        }
    }
    state.counters["hoursAway"] = static_cast<double>(away) / static_cast<double>(HOUR);
    // Switched off by the catch-up: none after a minute, all three (the longest
    // runs two hours) from three hours on.
    state.counters["boostsEnded"] = boostsEnded;
}
BENCHMARK(BM_StartAfterTimeAway)
    ->Arg(MINUTE)
    ->Arg(3 * HOUR)
    ->Arg(DAY)
    ->Arg(WEEK)
    ->Unit(benchmark::kMicrosecond);

void BM_WeekCatchUp(benchmark::State& state) {
    HeadlessRun run;
    const auto sprouts = static_cast<size_t>(state.range(0));
    SavedMeadow saved(sprouts);
    if (std::string failure = saved.Play(); !failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    if (saved.sprouts != sprouts) {
        state.SkipWithError("the meadow has not the sprouts asked for");
        return;
    }

    int boostsEnded = 0;
    for (auto _ : state) {
        saved.Restore(WEEK);
        auto game = std::make_unique<Framework>(saved.working(), saved.database);
        const bool started = game->Start();
        const bool caughtUp = game->catchUps == 1 && game->timeOffline == WEEK;
        boostsEnded = game->boostsEnded;
        state.SetIterationTime(std::chrono::duration<double>(game->catchUpTook).count());
        game.reset();
        if (!started || !caughtUp) {
            state.SkipWithError(started ? "the week was not caught up once" : "the start failed");
            break;
        }
    }
    state.counters["boostsEnded"] = boostsEnded;
}
BENCHMARK(BM_WeekCatchUp)->Arg(12)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

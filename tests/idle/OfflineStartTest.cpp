// The offline catch-up through the real game start: a meadow of automated
// sprouts and two timed boosts is played, the game quits (flushing its saved
// records), the clock moves on while it is closed, and the next start pays the
// time away segment by segment (both boosts, one boost, none) inside the start
// itself, before the timers' frame updates begin. Also: a resume after a pause,
// and starts that have nothing to catch up.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/Boost.h"
#include "tests/support/engine/TestPaths.h"
#include "idle/FrameworkSceneSupport.h"
#include "economy/BoostEvents.h"
#include "economy/CurrencyEvents.h"
#include "economy/EconomyText.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProducerEntities.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/ProducerSavedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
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
#include "idle/SavedData.h"
#include "idle/Serializer.h"
#include "idle/StageEvents.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "progression/ProgressionTestSupport.h"

namespace {

using namespace Ticwork;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using ProgressionTestSupport::T0;

constexpr int64_t SECOND = 1000;
constexpr int64_t MINUTE = 60 * SECOND;
constexpr int64_t HOUR = 60 * MINUTE;

// The boosts' payout factors, as the meadow database authors them.
constexpr double SUNSHINE = 2;
constexpr double RAIN = 3;

using FrameworkSceneSupport::FolderContext;

// The game's part of a start, and a journal of what the start announces, each
// line stamped with the framework clock relative to `origin`.
class MeadowMain : public Main {
public:
    Lines lines;
    int64_t origin = 0;
    std::shared_ptr<EngineEvents> engineEvents;

protected:
    void Init() override {
        Main::Init();
        IEventManager& bus = *eventManager();
        bus.Subscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &MeadowMain::OnContentInitialized));
        bus.Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &MeadowMain::OnStageInitialized));
        bus.Subscribe<OfflineProgressEvent>(Engine::MakeDelegate(this, &MeadowMain::OnProgress));
        bus.Subscribe<ToggleTimedBoostPlayerEvent>(Engine::MakeDelegate(this, &MeadowMain::OnToggle));
        bus.Subscribe<OfflineProgressEndEvent>(Engine::MakeDelegate(this, &MeadowMain::OnProgressEnd));
        bus.Subscribe<TicworkInitializedEvent>(Engine::MakeDelegate(this, &MeadowMain::OnInitialized));
    }

private:
    void Note(const std::string& line) {
        const int64_t clock = timerService()->timestamp() - origin;
        lines.push_back(line + " @" + std::to_string(clock));
    }
    std::string Timers() const {
        return engineEvents && engineEvents->UpdateHandlerCount() > 0 ? "running" : "waiting";
    }
    // As the game does for its timed boosts: picked up again once the clock
    // stands at the last active time, so a running one times the rest of its run.
    void OnContentInitialized(ContentInitializedEvent&) {
        for (const std::shared_ptr<TimedBoost>& boost :
             dependencyContainer()->Resolve<IEntityCache>()->GetEntities<TimedBoost>())
            boost->Initialize();
    }
    void OnStageInitialized(StageInitializedEvent& e) { Note("stage " + e.stage()->instanceId()); }
    void OnProgress(OfflineProgressEvent& e) {
        Note("progress " + std::to_string(e.timeOffline()) + ", timers " + Timers());
    }
    void OnToggle(ToggleTimedBoostPlayerEvent& e) {
        Note(std::string(e.active() ? "on " : "off ") + e.timedBoost()->instanceId());
    }
    void OnProgressEnd(OfflineProgressEndEvent& e) {
        Note("end " + std::to_string(e.timeOffline()) + (e.fromPause() ? " from pause" : " at start") + ", timers " +
             Timers());
    }
    void OnInitialized(TicworkInitializedEvent&) { Note("initialized, timers " + Timers()); }
};


// The framework's scene object on the meadow content; Quit and Start model a
// closed and reopened game on the same save folder.
class OfflineStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        Engine::Runtime::Instance().UseSteppedClock(T0);
        folder = FrameworkSceneSupport::MakeTempFolder("offline");
    }
    void TearDown() override {
        Destroy();
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Log::SetStderrEnabled(true);
    }

    // Builds the scene object and runs Main::Initialize; the start has ended when it returns.
    void Start() {
        host = Engine::GameObject::Create("Ticwork");
        auto* listener = host->AddComponent<EngineEventListener>();
        engineEvents = listener->events();
        host->AddComponent<FolderContext>()->folder = folder;
        main = host->AddComponent<MeadowMain>();
        main->engineEvents = engineEvents;
        main->origin = Engine::Clock::UtcNowMs();
        main->SetDefaultContentId("meadow");
        main->SetEntitiesDatabases({EntitiesDatabase::FromFile(
            TestSupport::SourceDir() / "tests/idle/data/Resources/Databases/MeadowDatabase.json")});
        main->Initialize();
        ASSERT_NE(main->content(), nullptr);
        ASSERT_NE(main->content()->currentStage(), nullptr);
    }
    void Destroy() {
        if (host)
            Engine::Object::DestroyImmediate(host);
        host = nullptr;
        main = nullptr;
    }
    // The game quits: the saved records are flushed, the scene object goes.
    void Quit() {
        engineEvents->RaiseApplicationTerminate();
        Destroy();
    }

    std::shared_ptr<IDependencyContainer> container() { return main->dependencyContainer(); }
    double Coins() { return container()->Resolve<ICurrencyManager>()->GetCurrencyAmount("coins"); }
    int64_t Clock() { return main->timerService()->timestamp(); }
    std::vector<std::shared_ptr<IGeneratorEntity>> Sprouts() {
        return main->content()->currentStage()->generatorEntities();
    }
    std::shared_ptr<TimedBoost> Boost(const std::string& id) {
        return container()->Resolve<IEntityCache>()->GetEntity<TimedBoost>(id);
    }

    // Buys and automates every sprout but the last, in one go: their periods
    // all start at the same moment.
    void BuyAndAutomate() {
        const std::vector<std::shared_ptr<IGeneratorEntity>> sprouts = Sprouts();
        ASSERT_EQ(sprouts.size(), 12u);
        for (size_t i = 0; i + 1 < sprouts.size(); ++i) {
            ASSERT_TRUE(sprouts[i]->CanBuy()) << sprouts[i]->instanceId();
            sprouts[i]->Buy();
            ASSERT_TRUE(sprouts[i]->CanAutomate()) << sprouts[i]->instanceId();
            sprouts[i]->Automate();
        }
    }

    // The saved start of each automated sprout's running period.
    std::vector<int64_t> PeriodStarts() {
        std::vector<int64_t> starts;
        for (const std::shared_ptr<IGeneratorEntity>& sprout : Sprouts())
            if (sprout->IsAutomated())
                starts.push_back(sprout->baseCollectorEntitySavedData()->timeStarted());
        return starts;
    }

    fs::path folder;
    Engine::GameObject* host = nullptr;
    MeadowMain* main = nullptr;
    std::shared_ptr<EngineEvents> engineEvents;
};

// Whole one-second periods finished between a period start and `t`.
int64_t Periods(int64_t start, int64_t t) { return t < start ? 0 : (t - start) / SECOND; }

TEST_F(OfflineStartTest, ThreeHoursAwayArePaidSegmentBySegmentInsideTheStart) {
    Start();
    BuyAndAutomate();
    // Sunshine starts on a period boundary: its last boosted period would end
    // exactly at its end, and is paid after it is off.
    Engine::Runtime::Instance().RunFor(10 * SECOND);
    Boost("sunshine")->Activate();
    // Rain starts half-way through a period.
    Engine::Runtime::Instance().RunFor(20 * SECOND + 500);
    Boost("rain")->Activate();
    // The twelfth sprout is bought last and left in the middle of its cycle, not automated.
    Engine::Runtime::Instance().RunFor(MINUTE - 400);
    const std::shared_ptr<IGeneratorEntity> manual = Sprouts().back();
    ASSERT_TRUE(manual->CanBuy());
    manual->Buy();
    Engine::Runtime::Instance().RunFor(400);
    ASSERT_FALSE(manual->IsAutomated());
    ASSERT_FALSE(manual->CanCollect());

    const int64_t quitAt = Clock();
    const int64_t sunshineEnd = Boost("sunshine")->timedBoostSavedData()->timeCompleted();
    const int64_t rainEnd = Boost("rain")->timedBoostSavedData()->timeCompleted();
    ASSERT_EQ(sunshineEnd - quitAt, HOUR - 80 * SECOND - 500);
    ASSERT_EQ(rainEnd - quitAt, 2 * HOUR - MINUTE);
    const std::vector<int64_t> starts = PeriodStarts();
    ASSERT_EQ(starts.size(), 11u);
    const double coinsAtQuit = Coins();
    Quit();

    Engine::Runtime::Instance().SteppedClock()->Advance(3 * HOUR);
    const int64_t now = quitAt + 3 * HOUR;
    Start();

    // Announced inside the start, after the stage began; each boost is switched
    // off 1 ms before its end, in end order; the frame updates begin afterwards.
    auto at = [&](int64_t t) { return " @" + std::to_string(t - now); };
    EXPECT_EQ(main->lines, (Lines{
                               "stage meadow_1" + at(quitAt),
                               "progress 10800000, timers waiting" + at(quitAt),
                               "off sunshine" + at(sunshineEnd - 1),
                               "off rain" + at(rainEnd - 1),
                               "end 10800000 at start, timers waiting" + at(now),
                               "initialized, timers waiting" + at(now),
                           }));
    EXPECT_EQ(Clock(), now);
    EXPECT_FALSE(Boost("sunshine")->isActive());
    EXPECT_FALSE(Boost("rain")->isActive());
    EXPECT_FALSE(Boost("rainbow")->isActive());

    // Each automated sprout is paid its whole periods per segment: up to 1 ms
    // before sunshine's end at 1 x 2 x 3, then up to 1 ms before rain's end at
    // 1 x 3, then to the present at 1. A period ending exactly at a boost's end
    // falls after the switch.
    double expected = 0;
    for (int64_t start : starts) {
        const int64_t both = Periods(start, sunshineEnd - 1);
        const int64_t rainOnly = Periods(start, rainEnd - 1) - both;
        const int64_t none = Periods(start, now) - both - rainOnly;
        EXPECT_EQ(both + rainOnly + none, Periods(start, now));
        expected += SUNSHINE * RAIN * static_cast<double>(both) + RAIN * static_cast<double>(rainOnly) +
                    static_cast<double>(none);
    }
    // The periods run on whole seconds from sunshine's start, so its end is a
    // period boundary: that last period is paid at 3, not 6.
    EXPECT_EQ(Periods(starts.front(), sunshineEnd - 1), Periods(starts.front(), sunshineEnd) - 1);
    EXPECT_EQ(Coins() - coinsAtQuit, expected);
    // 11 sprouts, their periods last restarted 500 ms before the quit: 3519
    // periods at 6, 3621 at 3 and 3660 at 1.
    EXPECT_EQ(expected, 11.0 * (3519 * 6 + 3621 * 3 + 3660));

    // The manual sprout finished its cycle while away and waits to be collected.
    EXPECT_TRUE(Sprouts().back()->CanCollect());
    EXPECT_FALSE(Sprouts().back()->IsAutomated());

    // From here on the frames drive the clock.
    Engine::Runtime::Instance().Step(16);
    EXPECT_GT(engineEvents->UpdateHandlerCount(), 0u);
    EXPECT_EQ(Clock(), now + 16);
}

TEST_F(OfflineStartTest, AResumeAfterAPauseReportsTheMinutesAwayFromThePauseAndPaysThem) {
    Start();
    BuyAndAutomate();
    // A few seconds of play are enough: every half-second flush writes real files.
    Engine::Runtime::Instance().RunFor(10 * SECOND);
    main->lines.clear();

    Engine::Runtime::Instance().SetPaused(true);
    const int64_t pausedAt = Clock();
    const std::vector<int64_t> starts = PeriodStarts();
    const double coinsAtPause = Coins();
    // The clock stands still while paused.
    Engine::Runtime::Instance().RunFor(20 * MINUTE + 300, 1000);
    EXPECT_EQ(Clock(), pausedAt);
    EXPECT_EQ(Coins(), coinsAtPause);

    Engine::Runtime::Instance().SetPaused(false);
    const int64_t resumedAt = pausedAt + 20 * MINUTE + 300;
    // Measured with the clock still at the pause, caught up before the frames resume.
    EXPECT_EQ(main->lines, (Lines{"progress 1200300, timers waiting @" + std::to_string(pausedAt - T0),
                                  "end 1200300 from pause, timers waiting @" + std::to_string(resumedAt - T0)}));
    double expected = 0;
    for (int64_t start : starts)
        expected += static_cast<double>(Periods(start, resumedAt));
    EXPECT_EQ(Coins() - coinsAtPause, expected);
    EXPECT_EQ(expected, 11.0 * 1200);
}

// A game killed between two flushes (no quit, so no last flush) starts again
// from its last periodic flush. The automated sprouts' records were saved when
// they were bought and automated, not by their collections, and the next start
// pays exactly what a game that had kept running has by then. Records stored
// with the start of the period then running (as a save at each collection
// writes it) load to the same.
TEST_F(OfflineStartTest, AKilledGameCatchesUpExactlyAsOneThatKeptRunning) {
    const int64_t played = 10 * SECOND + 300;
    const int64_t away = 10 * MINUTE;
    const fs::path firstFolder = folder;

    // The game that keeps running, 5 s frames for the time away.
    Start();
    BuyAndAutomate();
    Engine::Runtime::Instance().RunFor(played);
    Engine::Runtime::Instance().RunFor(away, 5 * SECOND);
    const double keptRunning = Coins();
    const double spent = 100 - 11 * 2;
    ASSERT_GT(keptRunning, spent);
    Destroy();

    auto savedIdOf = [](const std::shared_ptr<IGeneratorEntity>& sprout) {
        return dynamic_cast<const BaseSavedData&>(*sprout->baseCollectorEntitySavedData()).savedId();
    };
    auto stored = [&](const std::string& savedId) {
        container()->Resolve<ISerializer>()->WaitForWrites();
        return Engine::Files::ReadAllText(folder / (savedId + ".json")).value_or("<missing>");
    };

    struct Case {
        const char* name;
        bool startOfRunningPeriod;
    };
    for (const Case c : {Case{"stored when automated", false}, Case{"start of the running period", true}}) {
        SCOPED_TRACE(c.name);
        folder = FrameworkSceneSupport::MakeTempFolder("offline");
        Start();
        BuyAndAutomate();
        Engine::Runtime::Instance().RunFor(SECOND);
        const std::string firstSprout = savedIdOf(Sprouts().front());
        const std::string automated = stored(firstSprout);
        ASSERT_NE(automated, "<missing>");
        Engine::Runtime::Instance().RunFor(played - SECOND);
        EXPECT_EQ(stored(firstSprout), automated) << "ten collections later, not saved again";
        const int64_t lastActive = main->content()->contentSavedData()->timeModified();
        EXPECT_LT(Clock() - lastActive, 500) << "flushed within the last half second";

        if (c.startOfRunningPeriod) {
            // Each automated sprout's stored start moved on to the period running at the last flush.
            for (const std::shared_ptr<IGeneratorEntity>& sprout : Sprouts()) {
                if (!sprout->IsAutomated())
                    continue;
                nlohmann::json record = nlohmann::json::parse(stored(savedIdOf(sprout)));
                const int64_t start = record["_timeStarted"].get<int64_t>();
                record["_timeStarted"] = start + Periods(start, lastActive) * SECOND;
                ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(folder / (savedIdOf(sprout) + ".json"), record.dump()));
            }
        }
        // Killed: the scene object goes without a flush.
        Destroy();
        Engine::Runtime::Instance().SteppedClock()->Advance(away);
        Start();
        EXPECT_EQ(Coins(), keptRunning);
        Destroy();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    folder = firstFolder;
}

// The catch-up's boost switch-offs delete the boosts' records with the flush
// after it; a quit right after the start deletes them too.
TEST_F(OfflineStartTest, BoostsTheCatchUpSwitchesOffLoseTheirRecordsWithTheNextFlush) {
    for (const bool quitAtOnce : {false, true}) {
        SCOPED_TRACE(quitAtOnce ? "quit at once" : "played on");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Start();
        std::vector<fs::path> files;
        for (const char* id : {"sunshine", "rain"}) {
            Boost(id)->Activate();
            files.push_back(folder / (dynamic_cast<const BaseSavedData&>(*Boost(id)->timedBoostSavedData()).savedId() +
                                      ".json"));
        }
        Quit();
        for (const fs::path& file : files)
            ASSERT_TRUE(fs::exists(file)) << file;

        Engine::Runtime::Instance().SteppedClock()->Advance(3 * HOUR);
        Start();
        EXPECT_FALSE(Boost("sunshine")->isActive());
        EXPECT_FALSE(Boost("rain")->isActive());
        if (quitAtOnce) {
            Quit();
        } else {
            Engine::Runtime::Instance().RunFor(SECOND);
            container()->Resolve<ISerializer>()->WaitForWrites();
        }
        for (const fs::path& file : files)
            EXPECT_FALSE(fs::exists(file)) << file;
        Destroy();
    }
}

// Starts with nothing stored from an earlier session: a new content's record is
// stamped by its first save during the start, which is no time away. Nothing
// is announced or paid and the clock stays at the present, also when the
// system clock has moved on since a session that never flushed.
TEST_F(OfflineStartTest, AStartWithNothingStoredAnnouncesNoTimeAway) {
    struct Case {
        const char* name;
        bool earlierSession;
    };
    const Case cases[] = {
        {"first start", false},
        // Gone before its first periodic flush, without quitting properly.
        {"earlier session never flushed", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        if (c.earlierSession) {
            Start();
            BuyAndAutomate();
            Destroy();
            Engine::Runtime::Instance().SteppedClock()->Advance(3 * HOUR);
        }
        const int64_t now = Engine::Clock::UtcNowMs();
        Start();
        // No time away is announced: the record was only stamped by this start.
        EXPECT_EQ(main->lines, (Lines{"stage meadow_1 @0", "initialized, timers waiting @0"}));
        EXPECT_EQ(Clock(), now);
        EXPECT_EQ(Coins(), 100) << "a new player's coins, nothing bought, nothing paid";
        for (const std::shared_ptr<IGeneratorEntity>& sprout : Sprouts())
            EXPECT_FALSE(sprout->IsBought()) << sprout->instanceId();
        Destroy();
    }
}

// What a pass over the timers announces while the sprouts pay: the collections
// of one pass change the wallet once (the sum of them, from the amount before
// the first to the amount after the last), and a boost switching off
// announces no payout until a payout is next read, which then is the new one.
TEST_F(OfflineStartTest, APassAnnouncesTheWalletOnceAndABoostSwitchedOffRepricesOnTheNextRead) {
    Start();
    BuyAndAutomate();
    struct Heard {
        Lines lines;
        double collected = 0;
    };
    auto heard = std::make_shared<Heard>();
    IEventManager& bus = *container()->Resolve<IEventManager>();
    auto number = [](double value) { return EconomyText::Number(value); };
    bus.Subscribe<CollectFromBaseCollectorPlayerEvent>([heard](CollectFromBaseCollectorPlayerEvent& e) {
        heard->collected += e.baseCollectorEntity()->payout() * static_cast<double>(e.count());
        heard->lines.push_back("collect");
    });
    bus.Subscribe<CurrencyChangedEvent>([heard, number](CurrencyChangedEvent& e) {
        heard->lines.push_back(e.currency()->staticDataId() + " " + number(e.oldValue()) + "->" +
                               number(e.newValue()) + " by " + number(e.difference()));
    });
    bus.Subscribe<BaseCollectorPayoutChangedEvent>([heard, number](BaseCollectorPayoutChangedEvent& e) {
        heard->lines.push_back("payout " + number(e.previousPayout()) + "->" + number(e.currentPayout()));
    });
    const Lines elevenCollections(11, "collect");
    auto collections = [&] {
        Lines kept;
        for (const std::string& line : heard->lines)
            if (line == "collect")
                kept.push_back(line);
        return kept;
    };

    // A second of play: the eleven automated sprouts collect in one pass.
    const double before = Coins();
    Engine::Runtime::Instance().RunFor(SECOND);
    Lines expected = elevenCollections;
    expected.push_back("coins " + number(before) + "->" + number(before + 11) + " by 11");
    EXPECT_EQ(heard->lines, expected);
    EXPECT_EQ(Coins(), before + 11);
    EXPECT_EQ(heard->collected, 11);

    // Switched on, every payout is worked out and announced at once.
    Boost("sunshine")->Activate();
    heard->lines.clear();
    // Switched off, nothing is announced yet; a read gives the payout without it.
    Boost("sunshine")->Deactivate();
    EXPECT_EQ(heard->lines, Lines{});
    const std::shared_ptr<IGeneratorEntity> first = Sprouts().front();
    EXPECT_EQ(first->payout(), 1);
    EXPECT_EQ(first->payoutCurrencyPerMillisecond(), 1.0 / 1000.0);
    EXPECT_EQ(heard->lines, Lines{"payout 2->1"});
    EXPECT_EQ(first->payout(), 1);
    EXPECT_EQ(heard->lines, Lines{"payout 2->1"});

    // The other sprouts are repriced by their next collection, inside the pass.
    heard->lines.clear();
    heard->collected = 0;
    const double unboosted = Coins();
    Engine::Runtime::Instance().RunFor(SECOND);
    EXPECT_EQ(collections(), elevenCollections);
    EXPECT_EQ(heard->collected, 11);
    EXPECT_EQ(Coins(), unboosted + 11);
    EXPECT_EQ(std::count(heard->lines.begin(), heard->lines.end(), "payout 2->1"), 10);
    EXPECT_EQ(heard->lines.back(), "coins " + number(unboosted) + "->" + number(unboosted + 11) + " by 11");
}

} // namespace

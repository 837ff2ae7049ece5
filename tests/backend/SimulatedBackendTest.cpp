// The in-process backend's live-event schedule, statistics and compensations
// on a manual clock, and what of them outlives a restart.
#include "backend/HalvixClientApiSimulator.h"
#include "engine/core/Time.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core::Halvix;
using namespace Brasswick::Core::Halvix::Client::Models;
using Brasswick::Core::Halvix::Admin::Models::StatisticAggregationMethod;

constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
constexpr int64_t kStartMs = 1767225600000; // 2026-01-01T00:00:00Z

class SimulatedBackendTest : public ::testing::Test {
protected:
    SimulatedBackendTest() {
        folder = fs::temp_directory_path() / ("cindervale-simbackend-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        prefs = std::make_unique<Engine::Preferences>(folder / "prefs.json");
        clock->SetUtc(kStartMs);
        Engine::Clock::SetSource(clock);

        auto schedule = std::make_shared<SimulatedBackendData>();
        SimulatedLiveEvent weekly;
        weekly.id = "fire";
        weekly.name = "Fire Week";
        weekly.eventSettingsId = "FireSettings";
        weekly.statisticName = "fire_points";
        weekly.startUtc = "2026-01-01T00:00:00Z";
        weekly.durationDays = 3;
        weekly.repeatDays = 7;
        schedule->liveEvents.push_back(weekly);
        schedule->statistics.push_back({"best", StatisticAggregationMethod::Max});
        PlayerCompensationModel sorry;
        sorry.Id = "sorry-1";
        sorry.Name = "Outage";
        schedule->compensations.push_back(sorry);
        data = schedule;
    }
    ~SimulatedBackendTest() override {
        Engine::Clock::SetSource(nullptr);
        prefs.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::unique_ptr<HalvixClientApiSimulator> Make() {
        return std::make_unique<HalvixClientApiSimulator>(*prefs, "acct", data);
    }
    template <class T>
    static std::shared_ptr<T> Done(const Engine::Task<std::shared_ptr<T>>& task) {
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : nullptr;
    }
    std::vector<std::string> Listed(HalvixClientApiSimulator& sim, double offsetDays) {
        auto request = std::make_shared<GetLiveEventsRequest>();
        request->StartOffset = offsetDays;
        auto result = Done(sim.GetLiveEvents(request));
        std::vector<std::string> ids;
        if (result && result->Events)
            for (const auto& e : *result->Events) ids.push_back(e->EventId.value_or("?"));
        return ids;
    }

    fs::path folder;
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<Engine::ManualClockSource> clock = std::make_shared<Engine::ManualClockSource>();
    std::shared_ptr<const SimulatedBackendData> data;
};

TEST_F(SimulatedBackendTest, OccurrencesAreListedWhileRunningOrWithinTheLookAhead) {
    auto sim = Make();
    struct Case {
        int64_t atMs;
        double offsetDays;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {kStartMs + kDayMs, 0, {"fire_0"}},
        {kStartMs + kDayMs, 5, {"fire_0"}},             // the next starts 6 days on
        {kStartMs + kDayMs, 6.5, {"fire_0", "fire_1"}},
        {kStartMs + 3 * kDayMs, 3, {}},                  // the first just ended, the next is 4 days off
        {kStartMs + 3 * kDayMs, 4.5, {"fire_1"}},
        {kStartMs + 7 * kDayMs + 1, 0, {"fire_1"}},
        {kStartMs + 70 * kDayMs + 1, 0, {"fire_10"}},
        {kStartMs - kDayMs, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atMs);
        clock->SetUtc(c.atMs);
        EXPECT_EQ(Listed(*sim, c.offsetDays), c.expected);
    }

    clock->SetUtc(kStartMs + 7 * kDayMs + 1);
    auto events = Done(sim->GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events && events->Events && events->Events->size() == 1);
    const auto& event = (*events->Events)[0];
    EXPECT_EQ(event->Start.ToUnixMs(), kStartMs + 7 * kDayMs);
    EXPECT_EQ(event->End.ToUnixMs(), kStartMs + 10 * kDayMs);
    EXPECT_EQ(event->GameData, R"({"eventId":"FireSettings"})");
    EXPECT_EQ(event->StatName, "fire_points");
}

TEST_F(SimulatedBackendTest, AnEmptyScheduleAnswersNoEventList) {
    HalvixClientApiSimulator sim(*prefs, "acct", std::make_shared<SimulatedBackendData>());
    auto events = Done(sim.GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events);
    EXPECT_FALSE(events->Events);
}

TEST_F(SimulatedBackendTest, StatisticsAggregateAsConfigured) {
    auto sim = Make();
    for (double value : {120.0, 80.0}) {
        auto request = std::make_shared<UpdatePlayerStatisticsRequest>();
        request->Statistics.emplace();
        for (const char* name : {"plain", "best"}) {
            auto update = std::make_shared<StatisticUpdate>();
            update->StatisticName = name;
            update->Value = static_cast<int32_t>(value);
            request->Statistics->push_back(update);
        }
        Done(sim->UpdatePlayerStatistics(request));
    }
    auto read = std::make_shared<GetPlayerStatisticsRequest>();
    read->StatisticNames = std::vector<std::string>{"plain", "best", "never"};
    auto result = Done(sim->GetPlayerStatistics(read));
    ASSERT_TRUE(result && result->Statistics);
    std::map<std::string, double> got;
    for (const auto& s : *result->Statistics) got[s->StatisticName.value_or("?")] = s->Value;
    EXPECT_EQ(got, (std::map<std::string, double>{{"plain", 80}, {"best", 120}}));
}

TEST_F(SimulatedBackendTest, JoinProgressAndCollectionsOutliveARestart) {
    clock->SetUtc(kStartMs + kDayMs);
    {
        auto sim = Make();
        auto join = std::make_shared<JoinLiveEventRequest>();
        join->EventId = "fire_0";
        auto joined = Done(sim->JoinLiveEvent(join));
        ASSERT_TRUE(joined && joined->Event);
        EXPECT_FALSE(joined->BackendError);
        EXPECT_TRUE(joined->Event->Joined);

        auto progress = std::make_shared<UpdateLiveEventProgressRequest>();
        progress->EventId = "fire_0";
        progress->Value = 42;
        progress->ExtraData = R"({"stage":2})";
        EXPECT_FALSE(Done(sim->UpdateLiveEventProgress(progress))->BackendError);

        auto collect = std::make_shared<CollectPlayerCompensationRequest>();
        collect->CompensationId = "sorry-1";
        EXPECT_FALSE(Done(sim->CollectPlayerCompensation(collect))->BackendError);
        EXPECT_TRUE(Done(sim->CollectPlayerCompensation(collect))->BackendError) << "collected once only";

        // An event the schedule does not hold is refused.
        for (const char* bad : {"fire_x", "ice_0", "fire_", "fire"}) {
            join->EventId = bad;
            EXPECT_TRUE(Done(sim->JoinLiveEvent(join))->BackendError) << bad;
        }
    }
    // The store read back from its file, as on the next start.
    prefs = std::make_unique<Engine::Preferences>(folder / "prefs.json");
    auto sim = Make();
    auto events = Done(sim->GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events && events->Events && events->Events->size() == 1);
    const auto& event = (*events->Events)[0];
    EXPECT_TRUE(event->Joined);
    EXPECT_EQ(event->Value, 42);
    ASSERT_TRUE(event->LastUpdateDate);
    EXPECT_EQ(event->LastUpdateDate->ToUnixMs(), kStartMs + kDayMs);

    auto login = Done(sim->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()));
    ASSERT_TRUE(login && login->InfoResultPayload && login->InfoResultPayload->PlayerCompensations);
    EXPECT_TRUE(login->InfoResultPayload->PlayerCompensations->empty());
    auto offered = Done(sim->GetPlayerCompensation(std::make_shared<GetPlayerCompensationRequest>()));
    ASSERT_TRUE(offered && offered->Compensations);
    EXPECT_TRUE(offered->Compensations->empty());

    auto finish = std::make_shared<FinishLiveEventRequest>();
    finish->EventId = "fire_0";
    EXPECT_FALSE(Done(sim->FinishLiveEvent(finish))->BackendError);
    auto after = Done(sim->GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    EXPECT_TRUE((*after->Events)[0]->Finished);
}

} // namespace

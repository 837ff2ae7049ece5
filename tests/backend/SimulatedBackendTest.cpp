// The in-process backend's live-event schedule, statistics, compensations,
// leaderboards, news, content files and cloud functions on a manual clock,
// and what of them outlives a restart or a clear.
#include "backend/HalvixClientApiSimulator.h"
#include "backend/SimulatedRivals.h"
#include "backend/LiveEventLeaderBoardExtraData.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;
using namespace Brasswick::Core::Halvix;
using namespace Brasswick::Core::Halvix::Client::Models;
using Brasswick::Core::Halvix::Admin::Models::StatisticAggregationMethod;

// 86,400,000 ms. The 64-bit type matters for multiples: the 70 days used below are 6,048,000,000
// ms, more than 32 bits hold.
constexpr int64_t kDayMs = 24LL * 60 * 60 * 1000;
// The same instant as the startUtc strings of the schedules below. The tests place the clock
// relative to it, so the two have to change together.
constexpr int64_t kStartMs = 1767225600000; // 2026-01-01T00:00:00Z

// Rivals by statistic and by live event, as a table.
class TableRivals : public ISimulatedRivalSource {
public:
    // operator[] adds an empty list for an unknown name, so a statistic without a table entry
    // simply has no rivals.
    std::vector<SimulatedRival> StatisticRivals(const std::string& name) override { return statistics[name]; }
    std::vector<SimulatedRival> LiveEventRivals(const SimulatedOccurrence& occurrence) override {
        return events[occurrence.id];
    }
    std::map<std::string, std::vector<SimulatedRival>> statistics;
    std::map<std::string, std::vector<SimulatedRival>> events;
};

// Holds one account's store in a temp folder, a manual clock and a schedule shared by the
// simulators that Make builds. A test moves the clock to reach a moment of the schedule, and
// replaces prefs with one read from the same file to stand for a restart.
class SimulatedBackendTest : public ::testing::Test {
protected:
    SimulatedBackendTest() {
        folder = fs::temp_directory_path() / ("cindervale-simbackend-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        prefs = std::make_unique<Engine::Preferences>(folder / "prefs.json");
        clock->SetUtc(kStartMs);
        // The source is process-wide and is the same object as the clock member, so a later
        // clock->SetUtc changes the time the simulator sees at once.
        Engine::Clock::SetSource(clock);

        auto schedule = std::make_shared<SimulatedBackendData>();
        SimulatedLiveEvent weekly;
        weekly.id = "fire";
        weekly.name = "Fire Week";
        weekly.eventSettingsId = "FireSettings";
        weekly.statisticName = "fire_points";
        weekly.startUtc = "2026-01-01T00:00:00Z";
        // With 3 days in every 7, fire_0 runs from day 0 to day 3 and fire_1 from day 7 to day 10,
        // which leaves a gap of 4 days.
        weekly.durationDays = 3;
        weekly.repeatDays = 7;
        schedule->liveEvents.push_back(weekly);
        // Only "best" gets an aggregation method; the tests also send "plain", which has no entry,
        // to see the default.
        schedule->statistics.push_back({"best", StatisticAggregationMethod::Max});
        PlayerCompensationModel sorry;
        sorry.Id = "sorry-1";
        sorry.Name = "Outage";
        schedule->compensations.push_back(sorry);
        for (const char* id : {"n1", "n2", "n3"}) {
            TitleNewsItem item;
            item.NewsId = id;
            item.Title = std::string("Title ") + id;
            schedule->news.push_back(item);
        }
        schedule->contentVersion = "cv-7";
        // The object was created non-const, which is why tests may cast the const away from this
        // pointer to change the schedule.
        data = schedule;
    }
    ~SimulatedBackendTest() override {
        // Takes the test's clock out again so that later tests do not run on it.
        Engine::Clock::SetSource(nullptr);
        // The store is destroyed before its folder is deleted.
        prefs.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // "acct" is the prefix of the account's entries, as in "acct_statistics", so two simulators
    // made here share one account. One made before prefs was replaced does not follow it; call
    // Make again.
    std::unique_ptr<HalvixClientApiSimulator> Make() {
        return std::make_unique<HalvixClientApiSimulator>(*prefs, "acct", data);
    }
    // Expects the task to be complete as soon as the call returns. An unfinished one fails the
    // test and gives null, so a call that hangs does not block the run.
    template <class T>
    static std::shared_ptr<T> Done(const Engine::Task<std::shared_ptr<T>>& task) {
        EXPECT_TRUE(task.IsCompleted());
        return task.IsCompleted() ? task.Result() : nullptr;
    }
    // Gives an empty list both for no events and for an absent list; a test that has to tell them
    // apart reads Events itself.
    std::vector<std::string> Listed(HalvixClientApiSimulator& sim, double offsetDays) {
        auto request = std::make_shared<GetLiveEventsRequest>();
        request->StartOffset = offsetDays;
        auto result = Done(sim.GetLiveEvents(request));
        std::vector<std::string> ids;
        if (result && result->Events)
            for (const auto& e : *result->Events) ids.push_back(e->EventId.value_or("?"));
        return ids;
    }

    void SendStatistic(HalvixClientApiSimulator& sim, const char* name, int32_t value) {
        auto request = std::make_shared<UpdatePlayerStatisticsRequest>();
        auto update = std::make_shared<StatisticUpdate>();
        update->StatisticName = name;
        update->Value = value;
        request->Statistics = std::vector<std::shared_ptr<StatisticUpdate>>{update};
        Done(sim.UpdatePlayerStatistics(request));
    }
    // Writes a row as position:player=value, for example "1:simulation=120", with the value cut to
    // an integer. A missing board gives no rows, so a refused request looks like an empty board
    // here and needs a check of BackendError.
    template <class Entry>
    static std::vector<std::string> Rows(const List<std::shared_ptr<Entry>>& board) {
        std::vector<std::string> rows;
        if (board)
            for (const auto& e : *board)
                rows.push_back(std::to_string(e->Position) + ":" + e->PlayerId.value_or("?") + "=" +
                               std::to_string(static_cast<int>(e->StatValue)));
        return rows;
    }

    fs::path folder;
    std::unique_ptr<Engine::Preferences> prefs;
    // Initialised before the constructor's body runs, which already sets the time on it.
    std::shared_ptr<Engine::ManualClockSource> clock = std::make_shared<Engine::ManualClockSource>();
    std::shared_ptr<const SimulatedBackendData> data;
};

// An occurrence is listed from its start until just before its end, and also when it starts within
// offsetDays from now.
TEST_F(SimulatedBackendTest, OccurrencesAreListedWhileRunningOrWithinTheLookAhead) {
    auto sim = Make();
    struct Case {
        int64_t atMs;
        double offsetDays;
        std::vector<std::string> expected;
    };
    // On day 1 the next start is 6 days off, so a look-ahead of 5 misses it and 6.5 reaches it. At
    // exactly day 3 fire_0 is gone, so the end is exclusive. One millisecond past day 70, 70 / 7
    // gives occurrence 10.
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
        // One simulator serves all the cases while the clock jumps, at the end even backwards, so
        // the list has to follow from the current time alone.
        clock->SetUtc(c.atMs);
        EXPECT_EQ(Listed(*sim, c.offsetDays), c.expected);
    }

    clock->SetUtc(kStartMs + 7 * kDayMs + 1);
    // The request leaves StartOffset unset, and only the running occurrence comes back.
    auto events = Done(sim->GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events && events->Events && events->Events->size() == 1);
    const auto& event = (*events->Events)[0];
    EXPECT_EQ(event->Start.ToUnixMs(), kStartMs + 7 * kDayMs);
    EXPECT_EQ(event->End.ToUnixMs(), kStartMs + 10 * kDayMs);
    // The settings id from the schedule arrives wrapped in JSON under the key "eventId", while
    // EventId itself carries the occurrence's id.
    EXPECT_EQ(event->GameData, R"({"eventId":"FireSettings"})");
    EXPECT_EQ(event->StatName, "fire_points");
}

TEST_F(SimulatedBackendTest, AnEmptyScheduleAnswersNoEventList) {
    HalvixClientApiSimulator sim(*prefs, "acct", std::make_shared<SimulatedBackendData>());
    auto events = Done(sim.GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events);
    // The list is absent, not empty, so callers have to test it before they read it.
    EXPECT_FALSE(events->Events);
}

// 120 and then 80 are sent to both statistics. "plain" has no configured method and ends at the
// last value, 80; "best" keeps the maximum, 120.
TEST_F(SimulatedBackendTest, StatisticsAggregateAsConfigured) {
    auto sim = Make();
    for (double value : {120.0, 80.0}) {
        auto request = std::make_shared<UpdatePlayerStatisticsRequest>();
        // The optional has to hold a vector before the push_back below.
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
    // Comparing the whole map also shows that "never", which was asked for but not sent, gets no
    // entry at all, not one of 0.
    EXPECT_EQ(got, (std::map<std::string, double>{{"plain", 80}, {"best", 120}}));
}

// The first simulator lives in an inner block, so it is gone before the store is read again;
// whatever the second one knows must come from the file.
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
        // The same request a second time is refused, so the collection is recorded by the first
        // call.
        EXPECT_TRUE(Done(sim->CollectPlayerCompensation(collect))->BackendError) << "collected once only";

        // An event the schedule does not hold is refused.
        for (const char* bad : {"fire_x", "ice_0", "fire_", "fire"}) {
            // The ids fail in different ways: an index that is not a number, an event not in the
            // schedule, no index after the underscore, and no underscore.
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
    // The clock has not moved since the upload, so the stored date is still day 1.
    EXPECT_EQ(event->LastUpdateDate->ToUnixMs(), kStartMs + kDayMs);

    auto login = Done(sim->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()));
    ASSERT_TRUE(login && login->InfoResultPayload && login->InfoResultPayload->PlayerCompensations);
    // The collected compensation leaves the list but the list itself is present, both in the login
    // payload and in the separate call below.
    EXPECT_TRUE(login->InfoResultPayload->PlayerCompensations->empty());
    auto offered = Done(sim->GetPlayerCompensation(std::make_shared<GetPlayerCompensationRequest>()));
    ASSERT_TRUE(offered && offered->Compensations);
    EXPECT_TRUE(offered->Compensations->empty());

    auto finish = std::make_shared<FinishLiveEventRequest>();
    finish->EventId = "fire_0";
    EXPECT_FALSE(Done(sim->FinishLiveEvent(finish))->BackendError);
    auto after = Done(sim->GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    // Finishing marks the event without removing it from the list while it still runs.
    EXPECT_TRUE((*after->Events)[0]->Finished);
}

TEST_F(SimulatedBackendTest, LeaderboardsRankThePlayerAmongTheRivalsAndCutTheList) {
    auto sim = Make();
    // Without a rival source the board is the player alone, at 0 before any value.
    auto alone = std::make_shared<GetLeaderBoardRequest>();
    // The player appears on boards under the id "simulation".
    alone->StatisticName = "best";
    EXPECT_EQ(Rows(Done(sim->GetLeaderBoard(alone))->Leaderboard), (std::vector<std::string>{"0:simulation=0"}));

    auto rivals = std::make_shared<TableRivals>();
    // Given out of order, so the ranking has to come from the simulator. r3 has the player's own
    // 120 to settle the tie.
    rivals->statistics["best"] = {{"r1", "Ash", 300}, {"r2", "Bea", 50}, {"r3", "Cy", 120}, {"r4", "Di", 10}};
    sim->SetRivalSource(rivals);
    auto name = std::make_shared<UpdateUserTitleDisplayNameRequest>();
    name->DisplayName = "Me";
    Done(sim->UpdateUserTitleDisplayName(name));
    SendStatistic(*sim, "best", 120);
    SendStatistic(*sim, "best", 80); // Max keeps 120

    auto top = std::make_shared<GetLeaderBoardRequest>();
    top->StatisticName = "best";
    auto board = Done(sim->GetLeaderBoard(top));
    // The player ranks ahead of a rival with the same value.
    EXPECT_EQ(Rows(board->Leaderboard), (std::vector<std::string>{"0:r1=300", "1:simulation=120", "2:r3=120",
                                                                  "3:r2=50", "4:r4=10"}));
    EXPECT_EQ((*board->Leaderboard)[1]->DisplayName, "Me");
    EXPECT_EQ((*board->Leaderboard)[0]->DisplayName, "Ash");

    // Holds the read as a function, so it runs in the loop next to its expected rows.
    struct Cut {
        const char* what;
        std::function<List<std::shared_ptr<PlayerLeaderBoardEntry>>()> run;
        std::vector<std::string> expected;
    };
    // start counts from 0 and the rows keep their place on the whole board: page(1, 2) gives
    // positions 1 and 2, not 0 and 1.
    auto page = [&](int32_t start, std::optional<int32_t> max) {
        auto request = std::make_shared<GetLeaderBoardRequest>();
        request->StatisticName = "best";
        request->StartPosition = start;
        request->MaxResultsCount = max;
        return Done(sim->GetLeaderBoard(request))->Leaderboard;
    };
    // Without a player id the window is centred on the account's own player. At the end of the
    // board it shifts instead of shrinking: r4 is last at position 4, and a window of 3 gives 2 to
    // 4.
    auto around = [&](std::optional<std::string> player, std::optional<int32_t> max) {
        auto request = std::make_shared<GetLeaderBoardAroundPlayerRequest>();
        request->StatisticName = "best";
        request->PlayerId = player;
        request->MaxResultsCount = max;
        return Done(sim->GetLeaderBoardAroundPlayer(request))->Leaderboard;
    };
    // The rivals do not count as friends, so the player is alone here and stands at position 0
    // although 1 on the full board.
    auto friends = [&](int32_t start, std::optional<int32_t> max) {
        auto request = std::make_shared<GetFriendLeaderBoardRequest>();
        request->StatisticName = "best";
        request->StartPosition = start;
        request->MaxResultsCount = max;
        return Done(sim->GetFriendLeaderBoard(request))->Leaderboard;
    };
    // Pages past the end, pages of zero rows and an unknown player give no rows.
    const std::vector<Cut> cuts = {
        {"page 1+2", [&] { return page(1, 2); }, {"1:simulation=120", "2:r3=120"}},
        {"page past the end", [&] { return page(9, 2); }, {}},
        {"page of none", [&] { return page(0, 0); }, {}},
        {"around the player", [&] { return around(std::nullopt, 3); }, {"0:r1=300", "1:simulation=120", "2:r3=120"}},
        {"around the player by id", [&] { return around(std::string("simulation"), 1); }, {"1:simulation=120"}},
        {"around the last rival", [&] { return around(std::string("r4"), 3); }, {"2:r3=120", "3:r2=50", "4:r4=10"}},
        {"around nobody", [&] { return around(std::string("zz"), 3); }, {}},
        {"friends", [&] { return friends(0, 10); }, {"0:simulation=120"}},
        {"friends past the end", [&] { return friends(1, 10); }, {}},
    };
    for (const auto& cut : cuts) EXPECT_EQ(Rows(cut.run()), cut.expected) << cut.what;
}

// The rivals are on the board from the start; the player's row comes only with the join, and its
// value and extra data from the progress upload.
TEST_F(SimulatedBackendTest, ALiveEventBoardHoldsThePlayerOnceJoined) {
    clock->SetUtc(kStartMs + kDayMs);
    auto sim = Make();
    auto rivals = std::make_shared<TableRivals>();
    rivals->events["fire_0"] = {{"r1", "Ash", 30, R"({"stage":1})", kStartMs}, {"r2", "Bea", 60, "", kStartMs}};
    sim->SetRivalSource(rivals);
    auto whole = [&](const char* id) {
        auto request = std::make_shared<GetLiveEventLeaderBoardRequest>();
        request->LiveEventId = id;
        return Done(sim->GetLiveEventLeaderBoard(request));
    };
    EXPECT_EQ(Rows(whole("fire_0")->Leaderboard), (std::vector<std::string>{"0:r2=60", "1:r1=30"}));

    auto join = std::make_shared<JoinLiveEventRequest>();
    join->EventId = "fire_0";
    Done(sim->JoinLiveEvent(join));
    // Moves 5 seconds on from the join, so that LastUpdate below can be told to come from the
    // upload.
    clock->SetUtc(kStartMs + kDayMs + 5000);
    auto progress = std::make_shared<UpdateLiveEventProgressRequest>();
    progress->EventId = "fire_0";
    progress->Value = 42;
    progress->ExtraData = R"({"stage":4})";
    Done(sim->UpdateLiveEventProgress(progress));

    auto board = whole("fire_0");
    EXPECT_EQ(Rows(board->Leaderboard), (std::vector<std::string>{"0:r2=60", "1:simulation=42", "2:r1=30"}));
    const auto& mine = (*board->Leaderboard)[1];
    EXPECT_EQ(mine->ExtraData, R"({"stage":4})");
    EXPECT_EQ(mine->LastUpdate.ToUnixMs(), kStartMs + kDayMs + 5000);
    EXPECT_EQ((*board->Leaderboard)[2]->ExtraData, R"({"stage":1})");

    auto around = std::make_shared<GetLiveEventLeaderBoardAroundPlayerRequest>();
    around->LiveEventId = "fire_0";
    // A window of one row is the player alone, still at position 1 of the full board, whereas the
    // friends board below numbers the same row 0.
    around->MaxResultsCount = 1;
    EXPECT_EQ(Rows(Done(sim->GetLiveEventLeaderBoardAroundPlayer(around))->Leaderboard),
              (std::vector<std::string>{"1:simulation=42"}));
    auto friends = std::make_shared<GetFriendLiveEventLeaderBoardRequest>();
    friends->LiveEventId = "fire_0";
    EXPECT_EQ(Rows(Done(sim->GetFriendLiveEventLeaderBoard(friends))->Leaderboard),
              (std::vector<std::string>{"0:simulation=42"}));

    // Another occurrence has its own board; one the schedule does not hold is refused.
    EXPECT_EQ(Rows(whole("fire_1")->Leaderboard), (std::vector<std::string>{}));
    // Checks the error itself, because Rows would give the same empty result for fire_1, which is
    // in the schedule but has no entries.
    EXPECT_TRUE(whole("ice_0")->BackendError);
    // The call around the player checks the id too: an event's id without an occurrence index is
    // refused.
    around->LiveEventId = "fire";
    EXPECT_TRUE(Done(sim->GetLiveEventLeaderBoardAroundPlayer(around))->BackendError);
}

TEST_F(SimulatedBackendTest, NewsAndTheContentVersionComeWithTheLoginAndOnTheirOwn) {
    auto sim = Make();
    auto login = Done(sim->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()));
    ASSERT_TRUE(login && login->InfoResultPayload);
    const auto& payload = *login->InfoResultPayload;
    ASSERT_TRUE(payload.TitleNews);
    ASSERT_EQ(payload.TitleNews->size(), 3u);
    EXPECT_EQ((*payload.TitleNews)[0]->NewsId, "n1");
    EXPECT_EQ(payload.ContentVersion, "cv-7");
    ASSERT_TRUE(payload.PlayerCompensations);
    EXPECT_EQ(payload.PlayerCompensations->size(), 1u);

    // No count gives all three items and a count above three is capped. Zero and negative counts
    // give an empty list, not an error.
    for (auto [count, expected] : std::vector<std::pair<std::optional<int32_t>, std::size_t>>{
             {std::nullopt, 3}, {2, 2}, {10, 3}, {0, 0}, {-1, 0}}) {
        auto request = std::make_shared<GetTitleNewsRequest>();
        request->Count = count;
        auto news = Done(sim->GetTitleNews(request));
        ASSERT_TRUE(news && news->News);
        // -99 only labels the case without a count, so that it is not mistaken for the -1 case.
        EXPECT_EQ(news->News->size(), expected) << count.value_or(-99);
    }
    auto version = Done(sim->GetPlayerContentManagementVersion(std::make_shared<GetPlayerContentManagementVersionRequest>()));
    EXPECT_EQ(version->Version, "cv-7");

    // Without news or version in the asset the payload carries neither.
    HalvixClientApiSimulator bare(*prefs, "acct", std::make_shared<SimulatedBackendData>());
    auto plain = Done(bare.LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()));
    // Both fields are absent, not empty, when the schedule has neither news nor a version.
    EXPECT_FALSE(plain->InfoResultPayload->TitleNews);
    EXPECT_FALSE(plain->InfoResultPayload->ContentVersion);
}

// Packs two small archives and expects the simulator to list them as downloadable files under the
// version of its own data.
TEST_F(SimulatedBackendTest, TheContentFilesAreTheShippedArchivesOfTheCataloguesVersion) {
    const fs::path source = folder / "source";
    const fs::path packed = folder / "packed";
    // The two folders that get an archive.json, global and ld/atlases, come out as one archive
    // each, the nested one keeping its path in its name.
    fs::create_directories(source / "global");
    fs::create_directories(source / "ld" / "atlases");
    std::ofstream(source / "global" / "archive.json") << "{}";
    std::ofstream(source / "global" / "Prop.json") << R"({"name": "Prop"})";
    std::ofstream(source / "ld" / "atlases" / "archive.json") << "{}";
    std::string error;
    ASSERT_TRUE(Engine::ArchivePacker::Pack(source, packed, &error)) << error;

    auto sim = Make();
    sim->SetShippedArchiveFolder(packed);
    auto list = [&](std::optional<std::string> version) {
        auto request = std::make_shared<ListContentManagementFilesRequest>();
        request->Version = std::move(version);
        return Done(sim->ListContentManagementFiles(request));
    };
    // Has to equal the contentVersion the fixture puts in its data.
    auto files = list(std::string("cv-7"));
    ASSERT_TRUE(files && files->Files);
    std::map<std::string, std::shared_ptr<ContentManagementFile>> byName;
    for (const auto& file : *files->Files) byName[file->Name.value_or("?")] = file;
    // Two archives were packed but three files are listed: the third is "Android", which Pack
    // writes and which has no source folder.
    ASSERT_EQ(byName.size(), 3u);
    // The listed name has "/Android/" in front of the path within the packed folder:
    // "/Android/ld/atlases" is the file ld/atlases.
    for (const auto& [name, archive] : std::vector<std::pair<std::string, std::string>>{
             {"/Android/Android", "Android"}, {"/Android/global", "global"}, {"/Android/ld/atlases", "ld/atlases"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(byName.count(name));
        const auto& file = *byName[name];
        EXPECT_EQ(file.Size, fs::file_size(packed / archive));
        const std::string url = file.Url.value_or("");
        // rfind with position 0 can only match at the start, so this tests for the prefix.
        EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
        EXPECT_NE(url.find("/packed/" + archive), std::string::npos) << url;
        EXPECT_GT(file.Created.ToUnixMs(), 0);
    }
    // Another version holds no files; a folder without archives neither.
    auto other = list(std::string("cv-6"));
    ASSERT_TRUE(other && other->Files);
    EXPECT_TRUE(other->Files->empty());
    sim->SetShippedArchiveFolder(folder / "nothing-here");
    // Even for the right version, a folder that does not exist gives an empty list and not a
    // missing one.
    EXPECT_TRUE(list(std::string("cv-7"))->Files->empty());
}

TEST_F(SimulatedBackendTest, CloudFunctionsRunFromTheTableByName) {
    auto sim = Make();
    sim->CloudFunctions().Set("double", [](const AnyValue& arguments) {
        // The argument defaults to 0 when absent; with the 21 that run sends, the result is 2 * 21
        // = 42.
        return SimulatedCloudOutcome::Result(AnyValue{{"twice", 2 * arguments.value("x", 0)}});
    });
    sim->CloudFunctions().Set("refuse", [](const AnyValue&) {
        return SimulatedCloudOutcome::Failure("CloudScriptError", "no rewards today");
    });
    // The return type has to be written out, because a lambda that only throws would otherwise
    // return void and not fit the table.
    sim->CloudFunctions().Set("crash", [](const AnyValue&) -> SimulatedCloudOutcome {
        throw std::runtime_error("division by zero");
    });
    // A call counts as answered whatever the function does, so BackendError stays empty and a
    // function's own failure is read from Error.
    auto run = [&](const char* name) {
        auto request = std::make_shared<ExecuteCloudCodeRequest>();
        request->FunctionName = name;
        request->FunctionParameter = AnyValue{{"x", 21}};
        auto result = Done(sim->ExecuteCloudCode(request));
        EXPECT_FALSE(result->BackendError) << name;
        EXPECT_EQ(result->FunctionName, name);
        return result;
    };
    EXPECT_EQ(run("double")->FunctionResult, (AnyValue{{"twice", 42}}));
    auto refused = run("refuse");
    EXPECT_TRUE(refused->FunctionResult.is_null());
    ASSERT_TRUE(refused->Error);
    EXPECT_EQ(refused->Error->Error, "CloudScriptError");
    EXPECT_EQ(refused->Error->Message, "no rewards today");
    auto crashed = run("crash");
    ASSERT_TRUE(crashed->Error);
    // An exception thrown by a function does not escape the call; its what() becomes the error's
    // message.
    EXPECT_EQ(crashed->Error->Message, "division by zero");
    // A name that is not in the table gives a null result and no error, so callers cannot take the
    // absence of Error as proof that something ran.
    auto unknown = run("calculatePurchaseRewards");
    EXPECT_TRUE(unknown->FunctionResult.is_null());
    EXPECT_FALSE(unknown->Error);

    // Setting a null function removes the entry, and a call by that name then behaves like one to
    // an unknown function.
    sim->CloudFunctions().Set("double", nullptr);
    EXPECT_FALSE(sim->CloudFunctions().Has("double"));
    EXPECT_TRUE(run("double")->FunctionResult.is_null());
}

// Fills each kind of entry the account keeps, clears it, and checks the store, the simulator's
// answers and finally the file.
TEST_F(SimulatedBackendTest, ClearingTheAccountDropsEveryEntryOfItsPrefix) {
    clock->SetUtc(kStartMs + kDayMs);
    auto sim = Make();
    Done(sim->LoginWithCustomID(std::make_shared<LoginWithCustomIDRequest>()));
    SendStatistic(*sim, "best", 70);
    auto join = std::make_shared<JoinLiveEventRequest>();
    join->EventId = "fire_0";
    Done(sim->JoinLiveEvent(join));
    auto collect = std::make_shared<CollectPlayerCompensationRequest>();
    collect->CompensationId = "sorry-1";
    Done(sim->CollectPlayerCompensation(collect));
    auto write = std::make_shared<UpdateUserDataRequest>();
    write->Data = std::map<std::string, std::string>{{"UserData", "{}"}};
    Done(sim->UpdateUserData(write));
    // Two entries that have to survive: one with the same ending but another prefix, and one
    // without a prefix.
    prefs->SetString("other_statistics", "{}");
    prefs->SetString("Language", "fr");

    const std::vector<std::string> entries = {"acct_user_data_dict", "acct_statistics", "acct_live_events",
                                              "acct_compensations"};
    // Without this check the absence tested after the clear would prove nothing for an entry that
    // was not written.
    for (const auto& entry : entries) ASSERT_TRUE(prefs->HasKey(entry)) << entry;
    auto cleared = Done(sim->ClearAllUserData(std::make_shared<RequestCommon>()));
    EXPECT_FALSE(cleared->BackendError);
    for (const auto& entry : entries) EXPECT_FALSE(prefs->HasKey(entry)) << entry;
    EXPECT_TRUE(prefs->HasKey("other_statistics"));
    EXPECT_EQ(prefs->GetString("Language"), "fr");

    // The account starts over: no statistic, no join, the compensation on offer again.
    auto read = std::make_shared<GetPlayerStatisticsRequest>();
    EXPECT_TRUE(Done(sim->GetPlayerStatistics(read))->Statistics->empty());
    auto events = Done(sim->GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
    ASSERT_TRUE(events && events->Events && !events->Events->empty());
    EXPECT_FALSE((*events->Events)[0]->Joined);
    auto offered = Done(sim->GetPlayerCompensation(std::make_shared<GetPlayerCompensationRequest>()));
    EXPECT_EQ(offered->Compensations->size(), 1u);
    // Reading it back from the file agrees.
    prefs = std::make_unique<Engine::Preferences>(folder / "prefs.json");
    // The new store knows only what the file holds, so the removal was saved and not just made in
    // memory.
    for (const auto& entry : entries) EXPECT_FALSE(prefs->HasKey(entry)) << entry;
}

// The store cannot be written (a full disk): every call that changes the account answers an
// error record and changes nothing, on disk or in the simulator, so the call made again once
// writes work counts once.
TEST_F(SimulatedBackendTest, ACallWhoseChangeCannotBeWrittenFailsAndChangesNothing) {
    // A sum shows a change counted twice: if the failed call had left its 5 behind, the retry
    // would give 10, not the expected 5.
    std::const_pointer_cast<SimulatedBackendData>(data)->statistics.push_back(
        {"points", StatisticAggregationMethod::Sum});
    clock->SetUtc(kStartMs + kDayMs);
    const fs::path file = folder / "prefs.json";
    // What the account holds, as its reads answer it.
    auto state = [](HalvixClientApiSimulator& sim) {
        auto events = Done(sim.GetLiveEvents(std::make_shared<GetLiveEventsRequest>()));
        // Day 1 lies inside fire_0, so there is an event at index 0; at() would throw if the list
        // were empty.
        const auto& event = *events->Events->at(0);
        auto read = std::make_shared<GetPlayerStatisticsRequest>();
        read->StatisticNames = std::vector<std::string>{"points"};
        auto statistics = Done(sim.GetPlayerStatistics(read));
        auto offered = Done(sim.GetPlayerCompensation(std::make_shared<GetPlayerCompensationRequest>()));
        const auto& points = *statistics->Statistics;
        // to_string turns the flags into 0 or 1, which gives the form used in the expected texts.
        return "joined " + std::to_string(event.Joined) + ", value " + std::to_string(static_cast<int>(event.Value)) +
               ", finished " + std::to_string(event.Finished) + ", points " +
               (points.empty() ? "none" : std::to_string(static_cast<int>(points.at(0)->Value))) + ", offered " +
               std::to_string(offered->Compensations->size()) + ", user data " +
               std::to_string(sim.UserDataDict().size());
    };
    using Call = std::function<std::shared_ptr<ResultCommon>(HalvixClientApiSimulator&)>;
    // `after` is the account's state once the retry has succeeded, starting from a fresh account
    // with one user data entry.
    struct Case {
        const char* name;
        Call call;
        std::string after;
        // Read back from the file by the next start; none: as `after`.
        std::optional<std::string> afterRestart;
    };
    const std::vector<Case> cases = {
        {"join",
         [](HalvixClientApiSimulator& sim) {
             auto request = std::make_shared<JoinLiveEventRequest>();
             request->EventId = "fire_0";
             // The cast gives the lambdas one result type, so the loop can check BackendError
             // without knowing the call.
             return std::shared_ptr<ResultCommon>(Done(sim.JoinLiveEvent(request)));
         },
         "joined 1, value 0, finished 0, points none, offered 1, user data 1"},
        {"event progress",
         [](HalvixClientApiSimulator& sim) {
             auto request = std::make_shared<UpdateLiveEventProgressRequest>();
             request->EventId = "fire_0";
             // Progress is taken without a join before it, hence "joined 0, value 42" below.
             request->Value = 42;
             return std::shared_ptr<ResultCommon>(Done(sim.UpdateLiveEventProgress(request)));
         },
         "joined 0, value 42, finished 0, points none, offered 1, user data 1"},
        {"finish",
         [](HalvixClientApiSimulator& sim) {
             auto request = std::make_shared<FinishLiveEventRequest>();
             request->EventId = "fire_0";
             return std::shared_ptr<ResultCommon>(Done(sim.FinishLiveEvent(request)));
         },
         "joined 0, value 0, finished 1, points none, offered 1, user data 1"},
        {"summed statistic",
         [](HalvixClientApiSimulator& sim) {
             auto request = std::make_shared<UpdatePlayerStatisticsRequest>();
             auto update = std::make_shared<StatisticUpdate>();
             update->StatisticName = "points";
             update->Value = 5;
             request->Statistics = std::vector<std::shared_ptr<StatisticUpdate>>{update};
             return std::shared_ptr<ResultCommon>(Done(sim.UpdatePlayerStatistics(request)));
         },
         "joined 0, value 0, finished 0, points 5, offered 1, user data 1"},
        {"collect",
         [](HalvixClientApiSimulator& sim) {
             auto request = std::make_shared<CollectPlayerCompensationRequest>();
             request->CompensationId = "sorry-1";
             return std::shared_ptr<ResultCommon>(Done(sim.CollectPlayerCompensation(request)));
         },
         "joined 0, value 0, finished 0, points none, offered 0, user data 1"},
        {"user data",
         [](HalvixClientApiSimulator& sim) {
             auto request = std::make_shared<UpdateUserDataRequest>();
             // Merged with the seeded "UserData" entry and not put in its place, so the count goes
             // to 2.
             request->Data = std::map<std::string, std::string>{{"added", "1"}};
             return std::shared_ptr<ResultCommon>(Done(sim.UpdateUserData(request)));
         },
         "joined 0, value 0, finished 0, points none, offered 1, user data 2"},
        {"clear",
         [](HalvixClientApiSimulator& sim) {
             return Done(sim.ClearAllUserData(std::make_shared<RequestCommon>()));
         },
         // The user data stay in the simulator's memory, to be written back whole by the next update.
         "joined 0, value 0, finished 0, points none, offered 1, user data 1",
         "joined 0, value 0, finished 0, points none, offered 1, user data 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a file, so nothing carries over from the case before. Removing
        // a file that is not there is no error.
        fs::remove(file);
        prefs = std::make_unique<Engine::Preferences>(file);
        auto sim = Make();
        // Puts one entry in the store, so that there is a file to compare and something for the
        // clear case to remove.
        auto seed = std::make_shared<UpdateUserDataRequest>();
        seed->Data = std::map<std::string, std::string>{{"UserData", "{}"}};
        ASSERT_FALSE(Done(sim->UpdateUserData(seed))->BackendError);
        const std::string before = state(*sim);
        const auto onDisk = Engine::Files::ReadAllText(file);

        // Fails only the write step, and only for the store's file; other steps and files go on as
        // usual.
        Engine::Files::SetFaultHook([file](Engine::Files::WriteStep step, const fs::path& target) {
            return step == Engine::Files::WriteStep::Write && target == file ? Engine::Files::FaultAction::Fail
                                                                            : Engine::Files::FaultAction::Proceed;
        });
        auto failed = c.call(*sim);
        // The hook is process-wide. It comes out before the assertions, since a failing ASSERT
        // returns at once and would leave it in place, and the retry needs working writes.
        Engine::Files::SetFaultHook({});
        ASSERT_TRUE(failed && failed->BackendError);
        EXPECT_EQ(failed->BackendError->Code, Brasswick::Core::Halvix::Common::ErrorCode::InternalServerError);
        EXPECT_EQ(state(*sim), before) << "the simulator kept nothing of it";
        // The file still has its earlier content, so the failed write did not leave it cut short
        // or half replaced.
        EXPECT_EQ(Engine::Files::ReadAllText(file), onDisk);

        // The same simulator is used again, so anything it had kept of the failed change would
        // show in the state.
        auto retried = c.call(*sim);
        ASSERT_TRUE(retried);
        EXPECT_FALSE(retried->BackendError);
        EXPECT_EQ(state(*sim), c.after);
        // Read back from the file, as on the next start.
        prefs = std::make_unique<Engine::Preferences>(file);
        auto next = Make();
        // Only the clear case differs after a restart: the simulator still counts 1 user data
        // entry in memory, while the file gives 0.
        EXPECT_EQ(state(*next), c.afterRestart.value_or(c.after));
    }
}

} // namespace

namespace {

// A one-day leaderboard event from kStartMs with rivals paying 0.001 to 0.002 per ms.
SimulatedLiveEvent LeaderBoardEvent(const char* id) {
    SimulatedLiveEvent event;
    event.id = id;
    event.eventSettingsId = "RushSettings";
    event.type = EventType::LeaderBoard;
    event.startUtc = "2026-01-01T00:00:00Z";
    event.durationDays = 1;
    // At 0.001 per ms a rival earns 1 per second, which is 10,800 in the three hours the first
    // test below lets pass.
    event.rivals.minPayoutPerMillisecond = 0.001;
    event.rivals.maxPayoutPerMillisecond = 0.002;
    return event;
}

} // namespace

// The rivals are computed and not stored, so two accounts have to see the same ones at the same
// time.
TEST_F(SimulatedBackendTest, ALeaderBoardEventsRivalsFollowFromItsIdAndTheClock) {
    std::const_pointer_cast<SimulatedBackendData>(data)->liveEvents = {LeaderBoardEvent("rush"),
                                                                       LeaderBoardEvent("dash")};
    clock->SetUtc(kStartMs + 3 * 60 * 60 * 1000);
    auto board = [&](HalvixClientApiSimulator& sim, const char* id) {
        auto request = std::make_shared<GetLiveEventLeaderBoardRequest>();
        request->LiveEventId = id;
        auto result = Done(sim.GetLiveEventLeaderBoard(request));
        return result && result->Leaderboard ? *result->Leaderboard
                                             : std::vector<std::shared_ptr<LiveEventLeaderBoardEntry>>{};
    };
    auto first = Make();
    // Another account prefix on the same store and schedule; equal boards show that the rivals do
    // not depend on the account.
    auto again = std::make_unique<HalvixClientApiSimulator>(*prefs, "other", data);
    const auto rows = board(*first, "rush_0");
    ASSERT_GE(rows.size(), 20u);
    ASSERT_LE(rows.size(), 30u);
    const auto same = board(*again, "rush_0");
    ASSERT_EQ(same.size(), rows.size());
    int boosted = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Comparing the JSON text covers the whole row, not just id and value.
        EXPECT_EQ(Engine::Json::ToText(*rows[i]), Engine::Json::ToText(*same[i])) << i;
        // Every row is an upload of the last six minutes with a record that reads.
        const int64_t last = rows[i]->LastUpdate.ToUnixMs();
        EXPECT_LE(last, Engine::Clock::UtcNowMs());
        // Strictly later than now minus MaxUploadMs, so an upload exactly that old would already
        // have been replaced.
        EXPECT_GT(last, Engine::Clock::UtcNowMs() - SimulatedRivals::MaxUploadMs);
        Brasswick::UI::LeaderBoard::LiveEventLeaderBoardExtraData record;
        ASSERT_TRUE(Engine::Json::FromText(record, rows[i]->ExtraData.value_or("")));
        // The record inside the extra data has to agree with the value the row is ranked by.
        EXPECT_EQ(record.Progress, rows[i]->StatValue);
        EXPECT_GE(record.PayoutPerMillisecond, 0.001);
        boosted += record.AdBonusEndTime > 0 ? 1 : 0;
        if (i > 0) {
            EXPECT_GE(rows[i - 1]->StatValue, rows[i]->StatValue) << "ranked by value";
        }
    }
    // At most half the rows may have a bonus; the division rounds down, so 21 rows allow 10.
    EXPECT_LE(boosted, static_cast<int>(rows.size()) / 2);
    // Another event has other rivals; later, the same rivals have gone on.
    EXPECT_NE(Engine::Json::ToText(board(*first, "dash_0")), Engine::Json::ToText(rows));
    clock->SetUtc(kStartMs + 4 * 60 * 60 * 1000);
    const auto later = board(*first, "rush_0");
    ASSERT_EQ(later.size(), rows.size());
    // An hour later the leading value is higher, while the number of rivals is unchanged.
    EXPECT_GT(later.front()->StatValue, rows.front()->StatValue);
    // A regular event keeps its board to the players who joined.
    std::const_pointer_cast<SimulatedBackendData>(data)->liveEvents[1].type = EventType::Regular;
    // With its type set to Regular the event gets no generated rivals. Nobody has joined and no
    // rival source is set, so the board is empty.
    EXPECT_TRUE(board(*first, "dash_0").empty());
}

// The final position comes from where the rows will stand at the event's end, not from their
// present order.
TEST_F(SimulatedBackendTest, TheFinalRankCarriesEveryRowOnToTheEventsEnd) {
    std::const_pointer_cast<SimulatedBackendData>(data)->liveEvents = {LeaderBoardEvent("rush")};
    clock->SetUtc(kStartMs + 60 * 60 * 1000);
    auto sim = Make();
    // There is no position for a player who has not joined, nor for an id that is not in the
    // schedule.
    EXPECT_EQ(sim->FinalLiveEventPosition("rush_0"), std::nullopt) << "not joined";
    EXPECT_EQ(sim->FinalLiveEventPosition("ice_0"), std::nullopt);
    auto join = std::make_shared<JoinLiveEventRequest>();
    join->EventId = "rush_0";
    Done(sim->JoinLiveEvent(join));
    // Sends the progress both as the ranked value and inside the record, where the rate per
    // millisecond tells how the row goes on.
    auto upload = [&](double progress, double rate) {
        Brasswick::UI::LeaderBoard::LiveEventLeaderBoardExtraData record;
        record.Progress = progress;
        record.PayoutPerMillisecond = rate;
        auto request = std::make_shared<UpdateLiveEventProgressRequest>();
        request->EventId = "rush_0";
        request->Value = progress;
        request->ExtraData = Engine::Json::ToText(record);
        Done(sim->UpdateLiveEventProgress(request));
    };
    auto request = std::make_shared<GetLiveEventLeaderBoardRequest>();
    request->LiveEventId = "rush_0";
    // Read after the join, so the count includes the player and is also the number of the last
    // place.
    const std::size_t rows = Done(sim->GetLiveEventLeaderBoard(request))->Leaderboard->size();
    // Ahead now but earning nothing: everyone passes by the end.
    upload(1000, 0);
    // 23 hours remain, or 82,800,000 ms, in which even 0.001 per ms earns 82,800 against the
    // player's fixed 1000. Final positions count from 1, unlike those on the boards, so last place
    // equals the row count.
    EXPECT_EQ(sim->FinalLiveEventPosition("rush_0"), static_cast<int32_t>(rows));
    // Behind now, but the fastest earner by the end.
    upload(0, 0.01);
    // 0.01 per ms over the same 23 hours gives 828,000. A rival at the top rate of 0.002 earns
    // 172,800 in the whole day, before any bonus.
    EXPECT_EQ(sim->FinalLiveEventPosition("rush_0"), 1);
    // The same answer after the end, whenever it is asked.
    clock->SetUtc(kStartMs + 3 * kDayMs);
    // Two days past the end the rank is unchanged, so the rows stop earning when the event ends.
    EXPECT_EQ(sim->FinalLiveEventPosition("rush_0"), 1);
}

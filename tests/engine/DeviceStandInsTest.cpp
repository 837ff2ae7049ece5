// The engine's local stand-ins of the device SDKs: local notifications, analytics, the social
// platform's kept achievements, the advertising simulator and the in-game debug console. Time
// comes from the stepped clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Paths.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/SocialPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"

namespace DeviceStandInsTest {

namespace fs = std::filesystem;
using Engine::DateTime;
using Engine::TimeSpan;

// Gives each test its own empty data folder, a stepped clock, local time two hours ahead of UTC
// and a record of every log text. The services reached through Active() are shared by all tests,
// so TearDown resets them to keep one test's state out of the next.
class StandIns : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for the tests within one program.
        folder = fs::temp_directory_path() / ("cindervale-standins-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(++counter));
        fs::remove_all(folder);
        // Set before a test touches any service, so that files are read and written in the fresh
        // folder.
        Engine::Paths::SetPersistentDataPath(folder);
        Engine::Runtime::Instance().UseSteppedClock();
        DateTime::SetLocalOffset(TimeSpan::FromHours(2));
        logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel) {
            lines.push_back(text);
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does.
        Engine::Log::RemoveListener(logId);
        Engine::AdSimulator::Active().Reset();
        Engine::DebugConsole::Active().Reset();
        Engine::AnalyticsSdk::Active().Reset();
        Engine::SocialPlatform::Active().Reset();
        Engine::Runtime::Instance().Shutdown();
        DateTime::SetLocalOffset(std::nullopt);
        Engine::Paths::SetPersistentDataPath({});
        // With an error code the clean-up does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Returns a manager that is not yet initialised; tests call Initialize themselves because the
    // state before it is checked too.
    Engine::NotificationsManager* NewManager() {
        auto* object = Engine::GameObject::Create("NotificationsManager");
        return object->AddComponent<Engine::NotificationsManager>();
    }
    // Builds a notification due inMs milliseconds from now. The delivery time is in local time,
    // not UTC, so it depends on the offset chosen in SetUp.
    static Engine::LocalNotification Notification(std::string title, int64_t inMs) {
        Engine::LocalNotification n;
        n.title = std::move(title);
        // Uses n.title because title has already been moved from.
        n.body = "body of " + n.title;
        n.group = "game_channel0";
        n.SetDeliveryTime(DateTime::LocalNow().AddMilliseconds(inMs));
        return n;
    }
    // Looks for a whole log text, not a part of one.
    bool Logged(const std::string& text) const {
        for (const auto& line : lines)
            if (line == text) return true;
        return false;
    }

    fs::path folder;
    int logId = 0;
    std::vector<std::string> lines;
};

TEST_F(StandIns, LocalTimeFollowsTheSetOffsetAndGoesBackToUtc) {
    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(DateTime::LocalNow() - utc, TimeSpan::FromHours(2));
    EXPECT_EQ(DateTime::LocalNow().LocalToUtc(), utc);
    DateTime::SetLocalOffset(TimeSpan::FromMinutes(-330));
    EXPECT_EQ(DateTime::LocalNow().Hour(), 18); // 2026-01-01 00:00 UTC at -05:30
    // Midnight less 5 hours 30 minutes is 18:30 on the day before, so both the hour and the
    // minutes have to borrow.
    EXPECT_EQ(DateTime::LocalNow().Minute(), 30);
}

TEST_F(StandIns, NotificationsWaitForInitialiseAndAreDeliveredWhenTheirLocalTimeComes) {
    auto* manager = NewManager();
    // Before Initialize the manager takes nothing: one call answers false and the other null, and
    // neither entry turns up later.
    EXPECT_FALSE(manager->CreateNotification());
    EXPECT_EQ(manager->ScheduleNotification(Notification("early", 10)), nullptr);

    manager->Initialize({{"game_channel0", "Default Game Channel", "Generic notifications"}});
    ASSERT_TRUE(manager->CreateNotification());
    // The later one is scheduled first, so delivery has to go by time and not by the order of the
    // calls.
    auto later = manager->ScheduleNotification(Notification("later", 90'000));
    auto sooner = manager->ScheduleNotification(Notification("sooner", 30'000));
    ASSERT_TRUE(later && sooner);
    EXPECT_NE(later->notification.id, sooner->notification.id);

    // Stops at 29 s, one second short of the first delivery. The next two steps reach 31 s, past
    // 30 s but far from 90 s.
    Engine::Runtime::Instance().RunFor(29'000, 1000);
    EXPECT_TRUE(manager->Delivered().empty());
    Engine::Runtime::Instance().RunFor(2'000, 1000);
    ASSERT_EQ(manager->Delivered().size(), 1u);
    EXPECT_EQ(manager->Delivered()[0].title, "sooner");
    EXPECT_TRUE(Logged("[Notifications] game_channel0: sooner - body of sooner"));
    ASSERT_EQ(manager->Pending().size(), 1u);
    EXPECT_EQ(manager->Pending()[0]->notification.title, "later");
}

TEST_F(StandIns, ReturningFocusCancelsEntriesWithoutTheRescheduleFlag) {
    auto* manager = NewManager();
    // No channel is registered here, and entries naming one are still accepted.
    manager->Initialize({});
    // Three focus cycles, each scheduling the same reminders: one set remains.
    for (int cycle = 0; cycle < 3; ++cycle) {
        manager->ScheduleNotification(Notification("chest", 3'600'000));
        // The flag is set on the entry that was handed back, so the manager must share that entry
        // and not a copy. It is true in the first cycle and false in the other two.
        manager->ScheduleNotification(Notification("boost", 7'200'000))->reschedule = cycle == 0;
        manager->OnFocusChanged(false);
        // The last cycle ends out of focus, so its two entries are not cancelled.
        if (cycle < 2) manager->OnFocusChanged(true);
    }
    std::vector<std::string> titles;
    for (const auto& entry : manager->Pending()) titles.push_back(entry->notification.title);
    // The first return cancels chest and keeps the flagged boost; the second cancels both
    // unflagged entries of its cycle. That leaves the first boost, then chest and boost from the
    // third cycle.
    EXPECT_EQ(titles, (std::vector<std::string>{"boost", "chest", "boost"}));
}

TEST_F(StandIns, PendingEntriesOutliveTheProcessAndOneDueWhileClosedIsDeliveredAtTheNextStart) {
    {
        auto* manager = NewManager();
        manager->Initialize({});
        manager->ScheduleNotification(Notification("due while closed", 60'000))->reschedule = true;
        manager->ScheduleNotification(Notification("tomorrow", 86'400'000));
        // The last call before shutdown, as when a player leaves the app and it is then closed.
        // What the next run finds must have been stored by then.
        manager->OnFocusChanged(false);
    }
    Engine::Runtime::Instance().Shutdown();
    // The next run starts two minutes later.
    Engine::Runtime::Instance().UseSteppedClock(1767225600000 + 120'000);
    auto* manager = NewManager();
    manager->Initialize({});
    // No frame has been stepped since Initialize, so the entry due at 60 s is delivered during
    // start-up, the clock being at 120 s. The one due after a day stays pending.
    ASSERT_EQ(manager->Delivered().size(), 1u);
    EXPECT_EQ(manager->Delivered()[0].title, "due while closed");
    ASSERT_EQ(manager->Pending().size(), 1u);
    EXPECT_EQ(manager->Pending()[0]->notification.title, "tomorrow");
    // The flag comes back from the file as it was. This entry lacks it and is still here, since
    // start-up does not cancel as a return of focus does.
    EXPECT_FALSE(manager->Pending()[0]->reschedule);
    const auto next = manager->ScheduleNotification(Notification("new", 1000));
    // New ids continue above the restored ones; a repeated id would make two entries
    // indistinguishable.
    EXPECT_GT(next->notification.id, manager->Pending()[0]->notification.id);
}

TEST_F(StandIns, AnUnreadableNotificationsFileIsKeptAsideAndTheManagerStartsEmpty) {
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(folder / "notifications.json", "{not json"));
    auto* manager = NewManager();
    manager->Initialize({});
    EXPECT_TRUE(manager->Initialized());
    EXPECT_TRUE(manager->Pending().empty());
    // The bad content is moved to another name, so it is not lost when the manager later writes
    // its own file.
    EXPECT_TRUE(fs::exists(folder / "notifications.json.corrupt"));
}

// Parses a file line by line. A line that does not parse fails the test but still adds a value,
// which keeps the count equal to the number of lines. A missing file gives an empty result, so
// callers check the size before indexing.
std::vector<Engine::Json::Value> ReadLines(const fs::path& path) {
    std::vector<Engine::Json::Value> result;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto parsed = Engine::Json::ParseLimited(line);
        EXPECT_TRUE(parsed) << line;
        result.push_back(parsed.value);
    }
    return result;
}

TEST_F(StandIns, AnalyticsWritesOneOrderedLinePerEventAtTheEndOfTheFrame) {
    auto& sdk = Engine::AnalyticsSdk::Active();
    // Dropped, since no session is running; that is why two lines are expected below and not
    // three.
    sdk.RecordEvent("before_session");
    sdk.StartSession({}, "player-1");
    Engine::Json::Value params = Engine::Json::Value::object();
    params["instanceId"] = "mg01_currency_soft";
    params["difference"] = -50.0;
    sdk.RecordEvent("softcurrency_out", params);
    sdk.RecordEvent("storeOpened");
    EXPECT_FALSE(fs::exists(sdk.FilePath())); // waiting for the end of the frame
    Engine::Runtime::Instance().Step(16);
    const auto lines = ReadLines(sdk.FilePath());
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> keys;
    for (auto it = lines[0].begin(); it != lines[0].end(); ++it) keys.push_back(it.key());
    // The order of the keys is checked as well as their names. Sorted by name, event would come
    // first.
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "session", "user", "event", "params"}));
    EXPECT_EQ(lines[0]["user"], "player-1");
    EXPECT_EQ(lines[0]["session"], sdk.SessionId());
    EXPECT_EQ(lines[0]["time"], "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(lines[0]["params"]["difference"], -50.0);
    EXPECT_EQ(lines[1]["event"], "storeOpened");
    // An event recorded without parameters still gets an empty object, so a reader finds the same
    // keys on every line.
    EXPECT_TRUE(lines[1]["params"].is_object() && lines[1]["params"].empty());

    EXPECT_FALSE(sdk.IsPiplConsentRequired("player-1"));
    sdk.RecordConsent("data_use", true);
    sdk.StopSession();
    sdk.RecordEvent("after_session");
    // Still the two events from within the session: those before its start and after its end are
    // not recorded.
    EXPECT_EQ(sdk.Recorded().size(), 2u);
    // Forgets what is held in memory, so the answer below can come only from what was stored in
    // the folder.
    sdk.Reset();
    sdk.SetFolder(folder / "analytics");
    EXPECT_EQ(sdk.Consent("data_use"), true); // kept in its file
}

TEST_F(StandIns, AnalyticsRotatesPastTheLimitKeepingThreeFilesOfWholeLines) {
    auto& sdk = Engine::AnalyticsSdk::Active();
    sdk.StartSession({}, "p");
    // A crash left a cut-off line at the end of the file.
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(sdk.FilePath(), "{\"event\":\"whole\"}\n{\"event\":\"cut"));
    // 40 rounds of 60 events with 2000 characters each make more than 4.8 million bytes, enough to
    // fill the three files and push the oldest out.
    const std::string filler(2000, 'x');
    Engine::Json::Value params = Engine::Json::Value::object();
    params["filler"] = filler;
    int written = 0;
    for (int frame = 0; frame < 40; ++frame) {
        for (int i = 0; i < 60; ++i, ++written) sdk.RecordEvent("e" + std::to_string(written), params);
        // Writes without stepping a frame, 60 events at a time, so rotation has to work between
        // batches as well.
        ASSERT_TRUE(sdk.Flush());
    }
    EXPECT_TRUE(fs::exists(sdk.FilePath(1)));
    EXPECT_TRUE(fs::exists(sdk.FilePath(2)));
    // The current file and two older ones are the limit; a further rotation drops the oldest.
    EXPECT_FALSE(fs::exists(sdk.Folder() / "events.3.jsonl"));
    // Minus one means that no number has been seen. The first number found is taken as it is,
    // because earlier events may have gone with a dropped file.
    int last = -1;
    // Higher indexes are older, so this order reads the events in the order they were recorded.
    for (int index : {2, 1, 0}) {
        EXPECT_LE(fs::file_size(sdk.FilePath(index)), Engine::AnalyticsSdk::MaxFileBytes);
        for (const auto& line : ReadLines(sdk.FilePath(index))) {
            const std::string event = line["event"];
            // The complete line written before the loop may have survived or been rotated away.
            // The cut one must not have: it would fail to parse in ReadLines, alone or joined to
            // the next event.
            if (event == "whole") continue;
            ASSERT_EQ(event[0], 'e');
            const int number = std::stoi(event.substr(1));
            if (last >= 0) {
                EXPECT_EQ(number, last + 1);
            }
            last = number;
        }
    }
    // The newest event, number 2399, must be the last one read, so nothing was lost at the end.
    EXPECT_EQ(last, written - 1);
}

TEST_F(StandIns, UnlockedAchievementsAreKeptWithTheirTimeAndAnUnwritableFileDeclines) {
    auto& platform = Engine::SocialPlatform::Active();
    std::vector<bool> answers;
    auto answer = [&answers](bool ok) { answers.push_back(ok); };
    platform.ReportProgress("ach_day1", 100, answer); // signed out
    platform.SetSignInAtStart(true);
    platform.StartUp();
    ASSERT_TRUE(platform.localUser().authenticated);
    platform.ReportProgress("ach_day1", 100, answer);
    // Moves the clock by 20 s, so a second report that replaced the stored time would show up as
    // 00:00:20.
    Engine::Runtime::Instance().Step(20'000);
    platform.ReportProgress("ach_day1", 100, answer); // already kept: its first time stays
    platform.ReportProgress("ach_day2", 100, answer);
    Engine::Runtime::Instance().Step(16);
    const auto unlocked = platform.UnlockedAchievements();
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[0].id, "ach_day1");
    EXPECT_EQ(unlocked[0].time, "2026-01-01T00:00:00.000Z");
    EXPECT_EQ(unlocked[1].id, "ach_day2");

    // A folder where the file should be: nothing can be written.
    Engine::Paths::SetPersistentDataPath(folder / "blocked");
    fs::create_directories(folder / "blocked" / "achievements.json");
    platform.ReportProgress("ach_day3", 100, answer);
    Engine::Runtime::Instance().Step(16);
    // One answer per report, in order: signed out, new, already kept, new, and not writable.
    // Reporting a kept achievement again counts as success.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true, false}));
}

struct AdCase {
    const char* name;
    Engine::AdSimulator::Outcome outcome;
    double seconds;
    // The callbacks expected, in order. A completed video reports closed before complete, an
    // abandoned one just closed, a failed one just fail.
    std::vector<std::string> calls;
};

TEST_F(StandIns, SimulatedVideosEndByTheirOutcomeAndOnlyAfterTheirSeconds) {
    using Outcome = Engine::AdSimulator::Outcome;
    const std::vector<AdCase> cases = {
        {"completed at once", Outcome::Completed, 0, {"closed", "complete"}},
        {"abandoned at once", Outcome::Abandoned, 0, {"closed"}},
        {"failed at once", Outcome::Failed, 0, {"fail"}},
        {"completed after 3 s", Outcome::Completed, 3, {"closed", "complete"}},
        {"failed after 2 s", Outcome::Failed, 2, {"fail"}},
    };
    for (const AdCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& ads = Engine::AdSimulator::Active();
        ads.Reset();
        ads.SetOutcome(c.outcome);
        ads.SetSeconds(c.seconds);
        std::vector<std::string> calls;
        // The callbacks go by position: complete, closed, fail. All three have the same type, so
        // swapping two would still compile.
        ads.ShowRewardedVideo({[&] { calls.push_back("complete"); }, [&] { calls.push_back("closed"); },
                               [&] { calls.push_back("fail"); }});
        // With no seconds set the outcome must have been reported within the call itself, since no
        // frame is stepped for those cases.
        if (c.seconds > 0) {
            ASSERT_NE(ads.Card(), nullptr);
            EXPECT_TRUE(calls.empty());
            // For 3 s this runs 2900 ms. The remaining tenth of a second is shown as 1, so the
            // countdown rounds up, and 200 ms more passes the end.
            Engine::Runtime::Instance().RunFor(static_cast<int64_t>(c.seconds * 1000) - 100, 100);
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(ads.CountdownLabel()->text(), "1");
            Engine::Runtime::Instance().RunFor(200, 100);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(ads.IsShowing());
    }
}

TEST_F(StandIns, ClosingTheCardEarlyAbandonsAndASecondRequestMeanwhileFails) {
    auto& ads = Engine::AdSimulator::Active();
    ads.SetSeconds(5);
    std::vector<std::string> calls;
    ads.ShowRewardedVideo({[&] { calls.push_back("first complete"); }, [&] { calls.push_back("first closed"); },
                           [&] { calls.push_back("first fail"); }});
    // Refused at once because the first card is still up, so its failure is recorded ahead of the
    // first video's end.
    ads.ShowRewardedVideo({[&] { calls.push_back("second complete"); }, [&] { calls.push_back("second closed"); },
                           [&] { calls.push_back("second fail"); }});
    Engine::Runtime::Instance().RunFor(1000, 100);
    ASSERT_NE(ads.CloseButton(), nullptr);
    ads.CloseButton()->Press();
    // Runs well past the five seconds, which would bring out a late completion if closing had not
    // ended the video.
    Engine::Runtime::Instance().RunFor(6000, 100);
    EXPECT_EQ(calls, (std::vector<std::string>{"second fail", "first closed"}));
    // Listed in the order in which the requests ended, not the order in which they were made.
    EXPECT_EQ(ads.Results(),
              (std::vector<Engine::AdSimulator::Outcome>{Engine::AdSimulator::Outcome::Failed,
                                                         Engine::AdSimulator::Outcome::Abandoned}));
}

TEST_F(StandIns, TheDebugConsoleKeepsTheNewestEntriesByKindAndListsTheShownKinds) {
    using Kind = Engine::DebugConsole::Kind;
    auto& console = Engine::DebugConsole::Active();
    Engine::Log::Info("before the console");
    console.Install();
    // A second Install must not listen twice, or the four lines below would give eight entries.
    console.Install();
    Engine::Log::Info("loading <stage>");
    Engine::Log::Warning("slow frame");
    Engine::Log::Error("no save");
    Engine::Log::Write(Engine::LogLevel::Exception, "\tthrown");
    EXPECT_EQ(console.Entries().size(), 4u) << "nothing from before it was installed, nothing twice";
    EXPECT_EQ(console.Count(Kind::Message), 1);
    EXPECT_EQ(console.Count(Kind::Warning), 1);
    EXPECT_EQ(console.Count(Kind::Error), 2) << "exceptions count as errors";
    // The tab is shown as two spaces, after the one that follows the tag. The angle brackets come
    // through unchanged.
    EXPECT_EQ(console.ShownText(), "[Log] loading <stage>\n[Warning] slow frame\n[Error] no save\n[Error]   thrown");
    // Hides the exception line together with the error, because both are kept under the same kind.
    console.SetShown(Kind::Error, false);
    EXPECT_EQ(console.ShownText(), "[Log] loading <stage>\n[Warning] slow frame");

    console.Clear();
    EXPECT_TRUE(console.Entries().empty());
    EXPECT_EQ(console.Count(Kind::Warning), 0);
    for (std::size_t i = 0; i < Engine::DebugConsole::Capacity + 5; ++i) Engine::Log::Info("line " + std::to_string(i));
    const auto entries = console.Entries();
    ASSERT_EQ(entries.size(), Engine::DebugConsole::Capacity);
    EXPECT_EQ(entries.front().text, "line 5");
    // The count drops with each entry pushed out, so it matches what is kept and not what was ever
    // logged.
    EXPECT_EQ(console.Count(Kind::Message), static_cast<int>(Engine::DebugConsole::Capacity));

    console.Uninstall();
    Engine::Log::Info("after");
    // The last entry is still the same one, so nothing logged after Uninstall was added.
    EXPECT_EQ(console.Entries().back().text, entries.back().text);
}

TEST_F(StandIns, TheDebugConsolePanelFollowsTheLogAndItsButtonsFilterClearAndClose) {
    using Kind = Engine::DebugConsole::Kind;
    auto& console = Engine::DebugConsole::Active();
    console.Install();
    Engine::Log::Warning("first warning");
    console.Open();
    console.Open();
    ASSERT_TRUE(console.IsOpen());
    int panels = 0;
    for (Engine::Canvas* canvas : Engine::GameObject::FindObjectsOfType<Engine::Canvas>(true))
        if (canvas->gameObject()->name() == "DebugConsole") ++panels;
    EXPECT_EQ(panels, 1) << "opening while open adds no second panel";
    ASSERT_NE(console.TextLabel(), nullptr);
    // The warning came before the panel was opened, so the panel fills itself from the kept
    // entries.
    EXPECT_EQ(console.TextLabel()->text(), "[Warning] first warning");

    Engine::Log::Error("then an error");
    // An open panel takes up new entries when a frame runs, so a step is needed between logging
    // and checking.
    Engine::Runtime::Instance().Step(16);
    EXPECT_EQ(console.TextLabel()->text(), "[Warning] first warning\n[Error] then an error");
    auto caption = [&](Kind kind) {
        return console.FilterButton(kind)->gameObject()->GetComponentInChildren<Engine::Label>()->text();
    };
    EXPECT_EQ(caption(Kind::Error), "Errors 1");
    EXPECT_EQ(caption(Kind::Warning), "Warnings 1");

    ASSERT_TRUE(console.FilterButton(Kind::Warning)->Press());
    Engine::Runtime::Instance().Step(16);
    EXPECT_FALSE(console.IsShown(Kind::Warning));
    // The button switches its kind off. The error stays listed, as each kind is filtered on its
    // own.
    EXPECT_EQ(console.TextLabel()->text(), "[Error] then an error");

    ASSERT_TRUE(console.ClearButton()->Press());
    Engine::Runtime::Instance().Step(16);
    EXPECT_EQ(console.TextLabel()->text(), "");
    EXPECT_EQ(caption(Kind::Error), "Errors 0");

    ASSERT_TRUE(console.CloseButton()->Press());
    // The console counts as closed at once, while its object is looked for only after the next
    // frame.
    EXPECT_FALSE(console.IsOpen());
    Engine::Runtime::Instance().Step(16);
    EXPECT_EQ(Engine::GameObject::Find("DebugConsole"), nullptr);
    Engine::Log::Info("while closed");
    // Recording goes on while the panel is closed, so the line logged in between is there when it
    // opens again.
    console.Open();
    EXPECT_EQ(console.TextLabel()->text(), "[Log] while closed") << "the filters stay as they were set";
}

} // namespace DeviceStandInsTest

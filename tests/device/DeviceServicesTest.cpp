// The device services over the engine's local stand-ins: local notifications scheduled through
// the game's service, analytics of currency changes and the profile's session, achievements of
// the stages reached with their one-time back-fill, and the advertising service's outcomes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backend/HalvixClientApiSimulator.h"
#include "backend/SimulatedUserProgress.h"
#include "device/AchievementService.h"
#include "device/AdService.h"
#include "device/AnalyticsService.h"
#include "device/GameNotification.h"
#include "device/GameNotificationService.h"
#include "economy/Currency.h"
#include "economy/CurrencyEvents.h"
#include "economy/CurrencySavedData.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/AdSimulator.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/text/Localization.h"
#include "game/backend/CindervaleBackendClientService.h"
#include "game/content/GameRecords.h"
#include "idle/StageData.h"
#include "kernel/DiscStorageService.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/PlatformServices.h"
#include "kernel/UserBaseData.h"
#include "kernel/UserService.h"
#include "kernel/ePlayerPref.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/DynamicGoals.h"

namespace DeviceServicesTest {

namespace fs = std::filesystem;
using namespace Brasswick::Core;
using Engine::DateTime;
using Engine::TimeSpan;

// Every test here gets its own data folder, a stepped clock and a fixed local offset. The engine's
// clock, paths, ad simulator and analytics are shared by the whole process, so what SetUp and a
// test change there must be undone in TearDown, or it leaks into the next test.
class DeviceServices : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test runs side by side apart and the counter keeps tests within one
        // process apart, so no two share a folder.
        folder = fs::temp_directory_path() /
                 ("cindervale-device-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // Process ids get reused, so a folder of the same name may be left from a run that ended
        // before its TearDown.
        fs::remove_all(folder);
        Engine::Paths::SetPersistentDataPath(folder);
        // The tests compare delivery times with LocalNow() for exact equality. That holds because
        // time stands still until a test moves it with RunFor.
        Engine::Runtime::Instance().UseSteppedClock();
        // Local time is one hour off UTC, so a delivery time computed from UTC would miss the
        // expected local time by an hour.
        DateTime::SetLocalOffset(TimeSpan::FromHours(1));
    }
    void TearDown() override {
        Engine::AdSimulator::Active().Reset();
        Engine::AnalyticsSdk::Active().Reset();
        Engine::Runtime::Instance().Shutdown();
        DateTime::SetLocalOffset(std::nullopt);
        Engine::Paths::SetPersistentDataPath({});
        // With the error_code overload a folder that can't be removed doesn't throw, so cleanup
        // can't fail a test that has passed.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder;
};

// ---- notifications ----

class Notifications : public DeviceServices {
protected:
    // Storage and manager are bound before Initialize, so the tests start from a manager that is
    // ready and has its channels. The tests that need another order build their own service and
    // manager.
    void SetUp() override {
        DeviceServices::SetUp();
        manager = Engine::GameObject::Create("NotificationsManager")->AddComponent<Engine::NotificationsManager>();
        storage = std::make_shared<DiscStorageService>(preferences);
        service.SetDiscStorageService(storage);
        service.SetManager(manager);
        service.Initialize();
    }
    ::Cindervale::GameNotification Reminder(std::string title, int scheduleType, double value) {
        ::Cindervale::GameNotification n;
        n.Title = std::move(title);
        n.Body = "body";
        // The cast from int lets a test pass numbers such as 7 or -1, for which the service must
        // schedule nothing.
        n.ScheduleType = static_cast<::Cindervale::GameNotification::eScheduleTypes>(scheduleType);
        n.DeliveryValue = value;
        return n;
    }

    Engine::Preferences preferences{folder / "preferences.json"};
    std::shared_ptr<DiscStorageService> storage;
    // A plain pointer to a component of a game object: the fixture doesn't delete it, and it
    // mustn't be used after TearDown has shut the runtime down.
    Engine::NotificationsManager* manager = nullptr;
    // Declared last, so it is destroyed before the storage and the preferences it works with.
    CindervaleGameNotificationService service;
};

TEST_F(Notifications, ChannelsAreRegisteredInOrder) {
    std::vector<std::string> ids;
    for (const auto& channel : manager->Channels()) ids.push_back(channel.id + "|" + channel.name);
    // The list stands in order of registration, not of the digit that ends the ids: news_channel2
    // comes before reminder_channel1.
    EXPECT_EQ(ids, (std::vector<std::string>{"game_channel0|Default Game Channel", "news_channel2|News Channel",
                                             "reminder_channel1|Reminder Channel"}));
}

TEST_F(Notifications, ThePreferenceAtContentLoadSwitchesSchedulingOffUntilTheSettingTurnsItOn) {
    // Written after SetUp has already run Initialize, so it is InitializeTicwork that has to pick
    // the value up. The stored flag has the opposite sense of the toggle's argument: 1 means off,
    // and ToggleNotifications(true) stores 0.
    storage->SetInt(ePlayerPref::DisableNotifications, 1);
    service.InitializeTicwork(nullptr);
    service.ScheduleNotification(Reminder("chest", 0, 1000));
    EXPECT_TRUE(manager->Pending().empty());

    service.ToggleNotifications(true);
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::DisableNotifications), 0);
    service.ScheduleNotification(Reminder("chest", 0, 1000));
    // Exactly one: the reminder refused while scheduling was off was dropped, not kept back until
    // the setting came on.
    EXPECT_EQ(manager->Pending().size(), 1u);
    service.ToggleNotifications(false);
    EXPECT_EQ(storage->GetIntValue(ePlayerPref::DisableNotifications), 1);
}

TEST_F(Notifications, EachScheduleTypeDeliversAfterItsUnitOfLocalTimeAndOthersScheduleNothing) {
    struct Case {
        int scheduleType;
        double value;
        int64_t afterMs; // -1: nothing scheduled
    };
    // Type 0 counts milliseconds, 1 seconds, 2 minutes and 3 hours: 90 s is 90 * 1000 = 90,000 ms,
    // 2.5 min is 2.5 * 60,000 = 150,000 ms and 24 h is 24 * 3,600,000 = 86,400,000 ms. The value
    // may be a fraction. Types 7 and -1 have no unit.
    const std::vector<Case> cases = {
        {0, 1500, 1500}, {1, 90, 90'000}, {2, 2.5, 150'000}, {3, 24, 86'400'000}, {7, 5, -1}, {-1, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.scheduleType));
        // The manager is shared by the rows, so it is emptied first; otherwise a row that expects
        // nothing would find the reminder of the row before.
        manager->CancelAllNotifications();
        service.ScheduleNotification(Reminder("r", c.scheduleType, c.value));
        if (c.afterMs < 0) {
            EXPECT_TRUE(manager->Pending().empty());
            continue;
        }
        // A fatal check, because the next line reads the first entry and would go out of bounds on
        // an empty list.
        ASSERT_EQ(manager->Pending().size(), 1u);
        EXPECT_EQ(manager->Pending()[0]->notification.DeliveryTime(), DateTime::LocalNow().AddMilliseconds(c.afterMs));
    }
}

// The first reminder leaves channel, icons and badge unset and the second sets most of them, so
// one test shows both the filling in and that it doesn't overwrite what the caller gave.
TEST_F(Notifications, EmptyChannelAndIconsTakeTheDefaultsAndGivenOnesAreKept) {
    auto plain = Reminder("plain", 0, 10);
    auto custom = Reminder("custom", 0, 10);
    custom.LargeIcon = "icon_chest";
    custom.ChannelId = "reminder_channel1";
    custom.BadgeNumber = 3;
    custom.Reschedule = true;
    service.ScheduleNotification(plain);
    service.ScheduleNotification(custom);
    ASSERT_EQ(manager->Pending().size(), 2u);
    // Both reminders have the same 10 ms delay, and the entries are read in the order they were
    // scheduled.
    const auto& a = *manager->Pending()[0];
    EXPECT_EQ(a.notification.group, "game_channel0");
    EXPECT_EQ(a.notification.smallIcon, "notification_icon_small");
    EXPECT_EQ(a.notification.largeIcon, "notification_icon");
    EXPECT_FALSE(a.notification.badgeNumber);
    EXPECT_FALSE(a.reschedule);
    const auto& b = *manager->Pending()[1];
    EXPECT_EQ(b.notification.group, "reminder_channel1");
    EXPECT_EQ(b.notification.largeIcon, "icon_chest");
    EXPECT_EQ(b.notification.badgeNumber, 3);
    EXPECT_TRUE(b.reschedule);
}

TEST_F(Notifications, AManagerNotYetInitialisedTakesNothing) {
    auto* fresh = Engine::GameObject::Create("Fresh")->AddComponent<Engine::NotificationsManager>();
    CindervaleGameNotificationService other;
    other.SetManager(fresh);
    // Initialize was not called on this service, so its manager has no channels yet. The request
    // is dropped without an error and isn't queued for later.
    other.ScheduleNotification(Reminder("r", 0, 10));
    EXPECT_TRUE(fresh->Pending().empty());
}

TEST_F(Notifications, AManagerBoundAfterTheStartIsReadyByTheContentLoad) {
    auto* late = Engine::GameObject::Create("Late")->AddComponent<Engine::NotificationsManager>();
    CindervaleGameNotificationService other;
    other.SetDiscStorageService(storage);
    other.Initialize();
    // The reverse of the fixture's order: Initialize runs with no manager and must cope with that.
    // Binding one afterwards doesn't initialise it; InitializeTicwork makes up for it, and from
    // then on scheduling works.
    other.SetManager(late);
    EXPECT_FALSE(late->Initialized());
    other.InitializeTicwork(nullptr);
    ASSERT_TRUE(late->Initialized());
    EXPECT_EQ(late->Channels().size(), 3u);
    other.ScheduleNotification(Reminder("r", 0, 10));
    EXPECT_EQ(late->Pending().size(), 1u);
}

// What the game's main object does on a focus loss, in order, and on its return.
TEST_F(Notifications, FocusCyclesLeaveOneSetOfRemindersInTheirOrder) {
    const std::vector<::Cindervale::GameNotification> reminders = {
        Reminder("stored of another content", 0, 5'000), Reminder("chest ready", 0, 60'000),
        Reminder("boost finished", 0, 120'000), Reminder("goal complete", 0, 240'000)};
    // The same four reminders are scheduled in three cycles. Unless those of the earlier cycles
    // are cleared along the way, the list would end with twelve entries instead of four. The last
    // cycle leaves out the return, so what is checked is the state while the player is away.
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (const auto& reminder : reminders) service.ScheduleNotification(reminder);
        service.OnApplicationFocus(false);
        if (cycle < 2) service.OnApplicationFocus(true);
    }
    std::vector<std::string> titles;
    for (const auto& entry : manager->Pending()) titles.push_back(entry->notification.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"stored of another content", "chest ready", "boost finished",
                                                "goal complete"}));
}

// A cleared content's reminders wait for the focus losses while another content plays.
TEST_F(Notifications, RemindersOfAClearedContentAreScheduledWhileAnotherPlaysUntilItLoadsAgain) {
    // The moment of storing, passed in explicitly: the service takes the time for stored reminders
    // from its argument, so the test can let 10 s pass without moving the runtime's clock.
    constexpr int64_t t0 = 1'700'000'000'000;
    service.StoreContentNotifications("event_a", {Reminder("chest ready", 0, 60'000), Reminder("boost", 0, 5'000)}, t0);
    // A second store for the same content replaces the first list. The content is listed once, and
    // the chest due after 60 s no longer shows up beside the one due after 90 s.
    service.StoreContentNotifications("event_a", {Reminder("chest ready", 0, 90'000)}, t0);
    service.StoreContentNotifications("mg01_content", {Reminder("main chest", 3, 2)}, t0);
    EXPECT_EQ(service.StoredContentIds(), (std::vector<std::string>{"event_a", "mg01_content"}));

    // 10 s later, in the main content: the event's chest keeps its moment, its boost has ended.
    service.ScheduleStoredNotifications("mg01_content", t0 + 10'000);
    ASSERT_EQ(manager->Pending().size(), 1u);
    EXPECT_EQ(manager->Pending()[0]->notification.title, "chest ready");
    // Due 90,000 ms after t0 and asked for 10,000 ms after it, so 80,000 ms remain. The delay
    // isn't started afresh when the reminder is scheduled.
    EXPECT_EQ(manager->Pending()[0]->notification.DeliveryTime(), DateTime::LocalNow().AddMilliseconds(80'000));

    manager->CancelAllNotifications();
    // Now event_a is the content being played, so its own reminders are left out and the main
    // content's one is scheduled. No time has passed since t0, so its full 2 h = 7,200,000 ms
    // remain.
    service.ScheduleStoredNotifications("event_a", t0);
    ASSERT_EQ(manager->Pending().size(), 1u);
    EXPECT_EQ(manager->Pending()[0]->notification.title, "main chest");
    EXPECT_EQ(manager->Pending()[0]->notification.DeliveryTime(), DateTime::LocalNow().AddMilliseconds(7'200'000));

    service.DropContentNotifications("event_a");
    EXPECT_EQ(service.StoredContentIds(), (std::vector<std::string>{"mg01_content"}));
}

// ---- goal reminders ----

// A goal of a real collecting kind whose progress the test sets.
template <class Kind, class Data>
class FixedGoal : public Kind {
public:
    // The collaborators of the real goal are null, which works because the two progress methods
    // below are overridden and return the given numbers. The data pointer is copied, not moved,
    // since its id is read in the same argument list, whose order of evaluation isn't fixed.
    FixedGoal(std::shared_ptr<Data> data, double current, double target)
        : Kind("goal_" + data->id(), data, nullptr, nullptr, nullptr, nullptr), _current(current), _target(target) {}
    double currentProgression() const override { return _current; }
    double targetProgression() const override { return _target; }

private:
    double _current;
    double _target;
};

// A goal on the start currency with 0 of 5 reached. It is unfinished and on the right currency, so
// if no reminder comes for it, the reason is its kind.
class UpgradeableGoal : public Ticwork::CollectUpgradeableCurrencyTypeGoal {
public:
    explicit UpgradeableGoal(const std::string& currencyId)
        : CollectUpgradeableCurrencyTypeGoal(
              "goal_up", std::make_shared<Ticwork::CollectUpgradeableCurrencyTypeGoalData>("up", "r", currencyId, 5, false),
              nullptr, nullptr, nullptr) {}
    double currentProgression() const override { return 0; }
    double targetProgression() const override { return 5; }
};

class GoalReminders : public Notifications {
protected:
    // The texts are loaded here so that the reminders can be compared word for word; {0} takes the
    // amount still missing. A failed ASSERT in SetUp makes the test framework skip the test body
    // but still run TearDown.
    void SetUp() override {
        Notifications::SetUp();
        Engine::LocalizationManager::Instance().Clear();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(R"({
          "languages": [{"code": "en", "name": "English"}],
          "terms": {"TXT_PUSHNOTE_GOALCOMPLETE": {"en": "Goal complete!"},
                    "TXT_PUSHNOTE_GOALCOMPLETE_DESC": {"en": "{0} more and your goal is done"},
                    "TXT_PUSHNOTE_EVENTEND_TITLE": {"en": "Event ending"},
                    "TXT_PUSHNOTE_EVENTEND_DESC": {"en": "Claim your prizes!"}}})",
                                                                             "goal-terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
    }
    // The localisation manager is shared by the process, so the terms are dropped before another
    // test can see them.
    void TearDown() override {
        Engine::LocalizationManager::Instance().Clear();
        Notifications::TearDown();
    }
};

TEST_F(GoalReminders, OnlyAProducingStageRemindsOfItsStartCurrencyGoalsThatCompleteLater) {
    constexpr int64_t now = 1'700'000'000'000;
    // The largest 64-bit value is the projection's answer for an amount that will not be reached.
    // It has to be caught before a delay is computed from it.
    constexpr int64_t never = std::numeric_limits<int64_t>::max();
    using Dynamic = FixedGoal<Ticwork::DynamicCollectCurrencyTypeGoal, Ticwork::DynamicCollectCurrencyTypeGoalData>;
    using Plain = FixedGoal<Ticwork::CollectCurrencyTypeGoal, Ticwork::CollectCurrencyTypeGoalData>;
    // Both helpers return the goal interface rather than the concrete type, so goals of different
    // kinds fit in the same table.
    auto dynamicOn = [](const std::string& currency, double current, double target) -> std::shared_ptr<Ticwork::IGoal> {
        return std::make_shared<Dynamic>(
            std::make_shared<Ticwork::DynamicCollectCurrencyTypeGoalData>("dyn", "r", currency, 60), current, target);
    };
    auto plainOn = [](const std::string& currency, double current, double target) -> std::shared_ptr<Ticwork::IGoal> {
        return std::make_shared<Plain>(std::make_shared<Ticwork::CollectCurrencyTypeGoalData>("plain", "r", currency, target),
                                       current, target);
    };
    struct Case {
        const char* name;
        double rate;
        std::shared_ptr<Ticwork::IGoal> goal;
        int64_t answer; // the projection's timestamp
        std::vector<std::string> bodies;
        // The delay expected for the reminder, which is answer minus now; it stays 0 in the rows
        // that expect none.
        int64_t afterMs = 0;
    };
    // The first six rows break one condition each and leave the others fulfilled, so each silence
    // has a single cause. A projection equal to now is refused as well: the moment must lie
    // strictly later. For the dynamic goal 1734.5 - 500 = 1234.5 is missing, shown as 1.24K
    // because it is rounded up where rounding to nearest would give 1.23K. The plain goal misses
    // 250 - 10 = 240.
    const std::vector<Case> cases = {
        {"no automated production", 0, dynamicOn("coins", 500, 1734.5), now + 60'000, {}},
        {"a projection of never", 0.5, dynamicOn("coins", 500, 1734.5), never, {}},
        {"a projection in the past", 0.5, dynamicOn("coins", 500, 1734.5), now - 1, {}},
        {"a projection of now", 0.5, dynamicOn("coins", 500, 1734.5), now, {}},
        {"a goal on another currency", 0.5, dynamicOn("gems", 500, 1734.5), now + 60'000, {}},
        {"another kind on the start currency", 0.5, std::make_shared<UpgradeableGoal>("coins"), now + 60'000, {}},
        {"a dynamic goal, rounded up", 0.5, dynamicOn("coins", 500, 1734.5), now + 60'000,
         {"1.24K more and your goal is done"}, 60'000},
        {"a collecting goal below a thousand", 0.5, plainOn("coins", 10, 250), now + 1'500,
         {"240 more and your goal is done"}, 1'500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->CancelAllNotifications();
        std::vector<std::pair<std::string, double>> asked;
        // The list also holds a null goal, which must be skipped. The callback plays the
        // projection: it notes which amount it was asked about and answers with the row's
        // timestamp.
        service.ScheduleGoalNotifications(c.rate, "coins", {c.goal, nullptr},
                                          [&](const Ticwork::CurrencyAmount& amount) {
                                              asked.emplace_back(amount.currencyId(), amount.currencyAmount());
                                              return c.answer;
                                          },
                                          now);
        std::vector<std::string> bodies;
        for (const auto& entry : manager->Pending()) {
            bodies.push_back(entry->notification.body);
            EXPECT_EQ(entry->notification.title, "Goal complete!");
            EXPECT_EQ(entry->notification.group, "game_channel0");
            EXPECT_FALSE(entry->reschedule);
            EXPECT_EQ(entry->notification.DeliveryTime(), DateTime::LocalNow().AddMilliseconds(c.afterMs));
        }
        EXPECT_EQ(bodies, c.bodies);
        // Checked just for rows that yield a reminder; whether the projection gets asked in the
        // others is left open.
        if (!c.bodies.empty()) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].first, "coins");
            // The projection is asked about the exact remainder, 1234.5 for the dynamic goal. The
            // rounding concerns the text alone.
            EXPECT_DOUBLE_EQ(asked[0].second, c.goal->targetProgression() - c.goal->currentProgression());
        }
    }
}

// ---- analytics ----

class Analytics : public DeviceServices {
protected:
    // A currency with empty saved data. The tests here tell currencies apart by instance id.
    std::shared_ptr<Ticwork::ICurrency> NewCurrency(const std::string& id) {
        Ticwork::CurrencyParameters parameters;
        parameters.instanceId = id;
        parameters.currencySavedData = std::make_shared<Ticwork::CurrencySavedData>();
        return std::make_shared<Ticwork::Currency>(parameters);
    }
    // Hands the event straight to the service's handler without changing a balance. The event
    // carries 100 as the old amount, 100 + difference as the new one and the signed difference:
    // -50 gives 100, 50 and -50.
    void Change(const std::string& id, double difference) {
        Ticwork::CurrencyChangedEvent event;
        event.Initialize(NewCurrency(id), 100, 100 + difference, difference);
        service.OnCurrencyChanged(event);
    }
    CindervaleAnalyticsService service;
};

TEST_F(Analytics, OnlyTheSoftAndHardCurrenciesAreRecordedWithTheirSignedDifference) {
    Engine::AnalyticsSdk::Active().StartSession({}, "player");
    struct Case {
        std::string currency;
        double difference;
        std::string event; // "": nothing recorded
    };
    // The sign picks the event, so -50 is an "out" and 75 an "in". The id must match exactly: the
    // soft currency of an event and the upper-case spelling of the main one record nothing.
    const std::vector<Case> cases = {
        {"mg01_currency_soft", -50, "softcurrency_out"}, {"mg01_currency_soft", 75, "softcurrency_in"},
        {"shrd_currency_hard", 5, "hardcurrency_in"},    {"shrd_currency_hard", -3, "hardcurrency_out"},
        {"event_currency_soft", -50, ""},                {"MG01_CURRENCY_SOFT", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency + " " + std::to_string(c.difference));
        // The SDK's list grows from row to row, so a row is judged by what it adds and not by the
        // total.
        const size_t before = Engine::AnalyticsSdk::Active().Recorded().size();
        Change(c.currency, c.difference);
        const auto recorded = Engine::AnalyticsSdk::Active().Recorded();
        if (c.event.empty()) {
            EXPECT_EQ(recorded.size(), before);
            continue;
        }
        ASSERT_EQ(recorded.size(), before + 1);
        const auto& last = recorded.back();
        EXPECT_EQ(last.event, c.event);
        EXPECT_EQ(last.params["instanceId"], c.currency);
        // The difference keeps its sign even though the event name already gives the direction: an
        // "out" of 50 is recorded as -50.
        EXPECT_EQ(last.params["difference"], c.difference);
        // The soft currency's events say whether they belong to an event content, here false. The
        // hard currency's events must lack the key altogether, not carry it as false.
        if (c.event.starts_with("soft")) {
            EXPECT_EQ(last.params["isEvent"], false);
        } else {
            EXPECT_FALSE(last.params.contains("isEvent"));
        }
    }
}

TEST_F(Analytics, HooksThatRecordNothingAndOverridesWithoutAContentRecordNothing) {
    Engine::AnalyticsSdk::Active().StartSession({}, "player");
    service.LogNestOpened("nest");
    service.LogPurchase("product");
    service.LogSoftCurrencyIn("mg01_currency_soft", 5, false); // no content or main object known
    service.LogVideoAdEvent("multiplier", "completed");
    service.LogClientError("message", "trace");
    service.LogTradeConfirm("trade_1");
    service.LogTradeCancel("trade_1");
    service.LogAscensionDayStart("stage_1");
    EXPECT_TRUE(Engine::AnalyticsSdk::Active().Recorded().empty());
    service.LogLevelComplete("s3");
    service.LogTutorialStep(2, "intro");
    const auto recorded = Engine::AnalyticsSdk::Active().Recorded();
    // The hooks above left the list empty, so exactly these two entries remain, which need no
    // content. The fatal check guards the indexing below.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].event, "level_complete");
    EXPECT_EQ(recorded[0].params["levelId"], "s3");
    // Comparing the whole dump also shows that there are no further parameters and that the stage
    // is written as a number, not as text.
    EXPECT_EQ(recorded[1].params.dump(), R"({"stage":2,"stepId":"intro"})");
}

TEST_F(Analytics, TheSessionFollowsTheProfileId) {
    AnalyticsSdkService sessions;
    auto& sdk = Engine::AnalyticsSdk::Active();
    // Builds a state in which the profile id is the one field filled in, as that is what the
    // session depends on here.
    auto state = [](std::string id) {
        Engine::VantoraSdkState s;
        s.currentProfile = Engine::VantoraProfile{std::move(id), "", {}, ""};
        return s;
    };
    sessions.OnUserStateChange(state("first"));
    ASSERT_TRUE(sdk.SessionActive());
    // Named by the profile's logging id, never by its id (the login credential).
    EXPECT_EQ(sdk.UserId(), Engine::VantoraSdk::LoggingIdFor("first"));
    EXPECT_EQ(sdk.Consent("data_use"), true);
    EXPECT_EQ(sdk.Consent("data_export"), true);
    // Kept as a copy, because the SDK's own id changes when the next session starts.
    const std::string firstSession = sdk.SessionId();
    // An empty profile id means nobody is signed in and ends the running session. The next profile
    // then gets a session with a new id instead of resuming the old one.
    sessions.OnUserStateChange(state(""));
    EXPECT_FALSE(sdk.SessionActive());
    sessions.OnUserStateChange(state("second"));
    EXPECT_TRUE(sdk.SessionActive());
    EXPECT_EQ(sdk.UserId(), Engine::VantoraSdk::LoggingIdFor("second"));
    EXPECT_NE(sdk.SessionId(), firstSession);
}

// The built-in backend, counting the account-info requests it is sent.
class CountingSimulator : public Halvix::HalvixClientApiSimulator {
public:
    using HalvixClientApiSimulator::HalvixClientApiSimulator;
    Engine::Task<std::shared_ptr<Halvix::Client::Models::GetAccountInfoResult>> GetAccountInfo(
        std::shared_ptr<Halvix::Client::Models::GetAccountInfoRequest> request) override {
        // Counted when the request is made, before it is answered, then passed on, so callers
        // still get the built-in backend's normal reply.
        ++accountInfoRequests;
        return HalvixClientApiSimulator::GetAccountInfo(std::move(request));
    }
    int accountInfoRequests = 0;
};

class AnalyticsLoginHook : public DeviceServices {
protected:
    void SetUp() override {
        DeviceServices::SetUp();
        // Created here because the path needs folder, which the base SetUp has just set.
        prefs = std::make_unique<Engine::Preferences>(folder / "prefs.json");
        api = std::make_shared<CountingSimulator>(*prefs, "");
        backend = std::make_shared<Backend::CindervaleBackendClientService>();
        backend->SetClientApi(api);
    }
    // The simulation flags are static and would otherwise carry over into later tests of the same
    // process.
    void TearDown() override {
        Halvix::SimulatedUserProgress::Reset();
        DeviceServices::TearDown();
    }
    // Members are destroyed in reverse order, so the backend and the simulator it holds are gone
    // before the preferences the simulator was built on.
    std::unique_ptr<Engine::Preferences> prefs;
    std::shared_ptr<CountingSimulator> api;
    std::shared_ptr<Backend::CindervaleBackendClientService> backend;
};

TEST_F(AnalyticsLoginHook, EachLoginReadyAsksForTheAccountInfoUnlessTheLauncherSimulates) {
    struct Case {
        const char* start;
        bool simulationMode;
        bool offlineBySettings;
        int requestsPerLogin;
    };
    // Simulation mode by itself stops the request; simulation mode that comes from the offline
    // setting doesn't. Row two has both flags set and still expects one request per login.
    const Case cases[] = {
        {"a start against a real backend", false, false, 1},
        {"the built-in backend chosen by the settings", true, true, 1},
        {"the debug launcher's simulated start", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Halvix::SimulatedUserProgress::SetSimulationMode(c.simulationMode);
        Halvix::SimulatedUserProgress::SetOfflineBySettings(c.offlineBySettings);
        api->accountInfoRequests = 0;
        // Lives for one row. Its destruction has to remove its listener from the shared backend,
        // or the next row would count requests from two services.
        CindervaleAnalyticsService analytics;
        analytics.SetBackendClientService(backend);
        // Started again (an in-place restart) it still listens once.
        EXPECT_TRUE(analytics.Initialize().IsCompletedSuccessfully());
        EXPECT_TRUE(analytics.Initialize().IsCompletedSuccessfully());
        backend->OnLoginReady.Invoke();
        backend->OnLoginReady.Invoke();
        // Two logins at one request each make 2. Had the second Initialize subscribed again, the
        // count would be 4.
        EXPECT_EQ(api->accountInfoRequests, 2 * c.requestsPerLogin);
    }
    // A service that is gone no longer listens.
    api->accountInfoRequests = 0;
    // The last row left the simulation on, and under it even a leftover listener would ask for
    // nothing. With the flags cleared, a count of zero shows that nobody listens any more.
    Halvix::SimulatedUserProgress::Reset();
    backend->OnLoginReady.Invoke();
    EXPECT_EQ(api->accountInfoRequests, 0);
    EXPECT_TRUE(backend->OnLoginReady.IsEmpty());
}

// ---- achievements ----

// The platform's answers, each report recorded; a stage id listed as declined answers false.
class RecordingPlatform : public EditorPlatformService {
public:
    bool IsAuthenticated() const override { return signedIn; }
    Engine::Task<bool> ReportAchievementUnlocked(const std::string& id) override {
        // Recorded before the answer is chosen, so declined reports show up in the list too.
        reports.push_back(id);
        const bool declined = std::find(declinedIds.begin(), declinedIds.end(), id) != declinedIds.end();
        // An already finished task, which lets the service's whole chain complete inside the call
        // without running the clock.
        return Engine::Task<bool>::FromResult(!declined);
    }
    bool signedIn = false;
    std::vector<std::string> reports;
    std::vector<std::string> declinedIds;
};

class Achievements : public DeviceServices {
protected:
    void SetUp() override {
        DeviceServices::SetUp();
        users->SetBackendClientService(std::make_shared<InMemoryUserDataStore>());
        users->UserData = std::make_shared<UserBaseData>();
        service.SetPlatformService(platform);
        service.SetUserService(users);
        // Stage s1 has three records on purpose: the first has no platform id and two have one.
        // The order in this list decides which of them is reported.
        service.SetAchievements({Achievement("a0", "s0", "g0"), Achievement("a1", "s1", ""),
                                 Achievement("a1b", "s1", "g1"), Achievement("a1c", "s1", "g1c"),
                                 Achievement("a2", "s2", "g2")});
    }
    static std::shared_ptr<Ticwork::Cindervale::Achievement> Achievement(std::string id, std::string stage,
                                                                        std::string platformId) {
        return std::make_shared<Ticwork::Cindervale::Achievement>(Ticwork::Cindervale::AchievementParameters{
            std::move(id), std::make_shared<Ticwork::StageData>(std::move(stage), "coins", 0, std::vector<std::string>{},
                                                std::vector<Ticwork::GoalDataSequence>{}, 0, ""), std::move(platformId)});
    }
    // Runs the unlocking for a player who has reached current after passing the previous stages.
    // The platform answers at once, so the task must be finished on return. A failed ASSERT leaves
    // this helper but not the calling test.
    void Intro(std::vector<std::string> previous, std::string current) {
        auto task = service.UnlockStageAchievements(std::move(previous), std::move(current));
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::shared_ptr<UserService> users = std::make_shared<UserService>();
    AchievementService service;
};

TEST_F(Achievements, SignedOutReportsNothingAndKeepsTheBackFillForLater) {
    // Being signed out must not set the collected flag. If it did, the earlier stages would not be
    // reported after a later sign-in.
    Intro({"s0", "s1"}, "s2");
    EXPECT_TRUE(platform->reports.empty());
    EXPECT_FALSE(users->UserData->OldAchievementsCollected);

    platform->signedIn = true;
    Intro({"s0", "s1"}, "s2");
    // Earlier stages in order (of s1's records the first with a platform id), then the current.
    EXPECT_EQ(platform->reports, (std::vector<std::string>{"g0", "g1", "g2"}));
    EXPECT_TRUE(users->UserData->OldAchievementsCollected);

    platform->reports.clear();
    Intro({"s0", "s1", "s2"}, "s3"); // no record for s3
    EXPECT_TRUE(platform->reports.empty());
    // The back-fill is done, so s0 and s1 are left out now, but the current stage is reported at
    // each intro: g2 goes out again although it was accepted before.
    Intro({"s0", "s1", "s2"}, "s2");
    EXPECT_EQ(platform->reports, (std::vector<std::string>{"g2"}));
}

TEST_F(Achievements, ADeclinedEarlierReportLeavesTheBackFillForTheNextIntro) {
    platform->signedIn = true;
    // Declining g1 leaves the flag unset, so the next intro repeats the whole back-fill, including
    // g0, which had been accepted. The service keeps one flag for all earlier stages and not a
    // state for each of them.
    platform->declinedIds = {"g1"};
    Intro({"s0", "s1"}, "s2");
    EXPECT_FALSE(users->UserData->OldAchievementsCollected);
    platform->declinedIds.clear();
    platform->reports.clear();
    Intro({"s0", "s1"}, "s2");
    EXPECT_EQ(platform->reports, (std::vector<std::string>{"g0", "g1", "g2"}));
    EXPECT_TRUE(users->UserData->OldAchievementsCollected);
}

// ---- advertising ----

struct AdOutcomeCase {
    const char* name;
    const char* outcome;
    double seconds;
    // The callbacks expected, in order. A finished video reports closed before complete, an
    // abandoned one just closed, and a failed one just fail without closed.
    std::vector<std::string> calls;
};

// The outcomes every caller of WatchAd meets.
const std::vector<AdOutcomeCase>& AdOutcomeCases() {
    static const std::vector<AdOutcomeCase> cases = {
        {"completed", "completed", 0, {"closed", "complete"}},
        {"abandoned", "abandoned", 0, {"closed"}},
        {"failed", "failed", 0, {"fail"}},
        {"completed after 2 s", "completed", 2, {"closed", "complete"}},
        {"abandoned after 1 s", "abandoned", 1, {"closed"}},
    };
    return cases;
}

TEST_F(DeviceServices, WatchAdEndsByTheSimulatedOutcome) {
    // One service plays all the cases in turn, so each video must have ended fully, with AdActive
    // false again, before the next begins.
    auto* ads = Engine::GameObject::Create("AdService")->AddComponent<AdService>();
    for (const AdOutcomeCase& c : AdOutcomeCases()) {
        SCOPED_TRACE(c.name);
        Engine::AdSimulator::Active().Reset();
        Engine::AdSimulator::Active().SetOutcome(*Engine::AdSimulator::ParseOutcome(c.outcome));
        Engine::AdSimulator::Active().SetSeconds(c.seconds);
        std::vector<std::string> calls;
        // The arguments come as complete, closed, fail, which isn't the order of the calls: closed
        // runs before complete.
        ads->WatchAd([&] { calls.push_back("complete"); }, [&] { calls.push_back("closed"); },
                     [&] { calls.push_back("fail"); }, ePlacementType::multiplier);
        if (c.seconds > 0) {
            // Stops one 50 ms step short of the end: for 2 s that is 1950 ms, when no callback may
            // have run. Another 150 ms leads to 2100 ms, past the end. With 0 seconds the
            // callbacks have already run inside WatchAd.
            Engine::Runtime::Instance().RunFor(static_cast<int64_t>(c.seconds * 1000) - 50, 50);
            EXPECT_TRUE(calls.empty()) << "nothing before the seconds have passed";
            Engine::Runtime::Instance().RunFor(150, 50);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(ads->AdActive());
    }
}

TEST_F(DeviceServices, ACompletionThatDestroysTheCallerStillEndsTheVideo) {
    auto* owner = Engine::GameObject::Create("RewardButton");
    std::vector<std::string> calls;
    auto* ads = Engine::GameObject::Create("AdService")->AddComponent<AdService>();
    ads->WatchAd([&] { calls.push_back("complete"); },
                 [&, owner] {
                     // The button that asked for the video is destroyed in the first of the two
                     // callbacks. The service must still run the second one, so it can't depend on
                     // the caller's object staying alive. The null failure callback is accepted,
                     // as this video doesn't fail.
                     Engine::Object::DestroyImmediate(owner);
                     calls.push_back("closed");
                 },
                 nullptr, ePlacementType::welcome);
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "complete"}));
}

TEST_F(DeviceServices, AnInterstitialWithoutAManagerCompletesOnce) {
    auto* ads = Engine::GameObject::Create("AdService")->AddComponent<AdService>();
    int completions = 0, failures = 0;
    ads->WatchInterstitial([&] { ++completions; }, [&] { ++failures; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(failures, 0);
    // Unlike the videos above, this call leaves AdActive true after its completion has run, so the
    // flag alone doesn't tell that an interstitial is still on screen.
    EXPECT_TRUE(ads->AdActive());
    EXPECT_EQ(ads->activeAdManager(), nullptr);
    ads->SetCompletionStatus(eAdCompletionStatus::error); // no manager: nothing to set
    // No expectation follows: these calls pass by returning normally while there is no active
    // manager.
    ads->PreloadInterstitial();
    ads->Pause(true);
}

} // namespace DeviceServicesTest

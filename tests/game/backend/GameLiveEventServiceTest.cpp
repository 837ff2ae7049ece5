// The game's live-event service on a scripted backend and a framework world:
// which server event each settings runs, the HUD's lists on the clock, the
// countdown text, the 30-second report only in an event world, the progress
// record a report sends, and a claim's finish and grants across a restart.
#include "tests/game/backend/BackendServiceTestSupport.h"

#include "economy/CurrencyEvents.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "backend/CloudFunctionModels.h"
#include "device/GameNotificationService.h"
#include "localization/ScriptLocalization.h"
#include "engine/platform/LocalNotifications.h"
#include "events/CindervaleLiveEventService.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "tests/progression/ProgressionTestSupport.h"
#include "progression/rewards/CurrencyReward.h"
#include "tests/support/game/ContentParameters.h"

namespace {

using namespace BackendTesting;
using namespace ProgressionTestSupport;
using namespace Ticwork;
using Ticwork::Cindervale::CindervaleContent;
using Ticwork::Cindervale::CindervaleContentData;
using Ticwork::Cindervale::CindervaleContentParameters;
using Ticwork::Cindervale::CindervaleEventContent;
using Ticwork::Cindervale::CindervaleEventContentData;
using Ticwork::Cindervale::CindervaleEventContentParameters;
using Ticwork::Cindervale::CindervaleEventContentService;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::CindervaleEventSettingsData;

constexpr int64_t MINUTE = 60 * 1000;
constexpr int64_t HOUR = 60 * MINUTE;

class GameLiveEventServiceTest : public BackendServiceFixture {
public:
    void SetUp() override {
        LogIn();
        // The trusted clock as the backend would set it: 2026-01-01.
        Brasswick::Core::DateTimeUtility::SetUtcTime(int64_t{1767225600});

        installer = Engine::GameObject::Create("Installer");
        installer->AddComponent<Brasswick::Core::DiContainer>()->Bind<Brasswick::Core::ConfigService>();
        AddEventSettingsPools(world);
        ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        world.pools->AddEventToPool<CurrencyChangedEvent>();
        world.AddCurrencies({{"gold"}, {"gems"}});
        // What a claim's answer names: registered with the main content.
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("r_gems", "gems", 5, 5),
                                       std::make_shared<CurrencyRewardData>("r_more_gems", "gems", 20, 20)});
        for (const char* id : {"halloween", "winter"}) {
            auto data = std::make_shared<CindervaleEventSettingsData>(
                id, std::string("ev_") + id, "mg01_content", std::vector<MilestoneRewardPair>{}, 3 * 3600.0f, "",
                "TXT_TITLE", "TXT_BODY");
            data->SetGameCurrencyId("gold");
            world.AddRecords<IEventSettingsData>({data});
        }
        eventContents = std::make_shared<CindervaleEventContentService>(world.events, world.entityCache, world.loader,
                                                                        nullptr, world.timerService,
                                                                        world.engineEvents);
        world.container->Bind<IEventContentService>(eventContents);
        world.SetContent("mg01_content");
        liveEvents->SetBackendClientService(service);
    }
    void TearDown() override {
        liveEvents->ClearContent();
        for (const auto& settings : liveEvents->Events()) settings->Cleanup(world.entityCache);
        if (Engine::GameObject* alive = installer.Get()) Engine::Object::DestroyImmediate(alive);
        Brasswick::Core::Messenger::Cleanup();
    }

    int64_t Now() const { return world.timerService->timestamp(); }
    static std::string Event(const std::string& id, const std::string& gameData, int64_t startMs, int64_t endMs,
                             bool joined = true) {
        using Brasswick::Core::Halvix::Common::HalvixDateTime;
        Engine::Json::Value event{{"EventId", id},
                                  {"GameData", gameData},
                                  {"Start", HalvixDateTime::FromUnixMs(startMs).ToString()},
                                  {"End", HalvixDateTime::FromUnixMs(endMs).ToString()},
                                  {"Joined", joined}};
        return event.dump();
    }
    static std::string Shown(int64_t ms) {
        return Brasswick::Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(ms), " ");
    }
    static std::string Names(const std::string& settingsId) { return R"({"eventId":")" + settingsId + R"("})"; }
    void Schedule(const std::vector<std::string>& events) {
        std::string list;
        for (const auto& event : events) list += (list.empty() ? "" : ",") + event;
        router.Succeed("GetLiveEvents", R"({"Events":[)" + list + "]}");
    }

    std::shared_ptr<IContent> MainContent() {
        auto data = std::make_shared<CindervaleContentData>("mg01_content", std::vector<std::string>{"s0"},
                                                            std::vector<CurrencyAmount>{}, "", "", "",
                                                            std::vector<std::string>{}, std::vector<std::string>{});
        return std::make_shared<CindervaleContent>(TestSupport::ContentParameters(world, data));
    }
    std::shared_ptr<IContent> EventWorld(const std::shared_ptr<CindervaleEventSettings>& settings) {
        auto data = std::make_shared<CindervaleEventContentData>(
            "ev_halloween", std::vector<std::string>{"ev_s0"}, std::vector<CurrencyAmount>{}, "", "", "",
            std::vector<std::string>{}, std::vector<std::string>{}, std::vector<std::string>{});
        return std::make_shared<CindervaleEventContent>(TestSupport::EventContentParameters(world, data, settings));
    }
    void Enter(std::shared_ptr<IContent> content) {
        liveEvents->ClearContent();
        auto hooked = liveEvents->InitializeContent(std::move(content), world.container);
        ASSERT_TRUE(hooked.IsCompletedSuccessfully());
    }
    // The refresh of a login, run to its end (the ready step waits for a content).
    void Refresh() {
        auto refresh = liveEvents->Refresh();
        Finish(refresh);
        ASSERT_TRUE(refresh.IsCompletedSuccessfully());
    }
    void Advance(int64_t ms) {
        for (int64_t done = 0; done < ms; done += 100) runtime.Step();
    }
    // The bridge that grants rewards, in the kernel, handed to the live-event service as the
    // kernel hands it over.
    void BindBridge() {
        auto* bridge =
            installer->GetComponent<Brasswick::Core::DiContainer>()->BindFromNewObject<::Cindervale::TicworkService>();
        bridge->InitializeContent(world.container);
        Brasswick::Core::DiContainer::ResolveDependencies(liveEvents.get(), false);
    }
    // The game is killed while `claim` waits: the last periodic flush is all the store keeps,
    // and nothing after the claim's wait runs. It starts again on what was stored: the
    // live-event service, its pairings and the settings are new, their records read back.
    void KillAndStartAgain(const Engine::Task<void>& claim) {
        world.savedDataManager->SerializeSavedData();
        Engine::TaskDetail::Stop(claim.SharedState(), "the game was killed");
        liveEvents->ClearContent();
        for (const auto& settings : liveEvents->Events()) settings->Cleanup(world.entityCache);
        world.savedDataManager->Cleanup();
        world.savedDataManager->Load({});
        liveEvents = std::make_shared<::Cindervale::CindervaleLiveEventService>();
        Brasswick::Core::DiContainer::ResolveDependencies(liveEvents.get(), false);
        liveEvents->SetBackendClientService(service);
        Enter(MainContent());
    }
    // The amounts of the currency added to the wallet, in order.
    std::vector<double> Added(const std::string& currencyId) const {
        std::vector<double> amounts;
        for (const auto& call : world.wallet->added)
            if (call.id == currencyId) amounts.push_back(call.amount);
        return amounts;
    }
    World world;
    Engine::Ref<Engine::GameObject> installer;
    std::shared_ptr<CindervaleEventContentService> eventContents;
    std::shared_ptr<::Cindervale::CindervaleLiveEventService> liveEvents =
        std::make_shared<::Cindervale::CindervaleLiveEventService>();
};

std::vector<std::string> ServerIds(const ::Cindervale::CindervaleLiveEventService::SettingsList& list) {
    std::vector<std::string> ids;
    for (const auto& settings : list) ids.push_back(settings->staticDataId() + ":" + settings->ServerId());
    return ids;
}

TEST_F(GameLiveEventServiceTest, EachSettingsRunsTheFirstOfItsEventsToEndAndUnreadableGameDataPairsNothing) {
    Enter(MainContent());
    Schedule({Event("late", Names("halloween"), Now() - HOUR, Now() + 5 * HOUR),
              Event("early", Names("halloween"), Now() - HOUR, Now() + 2 * HOUR),
              Event("broken", R"({"eventId")", Now() - HOUR, Now() + HOUR),
              Event("unknown", Names("spring"), Now() - HOUR, Now() + HOUR),
              Event("cold", Names("winter"), Now() - HOUR, Now() + 3 * HOUR)});
    Refresh();
    EXPECT_EQ(ServerIds(liveEvents->Events()), (std::vector<std::string>{"halloween:early", "winter:cold"}));
    EXPECT_EQ(liveEvents->GetLiveEventInfo("")->ServerEventId(), "broken");
    EXPECT_EQ(liveEvents->GetLiveEventInfo("winter")->ServerEventId(), "cold");
}

TEST_F(GameLiveEventServiceTest, PairingWaitsForAContent) {
    Schedule({Event("early", Names("halloween"), Now() - HOUR, Now() + 2 * HOUR)});
    auto refresh = liveEvents->Refresh();
    for (int frame = 0; frame < 10; ++frame) runtime.Step();
    EXPECT_FALSE(refresh.IsCompleted());
    EXPECT_TRUE(liveEvents->Events().empty());
    Enter(MainContent());
    Finish(refresh);
    EXPECT_EQ(ServerIds(liveEvents->Events()), std::vector<std::string>{"halloween:early"});
}

TEST_F(GameLiveEventServiceTest, AnEventStartingNowIsComingSoonAndActiveOneMillisecondLater) {
    Enter(MainContent());
    const int64_t start = Now() + MINUTE;
    Schedule({Event("early", Names("halloween"), start, start + HOUR)});
    Refresh();
    Engine::Runtime::Instance().Step(start - Now());
    ASSERT_EQ(Now(), start);
    EXPECT_EQ(liveEvents->GetComingSoonEvents().size(), 1u);
    EXPECT_TRUE(liveEvents->GetActiveEvents().empty());
    Engine::Runtime::Instance().Step(1);
    EXPECT_TRUE(liveEvents->GetComingSoonEvents().empty());
    ASSERT_EQ(liveEvents->ActiveEvents().size(), 1u);
    EXPECT_EQ(liveEvents->ActiveEvents().front().InstanceId, "halloween");
}

// The end reminders scheduled for the relevant events of the schedule, checked one by one:
// the texts, the default channel, no badge, no reschedule; the delays after the local now.
std::vector<int64_t> ScheduledEndReminders(const ::Cindervale::CindervaleLiveEventService& liveEvents) {
    auto* manager = Engine::GameObject::Create("NotificationsManager")->AddComponent<Engine::NotificationsManager>();
    Brasswick::Core::CindervaleGameNotificationService notifications;
    notifications.SetManager(manager);
    (void)notifications.Initialize();
    notifications.ScheduleEventNotification(liveEvents.GetRelevantEvents());
    const Engine::DateTime localNow = Engine::DateTime::LocalNow();
    std::vector<int64_t> delays;
    for (const auto& pending : manager->Pending()) {
        const Engine::LocalNotification& reminder = pending->notification;
        EXPECT_EQ(reminder.title, Brasswick::Core::Localization::ScriptLocalization::Get("TXT_PUSHNOTE_EVENTEND_TITLE", false));
        EXPECT_EQ(reminder.body, Brasswick::Core::Localization::ScriptLocalization::Get("TXT_PUSHNOTE_EVENTEND_DESC", false));
        EXPECT_EQ(reminder.group, std::string(Brasswick::Core::GameNotificationService::ChannelId));
        EXPECT_FALSE(reminder.badgeNumber.has_value());
        EXPECT_FALSE(pending->reschedule);
        EXPECT_TRUE(reminder.DeliveryTime().has_value());
        if (reminder.DeliveryTime())
            delays.push_back(static_cast<int64_t>((*reminder.DeliveryTime() - localNow).TotalMilliseconds()));
    }
    Engine::Object::DestroyImmediate(manager->gameObject());
    return delays;
}

TEST_F(GameLiveEventServiceTest, TwoActiveEventsGetOneEndReminderEachAtTheirServerEnd) {
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - HOUR, Now() + 2 * HOUR),
              Event("cold", Names("winter"), Now() - HOUR, Now() + 3 * HOUR)});
    Refresh();
    const std::vector<int64_t> delays = ScheduledEndReminders(*liveEvents);
    ASSERT_EQ(delays.size(), 2u);
    // The refresh took a few stepped frames off the time left.
    EXPECT_NEAR(static_cast<double>(delays[0]), static_cast<double>(2 * HOUR), 1000.0);
    EXPECT_NEAR(static_cast<double>(delays[1]), static_cast<double>(3 * HOUR), 1000.0);
}

TEST_F(GameLiveEventServiceTest, AnEventThatStartsLaterGetsNoEndReminder) {
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - HOUR, Now() + 2 * HOUR),
              Event("later", Names("winter"), Now() + HOUR, Now() + 4 * HOUR)});
    Refresh();
    ASSERT_EQ(liveEvents->GetRelevantEvents().size(), 2u) << "one running, one coming soon";
    const std::vector<int64_t> delays = ScheduledEndReminders(*liveEvents);
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_NEAR(static_cast<double>(delays[0]), static_cast<double>(2 * HOUR), 1000.0);
}

TEST_F(GameLiveEventServiceTest, AnEndedJoinedEventIsListedOnlyInItsClaimContent) {
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - 2 * HOUR, Now() - MINUTE),
              Event("missed", Names("winter"), Now() - 2 * HOUR, Now() - MINUTE, false)});
    Refresh();
    ASSERT_EQ(liveEvents->Events().size(), 2u);
    EXPECT_EQ(ServerIds(liveEvents->GetCompletedEvents()), std::vector<std::string>{"halloween:early"});
    EXPECT_EQ(ServerIds(liveEvents->GetRelevantEvents()), std::vector<std::string>{"halloween:early"});
    EXPECT_TRUE(liveEvents->GetActiveEvents().empty());
    EXPECT_TRUE(liveEvents->GetComingSoonEvents().empty());

    Enter(EventWorld(liveEvents->Events().front()));
    EXPECT_TRUE(liveEvents->GetCompletedEvents().empty());
    EXPECT_TRUE(liveEvents->GetActiveEvents().empty());
    EXPECT_TRUE(liveEvents->GetComingSoonEvents().empty());
}

TEST_F(GameLiveEventServiceTest, TheCountdownShowsTheTimeToTheStartThenToTheEndThenNothing) {
    Enter(MainContent());
    const int64_t start = Now() + 3 * HOUR;
    Schedule({Event("early", Names("halloween"), start, start + HOUR)});
    Refresh();
    Engine::Runtime::Instance().Step(start - 2 * HOUR - Now());
    auto settings = liveEvents->Events().front();
    Engine::GameObject* holder = Engine::GameObject::Create("Time");
    auto* label = holder->AddComponent<Engine::Label>();
    holder->SetActive(false);
    ::Cindervale::CindervaleLiveEventService::UpdateTimeText(label, settings);
    EXPECT_EQ(label->text(), Shown(2 * HOUR));
    EXPECT_TRUE(holder->activeSelf());
    Engine::Runtime::Instance().Step(2 * HOUR + 30 * MINUTE);
    ::Cindervale::CindervaleLiveEventService::UpdateTimeText(label, settings);
    EXPECT_EQ(label->text(), Shown(30 * MINUTE));
    Engine::Runtime::Instance().Step(30 * MINUTE);
    ::Cindervale::CindervaleLiveEventService::UpdateTimeText(label, settings);
    EXPECT_EQ(label->text(), "");
    Engine::Object::DestroyImmediate(holder);
}

TEST_F(GameLiveEventServiceTest, AReportSendsTheProgressRecordAndTheTimerRunsOnlyInAnEventWorld) {
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - HOUR, Now() + 2 * HOUR)});
    Refresh();
    EXPECT_FALSE(world.timerService->IsSubscribed(liveEvents.get()));

    auto report = liveEvents->UpdateProgress("early", 150.0, 100.0, 0.25, 0, 0.0);
    Finish(report);
    const auto sent = router.Sent("UpdateLiveEventProgress");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(BodyJson(sent[0])["Value"], 150.0);
    EXPECT_EQ(BodyJson(sent[0])["ExtraData"],
              R"({"Progress":100.0,"PayoutPerMillisecond":0.25,"AdBonusEndTime":0,"AdBonusValue":0.0})");

    Enter(EventWorld(liveEvents->Events().front()));
    EXPECT_TRUE(world.timerService->IsSubscribed(liveEvents.get()));
    EXPECT_EQ(liveEvents->timerSubscription()->duration(), 30000);
    Enter(MainContent());
    EXPECT_FALSE(world.timerService->IsSubscribed(liveEvents.get()));
}

TEST_F(GameLiveEventServiceTest, AReportJoinsFirstWhenTheJoinWasRefused) {
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - HOUR, Now() + 2 * HOUR, false)});
    Refresh();
    router.Succeed("JoinLiveEvent", R"({"Event":{"EventId":"early","Joined":true}})");
    auto report = liveEvents->UpdateProgress("early", 10.0, 10.0, 0, 0, 0);
    Finish(report);
    const std::vector<std::string> sent = router.SentEndpoints();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()),
              (std::vector<std::string>{"JoinLiveEvent", "UpdateLiveEventProgress"}));
    EXPECT_TRUE(liveEvents->Events().front()->HasJoined());
    auto again = liveEvents->UpdateProgress("early", 20.0, 20.0, 0, 0, 0);
    Finish(again);
    EXPECT_EQ(router.Sent("JoinLiveEvent").size(), 1u) << "a joined event is not joined again";
}

TEST_F(GameLiveEventServiceTest, AClaimWithoutAnAnswerFinishesNothingAndARefusedFinishIsRetriedAtTheNextPairing) {
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - 2 * HOUR, Now() - MINUTE)});
    Refresh();
    const auto settings = liveEvents->Events().front();

    auto unanswered = liveEvents->ClaimEventRewardsAsync(settings, nullptr);
    Finish(unanswered);
    EXPECT_TRUE(router.Sent("FinishLiveEvent").empty());

    // The settings' claim marks the rewards claimed before the service is told.
    settings->cindervaleEventSettingsSavedData()->SetRewardsClaimed();
    auto answer = std::make_shared<Brasswick::Services::Models::CalculateEventRewardsResponse>();
    router.Fail("FinishLiveEvent", 1001, "refused");
    auto refused = liveEvents->ClaimEventRewardsAsync(settings, answer);
    Finish(refused);
    EXPECT_EQ(router.Sent("FinishLiveEvent").size(), 1u);
    EXPECT_EQ(ServerIds(liveEvents->Events()), std::vector<std::string>{"halloween:early"}) << "nothing tidied up";
    EXPECT_TRUE(settings->cindervaleEventSettingsSavedData()->areRewardsClaimed());

    router.Succeed("FinishLiveEvent", "{}");
    Refresh();
    EXPECT_EQ(router.Sent("FinishLiveEvent").size(), 2u) << "the next pairing finishes it";
    EXPECT_TRUE(liveEvents->Events().empty()) << "finished, the event is no longer paired";
    EXPECT_FALSE(settings->cindervaleEventSettingsSavedData()->areRewardsClaimed()) << "the settings were reset";
}

TEST_F(GameLiveEventServiceTest, AClaimKilledWhileItsFinishWaitsHasGrantedItsRewardsOnceAndIsFinishedAfterTheRestart) {
    BindBridge();
    Enter(MainContent());
    Schedule({Event("early", Names("halloween"), Now() - 2 * HOUR, Now() - MINUTE)});
    Refresh();
    const auto settings = liveEvents->Events().front();

    // The settings' claim marks the rewards claimed before the service is told.
    settings->cindervaleEventSettingsSavedData()->SetRewardsClaimed();
    auto answer = std::make_shared<Brasswick::Services::Models::CalculateEventRewardsResponse>();
    answer->rewards = {"r_gems", "r_more_gems"};
    auto claim = liveEvents->ClaimEventRewardsAsync(settings, answer);
    ASSERT_EQ(router.Sent("FinishLiveEvent").size(), 1u);
    ASSERT_FALSE(claim.IsCompleted()) << "the finish call waits for its answer";
    KillAndStartAgain(claim);

    // The pairing of the next start finishes the claimed event and tidies it up.
    Refresh();
    EXPECT_EQ(router.Sent("FinishLiveEvent").size(), 2u);
    EXPECT_TRUE(liveEvents->Events().empty()) << "finished, the event is no longer paired";
    EXPECT_EQ(Added("gems"), (std::vector<double>{5, 20})) << "each reward once";

    Refresh();
    EXPECT_EQ(Added("gems"), (std::vector<double>{5, 20})) << "a second pairing grants nothing more";
    EXPECT_EQ(router.Sent("FinishLiveEvent").size(), 2u);
}

} // namespace

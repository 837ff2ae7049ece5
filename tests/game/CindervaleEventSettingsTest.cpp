// The game's live-event settings on the stepped clock: coming soon, started
// with the server's start, ended on the server's duration with the local
// end rule; progress counted in the event world (server value or saved
// progress first, gains only), reported with the projection to the end on a
// pause and saved at a quit; the claim window; the milestone rewards and the
// top prize.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/CurrencyEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "events/CindervaleLiveEventInfo.h"
#include "support/game/LiveEventInfos.h"
#include "events/ICindervaleLiveEventService.h"
#include "game/content/CindervaleEventContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/content/CurrencyAssetData.h"
#include "idle/ContentInitializedEvent.h"
#include "kernel/DiContainer.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "progression/ProgressionTestSupport.h"
#include "support/game/ContentParameters.h"
#include "progression/rewards/CurrencyReward.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

namespace {

using namespace ProgressionTestSupport;
using namespace Ticwork;
using Ticwork::Cindervale::CindervaleEventContent;
using Ticwork::Cindervale::CindervaleEventSettings;
using Ticwork::Cindervale::CindervaleEventSettingsData;
using Ticwork::Cindervale::CindervaleEventSettingsSavedData;

// Times in this fixture are in milliseconds, so HOUR is 3,600,000. The local duration given to
// Make is the exception and is in seconds.
constexpr int64_t MINUTE = 60 * 1000;
constexpr int64_t HOUR = 60 * MINUTE;

class RecordingLiveEvents : public ::Cindervale::ICindervaleLiveEventService {
public:
    // Each call is flattened into one string, so a test compares the whole report at once. The
    // casts drop the fraction: a payout of 0.4 per millisecond is written as 0, and "payout 0" in
    // an expectation therefore means less than one, not exactly zero. The last two arguments are
    // not recorded.
    Engine::Task<void> UpdateProgress(std::string eventId, double finalValue, double currentValue,
                                      double payoutPerMillisecond, int64_t, double) override {
        reports.push_back(eventId + " final " + std::to_string(static_cast<int64_t>(finalValue)) + " current " +
                          std::to_string(static_cast<int64_t>(currentValue)) + " payout " +
                          std::to_string(static_cast<int64_t>(payoutPerMillisecond)));
        // The task is already complete, so a caller that waits on it carries on at once and the
        // test need not step the clock.
        return Engine::Task<void>::CompletedTask();
    }
    void ClaimEventRewards(const std::shared_ptr<CindervaleEventSettings>&,
                           const std::shared_ptr<Brasswick::Services::Models::CalculateEventRewardsResponse>&) override {
        ++claims;
    }
    std::vector<std::string> reports;
    int claims = 0;
};
ENGINE_CLASS(RecordingLiveEvents, ::Cindervale::ICindervaleLiveEventService);

// Earnings to the event's end are a fixed 40 of the asked currency.
class FixedProjection : public RateProjectionService {
public:
    using RateProjectionService::GetProjectedEarnings;
    // The asked window is kept as text, with the refresh flag as a suffix, so a test can check
    // both. The amount is 40 whatever the window, which makes the final value easy to work out:
    // 125 counted plus 40 projected gives 165. The using declaration above keeps the base class's
    // other overloads visible, since this override would hide them.
    CurrencyAmount GetProjectedEarnings(const std::shared_ptr<ICurrency>& currency, int64_t start, int64_t end,
                                        bool refresh) override {
        windows.push_back(std::to_string(start) + ".." + std::to_string(end) + (refresh ? " refreshed" : ""));
        return CurrencyAmount(currency ? currency->staticDataId() : "", 40);
    }
    std::vector<std::string> windows;
};
ENGINE_CLASS(FixedProjection, RateProjectionService);

// "halloween" (played in "ev_halloween", claimed in "mg01_content", counts
// "gold"): m1 pays currency, m2 a scripted reward, m3 is the top prize.
class CindervaleEventSettingsTest : public ::testing::Test {
protected:
    // Builds the kernel, the framework world and the loaded settings entity, in that order.
    // Bindings, pools and records have to be in place before the load, because the entity is
    // created from them. The default local duration is three hours; a test passes another value
    // when the local and the server's end must differ.
    void Make(float localDurationSeconds = 3 * 3600) {
        installer = Engine::GameObject::Create("Installer");
        kernel = installer->AddComponent<Brasswick::Core::DiContainer>();
        // The returned service is kept by the fixture, so tests can read the very object the
        // settings report to.
        liveEvents = kernel->Bind<RecordingLiveEvents>(true);

        AddEventSettingsPools(world);
        ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        world.pools->AddEventToPool<CurrencyChangedEvent>();
        world.container->Bind<IProjectionService>(projection);
        world.AddCurrencies({{"gold"}});
        // Two currency rewards and a scripted one, so that the milestone map has an entry to leave
        // out.
        world.AddRecords<IRewardData>({std::make_shared<CurrencyRewardData>("r1", "gems", 5, 5),
                                       std::make_shared<ScriptedRewardData>("r2"),
                                       std::make_shared<CurrencyRewardData>("r3", "gems", 50, 50)});
        data = std::make_shared<CindervaleEventSettingsData>(
            "halloween", "ev_halloween", "mg01_content",
            std::vector<MilestoneRewardPair>{{"m1", "r1"}, {"m2", "r2"}, {"m3", "r3"}}, localDurationSeconds, "m3",
            "TXT_TITLE", "TXT_BODY");
        // Names the currency whose changes count as progress; Change sends its events for the same
        // "gold".
        data->SetGameCurrencyId("gold");
        world.AddRecords<IEventSettingsData>({data});
        world.SetContent("mg01_content");
        // Subscribed before the entity is loaded and paired, so a start raised during the pairing
        // is recorded too.
        journal.Subscribe(*world.events);
        auto load = world.loader->LoadEntity<IEventSettings, IEventSettingsData>("halloween");
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        settings = std::dynamic_pointer_cast<CindervaleEventSettings>(load.Result());
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        // The settings are null when Make did not get as far as the load. The clean-up comes
        // before the installer is destroyed, while the kernel and its services still exist.
        if (settings)
            settings->Cleanup(world.entityCache);
        if (installer)
            Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
    }

    // Start and end are absolute timestamps. The server's own id, "srv_7", is the one found in
    // progress reports, while "halloween" is the id of the settings.
    static std::shared_ptr<::Cindervale::CindervaleLiveEventInfo> Server(int64_t start, int64_t end,
                                                                         bool joined = true, double value = 0) {
        return ::Cindervale::Testing::LiveEventInfo("srv_7", "halloween", start, end, joined, value);
    }
    // ASSERT macros can be used only in functions returning void, which is why the helper hands
    // nothing back. It may be called again on the same entity, as a restart would do.
    void Pair(const std::shared_ptr<::Cindervale::CindervaleLiveEventInfo>& info) {
        auto paired = settings->Initialize(info);
        ASSERT_TRUE(paired.IsCompletedSuccessfully());
    }
    // The stepped clock stands still between RunFor calls, so two calls to Now within one step
    // give the same value and can be compared exactly.
    int64_t Now() const { return world.timerService->timestamp(); }
    // This is the entity's live record, not a copy: tests also write through it to set up a saved
    // state.
    const std::shared_ptr<CindervaleEventSettingsSavedData>& Saved() const {
        return settings->cindervaleEventSettingsSavedData();
    }

    // The event world "ev_halloween" with these settings, announced as initialised.
    void EnterWorld() {
        auto worldData = std::make_shared<Ticwork::Cindervale::CindervaleEventContentData>(
            "ev_halloween", std::vector<std::string>{"ev_s0"}, std::vector<CurrencyAmount>{}, "", "", "",
            std::vector<std::string>{}, std::vector<std::string>{}, std::vector<std::string>{});
        // Held in a fixture member so that the world outlives this helper; the settings are passed
        // in, which ties the world to the entity under test.
        eventWorld =
            std::make_shared<CindervaleEventContent>(TestSupport::EventContentParameters(world, worldData, settings));
        auto initialised = world.events->Get<ContentInitializedEvent>();
        initialised->SetContent(eventWorld);
        world.events->Dispatch(initialised);
    }
    // Sends a change event without touching the wallet's balance. The amounts always start from
    // 100, so Change(5) announces 100 to 105, and a following Change(-5) announces 100 to 95. The
    // expected progress rests on the difference.
    void Change(double difference) {
        std::shared_ptr<ICurrency> gold = world.wallet->GetCurrency("gold");
        auto changed = world.events->Get<CurrencyChangedEvent>();
        changed->Initialize(gold, 100, 100 + difference, difference);
        world.events->Dispatch(changed, gold);
    }

    // Declared first, so it is built before the world and destroyed after it.
    KernelServicesTest::LogRecorder log;
    World world;
    std::shared_ptr<FixedProjection> projection = std::make_shared<FixedProjection>();
    EventSettingsJournal journal;
    // A raw pointer to an engine object that TearDown destroys. The kernel is a component of it
    // and must not be used after that.
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* kernel = nullptr;
    std::shared_ptr<RecordingLiveEvents> liveEvents;
    std::shared_ptr<CindervaleEventSettingsData> data;
    std::shared_ptr<CindervaleEventSettings> settings;
    std::shared_ptr<CindervaleEventContent> eventWorld;
};

TEST_F(CindervaleEventSettingsTest, AnEventAheadIsComingSoonAndStartsAtItsServerStart) {
    Make();
    const int64_t start = Now() + 2 * HOUR;
    Pair(Server(start, start + 3 * HOUR));
    EXPECT_TRUE(settings->IsComingSoon());
    EXPECT_FALSE(settings->isActive());
    EXPECT_EQ(settings->TimeUntilStart(), 2 * HOUR);
    ASSERT_NE(settings->timerSubscription(), nullptr);
    // Before the start the timer runs to the start, so its duration is the two hours still to
    // wait.
    EXPECT_EQ(settings->timerSubscription()->duration(), 2 * HOUR);
    EXPECT_FALSE(settings->HasStarted());

    // Steps to one minute before the start, where the journal must still be empty. The next run
    // goes one minute past it, 121 minutes in all.
    Engine::Runtime::Instance().RunFor(2 * HOUR - MINUTE, MINUTE);
    EXPECT_TRUE(journal.entries.empty());
    Engine::Runtime::Instance().RunFor(2 * MINUTE, MINUTE);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"started halloween"});
    // The saved start is the server's timestamp, not the moment at which the clock step noticed
    // it.
    EXPECT_EQ(Saved()->timeStartedInMilliseconds(), start);
    EXPECT_TRUE(settings->isActive());
}

TEST_F(CindervaleEventSettingsTest, AnEventInProgressStartsAtOnceWithItsServerStartAndEndsOnTheServerDuration) {
    // The local duration (30 min) is shorter than the server's (1 h).
    Make(1800);
    const int64_t start = Now() - 10 * MINUTE;
    Pair(Server(start, start + HOUR));
    EXPECT_EQ(journal.entries, std::vector<std::string>{"started halloween"});
    EXPECT_EQ(Saved()->timeStartedInMilliseconds(), start);
    ASSERT_NE(settings->timerSubscription(), nullptr);
    // The timer's duration is the full server hour, although ten minutes of it have already gone
    // by when the pairing happens.
    EXPECT_EQ(settings->timerSubscription()->duration(), HOUR);

    // Past the local end nothing happens: the timer follows the server.
    Engine::Runtime::Instance().RunFor(40 * MINUTE, MINUTE);
    EXPECT_EQ(Saved()->timeCompletedInMilliseconds(), 0);
    // The clock is now 52 minutes on, 62 after the start, so the server's hour is over and the end
    // is raised. The completion time saved is nevertheless the local end, 30 minutes after the
    // start.
    Engine::Runtime::Instance().RunFor(12 * MINUTE, MINUTE);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"started halloween", "ended halloween"}));
    EXPECT_EQ(Saved()->timeCompletedInMilliseconds(), start + 30 * MINUTE);

    // A second pairing after a restart keeps the saved start.
    Pair(Server(start, start + HOUR));
    EXPECT_EQ(journal.entries.size(), 2u);
}

TEST_F(CindervaleEventSettingsTest, ProgressStartsFromTheSavedValueElseTheServersAndCountsOnlyGains) {
    Make();
    const int64_t start = Now() - MINUTE;
    // A saved progress of zero counts as nothing saved, so the server's 120 is taken as the
    // starting value.
    Saved()->UpdateProgress(0);
    Pair(Server(start, start + HOUR, true, 120));
    EnterWorld();
    EXPECT_EQ(settings->Progress(), 120);
    Change(5);
    EXPECT_EQ(settings->Progress(), 125);
    // Spending the currency does not lower the progress: 125 stays 125.
    Change(-5);
    EXPECT_EQ(settings->Progress(), 125);

    // A saved report comes before the server's value.
    Saved()->UpdateProgress(80);
    // Picks the starting value afresh. The saved 80 wins over both the server's 120 and the 125
    // counted so far.
    settings->InitializeProgress();
    EXPECT_EQ(settings->Progress(), 80);
}

TEST_F(CindervaleEventSettingsTest, APauseReportsTheProgressWithTheProjectionToTheEnd) {
    Make();
    const int64_t start = Now() - MINUTE;
    Pair(Server(start, start + HOUR, true, 120));
    EnterWorld();
    Change(5);
    world.engineEvents->RaisePauseChanged(true);
    // The final value is the current 125 plus the fixed projection of 40.
    EXPECT_EQ(liveEvents->reports, std::vector<std::string>{"srv_7 final 165 current 125 payout 0"});
    // The projection is asked for the time from now to the server's end, with fresh rates.
    EXPECT_EQ(projection->windows, std::vector<std::string>{std::to_string(Now()) + ".." +
                                                            std::to_string(start + HOUR) + " refreshed"});
    // What is saved is the counted progress, without the projected 40.
    EXPECT_EQ(Saved()->progress(), 125);

    // Outside the event's world nothing is reported.
    world.ClearContent();
    world.engineEvents->RaisePauseChanged(true);
    EXPECT_EQ(liveEvents->reports.size(), 1u);
}

TEST_F(CindervaleEventSettingsTest, AQuitInTheEventWorldSavesTheProgressCountedSinceTheLastReport) {
    Make();
    const int64_t start = Now() - MINUTE;
    Pair(Server(start, start + HOUR, true, 120));
    // Taken before the world is entered, as the baseline that the handler count must return to on
    // leaving.
    const size_t outside = world.engineEvents->TerminateHandlerCount();
    EnterWorld();
    Change(5);
    // A quit raises the terminate events only, no pause; the quit flush comes after the
    // pre-terminate handlers.
    world.engineEvents->RaiseApplicationTerminate();
    EXPECT_EQ(liveEvents->reports, std::vector<std::string>{"srv_7 final 165 current 125 payout 0"});
    // Read back from the serializer into a fresh object. The entity's own record would hold 125
    // even if nothing had been written out.
    CindervaleEventSettingsSavedData stored;
    ASSERT_TRUE(world.serializer->Deserialize("halloween", stored)) << "the quit flush wrote the record";
    EXPECT_EQ(stored.progress(), 125);

    // Leaving the world removes the handler: a quit elsewhere reports nothing.
    world.ClearContent();
    EXPECT_EQ(world.engineEvents->TerminateHandlerCount(), outside);
    world.engineEvents->RaiseApplicationTerminate();
    EXPECT_EQ(liveEvents->reports.size(), 1u);
}

struct ClaimWindowCase {
    const char* name;
    // Milliseconds from now to the event's end; negative when the event is already over.
    int64_t endOffset;
    bool joined;
    std::string contentId;
    bool claimed;
    bool expected;
};

TEST_F(CindervaleEventSettingsTest, RewardsAreClaimableOnlyAfterTheEndInTheClaimContentOnce) {
    Make();
    // Without a pairing there is no event to claim from, even in the right content.
    EXPECT_FALSE(settings->CanClaimRewards("mg01_content"));
    const std::vector<ClaimWindowCase> cases = {
        {"running", HOUR, true, "mg01_content", false, false},
        {"ended elsewhere", -MINUTE, true, "ev_halloween", false, false},
        {"ended, not joined", -MINUTE, false, "mg01_content", false, false},
        {"ended, joined", -MINUTE, true, "mg01_content", false, true},
        {"already claimed", -MINUTE, true, "mg01_content", true, false},
    };
    // The cases share one entity and run in order. The claimed flag stays on the saved record and
    // nothing here resets it, so the case that sets it has to come last.
    for (const ClaimWindowCase& c : cases) {
        Pair(Server(Now() - 2 * HOUR, Now() + c.endOffset, c.joined));
        if (c.claimed)
            Saved()->SetRewardsClaimed();
        EXPECT_EQ(settings->CanClaimRewards(c.contentId), c.expected) << c.name;
    }
    EXPECT_TRUE(settings->GetRewardIds().empty());
}

TEST_F(CindervaleEventSettingsTest, MilestoneRewardsAndTheTopPrizeAreTheCurrencyRewards) {
    Make();
    // The rewards are resolved by the pairing, so there is no top prize before it.
    EXPECT_EQ(settings->TopPrizeRewardData(), nullptr);
    Pair(Server(Now() + HOUR, Now() + 2 * HOUR));
    ASSERT_NE(settings->TopPrizeRewardData(), nullptr);
    EXPECT_EQ(settings->TopPrizeRewardData()->id(), "r3");
    // m1 and m3 remain: the top prize is also an ordinary milestone, while the scripted m2 is left
    // out and logged.
    ASSERT_EQ(settings->RewardDataMap().size(), 2u);
    EXPECT_EQ(settings->RewardDataMap().at("m1")->currencyId(), "gems");
    EXPECT_EQ(settings->RewardDataMap().count("m2"), 0u);
    // The two counts belong together: the line is written once, but the type name in it is not the
    // bare class name.
    EXPECT_EQ(log.Count(Engine::LogLevel::Log,
                        "Milestone [m2] reward [r2] is of type [ScriptedRewardData] only CurrencyRewards are supported."),
              0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "Milestone [m2] reward [r2] is of type ["), 1);
    // Built once per entity.
    Pair(Server(Now() + HOUR, Now() + 2 * HOUR));
    EXPECT_EQ(log.Count(Engine::LogLevel::Log, "Milestone [m2] reward [r2] is of type ["), 1);
    // No leaderboard table for a regular event.
    EXPECT_EQ(settings->leaderBoardRewards(), nullptr);
}

TEST_F(CindervaleEventSettingsTest, TheRecordLoadsTheCoinsPresentationThroughTheKernelAndKeepsNoHoldOnIt) {
    Make();
    // The record is static data: it lives as long as the framework and must not keep a
    // kernel service alive past the kernel (which would keep the framework alive in turn).
    auto bundles = kernel->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
    auto coins = std::make_shared<Ticwork::Cindervale::CurrencyAssetData>();
    coins->GameCurrencyLocId = "TXT_EVENT_CURRENCY_COIN";
    bundles->AddAsset("currency_assets", "halloween_coins", coins);
    data->SetCurrencyAssetName("halloween_coins");
    // A use count covers the shared owners only, and the temporary weak pointer adds none. The
    // figure is compared again after the entity has been made.
    const long held = std::weak_ptr<Brasswick::Core::InMemoryAssetBundleService>(bundles).use_count();
    std::shared_ptr<CindervaleEventSettings> second;
    {
        // The inner scope ends the task, and with it the task's hold on the result, before the
        // owners are counted again.
        auto made = data->CreateEntity(world.container);
        ASSERT_TRUE(made.IsCompletedSuccessfully());
        second = std::dynamic_pointer_cast<CindervaleEventSettings>(made.Result());
    }
    ASSERT_NE(second, nullptr);
    // Compares pointers: the entity hands out the very asset that was added to the bundle.
    EXPECT_EQ(second->CurrencyAssetData(), coins);
    EXPECT_EQ(std::weak_ptr<Brasswick::Core::InMemoryAssetBundleService>(bundles).use_count(), held);
    // TearDown cleans only the fixture's own entity, so this second one is cleaned here.
    second->Cleanup(world.entityCache);
}

TEST_F(CindervaleEventSettingsTest, ACleanedUpEntityLetsGoOfTheKernelsLiveEventService) {
    Make();
    // The service keeps the settings it paired; the settings must not keep it past their
    // clean-up at the framework's end, or the two keep each other alive.
    const std::weak_ptr<RecordingLiveEvents> service = liveEvents;
    // The fixture and the settings are both among the owners counted here. A drop of exactly one
    // shows that the settings gave up theirs. TearDown cleans the same entity again, so Cleanup
    // has to bear a second call.
    const long held = service.use_count();
    settings->Cleanup(world.entityCache);
    EXPECT_EQ(service.use_count(), held - 1);
}

} // namespace

// The game's content on hand-wired framework services and the stepped clock:
// the walk through the regular and then the looping end-game stages with
// the game's stage advance, the day index, the leaderboard statistic and the
// day's completion record; the card-store period; the milestone track of an
// event world and the event content service's settings lookup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/IGameAnalytics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "events/ILeaderBoardStageStat.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
#include "game/main/CindervaleAdvanceStagePlayerEvent.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "progression/ProgressionTestSupport.h"
#include "support/game/ContentParameters.h"
#include "progression/events/Milestone.h"
#include "progression/events/MilestoneData.h"

namespace {

using namespace ProgressionTestSupport;
using namespace Ticwork;
using namespace Ticwork::Cindervale;

// Keeps the calls in the order they arrive, so a test can compare the whole vector and catch a
// missing, repeated or misplaced call at once. The two event calls do nothing, as no test here
// looks at them.
class RecordingAnalytics : public ::Cindervale::IGameAnalytics {
public:
    void SetUserProperty(const std::string& key, const std::string& value) override {
        // Key and value are joined into one string, such as "stage_id=s1". A property sent with an
        // empty value still leaves an entry, "event_server_id=", so the tests can tell it from one
        // that was not sent.
        properties.push_back(key + "=" + value);
    }
    void LogLevelComplete(const std::string& levelId) override { levels.push_back(levelId); }
    void LogEventEnded() override {}
    void LogEventClaimReward() override {}
    std::vector<std::string> properties;
    std::vector<std::string> levels;
};
ENGINE_CLASS(RecordingAnalytics, ::Cindervale::IGameAnalytics);

// One string holds both arguments: content "mg01_content" with value 2 is kept as
// "mg01_content:2".
class RecordingStageStat : public ::Cindervale::ILeaderBoardStageStat {
public:
    void SetStageStat(const std::string& contentId, int value) override {
        stats.push_back(contentId + ":" + std::to_string(value));
    }
    std::vector<std::string> stats;
};
ENGINE_CLASS(RecordingStageStat, ::Cindervale::ILeaderBoardStageStat);

// The kernel container the content injects its analytics and leaderboard from.
struct Kernel {
    // The shared pointers returned by Bind are kept so that a test can read what the content sent
    // to the bound recorders. The tests that use a Kernel build it before their content.
    Kernel() {
        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<Brasswick::Core::DiContainer>();
        analytics = container->Bind<RecordingAnalytics>(true);
        stageStat = container->Bind<RecordingStageStat>(true);
    }
    // The messenger's listeners are static and would outlive the test, so they are dropped
    // together with the installer. An EventWorld declared after the Kernel is destroyed first and
    // has removed its own listener by then.
    ~Kernel() {
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
    }
    Engine::GameObject* installer = nullptr;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<RecordingStageStat> stageStat;
};

// A stage that only has an id.
class StageStandIn : public IStage {
public:
    explicit StageStandIn(std::string id) : _id(std::move(id)) {}
    // Both ids return the same string, so the result does not depend on which of the two the
    // content reads from the stage.
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    std::shared_ptr<IModifiableData> modifiableData() const override { return nullptr; }

private:
    std::string _id;
};
ENGINE_CLASS(StageStandIn, IStage);

// Events are fetched through the world's event service, so the pools a test needs have to be
// filled before its content is initialized or an event is dispatched.
void AddGamePools(World& world) {
    ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
    // The pool is keyed by the framework's event type while its blueprint makes the game's own
    // subclass. Code that asks for AdvanceStagePlayerEvent therefore receives a
    // CindervaleAdvanceStagePlayerEvent.
    world.pools->AddEventToPool(Engine::Types::Of<AdvanceStagePlayerEvent>(),
                                IEventPools::Blueprint([]() -> std::shared_ptr<IEvent> {
                                    return MakePooledEvent<CindervaleAdvanceStagePlayerEvent>();
                                }));
    world.pools->AddEventToPool<CindervaleContentCardSelectedEvent>();
    world.pools->AddEventToPool<CurrencyChangedEvent>();
}

// Builds only CindervaleContent; any other content type yields null. The event content needs
// further parameters and is put together in EventWorld instead.
template <class Content, class Data>
std::shared_ptr<Content> MakeContent(World& world, const std::shared_ptr<Data>& data) {
    CindervaleContentParameters parameters = TestSupport::ContentParameters(world, data);
    if constexpr (std::is_same_v<Content, CindervaleContent>) {
        return std::make_shared<CindervaleContent>(std::move(parameters));
    } else {
        return nullptr;
    }
}

// What one step of the walk must show. The absolute index runs on through both stage lists, the
// current index counts within the list in play, and the saved id is the regular stage in the
// record. On "e1" with three regular stages these are 3, 1 and "s2".
struct StageStep {
    std::string stageId;
    int32_t absoluteIndex;
    int32_t currentIndex;
    std::string savedStageId;
};

TEST(CindervaleContentTest, AdvancingWalksTheRegularStagesThenLoopsTheEndGameStages) {
    World world;
    Kernel kernel;
    AddGamePools(world);
    // The first list holds the regular stages and the second the end-game stages. One stage more
    // in either list would shift the expected indices below.
    auto data = std::make_shared<CindervaleContentData>("mg01_content", std::vector<std::string>{"s0", "s1", "s2"},
                                                        std::vector<CurrencyAmount>{}, "", "", "",
                                                        std::vector<std::string>{"e0", "e1"},
                                                        std::vector<std::string>{});
    std::shared_ptr<CindervaleContent> content = MakeContent<CindervaleContent>(world, data);
    content->Initialize();

    // The first end-game stage has the same absolute index as the last regular one: "s2" and "e0"
    // both give 2, and "e1" gives 3. From "s2" on the saved regular id no longer changes while the
    // cycle goes e0, e1, e0.
    const std::vector<StageStep> steps = {
        {"s0", 0, 0, "s0"}, {"s1", 1, 1, "s1"}, {"s2", 2, 2, "s2"},
        {"e0", 2, 0, "s2"}, {"e1", 3, 1, "s2"}, {"e0", 2, 0, "s2"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Row 0 is the state straight after Initialize, so six rows take five advances. That is
        // why the analytics list below has five entries and does not contain "s0".
        if (i > 0)
            content->AdvanceStage();
        const StageStep& step = steps[i];
        EXPECT_EQ(content->currentStageId(), step.stageId) << i;
        EXPECT_EQ(content->absoluteStageIndex(), step.absoluteIndex) << i;
        EXPECT_EQ(content->currentStageIndex(), step.currentIndex) << i;
        EXPECT_EQ(content->cindervaleContentSavedData()->currentStageId(), step.savedStageId) << i;
    }
    // Each completion names the day advanced to.
    EXPECT_EQ(kernel.analytics->levels, (std::vector<std::string>{"s1", "s2", "e0", "e1", "e0"}));

    // The sixth advance moves the cycle from "e0" back to "e1". There is no next regular stage at
    // this point, so the next id is empty although the cycle itself goes on.
    content->AdvanceStage();
    ASSERT_EQ(content->currentStageId(), "e1");
    EXPECT_EQ(content->nextStageId(), "");
    EXPECT_EQ(content->GetStageIndex("e1"), 3);
    // An id found in neither list is answered differently by the two lookups: the regular one
    // gives an empty id, the end-game one starts the cycle at its first stage.
    EXPECT_EQ(content->GetNextStageId("zz"), "");
    EXPECT_EQ(content->GetNextEndGameStageId("zz"), "e0");
}

// No Kernel is built here, so the advance also has to work without the analytics and leaderboard
// recorders.
TEST(CindervaleContentTest, ARegularAdvanceLeavesTheEndGameCycleAndClearsTheUsersEndGameFlag) {
    World world;
    AddGamePools(world);
    auto data = std::make_shared<CindervaleContentData>("mg01_content", std::vector<std::string>{"s0", "s1"},
                                                        std::vector<CurrencyAmount>{}, "", "", "",
                                                        std::vector<std::string>{"e0"}, std::vector<std::string>{});
    std::shared_ptr<CindervaleContent> content = MakeContent<CindervaleContent>(world, data);
    content->Initialize();
    // A record left in the cycle while its regular stage is not the last one.
    content->cindervaleContentSavedData()->SetCurrentEndGameStageId("e0");
    // The record says "s0" for the regular stage and "e0" for the cycle. Since "s0" is not the
    // last regular stage, the advance goes to "s1" and empties the end-game id. Staying in the
    // one-stage cycle would have led to "e0" again.
    content->AdvanceStage();
    EXPECT_EQ(content->cindervaleContentSavedData()->currentEndGameStageId(), "");
    EXPECT_EQ(content->currentStageId(), "s1");
    EXPECT_FALSE(content->OnEndGameStage());
}

struct StatCase {
    std::string stageId;
    std::string expected;
};

TEST(CindervaleContentTest, TheLeaderboardStatisticIsTheOneBasedDayOrTheRegularCount) {
    // "s1" has index 1 and reports 2. "e0" reports 3, the number of regular stages in the data
    // below.
    const std::vector<StatCase> cases = {{"s1", "mg01_content:2"}, {"e0", "mg01_content:3"}};
    // World, Kernel and content are new for each case, so the recorder holds only the calls of one
    // BeginStage. Comparing the whole vector then also shows that the statistic is sent exactly
    // once.
    for (const StatCase& c : cases) {
        World world;
        Kernel kernel;
        AddGamePools(world);
        auto data = std::make_shared<CindervaleContentData>(
            "mg01_content", std::vector<std::string>{"s0", "s1", "s2"}, std::vector<CurrencyAmount>{}, "", "", "",
            std::vector<std::string>{"e0"}, std::vector<std::string>{});
        std::shared_ptr<CindervaleContent> content = MakeContent<CindervaleContent>(world, data);
        content->Initialize();
        auto stage = std::make_shared<StageStandIn>(c.stageId);
        content->BeginStage(stage);
        EXPECT_EQ(kernel.stageStat->stats, std::vector<std::string>{c.expected}) << c.stageId;
        content->EndStage();
    }
}

TEST(CindervaleContentTest, TheCardStorePeriodIsWholeSecondsAndStartsAtTheFirstInitialize) {
    World world;
    AddGamePools(world);
    auto data = std::make_shared<CindervaleContentData>("mg01_content", std::vector<std::string>{"s0"},
                                                        std::vector<CurrencyAmount>{}, "", "", "",
                                                        std::vector<std::string>{}, std::vector<std::string>{});
    std::shared_ptr<CindervaleContent> content = MakeContent<CindervaleContent>(world, data);
    content->Initialize();
    // Nothing moves the clock between Initialize and this read, so the saved start must equal the
    // current timestamp exactly.
    EXPECT_EQ(content->cindervaleContentSavedData()->cardStoreRefreshTimestamp(), world.timerService->timestamp());
    ASSERT_TRUE(content->timerSubscription());
    // The tuning default of 7200 s.
    EXPECT_EQ(content->timerSubscription()->duration(), 7200000);
    EXPECT_TRUE(world.timerService->IsSubscribed(content.get()));
    // The subscription is keyed by the content's address. Cleanup has to remove it, or the timer
    // service would still hold a key to a content that is gone.
    content->Cleanup(world.entityCache);
    EXPECT_FALSE(world.timerService->IsSubscribed(content.get()));
}

// An event world on three milestones of three currencies; m2 is unlisted
// by the settings when `unlisted`.
struct EventWorld {
    // Records go in before the loads that read them: currencies, milestones and settings first,
    // then the settings entity and the milestone entities. With `withSettings` false the settings
    // entity is still loaded, but the content is given null.
    explicit EventWorld(World& world, bool unlisted = false, bool withSettings = true) : world(world) {
        AddGamePools(world);
        EventSettingsEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        EventContentEventPools::AddEventsToPools(*world.pools);
        world.AddCurrencies({{"gold"}, {"gems"}, {"wood"}});
        world.AddRecords<IMilestoneData>({std::make_shared<MilestoneData>("m1", "gold", 100),
                                          std::make_shared<MilestoneData>("m2", "gems", 50),
                                          std::make_shared<MilestoneData>("m3", "wood", 200)});
        // The pairs run m1, m3, m2 while the track runs m1, m2, m3. A reward therefore has to be
        // found by milestone id; taking the pair at the milestone's index would give m2 the reward
        // of m3.
        std::vector<MilestoneRewardPair> pairs{{"m1", "r1"}, {"m3", "r3"}};
        if (!unlisted)
            pairs.emplace_back("m2", "r2");
        world.AddRecords<IEventSettingsData>(
            {std::make_shared<EventSettingsData>("halloween", "ev_content", "mg01_content", pairs, 3600)});
        settings = world.loader->LoadEntity<IEventSettings, IEventSettingsData>("halloween").Result();
        auto data = std::make_shared<CindervaleEventContentData>(
            "ev_content", std::vector<std::string>{"ev_s0"}, std::vector<CurrencyAmount>{}, "", "", "",
            std::vector<std::string>{}, std::vector<std::string>{"m1", "m2", "m3"}, std::vector<std::string>{});
        CindervaleEventContentParameters parameters =
            TestSupport::EventContentParameters(world, data, withSettings ? settings : nullptr);
        // The event part gets the same saved object as the content part, seen through another
        // interface. Stage progress and milestone index thus live in one record; a separate object
        // here would split them.
        parameters.eventContentParameters.eventContentSavedData =
            std::dynamic_pointer_cast<IEventContentSavedData>(parameters.contentParameters.contentSavedData);
        // The order of these ids is the order of the track, and the saved milestone index counts
        // along it: 0 is m1, 1 is m2, 2 is m3.
        parameters.eventContentParameters.milestones =
            world.loader->LoadAllEntities<IMilestone, IMilestoneData>({"m1", "m2", "m3"}).Result();
        content = std::make_shared<CindervaleEventContent>(std::move(parameters));
        // Listening starts before Start runs, so the activation of the first milestone is counted
        // too.
        Brasswick::Core::Messenger::AddListener("ActiveEventMilestoneSet",
                                                Engine::MakeDelegate(this, &EventWorld::OnActivated));
    }
    // The delegate holds a raw pointer to this object, so it has to leave the static messenger
    // before the object goes.
    ~EventWorld() {
        Brasswick::Core::Messenger::RemoveListener("ActiveEventMilestoneSet",
                                                   Engine::MakeDelegate(this, &EventWorld::OnActivated));
    }
    void OnActivated() { ++activations; }
    // Brings the content to the point where m1 is active, which is the first of the counted
    // activations. The order matters: the record is set up by Initialize, then the stage begins,
    // then the event tells the content that the stage is ready. The begin is given a null stage.
    void Start() {
        content->Initialize();
        content->BeginStage(nullptr);
        world.events->Dispatch(world.events->Get<StageInitializedEvent>());
    }
    // Only the change event is sent; nothing here alters the amount in the wallet. The milestones
    // are thus tested on the reported gain alone. The id must be one of the three currencies added
    // above.
    void Gain(const std::string& currencyId, double amount) {
        std::shared_ptr<ICurrency> currency = world.wallet->GetCurrency(currencyId);
        auto changed = world.events->Get<CurrencyChangedEvent>();
        changed->Initialize(currency, 0, amount, amount);
        world.events->Dispatch(changed, currency);
    }
    std::string Active() const {
        return content->activeMilestone() ? content->activeMilestone()->instanceId() : "(none)";
    }
    // Reads the milestone from the entity cache and not from the content, so the progress of one
    // that is not active can be checked as well. The id has to be one of the loaded milestones,
    // since the result is used without a null test.
    double Progress(const std::string& id) {
        return world.entityCache->GetEntity<IMilestone>(id)->milestoneSavedData()->progress();
    }
    int32_t Index() const { return content->eventContentSavedData()->milestoneIndex(); }

    World& world;
    std::shared_ptr<IEventSettings> settings;
    std::shared_ptr<CindervaleEventContent> content;
    int activations = 0;
};

TEST(CindervaleEventContentTest, TheWholeSurplusStartsTheNextMilestoneWhateverItsCurrency) {
    World world;
    EventWorld scene(world);
    scene.Start();
    // 130 against the target of 100 completes m1 and leaves 30. That 30 counts for m2 although m2
    // collects gems and the gain was in gold.
    scene.Gain("gold", 130);
    EXPECT_EQ(scene.Index(), 1);
    EXPECT_EQ(scene.Active(), "m2");
    EXPECT_EQ(scene.Progress("m2"), 30);
    // 30 + 80 = 110 against 50: the surplus 60 completes nothing more than m2
    // and carries into m3.
    scene.Gain("gems", 80);
    EXPECT_EQ(scene.Index(), 2);
    EXPECT_EQ(scene.Active(), "m3");
    EXPECT_EQ(scene.Progress("m3"), 60);
    // 60 + 150 = 210 reaches the target of 200, and with no milestone after m3 the track is
    // complete.
    scene.Gain("wood", 150);
    EXPECT_TRUE(scene.content->AreMilestonesCompleted());
    // The last stays active for the views, but no longer counts.
    EXPECT_EQ(scene.Active(), "m3");
    const double finished = scene.Progress("m3");
    scene.Gain("wood", 500);
    EXPECT_EQ(scene.Progress("m3"), finished);
    // One activation each for m1, m2 and m3. Completing the last one and the later gain of 500 add
    // none.
    EXPECT_EQ(scene.activations, 3);

    // A stage begin on a finished track activates nothing and sends nothing.
    scene.content->EndStage();
    scene.content->BeginStage(nullptr);
    world.events->Dispatch(world.events->Get<StageInitializedEvent>());
    EXPECT_EQ(scene.Active(), "m3");
    EXPECT_EQ(scene.activations, 3);
}

TEST(CindervaleEventContentTest, ASurplusThatReachesTheNextTargetCompletesItInTheSameDispatch) {
    World world;
    EventWorld scene(world);
    scene.Start();
    // 100 + 50 + 10: m1 and m2 complete inside this one gain.
    scene.Gain("gold", 160);
    // 160 - 100 = 60 still reaches the 50 of m2, so the target has to be tested again after the
    // surplus is carried over. A single test per event would stop at index 1.
    EXPECT_EQ(scene.Index(), 2);
    EXPECT_EQ(scene.Active(), "m3");
    EXPECT_EQ(scene.Progress("m3"), 10);
}

TEST(CindervaleEventContentTest, AMilestoneTheSettingsDoNotListIsLoggedAndStaysActive) {
    World world;
    EventWorld scene(world, true);
    scene.Start();
    // 120 - 100 leaves m2 active with 20, which needs only the pair for m1.
    scene.Gain("gold", 120);
    ASSERT_EQ(scene.Active(), "m2");
    world.log->entries.clear();
    // 20 + 70 = 90 is past the target of 50, but the settings have no pair for m2, so the index
    // stays at 1 and m3 does not start.
    scene.Gain("gems", 70);
    EXPECT_EQ(scene.Index(), 1);
    EXPECT_EQ(scene.Active(), "m2");
    EXPECT_TRUE(world.log->Contains("Could not complete Milestone m2"));
}

TEST(CindervaleEventContentTest, WithoutEventSettingsTheTrackStaysAndSaysSoOnce) {
    World world;
    EventWorld scene(world, false, false);
    scene.Start();
    world.log->entries.clear();
    // 130 is past the target of m1, and the second gain comes while it is still past. Both reach
    // the content without settings, yet the error may appear only once.
    scene.Gain("gold", 130);
    scene.Gain("gold", 40);
    EXPECT_EQ(scene.Index(), 0);
    EXPECT_EQ(scene.Active(), "m1");
    EXPECT_EQ(world.log->Count("Error: [CindervaleEventContent][OnMilestoneProgress] The event world ev_content has "
                               "no event settings"),
              1u);
    // Lacking settings altogether is told apart from settings that leave out one milestone, so the
    // message of the previous test must not show up.
    EXPECT_FALSE(world.log->Contains("Could not complete Milestone"));
}

TEST(CindervaleContentTest, AStageBeginNamesTheContentAndTheDayOrInAnEventWorldTheEvent) {
    {
        World world;
        Kernel kernel;
        AddGamePools(world);
        auto data = std::make_shared<CindervaleContentData>(
            "mg01_content", std::vector<std::string>{"s0", "s1"}, std::vector<CurrencyAmount>{}, "", "", "",
            std::vector<std::string>{}, std::vector<std::string>{});
        std::shared_ptr<CindervaleContent> content = MakeContent<CindervaleContent>(world, data);
        content->Initialize();
        content->BeginStage(std::make_shared<StageStandIn>("s1"));
        EXPECT_EQ(kernel.analytics->properties, (std::vector<std::string>{"content_id=mg01_content", "stage_id=s1"}));
        content->EndStage();
    }
    // Settings without the server's information name no server event.
    struct Case {
        bool withSettings;
        std::vector<std::string> properties;
    };
    // The three keys are sent in the same order in both cases. Without settings the settings id is
    // sent empty and not left out.
    const Case cases[] = {
        {true, {"content_id=ev_content", "event_server_id=", "event_settings_id=halloween"}},
        {false, {"content_id=ev_content", "event_server_id=", "event_settings_id="}},
    };
    for (const Case& c : cases) {
        World world;
        Kernel kernel;
        EventWorld scene(world, false, c.withSettings);
        scene.Start();
        EXPECT_EQ(kernel.analytics->properties, c.properties) << "with settings " << c.withSettings;
        scene.content->EndStage();
    }
}

TEST(CindervaleEventContentTest, AnEventWorldsRecordIsKeyedByTheWorldAndTheEvent) {
    World world;
    auto manager = std::make_shared<CindervaleSavedDataManager>(world.container, nullptr);
    manager->Load({});
    // The prefix pairs a world id with an event id. The saved id below is made of both, followed
    // by the record's own id: "ev_content", "halloween" and again "ev_content".
    manager->SetSaveKeyPrefix("ev_content", "halloween");
    auto data = std::make_shared<CindervaleEventContentData>(
        "ev_content", std::vector<std::string>{"ev_s0"}, std::vector<CurrencyAmount>{}, "", "", "",
        std::vector<std::string>{}, std::vector<std::string>{}, std::vector<std::string>{});
    auto record = std::dynamic_pointer_cast<CindervaleEventContentSavedData>(
        manager->GetSavedData<IContentSavedData>(data->id(), data));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->savedId(), "ev_content_halloween_ev_content");
    // The main world's content record keeps its bare id.
    auto mainData = std::make_shared<CindervaleContentData>("mg01_content", std::vector<std::string>{"s0"},
                                                            std::vector<CurrencyAmount>{}, "", "", "",
                                                            std::vector<std::string>{}, std::vector<std::string>{});
    // The prefix was set for "ev_content" only, so a record of another world is looked up under
    // its data id alone.
    auto mainRecord = std::dynamic_pointer_cast<CindervaleContentSavedData>(
        manager->GetSavedData<IContentSavedData>(mainData->id(), mainData));
    ASSERT_NE(mainRecord, nullptr);
    EXPECT_EQ(mainRecord->savedId(), "mg01_content");
    manager->Cleanup();
}

TEST(CindervaleEventContentTest, AnEventWorldNamesTheCurrencyAssetOfItsEvent) {
    World world;
    EventWorld scene(world);
    // The scene's settings are the framework's: no asset of their own.
    EXPECT_EQ(scene.content->currencyAssetName(), "");
    // The cast checks that code holding only the content's base type can reach the asset name
    // through this interface.
    const auto* named = dynamic_cast<const ::Cindervale::ICurrencyAssetContent*>(scene.content.get());
    EXPECT_NE(named, nullptr);
}

TEST(CindervaleEventContentServiceTest, SettingsAreKeptBySettingsIdAcrossContentClears) {
    World world;
    EventWorld scene(world);
    auto projection = std::make_shared<RateProjectionService>();
    auto service = std::make_shared<CindervaleEventContentService>(world.events, world.entityCache, world.loader,
                                                                   projection, world.timerService, world.engineEvents);
    service->Load({});
    service->RegisterEventSettings(scene.settings);
    EXPECT_EQ(service->GetEventSettings("halloween"), scene.settings);
    // Setting and clearing a content must leave the registered settings alone. The lookup
    // afterwards has to return the very same object, not an equal copy.
    world.SetContent("mg01_content");
    world.ClearContent();
    EXPECT_EQ(service->GetEventSettings("halloween"), scene.settings);
    world.log->entries.clear();
    // An unknown id gives null and a log entry. The log was emptied just before, so the entry can
    // only come from this call.
    EXPECT_EQ(service->GetEventSettings("x"), nullptr);
    EXPECT_TRUE(world.log->Contains("Could not find EventSettings for x"));
    service->Cleanup();
}

} // namespace

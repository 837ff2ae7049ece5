// The cut-scene service: containers picked by content, stage and variant; triggers tracked,
// queued and started one at a time; tutorial steps in the user record; promotion graphs;
// and the end of a cut-scene, on the stepped clock with doubles for the world around it.
#include "cutscenes/ActivationConditions.h"
#include "cutscenes/NISService.h"
#include "device/AnalyticsService.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/core/Runtime.h"
#include "game/cutscenes/CindervaleNISActorInstance.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "idle/DependencyContainer.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiContainer.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/game/cutscenes/CutsceneDoubles.h"
#include "tests/cutscenes/CutsceneWorld.h"

#include <gtest/gtest.h>

using namespace Brasswick::Core;
using Cindervale::FTUEType;
using Cindervale::NISService;
using MessageId = MessageConstants::eMessageConstant;
using Trigger = NISActivationDataContainerData::ActivationDataTrigger;

namespace {

// Holds its state until the test ends the cut-scene.
class Hold : public Engine::ActionTask {};
// The graph JSON below names its task by the string "Hold", so that string and the class name must
// change together.
ENGINE_GRAPH_TASK(Hold);

// The name is pasted into the JSON without escaping, so it must not contain quotes or backslashes.
// Tests read it back through DisplayName() to tell which graph the owner holds.
std::shared_ptr<const Engine::StateMachineGraph> HoldGraph(const std::string& name) {
    return Engine::StateMachineGraph::FromJson(
        Engine::Json::Value::parse(R"({"type": "StateMachineGraph", "fields": {"name": ")" + name +
                                   R"(", "states": [{"name": "Run", "actions": [{"task": "Hold"}]}]}})"),
        name);
}

// The single state has no actions, so nothing holds the graph and it runs out by itself within a
// frame.
std::shared_ptr<const Engine::StateMachineGraph> EmptyGraph(const std::string& name) {
    return Engine::StateMachineGraph::FromJson(
        Engine::Json::Value::parse(R"({"type": "StateMachineGraph", "fields": {"name": ")" + name +
                                   R"(", "states": [{"name": "Only"}]}})"),
        name);
}

// Each call makes a new asset, so two triggers waiting for the same message do not share a
// condition object.
Engine::AssetRef<Ticwork::PlotPoint::BasePlotPointActivationConditionDataAsset> OnMessage(MessageId message) {
    auto asset = std::make_shared<Ticwork::PlotPoint::MessageBroadcastActivationConditionDataAsset>();
    asset->_data.MessageConstant = message;
    asset->Name = "on_" + MessageConstants::Name(message);
    return {asset->Name, asset};
}

// The tests fill this by position, as in {"intro_v2", {}, step, "intro"}, so the order of the
// fields matters and a new one belongs at the end.
struct TriggerSetup {
    std::string name;
    std::vector<MessageId> messages;
    FTUEType::eType step = FTUEType::eType::None;
    // Unset and empty differ: unset overrides nothing, while "" overrides triggers whose name is
    // empty.
    std::optional<std::string> namedOverride;
    // False leaves the trigger without an activation object: it can still be tracked and queued,
    // but it cannot start.
    bool withGraph = true;
};

// The trigger and its graph share one name, so a test can check either Running() or the display
// name of the owner's graph.
Trigger MakeTrigger(const TriggerSetup& setup) {
    Trigger trigger;
    trigger.Name = setup.name;
    for (MessageId message : setup.messages) trigger.ConditionAssets.push_back(OnMessage(message));
    if (setup.withGraph) {
        // ActivationObject is optional and starts empty, so it has to be given a value before its
        // StateMachine can be assigned.
        trigger.ActivationObject = NISActivationDataContainerData::ActivationDataObject{};
        trigger.ActivationObject->StateMachine = {setup.name, HoldGraph(setup.name)};
    }
    trigger.FTUEStep = setup.step;
    trigger.NamedOverride = setup.namedOverride;
    return trigger;
}

// A stageId of std::nullopt makes a global container, whose triggers are tracked whatever stage is
// set.
std::shared_ptr<NISActivationDataContainerData> MakeContainer(std::optional<std::string> stageId,
                                                              const std::vector<TriggerSetup>& triggers) {
    auto container = std::make_shared<NISActivationDataContainerData>();
    container->StageId = std::move(stageId);
    for (const TriggerSetup& setup : triggers) container->Activators.push_back(MakeTrigger(setup));
    return container;
}

class NISServiceTest : public ::testing::Test {
protected:
    // The order matters: the bindings and the framework's contents must be in place before the
    // service, added by hand at the end, has its dependencies resolved.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        archive = container->Bind<InMemoryAssetBundleService>(true);
        users = container->Bind<Cindervale::CindervaleUserService>(false, true);
        // The user service is given this store so that tests can count saves through
        // store->Writes().
        users->SetBackendClientService(store);
        users->CreateDataObject();
        gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplayTemplate->AddComponent<CutsceneTest::FakeGameplay>();
        // The pointer kept is the one the binding returns, not the template's component, so state
        // and calls are read from the object the service works with.
        gameplay = container->BindFromTemplate(gameplayTemplate->GetComponent<CutsceneTest::FakeGameplay>(), nullptr,
                                               false, true);
        ticwork = container->BindFromNewObject<Cindervale::TicworkService>();
        framework->Bind<Ticwork::IEventManager>(bus);
        // The fixture keeps its own pointer to the content, which lets a test change the id, event
        // or day after the framework has been handed over.
        framework->Bind<Ticwork::IContent>(content);
        ticwork->InitializeContent(framework);

        auto* nisObject = Engine::GameObject::Create("NIS");
        owner = nisObject->AddComponent<Engine::StateMachineOwner>();
        nis = nisObject->AddComponent<NISService>();
        nis->StateMachineOwner = Engine::Ref<Engine::StateMachineOwner>(owner);
        DiContainer::ResolveDependencies(nis, false);
    }
    // Messenger and Runtime are reached through static calls and outlive the fixture, so listeners
    // or objects left here would leak into the next test.
    void TearDown() override {
        Messenger::Cleanup();
        Engine::Runtime::Instance().Shutdown();
    }

    // Loads the archive's containers, then sets the stage.
    void Load(const std::string& stageId) {
        // Containers are read during this call, so tests must Add() them and set the content and
        // event ids first. A failed ASSERT leaves only Load(), not the calling test, and the stage
        // then stays unset.
        auto build = nis->InitializeTicwork(framework);
        ASSERT_TRUE(build.IsCompletedSuccessfully());
        SetStage(stageId);
    }
    // Setting a stage tracks its triggers anew, even if the id is the same as before. The
    // step-per-event test relies on this to arm a used trigger again.
    void SetStage(const std::string& stageId) {
        stage = std::make_shared<CutsceneTest::FakeStage>(stageId);
        nis->SetStage(stage);
    }
    // Tests that add several containers pass a different name for each, since the default would
    // give them all the same one.
    void Add(const std::shared_ptr<NISActivationDataContainerData>& c, const std::string& name = "container") {
        archive->AddAsset(NISService::ActivationBundle, name, c);
    }
    // Runs one frame and the service's tick.
    void Tick() {
        // The frame comes before the service's tick, so a trigger started by this call gets its
        // first full frame in the next one.
        Engine::Runtime::Instance().Step(100);
        nis->Tick();
    }
    std::string Running() const {
        // IsActive() is also true while triggers merely wait in the queue, so the owner must be
        // running as well before a graph without a trigger is reported. An unnamed trigger would
        // read the same as nothing running.
        if (nis->activeActivator()) return nis->activeActivator()->Name;
        // A graph started without a trigger (the last one keeps running after its cut-scene ended).
        return std::string(nis->IsActive() && owner->isRunning() ? "(no trigger)" : "");
    }
    std::shared_ptr<Cindervale::DragonUserData> User() const { return users->DragonUserData(); }

    TestSupport::LogLines log;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<InMemoryAssetBundleService> archive;
    std::shared_ptr<InMemoryUserDataStore> store = std::make_shared<InMemoryUserDataStore>();
    std::shared_ptr<Cindervale::CindervaleUserService> users;
    // The fixture owns the detached template and so keeps it alive for the whole test.
    std::unique_ptr<Engine::GameObject> gameplayTemplate;
    CutsceneTest::FakeGameplay* gameplay = nullptr;
    Cindervale::TicworkService* ticwork = nullptr;
    std::shared_ptr<Ticwork::DependencyContainer> framework = std::make_shared<Ticwork::DependencyContainer>();
    std::shared_ptr<CutsceneTest::FakeEventManager> bus = std::make_shared<CutsceneTest::FakeEventManager>();
    std::shared_ptr<CutsceneTest::FakeContent> content = std::make_shared<CutsceneTest::FakeContent>("main");
    std::shared_ptr<CutsceneTest::FakeStage> stage;
    Engine::StateMachineOwner* owner = nullptr;
    NISService* nis = nullptr;
};

TEST_F(NISServiceTest, TwoQueuedTriggersStartInThatTickAndAfterTheFirstEnded) {
    // Both triggers wait for the same message, so one broadcast completes both, and they queue in
    // the container's order.
    Add(MakeContainer("day1", {{"first", {MessageId::HideAllDragons}}, {"second", {MessageId::HideAllDragons}}}));
    Load("day1");
    ASSERT_EQ(nis->trackedActivators().size(), 2u);
    Messenger::Broadcast(MessageId::HideAllDragons);
    EXPECT_EQ(nis->triggerQueue().size(), 2u);
    // A completed trigger moves from the tracked list to the queue and is not held in both.
    EXPECT_TRUE(nis->trackedActivators().empty());

    Tick();
    EXPECT_EQ(Running(), "first");
    EXPECT_EQ(owner->graph()->DisplayName(), "first");
    // The gameplay state is 7 while a cut-scene runs and 2 once it has ended. Scrolling is blocked
    // for the same span.
    EXPECT_EQ(gameplay->state, 7);
    EXPECT_FALSE(gameplay->allowScroll);
    // Further ticks must leave the running cut-scene alone although another trigger is ready.
    Tick();
    Tick();
    EXPECT_EQ(Running(), "first");

    // Ending frees the service but does not start the next trigger itself. That happens in the
    // following tick.
    nis->ActivateNIS(false);
    EXPECT_EQ(gameplay->state, 2);
    EXPECT_TRUE(nis->IsActive()); // the second still waits
    Tick();
    EXPECT_EQ(Running(), "second");
    EXPECT_TRUE(nis->triggerQueue().empty());
}

TEST_F(NISServiceTest, WithTriggersHeldBackTheQueueFillsAndTheServiceReportsActive) {
    Add(MakeContainer("day1", {{"a", {MessageId::HideAllDragons}}, {"b", {MessageId::ForceSetStage}}}));
    Load("day1");
    // The flag holds back only the start. Conditions are still met and triggers still queue, as
    // the two broadcasts show.
    nis->AllowTriggerNIS = false;
    EXPECT_FALSE(nis->IsActive());
    Messenger::Broadcast(MessageId::HideAllDragons);
    Messenger::Broadcast(MessageId::ForceSetStage);
    Tick();
    Tick();
    EXPECT_EQ(nis->triggerQueue().size(), 2u);
    // Waiting triggers alone make the service active, although nothing runs yet.
    EXPECT_TRUE(nis->IsActive());
    EXPECT_EQ(Running(), "");
    nis->AllowTriggerNIS = true;
    Tick();
    EXPECT_EQ(Running(), "a");
}

TEST_F(NISServiceTest, ATriggerNeedsAllItsConditionsInAnyOrderAndEachReportsOnce) {
    Add(MakeContainer("day1", {{"both", {MessageId::HideAllDragons, MessageId::ForceSetStage}}}));
    Load("day1");
    Messenger::Broadcast(MessageId::ForceSetStage);
    // The repeat must not stand in for the missing condition. The first broadcast removed
    // ForceSetStage from the two conditions, so one remains and the trigger stays tracked.
    Messenger::Broadcast(MessageId::ForceSetStage);
    EXPECT_TRUE(nis->triggerQueue().empty());
    ASSERT_EQ(nis->trackedActivators().size(), 1u);
    EXPECT_EQ(nis->trackedActivators()[0]->Conditions.size(), 1u);
    // A condition that has been met also stops listening, which is why the repeated message had no
    // one to reach.
    EXPECT_EQ(Messenger::ListenerCount(MessageConstants::Name(MessageId::ForceSetStage)), 0);
    Messenger::Broadcast(MessageId::HideAllDragons);
    EXPECT_EQ(nis->triggerQueue().size(), 1u);
}

TEST_F(NISServiceTest, CompletedStepsAreNotTrackedAndOneCompletedWhileQueuedIsDroppedUnsaved) {
    const auto done = static_cast<FTUEType::eType>(3);
    const auto later = static_cast<FTUEType::eType>(4);
    User()->CompletedFTUESteps.push_back(done);
    // Both steps listen to the same message, so if the completed one were tracked, the broadcast
    // below would queue it too.
    Add(MakeContainer("day1", {{"done", {MessageId::HideAllDragons}, done}, {"later", {MessageId::HideAllDragons}, later}}));
    Load("day1");
    ASSERT_EQ(nis->trackedActivators().size(), 1u);
    EXPECT_EQ(nis->trackedActivators()[0]->Activator->Name, "later");

    Messenger::Broadcast(MessageId::HideAllDragons);
    // The step is completed between queueing and starting, so the check made while tracking cannot
    // catch it. Only a second check at the start can.
    User()->CompletedFTUESteps.push_back(later);
    // The count is taken just before the tick, so the comparison covers only what dropping the
    // trigger does.
    const std::size_t writes = store->Writes().size();
    Tick();
    EXPECT_EQ(Running(), "");
    EXPECT_TRUE(nis->triggerQueue().empty());
    EXPECT_EQ(store->Writes().size(), writes);
}

TEST_F(NISServiceTest, AStartedStepIsRecordedAndTheRecordIsSavedAlsoWithoutAStep) {
    const auto step = static_cast<FTUEType::eType>(5);
    Add(MakeContainer("day1", {{"plain", {MessageId::HideAllDragons}}, {"stepped", {MessageId::ForceSetStage}, step}}));
    Load("day1");
    // Loading may write as well, so the count is taken afterwards and the test looks at the
    // difference.
    std::size_t writes = store->Writes().size();
    Messenger::Broadcast(MessageId::HideAllDragons);
    Tick();
    EXPECT_EQ(Running(), "plain");
    // Starting saves the record exactly once, even when the trigger carries no step and
    // ActiveFTUEStep stays None.
    EXPECT_EQ(store->Writes().size(), writes + 1);
    EXPECT_EQ(User()->ActiveFTUEStep, FTUEType::eType::None);
    nis->ActivateNIS(false);

    writes = store->Writes().size();
    Messenger::Broadcast(MessageId::ForceSetStage);
    Tick();
    EXPECT_EQ(Running(), "stepped");
    EXPECT_EQ(User()->ActiveFTUEStep, step);
    EXPECT_EQ(store->Writes().size(), writes + 1);
}

TEST_F(NISServiceTest, StepNinetySevenPlaysOncePerEventAndOnceInAllOutsideEvents) {
    // This step is judged by the ids in EventFTUEsShown, and the empty id stands for play outside
    // events. The run goes: spring plays, spring again does not, autumn plays, no event plays
    // once, then no longer.
    Add(MakeContainer("day1", {{"event_intro", {MessageId::HideAllDragons}, FTUEType::eType::tag_096}}));
    auto playOnce = [&]() {
        // The previous run used up the trigger, so the stage is set again to track it before the
        // message is sent.
        SetStage("day1");
        Messenger::Broadcast(MessageId::HideAllDragons);
        Tick();
        // The name is copied before the cut-scene is ended, because ending it clears the active
        // trigger.
        const std::string started = Running();
        if (!started.empty()) nis->ActivateNIS(false);
        return started;
    };
    content->eventId = "spring";
    Load("day1");
    Messenger::Broadcast(MessageId::HideAllDragons);
    Tick();
    EXPECT_EQ(Running(), "event_intro");
    nis->ActivateNIS(false);
    EXPECT_EQ(playOnce(), "");
    content->eventId = "autumn";
    EXPECT_EQ(playOnce(), "event_intro");
    content->eventId = "";
    EXPECT_EQ(playOnce(), "event_intro");
    EXPECT_EQ(playOnce(), "");
    EXPECT_EQ(User()->EventFTUEsShown, (std::vector<std::string>{"spring", "autumn", ""}));
}

// The name becomes part of the test's name in GoogleTest, so it must be unique and use only
// letters, digits and underscores.
struct OverrideCase {
    const char* name;
    std::vector<TriggerSetup> thisStage;
    std::vector<TriggerSetup> otherStage;
    std::vector<TriggerSetup> global;
    // The names expected, in tracking order: the stage's own triggers first, then the global ones.
    std::vector<std::string> tracked;
};

class OverrideCases : public NISServiceTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverrideCases, NamedOverridesSuppressTriggersOfThatName) {
    const OverrideCase& c = GetParam();
    Add(MakeContainer("day1", c.thisStage), "this");
    // This stage is not set in the test, yet its overrides count, while its own triggers must not
    // appear among the tracked ones.
    Add(MakeContainer("day2", c.otherStage), "other");
    Add(MakeContainer(std::nullopt, c.global), "global");
    Load("day1");
    // The triggers have no conditions, so no message can queue them and they can all be read from
    // the tracked list after loading.
    std::vector<std::string> names;
    for (const auto& tracked : nis->trackedActivators()) names.push_back(tracked->Activator->Name);
    EXPECT_EQ(names, c.tracked);
}

// In the first case day2's "intro_v2" overrides "intro", so of "intro" and "shop" only "shop" is
// left. The last two cases differ only in the override: unset keeps the unnamed trigger, ""
// removes it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverrideCases,
    ::testing::Values(
        OverrideCase{"AnotherStagesContainerSuppresses",
                     {{"intro", {}}, {"shop", {}}},
                     {{"intro_v2", {}, FTUEType::eType::None, "intro"}},
                     {},
                     {"shop"}},
        OverrideCase{"AGlobalContainerSuppressesAndItsOverridingTriggerIsTracked",
                     {{"intro", {}}},
                     {},
                     {{"intro_v2", {}, FTUEType::eType::None, "intro"}},
                     {"intro_v2"}},
        OverrideCase{"NoOverrideIsNotTheEmptyName",
                     {{"", {}}, {"intro", {}}},
                     {{"other", {}}},
                     {},
                     {"", "intro"}},
        OverrideCase{"AnEmptyOverrideSuppressesTheUnnamed",
                     {{"", {}}, {"intro", {}}},
                     {{"other", {}, FTUEType::eType::None, ""}},
                     {},
                     {"intro"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NISServiceTest, APromotionGraphStartsOnlyInATickThatStartedNoTrigger) {
    // The second trigger has no graph. It can reach the head of the queue but cannot start, which
    // is what lets the promotion through later.
    Add(MakeContainer("day1", {{"first", {MessageId::HideAllDragons}},
                               {"broken", {MessageId::ForceSetStage}, FTUEType::eType::None, std::nullopt, false}}));
    Load("day1");
    Messenger::Broadcast(MessageId::HideAllDragons);
    Tick();
    ASSERT_EQ(Running(), "first");
    // The promotion is only queued here. It must not replace "first", which is still running in
    // the next tick.
    nis->ActivatePromoNIS(HoldGraph("promo"));
    Messenger::Broadcast(MessageId::ForceSetStage);
    Tick();
    EXPECT_EQ(owner->graph()->DisplayName(), "first");
    nis->ActivateNIS(false);
    // The queued trigger has no graph: it does not start, so the promotion does in the same tick.
    Tick();
    EXPECT_EQ(log.Count("NIS activation object broken has no NIS state machine"), 1u);
    EXPECT_EQ(Running(), "(no trigger)");
    EXPECT_EQ(owner->graph()->DisplayName(), "promo");
    EXPECT_EQ(nis->promoQueueSize(), 0u);
}

TEST_F(NISServiceTest, AQueuedTriggerGoesBeforeAQueuedPromotion) {
    Add(MakeContainer("day1", {{"first", {MessageId::HideAllDragons}}}));
    Load("day1");
    nis->ActivatePromoNIS(HoldGraph("promo"));
    // With triggers held back, the tick below must leave the promotion waiting too. Otherwise it
    // would already be running when "first" is allowed to start.
    nis->AllowTriggerNIS = false;
    Messenger::Broadcast(MessageId::HideAllDragons);
    Tick();
    nis->AllowTriggerNIS = true;
    Tick();
    EXPECT_EQ(Running(), "first");
    nis->ActivateNIS(false);
    Tick();
    EXPECT_EQ(owner->graph()->DisplayName(), "promo");
}

TEST_F(NISServiceTest, TheStartAndEndHooksReachTheGamesAnalytics) {
    container->Bind<Brasswick::Core::CindervaleAnalyticsService>(true, true);
    // SetUp resolved the service before analytics was bound, so it has to be resolved again to
    // receive it.
    DiContainer::ResolveDependencies(nis, false);
    // The SDK object is shared between tests, so recorded events are cleared here and again at the
    // end. The reset here also covers an earlier test that stopped at a failed ASSERT.
    Engine::AnalyticsSdk::Active().Reset();
    Engine::AnalyticsSdk::Active().StartSession({}, "player");
    // The day index is what the events report as "stage":3.
    content->dayIndex = 3;
    auto triggers = MakeContainer("day1", {{"hooked", {MessageId::HideAllDragons}}, {"silent", {MessageId::ForceSetStage}}});
    triggers->Activators[0].StartAnalyticsHookId = "intro_begin";
    triggers->Activators[0].EndAnalyticsHookId = "intro_end";
    // The start hook is empty and the end hook is left unset, so one trigger covers both ways of
    // having no hook.
    triggers->Activators[1].StartAnalyticsHookId = "";
    Add(triggers);
    Load("day1");
    auto steps = []() {
        std::vector<std::string> seen;
        // Only the tutorial events are kept, so others do not disturb the counts. They are
        // compared as dumped text, which makes key order and spacing part of the check.
        for (const auto& event : Engine::AnalyticsSdk::Active().Recorded())
            if (event.event == "tutorial_steps") seen.push_back(event.params.dump());
        return seen;
    };

    Messenger::Broadcast(MessageId::HideAllDragons);
    Tick();
    ASSERT_EQ(Running(), "hooked");
    EXPECT_EQ(steps(), std::vector<std::string>{R"({"stage":3,"stepId":"intro_begin"})"});
    nis->ActivateNIS(false);
    EXPECT_EQ(steps(), (std::vector<std::string>{R"({"stage":3,"stepId":"intro_begin"})",
                                                 R"({"stage":3,"stepId":"intro_end"})"}));

    // Empty or absent hook ids report nothing.
    Messenger::Broadcast(MessageId::ForceSetStage);
    Tick();
    ASSERT_EQ(Running(), "silent");
    nis->ActivateNIS(false);
    EXPECT_EQ(steps().size(), 2u);
    Engine::AnalyticsSdk::Active().Reset();
}

TEST_F(NISServiceTest, EndingWithNothingRunningStillShutsDownAndReturnsToActive) {
    auto* actorObject = Engine::GameObject::Create("king");
    auto* actor = actorObject->AddComponent<Cindervale::CindervaleNISActorInstance>();
    nis->CheckAddActor(actor);
    auto* created = Engine::GameObject::Create("Prop");
    nis->RegisterInstantiated(created);
    // The same object is registered twice on purpose: it must be counted, and later destroyed,
    // once.
    nis->RegisterInstantiated(created);
    EXPECT_EQ(nis->instantiatedCount(), 1u);
    EXPECT_EQ(nis->GetNamedActor("king"), actor);
    nis->SkipActiveNIS = true;

    // No cut-scene was started, but the end must still clear actors and created objects and reset
    // the skip flag.
    nis->ActivateNIS(false);
    // One frame is run before the objects are looked up, which gives a destruction put off to the
    // frame's end time to happen.
    Engine::Runtime::Instance().Step(100);
    EXPECT_EQ(gameplay->state, 2);
    EXPECT_TRUE(gameplay->allowScroll);
    EXPECT_EQ(nis->GetNamedActor("king"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("king"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("Prop"), nullptr);
    EXPECT_FALSE(nis->SkipActiveNIS);
    // The whole list is compared, so adding, dropping or reordering a call in the end sequence
    // fails here.
    EXPECT_EQ(gameplay->calls, (std::vector<std::string>{"state Active", "reset speed", "end camera",
                                                         "show commanders", "scroll on"}));
}

TEST_F(NISServiceTest, DragonActorsAreUpdatedEveryTickAndDestroyedWithTheCutscene) {
    auto* dragonObject = Engine::GameObject::Create("ember");
    auto* dragon = dragonObject->AddComponent<CutsceneTest::CutsceneDragon>();
    // The dragon component is already on the object when the actor is handed over, so the service
    // can find it and count the actor as a dragon.
    nis->CheckAddActor(dragonObject->AddComponent<Cindervale::CindervaleNISActorInstance>());
    EXPECT_EQ(nis->spawnedDragonCount(), 1u);
    // The service's own Tick() is called without stepping a frame, so the two updates counted come
    // from the service and not from the engine.
    nis->Tick();
    nis->Tick();
    EXPECT_EQ(dragon->updates, 2);
    nis->ActivateNIS(false);
    Engine::Runtime::Instance().Step(100);
    EXPECT_EQ(nis->spawnedDragonCount(), 0u);
    EXPECT_EQ(Engine::GameObject::Find("ember"), nullptr);
    nis->Tick(); // nothing left to update
}

TEST_F(NISServiceTest, AGraphThatEndsWithoutEndingItsCutsceneIsLoggedAndEnded) {
    int completions = 0;
    nis->OnNisComplete = [&] { ++completions; };
    // Started directly, without the queue and with no trigger, so the end must also cope with a
    // null activator.
    nis->BeginStateMachine(EmptyGraph("forgetful"), nullptr);
    EXPECT_EQ(gameplay->state, 7);
    // No service tick is called here: the frame in which the graph runs out is enough to end the
    // cut-scene. Completion is reported once.
    Engine::Runtime::Instance().Step(100);
    EXPECT_FALSE(nis->IsActive());
    EXPECT_EQ(gameplay->state, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(log.Count("ended without ending its cut-scene"), 1u);
}

TEST_F(NISServiceTest, ASecondContainerForAStageIsSkippedAndTheLoadGoesOn) {
    auto first = MakeContainer("day1", {{"kept", {}}});
    auto second = MakeContainer("day1", {{"dropped", {}}});
    // A stage id of white space counts as blank, so this container is global rather than tied to a
    // stage called "  ".
    auto global = MakeContainer("  ", {{"everywhere", {}}});
    Add(first, "first");
    Add(second, "second");
    Add(global, "global");
    Load("day1");
    EXPECT_EQ(log.Count("is a second container for stage [day1] and is skipped"), 1u);
    ASSERT_EQ(nis->stageActivators().count("day1"), 1u);
    // The pointers are compared, so this shows that the first container was kept whole and not
    // merged with the second.
    EXPECT_EQ(nis->stageActivators().at("day1"), first);
    ASSERT_EQ(nis->globalActivators().size(), 1u);
    std::vector<std::string> names;
    for (const auto& tracked : nis->trackedActivators()) names.push_back(tracked->Activator->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "everywhere"}));
}

TEST_F(NISServiceTest, AStageWithoutAContainerWarnsAndStillTracksTheGlobalOnes) {
    Add(MakeContainer(std::nullopt, {{"everywhere", {}}}));
    Load("day9");
    EXPECT_EQ(log.Count("No NIS Activator data found for stage day9"), 1u);
    EXPECT_EQ(nis->trackedActivators().size(), 1u);
    // Clearing drops the global containers as well, so setting the same stage again finds nothing
    // to track.
    nis->ClearContent();
    SetStage("day9");
    EXPECT_TRUE(nis->trackedActivators().empty());
}

TEST_F(NISServiceTest, DiscardingGoalTriggersKeepsTheOthers) {
    auto container = MakeContainer("day1", {{"goal", {}}, {"message", {MessageId::HideAllDragons}}});
    auto goal = std::make_shared<Ticwork::PlotPoint::GoalClaimedActivationConditionDataAsset>();
    goal->_data._goalId = "goal_a";
    // The condition is added before the container is loaded, as tracking builds a trigger's
    // conditions from these assets.
    container->Activators[0].ConditionAssets.push_back({"goal", goal});
    Add(container);
    Load("day1");
    ASSERT_EQ(nis->trackedActivators().size(), 2u);
    nis->DiscardAllGoalNISTriggers();
    ASSERT_EQ(nis->trackedActivators().size(), 1u);
    EXPECT_EQ(nis->trackedActivators()[0]->Activator->Name, "message");
}

TEST_F(NISServiceTest, ForcingAStepQueuesTheFirstTrackedTriggerOfThatStep) {
    const auto step = static_cast<FTUEType::eType>(8);
    Add(MakeContainer("day1", {{"a", {MessageId::HideAllDragons}, step}, {"b", {MessageId::HideAllDragons}, step}}));
    Load("day1");
    // No tracked trigger has this step, so the call must leave the queue empty.
    nis->ForceTriggerFromFTUEStep(static_cast<FTUEType::eType>(9));
    EXPECT_TRUE(nis->triggerQueue().empty());
    nis->ForceTriggerFromFTUEStep(step);
    ASSERT_EQ(nis->triggerQueue().size(), 1u);
    // Both triggers share the step, but only the first is taken. It is queued without its message,
    // and "b" stays tracked.
    EXPECT_EQ(nis->triggerQueue().front()->Name, "a");
    EXPECT_EQ(nis->trackedActivators().size(), 1u);
    // Its conditions were cleaned up: the message now reaches only "b".
    Messenger::Broadcast(MessageId::HideAllDragons);
    EXPECT_EQ(nis->triggerQueue().size(), 2u);
}

// The cases below fill this by position. The first two ids can be unset, which the cases keep
// apart from empty or blank.
struct ContainerCase {
    const char* name;
    std::optional<std::string> contentId;
    std::optional<std::string> eventSettingsId;
    std::string abTest;
    std::optional<std::vector<std::string>> excluded;
    std::string currentContent;
    std::string currentEvent;
    bool taken;
};

class ContainerCases : public NISServiceTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(ContainerCases, AreTakenForTheirContentEventAndVariant) {
    const ContainerCase& c = GetParam();
    auto container = MakeContainer("day1", {{"t", {}}});
    container->ContentId = c.contentId;
    container->EventSettingsId = c.eventSettingsId;
    container->ABTestId = c.abTest;
    container->ABExcludeTestIDs = c.excluded;
    Add(container);
    // The current content and event are set before Load(), because a container is accepted or
    // refused while it is loaded.
    content->id = c.currentContent;
    content->eventId = c.currentEvent;
    Load("day1");
    EXPECT_EQ(nis->stageActivators().count("day1"), c.taken ? 1u : 0u);
}

// Blank ids follow different rules: a content id of " \t" matches any content, but an event id of
// " " matches no event, and only an empty or unset one is unrestricted. The service passes over a
// container that names a variant and does not look at exclusions.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContainerCases,
    ::testing::Values(ContainerCase{"AnyContent", std::nullopt, std::nullopt, "", std::nullopt, "main", "", true},
                      ContainerCase{"ThisContent", "main", std::nullopt, "", std::nullopt, "main", "", true},
                      ContainerCase{"OtherContent", "other", std::nullopt, "", std::nullopt, "main", "", false},
                      ContainerCase{"WhiteSpaceContentIsBlank", " \t", std::nullopt, "", std::nullopt, "main", "", true},
                      ContainerCase{"EventContainerOutsideEvents", std::nullopt, "spring", "", std::nullopt, "main", "", false},
                      ContainerCase{"EventContainerInItsEvent", std::nullopt, "spring", "", std::nullopt, "ev", "spring", true},
                      ContainerCase{"WhiteSpaceEventMatchesNothing", std::nullopt, " ", "", std::nullopt, "main", "", false},
                      ContainerCase{"EmptyEventIsUnrestricted", std::nullopt, "", "", std::nullopt, "ev", "spring", true},
                      ContainerCase{"NamedVariantNeverLoads", std::nullopt, std::nullopt, "B", std::nullopt, "main", "", false},
                      ContainerCase{"ExclusionsAreNotConsulted", std::nullopt, std::nullopt, "",
                                    std::vector<std::string>{"B"}, "main", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NISServiceTest, TheServiceTemplateRunsItsGraphsOnItsOwnOwner) {
    // The template is read from the data folder of the source tree, so this test checks the real
    // prefab and not the service built in SetUp.
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    Engine::GameObject* copy = Engine::Template::Instantiate("Prefabs/Services/NISServiceTemplate");
    // The cache is cleared at once so that this template does not stay behind for later tests. The
    // copy must work without it.
    Engine::Template::ClearCache();
    ASSERT_NE(copy, nullptr);
    auto* service = copy->GetComponent<NISService>();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->StateMachineOwner);
    // The owner sits on a child of the copy. A reference still pointing into the template would
    // fail this check.
    EXPECT_EQ(service->StateMachineOwner->gameObject()->transform()->parent(), copy->transform());
    // Only bit 10 is set, so the mask equals 1024.
    EXPECT_EQ(service->NISLayerMask, 1 << 10);
    service->BeginStateMachine(HoldGraph("intro"), nullptr);
    EXPECT_EQ(service->StateMachineOwner->graph()->DisplayName(), "intro");
}

// These are plain data rules, so the test runs without the fixture, the clock or any service.
TEST(ActivationContainerTest, VariantRules) {
    Brasswick::Activation::ActivationDataContainerData data;
    EXPECT_TRUE(data.IsCorrectVariant(""));
    EXPECT_TRUE(data.IsCorrectVariant("B"));
    // With no test id set, exclusions alone decide: "B" is refused and any variant not listed,
    // such as "C", is accepted.
    data.ABExcludeTestIDs = std::vector<std::string>{"B"};
    EXPECT_FALSE(data.IsCorrectVariant("B"));
    EXPECT_TRUE(data.IsCorrectVariant("C"));
    // Once a test id is set, only that variant matches. Having no variant ("") is refused just as
    // "D" is.
    data.ABTestId = "C";
    EXPECT_FALSE(data.IsCorrectVariant(""));
    EXPECT_TRUE(data.IsCorrectVariant("C"));
    EXPECT_FALSE(data.IsCorrectVariant("D"));

    NISActivationDataContainerData container;
    EXPECT_TRUE(container.Activators.empty());
    EXPECT_TRUE(container.ABTestId.empty());
    container.AddNIS();
    ASSERT_EQ(container.Activators.size(), 1u);
    EXPECT_EQ(container.Activators[0].Name, "");
    EXPECT_EQ(container.Activators[0].FTUEStep, FTUEType::eType::None);
    // The override must be unset rather than empty, since an empty one would suppress unnamed
    // triggers, and a new trigger is itself unnamed.
    EXPECT_FALSE(container.Activators[0].NamedOverride.has_value());
    // AddNIS() supplies the activation object, unlike a plainly constructed trigger, where it
    // starts empty.
    EXPECT_TRUE(container.Activators[0].ActivationObject.has_value());
}

} // namespace

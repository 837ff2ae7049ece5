// The game's main object and its bridge service on the stepped runtime: the
// first start-up from the asset archives "global" and "mg01_content", the
// timing tree of its steps, a pending day advance, stage advances, content
// switches, reward grants and the main object's destruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "reference/CanvasUI.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EventManager.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/TicworkLog.h"
#include "kernel/Benchmarker.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "progression/rewards/RewardEvents.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

namespace {

using namespace Cindervale;
using Brasswick::Core::Benchmarker;
using Brasswick::Core::DiContainer;
using Brasswick::Core::InMemoryAssetBundleService;
using Brasswick::Core::InMemoryUserDataStore;
using KernelServicesTest::LogRecorder;
namespace fs = std::filesystem;

// The path is built from the source folder, so the working directory of the run does not matter. A
// file that cannot be opened gives an empty string and no error here.
std::string ReadDatabase(const std::string& name) {
    std::ifstream in(TestSupport::SourceDir() / "tests/idle/data/Resources/Databases" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The two-stage content of the framework tests under the game's content id.
std::shared_ptr<Ticwork::EntitiesDatabase> ContentDatabase() {
    // The search text must match the file to the space. If it is not there, find returns npos and
    // replace throws std::out_of_range, so a reformatted data file stops the tests here. Only the
    // first match is replaced.
    std::string text = ReadDatabase("StageEntitiesDatabase");
    const std::string from = "\"_id\": \"main\"";
    text.replace(text.find(from), from.size(), "\"_id\": \"mg01_content\"");
    return Ticwork::EntitiesDatabase::FromText(text, "mg01_content");
}

// Counts the stage gameplay shown, which the day's phases build on.
class CountingMain : public CindervaleMain {
public:
    // Raised before the base method runs, so a showing counts even if its task is still going or
    // fails later.
    int gameplayLoads = 0;
    std::vector<bool> fromBoot;
    Engine::Task<void> LoadStageGameplay(bool boot) override {
        ++gameplayLoads;
        fromBoot.push_back(boot);
        return CindervaleMain::LoadStageGameplay(boot);
    }
};
ENGINE_CLASS(CountingMain, CindervaleMain);

// A front-end that runs the base steps and notes them, with the content starts it hears.
class RecordingFrontEnd : public Engine::ComponentImpl<RecordingFrontEnd, Ticwork::Tools::Common::CanvasUI> {
public:
    std::vector<std::string> steps;
    std::string mainContentId;
    Engine::Task<void> Initialize(std::shared_ptr<Ticwork::IDependencyContainer> container, Ticwork::Main* main,
                                  std::string contentId) override {
        // Each step is noted before the base method runs, so the list gives the order in which the
        // calls began.
        steps.emplace_back("initialize");
        // The id is copied here because the call below moves it away.
        mainContentId = contentId;
        return CanvasUI::Initialize(std::move(container), main, std::move(contentId));
    }
    void Cleanup() override {
        steps.emplace_back("cleanup");
        CanvasUI::Cleanup();
    }
    // This one only notes the event and passes nothing on to the base class, unlike the two
    // methods above.
    void OnContentInitialized(Ticwork::ContentInitializedEvent&) override { steps.emplace_back("content"); }
    const std::shared_ptr<Ticwork::IDependencyContainer>& container() const { return _dependencyContainer; }
};
ENGINE_CLASS(RecordingFrontEnd, Ticwork::Tools::Common::CanvasUI);

// The kernel container with the services the main object injects, the
// bridge on it, and the framework object (listener, context, main object)
// the bridge holds.
class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that everything created below lives on the stepped clock, where time
        // moves only when a test steps the runtime.
        Engine::Runtime::Instance().UseSteppedClock();
        // The timing data and the development flag are shared by the whole process, so they are
        // put in a known state here and reset again in TearDown.
        Benchmarker::Reset();
        Brasswick::Core::DevelopmentBuild::Set(true);
        Benchmarker::SetEnabled(true);
        folder = FrameworkSceneSupport::MakeTempFolder("game-start");

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        store = container->Bind<InMemoryUserDataStore>(true);
        users = container->Bind<CindervaleUserService>(false, true);
        bundles = container->Bind<InMemoryAssetBundleService>(true);
        container->Bind<Brasswick::Core::DiscStorageService>();
        bridge = container->BindFromNewObject<TicworkService>();

        // The tests set the pending day advance on this object, so it has to exist before a
        // start-up reads it.
        users->UserData = std::make_shared<DragonUserData>();
        // The first argument is the archive's name and the second the asset in it. The warning
        // test takes the whole "global" archive away again.
        bundles->AddAsset("global", "GlobalDatabase",
                          Ticwork::EntitiesDatabase::FromText(ReadDatabase("GlobalDatabase"), "global"));
        bundles->AddAsset("mg01_content", "ContentDatabase", ContentDatabase());

        framework = Engine::GameObject::Create("Ticwork");
        framework->AddComponent<Ticwork::EngineEventListener>();
        auto* context = framework->AddComponent<FrameworkSceneSupport::FolderContext>();
        context->folder = folder;
        main = framework->AddComponent<CountingMain>();
        // The same id names the second archive above and the database inside it, and all three
        // have to agree for the content to be found.
        main->SetDefaultContentId("mg01_content");
        // The bridge works on this object from here on, and drops its pointer once the object is
        // destroyed, as a test below checks.
        bridge->SetCindervaleMainInstance(main);
    }
    void TearDown() override {
        // The main object goes before the installer, whose container holds the services it uses. A
        // test that destroyed it already has set the pointer to null.
        if (framework)
            Engine::Object::DestroyImmediate(framework);
        Engine::Object::DestroyImmediate(installer);
        // The message bus is shared between tests; a listener left on it would be called by the
        // next test's broadcast.
        Brasswick::Core::Messenger::Cleanup();
        Ticwork::TicworkLog::Cleanup();
        Benchmarker::Reset();
        Brasswick::Core::DevelopmentBuild::Reset();
        // Runs after the objects are gone, since destroying them still needs the runtime.
        Engine::Runtime::Instance().Shutdown();
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        fs::remove_all(folder, ignored);
    }

    // Runs the task to its end on the stepped runtime.
    template <class Task>
    void Finish(Task& task) {
        // The limit keeps a task that never completes from hanging the run; the check after it
        // then reports the failure.
        Engine::Runtime::Instance().RunUntil([&] { return task.IsCompleted(); }, 2000);
        ASSERT_TRUE(task.IsCompleted());
    }
    // Wires the kernel container, then runs the start-up inside a timing tree. One key opens the
    // tree, goes to the bridge and closes the tree, so the sections of the start-up land under it.
    void Boot(const std::string& benchKey = "Boot") {
        container->ResolveDependencies(false);
        Benchmarker::BeginTree(benchKey);
        Engine::Task<void> start = bridge->InitializeTicwork(benchKey);
        Finish(start);
        // A failed assertion in a helper leaves the helper only; the calling test goes on with its
        // next line.
        ASSERT_TRUE(start.IsCompletedSuccessfully());
        Benchmarker::EndTree(benchKey);
    }
    // Gives readable text both when there is no content and when the content has no current stage,
    // so a comparison fails with a message instead of dereferencing null.
    std::string StageId() {
        auto stage = main->content() ? main->content()->currentStage() : nullptr;
        return stage ? stage->instanceId() : "<none>";
    }
    // Section names of the timing tree, in the order they were made, one per line.
    std::vector<std::string> BenchSections() {
        std::string text;
        Benchmarker::Print(text);
        std::vector<std::string> names;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // The name is what lies between the first dash and the last colon. In a line like
            // "-Boot:0.5" these are at 0 and 5, so the four characters from 1 on, "Boot", are
            // taken. Lines without both marks in that order are skipped.
            const auto dash = line.find('-');
            const auto colon = line.rfind(':');
            if (dash != std::string::npos && colon != std::string::npos && colon > dash)
                names.push_back(line.substr(dash + 1, colon - dash - 1));
        }
        return names;
    }

    // Being a member, the recorder exists before SetUp runs and also hears what is logged there.
    LogRecorder log;
    fs::path folder;
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<InMemoryUserDataStore> store;
    std::shared_ptr<CindervaleUserService> users;
    std::shared_ptr<InMemoryAssetBundleService> bundles;
    TicworkService* bridge = nullptr;
    CountingMain* main = nullptr;
};

TEST_F(GameStartTest, TheFirstStartUpTimesEveryStepUnderItsTreeAndASecondOneDoesNothing) {
    Boot();

    EXPECT_TRUE(main->initialized());
    ASSERT_NE(main->content(), nullptr);
    EXPECT_EQ(main->CurrentContentId(), "mg01_content");
    EXPECT_EQ(StageId(), "day1");
    // The list names only the currency assets; the two archives the databases came from do not
    // appear in it.
    EXPECT_EQ(bundles->loadedBundles(), std::vector<std::string>{"currency_assets"});
    EXPECT_EQ(bridge->TicworkDependencyContainer(), main->dependencyContainer());
    EXPECT_NE(bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>(), nullptr);
    // The comparison covers the order and the number of sections as well as the names, so a step
    // that is moved, added or timed twice fails here.
    EXPECT_EQ(BenchSections(),
              (std::vector<std::string>{"Boot", "CindervaleMain_Init", "CindervaleMain_LoadData",
                                        "CindervaleMain_InitializeUI", "CindervaleMain_SetupContent",
                                        "CindervaleMain_LoadContent", "CindervaleMain_LoadStage"}));

    const auto content = main->content();
    // With the start-up done, this completes without loading anything: the content is the same
    // object and no further archive is loaded.
    Engine::Task<void> again = bridge->InitializeTicwork("");
    Finish(again);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(main->content(), content);
    EXPECT_EQ(bundles->loadedBundles().size(), 1u);
}

TEST_F(GameStartTest, WithoutTheGlobalArchiveTheStartUpWarnsAndFails) {
    // Taken away before the container is resolved, so the start-up never sees it.
    bundles->RemoveBundle("global");
    container->ResolveDependencies(false);
    Engine::Task<void> start = bridge->InitializeTicwork("");
    Finish(start);

    // The warning speaks of a default, yet in this set-up the start still ends faulted, with the
    // main object not initialised and without content.
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning,
                        "[CindervaleMain][LoadEntities] Couldn't find global global bundle, loading default"));
    EXPECT_FALSE(main->initialized());
    EXPECT_EQ(main->content(), nullptr);
}

TEST_F(GameStartTest, AMissingKernelServiceFailsTheStrictInjection) {
    // The fixture bound this service in SetUp. Removing one is enough: the injection does not go
    // on with a gap, and the error comes out through the start-up's task.
    container->UnBind<Brasswick::Core::DiscStorageService>();
    Engine::Task<void> start = bridge->InitializeTicwork("");
    Finish(start);
    EXPECT_TRUE(start.IsFaulted());
    EXPECT_EQ(main->content(), nullptr);
}

TEST_F(GameStartTest, APendingDayAdvanceIsCarriedOutInsteadOfLoadingTheRecordedStage) {
    // Set before the start-up, which reads the flag to choose between advancing and loading the
    // recorded stage.
    users->DragonUserData()->AdvanceDayPending = true;
    Boot();

    EXPECT_FALSE(users->DragonUserData()->AdvanceDayPending);
    // Clearing the flag in memory is not enough: unless the user data is saved too, the next start
    // could find the advance still pending and move on another day.
    ASSERT_FALSE(store->Writes().empty());
    EXPECT_EQ(store->Writes().back().key, "UserData");
    EXPECT_EQ(StageId(), "day2");
    EXPECT_TRUE(main->AutoLoadStage());
    // The advance moved the content on without showing it; the start-up's showing shows the
    // new day, once.
    EXPECT_EQ(main->gameplayLoads, 0);
    Engine::Task<void> show = bridge->LoadGamePlay(true, "");
    Finish(show);
    EXPECT_EQ(main->gameplayLoads, 1);

    // A switch with the flag set: the advance moves the day on and the switch shows it.
    users->DragonUserData()->AdvanceDayPending = true;
    Engine::Task<void> switched = bridge->LoadGamePlay(false, "");
    Finish(switched);
    ASSERT_TRUE(switched.IsCompletedSuccessfully());
    EXPECT_FALSE(users->DragonUserData()->AdvanceDayPending);
    // One more showing, not two, although both the advance and the switch deal with the stage.
    EXPECT_EQ(main->gameplayLoads, 2);
    EXPECT_EQ(main->fromBoot, (std::vector<bool>{true, false}));
}

TEST_F(GameStartTest, AStageAdvanceLoadsTheNextDayOnlyOnceTheBridgeAdvanced) {
    Boot();
    const auto firstStage = main->content()->currentStage();

    // Advancing the content alone only takes the old stage away. AutoLoadStage is false, so no
    // stage is current and nothing is shown until the bridge advances as well.
    main->content()->AdvanceStage();
    Engine::Runtime::Instance().Step(16);
    EXPECT_FALSE(main->AutoLoadStage());
    EXPECT_EQ(main->content()->currentStage(), nullptr);
    EXPECT_EQ(main->gameplayLoads, 0);

    bridge->AdvanceStage();
    Engine::Runtime::Instance().Step(16);
    // The bridge's advance turns the automatic loading on, and within one step the next stage is
    // loaded and shown.
    EXPECT_TRUE(main->AutoLoadStage());
    EXPECT_NE(main->content()->currentStage(), firstStage);
    EXPECT_EQ(main->gameplayLoads, 1);

    // The message shows the loaded stage again.
    Brasswick::Core::Messenger::Broadcast("ForceSetStage");
    EXPECT_EQ(main->gameplayLoads, 2);
}

TEST_F(GameStartTest, AContentSwitchLoadsTheDefaultContentAnewAndShowsItsStage) {
    Boot();
    const auto first = main->content();
    Engine::Task<void> switched = bridge->LoadGamePlay(false, "");
    Finish(switched);
    ASSERT_TRUE(switched.IsCompletedSuccessfully());
    // The id is the same but the object is not: the content is built again, not reused.
    EXPECT_NE(main->content(), first);
    EXPECT_EQ(main->CurrentContentId(), "mg01_content");
    EXPECT_EQ(StageId(), "day1");
    // A single entry, marked as not from boot; the start-up itself had shown no gameplay.
    EXPECT_EQ(main->fromBoot, std::vector<bool>{false});
}

TEST_F(GameStartTest, AnInPlaceRestartKeepsTheStartUpButDropsTheContent) {
    Boot();
    bridge->Cleanup();
    // Cleanup drops the content and the global database but leaves the main object initialised.
    // The start-up below therefore has nothing to do, and only LoadGamePlay brings the content
    // back.
    EXPECT_EQ(main->content(), nullptr);
    EXPECT_EQ(main->globalEntitiesDatabase(), nullptr);
    EXPECT_TRUE(main->initialized());

    Engine::Task<void> again = bridge->InitializeTicwork("");
    Finish(again);
    EXPECT_EQ(main->content(), nullptr);
    Engine::Task<void> restart = bridge->LoadGamePlay(false, "");
    Finish(restart);
    ASSERT_TRUE(restart.IsCompletedSuccessfully());
    EXPECT_EQ(StageId(), "day1");
    // The bus was emptied: the restart no longer answers the message.
    Brasswick::Core::Messenger::Broadcast("ForceSetStage");
    // The one showing is the restart's own; the broadcast added none.
    EXPECT_EQ(main->gameplayLoads, 1);
}

TEST_F(GameStartTest, TheFrontEndIsInitialisedWithEveryContentAndCleanedBeforeTheNext) {
    // Added and handed over before the start-up, because that is when the first Initialize is
    // called.
    auto* frontEnd = framework->AddComponent<RecordingFrontEnd>();
    main->SetCanvasUI(frontEnd);
    Boot();
    // Initialize comes before the content event, so the front-end is set up by the time it hears
    // that the content has started.
    EXPECT_EQ(frontEnd->steps, (std::vector<std::string>{"initialize", "content"}));
    EXPECT_EQ(frontEnd->container(), main->dependencyContainer());
    EXPECT_EQ(frontEnd->mainContentId, "mg01_content");

    // A switch cleans the old content's front-end first; the new start is heard once.
    Engine::Task<void> switched = bridge->LoadGamePlay(false, "");
    Finish(switched);
    ASSERT_TRUE(switched.IsCompletedSuccessfully());
    EXPECT_EQ(frontEnd->steps, (std::vector<std::string>{"initialize", "content", "cleanup", "initialize", "content"}));

    bridge->Cleanup();
    EXPECT_EQ(frontEnd->steps.back(), "cleanup");
}

TEST_F(GameStartTest, GrantingRewardsSkipsNoneAndUnknownIdsAndPaysTheRest) {
    Boot();
    auto wallet = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    // The later check is relative to this amount, so the currency's starting balance does not
    // matter.
    const double before = wallet->GetCurrencyAmount("shells");
    int announced = 0;
    auto events = bridge->ResolveFromTicwork<Ticwork::IEventManager>();
    // The delegate keeps the address of this local object, which is why the test unsubscribes
    // before it ends. The same object and method are passed both times so that the subscription is
    // found again.
    struct Counter {
        int* count;
        void On(Ticwork::RewardGrantedEvent&) { ++*count; }
    } counter{&announced};
    events->Subscribe<Ticwork::RewardGrantedEvent>(Engine::MakeDelegate(&counter, &Counter::On));

    // Of the three ids only the last one has a reward: the result holds one entry of 50 shells,
    // the wallet rises by 50 and one event is sent. The ids before it do not stop the grant.
    const auto granted = bridge->GrantRewards({"", "nope", "shells_50"});

    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].currencyId(), "shells");
    EXPECT_EQ(granted[0].currencyAmount(), 50);
    EXPECT_EQ(wallet->GetCurrencyAmount("shells"), before + 50);
    EXPECT_EQ(announced, 1);
    events->Unsubscribe<Ticwork::RewardGrantedEvent>(Engine::MakeDelegate(&counter, &Counter::On));
}

TEST_F(GameStartTest, TheMainCurrenciesAreFoundByTheirTags) {
    using Tag = CategoryEnums::eTagCategory;
    // Asked before there is any content, the lookup answers None instead of failing.
    EXPECT_EQ(bridge->GetTagFromCurrencyId("coins"), Tag::None);
    Boot();
    ASSERT_NE(bridge->GetCurrencyFromTag(Tag::shrd_tag_currency_game), nullptr);
    EXPECT_EQ(bridge->GetCurrencyFromTag(Tag::shrd_tag_currency_game)->staticDataId(), "coins");
    EXPECT_EQ(bridge->GetTagFromCurrencyId("coins"), Tag::shrd_tag_currency_game);
    EXPECT_EQ(bridge->GetTagFromCurrencyId("stars"), Tag::None);
    // A tag that marks no main currency gives null, so callers have to check the result.
    EXPECT_EQ(bridge->GetCurrencyFromTag(Tag::shrd_tag_character), nullptr);
    bridge->ClearContent();
    // The tags are forgotten with the content, and the answer is again the one given before the
    // start-up.
    EXPECT_EQ(bridge->GetTagFromCurrencyId("coins"), Tag::None);
}

TEST_F(GameStartTest, ADestroyedMainObjectStillTerminatesAfterACompletedStartUp) {
    CindervaleMain::ContentId = "other_content";
    CindervaleMain::EventSettingsId = "event";
    Boot();
    // This copy keeps the container alive after the main object is gone, so the test can still
    // look at its bindings.
    auto frameworkContainer = main->dependencyContainer();
    ASSERT_TRUE(frameworkContainer->IsBound<Ticwork::ICurrencyManager>());

    Engine::Object::DestroyImmediate(framework);
    // Keeps TearDown from destroying the object a second time.
    framework = nullptr;

    // A reboot destroys the main object; the next one starts where the launcher said.
    EXPECT_EQ(CindervaleMain::ContentId, "other_content");
    EXPECT_EQ(CindervaleMain::EventSettingsId, "event");
    // These are static and outlive the fixture, so they are emptied by hand for the tests that
    // follow.
    CindervaleMain::ContentId.clear();
    CindervaleMain::EventSettingsId.clear();
    // The bindings are gone from a container that still exists, which shows that the destruction
    // ran the termination and did not merely release the object.
    EXPECT_FALSE(frameworkContainer->IsBound<Ticwork::ICurrencyManager>());
    EXPECT_EQ(bridge->cindervaleMainInstance(), nullptr);
    // The listener went with it.
    Brasswick::Core::Messenger::Broadcast("ForceSetStage");
}

TEST_F(GameStartTest, TheQuitResetsTheLaunchersContentAndEventChoice) {
    Boot();
    CindervaleMain::ContentId = "other_content";
    CindervaleMain::EventSettingsId = "event";
    // Quitting clears both values, whereas destroying the main object, in the test above, keeps
    // them for the next one.
    Engine::LifeCycle::SendApplicationQuit();
    EXPECT_EQ(CindervaleMain::ContentId, "");
    EXPECT_EQ(CindervaleMain::EventSettingsId, "");
}

TEST(ContentIdSubstringTest, ThePartBeforeTheFirstContentMarker) {
    struct Case {
        const char* id;
        const char* expected;
    };
    // In the second id the marker occurs twice, and the cut is at the first, after four
    // characters. A marker at the very start leaves nothing, and an id without one comes back
    // whole.
    for (const Case& c : {Case{"mg01_content", "mg01"}, Case{"mg01_content_ev_content", "mg01"},
                          Case{"_content", ""}, Case{"plain", "plain"}, Case{"", ""}})
        EXPECT_EQ(TicworkService::GetContentIdSubstring(c.id), c.expected) << c.id;
}

} // namespace

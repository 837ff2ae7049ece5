// The framework's composition root and game start on the stepped runtime: the
// context's fixed service orders, the event blueprints and their late binding,
// the framework logger's active span, and the main object starting, switching
// and advancing contents from real entities databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/CurrencyData.h"
#include "tests/support/engine/TestPaths.h"
#include "idle/FrameworkSceneSupport.h"
#include "economy/ICurrencyManager.h"
#include "engine/io/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/Context.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/Main.h"
#include "idle/MainEvents.h"
#include "idle/OfflineActivityTracker.h"
#include "idle/OfflineEvents.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"
#include "progression/ProgressionTestSupport.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/EventContentService.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/goals/GoalEvents.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "economy/BoostEvents.h"
#include "economy/CurrencyEvents.h"
#include "economy/ExchangeEvents.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/IModifierCache.h"
#include "economy/IModifierManager.h"
#include "economy/IEconomy.h"
#include "economy/IProjection.h"
#include "economy/ModifierEvents.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/TradeService.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyManager.h"
#include "idle/SerializationEvents.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/TagService.h"
#include "idle/LoaderService.h"
#include "idle/SavedDataManager.h"
#include "progression/rewards/IReward.h"

namespace {

using namespace Ticwork;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using ProgressionTestSupport::RecordingLogger;
using ProgressionTestSupport::T0;

// Builds the path from TestSupport::SourceDir() and not from the working directory, so
// "SideContentDatabase" becomes
// <source>/tests/idle/data/Resources/Databases/SideContentDatabase.json.
fs::path DatabaseFile(const std::string& name) {
    return TestSupport::SourceDir() / "tests/idle/data/Resources/Databases" / (name + ".json");
}

// A context that saves into the test's own folder and writes down every
// service step as "create timer service", "load economy", ...
class RecordingContext : public FrameworkSceneSupport::FolderContext {
public:
    using Context::ServiceStep;

    static const char* StepName(ServiceStep step) {
        switch (step) {
        case ServiceStep::Create:
            return "create";
        case ServiceStep::Bind:
            return "bind";
        case ServiceStep::Load:
            return "load";
        case ServiceStep::Cleanup:
            return "cleanup";
        case ServiceStep::Unbind:
            return "unbind";
        case ServiceStep::Destroy:
            return "destroy";
        }
        return "?";
    }

    // The steps of one kind, service names only.
    Lines Steps(ServiceStep kind) const {
        // Filtering keeps the recorded order and any repeats, so the result can be compared
        // directly with CREATE_ORDER, BIND_ORDER and LOAD_ORDER.
        Lines names;
        for (const auto& [step, name] : steps)
            if (step == kind)
                names.push_back(name);
        return names;
    }

    // Puts another currency manager into the slot, as a derived context's CreateServices would.
    void ReplaceCurrencyManager(std::shared_ptr<ICurrencyManager> manager) { _currencyManager = std::move(manager); }
    // Shows the slot itself, not a container lookup: after UnBind a test can see it null, where
    // Resolve would throw KeyNotFoundException.
    const std::shared_ptr<ICurrencyManager>& currencyManagerSlot() const { return _currencyManager; }

    // Grows over the whole life of the context, across Bind and UnBind. A test that wants the
    // steps of one phase clears it first.
    std::vector<std::pair<ServiceStep, std::string>> steps;
    // Logs a warning and an exception through TicworkLog at every step.
    bool logEachStep = false;

protected:
    void OnServiceStep(ServiceStep step, std::string_view service) override {
        // The name is copied out of the view because the record is read long after this call has
        // returned.
        steps.emplace_back(step, std::string(service));
        // Two kinds of entry are needed because loggers differ in what they pass on: the warning
        // shows whether a plain recording logger hears the step, the exception whether the
        // framework logger does.
        if (logEachStep) {
            TicworkLog::LogWarning("step " + std::string(service));
            TicworkLog::LogException(InvalidOperationException("step " + std::string(service)));
        }
    }
};

// Every framework event announcement and command, as one line each.
class Journal {
public:
    // The delegates are made from this journal's plain pointer and nothing here unsubscribes them,
    // so the journal must outlive the bus. The fixture meets this by holding the journal as a
    // member and destroying the host in TearDown.
    void Attach(IEventManager& bus, std::shared_ptr<EngineEvents> engine) {
        _engine = std::move(engine);
        bus.Subscribe<NewUserPlayerEvent>(Engine::MakeDelegate(this, &Journal::OnNewUser));
        bus.Subscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &Journal::OnSetContent));
        bus.Subscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &Journal::OnContentInitialized));
        bus.Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &Journal::OnStageInitialized));
        bus.Subscribe<TicworkInitializedEvent>(Engine::MakeDelegate(this, &Journal::OnInitialized));
        bus.Subscribe<PreClearContentEvent>(Engine::MakeDelegate(this, &Journal::OnPreClear));
        bus.Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &Journal::OnClear));
        bus.Subscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &Journal::OnAdvance));
    }

    Lines lines;

private:
    static std::string Id(const std::shared_ptr<IEntityController>& entity) {
        return entity ? entity->instanceId() : "<none>";
    }
    // Reads the flag while the event is being delivered, so the line shows whether the user record
    // had already stopped being new at that moment.
    void OnNewUser(NewUserPlayerEvent& e) {
        lines.push_back(std::string("new user, still new: ") + (e.userSavedData()->isNew() ? "yes" : "no"));
    }
    void OnSetContent(SetContentPlayerEvent& e) { lines.push_back("set content " + e.contentId()); }
    void OnContentInitialized(ContentInitializedEvent& e) { lines.push_back("content initialized " + Id(e.content())); }
    void OnStageInitialized(StageInitializedEvent& e) { lines.push_back("stage initialized " + Id(e.stage())); }
    // Tells whether the timers were already driven by engine updates when the announcement came.
    // With no update handler registered, or no engine events given, the line says "waiting". On a
    // first start that is expected; on a later content switch the handler is already there and it
    // says "running".
    void OnInitialized(TicworkInitializedEvent&) {
        lines.push_back(std::string("framework initialized, timers ") +
                        (_engine && _engine->UpdateHandlerCount() > 0 ? "running" : "waiting"));
    }
    void OnPreClear(PreClearContentEvent& e) { lines.push_back("pre-clear " + Id(e.content())); }
    void OnClear(ClearContentPlayerEvent& e) { lines.push_back("clear " + e.unloadedContentId()); }
    void OnAdvance(AdvanceStagePlayerEvent& e) { lines.push_back("advance " + Id(e.content())); }

    std::shared_ptr<EngineEvents> _engine;
};

// A main object that journals its hooks and lets the tests reach its steps.
class TestMain : public Main {
public:
    using Main::ClearContent;

    // Not owned, and may stay null, in which case the hooks write nothing. It has to be set before
    // Initialize, because Init is where the journal gets subscribed.
    Journal* journal = nullptr;

    void CleanupUI() override {
        if (journal)
            journal->lines.push_back("cleanup ui");
    }
    // Part of a stage advance: the line is expected after "stage initialized day2", while the
    // journals of a content start hold no such line.
    void OnStageLoadComplete() override {
        if (journal)
            journal->lines.push_back("stage load complete");
    }

protected:
    // The journal listens from the moment the bus exists.
    void Init() override {
        // The base has to run first, because the next statement dereferences the event manager
        // that it makes reachable.
        Main::Init();
        if (journal)
            journal->Attach(*eventManager(), _engineEvents);
    }

public:
    // Filled in by the fixture right after the component is added, since Init hands it to the
    // journal.
    std::shared_ptr<EngineEvents> _engineEvents;
};


// The framework's scene object (listener, context, main object) on the
// stepped runtime, saving into a folder of its own; `Restart` destroys it and
// builds it again on the same folder, as a closed and reopened game.
class FrameworkStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        // The stepped clock is in place before Build, so whatever the host's components and
        // services read of the time starts from T0 and is the same in each run.
        Engine::Runtime::Instance().UseSteppedClock(T0);
        folder = FrameworkSceneSupport::MakeTempFolder("start");
        Build();
    }
    // The order matters: the host goes first, while the runtime and the save folder still exist
    // for its teardown, then the loggers, then the runtime, and the folder last so that nothing is
    // written after it is removed.
    void TearDown() override {
        Destroy();
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        // The error_code overload keeps a failed removal from throwing out of TearDown. A folder
        // that was never created is no error either, as MakeTempFolder only makes up the path.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Log::SetStderrEnabled(true);
    }

    // Only assembles the scene; no service exists yet when it returns. Each test then chooses
    // between main->Initialize(), which binds the context and starts the game, and
    // context->Bind(), which leaves the start to the test.
    void Build() {
        host = Engine::GameObject::Create("Ticwork");
        auto* listener = host->AddComponent<EngineEventListener>();
        context = host->AddComponent<RecordingContext>();
        // Must be set before the first Bind, because saveFolder() returns this value and the user
        // record is read from there.
        context->folder = folder;
        main = host->AddComponent<TestMain>();
        main->journal = &journal;
        main->_engineEvents = listener->events();
        engineEvents = listener->events();
        main->SetDefaultContentId("main");
        main->SetEntitiesDatabases({EntitiesDatabase::FromFile(DatabaseFile("StageEntitiesDatabase")),
                                    EntitiesDatabase::FromFile(DatabaseFile("SideContentDatabase"))});
    }
    // Clearing host makes a second call do nothing, which TearDown relies on after a Restart has
    // run. The context and main pointers are left as they were and must not be used until Build
    // sets them again.
    void Destroy() {
        if (host)
            Engine::Object::DestroyImmediate(host);
        host = nullptr;
    }
    // The game quits (which flushes the saved records) and starts again.
    void Restart() {
        // The terminate event comes before Destroy, while the services that write the records
        // still exist. The journal is cleared after Destroy, so lines written during teardown are
        // dropped too and the next comparison sees just the second run.
        engineEvents->RaiseApplicationTerminate();
        Destroy();
        journal.lines.clear();
        Build();
    }

    // Goes through the context component. A test that destroys the context has to take a copy of
    // this pointer beforehand.
    std::shared_ptr<IDependencyContainer> container() { return context->dependencyContainer(); }
    double Amount(const std::string& currencyId) {
        return container()->Resolve<ICurrencyManager>()->GetCurrencyAmount(currencyId);
    }
    // StartGame to the end, on the stepped runtime.
    void Start(const std::string& contentId) {
        // The services must already be bound, by Initialize or by context->Bind(). The task makes
        // progress while the runtime is stepped, so the call runs the runtime until the task
        // reports completion.
        Engine::Task<void> start = main->StartGame(contentId);
        Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 1000);
        // ASSERT leaves this helper only; after a failure the calling test goes on, so its later
        // expectations may fail as well.
        ASSERT_TRUE(start.IsCompletedSuccessfully());
    }

    fs::path folder;
    Engine::GameObject* host = nullptr;
    RecordingContext* context = nullptr;
    TestMain* main = nullptr;
    std::shared_ptr<EngineEvents> engineEvents;
    // Lives in the fixture and not on the host, so it survives Restart and is subscribed afresh to
    // the new bus when Main's Init runs again.
    Journal journal;
};

// 22 names, one for each service. Creation and binding follow different orders, so a new service
// needs its place in both lists.
const Lines CREATE_ORDER = {"engine event listener", "serializer", "event pools", "event manager", "timer service",
                            "user saved data", "saved-data manager", "static-data manager", "entity cache",
                            "loader service", "modifier cache", "modifier manager", "tag service",
                            "currency manager", "reward manager", "economy", "offline activity tracker",
                            "trade service", "projection calculator", "projection service",
                            "event content service", "logger"};
// The first eight names, from "engine event listener" to "projection calculator", are exactly
// those without a load step. The same list is expected for unbinding: it runs in binding order,
// not in reverse.
const Lines BIND_ORDER = {"engine event listener", "event pools", "entity cache", "modifier cache", "logger",
                          "serializer", "user saved data", "projection calculator", "event manager",
                          "static-data manager", "loader service", "timer service", "saved-data manager",
                          "modifier manager", "currency manager", "reward manager", "event content service",
                          "economy", "tag service", "trade service", "projection service",
                          "offline activity tracker"};
// 14 of the 22 services are loaded. Cleanup is expected in this same order, again not reversed.
const Lines LOAD_ORDER = {"saved-data manager", "timer service",  "event manager",  "static-data manager",
                          "modifier manager",   "currency manager", "economy",      "reward manager",
                          "event content service", "loader service", "trade service", "tag service",
                          "projection service", "offline activity tracker"};

// Resolves every framework service type; true when each one raised KeyNotFoundException.
struct ServiceResolution {
    int resolved = 0;
    int missing = 0;
};
ServiceResolution ResolveAll(const IDependencyContainer& container) {
    ServiceResolution result;
    // T appears in no parameter and so cannot be deduced, which is why the calls below spell out
    // operator()<T>(). Only KeyNotFoundException counts as missing; any other exception leaves the
    // function and fails the test.
    auto attempt = [&]<class T>() {
        try {
            container.Resolve<T>();
            ++result.resolved;
        } catch (const KeyNotFoundException&) {
            ++result.missing;
        }
    };
    // One call per name in BIND_ORDER and in that order, so resolved and missing add up to 22. A
    // result of 22 for one of them means the other is 0. The offline activity tracker is looked up
    // by its class, the others by interface.
    attempt.operator()<IEngineEventListener>();
    attempt.operator()<IEventPools>();
    attempt.operator()<IEntityCache>();
    attempt.operator()<IModifierCache>();
    attempt.operator()<IPriorityLogger>();
    attempt.operator()<ISerializer>();
    attempt.operator()<IUserSavedData>();
    attempt.operator()<IProjectionCalculator>();
    attempt.operator()<IEventManager>();
    attempt.operator()<IStaticDataManager>();
    attempt.operator()<ILoaderService>();
    attempt.operator()<ITimerService>();
    attempt.operator()<ISavedDataManager>();
    attempt.operator()<IModifierManager>();
    attempt.operator()<ICurrencyManager>();
    attempt.operator()<IRewardManager>();
    attempt.operator()<IEventContentService>();
    attempt.operator()<IEconomy>();
    attempt.operator()<ITagService>();
    attempt.operator()<ITradeService>();
    attempt.operator()<IProjectionService>();
    attempt.operator()<OfflineActivityTracker>();
    return result;
}

TEST_F(FrameworkStartTest, TheContextCreatesBindsLoadsAndTearsDownItsServicesInTheFixedOrders) {
    context->Bind();
    EXPECT_EQ(context->Steps(RecordingContext::ServiceStep::Create), CREATE_ORDER);
    EXPECT_EQ(context->Steps(RecordingContext::ServiceStep::Bind), BIND_ORDER);
    EXPECT_EQ(context->Steps(RecordingContext::ServiceStep::Load), LOAD_ORDER);
    EXPECT_EQ(ResolveAll(*container()).resolved, 22);
    // The currency manager is registered under its interface only.
    EXPECT_FALSE(container()->IsBound<UpgradeableCurrencyManager>());

    // Registrations made by others survive the unbind.
    container()->Bind<IContent>(std::shared_ptr<IContent>());
    // An aliasing shared_ptr with an empty owner: it points at main but controls no lifetime. The
    // host owns the component, and an ordinary shared_ptr would delete it a second time.
    container()->Bind<Main>(std::shared_ptr<Main>(std::shared_ptr<Main>(), main));
    // Dropping the steps of Bind leaves just those of the teardown for the checks below.
    context->steps.clear();
    context->UnBind();
    EXPECT_EQ(context->Steps(RecordingContext::ServiceStep::Cleanup), LOAD_ORDER);
    EXPECT_EQ(context->Steps(RecordingContext::ServiceStep::Unbind), BIND_ORDER);
    // Only the number of destroy steps is checked here, not their order.
    EXPECT_EQ(context->Steps(RecordingContext::ServiceStep::Destroy).size(), 22u);
    EXPECT_EQ(context->currencyManagerSlot(), nullptr);
    EXPECT_EQ(ResolveAll(*container()).missing, 22);
    EXPECT_TRUE(container()->IsBound<IContent>());
    EXPECT_EQ(container()->Resolve<Main>().get(), main);
}

TEST_F(FrameworkStartTest, BindingAgainMakesEveryServiceAnewAndRereadsTheUserRecord) {
    context->Bind();
    // Both old services are held for the whole test. If they were freed, a new one could be given
    // the same address and the inequality checks below could fail by chance.
    std::shared_ptr<IUserSavedData> first = container()->Resolve<IUserSavedData>();
    std::shared_ptr<IEventManager> firstBus = container()->Resolve<IEventManager>();
    first->SetContentId("side");
    // Flushes the changed record to the folder before the services go. The second Bind then reads
    // "side" back from disk, through a new object.
    engineEvents->RaiseApplicationTerminate();
    context->UnBind();
    context->Bind();
    std::shared_ptr<IUserSavedData> second = container()->Resolve<IUserSavedData>();
    EXPECT_NE(second, first);
    EXPECT_NE(container()->Resolve<IEventManager>(), firstBus);
    EXPECT_EQ(second->contentId(), "side");
    context->UnBind();
}

TEST_F(FrameworkStartTest, TheSaveFolderIsThePersistentGamesaveFolderJoinedWithTheSubFolder) {
    // Makes saveFolder() callable without replacing it, unlike the fixture's context, so the
    // framework's own path is what gets checked. The object is never bound.
    class Plain : public Context {
    public:
        fs::path folder() const { return saveFolder(); }
    };
    Plain plain;
    EXPECT_EQ(Context::SAVE_FOLDER_PREFIX().filename(), "_gamesave");
    EXPECT_EQ(plain.folder(), Context::SAVE_FOLDER_PREFIX());
    plain.SetSaveFolder("events");
    EXPECT_EQ(plain.folder(), Context::SAVE_FOLDER_PREFIX() / "events");
}

TEST_F(FrameworkStartTest, EverySaveFolderNameStaysOneFolderBelowTheGamesaveFolder) {
    class Plain : public Context {
    public:
        fs::path folder() const { return saveFolder(); }
    };
    struct Case {
        std::string name;
        std::string folder; // the escaped name below the prefix
    };
    // Each name must end up as one ordinary path component. In "../x" the first dot becomes %2E
    // and the slash %2F, giving "%2E.%2Fx": no separator is left, and the part is no longer the
    // parent folder. For ".." escaping the first dot is enough, which gives "%2E.".
    const std::vector<Case> cases = {
        {"events", "events"},         {"..", "%2E."},       {"../x", "%2E.%2Fx"}, {"/etc", "%2Fetc"},
        {"a/b", "a%2Fb"},             {"a\\b", "a%5Cb"},     {".", "%2E"},         {"C:x", "C%3Ax"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plain plain;
        plain.SetSaveFolder(c.name);
        EXPECT_EQ(plain.saveFolderName(), c.name);
        EXPECT_EQ(plain.folder(), Context::SAVE_FOLDER_PREFIX() / c.folder);
        // Decoding the folder name must give back the exact input. Since that works for each name,
        // no two of them can share a folder.
        EXPECT_EQ(Engine::Files::UnsanitizeFileName(plain.folder().filename().string()), c.name)
            << "distinct names keep distinct folders";
    }

    // A name no folder can have is refused and the folder stays.
    Plain plain;
    plain.SetSaveFolder("slot");
    // 300 characters exceed the 255 bytes that common file systems allow for one name. The refused
    // call has to leave both the stored name and the path at "slot".
    plain.SetSaveFolder(std::string(300, 'x'));
    EXPECT_EQ(plain.saveFolderName(), "slot");
    EXPECT_EQ(plain.folder(), Context::SAVE_FOLDER_PREFIX() / "slot");
}

TEST_F(FrameworkStartTest, TheFrameworkLoggerListensFromTheEndOfLoadingToTheEndOfCleanup) {
    // Each service step logs a warning and an exception: the logger registered
    // before sees both, the framework logger passes the exception to the engine log.
    context->logEachStep = true;
    int engineExceptions = 0;
    // The callback captures a local variable by reference, so it is removed at the end of the
    // test, before that variable goes out of scope.
    const int listener = Engine::Log::AddListener([&](const std::string&, const std::string&, Engine::LogLevel level) {
        if (level == Engine::LogLevel::Exception)
            ++engineExceptions;
    });
    auto before = std::make_shared<RecordingLogger>();
    TicworkLog::RegisterLogger(before);

    context->Bind();
    // 22 created, 22 bound and 14 loaded make 58 steps, each with one warning and one exception.
    const size_t boundSteps = CREATE_ORDER.size() + BIND_ORDER.size() + LOAD_ORDER.size();
    EXPECT_EQ(before->Count("Warning: step"), boundSteps);
    // None of the 58 exceptions reached the engine log, so the framework logger was not yet
    // listening even at the last load step.
    EXPECT_EQ(engineExceptions, 0);
    TicworkLog::LogException(InvalidOperationException("after loading"));
    EXPECT_EQ(engineExceptions, 1);

    context->UnBind();
    // Cleanup steps still reach the framework logger; unbinding and destroying come after it is cleared.
    EXPECT_EQ(engineExceptions, 1 + static_cast<int>(LOAD_ORDER.size()));
    // Still 58, although teardown logged a warning at each of its steps: the earlier logger
    // stopped hearing once the framework logger took over, and it does not come back.
    EXPECT_EQ(before->Count("Warning: step"), boundSteps);
    TicworkLog::LogException(InvalidOperationException("after cleanup"));
    EXPECT_EQ(engineExceptions, 1 + static_cast<int>(LOAD_ORDER.size()));
    Engine::Log::RemoveListener(listener);
}

// Every framework event type, in registration order.
std::vector<Engine::TypeId> FrameworkEventTypes() {
    // The first 27 entries are the player commands, the other 34 the announcements. A new event
    // type needs an entry here and a higher count in the test below, which expects 61; that test
    // does not check the order.
    return {Engine::Types::Of<AscensionCompletePlayerEvent>(),
            Engine::Types::Of<AdvanceStagePlayerEvent>(),
            Engine::Types::Of<AutomateGeneratorPlayerEvent>(),
            Engine::Types::Of<NewContentPlayerEvent>(),
            Engine::Types::Of<NewStagePlayerEvent>(),
            Engine::Types::Of<BuyGeneratorPlayerEvent>(),
            Engine::Types::Of<BuyCollectorPlayerEvent>(),
            Engine::Types::Of<ClaimGoalPlayerEvent>(),
            Engine::Types::Of<CollectFromGeneratorPlayerEvent>(),
            Engine::Types::Of<CollectFromCollectorPlayerEvent>(),
            Engine::Types::Of<CreateGoalPlayerEvent>(),
            Engine::Types::Of<IncrementGeneratorUnitPlayerEvent>(),
            Engine::Types::Of<NewUserPlayerEvent>(),
            Engine::Types::Of<SetContentPlayerEvent>(),
            Engine::Types::Of<ClearContentPlayerEvent>(),
            Engine::Types::Of<UpgradeCurrencyPlayerEvent>(),
            Engine::Types::Of<ToggleBoostPlayerEvent>(),
            Engine::Types::Of<ToggleTimedBoostPlayerEvent>(),
            Engine::Types::Of<MakeExchangePlayerEvent>(),
            Engine::Types::Of<ToggleAvailablePlayerEvent>(),
            Engine::Types::Of<OpenTimerTrunkPlayerEvent>(),
            Engine::Types::Of<SetGoalProgressPlayerEvent>(),
            Engine::Types::Of<ProgressGoalPlayerEvent>(),
            Engine::Types::Of<LogLastActiveTimePlayerEvent>(),
            Engine::Types::Of<TimerTrunkInitializePlayerEvent>(),
            Engine::Types::Of<MilestoneCompletedPlayerEvent>(),
            Engine::Types::Of<ClaimEventRewardsPlayerEvent>(),
            Engine::Types::Of<EntityAddedEvent>(),
            Engine::Types::Of<EntityRemovedEvent>(),
            Engine::Types::Of<StageSelectedEvent>(),
            Engine::Types::Of<CollectorStateChangedEvent>(),
            Engine::Types::Of<CollectorInitializedEvent>(),
            Engine::Types::Of<CollectorPayoutChangedEvent>(),
            Engine::Types::Of<CollectorSpeedChangedEvent>(),
            Engine::Types::Of<CurrencyChangedEvent>(),
            Engine::Types::Of<CurrencyObtainedEvent>(),
            Engine::Types::Of<GeneratorStateChangedEvent>(),
            Engine::Types::Of<GeneratorInitializedEvent>(),
            Engine::Types::Of<GeneratorPayoutChangedEvent>(),
            Engine::Types::Of<GeneratorSpeedChangedEvent>(),
            Engine::Types::Of<ModifierRegisteredEvent>(),
            Engine::Types::Of<ModifierUnregisteredEvent>(),
            Engine::Types::Of<ModifierIndexChangedEvent>(),
            Engine::Types::Of<GeneratorUnitTargetHitEvent>(),
            Engine::Types::Of<AscensionAvailableEvent>(),
            Engine::Types::Of<AscensionStartEvent>(),
            Engine::Types::Of<ContentInitializedEvent>(),
            Engine::Types::Of<StageInitializedEvent>(),
            Engine::Types::Of<StaticDataAddedEvent>(),
            Engine::Types::Of<TimerTrunkAvailableEvent>(),
            Engine::Types::Of<PreSerializationEvent>(),
            Engine::Types::Of<PostSerializationEvent>(),
            Engine::Types::Of<OfflineProgressEvent>(),
            Engine::Types::Of<TimerTrunkStartEvent>(),
            Engine::Types::Of<RewardGrantedEvent>(),
            Engine::Types::Of<MilestoneProgressEvent>(),
            Engine::Types::Of<PreClearContentEvent>(),
            Engine::Types::Of<EventStartedEvent>(),
            Engine::Types::Of<EventEndedEvent>(),
            Engine::Types::Of<OfflineProgressEndEvent>(),
            Engine::Types::Of<TicworkInitializedEvent>()};
}

TEST_F(FrameworkStartTest, EveryFrameworkEventTypeStartsWithTwoIdleEventsOfItsOwnClass) {
    // The pools' replacement warning would reach this logger: the framework
    // logger only passes exceptions on.
    class WarningsKept : public RecordingContext {
    public:
        std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
        // The base loads first and the recording logger is registered after it. One registered
        // before Bind would go silent when the framework logger takes over, as the logger test
        // shows.
        void LoadServices() override {
            RecordingContext::LoadServices();
            TicworkLog::RegisterLogger(log);
        }
    };
    // A second context on the same host, with the fixture's own context left unbound, so one set
    // of services exists. It shares the test's folder and is destroyed with the host.
    auto* own = host->AddComponent<WarningsKept>();
    own->folder = folder;
    own->Bind();
    auto pools = std::dynamic_pointer_cast<EventPools>(own->dependencyContainer()->Resolve<IEventPools>());
    ASSERT_NE(pools, nullptr);
    const std::vector<Engine::TypeId> types = FrameworkEventTypes();
    ASSERT_EQ(types.size(), 61u);
    // The idle count is read before an event is taken. Taking one leaves the other idle, and
    // returning it keeps the loop from draining the pools.
    for (Engine::TypeId type : types) {
        EXPECT_EQ(pools->IdleCount(type), 2u) << type.QualifiedName();
        std::shared_ptr<IEvent> event = pools->GetEventFromPool(type);
        ASSERT_NE(event, nullptr) << type.QualifiedName();
        // Compares the object's actual class with the requested type. The pool is looked up by
        // type, so a blueprint registered under the wrong type would otherwise go unnoticed.
        EXPECT_EQ(Engine::Types::OfObject(*event), type) << "the blueprint made another class";
        pools->ReturnEventToPool(event);
    }
    EXPECT_EQ(own->log->Count("Warning"), 0u) << ::testing::PrintToString(own->log->entries);
    own->UnBind();
}

TEST_F(FrameworkStartTest, BlueprintsHandEachNewEventTheServicesTheSlotsHoldThen) {
    context->Bind();
    std::shared_ptr<IEventManager> bus = container()->Resolve<IEventManager>();
    // A copy, not a reference to the slot: it keeps the framework's manager alive while the
    // replacement stands in its place.
    std::shared_ptr<ICurrencyManager> framework = context->currencyManagerSlot();
    auto replacement = std::make_shared<ProgressionTestSupport::FakeCurrencyManager>();
    // Trades 1 of "coins" for 2 of "gems". Whichever manager the event was given is credited with
    // the gems, so the fake's list of added amounts shows whether it served the trade.
    auto trade = [&] {
        auto exchange = bus->Get<MakeExchangePlayerEvent>();
        exchange->Initialize(CurrencyAmount("coins", 1), CurrencyAmount("gems", 2));
        bus->Dispatch(exchange);
    };

    // The pooled events were made with the framework's manager.
    context->ReplaceCurrencyManager(replacement);
    // Takes an event made during Bind. Changing the slot does not reach events that already exist,
    // so the fake records nothing.
    trade();
    EXPECT_TRUE(replacement->added.empty());

    // Refilled pools make their events anew, now with the replacement.
    context->UnbindEvents();
    trade();
    EXPECT_EQ(replacement->added, (std::vector<ProgressionTestSupport::FakeCurrencyManager::Call>{{"gems", 2}}));
    // The original manager goes back before UnBind, so that cleanup and unbinding work on the one
    // that was bound and loaded.
    context->ReplaceCurrencyManager(framework);
    context->UnBind();
}

TEST_F(FrameworkStartTest, ANewUserStartsTheDefaultContentAndItsStageBeforeTheTimersRun) {
    main->Initialize();
    // One step is enough to finish the start; the journal is compared right after it.
    Engine::Runtime::Instance().Step(16);
    // "still new: no" means the user record had already lost its new mark when the journal heard
    // the command. The stage comes after its content, and the framework is announced last, before
    // the timers have an update handler.
    EXPECT_EQ(journal.lines, (Lines{"new user, still new: no", "set content main", "content initialized main",
                                    "stage initialized day1", "framework initialized, timers waiting"}));
    std::shared_ptr<IUserSavedData> user = main->userSavedData();
    EXPECT_FALSE(user->isNew());
    EXPECT_EQ(user->contentId(), "main");
    EXPECT_EQ(main->contentId(), "main");
    EXPECT_EQ(main->contentIds(), (std::vector<std::string>{"main", "side"}));
    EXPECT_EQ(container()->Resolve<IContent>(), main->content());
    EXPECT_EQ(container()->Resolve<Main>().get(), main);
    EXPECT_EQ(main->content()->currentStageId(), "day1");
    EXPECT_EQ(Amount("coins"), 100);

    // The timers follow the runtime's clock from now on.
    const int64_t before = main->timerService()->timestamp();
    // Stepping the runtime by 1000 must move the timer service by exactly 1000.
    Engine::Runtime::Instance().Step(1000);
    EXPECT_EQ(main->timerService()->timestamp(), before + 1000);
}

TEST_F(FrameworkStartTest, AReturningUserGetsNoNewUserCommandAndResumesItsRecordedContent) {
    main->Initialize();
    Engine::Runtime::Instance().Step(16);
    ASSERT_EQ(main->contentId(), "main");

    Restart();
    // The default is changed on purpose. Were the saved record ignored, the journal would show
    // "side"; "main" can come only from the first run.
    main->SetDefaultContentId("side");
    main->Initialize();
    Engine::Runtime::Instance().Step(16);
    EXPECT_EQ(journal.lines, (Lines{"set content main", "content initialized main", "stage initialized day1",
                                    "framework initialized, timers waiting"}));
    // The starting currencies were granted once, in the first run.
    EXPECT_EQ(Amount("coins"), 100);
}

TEST_F(FrameworkStartTest, SwitchingContentsClearsTheOldContentBeforeTheNewOneStarts) {
    main->Initialize();
    Engine::Runtime::Instance().Step(16);
    // Held so that the old content is not freed, which keeps the new one from landing at the same
    // address and defeating the inequality check.
    std::shared_ptr<IContent> first = main->content();
    journal.lines.clear();

    Start("side");
    // The old content is fully cleared before "set content side". No new-user line appears, and
    // the timers are "running" because their update handler remains from the first start.
    EXPECT_EQ(journal.lines,
              (Lines{"cleanup ui", "pre-clear main", "clear main", "set content side", "content initialized side",
                     "stage initialized side1", "framework initialized, timers running"}));
    EXPECT_EQ(container()->Resolve<IContent>(), main->content());
    EXPECT_NE(main->content(), first);
    EXPECT_EQ(main->userSavedData()->contentId(), "side");
    // Three to start the content, then its day sets its start amount.
    EXPECT_EQ(Amount("pearls"), 2);
    EXPECT_EQ(Amount("coins"), 0);
}

TEST_F(FrameworkStartTest, AStageAdvanceLoadsAndBeginsTheNextStage) {
    main->Initialize();
    Engine::Runtime::Instance().Step(16);
    journal.lines.clear();
    // No runtime step follows, so loading and beginning "day2" has to finish within this call.
    main->content()->AdvanceStage();
    EXPECT_EQ(journal.lines, (Lines{"advance main", "stage initialized day2", "stage load complete"}));
    EXPECT_EQ(main->content()->currentStageId(), "day2");
    EXPECT_EQ(main->content()->currentStage()->instanceId(), "day2");

    // Cleared: the next advance goes unheard until a content is loaded again.
    main->ClearContent();
    journal.lines.clear();
    // The command is built and sent by hand because no content is active to send it. The journal
    // still hears it, and "advance main" shows that main->content() still returns the old content;
    // the absence of "stage initialized" shows that the main object did not react.
    auto advance = main->eventManager()->Get<AdvanceStagePlayerEvent>();
    advance->Initialize(main->content());
    main->eventManager()->Dispatch(advance);
    EXPECT_EQ(journal.lines, (Lines{"advance main"}));
}

TEST_F(FrameworkStartTest, AContentWithoutStaticDataFailsTheStartBeforeTheFrameworkIsAnnounced) {
    main->SetGlobalEntitiesDatabase(EntitiesDatabase::FromFile(DatabaseFile("GlobalDatabase")));
    context->Bind();
    // Binding the context directly skips Main's Init, where the journal is normally attached, so
    // it is attached here by hand. This has to follow Bind, which creates the bus.
    journal.Attach(*main->eventManager(), engineEvents);
    Engine::Task<void> start = main->StartGame("nowhere");
    Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 1000);
    ASSERT_TRUE(start.IsFaulted());
    (void)start.Exception();
    std::shared_ptr<IStaticDataManager> data = container()->Resolve<IStaticDataManager>();
    // The global database was loaded before the start failed, so its "stars" are there, while
    // neither content database matched "nowhere".
    EXPECT_TRUE(data->HasData<ICurrencyData>("stars"));
    EXPECT_FALSE(data->HasData<ICurrencyData>("coins"));
    EXPECT_FALSE(data->HasData<ICurrencyData>("pearls"));
    EXPECT_EQ(journal.lines, (Lines{"set content nowhere"}));
    EXPECT_EQ(engineEvents->UpdateHandlerCount(), 0u) << "the timers must not start";
    context->UnBind();
}

TEST_F(FrameworkStartTest, WithoutAGlobalDatabaseOnlyTheMatchingContentDatabaseIsLoaded) {
    context->Bind();
    // Works without Initialize because the context is already bound. No global database was set,
    // so the missing "stars" below show that none is loaded by default.
    Start("side");
    std::shared_ptr<IStaticDataManager> data = container()->Resolve<IStaticDataManager>();
    EXPECT_TRUE(data->HasData<ICurrencyData>("pearls"));
    EXPECT_FALSE(data->HasData<ICurrencyData>("coins"));
    EXPECT_FALSE(data->HasData<ICurrencyData>("stars"));
    context->UnBind();
}

TEST_F(FrameworkStartTest, AfterTheMainObjectIsDestroyedOnlyTheContentsRegistrationResolves) {
    main->Initialize();
    Engine::Runtime::Instance().Step(16);
    // Keeps the container reachable on its own, so its registrations can be checked after the
    // component is gone.
    std::shared_ptr<IDependencyContainer> kept = container();
    // Destroying the main object terminates it: the context unbinds.
    Engine::Object::DestroyImmediate(main);
    EXPECT_EQ(ResolveAll(*kept).missing, 22);
    // The content's registration is not taken back when the context unbinds, and the container
    // still holds a usable pointer to it.
    EXPECT_NE(kept->Resolve<IContent>(), nullptr);
    // No dangling registration of the freed object.
    EXPECT_FALSE(kept->IsBound<Main>());
}

} // namespace

namespace {

TEST_F(FrameworkStartTest, AContextDestroyedBeforeTheMainObjectUnbindsItselfOnce) {
    main->Initialize();
    Engine::Runtime::Instance().Step(16);
    // Needed here because container() goes through the context pointer, which is no longer valid
    // after the next line.
    std::shared_ptr<IDependencyContainer> kept = container();
    Engine::Object::DestroyImmediate(context);
    EXPECT_EQ(ResolveAll(*kept).missing, 22);
    // The main object no longer reaches a context and does not unbind again,
    // but still takes its own registration back.
    Engine::Object::DestroyImmediate(main);
    // The content stays registered after both components are gone, as it does when the main object
    // is destroyed first; the order of destruction makes no difference to what is left.
    EXPECT_TRUE(kept->IsBound<IContent>());
    EXPECT_FALSE(kept->IsBound<Main>());
}

} // namespace

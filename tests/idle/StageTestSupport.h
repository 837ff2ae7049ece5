#pragma once
// Shared pieces of the stage and content tests: the framework's scene object
// (engine event listener, a context saving into a folder of its own, and the
// main object on the two-stage database) on the stepped runtime, a journal of
// the life-cycle events, a record of the producers, and a snapshot of
// everything the content saves, to compare across a restart.
//
// The services, the start, the stage advances and the clearing of the content
// are the framework's own; the producers are the real generators and
// collectors the producer records build.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "tests/support/engine/TestPaths.h"
#include "idle/FrameworkSceneSupport.h"
#include "economy/ProducerEvents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Task.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Content.h"
#include "idle/ContentEvents.h"
#include "idle/Context.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/JsonSerializer.h"
#include "idle/LoaderService.h"
#include "idle/Main.h"
#include "idle/SavedDataManager.h"
#include "idle/Stage.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkLog.h"
#include "idle/UserSavedData.h"

#include "progression/GoalTestSupport.h"

namespace StageTestSupport {

using namespace Ticwork;
using GoalTestSupport::GoalWorld;
using GoalTestSupport::Lines;
using ProgressionTestSupport::MemorySerializer;
using ProgressionTestSupport::RecordingLogger;

// ---- producer side ---------------------------------------------------------

// A record of which producers were initialised ("init nest_1") and cleaned
// up ("cleanup tree_1") on the bus it is attached to. A clean-up is seen as
// the producer letting go of its state; it is noted before the next
// initialisation and when a test asks (NoteCleanups), so clean-ups between
// two checks appear in the order the producers were initialised, not
// necessarily the order they ran in.
class StageProducers {
public:
    StageProducers() = default;
    ~StageProducers() { Detach(); }
    StageProducers(const StageProducers&) = delete;
    StageProducers& operator=(const StageProducers&) = delete;

    void Attach(std::shared_ptr<IEventManager> events) {
        Detach();
        _events = std::move(events);
        _events->Subscribe<BaseCollectorInitializedEvent>(Engine::MakeDelegate(this, &StageProducers::OnInitialized));
    }
    void Detach() {
        if (!_events)
            return;
        _events->Unsubscribe<BaseCollectorInitializedEvent>(Engine::MakeDelegate(this, &StageProducers::OnInitialized));
        _events.reset();
    }
    // Forgets every call and every producer seen, as a record made anew.
    void Forget() {
        calls.clear();
        _watched.clear();
    }

    // Notes every producer that has no state any more since it was last seen running.
    void NoteCleanups() {
        for (Watched& watched : _watched) {
            std::shared_ptr<IBaseCollectorEntity> producer = watched.producer.lock();
            const bool running = producer && producer->generatorState() != nullptr;
            if (watched.running && !running)
                calls.push_back("cleanup " + watched.id);
            watched.running = running;
        }
    }

    Lines calls;

private:
    struct Watched {
        std::string id;
        std::weak_ptr<IBaseCollectorEntity> producer;
        bool running = true;
    };

    void OnInitialized(BaseCollectorInitializedEvent& e) {
        std::shared_ptr<IBaseCollectorEntity> producer = e.baseCollectorEntity();
        if (!producer)
            return;
        NoteCleanups();
        calls.push_back("init " + producer->instanceId());
        _watched.push_back({producer->instanceId(), producer, true});
    }

    std::shared_ptr<IEventManager> _events;
    std::vector<Watched> _watched;
};

// ---- world -----------------------------------------------------------------

// Every life-cycle event of contents and stages, and the entity cache's, on
// the bus it is attached to.
class LifeJournal {
public:
    LifeJournal() = default;
    ~LifeJournal() { Detach(); }
    LifeJournal(const LifeJournal&) = delete;
    LifeJournal& operator=(const LifeJournal&) = delete;

    // Listens on a bus from now on; the cache answers the "cached" counts.
    void Attach(std::shared_ptr<IEventManager> bus, std::shared_ptr<IEntityCache> cache) {
        Detach();
        _bus = std::move(bus);
        _cache = std::move(cache);
        _bus->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdded));
        _bus->Subscribe<EntityRemovedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnRemoved));
        _bus->Subscribe<NewContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewContent));
        _bus->Subscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnContentInitialized));
        _bus->Subscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnSelected));
        _bus->Subscribe<NewStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewStage));
        _bus->Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStageInitialized));
        _bus->Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClaim));
        _bus->Subscribe<AscensionAvailableEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAvailable));
        _bus->Subscribe<AscensionStartEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStart));
        _bus->Subscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnComplete));
        _bus->Subscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdvance));
        _bus->Subscribe<PreClearContentEvent>(Engine::MakeDelegate(this, &LifeJournal::OnPreClear));
        _bus->Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClear));
    }
    void Detach() {
        if (!_bus)
            return;
        _bus->Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdded));
        _bus->Unsubscribe<EntityRemovedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnRemoved));
        _bus->Unsubscribe<NewContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewContent));
        _bus->Unsubscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnContentInitialized));
        _bus->Unsubscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnSelected));
        _bus->Unsubscribe<NewStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewStage));
        _bus->Unsubscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStageInitialized));
        _bus->Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClaim));
        _bus->Unsubscribe<AscensionAvailableEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAvailable));
        _bus->Unsubscribe<AscensionStartEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStart));
        _bus->Unsubscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnComplete));
        _bus->Unsubscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdvance));
        _bus->Unsubscribe<PreClearContentEvent>(Engine::MakeDelegate(this, &LifeJournal::OnPreClear));
        _bus->Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClear));
        _bus.reset();
        _cache.reset();
    }

    // The lines that start with one of the prefixes, in order.
    Lines Only(const std::vector<std::string>& prefixes) const {
        Lines kept;
        for (const std::string& line : lines)
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }

    Lines lines;

private:
    static std::string Id(const std::shared_ptr<IEntityController>& entity) {
        return entity ? entity->instanceId() : "<none>";
    }
    void OnAdded(EntityAddedEvent& e) { lines.push_back("added " + Id(e.entity())); }
    void OnRemoved(EntityRemovedEvent& e) { lines.push_back("removed " + Id(e.entity())); }
    void OnNewContent(NewContentPlayerEvent& e) { lines.push_back("new content " + Id(e.content())); }
    void OnContentInitialized(ContentInitializedEvent& e) { lines.push_back("content initialized " + Id(e.content())); }
    void OnSelected(StageSelectedEvent& e) { lines.push_back("stage selected " + Id(e.content())); }
    void OnNewStage(NewStagePlayerEvent& e) { lines.push_back("new stage " + Id(e.stage())); }
    void OnStageInitialized(StageInitializedEvent& e) {
        lines.push_back("stage initialized " + Id(e.stage()) + (e.wasNew() ? " new" : " again"));
    }
    void OnClaim(ClaimGoalPlayerEvent& e) { lines.push_back("claim " + Id(e.goal())); }
    void OnAvailable(AscensionAvailableEvent& e) { lines.push_back("ascension available " + Id(e.stage())); }
    void OnStart(AscensionStartEvent& e) { lines.push_back("ascension start " + Id(e.content())); }
    void OnComplete(AscensionCompletePlayerEvent& e) {
        lines.push_back("ascension complete " + Id(e.previousStage()) + " " + GoalTestSupport::GoalJournal::N(e.ascensionScore()));
    }
    void OnAdvance(AdvanceStagePlayerEvent& e) { lines.push_back("advance " + Id(e.content())); }
    void OnPreClear(PreClearContentEvent& e) {
        lines.push_back("pre-clear " + Id(e.content()) + " cached " + std::to_string(_cache->size()));
    }
    void OnClear(ClearContentPlayerEvent& e) {
        lines.push_back("clear " + e.unloadedContentId() + " cached " + std::to_string(_cache->size()));
    }

    std::shared_ptr<IEventManager> _bus;
    std::shared_ptr<IEntityCache> _cache;
};

// The framework context saving into the world's folder. The recording logger
// takes over from the framework logger once the services are loaded, so the
// tests see warnings as well as exceptions.
class StageContext : public FrameworkSceneSupport::FolderContext {
public:
    std::shared_ptr<RecordingLogger> log;

    void LoadServices() override {
        Context::LoadServices();
        TicworkLog::RegisterLogger(log);
    }
};

// The framework main object with its binding step and its own content
// clean-up open to the tests; `onBound` runs once the context is bound.
class StageMain : public Main {
public:
    using Main::ClearContent;
    using Main::SetUser;

    std::function<void()> onBound;

    void Init() override {
        Main::Init();
        if (onBound)
            onBound();
    }
};

// The framework's scene object on content "main" of the two-stage database,
// bound when the world is made (the services resolve before the start).
// Start runs the game start; Restart quits the game (flushing the saved
// records), destroys the scene object and builds it again on the same folder.
class StageWorld {
public:
    StageWorld() : _folder(MakeFolder()) {
        // The runtime lives as long as the worlds alive at once.
        if (LiveWorlds()++ == 0)
            Engine::Runtime::Instance().UseSteppedClock(ProgressionTestSupport::T0);
        Build();
    }
    ~StageWorld() {
        Destroy();
        if (--LiveWorlds() == 0) {
            TicworkLog::Cleanup();
            Engine::Runtime::Instance().Shutdown();
        }
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    // Through the main object: the user, then StartGame("main") to its end on
    // the stepped runtime. The content is loaded, bound and initialised and
    // its current stage begun; the main object follows its stage advances.
    void Start() {
        main->SetUser();
        Engine::Task<void> start = main->StartGame("main");
        if (!start.IsCompleted())
            Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 1000);
        if (!start.IsCompletedSuccessfully()) {
            std::string why = "the start did not end";
            if (start.IsFaulted()) {
                try {
                    std::rethrow_exception(start.Exception());
                } catch (const std::exception& e) {
                    why = e.what();
                }
            }
            ADD_FAILURE() << "starting main: " << why;
            return;
        }
        content = main->content();
    }

    // The game quits and is opened again on the same save folder; not started.
    void Restart() {
        engineEvents->RaiseApplicationTerminate();
        Destroy();
        journal.lines.clear();
        producers.Forget();
        Build();
    }

    // The main object's clean-up: PreClearContentEvent, ClearContentPlayerEvent,
    // then the content's clean-up.
    void ClearContent() { main->ClearContent(); }

    template <class T, class TData>
    std::shared_ptr<T> Load(const std::string& id) {
        auto task = main->loaderService()->LoadEntity<T, TData>(id);
        if (!task.IsCompletedSuccessfully()) {
            try {
                task.Result();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "loading " << id << ": " << e.what();
            }
            return nullptr;
        }
        return task.Result();
    }

    std::shared_ptr<IDependencyContainer> container() { return main->dependencyContainer(); }
    template <class T>
    std::shared_ptr<T> Resolve() {
        return container()->Resolve<T>();
    }
    std::shared_ptr<IEventManager> events() { return main->eventManager(); }
    std::shared_ptr<IEntityCache> entityCache() { return Resolve<IEntityCache>(); }
    std::shared_ptr<ICurrencyManager> currencies() { return Resolve<ICurrencyManager>(); }
    std::shared_ptr<SavedDataManager> savedData() {
        return std::dynamic_pointer_cast<SavedDataManager>(Resolve<ISavedDataManager>());
    }
    // Whether the save folder holds a record under the saved id.
    bool IsStored(const std::string& savedId) {
        auto serializer = std::dynamic_pointer_cast<JsonSerializer>(Resolve<ISerializer>());
        if (!serializer) {
            ADD_FAILURE() << "the framework serializer is not the file serializer";
            return false;
        }
        const std::optional<std::filesystem::path> file = serializer->FileOf(savedId);
        return file && std::filesystem::exists(*file);
    }

    std::shared_ptr<Stage> stage() const { return std::dynamic_pointer_cast<Stage>(content->currentStage()); }
    double Amount(const std::string& currencyId) { return currencies()->GetCurrencyAmount(currencyId); }
    void Give(const std::string& currencyId, double amount) { currencies()->AddCurrencyAmount(currencyId, amount); }
    void Take(const std::string& currencyId, double amount) {
        currencies()->RemoveCurrencyAmount(currencyId, amount);
    }

    // Fills the shown goal of a slot and claims it.
    void CompleteAndClaim(int32_t slot) {
        std::shared_ptr<IGoal> goal = stage()->GetActiveGoal(slot);
        ASSERT_NE(goal, nullptr) << "slot " << slot << " shows no goal";
        const std::string currency = goal->staticDataId().rfind("coins", 0) == 0 ? "coins" : "gems";
        Give(currency, goal->targetProgression());
        ASSERT_TRUE(goal->canClaim()) << goal->instanceId();
        stage()->ClaimGoal(goal);
    }

    // Everything the content saves, as the game would show it.
    std::string Snapshot() {
        std::ostringstream text;
        text << "content started=" << content->contentSavedData()->hasStarted()
             << " saved stage='" << content->contentSavedData()->currentStageId() << "' current='"
             << content->currentStageId() << "'";
        for (const char* currency : {"coins", "gems", "leaves", "shells"})
            text << " " << currency << "=" << Amount(currency);
        if (std::shared_ptr<Stage> current = stage()) {
            text << " | stage " << current->instanceId() << " started=" << current->stageSavedData()->hasStarted()
                 << " indices=";
            for (int32_t index : current->stageSavedData()->activeGoalIndices())
                text << index << ",";
            text << " shown=";
            for (const std::shared_ptr<IGoal>& goal : current->activeGoals())
                text << (goal ? goal->instanceId() + "(" + GoalTestSupport::GoalJournal::N(goal->currentProgression()) +
                                    "/" + GoalTestSupport::GoalJournal::N(goal->goalSavedData()->targetProgression()) + ")"
                              : std::string("-"))
                     << ",";
        }
        return text.str();
    }

    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
    StageProducers producers;
    LifeJournal journal;
    // What reading the database found wrong.
    Lines problems;
    std::shared_ptr<EngineEvents> engineEvents;
    StageMain* main = nullptr;
    // The main object's content once started.
    std::shared_ptr<IContent> content;

private:
    static int& LiveWorlds() {
        static int live = 0;
        return live;
    }
    static std::filesystem::path MakeFolder() { return FrameworkSceneSupport::MakeTempFolder("stage"); }

    // The scene object: listener, context, main object; bound at once, the
    // journal and the producer record attached to the new bus.
    void Build() {
        Engine::GameObject* host = Engine::GameObject::Create("Ticwork");
        _host = Engine::Ref<Engine::GameObject>(host);
        engineEvents = host->AddComponent<EngineEventListener>()->events();
        auto* context = host->AddComponent<StageContext>();
        context->folder = _folder;
        context->log = log;
        main = host->AddComponent<StageMain>();
        main->onBound = [this] {
            journal.Attach(main->eventManager(), entityCache());
            producers.Attach(main->eventManager());
        };
        main->SetDefaultContentId("main");
        std::shared_ptr<EntitiesDatabase> database = EntitiesDatabase::FromFile(
            TestSupport::SourceDir() / "tests/idle/data/Resources/Databases/StageEntitiesDatabase.json");
        problems = database ? database->problems() : Lines{"the database could not be read"};
        main->SetEntitiesDatabases({database});
        main->Init();
    }
    // The entities go with the content; the scene object unbinds its context.
    void Destroy() {
        content.reset();
        journal.Detach();
        producers.Detach();
        if (Engine::GameObject* alive = _host.Get())
            Engine::Object::DestroyImmediate(alive);
        _host = nullptr;
        main = nullptr;
    }

    std::filesystem::path _folder;
    Engine::Ref<Engine::GameObject> _host;
};

} // namespace StageTestSupport

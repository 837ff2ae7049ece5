#pragma once
// Shared pieces of the stage and content tests: the framework world of the
// goal tests with the content and stage events pooled and the two-stage
// database loaded, a stand-in of the main object (loads the content and its
// current stage, follows stage advances, clears the content in order), a
// journal of the life-cycle events, and a snapshot of everything the content
// saves, to compare across a restart.
//
// The producers are the real generators and collectors (StageProducers).
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/Economy.h"
#include "support/FrameworkEventPools.h"
#include "economy/ProducerEvents.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Content.h"
#include "idle/ContentEvents.h"
#include "idle/Stage.h"
#include "idle/StageEvents.h"

#include "progression/GoalTestSupport.h"

namespace StageTestSupport {

using namespace Ticwork;
using GoalTestSupport::GoalWorld;
using GoalTestSupport::Lines;
using ProgressionTestSupport::MemorySerializer;

// ---- producer side ---------------------------------------------------------

// The real generators and collectors the producer records build: an economy
// (without modifiers) and the producer events' pools, and a record of which
// producers were initialised ("init nest_1") and cleaned up ("cleanup
// tree_1"). A clean-up is seen as the producer letting go of its state; it
// is noted before the next initialisation and when a test asks
// (NoteCleanups), so clean-ups between two checks appear in the order the
// producers were initialised, not necessarily the order they ran in.
class StageProducers {
public:
    void Bind(GoalWorld& world) {
        _events = world.events;
        auto economy = std::make_shared<Economy>(world.currencies, nullptr);
        world.container->Bind<IEconomy>(std::static_pointer_cast<IEconomy>(economy));
        ProducerEventPools::AddEventsToPools(*world.pools, world.currencies, world.timer, economy, world.rewards,
                                             world.events);
        _events->Subscribe<BaseCollectorInitializedEvent>(Engine::MakeDelegate(this, &StageProducers::OnInitialized));
    }
    ~StageProducers() {
        if (_events)
            _events->Unsubscribe<BaseCollectorInitializedEvent>(
                Engine::MakeDelegate(this, &StageProducers::OnInitialized));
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

inline std::string DatabaseText() {
    std::ifstream in(std::filesystem::path(CINDERVALE_SOURCE_DIR) /
                     "tests/idle/data/Resources/Databases/StageEntitiesDatabase.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every life-cycle event of contents and stages, and the entity cache's.
class LifeJournal {
public:
    explicit LifeJournal(IEventManager& bus, std::shared_ptr<IEntityCache> cache)
        : _bus(bus), _cache(std::move(cache)) {
        _bus.Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdded));
        _bus.Subscribe<EntityRemovedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnRemoved));
        _bus.Subscribe<NewContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewContent));
        _bus.Subscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnContentInitialized));
        _bus.Subscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnSelected));
        _bus.Subscribe<NewStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewStage));
        _bus.Subscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStageInitialized));
        _bus.Subscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClaim));
        _bus.Subscribe<AscensionAvailableEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAvailable));
        _bus.Subscribe<AscensionStartEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStart));
        _bus.Subscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnComplete));
        _bus.Subscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdvance));
        _bus.Subscribe<PreClearContentEvent>(Engine::MakeDelegate(this, &LifeJournal::OnPreClear));
        _bus.Subscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClear));
    }
    ~LifeJournal() {
        _bus.Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdded));
        _bus.Unsubscribe<EntityRemovedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnRemoved));
        _bus.Unsubscribe<NewContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewContent));
        _bus.Unsubscribe<ContentInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnContentInitialized));
        _bus.Unsubscribe<StageSelectedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnSelected));
        _bus.Unsubscribe<NewStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnNewStage));
        _bus.Unsubscribe<StageInitializedEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStageInitialized));
        _bus.Unsubscribe<ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClaim));
        _bus.Unsubscribe<AscensionAvailableEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAvailable));
        _bus.Unsubscribe<AscensionStartEvent>(Engine::MakeDelegate(this, &LifeJournal::OnStart));
        _bus.Unsubscribe<AscensionCompletePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnComplete));
        _bus.Unsubscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnAdvance));
        _bus.Unsubscribe<PreClearContentEvent>(Engine::MakeDelegate(this, &LifeJournal::OnPreClear));
        _bus.Unsubscribe<ClearContentPlayerEvent>(Engine::MakeDelegate(this, &LifeJournal::OnClear));
    }
    LifeJournal(const LifeJournal&) = delete;
    LifeJournal& operator=(const LifeJournal&) = delete;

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

    IEventManager& _bus;
    std::shared_ptr<IEntityCache> _cache;
};

// The goal world on content "main" with the stage database loaded, and the
// main object's part: start the content, begin its current stage, follow
// stage advances and clear the content.
class StageWorld {
public:
    explicit StageWorld(std::shared_ptr<MemorySerializer> serializer = nullptr)
        : world(std::move(serializer)), journal(*world.events, world.entityCache) {
        producers.Bind(world);
        ContentEventPools::AddEventsToPools(*world.pools, world.rewards, world.currencies, world.events);
        problems = world.LoadDatabase(DatabaseText());
        world.SetContent("main");
        world.events->Subscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &StageWorld::OnAdvance));
    }
    ~StageWorld() {
        world.events->Unsubscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &StageWorld::OnAdvance));
        // The entity cache lets go of the entities with the content.
        content.reset();
    }
    StageWorld(const StageWorld&) = delete;
    StageWorld& operator=(const StageWorld&) = delete;

    template <class T, class TData>
    std::shared_ptr<T> Load(const std::string& id) {
        auto task = world.loader->LoadEntity<T, TData>(id);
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

    // The content loaded, bound and initialised, and its current stage begun.
    void Start() {
        content = Load<IContent, IContentData>("main");
        world.container->Bind<IContent>(content);
        content->Initialize();
        BeginCurrentStage();
    }

    void BeginCurrentStage() {
        std::shared_ptr<IStage> stage = Load<IStage, IStageData>(content->currentStageId());
        content->BeginStage(stage);
    }

    // PreClearContentEvent, ClearContentPlayerEvent, then the content's clean-up.
    void ClearContent() {
        auto preClear = world.events->Get<PreClearContentEvent>();
        preClear->SetContent(content);
        world.events->Dispatch(preClear);
        world.ClearContent();
        content->Cleanup(world.entityCache);
    }

    std::shared_ptr<Stage> stage() const { return std::dynamic_pointer_cast<Stage>(content->currentStage()); }
    double Amount(const std::string& currencyId) { return world.currencies->GetCurrencyAmount(currencyId); }

    // Fills the shown goal of a slot and claims it.
    void CompleteAndClaim(int32_t slot) {
        std::shared_ptr<IGoal> goal = stage()->GetActiveGoal(slot);
        ASSERT_NE(goal, nullptr) << "slot " << slot << " shows no goal";
        const std::string currency = goal->staticDataId().rfind("coins", 0) == 0 ? "coins" : "gems";
        world.Give(currency, goal->targetProgression());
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

    StageProducers producers;
    GoalWorld world;
    LifeJournal journal;
    Lines problems;
    std::shared_ptr<IContent> content;

private:
    // Only for the content this world started.
    void OnAdvance(AdvanceStagePlayerEvent& e) {
        if (content && e.content() == content)
            BeginCurrentStage();
    }
};

} // namespace StageTestSupport

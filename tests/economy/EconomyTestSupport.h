#pragma once
// Shared pieces of the economy tests: a framework logger that keeps every
// line, a journal of the economy's bus events, stand-in producers and stages
// for the modifier system, and a world of real framework services (bus,
// static data from a JSON entities database, entity cache and loader, tags,
// clock, saved records in a temporary folder, modifier cache and manager,
// currency manager) bound and loaded as the framework context does.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "economy/Boost.h"
#include "tests/support/engine/TestPaths.h"
#include "economy/BoostEvents.h"
#include "economy/CurrencyEvents.h"
#include "economy/EconomyText.h"
#include "economy/IProducerEntities.h"
#include "economy/ModifierCache.h"
#include "economy/ModifierData.h"
#include "economy/ModifierEvents.h"
#include "economy/ModifierManager.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyManager.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/IStage.h"
#include "idle/JsonSerializer.h"
#include "idle/LoaderService.h"
#include "idle/PriorityLogger.h"
#include "idle/SavedDataManager.h"
#include "idle/SerializationEvents.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TagService.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"

namespace EconomyTestSupport {

// Found from the source tree and not from the working directory, so tests can start anywhere. The
// path is built on the first call and kept.
inline const std::filesystem::path& DataFolder() {
    static const std::filesystem::path folder = TestSupport::SourceDir() / "tests/economy/data";
    return folder;
}

inline std::filesystem::path DatabaseFile() {
    return DataFolder() / "Resources/Databases/EconomyEntitiesDatabase.json";
}

// Every framework log line: "Log: ...", "Warning: ...", "Error: ...", "Exception: ...".
class LogRecorder : public Ticwork::NullLogger {
public:
    void Log(std::string_view message) override { lines.push_back("Log: " + std::string(message)); }
    void LogWarning(std::string_view message) override { lines.push_back("Warning: " + std::string(message)); }
    void LogError(std::string_view message) override { lines.push_back("Error: " + std::string(message)); }
    // Only the text of what() is kept, so a test can tell exceptions apart by message but not by
    // type.
    void LogException(const std::exception& exception) override {
        lines.push_back("Exception: " + std::string(exception.what()));
    }

    // Counts lines that contain the text, not occurrences within a line. Putting a prefix such as
    // "Warning: " in front of the text narrows the count to that severity.
    size_t Count(std::string_view part) const {
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    bool Contains(std::string_view part) const { return Count(part) != 0; }
    size_t CountExceptions() const { return Count("Exception: "); }

    std::vector<std::string> lines;
};

// The economy's notifications and commands as short lines, in dispatch order.
class EventJournal {
public:
    // Each subscription has its counterpart in the destructor; an event type added here has to be
    // added there too.
    explicit EventJournal(Ticwork::IEventManager& bus) : _bus(bus) {
        _bus.Subscribe<Ticwork::CurrencyChangedEvent>(Engine::MakeDelegate(this, &EventJournal::OnChanged));
        _bus.Subscribe<Ticwork::CurrencyObtainedEvent>(Engine::MakeDelegate(this, &EventJournal::OnObtained));
        _bus.Subscribe<Ticwork::ModifierIndexChangedEvent>(Engine::MakeDelegate(this, &EventJournal::OnIndex));
        _bus.Subscribe<Ticwork::UpgradeCurrencyPlayerEvent>(Engine::MakeDelegate(this, &EventJournal::OnUpgrade));
        _bus.Subscribe<Ticwork::ToggleBoostPlayerEvent>(Engine::MakeDelegate(this, &EventJournal::OnToggle));
        _bus.Subscribe<Ticwork::ToggleTimedBoostPlayerEvent>(Engine::MakeDelegate(this, &EventJournal::OnTimedToggle));
        _bus.Subscribe<Ticwork::ModifierRegisteredEvent>(Engine::MakeDelegate(this, &EventJournal::OnRegistered));
        _bus.Subscribe<Ticwork::ModifierUnregisteredEvent>(Engine::MakeDelegate(this, &EventJournal::OnUnregistered));
    }
    // The bus holds delegates that point at this object, so without these calls a later dispatch
    // would reach a destroyed journal. The delegates are built anew from the same object and
    // methods, which is how they match the subscribed ones. The bus must still exist at this
    // point.
    ~EventJournal() {
        _bus.Unsubscribe<Ticwork::CurrencyChangedEvent>(Engine::MakeDelegate(this, &EventJournal::OnChanged));
        _bus.Unsubscribe<Ticwork::CurrencyObtainedEvent>(Engine::MakeDelegate(this, &EventJournal::OnObtained));
        _bus.Unsubscribe<Ticwork::ModifierIndexChangedEvent>(Engine::MakeDelegate(this, &EventJournal::OnIndex));
        _bus.Unsubscribe<Ticwork::UpgradeCurrencyPlayerEvent>(Engine::MakeDelegate(this, &EventJournal::OnUpgrade));
        _bus.Unsubscribe<Ticwork::ToggleBoostPlayerEvent>(Engine::MakeDelegate(this, &EventJournal::OnToggle));
        _bus.Unsubscribe<Ticwork::ToggleTimedBoostPlayerEvent>(
            Engine::MakeDelegate(this, &EventJournal::OnTimedToggle));
        _bus.Unsubscribe<Ticwork::ModifierRegisteredEvent>(Engine::MakeDelegate(this, &EventJournal::OnRegistered));
        _bus.Unsubscribe<Ticwork::ModifierUnregisteredEvent>(Engine::MakeDelegate(this, &EventJournal::OnUnregistered));
    }
    // The delegates carry the address of the original, so a copy would receive no events and its
    // destructor would try to remove subscriptions it never made.
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Only the lines that start with `prefix`.
    std::vector<std::string> Only(std::string_view prefix) const {
        std::vector<std::string> kept;
        // A line shorter than the prefix compares unequal and is dropped; an empty prefix keeps
        // all lines.
        for (const std::string& line : lines)
            if (line.compare(0, prefix.size(), prefix) == 0)
                kept.push_back(line);
        return kept;
    }

    std::vector<std::string> lines;

private:
    // An event without its entity still gives a line of the usual form instead of a read through
    // null.
    static std::string Id(const std::shared_ptr<Ticwork::IEntityController>& entity) {
        return entity ? entity->staticDataId() : "<none>";
    }
    static std::string N(double value) { return Ticwork::EconomyText::Number(value); }

    // Writes old value, new value and difference, in that order. The handlers copy what they need
    // into text during the dispatch and keep no reference to the event, as the event objects come
    // from pools.
    void OnChanged(Ticwork::CurrencyChangedEvent& e) {
        lines.push_back("changed " + Id(e.currency()) + " " + N(e.oldValue()) + " " + N(e.newValue()) + " " +
                        N(e.difference()));
    }
    void OnObtained(Ticwork::CurrencyObtainedEvent& e) { lines.push_back("obtained " + Id(e.currency())); }
    void OnIndex(Ticwork::ModifierIndexChangedEvent& e) {
        lines.push_back("index " + Id(e.modifier()) + " " + std::to_string(e.previousIndex()) + " " +
                        std::to_string(e.newIndex()));
    }
    void OnUpgrade(Ticwork::UpgradeCurrencyPlayerEvent& e) {
        lines.push_back("upgrade " + Id(e.upgradeableCurrency()) + " " + std::to_string(e.previousIndex()) + " " +
                        std::to_string(e.newIndex()));
    }
    void OnToggle(Ticwork::ToggleBoostPlayerEvent& e) {
        lines.push_back(std::string("toggle ") + Id(e.boost()) + (e.active() ? " on" : " off"));
    }
    // Starts with another word than the plain toggle, so Only can separate the two kinds of boost
    // command.
    void OnTimedToggle(Ticwork::ToggleTimedBoostPlayerEvent& e) {
        lines.push_back(std::string("timed ") + Id(e.timedBoost()) + (e.active() ? " on" : " off"));
    }
    void OnRegistered(Ticwork::ModifierRegisteredEvent& e) { lines.push_back("registered " + Id(e.modifier())); }
    void OnUnregistered(Ticwork::ModifierUnregisteredEvent& e) { lines.push_back("unregistered " + Id(e.modifier())); }

    Ticwork::IEventManager& _bus;
};

// Modifier records held by a stand-in modifier.
class RecordCollection : public Ticwork::IModifierDataCollection {
public:
    RecordCollection(std::string id, std::vector<std::shared_ptr<Ticwork::ModifierData>> records)
        : _id(std::move(id)), _records(std::move(records)) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    // The contract returns a reference to a list, not to the stored vector, so the view needs a
    // member to live in. That member is mutable because this function is const. The reference is
    // valid no longer than the collection itself.
    const Ticwork::ModifierDataList& modifierDatas() const override {
        return Ticwork::ModifierDataArray::View(_records, _view);
    }

private:
    std::string _id;
    std::vector<std::shared_ptr<Ticwork::ModifierData>> _records;
    mutable Ticwork::ModifierDataList _view;
};
ENGINE_CLASS(RecordCollection, Ticwork::IModifierDataCollection);

// The id is all there is to it: a modifier record aims at its target through this text.
class ModifiableId : public Ticwork::IModifiableData {
public:
    explicit ModifiableId(std::string id) : _id(std::move(id)) {}
    std::string modifiableId() const override { return _id; }

private:
    std::string _id;
};
ENGINE_CLASS(ModifiableId, Ticwork::IModifiableData);

// What the stand-ins share: an id, and optionally modifier records.
class StandIn : public virtual Ticwork::IEntityController {
public:
    // The parameter is moved from in the first initialiser, so the others read `_id`. This relies
    // on `_id` being declared before `_records` and `_data`, since members are initialised in
    // declaration order. For id "a" the collection is called "a_records", while the modifiable id
    // stays "a".
    explicit StandIn(std::string id, std::vector<std::shared_ptr<Ticwork::ModifierData>> records = {})
        : _id(std::move(id)),
          _records(std::make_shared<RecordCollection>(_id + "_records", std::move(records))),
          _data(std::make_shared<ModifiableId>(_id)) {}

    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}

    // Modifier side.
    std::string modifierId() const { return _id; }
    // StandIn does not implement IModifier, so these are plain functions; the derived classes that
    // are modifiers forward their overrides here.
    bool canBeApplied() const { return applicable; }
    int32_t modifierDataIndex() const { return level; }
    std::shared_ptr<Ticwork::IModifierDataCollection> modifierDataCollection() const { return _records; }
    // Modifiable side.
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const { return _data; }

    // Setting this or `level` sends no event. It changes what the next read returns, and the test
    // has to announce the change itself where something must react to it.
    bool applicable = true;
    // Returned as the modifier's data index. It starts at 0, the position of the amount in a
    // record that has a single one.
    int32_t level = 0;

private:
    std::string _id;
    std::shared_ptr<RecordCollection> _records;
    std::shared_ptr<ModifiableId> _data;
};
ENGINE_CLASS(StandIn, Ticwork::IEntityController);

// The producer contracts answered with nothing: no records, no state, every
// check false and every command ignored. Stand-ins that only take part in the
// modifier system derive from these.
class NeutralBaseCollector : public virtual Ticwork::IBaseCollectorEntity {
public:
    using Ticwork::IBaseCollectorEntity::Cleanup;

    const Ticwork::CharacterList& characters() const override { return _characters; }
    std::shared_ptr<Ticwork::IBaseCollectorEntityData> baseCollectorEntityData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IBaseCollectorData> baseCollectorData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IBaseCollectorBalanceData> baseCollectorBalanceData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IBaseCollectorEntitySavedData> baseCollectorEntitySavedData() const override {
        return nullptr;
    }
    std::shared_ptr<Ticwork::IGeneratorState> generatorState() const override { return nullptr; }
    // An enum has no empty value, so the state is the one that agrees with IsBought being false.
    Ticwork::GeneratorStateType generatorStateType() const override { return Ticwork::GeneratorStateType::WaitToBuy; }
    int64_t duration() const override { return 0; }
    double payout() const override { return 0; }
    double payoutCurrencyPerMillisecond() const override { return 0; }
    double costToBuy() const override { return 0; }
    void Initialize() override {}
    // Declaring this overload alone would hide the one that takes the entity cache; the
    // using-declaration at the top of the class keeps both visible.
    void Cleanup() override {}
    bool CanBuy() const override { return false; }
    bool MeetsBuyUnlockRequirements() const override { return false; }
    void Buy() override {}
    bool IsBought() const override { return false; }
    bool CanCollect() const override { return false; }
    bool Collect(int64_t) override { return false; }
    void ChangeState(Ticwork::GeneratorStateType) override {}

private:
    // Stays empty; it exists because characters() returns a reference and needs an object to refer
    // to.
    Ticwork::CharacterList _characters;
};

// The interfaces are virtual bases, so the answers of NeutralBaseCollector also serve the
// generator contract, and just the generator's own functions are added here. With plain
// inheritance the base interface would exist twice, one copy without answers.
class NeutralGenerator : public NeutralBaseCollector, public virtual Ticwork::IGeneratorEntity {
public:
    std::shared_ptr<Ticwork::IGeneratorUnitTargetSequence> generatorUnitTargetSequence() const override {
        return nullptr;
    }
    std::shared_ptr<Ticwork::IGeneratorEntityData> generatorEntityData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IGeneratorData> generatorData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IGeneratorBalanceData> generatorBalanceData() const override { return nullptr; }
    std::shared_ptr<Ticwork::IGeneratorEntitySavedData> generatorEntitySavedData() const override { return nullptr; }
    double costToAutomate() const override { return 0; }
    bool CanAutomate() const override { return false; }
    bool IsAutomated() const override { return false; }
    bool MeetsAutomationUnlockRequirements() const override { return false; }
    void Automate() override {}
    bool CanIncrementGeneratorUnit(int32_t) const override { return false; }
    void IncrementGeneratorUnit(int32_t) override {}
};

class NeutralCollector : public NeutralBaseCollector, public virtual Ticwork::ICollectorEntity {
public:
    std::shared_ptr<Ticwork::ICollectorEntityData> collectorEntityData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICollectorEntitySavedData> collectorEntitySavedData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICollectorBalanceData> collectorBalanceData() const override { return nullptr; }
    std::shared_ptr<Ticwork::ICollectorData> collectorData() const override { return nullptr; }
};

// A generator: a modifier and a modifiable at once.
class FakeGenerator : public StandIn, public NeutralGenerator, public virtual Ticwork::IGeneratorEntity {
public:
    using StandIn::StandIn;
    // The interface functions arrive from two bases, so this class states which answer counts. The
    // StandIn:: qualifier is needed: without it the function would call itself without end.
    std::string staticDataId() const override { return StandIn::staticDataId(); }
    std::string instanceId() const override { return StandIn::instanceId(); }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>& cache) override { StandIn::Cleanup(cache); }
    // The StandIn functions of the same names override nothing in the modifier interface, because
    // StandIn does not derive from it. These forwards connect the two.
    std::string modifierId() const override { return StandIn::modifierId(); }
    bool canBeApplied() const override { return StandIn::canBeApplied(); }
    int32_t modifierDataIndex() const override { return StandIn::modifierDataIndex(); }
    std::shared_ptr<Ticwork::IModifierDataCollection> modifierDataCollection() const override {
        return StandIn::modifierDataCollection();
    }
    // The target id is the same text as the modifier id, so a record that names it aims at the
    // generator that carries the record.
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return StandIn::modifiableData(); }
};
ENGINE_CLASS(FakeGenerator, StandIn, Ticwork::IGeneratorEntity);

// A target but not a source of modifiers: the records, `applicable` and `level` it inherits from
// StandIn are not forwarded to an interface here.
class FakeCollector : public StandIn, public NeutralCollector, public virtual Ticwork::ICollectorEntity {
public:
    using StandIn::StandIn;
    std::string staticDataId() const override { return StandIn::staticDataId(); }
    std::string instanceId() const override { return StandIn::instanceId(); }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>& cache) override { StandIn::Cleanup(cache); }
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return StandIn::modifiableData(); }
};
ENGINE_CLASS(FakeCollector, StandIn, Ticwork::ICollectorEntity);

class FakeStage : public StandIn, public virtual Ticwork::IStage {
public:
    using StandIn::StandIn;
    std::string staticDataId() const override { return StandIn::staticDataId(); }
    std::string instanceId() const override { return StandIn::instanceId(); }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>& cache) override { StandIn::Cleanup(cache); }
    std::shared_ptr<Ticwork::IModifiableData> modifiableData() const override { return StandIn::modifiableData(); }
};
ENGINE_CLASS(FakeStage, StandIn, Ticwork::IStage);

// A modifier that changes nothing but its own records (a stand-in boost).
class FakeModifier : public StandIn, public virtual Ticwork::IModifier {
public:
    using StandIn::StandIn;
    std::string staticDataId() const override { return StandIn::staticDataId(); }
    std::string instanceId() const override { return StandIn::instanceId(); }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>& cache) override { StandIn::Cleanup(cache); }
    std::string modifierId() const override { return StandIn::modifierId(); }
    bool canBeApplied() const override { return StandIn::canBeApplied(); }
    int32_t modifierDataIndex() const override { return StandIn::modifierDataIndex(); }
    std::shared_ptr<Ticwork::IModifierDataCollection> modifierDataCollection() const override {
        return StandIn::modifierDataCollection();
    }
};
ENGINE_CLASS(FakeModifier, StandIn, Ticwork::IModifier);

// The record comes back as built. The formula tests still run InitializeModifierDatas on it before
// its modifier enters the cache.
inline std::shared_ptr<Ticwork::ModifierData> Record(bool affectAll, std::string modifiableId, std::string categoryId,
                                                     std::vector<double> amounts) {
    return std::make_shared<Ticwork::ModifierData>(affectAll, std::move(modifiableId), std::move(categoryId),
                                                   std::move(amounts));
}

inline std::filesystem::path NewTempFolder() {
    // The function makes up a path and creates nothing. The process id separates test programs
    // that run at the same time, the counter the calls within one: process 4711 gets names ending
    // in -4711-1, then -4711-2. As the function is inline, its counter is shared by all source
    // files of the program.
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("cindervale-economy-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// The framework services the economy uses, bound and loaded in the context's
// order; saved records go to `saveFolder`.
class EconomyWorld {
public:
    // Without a listener from the caller the world makes its own; a test that wants to raise
    // engine events itself passes one in.
    explicit EconomyWorld(const std::filesystem::path& saveFolder,
                          std::shared_ptr<Ticwork::IEngineEventListener> engineEvents = nullptr)
        : engineListener(engineEvents ? std::move(engineEvents) : std::make_shared<Ticwork::EngineEvents>()) {
        using namespace Ticwork;
        pools = std::make_shared<EventPools>(2);
        events = std::make_shared<EventManager>(pools);
        serializer = std::make_shared<JsonSerializer>(saveFolder);
        timer = std::make_shared<TimerService>(engineListener);
        user = std::make_shared<UserSavedData>("user_saved_data", serializer, timer);
        // Loaded here because it is not among the Load calls below; the services created after it
        // find the user record already read.
        user->Load();
        staticData = std::make_shared<StaticDataManager>(events);
        entityCache = std::make_shared<EntityCache>(events);
        // This service, the saved data manager and the modifier manager receive the container
        // while nothing is bound yet, so they can fetch other services from it only after the
        // bindings below.
        loader = std::make_shared<LoaderService>(container);
        tags = std::make_shared<TagService>(entityCache, staticData);
        savedData = std::make_shared<SavedDataManager>(container);
        modifierCache = std::make_shared<ModifierCache>(staticData);
        modifiers = std::make_shared<ModifierManager>(container);
        currencies = std::make_shared<UpgradeableCurrencyManager>(events, loader, tags);

        // The services are bound under their interface types, and the casts below turn the
        // concrete pointers into those types. A test that wants a concrete class uses the public
        // members.
        container->Bind<IEngineEventListener>(engineListener);
        container->Bind<IEventPools>(std::static_pointer_cast<IEventPools>(pools));
        container->Bind<IEntityCache>(std::static_pointer_cast<IEntityCache>(entityCache));
        container->Bind<IModifierCache>(std::static_pointer_cast<IModifierCache>(modifierCache));
        container->Bind<ISerializer>(std::static_pointer_cast<ISerializer>(serializer));
        container->Bind<IUserSavedData>(std::static_pointer_cast<IUserSavedData>(user));
        container->Bind<IEventManager>(std::static_pointer_cast<IEventManager>(events));
        container->Bind<IStaticDataManager>(std::static_pointer_cast<IStaticDataManager>(staticData));
        container->Bind<ILoaderService>(std::static_pointer_cast<ILoaderService>(loader));
        container->Bind<ITimerService>(std::static_pointer_cast<ITimerService>(timer));
        container->Bind<ISavedDataManager>(std::static_pointer_cast<ISavedDataManager>(savedData));
        container->Bind<IModifierManager>(std::static_pointer_cast<IModifierManager>(modifiers));
        container->Bind<ICurrencyManager>(std::static_pointer_cast<ICurrencyManager>(currencies));
        container->Bind<ITagService>(std::static_pointer_cast<ITagService>(tags));

        // Comes before the first Load, so an event type requested while loading is already
        // registered.
        RegisterBlueprints();

        savedData->Load({});
        timer->Load({});
        events->Load({});
        staticData->Load({});
        modifiers->Load({});
        currencies->Load({});
        loader->Load({});
        tags->Load({});
    }

    // Cleans up in the order of loading and not in reverse. All members still exist here; they are
    // destroyed after this body, the last declared first.
    ~EconomyWorld() {
        savedData->Cleanup();
        timer->Cleanup();
        events->Cleanup();
        staticData->Cleanup();
        modifiers->Cleanup();
        currencies->Cleanup();
        loader->Cleanup();
        tags->Cleanup();
    }
    // A copy would share the services and clean them up a second time.
    EconomyWorld(const EconomyWorld&) = delete;
    EconomyWorld& operator=(const EconomyWorld&) = delete;

    // The test database's records, or the problems of reading it.
    std::vector<std::string> LoadDatabase(const std::filesystem::path& file = DatabaseFile()) {
        // An empty result means success, so a test can compare it with an empty list. An
        // unreadable file ends the load at once, as there are no records to hand over.
        auto database = Ticwork::EntitiesDatabase::FromFile(file);
        if (!database)
            return {"the database could not be read"};
        // The problems are read after this call, so those found while loading are included. The
        // operation has to be finished when Load returns: one that is still running counts as not
        // loaded.
        auto load = database->Load(staticData);
        std::vector<std::string> problems = database->problems();
        if (!load.IsCompletedSuccessfully())
            problems.push_back("the database did not load");
        return problems;
    }

    // Takes the route of a player command: an event is fetched from the bus, given its content id
    // and dispatched. Initialize has to come before Dispatch, as a pooled event does not know the
    // wanted id by itself.
    void SetContent(const std::string& contentId = "main") {
        auto command = events->Get<Ticwork::SetContentPlayerEvent>();
        command->Initialize(contentId);
        events->Dispatch(command);
    }

    void ClearContent() { events->Dispatch(events->Get<Ticwork::ClearContentPlayerEvent>()); }

    template <class T>
    std::shared_ptr<T> Entity(const std::string& id) {
        return entityCache->GetEntity<T>(id);
    }

    std::shared_ptr<Ticwork::DependencyContainer> container = std::make_shared<Ticwork::DependencyContainer>();
    std::shared_ptr<Ticwork::IEngineEventListener> engineListener;
    std::shared_ptr<Ticwork::EventPools> pools;
    std::shared_ptr<Ticwork::EventManager> events;
    std::shared_ptr<Ticwork::JsonSerializer> serializer;
    std::shared_ptr<Ticwork::TimerService> timer;
    std::shared_ptr<Ticwork::UserSavedData> user;
    std::shared_ptr<Ticwork::StaticDataManager> staticData;
    std::shared_ptr<Ticwork::EntityCache> entityCache;
    std::shared_ptr<Ticwork::LoaderService> loader;
    std::shared_ptr<Ticwork::TagService> tags;
    std::shared_ptr<Ticwork::SavedDataManager> savedData;
    std::shared_ptr<Ticwork::ModifierCache> modifierCache;
    std::shared_ptr<Ticwork::ModifierManager> modifiers;
    std::shared_ptr<Ticwork::UpgradeableCurrencyManager> currencies;

private:
    void RegisterBlueprints() {
        using namespace Ticwork;
        // The factories below live in the pools. A strong pointer to the currency manager could
        // close a ring, as the manager is given the bus and the bus the pools, and none of them
        // would be freed. The weak ones are locked when an event is made, which then gets null if
        // the service is gone.
        std::weak_ptr<ICurrencyManager> currencyManager = currencies;
        std::weak_ptr<ITimerService> timerService = timer;
        std::weak_ptr<IUserSavedData> userRecord = user;
        pools->AddEventToPool<SetContentPlayerEvent>(
            [userRecord] { return std::make_shared<SetContentPlayerEvent>(userRecord.lock()); });
        pools->AddEventToPool<ClearContentPlayerEvent>(
            [userRecord] { return std::make_shared<ClearContentPlayerEvent>(userRecord.lock()); });
        pools->AddEventToPool<UpgradeCurrencyPlayerEvent>(
            [currencyManager] { return std::make_shared<UpgradeCurrencyPlayerEvent>(currencyManager.lock()); });
        pools->AddEventToPool<ToggleBoostPlayerEvent>();
        pools->AddEventToPool<ToggleTimedBoostPlayerEvent>(
            [timerService] { return std::make_shared<ToggleTimedBoostPlayerEvent>(timerService.lock()); });
        pools->AddEventToPool<ToggleAvailablePlayerEvent>();
        pools->AddEventToPool<LogLastActiveTimePlayerEvent>();
        // A test that fetches or causes a further kind of event has to have it registered in this
        // list as well.
        pools->AddEventToPool<EntityAddedEvent>();
        pools->AddEventToPool<EntityRemovedEvent>();
        pools->AddEventToPool<CurrencyChangedEvent>();
        pools->AddEventToPool<CurrencyObtainedEvent>();
        pools->AddEventToPool<ModifierRegisteredEvent>();
        pools->AddEventToPool<ModifierUnregisteredEvent>();
        pools->AddEventToPool<ModifierIndexChangedEvent>();
        pools->AddEventToPool<StaticDataAddedEvent>();
        pools->AddEventToPool<PreSerializationEvent>();
        pools->AddEventToPool<PostSerializationEvent>();
    }
};

} // namespace EconomyTestSupport

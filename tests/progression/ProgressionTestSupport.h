/*
 * Stands up the reward and event services in memory, so that a test can drive the real ones and
 * read back what they did. World starts the stepped runtime, wires and loads the services and
 * tears them down again; as it takes over the process-wide runtime and logger, one World lives at
 * a time. Tests add records, set the content, then dispatch commands; a granted ScriptedReward
 * notes its seed in a shared Script, and the payment lands in FakeCurrencyManager. The two scenes
 * add pools, records and a journal to a World they hold by reference, so they are built after it.
 */
#pragma once
// Shared pieces of the reward and chest tests: a recording framework logger,
// an in-memory wallet (currency manager and currencies answering from a
// table), an in-memory serializer, and a world of real framework services
// (bus, static-data store, entity cache, loader, tags, framework clock on the
// stepped runtime, saved records, reward manager) wired as the framework
// context wires them.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "economy/CurrencyAmount.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EntityCache.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/LoaderService.h"
#include "idle/PriorityLogger.h"
#include "idle/SavedDataManager.h"
#include "idle/Serializer.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TagData.h"
#include "idle/TagService.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "progression/rewards/RewardManager.h"
#include "progression/rewards/TimerTrunk.h"

namespace ProgressionTestSupport {

using namespace Ticwork;

// 2026-01-01, where the stepped clock starts.
constexpr int64_t T0 = 1767225600000;

// "Kind: message" per entry; exceptions under their class name without namespaces.
class RecordingLogger : public NullLogger {
public:
    void LogWarning(std::string_view message) override { entries.push_back("Warning: " + std::string(message)); }
    void LogError(std::string_view message) override { entries.push_back("Error: " + std::string(message)); }
    void LogException(const std::exception& exception) override {
        entries.push_back(ClassName(typeid(exception)) + ": " + exception.what());
    }

    // A prefix and not a substring, so Count("Warning: ") counts warnings and skips an error that
    // merely quotes the word.
    size_t Count(std::string_view prefix) const {
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const std::string& entry) {
            return entry.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    bool Contains(std::string_view part) const {
        return std::any_of(entries.begin(), entries.end(),
                           [&](const std::string& entry) { return entry.find(part) != std::string::npos; });
    }

    std::vector<std::string> entries;

private:
    // Turns a mangled name into a plain one and cuts everything up to the last `::`, so a
    // std::runtime_error is logged as `runtime_error`. If demangling fails, the mangled name is
    // taken in its place.
    static std::string ClassName(const std::type_info& type) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
        // The demangled text is allocated with malloc and belongs to the caller. It is freed after
        // the copy into `name`; on failure the pointer is null, which free accepts.
        std::free(demangled);
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};

// One row of the wallet's table.
struct CurrencyRow {
    std::string id;
    std::vector<std::string> tags;
    bool available = true;
    bool obtained = true;
};

class FakeCurrencyData : public virtual ICurrencyData {
public:
    FakeCurrencyData(std::string id, std::vector<std::string> tagIds) : _id(std::move(id)), _tagIds(std::move(tagIds)) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return true; }
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer>) override {
        // Yields a null entity: in these worlds currencies are made by World::AddCurrencies and
        // not by the loader.
        return Engine::Task<std::shared_ptr<IEntityController>>::FromResult(nullptr);
    }
    const std::vector<std::string>& tagIds() const override { return _tagIds; }
    std::shared_ptr<ISavedData> CreateSavedData(const std::string&, const IDependencyContainer&) override {
        return nullptr;
    }
    bool defaultAvailable() const override { return true; }
    const std::string& rarityId() const override { return _rarityId; }
    double customExchangeValue() const override { return 0; }

private:
    std::string _id;
    std::vector<std::string> _tagIds;
    std::string _rarityId;
};
ENGINE_CLASS(FakeCurrencyData, ICurrencyData);

// A currency whose flags and tags come from its table row; its amount is
// kept by the wallet.
class FakeCurrency : public ICurrency, public std::enable_shared_from_this<FakeCurrency> {
public:
    FakeCurrency(const CurrencyRow& row, TagDataList tags)
        : row(row), _data(std::make_shared<FakeCurrencyData>(row.id, row.tags)), _tags(std::move(tags)) {}

    double GetExchangeValue() const override { return 1; }
    std::shared_ptr<IUnlockableSavedData> unlockableSavedData() const override { return nullptr; }
    bool available() const override { return row.available; }
    bool obtained() const override { return row.obtained; }
    const std::vector<std::shared_ptr<ITagData>>& tagDatas() const override { return _tags; }
    std::string staticDataId() const override { return row.id; }
    std::string instanceId() const override { return row.id; }
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override {
        if (entityCache)
            entityCache->RemoveEntity(shared_from_this());
    }
    std::shared_ptr<ICurrencyData> currencyData() const override { return _data; }
    std::shared_ptr<ICurrencySavedData> currencySavedData() const override { return nullptr; }
    std::shared_ptr<IRarityData> rarityData() const override { return nullptr; }
    // The currency object holds no balance. It reports 0 and ignores changes, so amounts are to be
    // read from FakeCurrencyManager, through GetCurrencyAmount or its `amounts` table.
    double Get() const override { return 0; }
    void Add(double) override {}
    void Remove(double) override {}
    void Set(double) override {}
    bool ContainsTagIn(const std::vector<std::string>& tagIds) const override {
        return std::any_of(tagIds.begin(), tagIds.end(), [&](const std::string& id) { return ContainsTag(id); });
    }
    bool ContainsTag(const std::string& tagId) const override {
        return std::find(row.tags.begin(), row.tags.end(), tagId) != row.tags.end();
    }

    // A copy of the row, open to tests: changing a flag or a tag here changes what the queries of
    // the wallet return from then on. The tag records in _tags and the record in _data keep their
    // first state.
    CurrencyRow row;

private:
    std::shared_ptr<FakeCurrencyData> _data;
    TagDataList _tags;
};
ENGINE_CLASS(FakeCurrency, ICurrency);

// The wallet: records every AddCurrencyAmount and keeps amounts per id;
// answers currency, tag and availability queries from its table.
class FakeCurrencyManager : public ICurrencyManager {
public:
    struct Call {
        std::string id;
        double amount;
        bool operator==(const Call&) const = default;
    };

    void Load(LoadCallback callback) override {
        // Loading finishes at once, with the callback run before the call returns; an empty
        // callback is allowed.
        if (callback)
            callback(*this);
    }
    void Cleanup() override {}

    std::shared_ptr<ICurrency> GetCurrency(const std::string& id) const override {
        // Searched in table order, so of two rows with the same id the first is found. An unknown
        // id gives null.
        for (const auto& currency : currencies)
            if (currency->row.id == id)
                return currency;
        return nullptr;
    }
    CurrencyList GetAllCurrencies() const override { return Matching([](const FakeCurrency&) { return true; }); }
    CurrencyList GetCurrenciesWithTag(const std::string& tagId) const override {
        return Matching([&](const FakeCurrency& currency) { return currency.ContainsTag(tagId); });
    }
    CurrencyList GetCurrenciesWithAllTags(const std::vector<std::string>& tagIds) const override {
        return Matching([&](const FakeCurrency& currency) {
            // all_of is true for an empty range, so without the first test an empty tag list would
            // match the whole table. The query for one of several tags needs no such guard,
            // because any_of is false for an empty range.
            return !tagIds.empty() && std::all_of(tagIds.begin(), tagIds.end(),
                                                  [&](const std::string& id) { return currency.ContainsTag(id); });
        });
    }
    CurrencyList GetCurrenciesWithAnyTag(const std::vector<std::string>& tagIds) const override {
        return Matching([&](const FakeCurrency& currency) { return currency.ContainsTagIn(tagIds); });
    }
    CurrencyList GetAllCurrenciesWithAvailability(bool availability) const override {
        return Matching([&](const FakeCurrency& currency) { return currency.available() == availability; });
    }

    double GetCurrencyAmount(const std::string& id) const override {
        // An unknown id reads as 0 and is not inserted, unlike the writes below, which create the
        // entry through operator[].
        auto found = amounts.find(id);
        return found == amounts.end() ? 0 : found->second;
    }
    void AddCurrencyAmount(const std::string& id, double amount) override {
        // Notes the call as it came, separately from the total: two payments of 5 and 7 gold leave
        // two calls in `added` and 12 in `amounts`. Remove and Set change the total without
        // leaving a call.
        added.push_back({id, amount});
        amounts[id] += amount;
    }
    double ValidateAddCurrencyAmount(const std::string&, double amount) override { return amount; }
    // No floor at zero: taking 5 from an id that holds 3 leaves -2.
    void RemoveCurrencyAmount(const std::string& id, double amount) override { amounts[id] -= amount; }
    double ValidateRemoveCurrencyAmount(const std::string&, double amount) override { return amount; }
    void SetCurrencyAmount(const std::string& id, double amount) override { amounts[id] = amount; }
    bool HasCurrencyAmount(const std::string& id, double amount) const override {
        return GetCurrencyAmount(id) >= amount;
    }
    std::string ReplaceTagWithCurrency(const std::string& sourceString) const override { return sourceString; }
    std::string LocalizeCurrency(const std::string& currencyId) const override { return currencyId; }

    std::vector<std::shared_ptr<FakeCurrency>> currencies;
    std::vector<Call> added;
    std::map<std::string, double> amounts;

protected:
    void LogInvalidCast(const ICurrency&, Engine::TypeId) const override {}

private:
    CurrencyList Matching(const std::function<bool(const FakeCurrency&)>& predicate) const {
        CurrencyList list;
        // Keeps table order, so a query lists currencies in the order of their rows.
        for (const auto& currency : currencies)
            if (predicate(*currency))
                list.push_back(currency);
        return list;
    }
};
ENGINE_CLASS(FakeCurrencyManager, ICurrencyManager);

// Saved records as JSON texts in memory; "stored" is what a flush wrote.
class MemorySerializer : public ISerializer {
public:
    std::vector<std::shared_ptr<ISavedData>> dirtyData() const override {
        std::vector<std::shared_ptr<ISavedData>> records;
        for (const auto& entry : _dirty)
            records.push_back(entry.second);
        return records;
    }
    void MarkDirty(const std::string& savedId, const std::shared_ptr<ISavedData>& record) override {
        // The first mark of an id stays until the flush, and later ones are ignored. This keeps
        // the order of marking and avoids writing a record twice; since the record is held by
        // pointer, what gets stored is its state at the flush and not at the mark.
        for (const auto& entry : _dirty)
            if (entry.first == savedId)
                return;
        _dirty.emplace_back(savedId, record);
    }
    void SerializeDirty() override {
        for (const auto& entry : _dirty)
            Serialize(entry.first, *entry.second);
        // The marks are dropped once the whole list has been written, so a record changed
        // afterwards has to be marked again to be stored.
        _dirty.clear();
    }
    bool Serialize(const std::string& savedId, const ISavedData& record) override {
        // Stores text and not the object, so later changes to the record do not reach `stored`
        // until it is written again.
        stored[savedId] = record.WriteJson().dump();
        return true;
    }
    using ISerializer::Deserialize;
    bool Deserialize(const std::string& savedId, ISavedData& record) override {
        // False for an id that has no stored text, with the record left as it was; otherwise the
        // result is whether ReadJson accepted the parsed text.
        auto found = stored.find(savedId);
        if (found == stored.end())
            return false;
        return static_cast<bool>(record.ReadJson(Engine::Json::Value::parse(found->second)));
    }
    void Delete(const std::string& savedId) override { stored.erase(savedId); }

    std::map<std::string, std::string> stored;

private:
    std::vector<std::pair<std::string, std::shared_ptr<ISavedData>>> _dirty;
};
ENGINE_CLASS(MemorySerializer, ISerializer);

// The framework services the rewards and chests run on, loaded in the
// framework context's order, on the stepped runtime.
class World {
public:
    // The stepped clock starts at `startMs`; a serializer given keeps what an
    // earlier world stored (the game closed and started again).
    explicit World(int64_t startMs = T0, const std::shared_ptr<MemorySerializer>& sharedSerializer = nullptr) {
        // The clock is replaced before the services below are constructed, so the times they read
        // are stepped from the start.
        Engine::Runtime::Instance().UseSteppedClock(startMs);
        // Registered this early so that messages logged during wiring and loading end up in `log`
        // too.
        TicworkLog::RegisterLogger(log);
        // Has to happen before userSavedData and the container take the serializer, or they would
        // keep the default one and miss what the earlier world stored.
        if (sharedSerializer)
            serializer = sharedSerializer;

        Engine::GameObject* host = Engine::GameObject::Create("Ticwork");
        _listener = Engine::Ref<EngineEventListener>(host->AddComponent<EngineEventListener>());
        engineEvents = _listener.Get()->events();
        timerService = std::make_shared<TimerService>(engineEvents);
        userSavedData = std::make_shared<UserSavedData>("user_saved_data", serializer, timerService);
        entityCache = std::make_shared<EntityCache>(events);
        store = std::make_shared<StaticDataManager>(events);
        // The loader and the saved data manager receive the container while it is still empty. The
        // bindings follow below and are complete before the Load calls.
        loader = std::make_shared<LoaderService>(container);
        tagService = std::make_shared<TagService>(entityCache, store);
        savedDataManager = std::make_shared<SavedDataManager>(container);
        rewardManager = std::make_shared<RewardManager>(events, loader);

        container->Bind<IEventManager>(events);
        container->Bind<IEngineEventListener>(engineEvents);
        container->Bind<ITimerService>(timerService);
        container->Bind<ISerializer>(serializer);
        container->Bind<IUserSavedData>(userSavedData);
        container->Bind<IStaticDataManager>(store);
        container->Bind<IEntityCache>(entityCache);
        container->Bind<ILoaderService>(loader);
        container->Bind<ITagService>(tagService);
        container->Bind<ISavedDataManager>(savedDataManager);
        container->Bind<ICurrencyManager>(wallet);
        container->Bind<IRewardManager>(rewardManager);

        // The pools are filled before the services load, so an event sent during loading already
        // has a pool to come from.
        pools->AddEventToPool<EntityAddedEvent>();
        pools->AddEventToPool<EntityRemovedEvent>();
        pools->AddEventToPool<StaticDataAddedEvent>();
        std::weak_ptr<IUserSavedData> user = userSavedData;
        pools->AddEventToPool<SetContentPlayerEvent>(
            [user] { return std::make_shared<SetContentPlayerEvent>(user.lock()); });
        pools->AddEventToPool<ClearContentPlayerEvent>(
            [user] { return std::make_shared<ClearContentPlayerEvent>(user.lock()); });
        RewardEventPools::AddEventsToPools(*pools, rewardManager, wallet, events, timerService);

        store->Load({});
        loader->Load({});
        tagService->Load({});
        savedDataManager->Load({});
        rewardManager->Load({});
        // Updates begin last, when the services that could react to a tick have been loaded.
        timerService->BeginUpdates();
    }

    ~World() {
        // Cleanup runs against the loading order, reward manager first, so that a service still
        // finds the ones loaded before it in working order.
        rewardManager->Cleanup();
        savedDataManager->Cleanup();
        loader->Cleanup();
        store->Cleanup();
        timerService->Cleanup();
        // The host object may have been destroyed during the test; then Get() gives null and there
        // is nothing left to destroy.
        if (EngineEventListener* alive = _listener.Get())
            Engine::Object::DestroyImmediate(alive->gameObject());
        TicworkLog::Cleanup();
        // Last step of the body, since destroying the host above still needs the runtime. The
        // service objects themselves are released later, when the members are destroyed.
        Engine::Runtime::Instance().Shutdown();
    }
    // Not copyable: the destructor shuts down the one runtime and takes the logger away, which
    // must happen once per world.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Sets the content: the reward manager registers the content's rewards.
    void SetContent(const std::string& contentId) {
        // Commands come from the bus, are filled in, and are then dispatched; records meant for
        // the content are to be added before this call.
        auto set = events->Get<SetContentPlayerEvent>();
        set->Initialize(contentId);
        events->Dispatch(set);
    }
    void ClearContent() { events->Dispatch(events->Get<ClearContentPlayerEvent>()); }

    template <class T>
    void AddRecords(const std::vector<std::shared_ptr<T>>& records) {
        // Result() is taken so that the records are in the store when this returns and can be
        // looked up on the next line of a test.
        store->AddDataCollection<T>(records).Result();
    }

    // One tag record per id (added to the store) and one cached currency per row, in row order.
    void AddCurrencies(const std::vector<CurrencyRow>& rows) {
        std::vector<std::shared_ptr<ITagData>> tags;
        for (const CurrencyRow& row : rows)
            for (const std::string& tag : row.tags)
                if (!store->HasData<ITagData>(tag))
                    tags.push_back(std::make_shared<TagData>(tag));
        // The tag records go in first, because the loop below looks them up by id to build each
        // currency's list.
        if (!tags.empty())
            AddRecords(tags);
        for (const CurrencyRow& row : rows) {
            auto currency = std::make_shared<FakeCurrency>(row, store->GetDataForIds<ITagData>(row.tags));
            // One object in two places: the wallet answers queries from its table, and the entity
            // cache serves code that asks for ICurrency entities.
            wallet->currencies.push_back(currency);
            entityCache->AddEntity(currency);
        }
    }

    std::shared_ptr<IReward> Reward(const std::string& id) { return rewardManager->GetReward(id); }

    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    std::shared_ptr<EventPools> pools = std::make_shared<EventPools>();
    // Members are initialised in the order of their declaration, so `pools` has to stay above this
    // line.
    std::shared_ptr<EventManager> events = std::make_shared<EventManager>(pools);
    std::shared_ptr<EngineEvents> engineEvents;
    std::shared_ptr<TimerService> timerService;
    std::shared_ptr<MemorySerializer> serializer = std::make_shared<MemorySerializer>();
    std::shared_ptr<UserSavedData> userSavedData;
    std::shared_ptr<EntityCache> entityCache;
    std::shared_ptr<StaticDataManager> store;
    std::shared_ptr<LoaderService> loader;
    std::shared_ptr<TagService> tagService;
    std::shared_ptr<SavedDataManager> savedDataManager;
    std::shared_ptr<FakeCurrencyManager> wallet = std::make_shared<FakeCurrencyManager>();
    std::shared_ptr<RewardManager> rewardManager;

private:
    Engine::Ref<EngineEventListener> _listener;
};

// What a scripted reward does when it is calculated.
struct Script {
    // A script is read at the time of the call, not copied, so a test can change the mode or
    // `claimable` between two grants.
    enum class Mode { PaySeed, PayNothing, Throw };
    bool claimable = true;
    Mode mode = Mode::PaySeed;
    // PaySeed pays the seed it was given as an amount of this currency...
    std::string currencyId = "gold";
    // ...followed, when set, by 1 of this one.
    std::string bonusCurrencyId;
    // Every seed CalculateRewards was given, in order.
    std::vector<int32_t> seeds;
};

class ScriptedReward : public IReward, public std::enable_shared_from_this<ScriptedReward> {
public:
    ScriptedReward(std::shared_ptr<IRewardData> data, std::shared_ptr<Script> script)
        : _data(std::move(data)), script(std::move(script)) {}

    std::string staticDataId() const override { return _data->id(); }
    std::string instanceId() const override { return _data->id(); }
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override {
        if (entityCache)
            entityCache->RemoveEntity(shared_from_this());
    }
    bool CanClaim() override { return script->claimable; }
    std::shared_ptr<IRewardData> rewardData() const override { return _data; }
    std::vector<CurrencyAmount> CalculateRewards(int32_t randomSeed) override {
        // Noted before the mode is looked at, so a reward that throws or pays nothing still shows
        // which seed it was given. GrantListTest depends on this for `boom` and `empty`.
        script->seeds.push_back(randomSeed);
        switch (script->mode) {
        case Script::Mode::PayNothing:
            return {};
        case Script::Mode::Throw:
            throw std::runtime_error("scripted failure of " + _data->id());
        case Script::Mode::PaySeed:
            break;
        }
        // The seed becomes the amount, which lets a test tell from the payment which draw the
        // reward had: seed 42 pays 42 gold and, with the bonus set to gems, 1 gems after it.
        std::vector<CurrencyAmount> amounts{CurrencyAmount(script->currencyId, randomSeed)};
        if (!script->bonusCurrencyId.empty())
            amounts.emplace_back(script->bonusCurrencyId, 1);
        return amounts;
    }

private:
    std::shared_ptr<IRewardData> _data;

public:
    std::shared_ptr<Script> script;
};
ENGINE_CLASS(ScriptedReward, IReward);

// A reward record whose entity follows its script; `failsToBuild` makes Create fail.
class ScriptedRewardData : public virtual IRewardData {
public:
    // The default argument is evaluated at each call, so records made without a script do not
    // share one.
    ScriptedRewardData(std::string id, std::shared_ptr<Script> script = std::make_shared<Script>(),
                       bool failsToBuild = false)
        : script(std::move(script)), _id(std::move(id)), _failsToBuild(failsToBuild) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(std::shared_ptr<IDependencyContainer>) override {
        using EntityTask = Engine::Task<std::shared_ptr<IEntityController>>;
        // The failure travels inside the task and is not thrown here, so the caller meets it when
        // it looks at the task.
        if (_failsToBuild)
            return EntityTask::FromException(std::make_exception_ptr(std::runtime_error("cannot build " + _id)));
        // The reward gets the record's own script, which ties the entity back to the object the
        // test holds.
        std::shared_ptr<IEntityController> reward =
            std::make_shared<ScriptedReward>(SharedAs<IRewardData>(), script);
        return EntityTask::FromResult(std::move(reward));
    }

    std::shared_ptr<Script> script;

private:
    std::string _id;
    bool _failsToBuild;
};
ENGINE_CLASS(ScriptedRewardData, IRewardData);

// A timed reward that only names its record (no chest behind it).
class StubTimedReward : public Ticwork::ITimedReward {
public:
    // Claimable at any time, with a Claim() that does nothing: it gives a claim command a record
    // to read the reward id from, and the command is what pays.
    explicit StubTimedReward(std::shared_ptr<Ticwork::TimerTrunkData> data) : _data(std::move(data)) {}
    std::string staticDataId() const override { return _data->id(); }
    std::string instanceId() const override { return _data->id(); }
    void Cleanup(const std::shared_ptr<Ticwork::IEntityCache>&) override {}
    std::shared_ptr<Ticwork::ITimerSubscription> timerSubscription() const override { return nullptr; }
    void UpdateProgression(float) override {}
    void OnTimerEnded(int64_t) override {}
    void Initialize() override {}
    std::shared_ptr<Ticwork::ITimedRewardData> timedRewardData() const override { return _data; }
    std::shared_ptr<Ticwork::ITimedRewardSavedData> timedRewardSavedData() const override { return nullptr; }
    int64_t durationRemaining() const override { return 0; }
    bool CanClaim() override { return true; }
    void Claim() override {}

private:
    std::shared_ptr<Ticwork::TimerTrunkData> _data;
};

// The draws of a generator seeded with `seed`: Next() `count` times.
inline std::vector<int32_t> NextDraws(int32_t seed, size_t count) {
    // The generator is new at each call, so a shorter list is the start of a longer one for the
    // same seed: NextDraws(s, 1)[0] equals NextDraws(s, 8)[0].
    Engine::Random random(seed);
    std::vector<int32_t> draws;
    for (size_t i = 0; i < count; ++i)
        draws.push_back(random.Next());
    return draws;
}

} // namespace ProgressionTestSupport

ENGINE_CLASS(ProgressionTestSupport::StubTimedReward, Ticwork::ITimedReward);

// ---- live-event settings ----

#include "idle/ContentInitializedEvent.h"
#include "progression/events/EventSettings.h"
#include "progression/events/EventSettingsEvents.h"

namespace ProgressionTestSupport {

// The pools of the live-event settings' events and of the content notice they follow.
inline void AddEventSettingsPools(World& world) {
    // World registers no pool for ContentInitializedEvent itself, so this has to run before
    // InitializeContent can get one. LiveEventScene calls it in its constructor.
    world.pools->AddEventToPool<Ticwork::ContentInitializedEvent>();
    Ticwork::EventSettingsEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
}

// Whether the record waits for the next flush.
inline bool IsDirty(const World& world, const std::shared_ptr<Ticwork::ISavedData>& record) {
    // dirtyData() returns a new vector, so it is kept in a local for both iterators to belong to
    // the same one. Records are compared by pointer: another object with equal content does not
    // count.
    const auto dirty = world.serializer->dirtyData();
    return std::find(dirty.begin(), dirty.end(), record) != dirty.end();
}

// What a content start announces once it is initialised.
inline void InitializeContent(World& world) {
    world.events->Dispatch(world.events->Get<Ticwork::ContentInitializedEvent>());
}

// Every live-event notice by name and event content id, and every claim with
// its seed and the amounts it paid, in the order the bus delivers them.
struct EventSettingsJournal {
    void Subscribe(Ticwork::IEventManager& events) {
        // The delegates point at this journal and are not removed again, so it has to stay at its
        // address while the bus may still deliver these events.
        events.Subscribe<Ticwork::EventStartedEvent>(Engine::MakeDelegate(this, &EventSettingsJournal::OnStarted));
        events.Subscribe<Ticwork::EventEndedEvent>(Engine::MakeDelegate(this, &EventSettingsJournal::OnEnded));
        events.Subscribe<Ticwork::ClaimEventRewardsPlayerEvent>(
            Engine::MakeDelegate(this, &EventSettingsJournal::OnClaim));
    }
    void OnStarted(Ticwork::EventStartedEvent& event) { entries.push_back("started " + event.eventContentId()); }
    void OnEnded(Ticwork::EventEndedEvent& event) { entries.push_back("ended " + event.eventContentId()); }
    void OnClaim(Ticwork::ClaimEventRewardsPlayerEvent& event) {
        entries.push_back("claim " + (event.eventSettings() ? event.eventSettings()->instanceId() : "(none)"));
        seeds.push_back(event.randomSeed());
        // Replaced at each claim, while `entries` and `seeds` grow: after two claims there are two
        // seeds, and the amounts are those of the second.
        results = event.rewardResults();
    }

    std::vector<std::string> entries;
    std::vector<int32_t> seeds;
    std::vector<Ticwork::CurrencyAmount> results;
};

// A world with the event "halloween" (plays in "ev_halloween", claimed in
// "mg01", one hour long) whose milestones earn scripted rewards paying their
// seed in gold; the content "mg01" is set and the journal listens.
class LiveEventScene {
public:
    // In milliseconds, like the stepped clock: 3,600,000. The event's duration is given in
    // seconds, so the default of 3600 is the same hour.
    static constexpr int64_t HOUR = 3600 * 1000;

    static std::vector<Ticwork::MilestoneRewardPair> DefaultPairs() {
        return {{"m1", "r1"}, {"m2", "r2"}, {"m3", "r3"}};
    }

    explicit LiveEventScene(World& world, std::vector<Ticwork::MilestoneRewardPair> pairs = DefaultPairs(),
                            float durationInSeconds = 3600)
        : world(world) {
        AddEventSettingsPools(world);
        // Records exist for r1, r2 and r3 only. A test that passes pairs with other reward ids has
        // to add their records itself.
        world.AddRecords<Ticwork::IRewardData>({std::make_shared<ScriptedRewardData>("r1"),
                                                std::make_shared<ScriptedRewardData>("r2"),
                                                std::make_shared<ScriptedRewardData>("r3")});
        data = std::make_shared<Ticwork::EventSettingsData>("halloween", "ev_halloween", "mg01", std::move(pairs),
                                                            durationInSeconds);
        world.AddRecords<Ticwork::IEventSettingsData>({data});
        world.SetContent("mg01");
        // Subscribed at the end, so the journal starts empty whatever setting the content has
        // announced.
        journal.Subscribe(*world.events);
    }

    // The entity of "halloween" through the loader (cached after the first load).
    std::shared_ptr<Ticwork::EventSettings> Load() {
        auto load = world.loader->LoadEntity<Ticwork::IEventSettings, Ticwork::IEventSettingsData>("halloween");
        // Result() is read after this check, so a failed load gives null; so does an entity of
        // another class, through the cast.
        if (!load.IsCompletedSuccessfully())
            return nullptr;
        return std::dynamic_pointer_cast<Ticwork::EventSettings>(load.Result());
    }

    World& world;
    std::shared_ptr<Ticwork::EventSettingsData> data;
    EventSettingsJournal journal;
};

} // namespace ProgressionTestSupport

// ---- event contents and milestones ----

#include "economy/CurrencyEvents.h"
#include "economy/PayoutProjection.h"
#include "economy/ProjectionCalculator.h"
#include "idle/ContentEvents.h"
#include "idle/StageEvents.h"
#include "progression/events/EventContent.h"
#include "progression/events/EventContentData.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/EventContentService.h"
#include "progression/events/Milestone.h"
#include "progression/events/MilestoneData.h"

namespace ProgressionTestSupport {

// A payout projection of constant rates (currency per second) that never
// ends; the time to a target goes through the real projection arithmetic.
// Every time question is recorded as "<currency> <amount> from <start> refresh <0|1>".
class RateProjectionService : public Ticwork::IProjectionService {
public:
    void Load(LoadCallback callback) override {
        if (callback)
            callback(*this);
    }
    void Cleanup() override {}

    Ticwork::PayoutProjectionList GetPayoutProjections(bool) override {
        std::vector<Ticwork::CurrencyAmount> perMillisecond;
        // Rates are set per second and the projection works per millisecond: 5 gold per second
        // goes in as 0.005.
        for (const auto& [id, perSecond] : ratesPerSecond)
            perMillisecond.emplace_back(id, perSecond / 1000.0);
        // A single segment that ends NEVER, so the rates hold for whatever time is asked about.
        return {std::make_shared<Ticwork::PayoutProjection>(Ticwork::IPayoutProjection::NEVER, perMillisecond)};
    }
    int64_t GetTimeToTargetAmount(const Ticwork::CurrencyAmount& target, bool refresh) override {
        // Passed on with start 0, so both forms are recorded once and in the same format.
        return GetTimeToTargetAmount(target, 0, refresh);
    }
    int64_t GetTimeToTargetAmount(const Ticwork::CurrencyAmount& target, int64_t start, bool refresh) override {
        // The amount loses its fraction in this text: a target of 99.9 gold from 0 with refresh is
        // noted as `gold 99 from 0 refresh 1`, while the calculation below uses the exact value.
        asked.push_back(target.currencyId() + " " + std::to_string(static_cast<int64_t>(target.currencyAmount())) +
                        " from " + std::to_string(start) + " refresh " + (refresh ? "1" : "0"));
        Ticwork::PayoutProjectionList segments = GetPayoutProjections(refresh);
        return _calculator.CalculateTimeToTarget(segments, target, start);
    }
    std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<Ticwork::CurrencyAmount>&, bool) override {
        return {};
    }
    std::vector<int64_t> GetTimesToTargetAmounts(const std::vector<Ticwork::CurrencyAmount>&, int64_t, bool) override {
        return {};
    }
    Ticwork::CurrencyAmount GetProjectedEarnings(const std::shared_ptr<Ticwork::ICurrency>&, int64_t, bool) override {
        return {};
    }
    Ticwork::CurrencyAmount GetProjectedEarnings(const std::shared_ptr<Ticwork::ICurrency>&, int64_t, int64_t,
                                                 bool) override {
        return {};
    }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(const CurrencyList&, int64_t, bool) override {
        return {};
    }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(const CurrencyList&, int64_t, int64_t, bool) override {
        return {};
    }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(int64_t, bool) override { return {}; }
    std::vector<Ticwork::CurrencyAmount> GetProjectedEarnings(int64_t, int64_t, bool) override { return {}; }

    std::map<std::string, double> ratesPerSecond;
    std::vector<std::string> asked;

private:
    Ticwork::ProjectionCalculator _calculator;
};
ENGINE_CLASS(RateProjectionService, Ticwork::IProjectionService);

// One milestone of a scene: id, currency, target.
struct MilestoneRow {
    std::string id;
    std::string currencyId;
    double target;
};

// A world with the currencies "gold" and "gems", the event "halloween"
// (plays in "ev_halloween", claimed in "mg01", one hour, every milestone of
// the rows mapped to a reward), the milestones of the rows, the event
// content "ev_halloween" and the framework's event content service, loaded
// and bound. Every milestone completion is journaled as "<id>#<index> +<extra>".
class EventContentScene {
public:
    explicit EventContentScene(World& world, std::vector<MilestoneRow> rows, std::vector<std::string> unmapped = {})
        : world(world) {
        ContentEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        EventSettingsEventPools::AddEventsToPools(*world.pools, world.rewardManager, world.wallet, world.events);
        EventContentEventPools::AddEventsToPools(*world.pools);
        world.pools->AddEventToPool<CurrencyChangedEvent>();
        world.pools->AddEventToPool<TicworkInitializedEvent>();
        world.AddCurrencies({{"gold"}, {"gems"}});

        std::vector<MilestoneRewardPair> pairs;
        std::vector<std::shared_ptr<IMilestoneData>> milestones;
        std::vector<std::string> ids;
        for (const MilestoneRow& row : rows) {
            milestones.push_back(std::make_shared<MilestoneData>(row.id, row.currencyId, row.target));
            ids.push_back(row.id);
            // Rows m1 and m2 with m2 in `unmapped` give one pair, m1 with reward r_m1, while the
            // event content still lists both milestones. No records are added here for the r_
            // rewards.
            if (std::find(unmapped.begin(), unmapped.end(), row.id) == unmapped.end())
                pairs.emplace_back(row.id, "r_" + row.id);
        }
        settingsData = std::make_shared<EventSettingsData>("halloween", "ev_halloween", "mg01", pairs, 3600);
        // The milestone ids keep the order of the rows, so a milestone index refers to a position
        // in `rows`.
        contentData = std::make_shared<EventContentData>("ev_halloween", std::vector<std::string>{"ev_day1"},
                                                         std::vector<CurrencyAmount>{}, std::vector<std::string>{},
                                                         ids);
        world.AddRecords<IEventSettingsData>({settingsData});
        world.AddRecords<IMilestoneData>(milestones);
        world.AddRecords<IContentData>({contentData});

        service = std::make_shared<EventContentService>(world.events, world.entityCache, world.loader, projection,
                                                        world.timerService, world.engineEvents);
        world.container->Bind<IEventContentService>(service);
        service->Load({});
        world.events->Subscribe<MilestoneCompletedPlayerEvent>(
            Engine::MakeDelegate(this, &EventContentScene::OnCompleted));
        // The wallet's tag look-ups of currencies without tags warn; not the subject here.
        world.log->entries.clear();
    }
    ~EventContentScene() {
        // Unsubscribing takes a delegate equal to the one subscribed: same object, same method. It
        // uses the world's bus, so the scene has to be destroyed before its World.
        world.events->Unsubscribe<MilestoneCompletedPlayerEvent>(
            Engine::MakeDelegate(this, &EventContentScene::OnCompleted));
        service->Cleanup();
    }
    EventContentScene(const EventContentScene&) = delete;
    EventContentScene& operator=(const EventContentScene&) = delete;

    // Sets the event content (its settings load and register), loads the
    // content, initialises it and begins a stage: the milestone at the saved
    // index becomes active.
    std::shared_ptr<EventContent> Start() {
        world.SetContent("ev_halloween");
        auto load = world.loader->LoadEntity<IEventContent, IContentData>("ev_halloween");
        // Null from Start() means the load failed or gave another class. Nothing has been
        // initialised then, and Index() and BeginStage() are not to be used, because they follow
        // `content` without a check.
        if (!load.IsCompletedSuccessfully())
            return nullptr;
        content = std::dynamic_pointer_cast<EventContent>(load.Result());
        if (!content)
            return nullptr;
        content->Initialize();
        BeginStage();
        return content;
    }
    void BeginStage() {
        // The content is told first and the bus second, so the content has begun its stage when
        // the handlers of StageInitializedEvent run.
        content->BeginStage(nullptr);
        world.events->Dispatch(world.events->Get<StageInitializedEvent>());
    }

    // A change of the currency's amount by `difference`.
    void Change(const std::string& currencyId, double difference) {
        std::shared_ptr<ICurrency> currency = world.wallet->GetCurrency(currencyId);
        auto changed = world.events->Get<CurrencyChangedEvent>();
        // Announces the change without making it: the wallet's amounts stay as they are, so
        // HasCurrencyAmount and the totals do not follow.
        changed->Initialize(currency, 0, difference, difference);
        world.events->Dispatch(changed, currency);
    }

    std::shared_ptr<IMilestone> Milestone(const std::string& id) {
        return world.entityCache->GetEntity<IMilestone>(id);
    }
    double Progress(const std::string& id) {
        auto milestone = Milestone(id);
        // -1 stands for a milestone that is not loaded or has no saved data, which keeps it apart
        // from a real progress of 0.
        return milestone && milestone->milestoneSavedData() ? milestone->milestoneSavedData()->progress() : -1;
    }
    std::shared_ptr<IEventSettings> Settings() {
        return world.entityCache->GetEntity<IEventSettings>("halloween");
    }
    int64_t CompletionTime(const std::string& id) {
        auto settings = Settings();
        // Both branches need one type, so std::nullopt turns into the optional that the settings
        // return. The result is -1 when the settings are not loaded or hold no completion for the
        // id.
        auto info = settings ? settings->GetMilestoneCompletionInfo(id) : std::nullopt;
        return info ? info->completionTime : -1;
    }
    std::string ActiveId() const {
        return content && content->activeMilestone() ? content->activeMilestone()->instanceId() : "(none)";
    }
    // The log without the store's warnings about record kinds the scene has none of.
    std::vector<std::string> Problems() const {
        std::vector<std::string> problems;
        // Entries that begin with this text are dropped; other warnings stay in the list and can
        // fail a test.
        for (const std::string& entry : world.log->entries)
            if (entry.rfind("Warning: No data of requested type", 0) != 0)
                problems.push_back(entry);
        return problems;
    }
    int32_t Index() const { return content->eventContentSavedData()->milestoneIndex(); }

    World& world;
    // Initialised before the constructor body, which passes it to the service. A test sets
    // `ratesPerSecond` on this same object and reads `asked` from it.
    std::shared_ptr<RateProjectionService> projection = std::make_shared<RateProjectionService>();
    std::shared_ptr<EventSettingsData> settingsData;
    std::shared_ptr<EventContentData> contentData;
    std::shared_ptr<EventContentService> service;
    std::shared_ptr<EventContent> content;
    std::vector<std::string> completions;

private:
    void OnCompleted(MilestoneCompletedPlayerEvent& event) {
        // A completion of m1 at index 0 with 2.9 extra is noted as `m1#0 +2`, since the cast cuts
        // the fraction.
        completions.push_back((event.milestone() ? event.milestone()->instanceId() : "(none)") + "#" +
                              std::to_string(event.milestoneIndex()) + " +" +
                              std::to_string(static_cast<int64_t>(event.extraProgress())));
    }
};

} // namespace ProgressionTestSupport

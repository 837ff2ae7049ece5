/*
 * Checks how entities are built from data records, kept in a cache and looked up again, using a
 * real store, loader, cache and container joined by one event bus. A load takes the record from
 * the store, awaits its CreateEntity and places the result in the cache, which announces it on the
 * bus. Records find the loader through the container, so a record can load its children by the
 * same path while it is being built. The fixture makes these objects anew for each test, and the
 * tests compare entities, log entries and the order of announcements. Some tests skip the loader
 * and add entities to the cache directly.
 */
#include "idle/DependencyContainer.h"
#include "idle/EntityCache.h"
#include "idle/EntityEvent.h"
#include "idle/IEntityData.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataManager.h"
#include "progression/AscensionRewardData.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/RewardManager.h"

#include "idle/StaticDataTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace EntityCacheTest {

using namespace Ticwork;
using StaticDataTestSupport::Bus;
using StaticDataTestSupport::RecordingLogger;

// Virtual inheritance keeps a single IEntityController inside a class that reaches it through more
// than one interface.
class IThing : public virtual IEntityController {};
ENGINE_INTERFACE(IThing, IEntityController);
// Deliberately unrelated to IEntityController, and implemented here by Gadget but not by Thing.
// That lets a test ask for a type that one entity has and the other lacks. The virtual destructor
// makes it polymorphic, which the dynamic casts from it need.
class IOther {
public:
    virtual ~IOther() = default;
};
ENGINE_INTERFACE(IOther);

// Common base of the test entities. Instances must be owned by a shared_ptr, because Cleanup calls
// shared_from_this, which throws std::bad_weak_ptr on an object without such an owner.
class TestEntity : public IThing, public std::enable_shared_from_this<TestEntity> {
public:
    TestEntity(std::string instanceId, std::string dataId)
        : _instanceId(std::move(instanceId)), _dataId(std::move(dataId)) {}
    std::string staticDataId() const override { return _dataId; }
    std::string instanceId() const override { return _instanceId; }
    // Removal goes through the cache's RemoveEntity, so cleaning up an entity has the same effects
    // as removing it directly, the announcement included.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override {
        entityCache->RemoveEntity(shared_from_this());
    }

private:
    std::string _instanceId;
    std::string _dataId;
};
ENGINE_CLASS(TestEntity, IThing);

class Thing : public TestEntity {
public:
    using TestEntity::TestEntity;
};
ENGINE_CLASS(Thing, TestEntity);

// Same identity handling as Thing plus IOther, so the two can share an instance id or data id and
// still be told apart by type.
class Gadget : public TestEntity, public IOther {
public:
    using TestEntity::TestEntity;
};
ENGINE_CLASS(Gadget, TestEntity, IOther);

class IThingData : public virtual IEntityData {};
ENGINE_INTERFACE(IThingData, IEntityData, IStaticData);

// Loads its children through the loader before it builds its own entity.
class ThingData : public virtual IThingData {
public:
    // With fails set, CreateEntity throws before it loads a child, so a failing record leaves
    // nothing of its own children behind.
    ThingData(std::string id, std::vector<std::string> children = {}, bool fails = false)
        : _id(std::move(id)), _children(std::move(children)), _fails(fails) {}
    const std::string& id() const override { return _id; }
    bool isContentSpecific() const override { return false; }

    // The counter rises before the failure check, so failed attempts count too. The entity gets
    // the record's id both as instance id and as data id: loading "gold" gives an entity whose
    // instanceId() is "gold".
    Engine::Task<std::shared_ptr<IEntityController>> CreateEntity(
        std::shared_ptr<IDependencyContainer> container) override {
        ++creations;
        if (_fails)
            throw std::runtime_error("cannot build " + _id);
        auto loader = container->Resolve<ILoaderService>();
        // Children are awaited one at a time, which fixes their order. If one fails, the exception
        // leaves the loop here and the parent is not built.
        for (const std::string& child : _children)
            co_await loader->LoadEntity<IThing, IThingData>(child);
        co_return std::make_shared<Thing>(_id, _id);
    }

    // Public so that a test can tell a cached answer, which leaves the count alone, from a rebuilt
    // entity.
    int creations = 0;

private:
    std::string _id;
    std::vector<std::string> _children;
    bool _fails;
};
ENGINE_CLASS(ThingData, IThingData);

// Instance ids of the add and remove notifications, in order.
struct Announcements {
    void OnAdded(EntityAddedEvent& event) { added.push_back(event.entity()->instanceId()); }
    void OnRemoved(EntityRemovedEvent& event) { removed.push_back(event.entity()->instanceId()); }
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

// Turns a result list into ids that can be compared with literals. The cast has to be dynamic
// because T may be IOther, which has no static path to IEntityController; every non-null element
// must therefore also be an entity controller. Null elements show up as "<null>" instead of being
// dropped.
template <class T>
std::vector<std::string> InstanceIds(const std::vector<std::shared_ptr<T>>& entities) {
    std::vector<std::string> ids;
    for (const auto& entity : entities)
        ids.push_back(entity ? std::dynamic_pointer_cast<IEntityController>(entity)->instanceId() : "<null>");
    return ids;
}

// Holds one connected set of services. Member order matters: the store and the cache are built
// from bus.events and the loader from container, so those must be declared earlier.
class EntityCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        TicworkLog::RegisterLogger(logger);
        container->Bind<IEventManager>(bus.events);
        container->Bind<IStaticDataManager>(store);
        container->Bind<IEntityCache>(cache);
        container->Bind<ILoaderService>(loader);
        store->Load({});
        loader->Load({});
        // Subscribed without an instance, so the recorder hears about whichever entity is added or
        // removed, not one in particular.
        bus.events->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(&announced, &Announcements::OnAdded));
        bus.events->Subscribe<EntityRemovedEvent>(Engine::MakeDelegate(&announced, &Announcements::OnRemoved));
    }
    // The loader is cleaned up before the store it reads from. The log goes last; it is reached
    // through static functions, so a logger left registered would carry over into the next test.
    void TearDown() override {
        loader->Cleanup();
        store->Cleanup();
        TicworkLog::Cleanup();
    }

    // Stores the record under IThingData, the type the loads ask for, and waits for the store to
    // finish. The returned pointer is the same object the loader will use, so its creations
    // counter can be read afterwards.
    std::shared_ptr<ThingData> AddRecord(std::string id, std::vector<std::string> children = {}, bool fails = false) {
        auto record = std::make_shared<ThingData>(std::move(id), std::move(children), fails);
        store->AddData<IThingData>(record).Result();
        return record;
    }

    Bus bus;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    std::shared_ptr<StaticDataManager> store = std::make_shared<StaticDataManager>(bus.events);
    std::shared_ptr<EntityCache> cache = std::make_shared<EntityCache>(bus.events);
    std::shared_ptr<LoaderService> loader = std::make_shared<LoaderService>(container);
    Announcements announced;
};

TEST_F(EntityCacheTest, LoadingAnIdTwiceAnswersTheCachedEntityAndCreatesNothingMore) {
    auto record = AddRecord("gold");

    auto first = loader->LoadEntity<IThing, IThingData>("gold");
    // Answered from the cache: both results are the same pointer, creations stays at 1 and "gold"
    // is announced once.
    auto second = loader->LoadEntity<IThing, IThingData>("gold");

    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_NE(first.Result(), nullptr);
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->instanceId(), "gold");
    EXPECT_EQ(record->creations, 1);
    EXPECT_EQ(announced.added, std::vector<std::string>{"gold"});
}

TEST_F(EntityCacheTest, ChildrenAreCachedAndAnnouncedBeforeTheirParent) {
    AddRecord("stage", {"mine", "well"});
    AddRecord("mine");
    AddRecord("well");

    // CreateEntity of "stage" waits for "mine" and then "well", and each is cached and announced
    // when its own load ends. The parent exists only after that, so it comes third.
    auto stage = loader->LoadEntity<IThing, IThingData>("stage");

    ASSERT_TRUE(stage.IsCompletedSuccessfully());
    EXPECT_EQ(announced.added, (std::vector<std::string>{"mine", "well", "stage"}));
    EXPECT_EQ(cache->size(), 3u);
}

TEST_F(EntityCacheTest, LoadingAnIdTheStoreLacksFailsAfterTheStoreWarningAndTheLoaderEntry) {
    AddRecord("gold");
    // Drops whatever was logged so far, so that the comparison below covers just the failed load.
    logger->entries.clear();

    auto load = loader->LoadEntity<IThing, IThingData>("ghost");

    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), DataException);
    // The whole log is compared, so both the texts and their order count: the store reports the
    // missing record first, then the loader reports the load it had to give up.
    EXPECT_EQ(logger->entries,
              (std::vector<std::string>{"Warning: No data of requested type <b>EntityCacheTest::IThingData</b> with "
                                        "with Id <b>ghost</b> found in Entity Database.",
                                        "Exception: Failed to load data of type <b>EntityCacheTest::IThingData</b> "
                                        "with Id <b>ghost</b>"}));
    EXPECT_EQ(cache->size(), 0u);
    EXPECT_TRUE(announced.added.empty());
}

TEST_F(EntityCacheTest, LoadingSeveralIdsSkipsThoseTheStoreLacksAndKeepsTheOrder) {
    AddRecord("b");
    AddRecord("a");

    // A missing id costs a warning here, not the whole load. The result follows the order of the
    // request, "a" then "b", although the records were added the other way round.
    auto some = loader->LoadAllEntities<IThing, IThingData>({"a", "ghost", "b"});
    ASSERT_TRUE(some.IsCompletedSuccessfully());
    EXPECT_EQ(InstanceIds(some.Result()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(logger->Count("Warning: No data of requested type"), 1u);

    auto all = loader->LoadAllEntitiesOfType<IThing, IThingData>();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    // Loading by type follows the order in which the records were added, "b" then "a", so element
    // 1 here is the entity that was element 0 above.
    EXPECT_EQ(InstanceIds(all.Result()), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(all.Result()[1], some.Result()[0]) << "cached entities are answered, not rebuilt";
    EXPECT_EQ(announced.added, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EntityCacheTest, AFailingCreateFailsTheLoadAndWhatWasCachedStays) {
    AddRecord("stage", {"mine", "broken"});
    AddRecord("mine");
    AddRecord("broken", {}, true);

    auto load = loader->LoadEntity<IThing, IThingData>("stage");

    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), std::runtime_error);
    // "mine" finished loading before "broken" threw, and the failure does not undo it. "stage" was
    // not built, so it is neither cached nor announced.
    EXPECT_EQ(announced.added, std::vector<std::string>{"mine"});
    EXPECT_EQ(cache->GetEntity<IThing>("stage"), nullptr);
}

TEST_F(EntityCacheTest, AnEntityOfAnotherKindThanAskedFailsTheLoadAndIsNotCached) {
    AddRecord("gold");

    // The record builds a Thing, which is no IOther. The type is checked before the entity reaches
    // the cache, so the failed load leaves the cache empty.
    auto load = loader->LoadEntity<IOther, IThingData>("gold");

    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.Result(), InvalidCastException);
    EXPECT_EQ(cache->size(), 0u);
}

TEST_F(EntityCacheTest, ADuplicateInstanceIdReplacesTheEntitySilentlyApartFromTheWarning) {
    auto older = std::make_shared<Thing>("x", "x");
    auto newer = std::make_shared<Gadget>("x", "x");

    EXPECT_TRUE(cache->AddEntity(older));
    // False means that the id was already taken, not that the entity was refused: the lookups
    // below answer the newer one.
    EXPECT_FALSE(cache->AddEntity(newer));

    EXPECT_EQ(cache->GetEntity<IThing>("x"), newer);
    EXPECT_EQ(cache->GetEntity<IOther>("x"), std::dynamic_pointer_cast<IOther>(newer))
        << "the indexes were updated before the duplicate was noticed";
    EXPECT_EQ(cache->size(), 1u);
    // One entry for two additions, since a replacement is not announced as a new entity.
    EXPECT_EQ(announced.added, std::vector<std::string>{"x"});
    EXPECT_EQ(logger->entries, std::vector<std::string>{"Warning: Entity Controller of type <b>EntityCacheTest::Gadget"
                                                        "</b> with instance Id <b>x</b> already added to Entity Cache"});
}

TEST_F(EntityCacheTest, LookupsByIdAnswerOnlyEntitiesOfTheAskedType) {
    cache->AddEntity(std::make_shared<Thing>("t", "t"));

    EXPECT_EQ(cache->GetEntity<IThing>(""), nullptr);
    EXPECT_EQ(cache->GetEntity<IOther>("t"), nullptr);
    EXPECT_EQ(cache->GetEntity<Gadget>("t"), nullptr);
    // A base class or interface finds the entity as well as its own class does. Gadget, a sibling
    // of Thing, does not.
    EXPECT_NE(cache->GetEntity<IEntityController>("t"), nullptr);
    EXPECT_NE(cache->GetEntity<TestEntity>("t"), nullptr);
    EXPECT_TRUE(cache->GetEntities<IOther>().empty());
}

TEST_F(EntityCacheTest, AnEntityIsIndexedUnderItsClassItsBaseClassesAndItsInterfaces) {
    auto gadget = std::make_shared<Gadget>("g", "g");
    // Asked without adding the gadget first, since the types follow from its class and not from
    // what the cache holds.
    std::vector<Engine::TypeId> types = cache->GetAssociatedTypes(gadget);
    for (Engine::TypeId expected : {Engine::Types::Of<Gadget>(), Engine::Types::Of<TestEntity>(),
                                    Engine::Types::Of<IThing>(), Engine::Types::Of<IEntityController>(),
                                    Engine::Types::Of<IOther>()})
        EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << expected.QualifiedName();
    // Together with the loop this demands exactly the five types, with no extra and no repeated
    // one.
    EXPECT_EQ(types.size(), 5u);
}

TEST_F(EntityCacheTest, ARemovedEntityLeavesEveryIndexAndIsAnnouncedOnce) {
    // Both entities share the data id "gizmo", so removing one must leave the other findable by
    // type and by data id.
    auto gadget = std::make_shared<Gadget>("g", "gizmo");
    auto thing = std::make_shared<Thing>("t", "gizmo");
    cache->AddEntity(gadget);
    cache->AddEntity(thing);

    EXPECT_TRUE(cache->RemoveEntity(gadget));
    // A second removal finds nothing and returns false, and the list of removals below shows that
    // it sends no second notice.
    EXPECT_FALSE(cache->RemoveEntity(gadget));

    EXPECT_TRUE(cache->GetEntities<IOther>().empty()) << "the type whose last entity went is empty";
    EXPECT_TRUE(cache->GetEntities<Gadget>().empty());
    EXPECT_EQ(InstanceIds(cache->GetEntities<IThing>()), std::vector<std::string>{"t"});
    EXPECT_EQ(InstanceIds(cache->GetEntitiesByDataId<IThing>("gizmo")), std::vector<std::string>{"t"});
    EXPECT_EQ(announced.removed, std::vector<std::string>{"g"});

    thing->Cleanup(cache);
    EXPECT_EQ(cache->size(), 0u);
    EXPECT_TRUE(cache->GetEntities<IEntityController>().empty());
    EXPECT_EQ(announced.removed, (std::vector<std::string>{"g", "t"}));
}

TEST_F(EntityCacheTest, AnEntitysCleanUpDropsWhatWasSubscribedForItAndNothingElse) {
    auto gadget = std::make_shared<Gadget>("g", "gizmo");
    auto thing = std::make_shared<Thing>("t", "gizmo");
    cache->AddEntity(gadget);
    cache->AddEntity(thing);
    std::vector<std::string> heard;
    // Subscribes a handler for notices about one entity. It captures the id by value and not the
    // entity, so the handler does not keep the entity alive.
    auto listenFor = [&](const std::shared_ptr<TestEntity>& entity) {
        bus.events->Subscribe<EntityAddedEvent>(
            EventHandler<EntityAddedEvent>([&heard, id = entity->instanceId()](EntityAddedEvent&) { heard.push_back(id); }),
            entity);
    };
    listenFor(gadget);
    listenFor(thing);

    // Reaches RemoveEntity through the cache, which also drops the handlers subscribed for this
    // gadget. Those of "t" must survive.
    gadget->Cleanup(cache);
    // Still alive (held here), yet no longer heard.
    for (const std::shared_ptr<TestEntity>& entity : {std::shared_ptr<TestEntity>(gadget), std::shared_ptr<TestEntity>(thing)}) {
        // Sends one notice for each entity, naming that entity as the instance. With the gadget's
        // handler gone, "t" alone is recorded.
        auto notice = bus.events->Get<EntityAddedEvent>();
        notice->SetEntity(entity);
        bus.events->Dispatch(notice, entity);
    }
    EXPECT_EQ(heard, std::vector<std::string>{"t"});
}

TEST_F(EntityCacheTest, EntitiesByDataIdAreThoseOfTheAskedTypeBuiltFromTheRecord) {
    cache->AddEntity(std::make_shared<Gadget>("g1", "gizmo"));
    cache->AddEntity(std::make_shared<Thing>("t1", "gizmo"));
    cache->AddEntity(std::make_shared<Gadget>("g2", "gizmo"));
    cache->AddEntity(std::make_shared<Gadget>("g3", "widget"));

    // Results keep the order of addition. "t1" is missing because a Thing is no IOther, and "g3"
    // because its data id is "widget".
    EXPECT_EQ(InstanceIds(cache->GetEntitiesByDataId<IOther>("gizmo")), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(InstanceIds(cache->GetEntitiesByDataId<IThing>("gizmo")), (std::vector<std::string>{"g1", "t1", "g2"}));
    EXPECT_TRUE(cache->GetEntitiesByDataId<IThing>("unknown").empty());
    EXPECT_TRUE(cache->GetEntitiesByDataId<IThing>("").empty());
    EXPECT_TRUE(cache->GetEntitiesByDataId<IThingData>("gizmo").empty()) << "a type nothing is indexed under";
}

TEST_F(EntityCacheTest, ClearingTheContentEmptiesTheCacheWithoutRemovalNotices) {
    AddRecord("gold");
    // Holding the entity here keeps it alive past the clearing, so it can still be passed to
    // RemoveEntity below.
    auto before = loader->LoadEntity<IThing, IThingData>("gold").Result();

    // Empties the cache in one go over the bus, unlike RemoveEntity, which sends a notice for each
    // entity.
    bus.ClearContent();

    EXPECT_EQ(cache->size(), 0u);
    EXPECT_TRUE(cache->GetEntities<IThing>().empty());
    EXPECT_TRUE(announced.removed.empty());
    EXPECT_FALSE(cache->RemoveEntity(before)) << "the content's own clean-up finds nothing left";
    EXPECT_TRUE(announced.removed.empty());
}

TEST_F(EntityCacheTest, AnAscensionRewardRecordBuildsItsRewardEntityThroughTheLoader) {
    auto record = std::make_shared<AscensionRewardData>(
        "asc_1", std::vector<AscensionRewardGroup>{AscensionRewardGroup(0, {"gems"})});
    store->AddData<AscensionRewardData>(record).Result();
    // Added under its own class, the record is found through its interface too.
    EXPECT_NE(store->GetData<IRewardData>("asc_1"), nullptr);

    auto withoutManager = loader->LoadEntity<IReward, AscensionRewardData>("asc_1");
    EXPECT_TRUE(withoutManager.IsFaulted()) << "the reward needs the reward manager in the container";

    // Binding the manager is enough to make the same load succeed: the earlier failure was not
    // remembered, and the reward can be built although the manager itself was given null
    // arguments.
    container->Bind<IRewardManager>(std::make_shared<RewardManager>(nullptr, nullptr));
    auto built = loader->LoadEntity<IReward, AscensionRewardData>("asc_1");
    ASSERT_TRUE(built.IsCompletedSuccessfully());
    EXPECT_EQ(built.Result()->staticDataId(), "asc_1");
    EXPECT_NE(std::dynamic_pointer_cast<AscensionReward>(built.Result()), nullptr);
    // A single entry, so the failed first attempt announced nothing.
    EXPECT_EQ(announced.added, std::vector<std::string>{"asc_1"});
}

} // namespace EntityCacheTest

/*
 * Checks the tag service at three levels: tests on a plain tag list, id lookups answered from the
 * static-data store, and queries over the entities in the cache. The fixture fills the store with
 * two rarities and three tags before it loads the service, and the entity tests then add coins and
 * gems to the cache. Many operations come in an id form and a record form: an id the store does
 * not know drops out of the request, while a record counts even if the store has no such tag. The
 * last test reads a tag consumer from JSON and needs none of this setup.
 */
#include "idle/EntityCache.h"
#include "idle/RarityData.h"
#include "idle/StaticDataManager.h"
#include "idle/TagConsumerData.h"
#include "idle/TagData.h"
#include "idle/TagService.h"
#include "idle/TaggedEntity.h"

#include "idle/StaticDataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TagServiceTest {

using namespace Ticwork;
using StaticDataTestSupport::Bus;
using StaticDataTestSupport::RecordingLogger;

// The type most queries ask for. Coin has it and Gem does not, so a gem among the results means
// the type filter failed.
class ICoin : public virtual IEntityController {};
ENGINE_INTERFACE(ICoin, IEntityController);

// One string serves as both static and instance id, so a result list can be read by name.
// IEntityController is a virtual base, so Coin, which reaches it through this class and through
// ICoin, has a single copy, and the overrides here serve ICoin as well.
class TaggedThing : public virtual IEntityController, public ITaggedEntity {
public:
    TaggedThing(std::string id, TagDataList tags) : _id(std::move(id)), _tags(std::move(tags)) {}
    std::string staticDataId() const override { return _id; }
    std::string instanceId() const override { return _id; }
    void Cleanup(const std::shared_ptr<IEntityCache>&) override {}
    const TagDataList& tagDatas() const override { return _tags; }

private:
    std::string _id;
    TagDataList _tags;
};
ENGINE_CLASS(TaggedThing, IEntityController, ITaggedEntity);

class Coin : public TaggedThing, public ICoin {
public:
    using TaggedThing::TaggedThing;
};
ENGINE_CLASS(Coin, TaggedThing, ICoin);

// Tagged, but not a coin.
class Gem : public TaggedThing {
public:
    using TaggedThing::TaggedThing;
};
ENGINE_CLASS(Gem, TaggedThing);

// T may be ITaggedEntity, which is not derived from the controller interface, so the id is reached
// by a dynamic cast across to it. The cast is not checked: pass only items that are also entity
// controllers.
template <class T>
std::vector<std::string> Ids(const std::vector<std::shared_ptr<T>>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items)
        ids.push_back(std::dynamic_pointer_cast<IEntityController>(item)->instanceId());
    return ids;
}

class TagServiceTest : public ::testing::Test {
protected:
    // The logger is registered first, so whatever setup logs is recorded too. The rarities are
    // added as IRarityData but also count as tags, which gives the service five ids to resolve:
    // common, epic, fire, water and earth.
    void SetUp() override {
        TicworkLog::RegisterLogger(logger);
        store->Load({});
        store->AddDataCollection<IRarityData>({std::make_shared<RarityData>("common", 1),
                                               std::make_shared<RarityData>("epic", 20)})
            .Result();
        store->AddDataCollection<ITagData>(
                 {std::make_shared<TagData>("fire"), std::make_shared<TagData>("water"), std::make_shared<TagData>("earth")})
            .Result();
        tags.Load({});
    }
    void TearDown() override {
        store->Cleanup();
        TicworkLog::Cleanup();
    }

    std::shared_ptr<ITagData> Tag(const std::string& id) { return store->GetData<ITagData>(id); }
    // Ids the store does not know are skipped, so the list can be shorter than the request.
    TagDataList Tags(const std::vector<std::string>& ids) { return store->GetDataForIds<ITagData>(ids); }

    Bus bus;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<StaticDataManager> store = std::make_shared<StaticDataManager>(bus.events);
    std::shared_ptr<EntityCache> cache = std::make_shared<EntityCache>(bus.events);
    // Built from cache and store, so it must stay declared after both.
    TagService tags{cache, store};
};

TEST_F(TagServiceTest, AllAndAnyTestsOfTheIdAndRecordForms) {
    // The list under test carries fire and water. "ghost" names no tag: the id
    // forms ignore it, while as a record it is a tag the list lacks.
    const TagDataList list = Tags({"fire", "water"});
    struct Case {
        std::vector<std::string> wanted;
        bool allIds, anyIds, allRecords, anyRecords;
    };
    // An empty request is false even for the "all" forms, not true by default. As ids, {fire,
    // ghost} shrinks to {fire} and passes "all"; as records, ghost is missing from the list, so
    // "all" fails and "any" still passes on fire. {ghost} as ids shrinks to nothing and answers
    // like the empty request.
    const std::vector<Case> cases = {
        {{}, false, false, false, false},
        {{"fire"}, true, true, true, true},
        {{"fire", "water"}, true, true, true, true},
        {{"fire", "earth"}, false, true, false, true},
        {{"earth"}, false, false, false, false},
        {{"fire", "ghost"}, true, true, false, true},
        {{"ghost"}, false, false, false, false},
    };
    for (const Case& c : cases) {
        TagDataList records;
        for (const std::string& id : c.wanted)
            records.push_back(std::make_shared<TagData>(id)); // the same tags by id, other objects
        std::string name = "wanted:";
        for (const std::string& id : c.wanted)
            name += " " + id;
        EXPECT_EQ(tags.ContainsAllTags(list, c.wanted), c.allIds) << name;
        EXPECT_EQ(tags.ContainsAnyTags(list, c.wanted), c.anyIds) << name;
        EXPECT_EQ(tags.ContainsAllTags(list, records), c.allRecords) << name;
        EXPECT_EQ(tags.ContainsAnyTags(list, records), c.anyRecords) << name;
        // The flag picks the rule, true for all and false for any, so the four answers must equal
        // those of the direct calls above.
        EXPECT_EQ(tags.ContainsTargetTags(list, c.wanted, true), c.allIds) << name;
        EXPECT_EQ(tags.ContainsTargetTags(list, c.wanted, false), c.anyIds) << name;
        EXPECT_EQ(tags.ContainsTargetTags(list, records, true), c.allRecords) << name;
        EXPECT_EQ(tags.ContainsTargetTags(list, records, false), c.anyRecords) << name;
    }
}

TEST_F(TagServiceTest, ContainsTagComparesIdsAndIsFalseForAnAbsentListOrAnEmptyId) {
    // The null entry sits behind fire, so the search for water has to step over it while the one
    // for fire can stop before it.
    const TagDataList list = {Tag("fire"), nullptr};
    EXPECT_TRUE(tags.ContainsTag(list, "fire"));
    // A different object with the same id counts as the same tag.
    EXPECT_TRUE(tags.ContainsTag(list, std::make_shared<TagData>("fire")));
    EXPECT_FALSE(tags.ContainsTag(list, "water"));
    EXPECT_FALSE(tags.ContainsTag(list, ""));
    EXPECT_FALSE(tags.ContainsTag(list, std::shared_ptr<ITagData>()));
    EXPECT_FALSE(tags.ContainsTag(TagDataList{}, "fire"));
}

// "epic" was added as a rarity, yet GetTag finds it, and the object returned is still the rarity
// with its value of 20. Of water, ghost and common, two resolve.
TEST_F(TagServiceTest, TagIdsResolveToTagsAndRaritiesAndAMissingIdIsLogged) {
    auto epic = tags.GetTag("epic");
    ASSERT_NE(epic, nullptr);
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<IRarityData>(epic)->defaultExchangeValue(), 20);
    EXPECT_EQ(tags.GetTags({"water", "ghost", "common"}).size(), 2u);
    // The GetTags call above also asked for ghost, so its log entries are removed before the
    // single lookup is checked.
    logger->entries.clear();

    // A missing id leaves two entries in this order: the store's warning, then the service's own
    // exception. That exception is logged, not thrown, and the caller gets null.
    EXPECT_EQ(tags.GetTag("ghost"), nullptr);
    EXPECT_EQ(logger->entries, (std::vector<std::string>{"Warning: No data of requested type <b>Ticwork::ITagData</b> "
                                                         "with with Id <b>ghost</b> found in Entity Database.",
                                                         "Exception: Tag id: ghost not found"}));
}

// Gold carries fire; silver and ruby carry fire and water, but ruby is a gem. Queries for ICoin
// must leave ruby out although its tags match, and the query for ITaggedEntity must include it.
// Results follow the order in which the entities were added.
TEST_F(TagServiceTest, EntityQueriesAnswerOnlyEntitiesOfTheAskedType) {
    cache->AddEntity(std::make_shared<Coin>("gold", Tags({"fire"})));
    cache->AddEntity(std::make_shared<Coin>("silver", Tags({"fire", "water"})));
    cache->AddEntity(std::make_shared<Gem>("ruby", Tags({"fire", "water"})));

    EXPECT_EQ(Ids(tags.GetTaggedEntitiesWithTag<ICoin>("fire")), (std::vector<std::string>{"gold", "silver"}));
    EXPECT_EQ(Ids(tags.GetTaggedEntitiesWithTag<ICoin>(Tag("water"))), std::vector<std::string>{"silver"});
    EXPECT_EQ(Ids(tags.GetTaggedEntitiesWithTag<ITaggedEntity>("water")),
              (std::vector<std::string>{"silver", "ruby"}));
    EXPECT_EQ(Ids(tags.GetTaggedEntitiesWithAllTags<ICoin>(Tags({"fire", "water"}))),
              std::vector<std::string>{"silver"});
    // The id forms return an optional, hence the dereference. Naming the vector type selects the
    // id overload over the record one. Ghost drops out, which leaves water and so only silver.
    EXPECT_EQ(Ids(*tags.GetTaggedEntitiesWithAnyTags<ICoin>(std::vector<std::string>{"water", "ghost"})),
              std::vector<std::string>{"silver"});
    EXPECT_EQ(Ids(*tags.GetTaggedEntitiesWithTags<ICoin>(std::vector<std::string>{"fire", "water"}, true)),
              std::vector<std::string>{"silver"});
    // With false one matching tag is enough, so gold is included although it lacks water.
    EXPECT_EQ(Ids(tags.GetTaggedEntitiesWithTags<ICoin>(Tags({"fire", "water"}), false)),
              (std::vector<std::string>{"gold", "silver"}));
}

// The id forms tell two outcomes apart: absent when no id resolved to a tag, and an empty array
// when a tag was found but no entity carries it. Callers must test the optional before they read
// it.
TEST_F(TagServiceTest, IdQueriesAnswerAbsentWhenNoIdResolvesAndRecordQueriesAnEmptyArray) {
    cache->AddEntity(std::make_shared<Coin>("gold", Tags({"fire"})));

    EXPECT_FALSE(tags.GetTaggedEntitiesWithAnyTags<ICoin>(std::vector<std::string>{"ghost", "phantom"}).has_value());
    EXPECT_FALSE(tags.GetTaggedEntitiesWithAllTags<ICoin>(std::vector<std::string>{"ghost"}).has_value());
    // An empty id list resolves nothing either, so it is also absent.
    EXPECT_FALSE(tags.GetTaggedEntitiesWithTags<ICoin>(std::vector<std::string>{}, true).has_value());

    auto anyEarth = tags.GetTaggedEntitiesWithAnyTags<ICoin>(std::vector<std::string>{"earth"});
    ASSERT_TRUE(anyEarth.has_value()) << "the id resolved, nothing matched";
    EXPECT_TRUE(anyEarth->empty());
    // Record forms have no ids to resolve and return a plain array. An empty request matches no
    // entity here, not every entity.
    EXPECT_TRUE(tags.GetTaggedEntitiesWithAnyTags<ICoin>(Tags({"earth"})).empty());
    EXPECT_TRUE(tags.GetTaggedEntitiesWithAllTags<ICoin>(TagDataList{}).empty());
}

// Reading keeps the empty id, so positions in the list stay as authored. Declaring references
// skips it, which leaves one.
TEST(TagConsumerDataTest, ReadsItsAuthoredFieldsAndNamesItsTargetsAsTagReferences) {
    TagConsumerData consumer;
    auto json = Engine::Json::Value::parse(R"({"_targetTagIds": ["fire", ""], "_targetAll": true})");
    ASSERT_TRUE(Engine::Json::FromJson(consumer, json));
    EXPECT_TRUE(consumer.targetAll());
    EXPECT_EQ(consumer.targetTagIds(), (std::vector<std::string>{"fire", ""}));

    GuidReferences references;
    consumer.DeclareGuidReferences("_tagConsumerData", references);
    ASSERT_EQ(references.references().size(), 1u) << "an empty id names nothing";
    // The path is the prefix passed in, the JSON field name and the position in the list, here 0
    // for fire.
    EXPECT_EQ(references.references()[0].field, "_tagConsumerData._targetTagIds[0]");
    EXPECT_EQ(references.references()[0].attribute.types(), std::vector<Engine::TypeId>{Engine::Types::Of<ITagData>()});
}

} // namespace TagServiceTest

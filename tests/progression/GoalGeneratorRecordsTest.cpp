// The authored records of the generator, generator-unit, dynamic and level
// goal kinds: read from an entities database into their data assets, each
// builds its own goal kind with its own fields, and the records' references
// to generators and currencies are checked like every other reference.
#include "progression/goals/DynamicGoals.h"
#include "progression/goals/GeneratorGoals.h"
#include "progression/goals/GeneratorUnitGoals.h"

#include "idle/EntitiesDatabaseValidator.h"

#include "progression/GoalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace GoalGeneratorRecordsTest {

using namespace Ticwork;
using namespace GoalTestSupport;

// One record for each of the twelve kinds, used by both tests below: loaded into a running world
// in the first, and checked for references in the second. The amounts of the two Dynamic records
// are scaled by 1000 when read as a duration, so 1.5 becomes 1500 and 60 becomes 60000.
constexpr std::string_view AuthoredGoals = R"({
  "_goalData": [
    {"type": "BuyGeneratorTypeGoalDataAsset", "_data": {"_id": "buy", "_amount": 2, "_rewardId": "coins_10", "_generatorId": "nest"}},
    {"type": "AutomateGeneratorTypeGoalDataAsset", "_data": {"_id": "automate", "_amount": 1, "_rewardId": "coins_10", "_generatorId": "cave"}},
    {"type": "AutomateGeneratorsGoalDataAsset", "_data": {"_id": "automate_any", "_amount": 3, "_rewardId": "coins_10"}},
    {"type": "CollectFromGeneratorTypeGoalDataAsset", "_data": {"_id": "collect", "_amount": 9, "_rewardId": "coins_10", "_generatorId": "mine"}},
    {"type": "GetGeneratorUnitsForAllGeneratorsGoalDataAsset", "_data": {"_id": "units_all", "_amount": 5, "_rewardId": "coins_10"}},
    {"type": "GetGeneratorUnitsForGeneratorsGoalDataAsset", "_data": {"_id": "units_some", "_amount": 5, "_rewardId": "coins_10", "_generatorAmount": 2}},
    {"type": "GetGeneratorUnitsForGeneratorTypeGoalDataAsset", "_data": {"_id": "units_type", "_amount": 5, "_rewardId": "coins_10", "_generatorId": "cave"}},
    {"type": "GetTotalGeneratorUnitsGoalDataAsset", "_data": {"_id": "units_total", "_amount": 40, "_rewardId": "coins_10"}},
    {"type": "HitGeneratorUnitTargetsGoalDataAsset", "_data": {"_id": "hits", "_amount": 2, "_rewardId": "coins_10"}},
    {"type": "GetUpgradesForCurrencyTypeGoalDataAsset", "_data": {"_id": "levels", "_amount": 2, "_rewardId": "coins_10", "_currencyId": "ember"}},
    {"type": "DynamicCollectCurrencyTypeGoalDataAsset", "_data": {"_id": "income", "_amount": 1.5, "_rewardId": "coins_10", "_currencyId": "coins"}},
    {"type": "DynamicCollectCurrenciesWithTagsGoalDataAsset", "_data": {"_id": "income_tags", "_amount": 60, "_rewardId": "coins_10",
      "_tagConsumerData": {"_targetTagIds": ["shiny"], "_targetAll": true}}}
  ]
})";

// The world is needed because goals are built through it; the test of the references further down
// works on databases alone and does without this fixture.
class GeneratorGoalRecordsTest : public ::testing::Test {
protected:
    GoalTerms terms;
    GeneratorGoalWorld game;
};

TEST_F(GeneratorGoalRecordsTest, AuthoredRecordsBuildTheirKindWithTheirFields) {
    game.Start();
    ASSERT_EQ(game.problems, Lines{});
    // Adds the authored records to the world that Start has set up. The returned lines are
    // problems, so an empty list means that each record was accepted.
    ASSERT_EQ(game.world->LoadDatabase(AuthoredGoals), Lines{});
    struct Row {
        const char* id;
        // The class of the goal that is built, not of the record it is built from.
        Engine::TypeId goalClass;
        // The kind's own fields joined into one text, so that a single column can serve kinds with
        // different fields. It is empty for a kind that adds none to the common ones.
        std::string fields;
    };
    // Takes the base class, so one function reads the buy, automate, collect and units_type
    // records alike.
    auto generatorId = [](const GeneratorTypeGoalData& data) { return data.generatorId(); };
    // The texts are chosen to tell similar numbers apart: units_some expects "2", its
    // _generatorAmount, and not its _amount of 5. A new goal kind needs a record in AuthoredGoals,
    // a row here and, if it has fields of its own, a branch in the chain below.
    const Row rows[] = {
        {"buy", Engine::Types::Of<BuyGeneratorTypeGoal>(), "nest"},
        {"automate", Engine::Types::Of<AutomateGeneratorTypeGoal>(), "cave"},
        {"automate_any", Engine::Types::Of<AutomateGeneratorsGoal>(), ""},
        {"collect", Engine::Types::Of<CollectFromGeneratorTypeGoal>(), "mine"},
        {"units_all", Engine::Types::Of<GetGeneratorUnitsForAllGeneratorsGoal>(), ""},
        {"units_some", Engine::Types::Of<GetGeneratorUnitsForGeneratorsGoal>(), "2"},
        {"units_type", Engine::Types::Of<GetGeneratorUnitsForGeneratorTypeGoal>(), "cave"},
        {"units_total", Engine::Types::Of<GetTotalGeneratorUnitsGoal>(), ""},
        {"hits", Engine::Types::Of<HitGeneratorUnitTargetsGoal>(), ""},
        {"levels", Engine::Types::Of<GetUpgradesForCurrencyTypeGoal>(), "ember"},
        {"income", Engine::Types::Of<DynamicCollectCurrencyTypeGoal>(), "coins 1500"},
        {"income_tags", Engine::Types::Of<DynamicCollectCurrenciesWithTagsGoal>(), "shiny all 60000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        std::shared_ptr<IGoal> goal = game.world->LoadGoal(row.id);
        ASSERT_NE(goal, nullptr);
        // Compares the type of the object behind the interface pointer. A record wired to the
        // wrong goal kind fails here even if its fields were read correctly.
        EXPECT_EQ(Engine::Types::OfObject(*goal), row.goalClass);
        std::shared_ptr<IGoalData> data = goal->goalData();
        // Stays empty when no cast below matches, which is the expected result for automate_any,
        // units_all, units_total and hits.
        std::string fields;
        // A cast to a class the data does not have gives null, so the chain goes on to the first
        // one that fits. The units_type row expects "cave", which no other branch could produce,
        // so its data has to derive from GeneratorTypeGoalData as well.
        if (auto typed = std::dynamic_pointer_cast<GeneratorTypeGoalData>(data))
            fields = generatorId(*typed);
        else if (auto some = std::dynamic_pointer_cast<GetGeneratorUnitsForGeneratorsGoalData>(data))
            fields = std::to_string(some->generatorAmount());
        else if (auto levels = std::dynamic_pointer_cast<GetUpgradesForCurrencyTypeGoalData>(data))
            fields = levels->currencyId();
        else if (auto income = std::dynamic_pointer_cast<DynamicCollectCurrencyTypeGoalData>(data))
            fields = income->currencyId() + " " + std::to_string(income->duration());
        else if (auto tagged = std::dynamic_pointer_cast<DynamicCollectCurrenciesWithTagsGoalData>(data))
            fields = tagged->tagConsumerData().targetTagIds().front() +
                     (tagged->tagConsumerData().targetAll() ? " all " : " any ") + std::to_string(tagged->duration());
        // For income the text is "coins 1500", the currency and the scaled duration; for
        // income_tags it is "shiny all 60000", the first tag, the targetAll flag and the duration.
        EXPECT_EQ(fields, row.fields);
        EXPECT_EQ(goal->goalSavedData()->targetProgression(), 0) << "not created before its first activation";
    }
    // Loading the records and building all twelve goals must not log anything, since a record with
    // an invalid field would be reported there.
    EXPECT_EQ(game.world->log->entries, Lines{});
}

TEST(GeneratorGoalReferencesTest, RecordsNameTheirGeneratorsAndCurrencies) {
    auto goals = EntitiesDatabase::FromText(Database, "goals.json");
    auto generators = EntitiesDatabase::FromText(GeneratorDatabase, "generators.json");
    // Its records name ids such as nest, ember and coins_10 without defining them, so it can pass
    // the check only together with the other two databases.
    auto authored = EntitiesDatabase::FromText(AuthoredGoals, "authored.json");
    ASSERT_NE(goals, nullptr);
    ASSERT_NE(generators, nullptr);
    ASSERT_NE(authored, nullptr);
    // The three are checked as one set: a reference is resolved if any database of the set has the
    // id.
    EXPECT_TRUE(EntitiesDatabaseValidator({goals, generators, authored}).FindDanglingReferences().empty());

    // Four kinds with one missing id each: two through _generatorId and two through _currencyId.
    // The ids differ, so each line of the result can be traced to its record.
    auto broken = EntitiesDatabase::FromText(R"({
      "_goalData": [
        {"type": "BuyGeneratorTypeGoalDataAsset", "_data": {"_id": "a", "_amount": 1, "_rewardId": "",
          "_generatorId": "nope_generator"}},
        {"type": "GetGeneratorUnitsForGeneratorTypeGoalDataAsset", "_data": {"_id": "b", "_amount": 1, "_rewardId": "",
          "_generatorId": "nope_type"}},
        {"type": "GetUpgradesForCurrencyTypeGoalDataAsset", "_data": {"_id": "c", "_amount": 1, "_rewardId": "",
          "_currencyId": "nope_dragon"}},
        {"type": "DynamicCollectCurrencyTypeGoalDataAsset", "_data": {"_id": "d", "_amount": 1, "_rewardId": "",
          "_currencyId": "nope_currency"}}
      ]})",
                                             "broken.json");
    ASSERT_NE(broken, nullptr);
    // One line for each finding: the record's id, the field and the id that was not found, as in
    // "a _generatorId nope_generator".
    Lines fields;
    for (const DanglingReference& reference : EntitiesDatabaseValidator({broken}).FindDanglingReferences())
        fields.push_back(reference.record.recordId + " " + reference.field + " " + reference.id);
    // Sorted so that the test does not depend on the order in which the validator walks the
    // records.
    std::sort(fields.begin(), fields.end());
    // The whole list is compared, so a reference reported in excess fails the test just as a
    // missed one does.
    EXPECT_EQ(fields, (Lines{"a _generatorId nope_generator", "b _generatorId nope_type", "c _currencyId nope_dragon",
                             "d _currencyId nope_currency"}));
}

} // namespace GoalGeneratorRecordsTest

// The economy's records in the entities database: which keys and data-asset
// classes it plugs in, and the ids its records name for the validator.
#include "economy/BoostData.h"
#include "economy/CurrencyData.h"
#include "economy/IBoost.h"
#include "economy/IModifier.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ModifierCategoryData.h"
#include "economy/UpgradeableCurrencyData.h"

#include "economy/EconomyTestSupport.h"

#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/StaticDataRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EconomyDataTest {

using namespace Ticwork;

TEST(EconomyDataTest, TheEconomyPlugsItsRecordTypesAndAssetClassesIntoTheDatabaseKeys) {
    struct KeyCase {
        const char* key;
        Engine::TypeId type;
    };
    // Each key is tied to the record's interface, not to a concrete class. Which class a record
    // gets is decided by its asset class, checked below.
    for (const KeyCase& c : {KeyCase{"_currencyData", Engine::Types::Of<ICurrencyData>()},
                             KeyCase{"_upgradeableCurrencyData", Engine::Types::Of<IUpgradeableCurrencyData>()},
                             KeyCase{"_modifierCategoryData", Engine::Types::Of<IModifierCategoryData>()},
                             KeyCase{"_boostData", Engine::Types::Of<IBoostData>()}}) {
        const StaticDataRecordType* recordType = StaticDataRegistry::FindRecordType(c.key);
        // ASSERT ends the test on an unknown key before the pointer is used.
        ASSERT_NE(recordType, nullptr) << c.key;
        EXPECT_EQ(recordType->type, c.type) << c.key;
    }

    // Ties the asset class name written in a record's "type" field to the interface it is looked
    // up by and the class that is created.
    struct AssetCase {
        const char* name;
        Engine::TypeId recordInterface;
        Engine::TypeId recordClass;
    };
    const Engine::TypeId category = Engine::Types::Of<IModifierCategoryData>();
    // Several names may share one interface: both boost assets give IBoostData, and the seven
    // modifier category assets give IModifierCategoryData. Each still has its own record class,
    // and that class is the kind within which the last test compares priorities. A wrong pairing
    // here would therefore put a category into the wrong group.
    for (const AssetCase& c : {
             AssetCase{"CurrencyDataAsset", Engine::Types::Of<ICurrencyData>(), Engine::Types::Of<CurrencyData>()},
             AssetCase{"UpgradeableCurrencyDataAsset", Engine::Types::Of<IUpgradeableCurrencyData>(),
                       Engine::Types::Of<UpgradeableCurrencyData>()},
             AssetCase{"BoostDataAsset", Engine::Types::Of<IBoostData>(), Engine::Types::Of<BoostData>()},
             AssetCase{"TimedBoostDataAsset", Engine::Types::Of<IBoostData>(), Engine::Types::Of<TimedBoostData>()},
             AssetCase{"GeneratorPayoutModifierCategoryDataAsset", category,
                       Engine::Types::Of<GeneratorPayoutModifierCategoryData>()},
             AssetCase{"GeneratorSpeedModifierCategoryDataAsset", category,
                       Engine::Types::Of<GeneratorSpeedModifierCategoryData>()},
             AssetCase{"GeneratorUnitCostModifierCategoryDataAsset", category,
                       Engine::Types::Of<GeneratorUnitCostModifierCategoryData>()},
             AssetCase{"CollectorPayoutModifierCategoryDataAsset", category,
                       Engine::Types::Of<CollectorPayoutModifierCategoryData>()},
             AssetCase{"CollectorSpeedModifierCategoryDataAsset", category,
                       Engine::Types::Of<CollectorSpeedModifierCategoryData>()},
             AssetCase{"AscensionPowerModifierCategoryDataAsset", category,
                       Engine::Types::Of<AscensionPowerModifierCategoryData>()},
             AssetCase{"AscensionHardCurrencyModifierCategoryDataAsset", category,
                       Engine::Types::Of<AscensionHardCurrencyModifierCategoryData>()},
         }) {
        const StaticDataAssetClass* asset = StaticDataRegistry::FindAssetClass(c.name);
        ASSERT_NE(asset, nullptr) << c.name;
        EXPECT_EQ(asset->recordInterface, c.recordInterface) << c.name;
        EXPECT_EQ(asset->recordClass, c.recordClass) << c.name;
    }
}

TEST(EconomyDataTest, TheValidatorSeesTheIdsTheEconomysRecordsName) {
    auto database = EntitiesDatabase::FromFile(EconomyTestSupport::DatabaseFile());
    ASSERT_NE(database, nullptr);
    // Problems found while reading are ruled out first, so that a dangling reference below is not
    // the result of a record that failed to load. The message is evaluated only on failure, when
    // the list has a first entry.
    EXPECT_TRUE(database->problems().empty()) << database->problems().front();

    EntitiesDatabaseValidator validator({database});
    std::vector<std::string> dangling;
    // The field is a path inside the record, with an index for each list it passes through. Joined
    // with the missing id, it shows both where the reference stands and what it names.
    for (const DanglingReference& reference : validator.FindDanglingReferences())
        dangling.push_back(reference.field + " -> " + reference.id);
    // Rarities, tags, requirement currencies and categories all resolve; the
    // timed boost names a generator record this small database does not have.
    EXPECT_EQ(dangling, (std::vector<std::string>{"_modifierDatas[0]._modifiableId -> nest"}));

    // A typo in any of those fields is caught.
    const char* text = R"({
        "_currencyData": [{"type": "CurrencyDataAsset",
            "_data": {"_id": "c", "_rarityId": "mythic", "_tagIds": ["firee"]}}],
        "_upgradeableCurrencyData": [{"type": "UpgradeableCurrencyDataAsset", "_data": {"_id": "u",
            "_upgradeLevelDatas": [{"_upgradeRequirements": [{"_requirementId": "coinz", "_requiredAmount": 1}]}],
            "_upgradeableCurrencyModifierDatas": [
                {"_affectAll": true, "_modifierCategoryId": "payout_mull", "_amounts": [1]}]}}]
    })";
    // The second argument is a name for this text. The database is valid in form, so the errors in
    // it are ones that reading alone does not reject.
    auto faulty = EntitiesDatabase::FromText(text, "faulty");
    ASSERT_NE(faulty, nullptr);
    std::vector<std::string> caught;
    for (const DanglingReference& reference : EntitiesDatabaseValidator({faulty}).FindDanglingReferences())
        caught.push_back(reference.field + " -> " + reference.id);
    // Four wrong ids give four entries, at three depths: a plain field, an element of a list, and
    // fields of objects nested in lists. The requirement is reached through the first upgrade
    // level and its first requirement, which gives the path with two indexes. The comparison is
    // exact, so an extra entry or another order fails as well.
    EXPECT_EQ(caught,
              (std::vector<std::string>{"_rarityId -> mythic", "_tagIds[0] -> firee",
                                        "_upgradeLevelDatas[0]._upgradeRequirements[0]._requirementId -> coinz",
                                        "_upgradeableCurrencyModifierDatas[0]._modifierCategoryId -> payout_mull"}));
}

// Equal priorities within one kind leave the order to the ids' bytes; the
// validator warns. Another kind, a hidden duplicate or another priority does not count.
TEST(EconomyDataTest, TheValidatorWarnsOfCategoriesOfOneKindWithEqualPriorities) {
    // Three of the four categories have priority 1, but speed_mul is of another kind and does not
    // count. Pay_mul is of the payout kind but has priority 2. That leaves pay_add and Pay_bonus,
    // which clash although one adds and the other multiplies: the operation plays no part. The
    // capital letter matters to the resulting order, since "P" comes before "p" when bytes are
    // compared.
    const char* text = R"({"_modifierCategoryData": [
        {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "pay_add", "_operation": "+", "_priority": 1}},
        {"type": "GeneratorSpeedModifierCategoryDataAsset", "_data": {"_id": "speed_mul", "_operation": "*", "_priority": 1}},
        {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "pay_mul", "_operation": "*", "_priority": 2}},
        {"type": "GeneratorPayoutModifierCategoryDataAsset", "_data": {"_id": "Pay_bonus", "_operation": "*", "_priority": 1}}
    ]})";
    auto database = EntitiesDatabase::FromText(text, "categories");
    ASSERT_NE(database, nullptr);
    EntitiesDatabaseValidator validator({database});
    const std::vector<EqualPriorityCategories> equal = validator.FindEqualPriorityCategories();
    // ASSERT guards the indexing below. One entry stands for the pair, so the clash is not
    // reported a second time from the other side.
    ASSERT_EQ(equal.size(), 1u);
    // The entry names both categories: Pay_bonus, listed last in the text, is reported as equal to
    // pay_add, listed first.
    EXPECT_EQ(equal[0].record.recordId, "Pay_bonus");
    EXPECT_EQ(equal[0].sameAs.recordId, "pay_add");
    EXPECT_EQ(equal[0].priority, 1);
    // The kind is the qualified name of the record class, not the asset class name from the text.
    EXPECT_EQ(equal[0].kind, Engine::Types::Of<GeneratorPayoutModifierCategoryData>().QualifiedName());
    // The report consists of this one warning, so the four records cause no other finding, such as
    // a dangling reference.
    EXPECT_EQ(validator.Report(), std::vector<std::string>{equal[0].Text()});
    // Looks for a fragment only, so the rest of the sentence can be reworded as long as it still
    // tells the reader what decides the order.
    EXPECT_NE(equal[0].Text().find("byte order"), std::string::npos) << equal[0].Text();
}

} // namespace EconomyDataTest

// Modifier records, categories, the modifier cache and the modifier manager:
// amounts by level, the base and speed rules of the seven category kinds,
// the application order, the cache's specific and affect-all lookups as
// modifiers and modifiables come and go, and the manager's fold of the
// matching records into a value.
#include "economy/IBoost.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ModifierCache.h"
#include "economy/ModifierCategoryData.h"
#include "economy/ModifierData.h"
#include "economy/ModifierEvents.h"
#include "economy/ModifierManager.h"

#include "economy/EconomyTestSupport.h"
#include "idle/StaticDataTestSupport.h"

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ModifierTest {

using namespace Ticwork;
using namespace EconomyTestSupport;
using StaticDataTestSupport::EngineLogCapture;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// ---- records and categories, without services ----

TEST(ModifierDataTest, AmountsByLevelKeepTheLastAmountPastTheEnd) {
    // One row per index rule. Index 7 into {2, 3} gives the last amount, 3, and so does any index
    // past the end, while a negative index or an empty list has no amount to fall back on and
    // throws.
    struct AmountCase {
        std::vector<double> amounts;
        int32_t index;
        double expected; // NaN: out of range
    };
    // NaN can mark the throwing rows because no real amount equals it; the loop must test for it
    // with isnan, since comparing with == would fail even for NaN against itself.
    const double OUT = std::nan("");
    for (const AmountCase& c : {AmountCase{{2, 3}, 0, 2}, AmountCase{{2, 3}, 1, 3}, AmountCase{{2, 3}, 7, 3},
                                AmountCase{{5}, 2147483647, 5}, AmountCase{{2, 3}, -1, OUT}, AmountCase{{}, 0, OUT}}) {
        ModifierData record(true, "", "payout_mul", c.amounts);
        if (std::isnan(c.expected))
            EXPECT_THROW(record.GetAmount(c.index), ArgumentOutOfRangeException) << c.index;
        else
            EXPECT_EQ(record.GetAmount(c.index), c.expected) << c.index;
    }
}

// One application of one amount to one value. The rows are filled by position, so a change in the
// order of these fields has to be made in every row as well.
struct ApplyCase {
    const char* name;
    std::shared_ptr<IModifierCategoryData> category;
    double value;
    double amount;
    double expected;
    const char* report; // "" for none; framework log for base kinds, engine log for the speed floor
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of the raw bytes of the struct.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class CategoryApplyTest : public ::testing::TestWithParam<ApplyCase> {};

// Apply changes the value in place and may log. Both logs are captured before the call because
// base kinds report to the framework log and the speed floor to the engine log, and a row does not
// say which one to expect.
TEST_P(CategoryApplyTest, AppliesByTheKindsRule) {
    const ApplyCase& c = GetParam();
    auto log = std::make_shared<LogRecorder>();
    TicworkLog::RegisterLogger(log);
    EngineLogCapture engineLog;

    double value = c.value;
    c.category->Apply(c.amount, value);
    EXPECT_EQ(value, c.expected);
    const std::string report = c.report;
    if (report.empty()) {
        EXPECT_TRUE(log->lines.empty()) << log->lines.front();
        EXPECT_TRUE(engineLog.lines.empty()) << engineLog.lines.front();
    } else {
        EXPECT_TRUE(log->Contains(report) || engineLog.Contains(report)) << report;
        // The two logs are counted together, so a report that is written twice, or once to each
        // log, fails even though its text was found.
        EXPECT_EQ(log->lines.size() + engineLog.lines.size(), 1u);
    }
    TicworkLog::Cleanup();
}

// The operation comes before the priority here, the reverse of the constructor, so that rows that
// do not care about order can leave the priority at 0.
template <class Kind>
std::shared_ptr<IModifierCategoryData> Category(const char* id, const char* operation, int32_t priority = 0) {
    return std::make_shared<Kind>(id, priority, operation);
}

// Speed values are durations in milliseconds, so a better speed is a smaller number. "+" takes off
// seconds: 10000 with 1.5 gives 8500, and 0.0015 is 1.5 ms, cut to 1, giving 9999. "*" divides:
// 10000 by 2 is 5000, by 0.5 is 20000. Results under 1 are raised to 1 and reported, as with 10000
// - 20000 = -10000. An operation a base kind does not know leaves the value and is reported; a
// speed kind leaves it silently, but the floor still applies, so 0.5 becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CategoryApplyTest,
    ::testing::Values(
        ApplyCase{"PayoutPlusAdds", Category<GeneratorPayoutModifierCategoryData>("c", "+"), 100, 50, 150, ""},
        ApplyCase{"PayoutTimesMultiplies", Category<GeneratorPayoutModifierCategoryData>("c", "*"), 100, 2, 200, ""},
        ApplyCase{"UnitCostTimes", Category<GeneratorUnitCostModifierCategoryData>("c", "*"), 40, 0.5, 20, ""},
        ApplyCase{"CollectorPayoutPlus", Category<CollectorPayoutModifierCategoryData>("c", "+"), 1, -3, -2, ""},
        ApplyCase{"AscensionPowerTimes", Category<AscensionPowerModifierCategoryData>("c", "*"), 1, 1.25, 1.25, ""},
        ApplyCase{"AscensionHardCurrencyPlus", Category<AscensionHardCurrencyModifierCategoryData>("c", "+"), 5, 5, 10,
                  ""},
        ApplyCase{"BaseUnknownOperationIsReported", Category<GeneratorPayoutModifierCategoryData>("odd", "-"), 100, 2,
                  100, "Exception: Invalid symbol [-] found for the ModifierCategoryData odd."},
        ApplyCase{"BaseMissingOperationIsReported", Category<AscensionPowerModifierCategoryData>("blank", ""), 3, 2, 3,
                  "Exception: Invalid symbol [] found for the ModifierCategoryData blank."},
        ApplyCase{"SpeedPlusTakesSecondsOff", Category<GeneratorSpeedModifierCategoryData>("s", "+"), 10000, 1.5, 8500,
                  ""},
        ApplyCase{"SpeedPlusTruncatesMilliseconds", Category<GeneratorSpeedModifierCategoryData>("s", "+"), 10000,
                  0.0015, 9999, ""},
        ApplyCase{"SpeedTimesDividesByTheFactor", Category<GeneratorSpeedModifierCategoryData>("s", "*"), 10000, 2,
                  5000, ""},
        ApplyCase{"SpeedTimesBelowOneSlowsDown", Category<CollectorSpeedModifierCategoryData>("s", "*"), 10000, 0.5,
                  20000, ""},
        ApplyCase{"SpeedUnknownOperationLeavesTheValueSilently", Category<GeneratorSpeedModifierCategoryData>("s", "x"),
                  10000, 2, 10000, ""},
        ApplyCase{"GeneratorSpeedIsFlooredAtOneMillisecond", Category<GeneratorSpeedModifierCategoryData>("fast", "+"),
                  10000, 20, 1,
                  "GeneratorSpeedModifierCategoryData: fast is attempting to modify the speed: -10000 to be lower "
                  "than the minimum generator speed: 1"},
        ApplyCase{"CollectorSpeedIsFlooredAtOneMillisecond", Category<CollectorSpeedModifierCategoryData>("quick", "*"),
                  10, 100, 1,
                  "CollectorSpeedModifierCategoryData: quick is attempting to modify the speed: 0.1 to be lower "
                  "than the minimum generator speed: 1"},
        ApplyCase{"TheFloorHoldsWhateverTheOperation", Category<CollectorSpeedModifierCategoryData>("odd", "?"), 0.5, 2,
                  1,
                  "CollectorSpeedModifierCategoryData: odd is attempting to modify the speed: 0.5 to be lower than "
                  "the minimum generator speed: 1"}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return std::string(info.param.name); });

TEST(ModifierOrderTest, RecordsApplyByAscendingPriorityThenByteWiseCategoryIdAndUncategorisedRecordsLast) {
    // A record is built with only the id of its category; Initialize then hands it the category
    // object, whose priority the comparison needs.
    auto record = [](std::shared_ptr<IModifierCategoryData> category) {
        auto data =
            std::make_shared<ModifierData>(true, "", category ? category->id() : "none", std::vector<double>{1});
        data->Initialize(std::move(category));
        return data;
    };
    struct OrderCase {
        std::shared_ptr<ModifierData> first;
        std::shared_ptr<ModifierData> second;
        int32_t expected;
    };
    // The ids run against the priorities on purpose: "x" sorts before "y", yet the record with
    // priority 5 must come before the one with 10, so priority decides before the id does.
    auto ten = record(Category<GeneratorPayoutModifierCategoryData>("x", "+", 10));
    auto five = record(Category<GeneratorPayoutModifierCategoryData>("y", "+", 5));
    // With equal priorities the id decides. "B" is byte 66 and "a" is byte 97, so "B" comes first,
    // where an order that ignored case would put "a" first.
    auto upperB = record(Category<GeneratorPayoutModifierCategoryData>("B", "+", 2));
    auto lowerA = record(Category<GeneratorPayoutModifierCategoryData>("a", "*", 2));
    // Differs from upperB only in its operation and must compare equal, so the operation plays no
    // part in the order.
    auto sameAsB = record(Category<GeneratorPayoutModifierCategoryData>("B", "*", 2));
    auto none = record(nullptr);
    for (const OrderCase& c : {OrderCase{five, ten, -1}, OrderCase{ten, five, 1},
                               // Ordinal: every upper-case letter sorts before every lower-case one.
                               OrderCase{upperB, lowerA, -1}, OrderCase{lowerA, upperB, 1},
                               OrderCase{upperB, sameAsB, 0}, OrderCase{ten, none, 1}, OrderCase{none, ten, -1}})
        EXPECT_EQ(c.first->CompareTo(c.second.get()), c.expected)
            << c.first->modifierCategoryId() << " vs " << c.second->modifierCategoryId();
    EXPECT_EQ(ten->CompareTo(nullptr), 1);
}

// ---- the cache and the manager on framework services ----

class ModifierSystemTest : public ::testing::Test {
protected:
    // The order matters. The clock is switched and the logger registered before the world is
    // built, so that both are in place while it loads, and the journal needs the world's event
    // bus. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        TicworkLog::RegisterLogger(log);
        world = std::make_unique<EconomyWorld>(folder);
        ASSERT_EQ(world->LoadDatabase(), Lines{});
        journal = std::make_unique<EventJournal>(*world->events);
    }
    // Goes down in the reverse order of use: the journal refers to the world's events, so it must
    // go before the world. Resetting a null pointer is harmless, which covers a SetUp that stopped
    // early. The error_code overload keeps a folder that cannot be deleted from throwing.
    void TearDown() override {
        journal.reset();
        world.reset();
        TicworkLog::Cleanup();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        Engine::Runtime::Instance().Shutdown();
    }

    // A stand-in whose records have their categories resolved, as a record's Create does.
    template <class T>
    std::shared_ptr<T> Make(const std::string& id, std::vector<std::shared_ptr<ModifierData>> records = {}) {
        auto made = std::make_shared<T>(id, std::move(records));
        // Resolves category ids against this world's static data, so a category a test adds itself
        // must be in there before Make is called.
        InitializeModifierDatas(made->modifierDataCollection()->modifierDatas(), *world->staticData);
        return made;
    }

    // Keeps the order and any duplicates of the list, so a comparison with Lines checks the order
    // of the results as well as their content.
    std::vector<std::string> Ids(const ModifierList& modifiers) {
        std::vector<std::string> ids;
        for (const auto& modifier : modifiers)
            ids.push_back(modifier->modifierId());
        return ids;
    }
    std::vector<std::string> Ids(const ModifiableList& modifiables) {
        std::vector<std::string> ids;
        for (const auto& modifiable : modifiables)
            ids.push_back(modifiable->modifiableData()->modifiableId());
        return ids;
    }
    // "<modifier>:<category>" per search result.
    std::vector<std::string> Found(const ModifierSearchResults& results) {
        // The modifier's id alone would not do, as one modifier can appear several times with
        // different records.
        std::vector<std::string> found;
        for (const auto& result : results)
            found.push_back(result.modifier->modifierId() + ":" + result.modifierData->modifierCategoryId());
        return found;
    }

    // Dereferences the world, so it can be used only between SetUp and TearDown.
    ModifierCache& cache() { return *world->modifierCache; }

    fs::path folder = NewTempFolder();
    std::shared_ptr<LogRecorder> log = std::make_shared<LogRecorder>();
    // Declared before the journal, so that even without TearDown the journal would be destroyed
    // first, while the event bus it refers to still exists.
    std::unique_ptr<EconomyWorld> world;
    std::unique_ptr<EventJournal> journal;
};

// One generator is registered before the affect-all modifier and one after it, so both paths that
// link the two are covered: a new modifier meeting known modifiables, and a new modifiable meeting
// known modifiers. The collector and the stage show that "all" means all of the kind the category
// targets.
TEST_F(ModifierSystemTest, AnAffectAllRecordReachesEveryModifiableItsKindTargetsAlsoThoseRegisteredLater) {
    auto early = Make<FakeGenerator>("nest_early");
    cache().RegisterModifiable(early);
    auto boost = Make<FakeModifier>("boost", {Record(true, "", "payout_mul", {2})});
    cache().RegisterModifier(boost);
    auto late = Make<FakeGenerator>("nest_late");
    auto collector = Make<FakeCollector>("basket");
    auto stage = Make<FakeStage>("day_1");
    cache().RegisterModifiable(late);
    cache().RegisterModifiable(collector);
    cache().RegisterModifiable(stage);

    for (const char* id : {"nest_early", "nest_late"}) {
        EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>(id, true)),
                  (Lines{"boost:payout_mul"}))
            << id;
        EXPECT_EQ(Ids(cache().GetModifiersAffectingModifiable(id)), (Lines{"boost"})) << id;
    }
    EXPECT_TRUE(cache().GetModifiersAffectingModifiable("basket").empty()) << "a collector is not a generator";
    EXPECT_TRUE(cache().GetModifiersAffectingModifiable("day_1").empty());
    EXPECT_EQ(Ids(cache().GetModifiablesAffectedByModifier("boost")), (Lines{"nest_early", "nest_late"}));
    EXPECT_EQ(Ids(cache().GetModifiablesAffectedByModifier<GeneratorPayoutModifierCategoryData>("boost")),
              (Lines{"nest_early", "nest_late"}));
    // The boost holds no speed record, so asking for that kind finds nothing, although the same
    // pair is linked through payout.
    EXPECT_TRUE(cache().GetModifiablesAffectedByModifier<GeneratorSpeedModifierCategoryData>("boost").empty());
    EXPECT_TRUE(cache().GetModifiersAffectingModifiable<GeneratorSpeedModifierCategoryData>("nest_late").empty());

    // The stage and collector kinds reach theirs.
    auto ascension = Make<FakeModifier>(
        "relic", {Record(true, "", "ascension_power_mul", {3}), Record(false, "basket", "collector_payout_mul", {2})});
    cache().RegisterModifier(ascension);
    EXPECT_EQ(Ids(cache().GetModifiersAffectingModifiable("day_1")), (Lines{"relic"}));
    EXPECT_EQ(Ids(cache().GetModifiersAffectingModifiable("basket")), (Lines{"relic"}));
    // "day_1" comes first although "basket" was registered earlier, which matches the order of the
    // records in "relic".
    EXPECT_EQ(Ids(cache().GetModifiablesAffectedByModifier("relic")), (Lines{"day_1", "basket"}));
}

// The lookup works in two steps: it finds modifiers through the target id or the affect-all set,
// then takes every record of the asked kind from each one found, whatever that record's own target
// is. The expected lists below follow from this.
TEST_F(ModifierSystemTest, AModifierFoundThroughOneRecordContributesAllItsRecordsOfTheKindAndTwiceWhenAlsoGlobal) {
    for (const char* id : {"nest_a", "nest_b"})
        cache().RegisterModifiable(Make<FakeGenerator>(id));
    cache().RegisterModifier(Make<FakeModifier>(
        "aimed", {Record(false, "nest_a", "payout_mul", {2}), Record(false, "nest_b", "payout_add", {5}),
                  Record(false, "nest_b", "speed_mul", {2})}));
    EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest_a", true)),
              (Lines{"aimed:payout_add", "aimed:payout_mul"}))
        << "both payout records, in priority order, though only one aims at nest_a";
    EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorSpeedModifierCategoryData>("nest_a", true)),
              Lines{})
        << "the speed record does not reach nest_a: no speed record aims at it";

    // This modifier is in both sets for nest_a: its first record aims at it and its second reaches
    // all. Each of the two finds contributes both records, which makes the four "both" entries
    // below.
    cache().RegisterModifier(
        Make<FakeModifier>("both", {Record(false, "nest_a", "payout_mul", {3}), Record(true, "", "payout_mul", {5})}));
    ModifierSearchResults results =
        cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest_a", true);
    EXPECT_EQ(Found(results), (Lines{"aimed:payout_add", "aimed:payout_mul", "both:payout_mul", "both:payout_mul",
                                     "both:payout_mul", "both:payout_mul"}))
        << "once from the specific set and once from the global one";

    // The kind is passed as a runtime type here, with no additional levels and nothing excluded.
    // The six records found above run in order: 10 + 5 = 15, then x2 = 30, x3 = 90, x5 = 450, x3 =
    // 1350 and x5 = 6750. These whole numbers are exact in a double, so a plain comparison will
    // do.
    double payout = 10;
    world->modifiers->ApplyModifiersOfKind(Engine::Types::Of<GeneratorPayoutModifierCategoryData>(),
                                           *cache().GetModifiable("nest_a"), payout, 0, {});
    EXPECT_EQ(payout, (10.0 + 5) * 2 * 3 * 5 * 3 * 5);
}

TEST_F(ModifierSystemTest, ExcludedModifiersAndThoseThatCannotBeAppliedAreLeftOutUnlessTheCheckIsOff) {
    cache().RegisterModifiable(Make<FakeGenerator>("nest"));
    auto on = Make<FakeModifier>("on", {Record(true, "", "payout_mul", {2})});
    auto off = Make<FakeModifier>("off", {Record(true, "", "payout_mul", {3})});
    // Set before registration, yet the unchecked search below still finds it: whether a modifier
    // applies is judged by the search, not on entry to the cache.
    off->applicable = false;
    cache().RegisterModifier(on);
    cache().RegisterModifier(off);

    struct SearchCase {
        bool check;
        ModifierList excluded;
        Lines expected;
    };
    // The two filters are independent. Turning the check off lets "off" through, but the excluded
    // list holds in either case. In the third row nothing is left, because "on" is excluded and
    // "off" fails the check.
    for (const SearchCase& c :
         {SearchCase{true, {}, {"on:payout_mul"}}, SearchCase{false, {}, {"on:payout_mul", "off:payout_mul"}},
          SearchCase{true, {on}, {}}, SearchCase{false, {off}, {"on:payout_mul"}}, SearchCase{false, {on, off}, {}}})
        EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest", c.check,
                                                                                                        c.excluded)),
                  c.expected)
            << c.check << " " << c.excluded.size();
}

TEST_F(ModifierSystemTest, RegisteringAnIdAgainRemovesEveryEntryOfTheOlderOneFirst) {
    for (const char* id : {"nest_a", "nest_b"})
        cache().RegisterModifiable(Make<FakeGenerator>(id));
    // The older "m" has one entry of each sort, one aimed at nest_a and one affect-all. The newer
    // one has neither, so an entry left behind would show up in a search on nest_a.
    auto first =
        Make<FakeModifier>("m", {Record(false, "nest_a", "payout_mul", {2}), Record(true, "", "speed_mul", {2})});
    auto second = Make<FakeModifier>("m", {Record(false, "nest_b", "payout_mul", {3})});
    cache().RegisterModifier(Make<FakeModifier>("other", {Record(true, "", "payout_add", {1})}));
    cache().RegisterModifier(first);
    cache().RegisterModifier(second);

    EXPECT_EQ(Ids(cache().modifiers()), (Lines{"other", "m"}));
    EXPECT_EQ(cache().GetModifier("m"), second);
    EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest_a", true)),
              (Lines{"other:payout_add"}));
    // An affect-all entry is not tied to a target id, so it has to be removed separately from the
    // aimed one; this search would find it if it had stayed.
    EXPECT_TRUE(cache().SearchModifiersAffectingModifiable<GeneratorSpeedModifierCategoryData>("nest_a", true).empty());
    EXPECT_EQ(Ids(cache().GetModifiablesAffectedByModifier("m")), (Lines{"nest_b"}));

    // The replaced one going away later leaves the replacement alone.
    cache().UnregisterModifier(first);
    // Unregistering goes by the object and not by the id alone. Otherwise a late goodbye from the
    // replaced modifier would remove its successor, which has the same id.
    EXPECT_EQ(cache().GetModifier("m"), second);
    EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest_b", true)),
              (Lines{"other:payout_add", "m:payout_mul"}));

    // A replaced modifiable keeps its place and its new object answers.
    auto replacement = Make<FakeGenerator>("nest_a");
    cache().RegisterModifiable(replacement);
    EXPECT_EQ(Ids(cache().modifiables()), (Lines{"nest_a", "nest_b"}));
    EXPECT_EQ(cache().GetModifiable("nest_a"), replacement);
}

TEST_F(ModifierSystemTest, UnregisteringRemovesTheEntriesAndUnknownIdsAreLogged) {
    auto nest = Make<FakeGenerator>("nest");
    auto other = Make<FakeGenerator>("other");
    cache().RegisterModifiable(nest);
    cache().RegisterModifiable(other);
    auto boost =
        Make<FakeModifier>("boost", {Record(false, "nest", "payout_mul", {2}), Record(true, "", "payout_add", {1})});
    cache().RegisterModifier(boost);
    // "nest" is reached by both records, the aimed one and the affect-all one, but is listed once.
    EXPECT_EQ(Ids(cache().GetModifiablesAffectedByModifier("boost")), (Lines{"nest", "other"}));

    // Drops what the setup logged, so the emptiness check after the next lookup covers only the
    // unregistering and that lookup.
    log->lines.clear();
    cache().UnregisterModifiable(nest);
    EXPECT_EQ(Ids(cache().GetModifiablesAffectedByModifier("boost")), (Lines{"other"}));
    EXPECT_TRUE(log->lines.empty()) << "the unregistered modifiable is not looked up: " << log->lines.front();

    cache().UnregisterModifier(boost);
    EXPECT_TRUE(cache().GetModifiersAffectingModifiable("other").empty());
    // The check is off, so an entry left in the affect-all set would be found even if its modifier
    // could not be applied.
    EXPECT_TRUE(
        cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("other", false).empty());

    EXPECT_EQ(cache().GetModifier("boost"), nullptr);
    EXPECT_EQ(cache().GetModifiable("nest"), nullptr);
    EXPECT_TRUE(cache().GetModifiablesAffectedByModifier("boost").empty());
    EXPECT_TRUE(cache().GetModifiersAffectingModifiable("nest").empty());
    // Two of the four lookups above name the missing modifier and two the missing modifiable, and
    // each logs one line. The earlier searches on "other" add none, since that id is still
    // registered.
    EXPECT_EQ(log->Count("Log: Could not find IModifier: boost"), 2u);
    EXPECT_EQ(log->Count("Log: Could not find IModifiable: nest"), 2u);

    // Puts the modifier back so that Clear has something of both sorts to remove; "other" is still
    // registered as a modifiable.
    cache().RegisterModifier(boost);
    cache().Clear();
    EXPECT_TRUE(cache().modifiers().empty());
    EXPECT_TRUE(cache().modifiables().empty());
    EXPECT_TRUE(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest", false).empty());
}

// The three records are an aimed one without a target, one with an unknown category and a valid
// affect-all one. A bad record must not stop the loop over the rest, so the third still links the
// modifier to the generator.
TEST_F(ModifierSystemTest, DataErrorsInRecordsAreReportedAndTheOtherRecordsStillCount) {
    cache().RegisterModifiable(Make<FakeGenerator>("nest"));
    cache().RegisterModifier(
        Make<FakeModifier>("faulty", {Record(false, "", "payout_add", {1}), Record(true, "", "no_such_category", {9}),
                                      Record(true, "", "payout_mul", {2})}));
    EXPECT_EQ(log->Count("Exception: Modifier: faulty with ModifierData: ModifierData (category payout_add, modifiable "
                         ") is not affectAll and contains null or empty modifiableId"),
              1u);
    EXPECT_EQ(log->Count("Exception: Modifier <b>faulty</b> has a ModifierData whose category <b>no_such_category</b> "
                         "was not found"),
              1u);
    // The payout_add record appears although it was reported: it could not link the modifier to a
    // target, but its category resolved, so it counts once the modifier is found another way. The
    // record with the unknown category has no kind and stays out.
    EXPECT_EQ(Found(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest", true)),
              (Lines{"faulty:payout_add", "faulty:payout_mul"}))
        << "a modifier found through a valid record contributes all its records of the kind";
}

// ---- the fold ----

struct FoldModifier {
    std::string id;
    std::vector<std::shared_ptr<ModifierData>> records;
    // Index into each record's amounts, to which the case's additional levels are added; level 0
    // takes the first amount.
    int32_t level = 0;
    bool applicable = true;
    // Puts the modifier into the list handed to the fold. It is still added to the world, so the
    // case shows that it was filtered out and not just absent.
    bool excluded = false;
};

// A whole fold: the modifiers in the world, the starting value and what must come out. The last
// field has a default, so only the speed case has to name it.
struct FoldCase {
    const char* name;
    std::vector<FoldModifier> modifiers;
    double base;
    int32_t additionalLevels;
    double expected;
    // Number of exceptions the fold itself may log; those from the setup are cleared away first.
    size_t reports;
    bool speed = false;
};

void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class ModifierFoldTest : public ModifierSystemTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(ModifierFoldTest, FoldsTheApplicableRecordsInOrder) {
    // The categories below must be in the static data before the modifiers are made, because Make
    // resolves category ids at that moment. Every case gets a fresh world, so they do not pile up.
    const FoldCase& c = GetParam();
    // Categories the database does not have: equal priorities, a late add, an unknown operation.
    world->staticData->AddData<IModifierCategoryData>(
        std::make_shared<GeneratorPayoutModifierCategoryData>("late_add", 5, "+"));
    world->staticData->AddData<IModifierCategoryData>(
        std::make_shared<GeneratorPayoutModifierCategoryData>("B_add", 2, "+"));
    world->staticData->AddData<IModifierCategoryData>(
        std::make_shared<GeneratorPayoutModifierCategoryData>("a_mul", 2, "*"));
    world->staticData->AddData<IModifierCategoryData>(
        std::make_shared<GeneratorPayoutModifierCategoryData>("weird", 3, "%"));

    auto nest = Make<FakeGenerator>("nest");
    // Entities go into the entity cache and not straight into the modifier cache, so the fold
    // depends on the manager registering them as they join.
    world->entityCache->AddEntity(nest);
    ModifierList excluded;
    for (const FoldModifier& m : c.modifiers) {
        auto modifier = Make<FakeModifier>(m.id, m.records);
        // Level and applicability are set before the entity joins, so whatever reacts to its
        // arrival sees the state the case asks for.
        modifier->level = m.level;
        modifier->applicable = m.applicable;
        world->entityCache->AddEntity(modifier);
        if (m.excluded)
            excluded.push_back(modifier);
    }
    log->lines.clear();

    double value = c.base;
    // The kind is a template argument and has to be known at compile time, hence one call per kind
    // instead of a variable.
    if (c.speed)
        world->modifiers->ApplyModifiers<GeneratorSpeedModifierCategoryData>(*nest, value, c.additionalLevels,
                                                                             excluded);
    else
        world->modifiers->ApplyModifiers<GeneratorPayoutModifierCategoryData>(*nest, value, c.additionalLevels,
                                                                              excluded);
    EXPECT_DOUBLE_EQ(value, c.expected);
    // When an expected report is missing the log may be empty, so the message must not call
    // front() without looking first.
    EXPECT_EQ(log->CountExceptions(), c.reports) << (log->lines.empty() ? "" : log->lines.front());
}

// Shorthand for an affect-all record. The rows are built before any world exists, so a record
// carries just its category id until the test body resolves it.
std::shared_ptr<ModifierData> All(const char* category, std::vector<double> amounts) {
    return Record(true, "", category, std::move(amounts));
}

// Order shows in the numbers: (100 + 50) x 2 = 300, but late_add has priority 5 and runs after the
// multiplication, giving 250. The sort runs across modifiers too, so "y" adds before "x"
// multiplies. With equal priorities "B_add" goes before "a_mul": (100 + 1) x 3 = 303, where the
// listed order would give 301. Level 0 plus one additional level picks the second amount, 2, for
// 200. A record without a usable amount is reported and skipped, and the others still run: 100 + 1
// = 101.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifierFoldTest,
    ::testing::Values(
        FoldCase{"AddBeforeMultiply", {{"b", {All("payout_add", {50}), All("payout_mul", {2})}}}, 100, 0, 300, 0},
        FoldCase{"MultiplyBeforeALateAdd", {{"b", {All("late_add", {50}), All("payout_mul", {2})}}}, 100, 0, 250, 0},
        FoldCase{"OrderAcrossModifiers",
                 {{"x", {All("payout_mul", {2})}}, {"y", {All("payout_add", {50})}}},
                 100,
                 0,
                 300,
                 0},
        FoldCase{"FirstAmountAtLevelZero", {{"boost", {All("payout_mul", {1.5, 2})}}}, 100, 0, 150, 0},
        FoldCase{"AdditionalLevelsPreviewTheNext", {{"boost", {All("payout_mul", {1.5, 2})}}}, 100, 1, 200, 0},
        FoldCase{"PastTheEndKeepsTheLast", {{"boost", {All("payout_mul", {1.5, 2})}, 3}}, 100, 0, 200, 0},
        FoldCase{
            "EqualPrioritiesByteWiseUpperCaseFirst", {{"m", {All("a_mul", {3}), All("B_add", {1})}}}, 100, 0, 303, 0},
        FoldCase{
            "ARecordWithoutAmountsIsSkipped", {{"m", {All("payout_add", {}), All("payout_mul", {2})}}}, 100, 0, 200, 1},
        FoldCase{"ANegativeLevelIsSkipped",
                 {{"m", {All("payout_mul", {2})}, -1}, {"n", {All("payout_add", {1})}}},
                 100,
                 0,
                 101,
                 1},
        FoldCase{"AnUnknownOperationIsReported", {{"m", {All("weird", {2}), All("payout_mul", {2})}}}, 100, 0, 200, 1},
        FoldCase{"InactiveAndExcludedChangeNothing",
                 {{"off", {All("payout_mul", {2})}, 0, false}, {"gone", {All("payout_mul", {3})}, 0, true, true}},
                 100,
                 0,
                 100,
                 0},
        FoldCase{"NoModifierOfTheKind", {{"fast", {All("speed_mul", {2})}}}, 100, 0, 100, 0},
        FoldCase{"SpeedDividesTheDuration",
                 {{"fast", {All("speed_mul", {2}), All("payout_mul", {9})}}},
                 10000,
                 0,
                 5000,
                 0,
                 true}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

// ---- the manager as entities come and go ----

TEST_F(ModifierSystemTest, EntitiesAreRegisteredAsTheyJoinAndLeaveTheEntityCacheModifierFirst) {
    // When the registration is announced the same entity is not yet a registered modifiable.
    std::vector<bool> modifiableWhenAnnounced;
    // Looks at the modifier cache from inside the event, the only moment at which the order of the
    // two registrations can be seen. It holds plain pointers to the world and to a local vector,
    // so it must not outlive this test body.
    struct Probe {
        EconomyWorld* world;
        std::vector<bool>* seen;
        void OnRegistered(ModifierRegisteredEvent& e) {
            seen->push_back(world->modifierCache->modifiables().size() != 0);
            (void)e;
        }
    } probe{world.get(), &modifiableWhenAnnounced};
    // Subscribed before the first entity joins, or the announcement under test would be missed.
    world->events->Subscribe<ModifierRegisteredEvent>(Engine::MakeDelegate(&probe, &Probe::OnRegistered));

    // A generator with records of its own is both a modifier and a modifiable, so adding this one
    // entity sets off both registrations.
    auto nest = Make<FakeGenerator>("nest", {Record(true, "", "payout_mul", {2})});
    nest->level = 0;
    world->entityCache->AddEntity(nest);
    EXPECT_EQ(journal->Only("registered"), (Lines{"registered nest"}));
    // Checked before the next entity joins: by then "nest" is a registered modifiable, and the
    // probe would record true.
    EXPECT_EQ(modifiableWhenAnnounced, (std::vector<bool>{false}));
    EXPECT_EQ(world->modifiers->GetModifier<IGeneratorEntity>("nest"), nest);
    EXPECT_EQ(world->modifiers->GetModifiable<IGeneratorEntity>("nest"), nest);
    // The id exists but the entity is not a boost, so the typed lookup gives null and not a
    // pointer of the wrong type.
    EXPECT_EQ(world->modifiers->GetModifier<IBoost>("nest"), nullptr);
    EXPECT_EQ(world->modifiers->GetAllModifiablesOfType<IGeneratorEntity>().size(), 1u);
    EXPECT_EQ(Ids(world->modifiers->GetModifiersAffectingModifiable("nest")), (Lines{"nest"}))
        << "a generator's own affect-all records reach itself";

    // A data error while indexing is reported and the registration still announced.
    world->entityCache->AddEntity(Make<FakeModifier>("broken", {Record(false, "", "payout_mul", {2})}));
    EXPECT_EQ(journal->Only("registered"), (Lines{"registered nest", "registered broken"}));
    EXPECT_TRUE(log->Contains("is not affectAll and contains null or empty modifiableId"));

    // One removal has to undo both registrations, so the id must be gone as a modifier and as a
    // modifiable.
    world->entityCache->RemoveEntity(nest);
    EXPECT_EQ(journal->Only("unregistered"), (Lines{"unregistered nest"}));
    EXPECT_EQ(cache().GetModifier("nest"), nullptr);
    EXPECT_EQ(cache().GetModifiable("nest"), nullptr);
    // The probe lives on this function's stack, while the event bus lasts until TearDown; a
    // subscription left behind would point at a destroyed object.
    world->events->Unsubscribe<ModifierRegisteredEvent>(Engine::MakeDelegate(&probe, &Probe::OnRegistered));
}

TEST_F(ModifierSystemTest, SettingTheContentLoadsTheBoostsAndClearingItEmptiesEveryLookup) {
    world->SetContent("main");
    auto boosts = world->modifiers->GetAllModifiersOfType<IBoost>();
    std::vector<std::string> ids;
    for (const auto& boost : boosts)
        ids.push_back(boost->modifierId());
    // Sorted because the order in which the content's boosts load is not part of what is tested.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Lines{"ad_boost", "double_coins"}));
    EXPECT_EQ(world->modifiers->GetAllModifiersOfType<IUpgradeableCurrency>().size(), 2u)
        << "upgradeable currencies are modifiers too";

    auto nest = Make<FakeGenerator>("nest");
    world->entityCache->AddEntity(nest);
    auto affecting = Ids(world->modifiers->GetModifiersAffectingModifiable("nest"));
    std::sort(affecting.begin(), affecting.end());
    // "ember" is not one of the two boosts listed above, so the lookup covers other modifiers that
    // came with the content. The generator was added afterwards and is still reached by all three.
    EXPECT_EQ(affecting, (Lines{"ad_boost", "double_coins", "ember"}));

    // Clearing the content must also drop the generator added by hand above, not just what the
    // content loaded, or the list of modifiables would not be empty.
    world->ClearContent();
    EXPECT_TRUE(cache().modifiers().empty());
    EXPECT_TRUE(cache().modifiables().empty());
    EXPECT_TRUE(cache().SearchModifiersAffectingModifiable<GeneratorPayoutModifierCategoryData>("nest", false).empty());
}

} // namespace ModifierTest

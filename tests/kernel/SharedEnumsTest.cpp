/*
 * Pins the names and numbers of the category enums and the FTUE step enum, so that a renamed or
 * renumbered member breaks a test. Most tests hold a table of name and value pairs and hand it to
 * one shared helper together with the enum's own parse function. The step enum is also walked from
 * its lowest to its highest value, which checks that naming and parsing undo each other. Further
 * checks cover text that must not parse and numbers that have no member.
 */
#include "kernel/CategoryEnums.h"
#include "kernel/FTUEType.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Cindervale::CategoryEnums;
using Cindervale::FTUEType;

namespace {

using NameValues = std::vector<std::pair<std::string, int32_t>>;

// Names are static-data ids: both the name and the value must survive a parse.
template <class E, class Parse>
void ExpectNamesAndValues(const NameValues& expected, Parse parse) {
    for (const auto& [name, value] : expected) {
        // The type E has to be named by the caller, as it can't be deduced from the arguments. A
        // failed ASSERT leaves this helper alone, so the pairs after it go unchecked while the
        // calling test carries on.
        std::optional<E> parsed = parse(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(static_cast<int32_t>(*parsed), value) << name;
    }
}

TEST(CategoryEnums, TagCategoriesHaveTheirIdsAndValues) {
    const NameValues expected = {
        {"None", -1},
        {"shrd_tag_currency_hard", 0},
        {"shrd_tag_currency_game", 1},
        {"shrd_tag_currency_soft", 2},
        {"shrd_tag_character", 3},
        {"shrd_tag_generator", 4},
        {"shrd_tag_special", 5},
        {"shrd_tag_currency_spell_book", 6},
        {"shrd_tag_small_store_pack", 7},
        {"shrd_tag_medium_store_pack", 8},
        {"shrd_tag_large_store_pack", 9},
    };
    ExpectNamesAndValues<CategoryEnums::eTagCategory>(expected, CategoryEnums::TryParseTag);
    EXPECT_EQ(CategoryEnums::Name(CategoryEnums::eTagCategory::shrd_tag_currency_soft), "shrd_tag_currency_soft");
    // A number without a member is rendered as its decimal digits rather than as an empty text or
    // an error.
    EXPECT_EQ(CategoryEnums::Name(static_cast<CategoryEnums::eTagCategory>(42)), "42");
}

TEST(CategoryEnums, ModifierCategoriesHaveTheirIdsAndValues) {
    const NameValues expected = {
        {"None", -1},
        {"shrd_category_generator_payout_additive", 0},
        {"shrd_category_generator_payout_multiplicative", 1},
        {"shrd_category_generator_speed_additive", 2},
        {"shrd_category_generator_speed_multiplicative", 3},
        {"shrd_category_ascension_power_additive", 4},
        {"shrd_category_ascension_power_multiplicative", 5},
        {"shrd_category_generator_unit_cost_additive", 6},
        {"shrd_category_generator_unit_cost_multiplicative", 7},
        {"shrd_category_ascension_hard_currency_bonus_multiplicative", 8},
        {"shrd_category_ascension_hard_currency_bonus_additive", 9},
    };
    ExpectNamesAndValues<CategoryEnums::eModifierCategory>(expected, CategoryEnums::TryParseModifier);
}

// Several names share one number here: rare and rare_green both parse to 1, and the four epic
// names to 2. The number alone therefore can't tell which name was read.
TEST(CategoryEnums, RarityVariantsRankWithTheirPlainRarity) {
    const NameValues expected = {
        {"None", -1},
        {"shrd_character_common", 0},
        {"shrd_character_rare", 1},
        {"shrd_character_rare_green", 1},
        {"shrd_character_epic", 2},
        {"shrd_character_epic_green", 2},
        {"shrd_character_epic_blue", 2},
        {"shrd_character_epic_event", 2},
        {"shrd_character_legendary", 3},
    };
    ExpectNamesAndValues<CategoryEnums::eCharacterRarityCategory>(expected, CategoryEnums::TryParseRarity);
    EXPECT_LT(CategoryEnums::eCharacterRarityCategory::shrd_character_epic_event,
              CategoryEnums::eCharacterRarityCategory::shrd_character_legendary);
}

// "None" is a known name and keeps its -1. Text that matches no name gives 0, the common rarity,
// and a different case or one trailing space is enough for that.
TEST(CategoryEnums, RarityFromStringFallsBackToCommonNotNone) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"shrd_character_epic_blue", 2},
        {"shrd_character_legendary", 3},
        {"None", -1},
        {"shrd_character_unknown", 0},
        {"SHRD_CHARACTER_EPIC", 0},
        {"", 0},
        {"shrd_character_epic ", 0},
    };
    // The quotes in the failure message make an empty text or a trailing space visible.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int32_t>(CategoryEnums::RarityFromString(c.text)), c.value) << '"' << c.text << '"';
}

TEST(CategoryEnums, ParsingIsCaseSensitive) {
    EXPECT_FALSE(CategoryEnums::TryParseTag("Shrd_tag_character").has_value());
    EXPECT_FALSE(CategoryEnums::TryParseModifier("none").has_value());
}

TEST(FTUEType, HasThreeHundredAndThreeMembersFromMinusOneTo301) {
    std::set<std::string> names;
    // From -1 to 301 inclusive is 303 values, the same number that MemberCount must report.
    for (int32_t value = -1; value <= 301; ++value) {
        std::string name = FTUEType::Name(static_cast<FTUEType::eType>(value));
        // insert() reports false for a name already in the set, so two values that share a name
        // are caught here.
        EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
        std::optional<FTUEType::eType> parsed = FTUEType::TryParse(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        EXPECT_EQ(static_cast<int32_t>(*parsed), value) << name;
    }
    EXPECT_EQ(names.size(), 303u);
    EXPECT_EQ(FTUEType::MemberCount, 303);
    EXPECT_EQ(FTUEType::Name(static_cast<FTUEType::eType>(302)), "302");
    // The tag names run one behind their values: tag_300 is 301, so 301 is the last value and
    // tag_301 doesn't exist.
    EXPECT_FALSE(FTUEType::TryParse("tag_301").has_value());
}

// A sample of the steps, mostly where one run of names ends and the next begins, such as
// Goal_Collect_20 at 61 and Door_NIS_01 at 62. A member inserted in between would shift the later
// values and fail here.
TEST(FTUEType, StepsHaveTheirStoredValues) {
    const NameValues expected = {
        {"None", -1},
        {"DayOneIntro", 0},
        {"DayOneExtra", 2},
        {"DayTwoAcquire25kGold", 8},
        {"DayTwoExtra", 10},
        {"NIS_01_ftue_day3_25_hearts", 11},
        {"NIS_07_ftue_day3_feeding_time", 17},
        {"DayThreeExtra", 18},
        {"DayTwoAcquireRedDragon", 19},
        {"NIS_01_ftue_day4_automation_reminder", 20},
        {"NIS_03_ftue_day4_automation_reminder_02", 22},
        {"NIS_08_ftue_day4_mossling_promo", 27},
        {"DayfourExtra", 28},
        {"DayFiveTimerTrunk", 29},
        {"DaySixAdWatchReward", 30},
        {"AscensionStart", 31},
        {"DayEightTades", 33},
        {"PROMO_day6", 34},
        {"PROMO_day9", 36},
        {"DayXX_start", 37},
        {"Day7AdDoubler", 38},
        {"Day3openNestGoal", 39},
        {"DayFourAcquireGold", 40},
        {"FirstTimeEvent", 41},
        {"Goal_Collect_01", 42},
        {"Goal_Collect_09", 50},
        {"Goal_Collect_20", 61},
        {"Door_NIS_01", 62},
        {"Door_NIS_32", 93},
        {"tag_093", 94},
        {"tag_100", 101},
        {"tag_300", 301},
    };
    ExpectNamesAndValues<FTUEType::eType>(expected, FTUEType::TryParse);
    // Zero padding is part of the name: tag_093 parses, tag_93 doesn't.
    EXPECT_FALSE(FTUEType::TryParse("tag_93").has_value());
    EXPECT_FALSE(FTUEType::TryParse("Goal_Collect_1").has_value());
    EXPECT_FALSE(FTUEType::TryParse("dayoneintro").has_value());
}

} // namespace

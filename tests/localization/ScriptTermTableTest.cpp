/*
 * Holds the term table to its expected content, and the shipped term data to what the code and the
 * records ask of it. The table tests count, sort and group the keys of CINDERVALE_SCRIPT_TERMS.
 * The ShippedTermsTest cases load data/Localization into the shared manager and compare it with
 * lists kept by hand here, and with keys collected from the JSON files and sources on disk. They
 * therefore need the source tree at run time, and a change to a caller, a record or a term may
 * need a matching change in one of the lists.
 */
#include "localization/ScriptLocalization.h"

#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"
#include "engine/text/TextFormat.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;

namespace {

// Gives the keys in the order of the table rows. The binary searches below depend on that order
// being the byte order, which the first test checks.
std::vector<std::string_view> TableKeys() {
    return {
#define CINDERVALE_TEST_TERM_KEY(member, key) key,
        CINDERVALE_SCRIPT_TERMS(CINDERVALE_TEST_TERM_KEY)
#undef CINDERVALE_TEST_TERM_KEY
    };
}

// substr stops at the end of the text, so a text shorter than the prefix compares unequal and does
// not throw.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The family of a key, told apart by its prefix.
std::string FamilyOf(std::string_view key) {
    // The first match wins, so the order of these checks is part of the result: narrow prefixes
    // come before the plain "TXT_" one. A name without any underscore, such as
    // BuyGeneratorTypeGoalData, is settled here.
    if (key.find('_') == std::string_view::npos)
        return "goal kinds";
    // A digit right after "TXT_D" marks dialogue: TXT_D3_NIS_02_DIALOG_01 has '3' at index 5,
    // while TXT_DAY_NUMBER has 'A' there and ends up among the interface texts. The size check
    // keeps index 5 inside the key. The FTUE key is named in full because it lacks the "TXT_" that
    // the other dialogue keys start with.
    if (key == "FTUE_D4_NIS_02_DIALOG_04" || StartsWith(key, "TXT_ASC_NIS_") || StartsWith(key, "TXT_DXX_") ||
        (StartsWith(key, "TXT_D") && key.size() > 5 && key[5] >= '0' && key[5] <= '9'))
        return "dialogue";
    if (StartsWith(key, "TXT_STORY_INTRO_") || StartsWith(key, "TXT_STORY_DOOR_"))
        return "story";
    // These come before the PROMO check, so a key with one of these prefixes counts as a script
    // even if PROMO occurs later in it.
    if (StartsWith(key, "TXT_CANADA_EVENT_") || StartsWith(key, "TXT_HALLOWEEN_EVENT_") || StartsWith(key, "TXT_LEO_EVENT_"))
        return "scripts";
    if (StartsWith(key, "TXT_FTUE_"))
        return "tutorial";
    // Searches the whole key, since the word stands in the middle, as in TXT_MI02_PROMO_03a_NAME.
    // After the "TXT_" check this would be too late, and that key would count as an interface
    // text.
    if (key.find("PROMO") != std::string_view::npos)
        return "promotions";
    if (StartsWith(key, "TXT_PUSHNOTE_"))
        return "notifications";
    // The bare TXT_EVENT has no underscore after it, so the prefix alone would miss it.
    if (key == "TXT_EVENT" || StartsWith(key, "TXT_EVENT_"))
        return "event texts";
    // Takes every "TXT_" key the checks above let through, so a new "TXT_" family has to be tested
    // before this line.
    if (StartsWith(key, "TXT_"))
        return "interface texts";
    if (StartsWith(key, "mg01_"))
        return "main content";
    for (std::string_view prefix : {"ev01_main_", "ev02_main_", "ev04_main_", "mi01_main_", "mi02_"})
        if (StartsWith(key, prefix))
            return "event content";
    if (StartsWith(key, "shrd_"))
        return "shared records";
    if (StartsWith(key, "spell_book_"))
        return "spell books";
    // No expected count carries this name, so a key of an unknown shape makes the family test
    // fail.
    return "none";
}

TEST(ScriptTermTable, HoldsEveryKeyOnceInByteOrderByFamily) {
    const std::vector<std::string_view> keys = TableKeys();
    ASSERT_EQ(keys.size(), 1199u);
    EXPECT_EQ(CINDERVALE_SCRIPT_TERM_COUNT, 1199);
    // is_sorted accepts equal neighbours. A repeated key is caught by the next check, where the
    // set would come out smaller than the list.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()).size(), keys.size());

    std::map<std::string, int> counts;
    for (std::string_view key : keys)
        ++counts[FamilyOf(key)];
    // These counts add up to the 1199 keys asserted above. A new term therefore changes the count
    // of its family as well as the total.
    const std::map<std::string, int> expected = {
        {"goal kinds", 21},     {"interface texts", 255}, {"dialogue", 303},      {"story", 63},
        {"scripts", 146},       {"tutorial", 27},         {"promotions", 95},     {"notifications", 20},
        {"event texts", 50},    {"main content", 109},    {"event content", 80},  {"shared records", 20},
        {"spell books", 10},
    };
    // Comparing whole maps catches a family that is missing or unexpected, as well as a wrong
    // count.
    EXPECT_EQ(counts, expected);
}

TEST(ScriptTermTable, KeepsTheGapsAndOrdersThePointFirst) {
    const std::vector<std::string_view> keys = TableKeys();
    // Both helpers search by halving and give right answers only while the keys are sorted.
    const auto has = [&](std::string_view key) { return std::binary_search(keys.begin(), keys.end(), key); };
    const auto at = [&](std::string_view key) { return std::lower_bound(keys.begin(), keys.end(), key) - keys.begin(); };

    // The point (0x2E) sorts before the underscore (0x5F), so "02.5" comes ahead of "02_". For an
    // absent key, at() gives the place where it would go, so this comparison does not prove that
    // the key exists; has() does that next.
    EXPECT_LT(at("TXT_D3_NIS_02.5_DIALOG_01"), at("TXT_D3_NIS_02_DIALOG_01"));
    EXPECT_TRUE(has("TXT_D3_NIS_02.5_DIALOG_01"));
    // The numbering has holes: mg01_character38 and mg01_character40 are in the table and 39 is
    // not. Code that counts through such a series can meet a key without a row.
    for (std::string_view missing : {"mg01_character39", "TXT_FTUE_EVENT_001_DIALOG_08", "TXT_D4_NIS_01_DIALOG_05",
                                     "TXT_D4_NIS_01_DIALOG_12", "ev04_main_stage001", "mi01_main_stage001"})
        EXPECT_FALSE(has(missing)) << missing;
    for (std::string_view present : {"mg01_character38", "mg01_character40", "mg01_character56", "TXT_D1_NIS_01_DIALOG_00",
                                     "TXT_FTUE_EVENT_001_DIALOG_07", "TXT_FTUE_EVENT_001_DIALOG_09",
                                     "TXT_D4_NIS_01_DIALOG_13", "TXT_D4_NIS_01_DIALOG_14", "mg01_season000",
                                     "mg01_season030", "TXT_MI02_PROMO_03a_NAME", "TXT_EV01_PROMO_02A_NAME"})
        EXPECT_TRUE(has(present)) << present;
    // The longest key keeps all its 58 characters behind its 50-character member name.
    EXPECT_EQ(ScriptTerms::shrd_category_ascension_hard_currency_bonus_multip.size(), 58u);
}

// The shipped term data, loaded into the process-wide manager the accessors use.
class ShippedTermsTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so no test reports thousands of
    // missing texts when the folder itself did not load. English is chosen outright because the
    // accessors answer in the current language.
    void SetUp() override {
        localization().Clear();
        ASSERT_TRUE(localization().LoadFromFolder(TestSupport::SourceDir() / "data" / "Localization"));
        ASSERT_TRUE(localization().SetCurrentLanguage("en"));
    }
    void TearDown() override { localization().Clear(); }
    static Engine::LocalizationManager& localization() { return Engine::LocalizationManager::Instance(); }
    static bool HasEnglish(std::string_view key) {
        // Asks for English by code, so the answer does not depend on the current language. A
        // missing text and an empty one both count as none.
        const std::optional<std::string> text = localization().TryTranslate(key, std::string("en"));
        return text && !text->empty();
    }
};

// Covers three kinds of use: accessors called as functions, keys looked up as strings, and keys
// that have no table row. Renaming a member breaks the build at its CINDERVALE_CALLED entry, while
// a mistyped string key shows up when the test runs.
TEST_F(ShippedTermsTest, EveryAccessorCodeCallsAndEveryLiteralKeyHasEnglishText) {
    // The accessors that code calls, as their optional answers.
    const std::vector<std::pair<const char*, std::optional<std::string> (*)()>> called = {
#define CINDERVALE_CALLED(member) {#member, &ScriptLocalization::member}
        CINDERVALE_CALLED(TXT_BUILDING_IMAGE_DB), CINDERVALE_CALLED(TXT_CANT_CONNECT_SERVER),
        CINDERVALE_CALLED(TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION), CINDERVALE_CALLED(TXT_ERROR_LOADING_GAMEPLAY_TITLE),
        CINDERVALE_CALLED(TXT_FAILED_ASSET_BUNDLES_MESSAGE), CINDERVALE_CALLED(TXT_FAILED_ASSET_BUNDLES_TITLE),
        CINDERVALE_CALLED(TXT_FETCHING_DATABASE), CINDERVALE_CALLED(TXT_FORCE_UPDATE_MESSAGE),
        CINDERVALE_CALLED(TXT_FORCE_UPDATE_TITLE), CINDERVALE_CALLED(TXT_LOADING_GAMEPLAY), CINDERVALE_CALLED(TXT_SERVER_ERROR),
        CINDERVALE_CALLED(TXT_ASCENSION_REWARD), CINDERVALE_CALLED(TXT_CURRENCY_REWARD), CINDERVALE_CALLED(TXT_GACHA_REWARD),
        CINDERVALE_CALLED(TXT_REWARD), CINDERVALE_CALLED(TXT_TIMER_TRUNK_REWARD), CINDERVALE_CALLED(TXT_CANCEL),
        CINDERVALE_CALLED(TXT_COPIED_TEXT_BODY), CINDERVALE_CALLED(TXT_COPIED_TEXT_TITLE), CINDERVALE_CALLED(TXT_DRAGON_CARDS),
        CINDERVALE_CALLED(TXT_GOAL_COMPLETE), CINDERVALE_CALLED(TXT_INFINITY), CINDERVALE_CALLED(TXT_LEADERBOARDS),
        CINDERVALE_CALLED(TXT_NEST_CARDS), CINDERVALE_CALLED(TXT_QUIT_APP), CINDERVALE_CALLED(TXT_QUIT_APP_CONFIRMATION),
        CINDERVALE_CALLED(TXT_REWARDS), CINDERVALE_CALLED(TXT_SPELLBOOKS_TITLE), CINDERVALE_CALLED(TXT_STORE),
        CINDERVALE_CALLED(TXT_TOTAL_NUMBER_GOALS_COMPLETE), CINDERVALE_CALLED(TXT_USER_ID), CINDERVALE_CALLED(TXT_YES),
        CINDERVALE_CALLED(TXT_EVENT_REWARDS_FAILED_BODY), CINDERVALE_CALLED(TXT_EVENT_REWARDS_FAILED_TITLE),
        CINDERVALE_CALLED(TXT_FEEDING_TIME), CINDERVALE_CALLED(TXT_GLOBAL_BONUS),
        CINDERVALE_CALLED(TXT_SEASON_SPELLBOOK_FINISH_REWARDS_TITLE), CINDERVALE_CALLED(TXT_WELCOME_BACK_DESCRIPTION),
        CINDERVALE_CALLED(TXT_LOADING), CINDERVALE_CALLED(TXT_LOADING_LEVEL), CINDERVALE_CALLED(TXT_AVAILABLE_CHEST),
        CINDERVALE_CALLED(TXT_AVAILABLE_CURRENT_EVENT), CINDERVALE_CALLED(TXT_AVAILABLE_EVENT),
        CINDERVALE_CALLED(TXT_AVAILABLE_ON_DAY), CINDERVALE_CALLED(TXT_AVAILABLE_SEASON), CINDERVALE_CALLED(TXT_AVAILABLE_TODAY),
        CINDERVALE_CALLED(TXT_PRIZE_COUNT), CINDERVALE_CALLED(TXT_RETURNING_ON_DAY), CINDERVALE_CALLED(TXT_TRADE),
        CINDERVALE_CALLED(TXT_FETCH_ASSET_BUNDLES_MESSAGE), CINDERVALE_CALLED(TXT_FETCH_ASSET_BUNDLES_TITLE),
        CINDERVALE_CALLED(TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE), CINDERVALE_CALLED(TXT_ACCOUNT_CLAIMED_DETAILS),
        CINDERVALE_CALLED(TXT_ACCOUNT_CLAIMED_TITLE), CINDERVALE_CALLED(TXT_ALL_NESTS), CINDERVALE_CALLED(TXT_AUTO),
        CINDERVALE_CALLED(TXT_AUTOMATE), CINDERVALE_CALLED(TXT_ZUROV_MODIFIER_DESCRIPTION), CINDERVALE_CALLED(TXT_CARDS),
        CINDERVALE_CALLED(TXT_DISCARD), CINDERVALE_CALLED(TXT_EDIT), CINDERVALE_CALLED(TXT_GREEN_DRAGON),
        CINDERVALE_CALLED(TXT_GREEN_DRAGON_MODIFIER_DESCRIPTION), CINDERVALE_CALLED(TXT_INCONSISTENT_PRODUCT_ID),
        CINDERVALE_CALLED(TXT_MAX_LEVEL), CINDERVALE_CALLED(TXT_NEST_DRAGON), CINDERVALE_CALLED(TXT_NEST_DRAGON_MODIFIER_DESCRIPTION),
        CINDERVALE_CALLED(TXT_NOT_ENOUGH_CURRENCY), CINDERVALE_CALLED(TXT_POST_PURCHASE_FAILURE),
        CINDERVALE_CALLED(TXT_PURCHASE_ERROR), CINDERVALE_CALLED(TXT_ROYAL_DRAGON), CINDERVALE_CALLED(TXT_SAVE),
        CINDERVALE_CALLED(TXT_SLOTS_FULL_DESCRIPTION), CINDERVALE_CALLED(TXT_SLOTS_FULL_TITLE),
        CINDERVALE_CALLED(TXT_UNSAVED_CHANGES_TITLE), CINDERVALE_CALLED(TXT_UNSAVED_SLOTS_DESCRIPTION),
        CINDERVALE_CALLED(TXT_UPGRADE), CINDERVALE_CALLED(TXT_UPGRADE_LEVEL_REQUIREMENTS), CINDERVALE_CALLED(TXT_EVENT),
        CINDERVALE_CALLED(TXT_EVENT_CARDS), CINDERVALE_CALLED(TXT_EVENT_COMINGSOON), CINDERVALE_CALLED(TXT_EVENT_DESCRIPTION_BUTTON),
        CINDERVALE_CALLED(TXT_EVENT_FINISHED), CINDERVALE_CALLED(TXT_EVENT_REWARDS_BUTTON),
        CINDERVALE_CALLED(TXT_EVENT_TOP_PRIZE_DESCRIPTION_AMOUNT), CINDERVALE_CALLED(TXT_LEADERBOARD_ME),
        CINDERVALE_CALLED(TXT_LEADERBOARD_REWARDS), CINDERVALE_CALLED(TXT_SPELLBOOK_ENDS_IN_PREFIX),
        CINDERVALE_CALLED(TXT_SPELLBOOK_REWARDS_TITLE), CINDERVALE_CALLED(TXT_SPELLBOOK_START_IN_PREFIX),
#undef CINDERVALE_CALLED
    };
    // The list is kept by hand, so this number moves with it; an entry lost in an edit is noticed
    // here.
    EXPECT_EQ(called.size(), 90u);
    for (const auto& [member, accessor] : called) {
        const std::optional<std::string> text = accessor();
        EXPECT_TRUE(text && !text->empty()) << member;
    }
    for (std::string_view key : {"TXT_SYNCING_SERVER", "TXT_PUSHNOTE_GOALCOMPLETE", "TXT_ADREWARD_TITLE", "TXT_TIME_D",
                                 "TXT_TIME_H", "TXT_TIME_M", "TXT_TIME_S", "TXT_TIME_MS", "TXT_RANK", "TXT_TAP",
                                 "TXT_DAY_NUMBER", "TXT_DRAGON_TYPE_DESCRIPTION"})
        EXPECT_TRUE(HasEnglish(key)) << key;
    // Keys without a row that the store and collection code, their templates and the rarity
    // records name: they live in the term data only.
    const std::vector<std::string_view> table = TableKeys();
    // These must have a text and no row. The second check fails as soon as one of them gains a
    // row, which shows that the list is out of date.
    for (std::string_view key : {"TXT_EXCHANGE_GEMS_FOR_POTIONS", "TXT_GLOBAL_DRAGONS", "TXT_NO", "TXT_REFRESH_IN",
                                 "TXT_SKIP_AND_MAKE", "TXT_STORE_CARDS", "TXT_STORE_CHESTS", "TXT_STORE_SOFT_PACK",
                                 "TXT_STORE_SOFT_PACKS", "TXT_STORE_TIME_SKIPS", "shrd_character_rare"}) {
        EXPECT_TRUE(HasEnglish(key)) << key;
        EXPECT_FALSE(std::binary_search(table.begin(), table.end(), key)) << key << " has no row";
    }
}

TEST_F(ShippedTermsTest, EveryKeyOfTheTextAndRecordFamiliesCodeShowsHasEnglishText) {
    // The names must match what FamilyOf returns, letter for letter. The families left out here,
    // such as dialogue and story, may lack English text without failing this test.
    const std::set<std::string> shown = {"goal kinds", "interface texts", "event texts", "notifications", "shared records"};
    int checked = 0;
    for (std::string_view key : TableKeys()) {
        if (!shown.count(FamilyOf(key)))
            continue;
        ++checked;
        EXPECT_TRUE(HasEnglish(key)) << key;
    }
    // The same five counts as in the family test, 366 in all. A misspelt family name above would
    // select nothing, and this sum would then fall short.
    EXPECT_EQ(checked, 21 + 255 + 50 + 20 + 20);
    // The goal records' descriptions, looked up by their class names.
    for (std::string_view goal :
         {"AutomateGeneratorTypeGoalData", "AutomateGeneratorsGoalData", "BuyGeneratorTypeGoalData",
          "CollectCurrenciesWithTagsGoalData", "CollectCurrencyTypeGoalData", "CollectFromGeneratorTypeGoalData",
          "CollectRewardTypeGoalData", "CollectUpgradeableCurrencyTypeGoalData", "DynamicCollectCurrenciesWithTagsGoalData",
          "DynamicCollectCurrencyTypeGoalData", "GetGeneratorUnitsForAllGeneratorsGoalData",
          "GetGeneratorUnitsForGeneratorTypeGoalData", "GetGeneratorUnitsForGeneratorsGoalData",
          "GetTotalGeneratorUnitsGoalData", "GetUpgradesForCurrencyTypeGoalData", "HitGeneratorUnitTargetsGoalData",
          "MakeAnyTradeGoalData", "MakeTradeTypeGoalData", "SpendCurrenciesWithTagsGoalData", "SpendCurrencyTypeGoalData",
          "UpgradeAnyCurrencyGoalData", "UpgradeCurrenciesWithTagsGoalData"})
        EXPECT_TRUE(HasEnglish(goal)) << goal;
}

TEST_F(ShippedTermsTest, LanguagesAreNamedInEnglishWithTheirOwnNamesAndFontsInTheTerms) {
    for (const Engine::LanguageInfo& language : localization().Languages()) {
        // Adds the language code to any failure below, since the three checks do not name it
        // themselves.
        SCOPED_TRACE(language.code);
        EXPECT_TRUE(localization().TryTranslate("TXT_LANGUAGE_NAME", language.code).has_value());
        EXPECT_TRUE(localization().TryTranslate("FontsDictionary", language.code).has_value());
        EXPECT_TRUE(localization().TryTranslate("FontsDictionary_TTF", language.code).has_value());
    }
    EXPECT_EQ(localization().FindLanguage("de")->name, "German");
    EXPECT_EQ(localization().FindLanguage("ar")->name, "Arabic");
    // A language has two names: the declared one is English, "German", and this term gives its
    // own, "Deutsch". Passing the code reads the German text while English stays the current
    // language.
    EXPECT_EQ(localization().TryTranslate("TXT_LANGUAGE_NAME", std::string("de")), "Deutsch");
}

// ---- placeholders -------------------------------------------------------------------------

// A place in the code that fills a term's placeholders, and how many arguments it passes.
struct FormattedTerm {
    // Not owned. It points to a literal in the list below or into a string that the test itself
    // keeps alive.
    const char* key;
    // The text has to use each index below this number and no other. Zero is a valid entry and
    // says that the text holds no placeholder at all.
    int arguments;
    const char* caller;  // who formats it, with what
};

// Built on the first call and shared after that. The test that adds the store products works on a
// copy, so its extra rows do not reach other tests.
const std::vector<FormattedTerm>& FormattedTerms() {
    static const std::vector<FormattedTerm> terms = {
        {"TXT_ACCOUNT_CLAIMED_DETAILS", 2, "account-linked dialog: player id, stage name"},
        {"TXT_ADREWARD_TITLE", 1, "ad reward dialog: currency name"},
        {"TXT_AVAILABLE_ON_DAY", 1, "nest and dragon cards: day"},
        {"TXT_RETURNING_ON_DAY", 1, "nest cards: day"},
        {"TXT_COLLECT_GOLD_GOAL_HINT", 1, "goal details: game currency name"},
        {"TXT_COPIED_TEXT_BODY", 1, "settings: the copied text"},
        {"TXT_DAY_NUMBER", 1, "new-day dialog: day number"},
        {"TXT_DRAGON_TYPE_DESCRIPTION", 2, "dragon card: rarity, dragon type"},
        {"TXT_EARN_GOLD", 1, "automation requirements: game currency name"},
        {"TXT_ENDGAME_BEGIN_ASCENSION_TITLE", 1, "begin-ascension dialog: day number"},
        {"TXT_EVENT_TOP_PRIZE_DESCRIPTION_AMOUNT", 2, "event dialog: prize amount, an empty text"},
        {"TXT_EXCHANGE_GEMS_FOR_POTIONS", 3, "store confirmation: amount, price, currency name"},
        {"TXT_FETCH_ASSET_BUNDLES_MESSAGE", 1, "download dialog: size"},
        {"TXT_FIRST_FETCH_ASSET_BUNDLES_MESSAGE", 1, "first download dialog: size"},
        {"TXT_FREEPOTIONS", 1, "store free chest header: soft currency name"},
        {"TXT_FREE_POTIONS_IN", 1, "store chest timer: soft currency name"},
        {"TXT_MORE_CASH", 1, "ad boost: game currency name"},
        {"TXT_NEST_DRAGON_MODIFIER_DESCRIPTION", 1, "dragon card: nest name"},
        {"TXT_NOT_ENOUGH_CURRENCY", 1, "missing resources: currency name"},
        {"TXT_PRIZE_COUNT", 2, "ascension gacha: prizes won, prizes possible"},
        {"TXT_PUSHNOTE_GOALCOMPLETE_DESC", 1, "goal notification: amount"},
        {"TXT_RANK", 1, "leaderboard rank band: position or range"},
        {"TXT_REFRESH_IN", 1, "store card refresh: duration"},
        {"TXT_SKIP_AND_MAKE", 1, "time skip confirmation: amount"},
        {"TXT_SPELLBOOK_ENDS_IN_PREFIX", 1, "spell book countdown: duration"},
        {"TXT_SPELLBOOK_START_IN_PREFIX", 1, "spell book countdown: duration"},
        {"TXT_TOTAL_NUMBER_GOALS_COMPLETE", 2, "day progress: goals done, goals required"},
        {"TXT_UPGRADE_LEVEL_REQUIREMENTS", 2, "dragon card details: dragon name, required level"},
        {"TXT_USER_ID", 1, "boot view and settings: player id"},
        {"TXT_WELCOME_BACK_DESCRIPTION", 1, "welcome back: amount earned"},
        // The goal records' descriptions, by the records' class names.
        {"AutomateGeneratorTypeGoalData", 1, "goal: nest name"},
        {"AutomateGeneratorsGoalData", 0, "goal"},
        {"BuyGeneratorTypeGoalData", 1, "goal: nest name"},
        {"CollectCurrencyTypeGoalData", 2, "goal: amount, currency name"},
        {"CollectFromGeneratorTypeGoalData", 2, "goal: amount, nest name"},
        {"CollectRewardTypeGoalData", 1, "goal: reward title"},
        {"CollectUpgradeableCurrencyTypeGoalData", 1, "goal: amount"},
        {"DynamicCollectCurrencyTypeGoalData", 2, "goal: target, currency name"},
        {"GetGeneratorUnitsForGeneratorTypeGoalData", 2, "goal: units, nest name"},
        {"GetGeneratorUnitsForGeneratorsGoalData", 2, "goal: units, number of nests"},
        {"GetTotalGeneratorUnitsGoalData", 0, "goal"},
        {"GetUpgradesForCurrencyTypeGoalData", 2, "goal: amount, dragon name"},
        {"HitGeneratorUnitTargetsGoalData", 0, "goal"},
        {"MakeAnyTradeGoalData", 0, "goal"},
        {"SpendCurrenciesWithTagsGoalData", 1, "goal: tag name"},
        {"SpendCurrencyTypeGoalData", 2, "goal: amount, currency name"},
        {"UpgradeAnyCurrencyGoalData", 1, "goal: amount"},
        {"UpgradeCurrenciesWithTagsGoalData", 1, "goal: tag name"},
    };
    return terms;
}

// Texts with placeholders that no screen shows yet: nothing in the code or the data names them.
const std::vector<std::string_view> kNotShownYet = {
    "TXT_AUTOMATION_REQUIREMENTS", "TXT_CARD_PURCHASE_DETAILS", "TXT_CLIENT_VERSION", "TXT_FIREBASE_ID",
    "TXT_LEADERBOARD_TIME_LEFT", "TXT_REQUIRES", "TXT_RETURNTO", "TXT_TIME_DRAGON_MODIFIER_DESCRIPTION",
    "TXT_TRADE_DESCRIPTION",
    // Goal kinds whose records describe themselves by their class name only.
    "CollectCurrenciesWithTagsGoalData", "DynamicCollectCurrenciesWithTagsGoalData",
    "GetGeneratorUnitsForAllGeneratorsGoalData", "MakeTradeTypeGoalData",
};

bool HasPlaceholder(std::string_view text) {
    // Matches an opening brace, digits, and then a comma, a colon or a closing brace: "{0}",
    // "{0:N0}" and "{1,5}" count, while "{name}" and "{}" do not. Being static, the pattern is
    // compiled once and not for each term.
    static const std::regex placeholder(R"(\{[0-9]+[,:}])");
    // regex_search has no overload for a string_view, so the text is copied into a string that
    // lives through the search.
    const std::string copy(text);
    return std::regex_search(copy, placeholder);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions turned off, a file that cannot be read or parsed gives a discarded value.
    // That is neither an object nor an array, so VisitMembers finds nothing in it.
    return nlohmann::json::parse(in, nullptr, false);
}

// Every JSON file below `folder`, in a stable order.
std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    // A folder that does not exist makes the iterator throw, so a wrong path cannot pass for an
    // empty folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // The iterator promises no order. Sorting makes the failure messages, and the first file found
    // for a key, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Calls `visit(name, value)` for every member of every object in `json`, depth first.
template <typename Visit>
void VisitMembers(const nlohmann::json& json, const Visit& visit) {
    if (json.is_object()) {
        // A member is reported before the members inside its value. Array elements have no name
        // and are not reported themselves, but the objects in them are searched: {"a": [{"b": 1}]}
        // reports a, then b.
        for (const auto& [name, value] : json.items()) {
            visit(name, value);
            VisitMembers(value, visit);
        }
    } else if (json.is_array()) {
        for (const auto& value : json) VisitMembers(value, visit);
    }
}

// The display names of the shipped store products: the store's product cards fill their "{0}"
// with the name of the first reward's currency.
std::vector<std::string> ShippedStoreProductNames() {
    std::vector<std::string> names;
    for (const auto& file : JsonFiles(TestSupport::SourceDir() / "data" / "Archives"))
        VisitMembers(ReadJson(file), [&](const std::string& name, const nlohmann::json& value) {
            // The walk reaches every depth, so the product list is found wherever it sits in an
            // archive.
            if (name != "_storeProductData" || !value.is_array()) return;
            // Products without "_data" or with an empty display name are passed over. The contains
            // check has to come first, because operator[] on a constant JSON object must not be
            // given a missing key. A name used by two products is listed twice.
            for (const auto& product : value)
                if (product.contains("_data") && product["_data"].value("_displayName", "") != "")
                    names.push_back(product["_data"]["_displayName"]);
        });
    return names;
}

TEST_F(ShippedTermsTest, FormattedTextsHoldExactlyThePlaceholdersTheirCallersFill) {
    std::vector<FormattedTerm> terms = FormattedTerms();
    // The rows added below keep pointers into these strings, so this vector has to outlive them
    // and stay unchanged.
    const std::vector<std::string> products = ShippedStoreProductNames();
    // Should the field names in the archives change, the list would come out empty and the product
    // texts would go unchecked without this.
    EXPECT_FALSE(products.empty());
    for (const std::string& name : products) terms.push_back({name.c_str(), 1, "store product card: currency name"});

    for (const FormattedTerm& term : terms) {
        SCOPED_TRACE(std::string(term.key) + " (" + term.caller + ")");
        const std::optional<std::string> text = localization().TryTranslate(term.key, std::string("en"));
        // Ends the test at the first term without a text, because the lines below read through the
        // optional.
        ASSERT_TRUE(text && !text->empty());
        // Filled as the caller fills it, each argument shows once at least and nothing is left over.
        std::vector<Engine::FormatArgument> arguments;
        // The arguments are marks such as "<0>" and "<1>", easy to find again in the result. For
        // two arguments, "{0} of {1}" becomes "<0> of <1>" and passes, while "{0}" alone loses
        // "<1>" and fails. With no arguments both loops are skipped and only the last check
        // counts.
        for (int i = 0; i < term.arguments; ++i) arguments.emplace_back("<" + std::to_string(i) + ">");
        const std::string shown = Engine::TextFormat::Format(*text, arguments);
        for (int i = 0; i < term.arguments; ++i)
            EXPECT_TRUE(shown.find("<" + std::to_string(i) + ">") != std::string::npos)
                << "argument " << i << " is dropped: \"" << *text << "\"";
        // Relies on Format leaving a placeholder in the text when no argument fits it, as with
        // "{1}" and a single argument.
        EXPECT_FALSE(HasPlaceholder(shown)) << "a placeholder no argument fills: \"" << *text << "\"";
    }
}

// The reverse of the test before it. That one starts from the callers and looks at their texts;
// this one starts from the loaded terms and asks for a caller, so a new text with a placeholder
// fails until it is entered in one of the lists.
TEST_F(ShippedTermsTest, EveryEnglishTextWithPlaceholdersIsFilledByItsCallers) {
    std::set<std::string> formatted;
    for (const FormattedTerm& term : FormattedTerms()) formatted.insert(term.key);
    for (const std::string& name : ShippedStoreProductNames()) formatted.insert(name);
    const std::set<std::string> notShown(kNotShownYet.begin(), kNotShownYet.end());

    for (const std::string& key : localization().Terms()) {
        const std::optional<std::string> text = localization().TryTranslate(key, std::string("en"));
        // Only the English text decides. A term without one is passed over, even if another
        // language has a placeholder in it.
        if (!text || !HasPlaceholder(*text)) continue;
        EXPECT_TRUE(formatted.count(key) || notShown.count(key))
            << key << " is shown as it stands, placeholder and all: \"" << *text << "\"";
    }

    // What "not shown yet" means: no source and no data file names the key (the English texts and
    // the term table aside).
    const std::filesystem::path root = TestSupport::SourceDir();
    std::vector<std::filesystem::path> files;
    // Looks at folders directly below the root; files lying in the root itself are not searched.
    // The tests folder has to stay out, because this file quotes the very keys that must not be
    // found.
    for (const auto& top : std::filesystem::directory_iterator(root)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || name.starts_with(".") || name.starts_with("build") || name == "tests" ||
            name == "bench" || name == "docs")
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
            // The folder check compares the direct parent of a file alone, so a file in a
            // subfolder of Localization would still be searched.
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h" || extension == ".json") &&
                entry.path().parent_path().filename() != "Localization")
                files.push_back(entry.path());
        }
    }
    // With a wrong root there would be little or nothing to search, and the loop below would pass
    // without checking much.
    ASSERT_GT(files.size(), 100u);
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        // The extra parentheses around the first iterator keep this a variable; without them the
        // line would declare a function.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Each key is searched together with its quotes, so TXT_REQUIRES is not found inside a
        // longer key that starts the same way.
        for (std::string_view key : kNotShownYet)
            EXPECT_EQ(content.find("\"" + std::string(key) + "\""), std::string::npos)
                << file.string() << " names " << key << ": it belongs with the formatted texts and their callers";
    }
}

// ---- languages and record terms ---------------------------------------------------------------

TEST_F(ShippedTermsTest, OnlyLanguagesWithEveryTextAreEnabled) {
    const std::vector<std::string> enabled = localization().EnabledLanguages();
    // front() on an empty vector is undefined, so the test must stop here if no language is
    // enabled.
    ASSERT_FALSE(enabled.empty());
    EXPECT_EQ(enabled.front(), "en") << "the language a new player starts in";
    std::map<std::string, int> missing;
    for (const std::string& key : localization().Terms()) {
        // English is the yardstick: a term without an English text is not demanded of the other
        // languages.
        if (!localization().TryTranslate(key, std::string("en"))) continue;
        // Asks only whether there is an answer, so an empty text passes here, unlike in
        // HasEnglish. A language gets an entry at its first gap, and a failure therefore prints
        // just the incomplete languages with their counts.
        for (const std::string& language : enabled)
            if (!localization().TryTranslate(key, language)) ++missing[language];
    }
    EXPECT_EQ(missing, (std::map<std::string, int>{})) << "terms without a text, by enabled language";
    // Languages on their way stay declared, off, until their texts are complete.
    for (const char* code : {"de", "ar"}) {
        // Has to be an assertion, since the next line reads through the pointer.
        ASSERT_NE(localization().FindLanguage(code), nullptr) << code;
        EXPECT_FALSE(localization().FindLanguage(code)->enabled) << code;
        EXPECT_FALSE(localization().SetCurrentLanguage(code)) << code;
    }
    // The writing direction is known for a language that is switched off, too.
    EXPECT_TRUE(localization().IsRightToLeft("ar"));
    // The refused switches above must leave the current language as it was.
    EXPECT_EQ(localization().CurrentLanguage(), "en");
}

TEST_F(ShippedTermsTest, EveryTermAShippedTemplateOrRecordNamesHasEnglishText) {
    // Record fields that hold a term key, and the localised labels of the templates.
    const auto isTermField = [](const std::string& name) {
        // Fields are picked by name alone. A record field that holds a term key under another name
        // is not checked until that name is added here.
        return name.ends_with("LocId") || name == "_displayName" || name == "_description" || name == "_title" ||
               name == "_buttonName";
    };
    const std::filesystem::path data = TestSupport::SourceDir() / "data";
    // emplace keeps the first entry, so a key named by several files is checked once and reported
    // with the first of them. The archives are read before the templates.
    std::map<std::string, std::string> named;  // key -> a file naming it
    for (const auto& file : JsonFiles(data / "Archives"))
        VisitMembers(ReadJson(file), [&](const std::string& name, const nlohmann::json& value) {
            // The type is tested before the value is read, because get<std::string>() throws on a
            // number or a null.
            if (isTermField(name) && value.is_string() && !value.get<std::string>().empty())
                named.emplace(value.get<std::string>(), file.filename().string());
        });
    for (const auto& file : JsonFiles(data / "Resources" / "Prefabs"))
        VisitMembers(ReadJson(file), [&](const std::string& name, const nlohmann::json& value) {
            // Of the components, only a LocalizedText with a non-empty "Key" names a term; a
            // label's own text is the business of the next test.
            if (name == "components" && value.is_array())
                for (const auto& component : value)
                    if (component.value("type", "") == "LocalizedText" && component.contains("fields") &&
                        component["fields"].value("Key", "") != "")
                        named.emplace(component["fields"]["Key"].get<std::string>(), file.filename().string());
        });
    // A floor against an empty search: if the field names changed, the loop below would have
    // nothing to check and would pass.
    EXPECT_GT(named.size(), 50u);
    for (const auto& [key, file] : named) EXPECT_TRUE(HasEnglish(key)) << key << " (named in " << file << ")";
}

// A label shows its text as it stands: a template label that holds a term key is bound to the
// term by a LocalizedText on its object, or the player reads the key.
TEST_F(ShippedTermsTest, NoShippedLabelShowsATermKey) {
    const std::regex keyLike("^TXT_[A-Z0-9_]+$");
    std::vector<std::string> raw;
    for (const auto& file : JsonFiles(TestSupport::SourceDir() / "data" / "Resources"))
        VisitMembers(ReadJson(file), [&](const std::string& name, const nlohmann::json& value) {
            if (name != "components" || !value.is_array()) return;
            // Collected over the whole component list before anything is reported, because the
            // LocalizedText may come after the Label it serves.
            bool localized = false;
            std::vector<std::string> keys;
            for (const auto& component : value) {
                const std::string type = component.value("type", "");
                if (type == "LocalizedText") localized = true;
                if (type != "Label" || !component.contains("fields")) continue;
                const std::string text = component["fields"].value("_text", "");
                // A text counts as a key in two ways: by its shape, or because it is a term with
                // English text that has an underscore and no space. The second way finds
                // shrd_character_rare, and also TXT_MI02_PROMO_03a_NAME if it has a text, whose
                // small "a" the pattern rejects. An ordinary word that happens to be a term is not
                // reported, for want of an underscore.
                if (std::regex_match(text, keyLike) || (!text.empty() && HasEnglish(text) && text.find(' ') == std::string::npos &&
                                                        text.find('_') != std::string::npos))
                    keys.push_back(text);
            }
            // One LocalizedText clears every label in the same component list, but not the labels
            // of child objects, which have lists of their own.
            if (!localized)
                for (const std::string& key : keys) raw.push_back(file.filename().string() + ": " + key);
        });
    // The message is built only when the check fails, and lists every offending label at once, so
    // they can be mended in one go.
    EXPECT_TRUE(raw.empty()) << [&] {
        std::string listed;
        for (const std::string& line : raw) listed += "\n  " + line;
        return listed;
    }();
}

} // namespace

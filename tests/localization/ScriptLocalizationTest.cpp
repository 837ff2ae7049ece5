/*
 * Checks term lookup from two sides: with a small English and Hebrew data set held in this file,
 * and with rows expanded from the CINDERVALE_SCRIPT_TERMS table. The fixture loads the small set
 * into the one LocalizationManager instance that the lookups answer from, so a test changes the
 * language there and then calls Get or an accessor. The table tests build their expectations from
 * the rows themselves, so a new term is covered as soon as it has a row.
 */
#include "localization/ScriptLocalization.h"

#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Brasswick::Core::Localization::ScriptLocalization;
using Brasswick::Core::Localization::ScriptTerms;

namespace {

// Several entries are there for one edge case. TXT_OK has an empty English text and TXT_CANCEL a
// null Hebrew one, which must give different answers. The key ending in "additi" is a decoy: a
// lookup by the cut member name would find its text and not "Gem bonus".
constexpr std::string_view Terms = R"({
  "languages": [{"code": "en", "name": "English"}, {"code": "he", "name": "Hebrew", "rightToLeft": true}],
  "terms": {
    "TXT_SERVER_ERROR": {"en": "Server error", "he": "שגיאת שרת"},
    "TXT_OK": {"en": "", "he": "אישור"},
    "TXT_CANCEL": {"en": "Cancel", "he": null},
    "TXT_TIME_D": {"en": "d", "he": "ימים 12"},
    "TXT_D3_NIS_02.5_DIALOG_01": {"en": "The half scene"},
    "TXT_D3_NIS_02_DIALOG_01": {"en": "The whole scene"},
    "shrd_category_ascension_hard_currency_bonus_additive": {"en": "Gem bonus"},
    "shrd_category_ascension_hard_currency_bonus_additi": {"en": "a cut key nobody asks for"},
    "dragon_{0}": {"en": "Dragon {0}"}
  }
})";

// The process-wide term data, filled for each test and emptied after it.
class ScriptLocalizationTest : public ::testing::Test {
protected:
    // The manager outlives each test, so whatever an earlier one loaded is dropped first. The
    // language is asserted because the tests expect English texts without choosing English
    // themselves.
    void SetUp() override {
        localization().Clear();
        ASSERT_TRUE(localization().LoadFromJsonText(Terms, "script-terms.json"));
        ASSERT_EQ(localization().CurrentLanguage(), "en");
    }
    void TearDown() override { localization().Clear(); }
    static Engine::LocalizationManager& localization() { return Engine::LocalizationManager::Instance(); }
};

TEST_F(ScriptLocalizationTest, GetFallsBackToTheKeyButAccessorsAnswerNone) {
    EXPECT_EQ(ScriptLocalization::Get("TXT_SERVER_ERROR"), "Server error");
    EXPECT_EQ(ScriptLocalization::TXT_SERVER_ERROR(), std::optional<std::string>("Server error"));

    // A key the data lacks altogether.
    EXPECT_EQ(ScriptLocalization::Get("TXT_RANK"), "TXT_RANK");
    // This term has an accessor but no entry in Terms, so the call compiles and finds nothing.
    EXPECT_EQ(ScriptLocalization::TXT_SYNCING_SERVER(), std::nullopt);

    // A term the data has, without a text in the current language.
    ASSERT_TRUE(localization().SetCurrentLanguage("he"));
    // The null counts as no text, and the English "Cancel" does not step in for it.
    EXPECT_EQ(ScriptLocalization::Get("TXT_CANCEL"), "TXT_CANCEL");
    EXPECT_EQ(ScriptLocalization::TXT_CANCEL(), std::nullopt);
}

TEST_F(ScriptLocalizationTest, AnEmptyTranslationStaysEmpty) {
    // An empty string is a text of its own. Falling back here would put the key TXT_OK on the
    // screen.
    EXPECT_EQ(ScriptLocalization::Get("TXT_OK"), "");
    EXPECT_EQ(ScriptLocalization::TXT_OK(), std::optional<std::string>(""));
}

TEST_F(ScriptLocalizationTest, RightToLeftTextIsFixedUnlessGetIsToldNotTo) {
    ASSERT_TRUE(localization().SetCurrentLanguage("he"));
    const std::string stored = "שגיאת שרת";
    const std::string display = Engine::Bidi::FixRightToLeft(stored);
    // If fixing left this text unchanged, the comparisons below could not tell a fixed answer from
    // a stored one.
    ASSERT_NE(display, stored);

    EXPECT_EQ(ScriptLocalization::Get("TXT_SERVER_ERROR", false), stored);
    EXPECT_EQ(ScriptLocalization::Get("TXT_SERVER_ERROR"), display);
    EXPECT_EQ(ScriptLocalization::Get("TXT_SERVER_ERROR", true), display);
    EXPECT_EQ(ScriptLocalization::TXT_SERVER_ERROR(), std::optional<std::string>(display));

    // Digits keep their reading order inside right-to-left text.
    const std::string withNumber = ScriptLocalization::Get("TXT_TIME_D");
    EXPECT_NE(withNumber, "ימים 12");
    // The stored text ends in 12. In display order the number comes first, still read as 12 and
    // not 21, so "12 " is found at position 0.
    EXPECT_EQ(withNumber.find("12 "), 0u) << withNumber;
}

TEST_F(ScriptLocalizationTest, LeftToRightTextAndParametersAreLeftAlone) {
    EXPECT_EQ(ScriptLocalization::Get("dragon_{0}"), "Dragon {0}");
    EXPECT_EQ(ScriptLocalization::Get("dragon_{0}", false), "Dragon {0}");
}

TEST_F(ScriptLocalizationTest, EachCallAnswersInTheCurrentLanguage) {
    EXPECT_EQ(ScriptLocalization::TXT_SERVER_ERROR(), std::optional<std::string>("Server error"));
    ASSERT_TRUE(localization().SetCurrentLanguage("he"));
    // An accessor that kept its first answer would still say "Server error" here.
    EXPECT_EQ(ScriptLocalization::TXT_SERVER_ERROR(), Engine::Bidi::FixRightToLeft("שגיאת שרת"));
    ASSERT_TRUE(localization().SetCurrentLanguage("en"));
    EXPECT_EQ(ScriptLocalization::Get("TXT_SERVER_ERROR"), "Server error");
}

TEST_F(ScriptLocalizationTest, AccessorsWithChangedNamesLookUpTheWholeKey) {
    // A C++ name cannot hold a point, so the member has "02_5" where the key has "02.5".
    EXPECT_EQ(ScriptLocalization::TXT_D3_NIS_02_5_DIALOG_01(), std::optional<std::string>("The half scene"));
    EXPECT_EQ(ScriptLocalization::TXT_D3_NIS_02_DIALOG_01(), std::optional<std::string>("The whole scene"));
    EXPECT_EQ(ScriptLocalization::shrd_category_ascension_hard_currency_bonus_additi(),
              std::optional<std::string>("Gem bonus"));
    EXPECT_EQ(ScriptTerms::TXT_D3_NIS_02_5_DIALOG_01, "TXT_D3_NIS_02.5_DIALOG_01");
    // The member name stops after 50 characters; the key has two more, "ve".
    EXPECT_EQ(ScriptTerms::shrd_category_ascension_hard_currency_bonus_additi.size(), 52u);
    EXPECT_EQ(ScriptTerms::shrd_category_ascension_hard_currency_bonus_multip,
              "shrd_category_ascension_hard_currency_bonus_multiplicative");
}

// Every row of the term table, as the accessor, the constant and the names
// the table gives them.
struct TermRow {
    std::string_view member;
    std::string_view key;
    std::string_view constant;
    std::optional<std::string> (*accessor)();
};

// One macro argument yields the name, the constant and the accessor, so a row cannot mix the
// members of two terms.
std::vector<TermRow> TableRows() {
    return {
#define CINDERVALE_TEST_TERM_ROW(member, key) {#member, key, ScriptTerms::member, &ScriptLocalization::member},
        CINDERVALE_SCRIPT_TERMS(CINDERVALE_TEST_TERM_ROW)
#undef CINDERVALE_TEST_TERM_ROW
    };
}

TEST(ScriptTermTable, NamesFollowTheKeysAndKeysAreInOrdinalOrder) {
    const std::vector<TermRow> rows = TableRows();
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TermRow& row = rows[i];
        // Rebuilds the member name from the key: points become underscores, then only the first 50
        // characters stay.
        std::string name(row.key);
        for (char& c : name)
            if (c == '.')
                c = '_';
        if (name.size() > 50)
            name.resize(50);
        EXPECT_EQ(row.member, name) << row.key;
        EXPECT_EQ(row.constant, row.key) << row.member;
        // string_view compares byte by byte: the ordinal order.
        if (i > 0) {
            EXPECT_LT(rows[i - 1].key, row.key) << "out of order or repeated";
        }
    }
}

TEST_F(ScriptLocalizationTest, EveryAccessorLooksUpItsOwnKey) {
    // Give each term of the table a text of its own, in both languages.
    std::string json = R"({"terms": {)";
    const std::vector<TermRow> rows = TableRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            json += ",";
        // The key goes into the JSON unescaped, which works as long as no key holds a quote or a
        // backslash.
        json += "\"" + std::string(rows[i].key) + "\": {\"en\": \"text of " + std::string(rows[i].key) +
                "\", \"he\": \"שלום " + std::to_string(i) + "\"}";
    }
    json += "}}";
    ASSERT_TRUE(localization().LoadFromJsonText(json, "every-term.json"));

    for (const TermRow& row : rows)
        EXPECT_EQ(row.accessor(), std::optional<std::string>("text of " + std::string(row.key))) << row.member;
    ASSERT_TRUE(localization().SetCurrentLanguage("he"));
    // The number in each Hebrew text tells the rows apart, and Get supplies the expected display
    // form.
    for (const TermRow& row : rows)
        EXPECT_EQ(row.accessor(), std::optional<std::string>(ScriptLocalization::Get(row.key))) << row.member;
}

} // namespace

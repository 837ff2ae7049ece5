#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Engine::LocalizationManager;
namespace Bidi = Engine::Bidi;

namespace {

// ---- Right-to-left reordering ----
//
// Expected strings follow the bidi algorithm by hand: in a right-to-left
// paragraph Hebrew and Arabic letters take level 1 and are reversed; digits
// (and Latin words) take level 2, so they are reversed twice and read left to
// right; brackets take the direction of what they enclose and are mirrored.

struct RtlCase {
    const char* name;
    std::string logical;
    std::string visual;
    bool rtlBase = true;
    bool shapeArabic = false;
};

class RightToLeft : public ::testing::TestWithParam<RtlCase> {};

TEST_P(RightToLeft, GivesVisualOrder) {
    const RtlCase& c = GetParam();
    EXPECT_EQ(Bidi::FixRightToLeft(c.logical, c.rtlBase, c.shapeArabic), c.visual);
}

INSTANTIATE_TEST_SUITE_P(Bidi, RightToLeft, ::testing::Values(
    RtlCase{"ArabicWithNumber", "لديك 15 رسالة", "ةلاسر 15 كيدل"},
    // Shaped: reh alone, seen initial, alef final, lam initial, teh marbuta
    // final; then kaf final, yeh initial (dal does not join forward), dal
    // final, lam initial.
    RtlCase{"ArabicShaped", "لديك 15 رسالة",
            "\uFE94\uFEDF\uFE8E\uFEB3\uFEAD 15 \uFEDA\uFEF3\uFEAA\uFEDF", true, true},
    // Lam followed by alef is one glyph; the filler fribidi leaves is dropped.
    RtlCase{"ArabicLigature", "لا", "\uFEFB", true, true},
    RtlCase{"HebrewBoldWord", "שלום <b>עולם</b>", "<b>םלוע</b> םולש"},
    RtlCase{"HebrewColourThenNumber", "<color=#ff0000>שלום</color> 42", "42 <color=#ff0000>םולש</color>"},
    RtlCase{"MirroredBrackets", "(שלום)", "(םולש)"},
    // A '<' that starts no tag is text, and mirrored like any other.
    RtlCase{"LessThanIsText", "שלום < עולם", "םלוע > םולש"},
    RtlCase{"LatinRunInsideHebrew", "שלום <b>abc</b> def", "<b>abc</b> def םולש"},
    // The bold run starts in Latin and ends in Hebrew, which moves away from it
    // in a left-to-right paragraph: the tag is written around both pieces.
    RtlCase{"TagSplitAcrossRuns", "abc <b>xy שלום</b> עולם", "abc <b>xy </b>םלוע <b>םולש</b>", false},
    RtlCase{"LeftToRightBase", "Say שלום now", "Say םולש now", false},
    RtlCase{"UnclosedTagStaysOpen", "<size=20>שלום עולם", "<size=20>םלוע םולש"},
    RtlCase{"SpriteKeepsItsSlot", "שלום <sprite=3> עולם", "םלוע <sprite=3> םולש"},
    RtlCase{"NestedTags", "<b><i>שלום</i> עולם</b>", "<b>םלוע <i>םולש</i></b>"},
    RtlCase{"EachLineIsAParagraph", "שלום 1\nעולם 2", "1 םולש\n2 םלוע"},
    RtlCase{"EnglishUnchanged", "Hello <b>world</b> (1).", "Hello <b>world</b> (1)."},
    RtlCase{"EnglishUnchangedInLtr", "Hello <b>world</b> (1).", "Hello <b>world</b> (1).", false},
    RtlCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<RtlCase>& info) { return std::string(info.param.name); });

TEST(Bidi, RightToLeftLanguages) {
    for (const char* code : {"ar", "he", "fa", "ur", "AR", "ar-SA", "fa_IR"}) EXPECT_TRUE(Bidi::IsRightToLeftLanguage(code)) << code;
    for (const char* code : {"en", "de", "", "arx", "h", "en-AR"}) EXPECT_FALSE(Bidi::IsRightToLeftLanguage(code)) << code;
}

TEST(Bidi, BadBytesDoNotBreakReordering) {
    EXPECT_EQ(Bidi::FixRightToLeft("שלום \xFF", true, false), "\xEF\xBF\xBD םולש");
}

// ---- Localization manager ----

constexpr const char* BaseTerms = R"({
  "languages": [
    {"code": "en", "name": "English", "rightToLeft": false},
    {"code": "de", "name": "Deutsch"},
    {"code": "he", "name": "Hebrew", "rightToLeft": true},
    {"code": "fr", "name": "Francais", "enabled": false}
  ],
  "terms": {
    "Common/Ok": {"en": "OK", "de": "OK", "he": "אישור"},
    "Common/Cancel": {"en": "Cancel", "de": "Abbrechen", "he": null},
    "Shop/Title": {"en": "Shop"}
  }
})";

// A second file: overrides one translation, adds a term and a language.
constexpr const char* MoreTerms = R"({
  "languages": [{"code": "ar", "name": "Arabic"}],
  "terms": {
    "Common/Cancel": {"de": "Abbruch", "ar": "إلغاء"},
    "Shop/Buy": {"en": "Buy"}
  }
})";

struct LogCapture {
    LogCapture() {
        _id = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Warning) lines.push_back(text);
        });
        Engine::Log::SetStderrEnabled(false);
    }
    ~LogCapture() {
        Engine::Log::RemoveListener(_id);
        Engine::Log::SetStderrEnabled(true);
    }
    bool Contains(std::string_view part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
    int _id;
};

class Localization : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_manager.LoadFromJsonText(BaseTerms, "base.json"));
        ASSERT_TRUE(_manager.LoadFromJsonText(MoreTerms, "more.json"));
    }
    LocalizationManager _manager;
};

TEST_F(Localization, LoadsAndMergesFiles) {
    EXPECT_EQ(_manager.CurrentLanguage(), "en"); // first enabled language
    EXPECT_EQ(_manager.EnabledLanguages(), (std::vector<std::string>{"en", "de", "he", "ar"}));
    ASSERT_NE(_manager.FindLanguage("de"), nullptr);
    EXPECT_EQ(_manager.FindLanguage("de")->name, "Deutsch");
    EXPECT_EQ(_manager.Terms(), (std::vector<std::string>{"Common/Cancel", "Common/Ok", "Shop/Buy", "Shop/Title"}));
}

TEST_F(Localization, TranslatesWithoutFallback) {
    struct Row {
        const char* term;
        std::optional<std::string> language;
        std::optional<std::string> expected;
    };
    const Row rows[] = {
        {"Common/Ok", std::nullopt, "OK"},
        {"Common/Cancel", std::string("de"), "Abbruch"}, // the later file wins
        {"Common/Cancel", std::string("en"), "Cancel"},  // the earlier file's other languages stay
        {"Common/Cancel", std::string("ar"), "إلغاء"},
        {"Common/Cancel", std::string("he"), std::nullopt}, // null: not translated yet
        {"Shop/Title", std::string("de"), std::nullopt},   // no fallback to English
        {"Missing/Term", std::nullopt, std::nullopt},      // no fallback to the key
        {"Common/Ok", std::string("xx"), std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.term) + " in " + r.language.value_or("<current>"));
        EXPECT_EQ(_manager.TryTranslate(r.term, r.language), r.expected);
    }
    EXPECT_TRUE(_manager.HasTerm("Shop/Buy"));
    EXPECT_FALSE(_manager.HasTerm("Shop"));
}

TEST_F(Localization, LanguageChangeNotifiesAfterTheChange) {
    std::vector<std::string> seen;
    const auto token = _manager.AddLanguageChangedListener([&] { seen.push_back(_manager.CurrentLanguage()); });
    EXPECT_TRUE(_manager.SetCurrentLanguage("de"));
    EXPECT_TRUE(_manager.SetCurrentLanguage("de")); // no change, no notification
    EXPECT_EQ(_manager.TryTranslate("Common/Cancel"), "Abbruch");
    EXPECT_TRUE(_manager.SetCurrentLanguage("he"));
    EXPECT_EQ(seen, (std::vector<std::string>{"de", "he"}));

    EXPECT_TRUE(_manager.RemoveLanguageChangedListener(token));
    EXPECT_FALSE(_manager.RemoveLanguageChangedListener(token));
    EXPECT_TRUE(_manager.SetCurrentLanguage("en"));
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Localization, ListenerMayRemoveItselfWhileNotified) {
    int first = 0, second = 0;
    Engine::DelegateToken token = 0;
    token = _manager.AddLanguageChangedListener([&] {
        ++first;
        _manager.RemoveLanguageChangedListener(token);
    });
    _manager.AddLanguageChangedListener([&] { ++second; });
    _manager.SetCurrentLanguage("de");
    _manager.SetCurrentLanguage("en");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST_F(Localization, UnknownOrDisabledLanguageChangesNothing) {
    LogCapture log;
    int notified = 0;
    _manager.AddLanguageChangedListener([&] { ++notified; });
    EXPECT_FALSE(_manager.SetCurrentLanguage("xx"));
    EXPECT_FALSE(_manager.SetCurrentLanguage("fr")); // declared but disabled
    EXPECT_FALSE(_manager.SetCurrentLanguage(""));
    EXPECT_EQ(_manager.CurrentLanguage(), "en");
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(log.Contains("unknown language 'xx'"));
    EXPECT_TRUE(log.Contains("'fr' is not enabled"));
}

TEST_F(Localization, RightToLeftFlagAndDisplayFix) {
    EXPECT_TRUE(_manager.IsRightToLeft("he"));
    EXPECT_TRUE(_manager.IsRightToLeft("ar")); // not declared in the file: known from its code
    EXPECT_FALSE(_manager.IsRightToLeft("de"));
    EXPECT_TRUE(_manager.IsRightToLeft("fa")); // undeclared

    const std::string hebrew = *_manager.TryTranslate("Common/Ok", std::string("he"));
    EXPECT_EQ(_manager.FixForDisplay(hebrew), hebrew); // current language is English
    _manager.SetCurrentLanguage("he");
    EXPECT_TRUE(_manager.IsCurrentRightToLeft());
    EXPECT_EQ(_manager.FixForDisplay("<b>" + hebrew + "</b> 3"), "3 <b>רושיא</b>");
}

TEST(LocalizationLoad, BadEntriesAreLoggedAndSkipped) {
    LogCapture log;
    LocalizationManager manager;
    EXPECT_FALSE(manager.LoadFromJsonText("{\"terms\": ", "broken.json"));
    EXPECT_FALSE(manager.LoadFromJsonText("[1, 2]", "array.json"));
    EXPECT_TRUE(manager.LoadFromJsonText(R"({"languages": [{"name": "No code"}, {"code": "en", "rightToLeft": "no"}],
                                             "terms": {"A": {"en": 5}, "B": "text", "C": {"en": "ok", "xx": "?"}}})",
                                         "mixed.json"));
    EXPECT_TRUE(log.Contains("broken.json"));
    EXPECT_TRUE(log.Contains("array.json"));
    EXPECT_TRUE(log.Contains("mixed.json: languages[0] needs a non-empty \"code\""));
    EXPECT_TRUE(log.Contains("\"rightToLeft\" must be true or false"));
    EXPECT_TRUE(log.Contains("term 'A' in 'en' must be a string"));
    EXPECT_TRUE(log.Contains("term 'B' must be an object"));
    EXPECT_TRUE(log.Contains("'xx', which no \"languages\" entry declares"));
    EXPECT_EQ(manager.EnabledLanguages(), (std::vector<std::string>{"en"}));
    EXPECT_EQ(manager.TryTranslate("C"), "ok");
    EXPECT_EQ(manager.TryTranslate("A"), std::nullopt);
    EXPECT_FALSE(manager.HasTerm("B"));
}

TEST(LocalizationLoad, FolderFilesMergeInNameOrderAndABrokenFileDoesNotStopTheRest) {
    static std::atomic<int> counter{0};
    const fs::path folder = fs::temp_directory_path() /
                            ("cindervale-loc-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(folder);
    std::ofstream(folder / "b.json") << R"({"terms": {"T": {"en": "from b"}}})";
    // Written second but named first: a byte order mark must not matter either.
    std::ofstream(folder / "a.json") << "\xEF\xBB\xBF" R"({"languages": [{"code": "en"}], "terms": {"T": {"en": "from a"}}})";
    std::ofstream(folder / "c.json") << "{ not json";
    std::ofstream(folder / "notes.txt") << "ignored";

    LogCapture log;
    LocalizationManager manager;
    EXPECT_FALSE(manager.LoadFromFolder(folder));
    EXPECT_TRUE(log.Contains("c.json"));
    EXPECT_EQ(manager.TryTranslate("T"), "from b");
    EXPECT_FALSE(manager.LoadFromFolder(folder / "missing"));
    fs::remove_all(folder);
}

} // namespace

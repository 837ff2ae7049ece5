#pragma once
// Texts by localisation term: Get for any key (above all keys only known at
// run time, from data records, labels or cut-scene graphs), and one accessor
// per term of the term table for texts that code names directly.
//
// Both make one lookup in the engine's term data (Engine::LocalizationManager)
// for the current language and keep nothing: after a language change the
// next call answers in the new language. Right-to-left text comes back in
// display order when asked for (accessors always ask); digit runs keep their
// reading order, lines are never wrapped and no parameters are applied, so
// callers fill placeholders such as "{0}" themselves (Engine::TextFormat).
// Main thread only.
//
// The accessors come from the term table (localization/ScriptTermKeys.txt,
// made into CINDERVALE_SCRIPT_TERMS by the build). Keys that code passes to
// Get as literals without a row there ("TXT_TIME_D", "TXT_TIME_H",
// "TXT_TIME_M", "TXT_TIME_S", "TXT_TIME_MS", "TXT_RANK", "TXT_TAP",
// "TXT_DAY_NUMBER", "TXT_DRAGON_TYPE_DESCRIPTION", "TXT_NO", "TXT_REFRESH_IN",
// "TXT_SKIP_AND_MAKE", "TXT_EXCHANGE_GEMS_FOR_POTIONS", "TXT_GLOBAL_DRAGONS"),
// and the keys templates and data records name, must still be in the term
// data, as the English file data/Localization/en.json has them.
#include <optional>
#include <string>
#include <string_view>

#include "localization/ScriptTermTable.h"

namespace Brasswick::Core::Localization {

class ScriptLocalization {
public:
    // The translation of `key` in the current language (fixed for display
    // when fixRTL is true), or `key` itself when there is none. An empty
    // translation is answered as the empty text.
    static std::string Get(std::string_view key, bool fixRTL = true);

    // One accessor per term: the translation in the current language, fixed
    // for display, or none when the term has no translation (no fallback to
    // the key).
#define CINDERVALE_SCRIPT_TERM_ACCESSOR(member, key) \
    static std::optional<std::string> member() { return Translation(key); }
    CINDERVALE_SCRIPT_TERMS(CINDERVALE_SCRIPT_TERM_ACCESSOR)
#undef CINDERVALE_SCRIPT_TERM_ACCESSOR

    // What a caller shows, upper-cases or formats for an accessor's answer:
    // the text, or the key when there is none, as Get answers.
    // OrKey(ScriptLocalization::TXT_CANCEL(), ScriptTerms::TXT_CANCEL).
    static std::string OrKey(std::optional<std::string> translation, std::string_view key);

    // The name of a language as a language list shows it: its own
    // "TXT_LANGUAGE_NAME" text in that language, else the name it is declared
    // with, else its code; put in display order when that language is written
    // right to left, whichever language is current.
    static std::string LanguageName(std::string_view languageCode);

    // The term key that holds each language's own name.
    static constexpr std::string_view LanguageNameTerm = "TXT_LANGUAGE_NAME";

private:
    // What every accessor shares.
    static std::optional<std::string> Translation(std::string_view key);
};

// The key of every term of the table, under its accessor's name.
class ScriptTerms {
public:
#define CINDERVALE_SCRIPT_TERM_CONSTANT(member, key) static constexpr std::string_view member = key;
    CINDERVALE_SCRIPT_TERMS(CINDERVALE_SCRIPT_TERM_CONSTANT)
#undef CINDERVALE_SCRIPT_TERM_CONSTANT
};

} // namespace Brasswick::Core::Localization

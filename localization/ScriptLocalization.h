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
// callers fill placeholders such as "{0}" themselves. Main thread only.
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

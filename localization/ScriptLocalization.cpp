#include "localization/ScriptLocalization.h"

#include "engine/text/Bidi.h"
#include "engine/text/Localization.h"

#include <utility>

namespace Brasswick::Core::Localization {
namespace {

// The one lookup of a call: the current language, right-to-left text put in
// display order on request. None when the term, or its text in the current
// language, is missing.
std::optional<std::string> LookUp(std::string_view term, bool fixForRTL) {
    const Engine::LocalizationManager& localization = Engine::LocalizationManager::Instance();
    std::optional<std::string> translation = localization.TryTranslate(term);
    if (translation && fixForRTL)
        return localization.FixForDisplay(*translation);
    return translation;
}

} // namespace

std::string ScriptLocalization::Get(std::string_view key, bool fixRTL) {
    std::optional<std::string> translation = LookUp(key, fixRTL);
    if (!translation)
        return std::string(key);
    return std::move(*translation);
}

std::optional<std::string> ScriptLocalization::Translation(std::string_view key) { return LookUp(key, true); }

std::string ScriptLocalization::OrKey(std::optional<std::string> translation, std::string_view key) {
    if (!translation)
        return std::string(key);
    return std::move(*translation);
}

std::string ScriptLocalization::LanguageName(std::string_view languageCode) {
    const Engine::LocalizationManager& localization = Engine::LocalizationManager::Instance();
    std::optional<std::string> name = localization.TryTranslate(LanguageNameTerm, std::string(languageCode));
    if (!name || name->empty()) {
        const Engine::LanguageInfo* language = localization.FindLanguage(languageCode);
        name = language && !language->name.empty() ? language->name : std::string(languageCode);
    }
    // The name is in its own language: its direction is that language's, not the current one's.
    if (localization.IsRightToLeft(languageCode))
        return Engine::Bidi::FixRightToLeft(*name, true);
    return std::move(*name);
}

} // namespace Brasswick::Core::Localization

#pragma once
// Terms per language, the current language and its change notification, and
// the right-to-left fix for display. Lookups here answer exactly what the
// data holds: falling back to another language or to the key is the
// caller's decision. Main thread only.
#include "engine/core/Delegate.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct LanguageInfo {
    std::string code;   // "en", "de", "ar", ...
    std::string name;   // shown in language pickers
    bool rightToLeft = false;
    bool enabled = true;
};

class LocalizationManager {
public:
    static constexpr std::size_t MaxFileBytes = 8u * 1024u * 1024u;
    static constexpr int MaxFileDepth = 16;

    // The process-wide manager; tests make their own.
    static LocalizationManager& Instance();

    // Merges every "*.json" file of the folder, in file-name order: a later
    // file overrides what an earlier one says for the same language or the
    // same term and language. False when the folder has no such file or a
    // file could not be used (the others still load); every problem is logged.
    bool LoadFromFolder(const std::filesystem::path& folder);
    // One file's content; `sourceName` names it in log lines.
    bool LoadFromJsonText(std::string_view text, std::string_view sourceName);
    // Forgets languages, terms and the current language (listeners stay).
    void Clear();

    // The first enabled language once something is loaded, until set.
    const std::string& CurrentLanguage() const { return _currentLanguage; }
    // Unknown or disabled codes are logged and change nothing. Listeners run
    // after the change, and only when the language really changed.
    bool SetCurrentLanguage(std::string_view code);
    // Codes of the enabled languages in the order they were declared.
    std::vector<std::string> EnabledLanguages() const;
    const std::vector<LanguageInfo>& Languages() const { return _languages; }
    const LanguageInfo* FindLanguage(std::string_view code) const;

    bool HasTerm(std::string_view term) const;
    // Every term key, sorted.
    std::vector<std::string> Terms() const;
    // The term in the given language (the current one when none is given);
    // none when the term or its translation for that language is missing.
    std::optional<std::string> TryTranslate(std::string_view term,
                                            std::optional<std::string> languageCode = std::nullopt) const;

    // As declared by the language; for undeclared codes, by the code itself ("ar", "he", "fa", "ur").
    bool IsRightToLeft(std::string_view languageCode) const;
    bool IsCurrentRightToLeft() const { return IsRightToLeft(_currentLanguage); }
    // The text in visual order when the current language is right to left, else as it is.
    std::string FixForDisplay(std::string_view text) const;

    // Raised after the current language changed.
    MulticastDelegate<void()>& LanguageChanged() { return _languageChanged; }
    // The same list, for listeners that are removed by the token they got.
    DelegateToken AddLanguageChangedListener(std::function<void()> listener);
    bool RemoveLanguageChangedListener(DelegateToken token);

private:
    LanguageInfo* FindLanguageMutable(std::string_view code);
    void ChooseDefaultLanguage();

    std::vector<LanguageInfo> _languages;
    // term -> language code -> text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> _terms;
    std::string _currentLanguage;
    MulticastDelegate<void()> _languageChanged;
};

} // namespace Engine

/*
 * Merges JSON term files into a list of languages and a map of term to language to text, then
 * answers lookups from both. Folder loading passes each file's text to LoadFromJsonText, which
 * adds to what is already held and finally makes sure an enabled language is current. Lookups and
 * the display fix go by that current code, which stays empty until an enabled language exists.
 * SetCurrentLanguage runs the listeners; loading and Clear can change the language without running
 * them.
 */
#include "engine/text/Localization.h"

#include "engine/text/Bidi.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Engine {
namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

} // namespace

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager instance;
    return instance;
}

bool LocalizationManager::LoadFromFolder(const std::filesystem::path& folder) {
    const auto files = Files::List(folder, "json");
    if (files.empty()) {
        Log::Error("Localization: no .json term files in " + folder.string());
        return false;
    }
    bool allLoaded = true;
    for (const auto& file : files) {
        std::string error;
        const auto text = Files::ReadAllText(file, &error, MaxFileBytes);
        if (!text) {
            Log::Error("Localization: cannot read " + file.string() + ": " + error);
            allLoaded = false;
            continue;
        }
        // The call stands left of && so that it runs even after an earlier failure; the other way
        // round, one bad file would keep the rest from loading.
        allLoaded = LoadFromJsonText(*text, file.string()) && allLoaded;
    }
    return allLoaded;
}

// False means the text did not parse or its top level is no object, and then nothing has been
// merged. Faulty entries further in are logged and skipped, and the result is still true.
bool LocalizationManager::LoadFromJsonText(std::string_view text, std::string_view sourceName) {
    const std::string where = "Localization: " + std::string(sourceName);
    text = Utf8::StripBom(text);
    auto parsed = Json::ParseLimited(text, MaxFileBytes, MaxFileDepth);
    if (!parsed) {
        Log::Error(where + ": " + parsed.error);
        return false;
    }
    const Json::Value& root = parsed.value;
    if (!root.is_object()) {
        Log::Error(where + ": the top level must be an object with \"languages\" and \"terms\"");
        return false;
    }

    // Languages are read before terms so that the check for undeclared codes below already knows
    // the ones this file declares.
    if (auto it = root.find("languages"); it != root.end()) {
        if (!it->is_array()) {
            Log::Error(where + ": \"languages\" must be an array");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json::Value& entry = (*it)[i];
                const std::string at = where + ": languages[" + std::to_string(i) + "]";
                // The tests run left to right and lean on each other: the key is read once it is
                // known to exist, and taken as a string once it is known to be one.
                if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string() ||
                    entry["code"].get_ref<const std::string&>().empty()) {
                    Log::Error(at + " needs a non-empty \"code\" string");
                    continue;
                }
                const std::string code = entry["code"].get<std::string>();
                // A known language is updated in place and keeps the fields this entry leaves out.
                // A new one starts from its code: {"code": "ar"} alone gives the name "ar", right
                // to left, enabled.
                LanguageInfo* language = FindLanguageMutable(code);
                if (!language) {
                    _languages.push_back({code, code, Bidi::IsRightToLeftLanguage(code), true});
                    // Taken after push_back, because growing the vector may move its elements.
                    // Pointers from FindLanguage go stale for the same reason.
                    language = &_languages.back();
                }
                if (auto name = entry.find("name"); name != entry.end()) {
                    if (name->is_string()) language->name = name->get<std::string>();
                    else Log::Error(at + ": \"name\" must be a string");
                }
                if (auto rtl = entry.find("rightToLeft"); rtl != entry.end()) {
                    if (rtl->is_boolean()) language->rightToLeft = rtl->get<bool>();
                    else Log::Error(at + ": \"rightToLeft\" must be true or false");
                }
                if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
                    if (enabled->is_boolean()) language->enabled = enabled->get<bool>();
                    else Log::Error(at + ": \"enabled\" must be true or false");
                }
            }
        }
    }

    if (auto it = root.find("terms"); it != root.end()) {
        if (!it->is_object()) {
            Log::Error(where + ": \"terms\" must be an object of term -> {language: text}");
        } else {
            // A set, so a code used by hundreds of terms is warned about once per file. Its texts
            // are stored all the same.
            std::set<std::string> undeclared;
            for (auto term = it->begin(); term != it->end(); ++term) {
                if (!term.value().is_object()) {
                    Log::Error(where + ": term " + Quoted(term.key()) + " must be an object of language -> text");
                    continue;
                }
                // Creates the term even if no text follows, so HasTerm can be true while
                // TryTranslate finds nothing.
                auto& translations = _terms[term.key()];
                for (auto tr = term.value().begin(); tr != term.value().end(); ++tr) {
                    // null marks a translation not written yet.
                    if (tr.value().is_null()) continue;
                    if (!tr.value().is_string()) {
                        Log::Error(where + ": term " + Quoted(term.key()) + " in " + Quoted(tr.key()) +
                                   " must be a string");
                        continue;
                    }
                    translations[tr.key()] = tr.value().get<std::string>();
                    if (!FindLanguage(tr.key())) undeclared.insert(tr.key());
                }
            }
            for (const auto& code : undeclared)
                Log::Warning(where + ": terms are given in " + Quoted(code) + ", which no \"languages\" entry declares");
        }
    }

    // Needed after each merge, as an entry may have just disabled the current language or declared
    // the first one.
    ChooseDefaultLanguage();
    return true;
}

void LocalizationManager::Clear() {
    _languages.clear();
    _terms.clear();
    _currentLanguage.clear();
}

// Keeps the current language while it is declared and enabled, else takes the first enabled one in
// declaration order. With "en" disabled, then "de" and "ar", the choice is "de"; with none enabled
// the code becomes empty.
void LocalizationManager::ChooseDefaultLanguage() {
    const LanguageInfo* current = FindLanguage(_currentLanguage);
    if (current && current->enabled) return;
    const auto first = std::find_if(_languages.begin(), _languages.end(), [](const LanguageInfo& l) { return l.enabled; });
    _currentLanguage = first != _languages.end() ? first->code : std::string();
}

bool LocalizationManager::SetCurrentLanguage(std::string_view code) {
    const LanguageInfo* language = FindLanguage(code);
    if (!language) {
        Log::Warning("Localization: unknown language " + Quoted(code) + "; the language stays " +
                     Quoted(_currentLanguage));
        return false;
    }
    if (!language->enabled) {
        Log::Warning("Localization: language " + Quoted(code) + " is not enabled; the language stays " +
                     Quoted(_currentLanguage));
        return false;
    }
    if (_currentLanguage == code) return true;
    // Set before the listeners run, so they already read the new language when they refresh their
    // texts.
    _currentLanguage = std::string(code);
    _languageChanged.Invoke();
    return true;
}

std::vector<std::string> LocalizationManager::EnabledLanguages() const {
    std::vector<std::string> codes;
    for (const auto& language : _languages)
        if (language.enabled) codes.push_back(language.code);
    return codes;
}

// The code must match exactly, case included: "AR" does not find "ar". The pointer leads into the
// language list and holds until that list grows or is cleared.
const LanguageInfo* LocalizationManager::FindLanguage(std::string_view code) const {
    const auto it = std::find_if(_languages.begin(), _languages.end(), [&](const LanguageInfo& l) { return l.code == code; });
    return it != _languages.end() ? &*it : nullptr;
}

LanguageInfo* LocalizationManager::FindLanguageMutable(std::string_view code) {
    // Reuses the const search; casting const away is allowed because this object is not const
    // here.
    return const_cast<LanguageInfo*>(std::as_const(*this).FindLanguage(code));
}

bool LocalizationManager::HasTerm(std::string_view term) const { return _terms.find(term) != _terms.end(); }

std::vector<std::string> LocalizationManager::Terms() const {
    std::vector<std::string> keys;
    keys.reserve(_terms.size());
    for (const auto& [key, translations] : _terms) keys.push_back(key);
    return keys;
}

// Does not ask whether the language is declared or enabled, so texts of a disabled language can
// still be read. A missing term and a missing translation look alike here; HasTerm tells them
// apart.
std::optional<std::string> LocalizationManager::TryTranslate(std::string_view term,
                                                             std::optional<std::string> languageCode) const {
    const auto it = _terms.find(term);
    if (it == _terms.end()) return {};
    const std::string& code = languageCode ? *languageCode : _currentLanguage;
    const auto tr = it->second.find(code);
    if (tr == it->second.end()) return {};
    return tr->second;
}

bool LocalizationManager::IsRightToLeft(std::string_view languageCode) const {
    // The declaration wins over the code: "ar" declared with rightToLeft false is treated as left
    // to right.
    if (const LanguageInfo* language = FindLanguage(languageCode)) return language->rightToLeft;
    return Bidi::IsRightToLeftLanguage(languageCode);
}

// Meant for finished text. The result is in visual order, so inserting more text or passing it
// through again would misplace characters.
std::string LocalizationManager::FixForDisplay(std::string_view text) const {
    if (!IsCurrentRightToLeft()) return std::string(text);
    return Bidi::FixRightToLeft(text, true);
}

DelegateToken LocalizationManager::AddLanguageChangedListener(std::function<void()> listener) {
    const DelegateToken token = NewDelegateToken();
    _languageChanged.Add(Delegate<void()>(token, std::move(listener)));
    return token;
}

bool LocalizationManager::RemoveLanguageChangedListener(DelegateToken token) {
    // The token alone identifies the entry to drop, so an empty function stands in for the
    // listener.
    return _languageChanged.Remove(Delegate<void()>(token, [] {}));
}

} // namespace Engine

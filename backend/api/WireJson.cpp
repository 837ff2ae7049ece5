/*
 * Finds JSON fields by name regardless of ASCII case and renames them to the declared spelling.
 */
#include "backend/api/WireJson.h"

namespace Brasswick::Core::Halvix::Common::WireJson::Detail {

namespace {

// Independent of the locale; bytes outside A to Z pass unchanged, so accented letters must match
// exactly.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

Engine::Json::Value* FindField(Engine::Json::Value& object, const char* name) {
    auto exact = object.find(name);
    if (exact != object.end()) return &*exact;
    std::string found;
    bool any = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), name)) {
            // Copies the key, because erasing the entry below would invalidate a reference to it.
            // The first match wins; other spellings stay as unknown keys.
            found = it.key();
            any = true;
            break;
        }
    }
    if (!any) return nullptr;
    Engine::Json::Value value = std::move(object[found]);
    object.erase(found);
    object[name] = std::move(value);
    return &object[name];
}

} // namespace Brasswick::Core::Halvix::Common::WireJson::Detail

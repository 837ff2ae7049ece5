/*
 * Turns a font name into a file path and keeps the answer, so the disk is searched once per name
 * until the cache is emptied. Resolve asks Find, which tries the registered file, then the data
 * folder, then the system file for the default name; a miss borrows the default's answer. Exists
 * also goes through Find but neither reads nor fills the cache. Register and Clear empty the
 * cache, which ends the life of the references Resolve handed out.
 */
#include "engine/text/FontRegistry.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <map>

namespace Engine {
namespace {

namespace fs = std::filesystem;

struct RegistryState {
    std::map<std::string, std::string, std::less<>> registered;
    std::map<std::string, FontFile, std::less<>> resolved;
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

bool IsFile(const fs::path& path) {
    // With the error code overload a missing or unreadable path counts as no file instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// "X.ttf" -> "X-Bold.ttf" beside it, when that file exists.
std::string BoldBeside(const std::string& path) {
    // Without this an empty path would become the relative name "-Bold" and be looked up in the
    // working directory.
    if (path.empty()) return {};
    fs::path bold = fs::path(path);
    bold.replace_filename(bold.stem().string() + "-Bold" + bold.extension().string());
    return IsFile(bold) ? bold.string() : std::string{};
}

// The file for a name without falling back; empty when there is none.
std::string Find(std::string_view name) {
    auto& s = State();
    // A registered file that has since been deleted falls through to the sources below.
    if (auto it = s.registered.find(name); it != s.registered.end() && IsFile(it->second)) return it->second;
    // A data folder copy wins over the system file, so the game can ship its own default.
    if (const auto file = Resources::Resolve(std::string(name) + ".ttf")) return file->string();
    if (name == FontRegistry::DefaultName && IsFile(fs::path(FontRegistry::SystemDefaultFile)))
        return std::string(FontRegistry::SystemDefaultFile);
    return {};
}

} // namespace

const FontFile& FontRegistry::Resolve(std::string_view name) {
    if (name.empty()) name = DefaultName;
    auto& s = State();
    if (auto it = s.resolved.find(name); it != s.resolved.end()) return it->second;
    FontFile font{std::string(name), Find(name), {}, false};
    if (font.path.empty()) {
        if (name == DefaultName) {
            Log::Error("Font \"" + font.name + "\" not found (install fonts-dejavu-core or put " + font.name +
                       ".ttf in the data folder's Resources): text is not drawn");
        } else {
            // Recurses one level at most, since the default name takes the branch above. The log
            // comes before the copy because the copy overwrites font.name.
            const FontFile& fallback = Resolve(DefaultName);
            Log::Error("Font \"" + font.name + "\" not found; using " + std::string(DefaultName) + " instead");
            font = fallback;
            font.fellBack = true;
        }
    }
    if (font.boldPath.empty() && !font.fellBack) font.boldPath = BoldBeside(font.path);
    // Stored under the name asked for, fallback or not, so a missing font is logged once.
    return s.resolved.emplace(std::string(name), std::move(font)).first->second;
}

bool FontRegistry::Exists(std::string_view name) { return !Find(name.empty() ? DefaultName : name).empty(); }

bool FontRegistry::Register(std::string_view name, const std::string& file) {
    if (name.empty()) {
        Log::Error("FontRegistry.Register: a font needs a name");
        return false;
    }
    if (!IsFile(fs::path(file))) {
        Log::Error("FontRegistry.Register: font \"" + std::string(name) + "\": no file " + file);
        return false;
    }
    auto& s = State();
    s.registered[std::string(name)] = file;
    // Answers that fell back to (or came from) something else are looked up again.
    s.resolved.clear();
    return true;
}

void FontRegistry::Clear() {
    State().registered.clear();
    State().resolved.clear();
}

} // namespace Engine

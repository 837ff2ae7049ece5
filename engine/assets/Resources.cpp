/*
 * Turns resource paths into files below the resources folder and reads them as text or parsed
 * JSON. Requests pass through NormalizePath, which works on the string alone, then Resolve, which
 * tries the extensions and checks where links really lead. ReadText adds the size limit and
 * logging, and LoadJsonShared puts a mutex-guarded cache of parsed values on top. Plain text is
 * not cached.
 */
#include "engine/assets/Resources.h"

#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <system_error>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Maps a resolved file's path to its parsed value. `mutex` guards every access to `values`;
// callers share ownership of a value, so clearing the map never invalidates one they still hold.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Json::Value>> values;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

void LogRejected(std::string_view path) {
    Log::Error("Resources: rejected path " + Quoted(path) +
               ": resource paths are relative to Resources/ and may not contain '..'");
}

// A link (the file's own or a folder's on its way) may point anywhere: only
// files whose real place is below the resources folder are served.
bool InsideResources(const fs::path& file) {
    std::error_code ec;
    // Both sides are made canonical so that links are followed before the comparison. With root
    // /d/Resources, /d/Resources/Config/A.json becomes Config/A.json and passes, while
    // /d/Other/A.json becomes ../Other/A.json and is refused. A path that cannot be resolved
    // counts as outside.
    const fs::path root = fs::canonical(Resources::Folder(), ec);
    if (ec) return false;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    const fs::path relative = real.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

void LogOutsideLink(const fs::path& file) {
    std::error_code ec;
    const fs::path real = fs::canonical(file, ec);
    Log::Error("Resources: refused " + file.string() + ": it is a link to " + (ec ? std::string("?") : real.string()) +
               ", outside " + Resources::Folder().string());
}

// `file` may be null and is written only on success. It reports which file was actually read,
// which LoadJsonShared needs for its cache key.
std::optional<std::string> ReadText(std::string_view path, fs::path* file) {
    const auto normal = Resources::NormalizePath(path);
    if (!normal) {
        LogRejected(path);
        return {};
    }
    const auto resolved = Resources::Resolve(*normal);
    if (!resolved) {
        Log::Warning("Resources: no resource " + Quoted(*normal) + " in " + Resources::Folder().string());
        return {};
    }
    std::string error;
    auto text = Files::ReadAllText(*resolved, &error, Resources::MaxTextBytes);
    if (!text) {
        Log::Error("Resources: cannot read " + resolved->string() + ": " + error);
        return {};
    }
    if (file) *file = *resolved;
    return std::string(Utf8::StripBom(*text));
}

} // namespace

fs::path Resources::DataRoot() { return Paths::DataRoot(); }

void Resources::SetRoot(const fs::path& dataRoot) {
    Paths::SetDataRoot(dataRoot);
    // Entries are keyed by file, so those of the old root would not be mistaken for new ones;
    // clearing drops the cache's hold on them.
    ClearCache();
}

fs::path Resources::Folder() { return DataRoot() / "Resources"; }

std::optional<std::string> Resources::NormalizePath(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return {};
    std::string unified(path);
    // Runs before the leading slash test, so a path starting with a backslash is refused as
    // absolute too.
    std::replace(unified.begin(), unified.end(), '\\', '/');
    if (unified[0] == '/') return {};
    // "C:/..." would be absolute on Windows data copied over; no resource name holds a colon.
    if (unified.find(':') != std::string::npos) return {};
    std::string out;
    size_t start = 0;
    // `<=` allows one last pass with an empty part when the path ends in a slash. "Config/./UI/"
    // yields the parts Config, ".", UI and an empty one, and comes out as "Config/UI". A path such
    // as "./" leaves nothing and is refused below.
    while (start <= unified.size()) {
        size_t end = unified.find('/', start);
        if (end == std::string::npos) end = unified.size();
        const std::string_view part(unified.data() + start, end - start);
        if (part == "..") return {};
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = end + 1;
    }
    if (out.empty()) return {};
    return out;
}

std::optional<fs::path> Resources::Resolve(std::string_view path) {
    const auto normal = NormalizePath(path);
    if (!normal) return {};
    const fs::path base = Folder() / fs::path(*normal);
    for (const char* extension : {".json", ".txt", ""}) {
        fs::path candidate = base;
        // Appends to the name instead of replacing an extension, so "v1.2" looks for "v1.2.json"
        // and not "v1.json".
        candidate += extension;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (InsideResources(candidate)) return candidate;
        LogOutsideLink(candidate);
        // Gives up here instead of trying the next extension: a refused "A.json" does not fall
        // back to "A.txt".
        return {};
    }
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view path) { return ReadText(path, nullptr); }

// Resolves on each call, even for a cached file, but a hit does not read the contents again. An
// edited file is therefore seen only once its entry has been dropped by ClearCache or
// ReleaseUnused.
std::shared_ptr<const Json::Value> Resources::LoadJsonShared(std::string_view path) {
    const auto normal = NormalizePath(path);
    if (!normal) {
        LogRejected(path);
        return nullptr;
    }
    // Keyed by the file, so a change of data root never answers a stale value.
    const auto resolved = Resolve(*normal);
    auto& cache = TheCache();
    if (resolved) {
        // The lock covers only the lookup and is released before reading and parsing. Two threads
        // that miss together may both parse the file; the later one replaces the entry, and each
        // still returns a valid value.
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.values.find(resolved->string()); it != cache.values.end()) return it->second;
    }
    fs::path file;
    const auto text = ReadText(*normal, &file);
    if (!text) return nullptr;
    auto parsed = Json::ParseLimited(*text, MaxJsonBytes, MaxJsonDepth);
    if (!parsed) {
        Log::Error("Resources: cannot parse " + Quoted(*normal) + " (" + file.string() + "): " + parsed.error);
        return nullptr;
    }
    auto value = std::make_shared<const Json::Value>(std::move(parsed.value));
    std::lock_guard lock(cache.mutex);
    cache.values[file.string()] = value;
    return value;
}

// Hands out a deep copy that the caller may change without touching the cached value.
// LoadJsonShared avoids that cost.
std::optional<Json::Value> Resources::LoadJson(std::string_view path) {
    auto value = LoadJsonShared(path);
    if (!value) return {};
    return *value;
}

std::vector<std::string> Resources::ListAll(std::string_view folder) {
    std::string prefix;
    if (!folder.empty()) {
        const auto normal = NormalizePath(folder);
        if (!normal) {
            LogRejected(folder);
            return {};
        }
        prefix = *normal;
    }
    const fs::path root = Folder();
    const fs::path start = prefix.empty() ? root : root / fs::path(prefix);
    std::vector<std::string> result;
    std::error_code ec;
    if (!fs::is_directory(start, ec)) return result;
    fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        Log::Error("Resources: cannot list " + start.string() + ": " + ec.message());
        return result;
    }
    // Subfolders that are links are not entered, because the iterator is created without the
    // option to follow them. A linked file is checked separately below.
    for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path& p = it->path();
        const std::string name = p.filename().string();
        if (name.empty() || name[0] == '.') {
            // Skipping the entry alone would still let the iterator descend into a hidden folder,
            // so recursion is switched off for it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        if (it->is_symlink(ec) && !InsideResources(p)) continue;
        fs::path relative = p.lexically_relative(root);
        relative.replace_extension();
        result.push_back(relative.generic_string());
    }
    if (ec) Log::Error("Resources: listing " + start.string() + " stopped: " + ec.message());
    // `unique` removes only neighbouring duplicates, so the sort must come first. "Config/A.json"
    // and "Config/A.txt" both become "Config/A" and end up as one entry.
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

bool Resources::Exists(std::string_view path) {
    if (!NormalizePath(path)) {
        LogRejected(path);
        return false;
    }
    return Resolve(path).has_value();
}

void Resources::ClearCache() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.values.clear();
}

std::size_t Resources::ReleaseUnused() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // A count of 1 means the map holds the only reference. Cache hits copy the pointer under this
    // same mutex, so an entry cannot gain a holder from the cache between the test and the erase.
    return std::erase_if(cache.values, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t Resources::CachedCount() {
    auto& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return cache.values.size();
}

} // namespace Engine

#pragma once
// Designer data by resource path: "Config/NetworkConfig" names a file under
// "<data root>/Resources/" without its extension. Paths are relative and
// may not climb out of that folder. Parsed JSON is cached by file.
#include "engine/io/JsonLimits.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Resources {
public:
    static constexpr std::size_t MaxTextBytes = 32u * 1024u * 1024u;
    static constexpr std::size_t MaxJsonBytes = 16u * 1024u * 1024u;
    static constexpr int MaxJsonDepth = 128;

    // The data root is Paths::DataRoot(); SetRoot moves it for the whole engine.
    static std::filesystem::path DataRoot();
    static void SetRoot(const std::filesystem::path& dataRoot);
    // "<data root>/Resources"
    static std::filesystem::path Folder();

    // "a\b//./c" -> "a/b/c". None for "..", absolute paths, NUL bytes and empty paths.
    static std::optional<std::string> NormalizePath(std::string_view path);
    // The file a resource path names: "<path>.json", "<path>.txt", then "<path>" itself.
    // None (with an error logged) when a link takes it outside Folder(); listings skip such links.
    static std::optional<std::filesystem::path> Resolve(std::string_view path);

    // The file's text without a UTF-8 byte order mark. Missing, unreadable,
    // oversized files and rejected paths are logged and answer none.
    static std::optional<std::string> LoadText(std::string_view path);
    // Parsed with size and depth limits; a parse error is logged with the file name.
    static std::optional<Json::Value> LoadJson(std::string_view path);
    // The cached value itself, for callers that only read it.
    static std::shared_ptr<const Json::Value> LoadJsonShared(std::string_view path);

    // Resource paths of every file under the folder and its subfolders, sorted,
    // without extensions ("Config/NetworkConfig"); "" lists everything. Hidden
    // files are skipped, and a name present with several extensions is listed once.
    static std::vector<std::string> ListAll(std::string_view folder = {});
    static bool Exists(std::string_view path);

    static void ClearCache();
    // Drops the cached files no caller holds any more; answers how many (see AssetRelease.h).
    static std::size_t ReleaseUnused();
    static std::size_t CachedCount();
};

} // namespace Engine

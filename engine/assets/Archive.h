#pragma once
// Asset archives: zip files (read and written with libzip) holding named assets and scenes.
//
// Every archive has the entry "archive.json":
//
//     {"name": "levels/Stage",
//      "assets": [{"name": "Tuning", "kind": "data", "entry": "Tuning.json"}],
//      "scenes": ["levels/Stage.scene"]}
//
// Kinds: "data" (a typed data asset, JSON), "template" (an object template, JSON), "sprite"
// (PNG), "audio" (WAV or OGG), "atlas" (a sprite atlas sheet, its texture an entry beside it or
// none), "manifest" (the manifest below). Scene entries are scene files
// in the scene format, named by their path in "scenes". An open archive is one more asset source:
// its entries are read by entry path.
//
// The manifest archive lists every other archive under the asset "AssetBundleManifest":
//
//     {"archives": [{"name": "B", "dependencies": ["C"], "hash": "<32 hex digits>"}]}
//
// dependencies are transitive, dependencies first; the hash is ContentHash128 of the file.
#include "engine/assets/AssetSource.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class ArchiveNames {
public:
    // Why `name` cannot name an archive or an entry, or empty when it can. "/" separates
    // sub-folders; "..", ".", a leading or trailing "/", "\\", NUL, control bytes and empty
    // segments are refused.
    static std::string Problem(std::string_view name);
    static bool IsValid(std::string_view name) { return Problem(name).empty(); }
};

class Archive final : public IAssetSource {
public:
    static constexpr std::size_t MaxEntryBytes = 64u * 1024u * 1024u;
    static constexpr std::size_t MaxEntries = 100000;
    static constexpr const char* IndexEntry = "archive.json";

    struct Asset {
        std::string name;
        std::string kind;
        std::string entry;
    };

    // None with the reason in `error` for a missing file, a broken zip or a bad index.
    static std::shared_ptr<Archive> Open(const std::string& path, std::string* error = nullptr);
    static std::shared_ptr<Archive> FromBytes(std::string_view bytes, std::string label, std::string* error = nullptr);

    const std::string& Name() const { return _name; }
    const std::vector<Asset>& Assets() const { return _assets; }
    const std::vector<std::string>& ScenePaths() const { return _scenes; }
    std::vector<std::string> AssetNames() const;
    const Asset* FindAsset(std::string_view name) const;

    std::optional<std::string> ReadBytes(std::string_view path, std::string* error = nullptr) override;
    bool Exists(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder) override;
    std::string Describe(std::string_view path) const override;

private:
    std::string _name;
    std::string _label;
    std::vector<Asset> _assets;
    std::vector<std::string> _scenes;
    std::map<std::string, std::string, std::less<>> _entries;
};

class ArchiveManifest {
public:
    static constexpr const char* AssetName = "AssetBundleManifest";

    struct Entry {
        std::string name;
        std::vector<std::string> dependencies;
        std::string hash;
    };

    // None with the reason for bad JSON, bad names or hashes, repeated names, dependencies on
    // archives the manifest does not list, or a dependency cycle (ArchiveDependencies): loading
    // an archive of a cycle would wait for itself.
    static std::optional<ArchiveManifest> Parse(std::string_view json, std::string* error = nullptr);
    std::string ToJson() const;

    std::vector<std::string> AllNames() const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    // Empty for unknown names.
    std::vector<std::string> Dependencies(std::string_view name) const;
    std::string Hash(std::string_view name) const;
    const Entry* Find(std::string_view name) const;
    std::vector<Entry>& Entries() { return _entries; }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

// Dependencies between archives, as the packer reads them from its sources and as a manifest
// lists them. Resolve makes every archive's dependencies transitive, dependencies first (in the
// order they are named, depth first), and refuses a dependency on an archive the graph does not
// hold and any cycle, an archive depending on itself included: "B depends on D, which is no
// archive of the list", "dependency cycle: A -> B -> A". Archives are visited in name order, so
// the cycle named is always the same one.
class ArchiveDependencies {
public:
    using Graph = std::map<std::string, std::vector<std::string>>;
    static std::optional<Graph> Resolve(const Graph& direct, std::string* error = nullptr);
};

// Writes a zip whose bytes depend only on the entries: sorted by name, fixed time stamps,
// deflated at a fixed level.
class ArchiveWriter {
public:
    void Add(std::string entry, std::string bytes) { _entries[std::move(entry)] = std::move(bytes); }
    // The zip's bytes, or none with the reason.
    std::optional<std::string> Finish(std::string* error = nullptr) const;

private:
    std::map<std::string, std::string> _entries;
};

} // namespace Engine

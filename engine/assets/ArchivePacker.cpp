/*
 * Packs a tree of source folders into zip archives plus one manifest archive, and reads such a
 * packed folder back. Pack finds the sub-folders with a SourceIndex file, resolves the
 * dependencies between them, builds and writes one archive after another through BuildArchive,
 * then writes the manifest and last deletes archives that dropped out. The old manifest is the
 * record of what to delete, so it must be read before it is replaced. ReadManifest serves both
 * Pack and List. The first failure ends Pack, and archives written up to then are not rolled back.
 */
#include "engine/assets/ArchivePacker.h"

#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "engine/io/Sha256.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace Engine {
namespace {

namespace fs = std::filesystem;

// dependencies holds the names as the source index states them, unresolved. name is the folder's
// path relative to the source root.
struct SourceArchive {
    std::string name;
    fs::path folder;
    std::vector<std::string> dependencies;
};

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Gives "/" as the separator on each platform. Entry and archive names need this, as
// ArchiveNames::Problem refuses a backslash.
std::string Generic(const fs::path& path) { return path.generic_string(); }

std::optional<Json::Value> ReadJsonFile(const fs::path& file, std::string* error) {
    auto text = Files::ReadAllText(file, error, Archive::MaxEntryBytes);
    if (!text) return std::nullopt;
    try {
        return Json::Value::parse(*text);
    } catch (const std::exception& e) {
        SetError(error, Generic(file) + " is not JSON: " + e.what());
        return std::nullopt;
    }
}

// Files of an archive's folder, without the sub-folders that are archives, sorted.
bool CollectFiles(const fs::path& folder, const fs::path& base, std::vector<fs::path>& out, std::string* error) {
    std::error_code ec;
    std::vector<fs::path> children;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
    if (ec) {
        SetError(error, "cannot list " + Generic(folder) + ": " + ec.message());
        return false;
    }
    // A directory iterator has no fixed order. Sorting makes the assets and scenes of the index
    // come out in the same order for the same files.
    std::sort(children.begin(), children.end());
    for (const auto& child : children) {
        if (fs::is_directory(child, ec)) {
            if (fs::exists(child / ArchivePacker::SourceIndex, ec)) continue;
            if (!CollectFiles(child, base, out, error)) return false;
        } else if (fs::is_regular_file(child, ec)) {
            // Only the index at the top belongs to this archive; a deeper folder that holds one
            // was skipped above. BuildArchive writes a new index in its place.
            if (folder == base && child.filename() == ArchivePacker::SourceIndex) continue;
            out.push_back(child.lexically_relative(base));
        }
    }
    return true;
}

// Takes two passes over the files, because a texture may sort before the sheet that names it:
// "Atlas.png" comes before "Sheet.json". A PNG can be classified only when the sheets have been
// read.
std::optional<std::string> BuildArchive(const SourceArchive& source, std::string* error) {
    std::vector<fs::path> files;
    if (!CollectFiles(source.folder, source.folder, files, error)) return std::nullopt;
    ArchiveWriter writer;
    Json::Value assets = Json::Value::array();
    Json::Value scenes = Json::Value::array();
    // The textures atlas sheets name are entries of the archive, not assets of their own.
    std::set<std::string> atlasTextures;
    for (const auto& relative : files) {
        if (relative.extension() != ".json") continue;
        // Errors are passed over in this pass, here and in the parse that does not throw, because
        // the second pass reads and parses the same files again and reports them.
        auto text = Files::ReadAllText(source.folder / relative, nullptr, Archive::MaxEntryBytes);
        if (!text) continue;
        const Json::Value json = Json::Value::parse(*text, nullptr, false);
        if (!json.is_object() || json.contains("type") || !json.contains("sprites") || !json["sprites"].is_array() ||
            !json.contains("texture") || !json["texture"].is_string())
            continue;
        // A texture is named relative to its sheet: "ui/Icons.json" with "../shared/Icons.png"
        // gives "shared/Icons.png", the form the lookup below compares.
        atlasTextures.insert(Generic((relative.parent_path() / json["texture"].get<std::string>()).lexically_normal()));
    }
    for (const auto& relative : files) {
        std::string path = Generic(relative);
        if (std::string problem = ArchiveNames::Problem(path); !problem.empty()) {
            SetError(error, source.name + ": " + problem);
            return std::nullopt;
        }
        std::string extension = relative.extension().string();
        // Lower case lets "Logo.PNG" pass as a PNG. The lambda takes unsigned char because tolower
        // is undefined for negative values other than EOF.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The asset name is the path without its last extension: "ui/Logo.png" becomes "ui/Logo".
        // The entry keeps the full path.
        std::string assetName = Generic(relative.parent_path() / relative.stem());
        if (assetName.rfind("./", 0) == 0) assetName.erase(0, 2);
        auto bytes = Files::ReadAllText(source.folder / relative, error, Archive::MaxEntryBytes);
        if (!bytes) return std::nullopt;
        std::string kind;
        if (extension == ".scene") {
            // A scene is stored and listed under one path: "Intro.scene" becomes
            // "Scenes/Intro.scene" in both places. Archive::FromBytes looks scene paths up among
            // the entries, so the two must agree.
            std::string entry = "Scenes/" + path;
            scenes.push_back(entry);
            writer.Add(entry, std::move(*bytes));
            continue;
        }
        if (extension == ".json") {
            Json::Value json;
            try {
                json = Json::Value::parse(*bytes);
            } catch (const std::exception& e) {
                SetError(error, source.name + "/" + path + " is not JSON: " + e.what());
                return std::nullopt;
            }
            // A typed data asset names its type; an atlas sheet lists its sprites (a template may
            // hold neither key: unknown keys fail there); anything else is a template.
            if (json.is_object() && json.contains("type") && json["type"].is_string())
                kind = "data";
            else if (json.is_object() && json.contains("sprites") && json["sprites"].is_array())
                kind = "atlas";
            else
                kind = "template";
        } else if (extension == ".png") {
            // A sheet "Icons.json" and its texture "Icons.png" would share the asset name "Icons",
            // and Archive::FromBytes refuses a name listed twice. The texture is therefore stored
            // as an entry without an asset.
            if (atlasTextures.contains(Generic(relative.lexically_normal()))) {
                writer.Add(path, std::move(*bytes));
                continue;
            }
            kind = "sprite";
        } else if (extension == ".wav" || extension == ".ogg") {
            kind = "audio";
        } else {
            SetError(error, source.name + "/" + path + ": files of this kind cannot be packed (json, scene, png, wav, ogg)");
            return std::nullopt;
        }
        assets.push_back({{"name", assetName}, {"kind", kind}, {"entry", path}});
        writer.Add(path, std::move(*bytes));
    }
    Json::Value index = {{"name", source.name}, {"assets", assets}, {"scenes", scenes}};
    writer.Add(Archive::IndexEntry, index.dump(2) + "\n");
    return writer.Finish(error);
}

bool WriteFile(const fs::path& file, std::string_view bytes, std::string* error) {
    std::string why;
    if (!Files::WriteAllTextAtomic(file, bytes, &why)) {
        SetError(error, "cannot write " + Generic(file) + ": " + why);
        return false;
    }
    return true;
}

} // namespace

std::optional<ArchiveManifest> ArchivePacker::Pack(const fs::path& sourceRoot, const fs::path& outputFolder,
                                                   std::string* error) {
    std::error_code ec;
    std::map<std::string, SourceArchive> sources;
    // A missing source root is no error: the scan is skipped, the manifest comes out with no
    // archives, and those the previous manifest named are deleted at the end.
    if (fs::exists(sourceRoot, ec)) {
        if (!fs::is_directory(sourceRoot, ec)) {
            SetError(error, Generic(sourceRoot) + " is not a folder");
            return std::nullopt;
        }
        for (fs::recursive_directory_iterator it(sourceRoot, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().filename() != SourceIndex) continue;
            fs::path folder = it->path().parent_path();
            // For the root "src", the file "src/levels/Stage/archive.json" gives the name
            // "levels/Stage". An index in the root itself gives ".", which is refused.
            std::string name = Generic(folder.lexically_relative(sourceRoot));
            if (name == ".") {
                SetError(error, "the source root itself holds an archive.json; archives are its sub-folders");
                return std::nullopt;
            }
            if (std::string problem = ArchiveNames::Problem(name); !problem.empty()) {
                SetError(error, "bad archive folder: " + problem);
                return std::nullopt;
            }
            // An archive of this name would be written to the same file as the manifest archive.
            if (name == ManifestArchive) {
                SetError(error, std::string("the archive name ") + ManifestArchive + " is kept for the manifest");
                return std::nullopt;
            }
            auto json = ReadJsonFile(it->path(), error);
            if (!json) return std::nullopt;
            SourceArchive source{name, folder, {}};
            if (!json->is_object()) {
                SetError(error, Generic(it->path()) + " is not a JSON object");
                return std::nullopt;
            }
            if (json->contains("dependencies")) {
                const auto& list = (*json)["dependencies"];
                if (!list.is_array()) {
                    SetError(error, Generic(it->path()) + ": \"dependencies\" is not a list");
                    return std::nullopt;
                }
                for (const auto& item : list) {
                    if (!item.is_string()) {
                        SetError(error, Generic(it->path()) + ": a dependency is not a text");
                        return std::nullopt;
                    }
                    source.dependencies.push_back(item.get<std::string>());
                }
            }
            sources[name] = std::move(source);
        }
        if (ec) {
            SetError(error, "cannot list " + Generic(sourceRoot) + ": " + ec.message());
            return std::nullopt;
        }
    }

    // Transitive dependencies, dependencies first; an unknown archive or a cycle is refused.
    ArchiveDependencies::Graph direct;
    for (const auto& [name, source] : sources) direct[name] = source.dependencies;
    std::optional<ArchiveDependencies::Graph> resolved = ArchiveDependencies::Resolve(direct, error);
    if (!resolved) return std::nullopt;

    // Archives named by the previous manifest that are gone now are removed after the new
    // manifest is in place.
    std::vector<std::string> previous;
    // Without a readable old manifest, previous stays empty and nothing is deleted. The failure is
    // not reported, since a first pack has no manifest yet.
    if (auto old = ReadManifest(outputFolder)) previous = old->AllNames();

    ArchiveManifest manifest;
    // Runs in name order, as sources is a map, so the order of the manifest does not depend on the
    // file system.
    for (const auto& [name, source] : sources) {
        auto bytes = BuildArchive(source, error);
        if (!bytes) return std::nullopt;
        if (!WriteFile(outputFolder / name, *bytes, error)) return std::nullopt;
        // The hash is taken from the same bytes that were handed to WriteFile. The dependencies
        // are the resolved list, not the direct one of the source index.
        manifest.Entries().push_back({name, (*resolved)[name], ContentHash128(*bytes)});
    }
    // The manifest gets the same form as the other archives, an index and one asset, so that
    // ReadManifest can load it through Archive::Open.
    ArchiveWriter writer;
    std::string manifestEntry = std::string(ArchiveManifest::AssetName) + ".json";
    writer.Add(manifestEntry, manifest.ToJson());
    Json::Value index = {{"name", ManifestArchive},
                         {"assets", Json::Value::array({{{"name", ArchiveManifest::AssetName},
                                                         {"kind", "manifest"},
                                                         {"entry", manifestEntry}}})},
                         {"scenes", Json::Value::array()}};
    writer.Add(Archive::IndexEntry, index.dump(2) + "\n");
    auto manifestBytes = writer.Finish(error);
    if (!manifestBytes || !WriteFile(outputFolder / ManifestArchive, *manifestBytes, error)) return std::nullopt;
    // ArchiveManifest::Parse has put each old name through ArchiveNames::Problem, so none starts
    // with "/" or holds a ".." segment that would lead out of outputFolder.
    for (const auto& name : previous)
        if (!manifest.Contains(name)) Files::Delete(outputFolder / name);
    return manifest;
}

std::optional<ArchiveManifest> ArchivePacker::ReadManifest(const fs::path& packedFolder, std::string* error) {
    auto archive = Archive::Open(Generic(packedFolder / ManifestArchive), error);
    if (!archive) return std::nullopt;
    // asset points into archive, so archive must stay alive until the entry has been read.
    const Archive::Asset* asset = archive->FindAsset(ArchiveManifest::AssetName);
    if (!asset) {
        SetError(error, std::string("the manifest archive has no ") + ArchiveManifest::AssetName);
        return std::nullopt;
    }
    auto text = archive->ReadBytes(asset->entry, error);
    if (!text) return std::nullopt;
    return ArchiveManifest::Parse(*text, error);
}

std::optional<std::string> ArchivePacker::List(const fs::path& packedFolder, std::string* error) {
    auto manifest = ReadManifest(packedFolder, error);
    if (!manifest) return std::nullopt;
    std::ostringstream out;
    out << "Manifest " << ManifestArchive << ": " << manifest->Entries().size() << " archives\n";
    for (const auto& entry : manifest->Entries()) {
        out << entry.name << "  " << entry.hash;
        if (!entry.dependencies.empty()) {
            out << "  needs";
            for (const auto& dependency : entry.dependencies) out << " " << dependency;
        }
        out << "\n";
        // An archive that cannot be opened gets an "(unreadable: ...)" line with this reason and
        // the listing goes on; only a manifest that cannot be read makes List return none.
        std::string why;
        auto archive = Archive::Open(Generic(packedFolder / entry.name), &why);
        if (!archive) {
            out << "  (unreadable: " << why << ")\n";
            continue;
        }
        for (const auto& asset : archive->Assets()) out << "  " << asset.kind << " " << asset.name << "\n";
        for (const auto& scene : archive->ScenePaths()) out << "  scene " << scene << "\n";
    }
    return out.str();
}

} // namespace Engine

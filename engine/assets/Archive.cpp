/*
 * Loads zip archives fully into memory, checks their index, parses and writes the manifest, works
 * out transitive dependencies and builds new zips. Loading runs from Open to FromBytes, which
 * copies the file entries into _entries, closes the zip and then fills _name, _assets and _scenes
 * from the index; later lookups read just those members. ArchiveManifest::Parse checks its list
 * with ArchiveNames::Problem and ArchiveDependencies::Resolve. ArchiveWriter::Finish turns the
 * entries collected by Add into zip bytes. Failures come back as an empty result, with the reason
 * in error when the caller passed one.
 */
#include "engine/assets/Archive.h"

#include "engine/io/JsonLimits.h"
#include "engine/io/Sha256.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

namespace Engine {
namespace {

// Fixed time stamp of every written entry (2020-01-01 00:00:00 UTC; zip stores local DOS time,
// so the stamp is set through UTC-free arithmetic by libzip and is the same everywhere).
constexpr time_t FixedEntryTime = 1577836800;

std::string ZipErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? std::string(text) : std::string("unknown zip error");
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::optional<Json::Value> ParseJson(std::string_view text, std::string* error) {
    try {
        return Json::Value::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return std::nullopt;
    }
}

// FromBytes refuses an index with a kind outside this list, so a kind that BuildArchive starts to
// write must be added here too. Scenes have no kind, as the index lists them apart.
bool IsKnownKind(std::string_view kind) {
    return kind == "data" || kind == "template" || kind == "sprite" || kind == "audio" || kind == "manifest" ||
           kind == "atlas";
}

} // namespace

std::string ArchiveNames::Problem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "the name \"" + std::string(name) + "\" starts with \"/\"";
    for (char c : name) {
        if (c == '\0') return "the name holds a NUL byte";
        if (c == '\\') return "the name \"" + std::string(name) + "\" holds \"\\\"";
        // The cast matters where char is signed: the bytes of non-ASCII UTF-8 letters are then
        // negative and would count as less than 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "the name holds a control character";
    }
    std::size_t start = 0;
    while (true) {
        // For "a/" the first round takes "a" and moves start to 2, the length of the name;
        // substr(2) is then empty, so the trailing slash is refused as an empty segment. "a//b"
        // fails the same way in its second round.
        std::size_t slash = name.find('/', start);
        std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        if (segment.empty()) return "the name \"" + std::string(name) + "\" has an empty segment";
        if (segment == "..") return "the name \"" + std::string(name) + "\" holds \"..\"";
        if (segment == ".") return "the name \"" + std::string(name) + "\" holds \".\"";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

std::shared_ptr<Archive> Archive::Open(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "cannot open " + path);
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (!in.good() && !in.eof()) {
        SetError(error, "cannot read " + path);
        return nullptr;
    }
    return FromBytes(buffer.str(), path, error);
}

std::shared_ptr<Archive> Archive::FromBytes(std::string_view bytes, std::string label, std::string* error) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The 0 tells libzip not to take over the bytes. It reads them in place, so they must stay
    // valid until zip_discard below; by then the archive holds its own copies.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
    if (!source) {
        SetError(error, label + ": " + ZipErrorText(&zerror));
        zip_error_fini(&zerror);
        return nullptr;
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
    if (!zip) {
        SetError(error, label + " is not a readable archive: " + ZipErrorText(&zerror));
        // libzip takes over the source only when opening succeeds, so here it still has to be
        // freed.
        zip_source_free(source);
        zip_error_fini(&zerror);
        return nullptr;
    }
    zip_error_fini(&zerror);

    auto archive = std::shared_ptr<Archive>(new Archive());
    archive->_label = label;
    // Errors in the loop are collected here and end it, instead of returning at once, so that each
    // way out passes the zip_discard that releases the zip and its source.
    std::string failure;
    zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0 || static_cast<std::size_t>(count) > MaxEntries) failure = "too many entries";
    for (zip_int64_t i = 0; failure.empty() && i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            failure = "an entry cannot be read";
            break;
        }
        std::string name = stat.name;
        // This must come before ArchiveNames::Problem, which would refuse "levels/" for its empty
        // last segment.
        if (!name.empty() && name.back() == '/') continue; // a folder entry
        if (std::string problem = ArchiveNames::Problem(name); !problem.empty()) {
            failure = "bad entry name: " + problem;
            break;
        }
        // Tested before the buffer is allocated, as the size is a figure from the zip itself. The
        // limit is 64 * 1024 * 1024 = 67108864 bytes, and an entry of just that size passes.
        if (stat.size > MaxEntryBytes) {
            failure = "the entry " + name + " is larger than " + std::to_string(MaxEntryBytes) + " bytes";
            break;
        }
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file) {
            failure = "the entry " + name + " cannot be opened: " + zip_strerror(zip);
            break;
        }
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        // An empty entry is not read at all and counts as 0 bytes. Otherwise the count must equal
        // the stated size; an error gives a negative number and a short entry a smaller one, and
        // both are reported as damaged.
        zip_int64_t read = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
        zip_fclose(file);
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
            failure = "the entry " + name + " is damaged";
            break;
        }
        archive->_entries[name] = std::move(data);
    }
    zip_discard(zip);
    if (!failure.empty()) {
        SetError(error, label + ": " + failure);
        return nullptr;
    }

    auto index = archive->_entries.find(std::string_view(IndexEntry));
    if (index == archive->_entries.end()) {
        SetError(error, label + " has no " + IndexEntry);
        return nullptr;
    }
    std::string parseError;
    auto json = ParseJson(index->second, &parseError);
    if (!json || !json->is_object()) {
        SetError(error, label + ": " + IndexEntry + " is not a JSON object" +
                            (parseError.empty() ? "" : " (" + parseError + ")"));
        return nullptr;
    }
    auto fail = [&](const std::string& why) {
        SetError(error, label + ": " + IndexEntry + ": " + why);
        return nullptr;
    };
    if (!json->contains("name") || !(*json)["name"].is_string()) return fail("\"name\" is missing");
    archive->_name = (*json)["name"].get<std::string>();
    if (std::string problem = ArchiveNames::Problem(archive->_name); !problem.empty()) return fail(problem);
    std::set<std::string, std::less<>> seen;
    if (json->contains("assets")) {
        const auto& assets = (*json)["assets"];
        if (!assets.is_array()) return fail("\"assets\" is not a list");
        for (const auto& item : assets) {
            if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("kind") ||
                !item["kind"].is_string() || !item.contains("entry") || !item["entry"].is_string())
                return fail("an asset needs the texts name, kind and entry");
            Asset asset{item["name"].get<std::string>(), item["kind"].get<std::string>(),
                        item["entry"].get<std::string>()};
            if (asset.name.empty()) return fail("an asset has an empty name");
            if (!IsKnownKind(asset.kind)) return fail("the asset " + asset.name + " has the unknown kind " + asset.kind);
            // Assets and scenes must both name loaded entries, so a caller can hand an asset's
            // entry or a scene path to ReadBytes and find it.
            if (!archive->_entries.count(asset.entry))
                return fail("the asset " + asset.name + " names the missing entry " + asset.entry);
            if (!seen.insert(asset.name).second) return fail("the asset " + asset.name + " is listed twice");
            archive->_assets.push_back(std::move(asset));
        }
    }
    if (json->contains("scenes")) {
        const auto& scenes = (*json)["scenes"];
        if (!scenes.is_array()) return fail("\"scenes\" is not a list");
        for (const auto& item : scenes) {
            if (!item.is_string()) return fail("a scene path is not a text");
            std::string path = item.get<std::string>();
            if (!archive->_entries.count(path)) return fail("the scene " + path + " has no entry");
            archive->_scenes.push_back(std::move(path));
        }
    }
    return archive;
}

std::vector<std::string> Archive::AssetNames() const {
    std::vector<std::string> names;
    names.reserve(_assets.size());
    for (const auto& asset : _assets) names.push_back(asset.name);
    return names;
}

// The pointer goes into _assets, so a caller must keep the Archive alive while using it. FromBytes
// refuses repeated names, so the first match is the only one.
const Archive::Asset* Archive::FindAsset(std::string_view name) const {
    for (const auto& asset : _assets)
        if (asset.name == name) return &asset;
    return nullptr;
}

std::optional<std::string> Archive::ReadBytes(std::string_view path, std::string* error) {
    auto it = _entries.find(path);
    if (it == _entries.end()) {
        SetError(error, Describe(path) + " does not exist");
        return std::nullopt;
    }
    return it->second;
}

bool Archive::Exists(std::string_view path) { return _entries.find(path) != _entries.end(); }

std::vector<std::string> Archive::List(std::string_view folder) {
    std::string prefix(folder);
    // The added slash keeps "levels" from matching "levels2/A.json". An empty folder stays empty
    // and matches each entry. Entries of deeper sub-folders are included as well.
    if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
    std::vector<std::string> out;
    for (const auto& [name, bytes] : _entries) {
        if (name == IndexEntry || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string path = name;
        auto slash = path.rfind('/');
        auto dot = path.rfind('.');
        // A dot counts as an extension only behind the last slash: "ui/Logo.png" becomes
        // "ui/Logo", while "v1.2/Logo" stays whole.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
        out.push_back(std::move(path));
    }
    // Cutting extensions can break the map's order: "a-b.png" sorts before "a.png", but "a" before
    // "a-b". unique drops only equal neighbours, so the sort must come first; "a.json" and "a.png"
    // then give one "a".
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string Archive::Describe(std::string_view path) const {
    return "archive " + (_name.empty() ? _label : _name) + " entry " + std::string(path);
}

std::optional<ArchiveManifest> ArchiveManifest::Parse(std::string_view text, std::string* error) {
    std::string parseError;
    auto json = ParseJson(text, &parseError);
    if (!json || !json->is_object() || !json->contains("archives") || !(*json)["archives"].is_array()) {
        SetError(error, "the manifest is not an object with a list \"archives\"" +
                            (parseError.empty() ? std::string() : " (" + parseError + ")"));
        return std::nullopt;
    }
    ArchiveManifest manifest;
    std::set<std::string, std::less<>> names;
    for (const auto& item : (*json)["archives"]) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string() || !item.contains("hash") ||
            !item["hash"].is_string()) {
            SetError(error, "a manifest entry needs the texts name and hash");
            return std::nullopt;
        }
        Entry entry;
        entry.name = item["name"].get<std::string>();
        entry.hash = item["hash"].get<std::string>();
        if (std::string problem = ArchiveNames::Problem(entry.name); !problem.empty()) {
            SetError(error, "bad archive name in the manifest: " + problem);
            return std::nullopt;
        }
        if (!IsContentHash128(entry.hash)) {
            SetError(error, "the manifest's hash of " + entry.name + " is not 32 hex digits");
            return std::nullopt;
        }
        // Must be refused before the graph is built, where a second entry of the same name would
        // overwrite the first.
        if (!names.insert(entry.name).second) {
            SetError(error, "the manifest lists " + entry.name + " twice");
            return std::nullopt;
        }
        if (item.contains("dependencies")) {
            if (!item["dependencies"].is_array()) {
                SetError(error, "the dependencies of " + entry.name + " are not a list");
                return std::nullopt;
            }
            for (const auto& dependency : item["dependencies"]) {
                if (!dependency.is_string()) {
                    SetError(error, "a dependency of " + entry.name + " is not a text");
                    return std::nullopt;
                }
                entry.dependencies.push_back(dependency.get<std::string>());
            }
        }
        manifest._entries.push_back(std::move(entry));
    }
    ArchiveDependencies::Graph graph;
    for (const auto& entry : manifest._entries) graph[entry.name] = entry.dependencies;
    std::string why;
    // Resolve serves as a check here and its result is dropped: the entries keep their
    // dependencies as the text lists them.
    if (!ArchiveDependencies::Resolve(graph, &why)) {
        SetError(error, "the manifest's dependencies: " + why);
        return std::nullopt;
    }
    return manifest;
}

// Walks depth first; path holds the archives being worked on, resolved the finished ones. With A:
// [B, C], B: [D], C: [D] and D: [], both B and C give [D]. A takes D and B from its first
// dependency, skips the second D and adds C, which makes [D, B, C].
std::optional<ArchiveDependencies::Graph> ArchiveDependencies::Resolve(const Graph& direct, std::string* error) {
    Graph resolved;
    std::vector<std::string> path;
    std::function<bool(const std::string&)> resolve = [&](const std::string& name) -> bool {
        if (resolved.count(name)) return true;
        // A name still on path has been reached from itself. The text starts at its place there:
        // with path X, A, B and the name A it reads "A -> B -> A", without X.
        if (auto on = std::find(path.begin(), path.end(), name); on != path.end()) {
            std::string cycle;
            for (; on != path.end(); ++on) cycle += *on + " -> ";
            SetError(error, "dependency cycle: " + cycle + name);
            return false;
        }
        path.push_back(name);
        std::vector<std::string> order;
        auto add = [&](const std::string& item) {
            if (std::find(order.begin(), order.end(), item) == order.end()) order.push_back(item);
        };
        for (const auto& dependency : direct.at(name)) {
            // Tested before the nested call, because direct.at throws for a name the graph does
            // not hold.
            if (!direct.count(dependency)) {
                SetError(error, name + " depends on " + dependency + ", which is no archive of the list");
                return false;
            }
            if (!resolve(dependency)) return false;
            // What a dependency needs goes in before the dependency itself; this puts each archive
            // behind everything it relies on.
            for (const auto& inner : resolved[dependency]) add(inner);
            add(dependency);
        }
        path.pop_back();
        resolved[name] = std::move(order);
        return true;
    };
    for (const auto& [name, dependencies] : direct)
        if (!resolve(name)) return std::nullopt;
    return resolved;
}

std::string ArchiveManifest::ToJson() const {
    Json::Value archives = Json::Value::array();
    for (const auto& entry : _entries)
        archives.push_back({{"name", entry.name}, {"dependencies", entry.dependencies}, {"hash", entry.hash}});
    return Json::Value{{"archives", archives}}.dump(2) + "\n";
}

std::vector<std::string> ArchiveManifest::AllNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _entries) names.push_back(entry.name);
    return names;
}

// The pointer goes into _entries and is invalid once the vector grows, which the non-const Entries
// allows.
const ArchiveManifest::Entry* ArchiveManifest::Find(std::string_view name) const {
    for (const auto& entry : _entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// An unknown name and an archive without dependencies both give an empty list; Contains tells them
// apart.
std::vector<std::string> ArchiveManifest::Dependencies(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->dependencies : std::vector<std::string>();
}

std::string ArchiveManifest::Hash(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->hash : std::string();
}

std::optional<std::string> ArchiveWriter::Finish(std::string* error) const {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!target) {
        SetError(error, ZipErrorText(&zerror));
        zip_error_fini(&zerror);
        return std::nullopt;
    }
    // The zip takes one reference to the target, and zip_close or zip_discard releases it. This
    // second reference keeps the buffer alive so that the finished bytes can be read afterwards.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
    if (!zip) {
        SetError(error, ZipErrorText(&zerror));
        // The zip has not taken its reference when opening fails, so both are released: the one
        // from creation and the one from zip_source_keep.
        zip_source_free(target);
        zip_source_free(target);
        zip_error_fini(&zerror);
        return std::nullopt;
    }
    zip_error_fini(&zerror);
    std::string failure;
    for (const auto& [name, bytes] : _entries) {
        if (std::string problem = ArchiveNames::Problem(name); !problem.empty()) {
            failure = "bad entry name: " + problem;
            break;
        }
        // libzip keeps a pointer to the bytes, without a copy, and reads them in zip_close. The
        // strings in _entries must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        if (!data) {
            failure = zip_strerror(zip);
            break;
        }
        zip_int64_t index = zip_file_add(zip, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A successful zip_file_add takes over the source; after a failure it has to be freed
            // here.
            zip_source_free(data);
            failure = zip_strerror(zip);
            break;
        }
        auto at = static_cast<zip_uint64_t>(index);
        // Set for each entry so that these values do not depend on the machine or the time of
        // writing. The upper 16 bits of the attributes hold the Unix mode: 0100644 is a regular
        // file with the rights rw-r--r--.
        if (zip_set_file_compression(zip, at, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_mtime(zip, at, FixedEntryTime, 0) != 0 ||
            zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            failure = zip_strerror(zip);
            break;
        }
    }
    if (!failure.empty()) {
        zip_discard(zip);
        zip_source_free(target);
        SetError(error, failure);
        return std::nullopt;
    }
    // The entries are compressed and written here, so errors of that work appear only now. A
    // failed zip_close leaves the zip open, hence the zip_discard; the error text is fetched first
    // because it belongs to the zip.
    if (zip_close(zip) != 0) {
        SetError(error, zip_strerror(zip));
        zip_discard(zip);
        zip_source_free(target);
        return std::nullopt;
    }
    std::string out;
    if (zip_source_open(target) != 0) {
        SetError(error, "the written archive cannot be read back");
        zip_source_free(target);
        return std::nullopt;
    }
    char chunk[65536];
    // Keeps the result of the last read: 0 at the end of the data, below 0 on an error. It is
    // tested after the source is freed, so both outcomes release it.
    zip_int64_t n;
    while ((n = zip_source_read(target, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(target);
    zip_source_free(target);
    if (n < 0) {
        SetError(error, "the written archive cannot be read back");
        return std::nullopt;
    }
    return out;
}

} // namespace Engine

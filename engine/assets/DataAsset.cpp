/*
 * Turns JSON resources into typed data assets and keeps one shared instance per file. A class
 * registry maps the "type" text to functions that create an asset and read or write its fields;
 * ReadHeader picks the class and ReadBody fills the new object and lets it check itself.
 * LoadChecked adds the cache and the type check around these two steps, while FromJson uses them
 * alone. Reading one asset may load others, so the cache can change in the middle of a load. A
 * stack of AssetRefScope objects decides which lookup answers a reference by name.
 */
#include "engine/assets/DataAsset.h"

#include "engine/core/Log.h"
#include "engine/core/NamedClassRegistry.h"
#include "engine/assets/Resources.h"

#include <map>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Engine {

namespace {

// Never destroyed: registrations run while libraries load.
NamedClassRegistry<DataAssetClass>& R() {
    static auto* registry = new NamedClassRegistry<DataAssetClass>("DataAsset", "ENGINE_DATA_ASSET_NAMED");
    return *registry;
}

// By resolved file, so moving the data root never answers a stale asset. Never destroyed, like
// the registry: assets may hold templates whose objects must not outlive the engine's statics.
std::unordered_map<std::string, std::shared_ptr<DataAsset>>& Cache() {
    static auto* cache = new std::unordered_map<std::string, std::shared_ptr<DataAsset>>;
    return *cache;
}

// Builds "<source>: <pointer>: <message>", for example "a.json: /type: unknown class"; an empty
// pointer drops the middle part.
std::string Located(std::string_view source, std::string_view pointer, std::string_view message) {
    std::string text(source);
    text += ": ";
    if (!pointer.empty()) {
        text += pointer;
        text += ": ";
    }
    text += message;
    return text;
}

// A null `type` means the header was refused. `fields` points into the parsed JSON, which must
// outlive the header, and is null when the file has no "fields".
struct Header {
    const DataAssetClass* type = nullptr;
    const Json::Value* fields = nullptr;
};

// The "type" and "fields" of an asset file; fills `error` when they are not usable.
Header ReadHeader(const Json::Value& json, std::string_view source, std::string& error) {
    Header header;
    if (!json.is_object()) {
        error = Located(source, "", Json::Detail::Expected("object", json));
        return {};
    }
    // Unknown keys are refused before the class is looked up, so a misspelt "fields" is reported
    // instead of leaving the asset silently at its defaults.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "fields" || Serialized::IsCommentKey(key)) continue;
        error = Located(source, "/" + Serialized::PointerToken(key), "unknown key (a data asset has \"type\" and \"fields\")");
        return {};
    }
    auto type = json.find("type");
    if (type == json.end()) {
        error = Located(source, "", "missing \"type\" (the data asset's class name)");
        return {};
    }
    if (!type->is_string()) {
        error = Located(source, "/type", Json::Detail::Expected("string", *type));
        return {};
    }
    const std::string& name = type->get_ref<const std::string&>();
    header.type = DataAsset::FindClass(name);
    if (header.type == nullptr) {
        error = Located(source, "/type", "unknown data asset class '" + name + "'");
        return {};
    }
    if (auto fields = json.find("fields"); fields != json.end()) header.fields = &*fields;
    return header;
}

// Without "fields" the asset keeps the values it was created with, but CheckLoaded still runs.
// Pointers from both steps are relative to the fields, so "/speed" is reported as "/fields/speed".
bool ReadBody(DataAsset& asset, const Header& header, std::string_view source, std::string& error) {
    Serialized::FieldError fieldError;
    if (header.fields != nullptr) {
        // A data asset has no objects to refer to, even when a template is reading it in.
        Serialized::ReferenceScope noObjects;
        if (!header.type->readFields(asset, *header.fields, header.type->name, fieldError)) {
            error = Located(source, "/fields" + fieldError.pointer, fieldError.message);
            return false;
        }
    }
    if (asset.CheckLoaded(fieldError)) return true;
    error = Located(source, "/fields" + fieldError.pointer, fieldError.message);
    return false;
}

} // namespace

bool DataAsset::AddClass(DataAssetClass entry) { return R().Add(std::move(entry)); }

const DataAssetClass* DataAsset::FindClass(std::string_view name) { return R().Find(name); }

const DataAssetClass* DataAsset::FindClassByType(const std::type_info& type) { return R().FindByType(type); }

// Prefers the registered name, the one asset files use, and falls back to the general type name
// for unregistered types.
std::string DataAsset::TypeName(const std::type_info& type) {
    if (const DataAssetClass* entry = FindClassByType(type)) return entry->name;
    return Serialized::TypeName(type);
}

// Looks up the dynamic type, so a call through the base class still writes the derived fields. An
// unregistered class gives an empty object.
Json::Value DataAsset::FieldsToJson() const {
    const DataAssetClass* entry = FindClassByType(typeid(*this));
    return entry != nullptr ? entry->writeFields(*this) : Json::Value::object();
}

// The predicate accepts everything, so the type passed as `want` never reaches a message.
std::shared_ptr<const DataAsset> DataAsset::LoadAny(std::string_view path) {
    return LoadChecked(
        path, [](const DataAsset&) { return true; }, typeid(DataAsset));
}

// Resolves the path, answers from the cache if it can, and otherwise parses, creates, checks the
// type, caches and reads the fields, in that order. A reference back to the asset during its own
// read therefore finds the cached object with its fields only partly filled.
std::shared_ptr<const DataAsset> DataAsset::LoadChecked(std::string_view path, IsA isA, const std::type_info& want) {
    const auto file = Resources::Resolve(path);
    if (!file) {
        Resources::LoadJsonShared(path); // logs why: a rejected path or no such resource
        return nullptr;
    }
    const std::string source = Serialized::SourceName(path);
    auto notA = [&](const DataAsset& asset) {
        Log::Error(Located(source, "/type", "'" + asset.typeName() + "' is not a kind of " + TypeName(want)));
    };
    auto& cache = Cache();
    const std::string key = file->string();
    if (auto it = cache.find(key); it != cache.end()) {
        // The cached asset may have been loaded as another kind, so it is tested against this
        // caller's type as well.
        if (isA(*it->second)) return it->second;
        notA(*it->second);
        return nullptr;
    }
    const auto json = Resources::LoadJsonShared(path);
    if (!json) return nullptr;
    // A resource's own references name resources, whoever asked for it.
    AssetRefScope resourcesOnly(nullptr);
    std::string error;
    const Header header = ReadHeader(*json, source, error);
    if (header.type == nullptr) {
        Log::Error(error);
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = header.type->create();
    asset->_path = Resources::NormalizePath(path).value_or(std::string(path));
    asset->_source = source;
    asset->_typeName = header.type->name;
    // Tested on a fresh instance before its fields are read. An asset of the wrong kind is not
    // cached, and a later load asking for the right kind starts anew.
    if (!isA(*asset)) {
        notA(*asset);
        return nullptr;
    }
    // Cached before its fields are read, so an asset may refer to itself.
    cache[key] = asset;
    if (!ReadBody(*asset, header, source, error)) {
        // Erased by key because reading the fields may have added assets and rehashed the map,
        // which would invalidate a saved iterator.
        cache.erase(key);
        Log::Error(error);
        return nullptr;
    }
    return asset;
}

// Judges a file by its "type" alone, using a throwaway instance for the test. The fields are not
// read, so a listed path can still fail to load.
std::vector<std::string> DataAsset::CandidatesFor(std::string_view folder, IsA isA) {
    std::vector<std::string> out;
    for (const std::string& path : Resources::ListAll(folder)) {
        const auto file = Resources::Resolve(path);
        if (!file || file->extension() != ".json") continue;
        const auto json = Resources::LoadJsonShared(path);
        if (!json || !json->is_object()) continue;
        auto type = json->find("type");
        if (type == json->end() || !type->is_string()) continue; // not a data asset
        const DataAssetClass* entry = FindClass(type->get_ref<const std::string&>());
        if (entry == nullptr) {
            Log::Error(Located(Serialized::SourceName(path), "/type",
                               "unknown data asset class '" + type->get<std::string>() + "'"));
            continue;
        }
        if (isA(*entry->create())) out.push_back(path);
    }
    return out;
}

// Neither caches the asset nor sets its path. It opens no AssetRefScope either, so the one the
// caller has open stays the innermost.
std::shared_ptr<DataAsset> DataAsset::FromJson(const Json::Value& json, std::string_view sourceName) {
    std::string error;
    const Header header = ReadHeader(json, sourceName, error);
    if (header.type == nullptr) {
        Log::Error(error);
        return nullptr;
    }
    std::shared_ptr<DataAsset> asset = header.type->create();
    asset->_source = std::string(sourceName);
    asset->_typeName = header.type->name;
    if (!ReadBody(*asset, header, sourceName, error)) {
        Log::Error(error);
        return nullptr;
    }
    return asset;
}

// References are released in every cached asset of a registered class, including those still held
// elsewhere.
void DataAsset::ClearCache() {
    auto& cache = Cache();
    // Assets may refer to themselves or each other: let go of those handles so the cycles end.
    for (auto& [key, asset] : cache)
        if (const DataAssetClass* entry = FindClassByType(typeid(*asset))) entry->releaseAssets(*asset);
    cache.clear();
}

std::size_t DataAsset::ReleaseUnused() {
    auto& cache = Cache();
    std::vector<std::shared_ptr<DataAsset>> unused;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means only the cache holds the asset. One that refers to itself counts at
        // least 2 and stays until ClearCache breaks the cycle.
        if (it->second.use_count() == 1) {
            unused.push_back(std::move(it->second));
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    const std::size_t released = unused.size();
    // Destroyed after the walk, so destructors cannot disturb the iteration. If A alone holds B, B
    // still counted 2 during the walk and goes in the next sweep.
    unused.clear();
    return released;
}

std::size_t DataAsset::CachedCount() { return Cache().size(); }

namespace {
std::vector<AssetRefScope::Lookup>& RefScopes() {
    static std::vector<AssetRefScope::Lookup> scopes;
    return scopes;
}
} // namespace

AssetRefScope::AssetRefScope(Lookup lookup) { RefScopes().push_back(std::move(lookup)); }

// Pops the top entry whichever scope it belongs to, so scopes must end in the reverse order of
// their creation.
AssetRefScope::~AssetRefScope() { RefScopes().pop_back(); }

// Asks only the innermost scope. One opened with an empty lookup hides the outer ones and gives
// null, as LoadChecked relies on. The lookup is copied before the call because a nested scope may
// reallocate the vector.
std::shared_ptr<const DataAsset> AssetRefScope::Find(std::string_view name) {
    auto& scopes = RefScopes();
    if (scopes.empty() || !scopes.back()) return nullptr;
    // The lookup may read further assets (and open scopes of its own) while it answers.
    Lookup innermost = scopes.back();
    return innermost(name);
}

} // namespace Engine

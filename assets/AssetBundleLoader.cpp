/*
 * Turns the entries of packed archives into typed objects and finds them by bundle and asset name.
 * An asset getter first awaits LoadAssetBundle for the LoadedBundle, which builds an asset at its
 * first request and keeps the outcome in _made; the object travels as an untyped pointer beside
 * its type, and As decides whether it fits the request. From disk, LoadAssetBundleFromDisk,
 * Shared, OpenFromDisk and Enter lead a name to one entry in _loadedBundles. Bundle names can be
 * listed only once a manifest is set. Built sprites go into the global SpriteRegistry, so
 * unloading has to take them out again.
 */
#include "assets/AssetBundleLoader.h"

#include "idle/EntitiesDatabase.h"

#include "engine/assets/DataAsset.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/JsonLimits.h"
#include "engine/render/SpriteRegistry.h"
#include "kernel/ObjectData.h"

#include <stdexcept>

namespace Brasswick::Core::AssetBundles {
namespace {

// Answers the object as the requested type, or null when it does not fit. A void pointer carries
// no type, so `rtti` must name exactly what `object` points at: on an exact match the address is
// returned unchanged, and otherwise the type registry converts it, which needs an id on both
// sides. Sprites, atlases and audio clips are given no id by Build and so rely on the exact match.
std::shared_ptr<void> As(const std::shared_ptr<void>& object, const std::type_info* rtti, Engine::TypeId id,
                         const AssetType& type) {
    if (!object) return nullptr;
    if (type.rtti != nullptr && rtti != nullptr && *type.rtti == *rtti) return object;
    if (id && type.id) return Engine::Types::Cast(object, id, type.id);
    return nullptr;
}

// An unreadable entry and malformed JSON both end as nullopt and are logged here, so callers
// return without a message of their own.
std::optional<Engine::Json::Value> ParseEntry(Engine::Archive& archive, const std::string& entry) {
    std::string error;
    auto bytes = archive.ReadBytes(entry, &error);
    if (!bytes) {
        Engine::Log::Error("[AssetBundleLoader] " + error);
        return std::nullopt;
    }
    try {
        return Engine::Json::Value::parse(*bytes);
    } catch (const std::exception& e) {
        Engine::Log::Error("[AssetBundleLoader] " + archive.Describe(entry) + " is not JSON: " + e.what());
        return std::nullopt;
    }
}

// Cuts the folder first, so a dot in a folder name does not count, then the last extension only:
// "Maps/Town.day.scene" becomes "Town.day.scene" and then "Town.day". A name without a dot comes
// back whole.
std::string FileStem(const std::string& path) {
    auto slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

constexpr const char* SceneExtension = ".scene";

} // namespace

// The asset must have both the manifest's name and the kind "manifest"; a data asset that merely
// shares the name is refused. `error` may be null.
std::optional<Engine::ArchiveManifest> ReadManifestAsset(Engine::Archive& archive, std::string* error) {
    const Engine::Archive::Asset* asset = archive.FindAsset(Engine::ArchiveManifest::AssetName);
    if (asset == nullptr || asset->kind != "manifest") {
        if (error) *error = "no manifest asset";
        return std::nullopt;
    }
    auto text = archive.ReadBytes(asset->entry, error);
    if (!text) return std::nullopt;
    return Engine::ArchiveManifest::Parse(*text, error);
}

// The registry is global and would keep this bundle's sprites after it is gone. After an explicit
// ReleaseObjects the lists are empty, so this second call changes nothing.
LoadedBundle::~LoadedBundle() { ReleaseObjects(); }

// Takes the bundle's sprites and atlases out of the registry and forgets what was built. Objects
// already handed out live on, because their holders share ownership. Clearing _made also clears
// the `tried` marks, so a later Get on the same bundle builds its assets afresh, including those
// that failed before.
void LoadedBundle::ReleaseObjects(bool requestAtlasesAgain) {
    for (const auto& sprite : _sprites) Engine::SpriteRegistry::RemoveSprite(sprite);
    _sprites.clear();
    // Atlases still bound as this archive made them leave the registry (named again, they are
    // asked for again when so released).
    for (const auto& atlas : _atlases)
        if (auto bound = Engine::SpriteRegistry::FindAtlas(atlas->name()); bound == atlas)
            Engine::SpriteRegistry::ReleaseAtlas(atlas->name(), requestAtlasesAgain);
    _atlases.clear();
    _made.clear();
}

// Builds an asset once and remembers the outcome, failure included: a failed asset keeps an empty
// `object`, and later requests get that answer without reading the entry or logging again.
LoadedBundle::Made& LoadedBundle::Build(const Engine::Archive::Asset& asset) {
    Made& made = _made[asset.name];
    if (made.tried) return made;
    // Marked before the work because data assets can refer to each other. If A names B and B names
    // A, the inner call for A finds it tried and returns its still empty `data`, where an unmarked
    // A would recurse without end.
    made.tried = true;
    const std::string where = _archive->Describe(asset.entry);
    if (asset.kind == "data") {
        auto json = ParseEntry(*_archive, asset.entry);
        if (!json) return made;
        // A framework content database: {"type": "EntitiesDatabase", "database": {...}}.
        if (auto type = json->find("type"); type != json->end() && *type == "EntitiesDatabase") {
            auto body = json->find("database");
            std::shared_ptr<Ticwork::EntitiesDatabase> database =
                Ticwork::EntitiesDatabase::FromJson(body == json->end() ? Engine::Json::Value() : *body, where);
            if (!database) return made;
            // This constructor shares ownership with the typed pointer but stores a plain address,
            // so the database is still destroyed as its real type when the last void pointer goes.
            made.object = std::shared_ptr<void>(database, static_cast<void*>(database.get()));
            made.rtti = &typeid(Ticwork::EntitiesDatabase);
            made.id = Engine::Types::Of<Ticwork::EntitiesDatabase>();
            return made;
        }
        // References between the archive's own data assets name them by asset name.
        Engine::AssetRefScope archiveAssets([this](std::string_view name) -> std::shared_ptr<const Engine::DataAsset> {
            // Only assets of kind "data" can be the target of a reference; a name that is unknown
            // or belongs to a sprite or template resolves to null.
            const Engine::Archive::Asset* other = _archive->FindAsset(name);
            if (other == nullptr || other->kind != "data") return nullptr;
            return Build(*other).data;
        });
        // The scope above must still be alive here: references met while parsing go through its
        // lambda, which may re-enter Build for another asset before this call returns.
        std::shared_ptr<Engine::DataAsset> data = Engine::DataAsset::FromJson(*json, where);
        if (!data) return made;
        // Kept with its type beside the untyped `object`, since the reference lambda has to hand
        // out a DataAsset pointer.
        made.data = data;
        // An asset authored without an identity gets one; an authored GUID is what tables and
        // saved data look the asset up by, so it stays.
        if (auto* objectData = dynamic_cast<ObjectData*>(data.get()); objectData && objectData->GUID.empty())
            objectData->OnAssetCreated(Name());
        // dynamic_cast to void* gives the address of the complete object, which is the type
        // typeid(*data) names in the next step. The address of the DataAsset base can differ from
        // it, and As returns the pointer unadjusted on an exact match, so address and type have to
        // agree.
        made.object = std::shared_ptr<void>(data, dynamic_cast<void*>(data.get()));
        made.rtti = &typeid(*data);
        made.id = Engine::Types::FindByRtti(typeid(*data));
    } else if (asset.kind == "template") {
        auto json = ParseEntry(*_archive, asset.entry);
        if (!json) return made;
        std::unique_ptr<Engine::GameObject> root = Engine::Template::FromJson(*json, where, asset.name);
        if (!root) return made;
        std::shared_ptr<Engine::GameObject> shared(std::move(root));
        made.object = std::shared_ptr<void>(shared, static_cast<void*>(shared.get()));
        made.rtti = &typeid(Engine::GameObject);
        made.id = Engine::Types::FindByRtti(typeid(Engine::GameObject));
    } else if (asset.kind == "sprite") {
        std::string error;
        auto bytes = _archive->ReadBytes(asset.entry, &error);
        // The bundle's name is put in front, so "door" in the bundle "town" is registered as
        // "town/door" and does not clash with a "door" from another archive. ReleaseObjects
        // removes it by this full name.
        std::string spriteName = Name() + "/" + asset.name;
        if (!bytes || !Engine::SpriteRegistry::AddSpriteFromPng(spriteName, *bytes, &error)) {
            Engine::Log::Error("[AssetBundleLoader] " + where + ": " + error);
            return made;
        }
        // Noted as soon as the registry has it, so it is removed on release even if the lookup
        // that follows finds nothing.
        _sprites.push_back(spriteName);
        auto sprite = Engine::SpriteRegistry::Find(spriteName);
        if (!sprite) return made;
        // Callers share a copy of the sprite, not the registry's own entry, so what they hold
        // outlasts RemoveSprite.
        auto shared = std::make_shared<Engine::Sprite>(*sprite);
        made.object = std::shared_ptr<void>(shared, static_cast<void*>(shared.get()));
        made.rtti = &typeid(Engine::Sprite);
    } else if (asset.kind == "atlas") {
        std::string error;
        auto bytes = _archive->ReadBytes(asset.entry, &error);
        if (!bytes) {
            Engine::Log::Error("[AssetBundleLoader] " + error);
            return made;
        }
        // The sheet's texture is an entry of this archive, read when a window first draws it.
        // Unless the sheet names itself, the atlas is named by its entry without ".json".
        std::shared_ptr<Engine::SpriteAtlas> atlas =
            Engine::SpriteRegistry::ParseAtlas(asset.entry, *bytes, &error, _archive);
        if (!atlas) return made; // ParseAtlas logged why
        // Parsed but not bound yet: GetWithSubAssets does the binding. The list lets
        // ReleaseObjects compare this very atlas with the one bound under its name and leave
        // another archive's atlas alone.
        _atlases.push_back(atlas);
        made.object = std::shared_ptr<void>(atlas, static_cast<void*>(atlas.get()));
        made.rtti = &typeid(Engine::SpriteAtlas);
    } else if (asset.kind == "audio") {
        std::string error;
        auto bytes = _archive->ReadBytes(asset.entry, &error);
        if (!bytes) {
            Engine::Log::Error("[AssetBundleLoader] " + error);
            return made;
        }
        // The clip takes over the entry's bytes as they are stored; nothing is decoded here.
        auto clip = std::make_shared<ArchivedAudioClip>(ArchivedAudioClip{asset.name, std::move(*bytes)});
        made.object = std::shared_ptr<void>(clip, static_cast<void*>(clip.get()));
        made.rtti = &typeid(ArchivedAudioClip);
    }
    // A kind that no branch handles, such as "manifest", arrives here with an empty `object` and
    // is reported to callers like an asset that does not exist.
    return made;
}

// Null stands for three cases that the caller cannot tell apart: no such name, a failed build, or
// an object of another type.
std::shared_ptr<void> LoadedBundle::Get(const std::string& assetName, const AssetType& type) {
    const Engine::Archive::Asset* asset = _archive->FindAsset(assetName);
    if (asset == nullptr) return nullptr;
    Made& made = Build(*asset);
    return As(made.object, made.rtti, made.id, type);
}

// Lists the asset itself first, if it fits the type, and then its fitting sub-assets. An asset of
// the wrong type does not end the search: an atlas asked for another type can still answer with
// what it contains.
std::vector<std::shared_ptr<void>> LoadedBundle::GetWithSubAssets(const std::string& assetName, const AssetType& type) {
    std::vector<std::shared_ptr<void>> found;
    const Engine::Archive::Asset* asset = _archive->FindAsset(assetName);
    if (asset == nullptr) return found;
    Made& made = Build(*asset);
    // Has to come before the type is looked at: `rtti` is dereferenced below and is filled in only
    // together with the object.
    if (!made.object) return found;
    if (auto self = As(made.object, made.rtti, made.id, type)) found.push_back(std::move(self));
    if (*made.rtti == typeid(Engine::SpriteAtlas)) {
        auto atlas = std::static_pointer_cast<Engine::SpriteAtlas>(made.object);
        // Bound before the sub-assets are collected, and only if the name is free; an atlas
        // already bound under that name keeps its place.
        if (!Engine::SpriteRegistry::FindAtlas(atlas->name())) Engine::SpriteRegistry::BindAtlas(atlas);
    }
    for (auto& sub : SubAssetsOf(made.object, *made.rtti, type)) found.push_back(std::move(sub));
    return found;
}

namespace {

// The loaders alive now, as plain pointers it does not own; the constructor and destructor keep
// the list in step. A function's static is created at first use, so a loader that is itself a
// global finds the list ready and is destroyed before it.
std::vector<AssetBundleLoader*>& LiveLoaders() {
    static std::vector<AssetBundleLoader*> loaders;
    return loaders;
}

} // namespace

AssetBundleLoader::AssetBundleLoader() { LiveLoaders().push_back(this); }

AssetBundleLoader::~AssetBundleLoader() { std::erase(LiveLoaders(), this); }

void AssetBundleLoader::UnloadEveryLoadedBundle(bool unloadAllLoadedObjects) {
    // A copy, so a loader that registers during the unloading cannot invalidate the loop; it is
    // not visited in this round.
    const std::vector<AssetBundleLoader*> loaders = LiveLoaders();
    for (AssetBundleLoader* loader : loaders) loader->UnloadAllBundles(unloadAllLoadedObjects, false);
}

std::string AssetBundleLoader::DefaultStreamingAssetPath(const std::string& folder) {
    return AssetBundleConfig::ShippedArchivePath(folder);
}

Engine::Task<void> AssetBundleLoader::FetchBundles(bool, std::optional<std::string>) { co_return; }

// Asks the manifest and not the loaded bundles: true says that the bundle is listed, not that it
// is in memory, and without a manifest the answer is false.
bool AssetBundleLoader::DoesAssetBundleExist(const std::string& bundleName) const {
    return _manifest && _manifest->Contains(bundleName);
}

Engine::Task<std::vector<std::string>> AssetBundleLoader::GetAssetBundleNames() {
    co_return _manifest ? _manifest->AllNames() : std::vector<std::string>();
}

// Null is the agreed answer for a bundle that cannot be had. The getters below turn it into an
// error message and an empty result, so an implementation that provides bundles must keep to it.
Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoader::LoadAssetBundle(std::string, bool) {
    co_return nullptr;
}

// Lets requests for the same bundle that overlap in time run one load: the first starts it and
// lists it in _inFlight, the others await that same task.
Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoader::Shared(
    std::string bundleName, std::function<Engine::Task<std::shared_ptr<LoadedBundle>>()> load) {
    if (auto it = _inFlight.find(bundleName); it != _inFlight.end()) {
        // A copy of the task, because the first caller erases the map entry when the load ends,
        // possibly before this one resumes.
        Engine::Task<std::shared_ptr<LoadedBundle>> running = it->second;
        co_return co_await running;
    }
    Engine::Task<std::shared_ptr<LoadedBundle>> task = load();
    // A load that finished at once leaves nothing to join, so it never enters the map.
    if (task.IsCompleted()) co_return co_await task;
    std::string name = bundleName;
    _inFlight[name] = task;
    std::shared_ptr<LoadedBundle> result;
    std::exception_ptr failure;
    try {
        result = co_await task;
    } catch (...) {
        // The failure is held back until the map entry is gone. Thrown straight through, it would
        // leave a finished, failed task in _inFlight, and later requests for the name would join
        // it instead of trying again.
        failure = std::current_exception();
    }
    // Compares the task as well as the name, so that only this call's own entry is removed and not
    // one that has since taken its place.
    if (auto it = _inFlight.find(name); it != _inFlight.end() && it->second == task) _inFlight.erase(it);
    if (failure) std::rethrow_exception(failure);
    co_return result;
}

Engine::Task<void> AssetBundleLoader::LoadBundle(std::string bundleName, bool) {
    co_await LoadAssetBundle(std::move(bundleName), true);
}

Engine::Task<void> AssetBundleLoader::LoadBundles(std::vector<std::string> bundleNames, bool includeDependencies) {
    std::vector<Engine::Task<std::shared_ptr<LoadedBundle>>> loads;
    // All loads are started before the first is awaited, so they overlap: three that each need one
    // frame can finish in one frame, not three. If one throws, the loop ends there, with the later
    // ones already started but not awaited.
    for (auto& name : bundleNames) loads.push_back(LoadAssetBundle(name, includeDependencies));
    for (auto& load : loads) co_await load;
}

Engine::Task<void> AssetBundleLoader::LoadAllBundles(bool includeDependencies) {
    co_await LoadBundles(_manifest ? _manifest->AllNames() : std::vector<std::string>(), includeDependencies);
}

Engine::Task<std::vector<std::string>> AssetBundleLoader::GetAssetNames(std::string bundleName) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        Engine::Log::Error("Attempt to get bundle " + bundleName + " failed, bundle doesn't exist");
        co_return std::vector<std::string>();
    }
    co_return bundle->Source().AssetNames();
}

// nullopt means that the bundle could not be had; an empty list means that it was loaded and holds
// nothing of this type.
Engine::Task<AssetList> AssetBundleLoader::GetAllAssets(std::string bundleName, AssetType type) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        Engine::Log::Error("Attempt to load all asset with type " + type.name + " from bundle " + bundleName +
                           " failed, bundle doesn't exist");
        co_return std::nullopt;
    }
    std::vector<std::shared_ptr<void>> found;
    // The type is checked after building, so the first call builds the whole bundle: asking for
    // the 2 sprites among 10 assets also builds the other 8.
    for (const auto& name : bundle->Source().AssetNames())
        if (auto asset = bundle->Get(name, type)) found.push_back(std::move(asset));
    co_return AssetList(std::move(found));
}

Engine::Task<AssetList> AssetBundleLoader::GetAssetWithSubAssets(std::string bundleName, std::string assetName,
                                                                 AssetType type) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                           " failed, bundle doesn't exist");
        co_return std::nullopt;
    }
    co_return AssetList(bundle->GetWithSubAssets(assetName, type));
}

// `logError` silences only the messages written here. Errors met while reading or building the
// asset are logged by Build regardless.
Engine::Task<std::shared_ptr<void>> AssetBundleLoader::GetAsset(std::string bundleName, std::string assetName,
                                                                AssetType type, bool logError) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        if (logError)
            Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                               " failed, bundle doesn't exist");
        co_return nullptr;
    }
    std::shared_ptr<void> asset = bundle->Get(assetName, type);
    if (!asset && logError)
        Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                           " failed, asset doesn't exist");
    co_return asset;
}

Engine::Task<AssetList> AssetBundleLoader::GetAllAssetsAsync(std::string bundleName, AssetType type, bool logError) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        if (logError)
            Engine::Log::Error("Attempt to load all asset with type " + type.name + " from bundle " + bundleName +
                               " failed, bundle doesn't exist");
        co_return std::nullopt;
    }
    // The assets are built in the next frame, as an engine's asynchronous load would finish.
    co_await Engine::NextFrame();
    std::vector<std::shared_ptr<void>> found;
    for (const auto& name : bundle->Source().AssetNames())
        if (auto asset = bundle->Get(name, type)) found.push_back(std::move(asset));
    if (found.empty())
        Engine::Log::Error("Attempt to load all asset with type " + type.name + " from bundle " + bundleName +
                           " failed, asset doesn't exist");
    co_return AssetList(std::move(found));
}

Engine::Task<std::shared_ptr<void>> AssetBundleLoader::GetAssetAsync(std::string bundleName, std::string assetName,
                                                                     AssetType type, bool logError) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        if (logError)
            Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                               " failed, bundle doesn't exist");
        co_return nullptr;
    }
    // The local `bundle` keeps the archive usable over this frame even if the loader unloads it
    // meanwhile; had its objects been released, Get would build the asset again.
    co_await Engine::NextFrame();
    co_return bundle->Get(assetName, type);
}

// Finds a scene in the bundle by file name, registers it under that name, starts loading it and
// returns when the load is done. The result is null if the bundle, the scene or the operation is
// missing.
Engine::Task<std::shared_ptr<Engine::AsyncOperation>> AssetBundleLoader::LoadLevelAsync(std::string bundleName,
                                                                                        std::string levelName,
                                                                                        bool isAdditive,
                                                                                        bool logError) {
    std::shared_ptr<LoadedBundle> bundle = co_await LoadAssetBundle(bundleName, true);
    if (!bundle) {
        if (logError) Engine::Log::Error("Attempt to load bundle " + bundleName + " failed, bundle doesn't exist");
        co_return nullptr;
    }
    // The leading slash makes the whole file name match: "Town" gives "/Town.scene", which fits
    // "Scenes/Town.scene" but not "Scenes/OldTown.scene". A path without any folder does not
    // match.
    const std::string suffix = "/" + levelName + SceneExtension;
    std::string path;
    for (const auto& scene : bundle->Source().ScenePaths()) {
        // The length is checked first because the subtraction is unsigned and would wrap for a
        // shorter path. For "Scenes/Town.scene" it is 17 - 11 = 6, the position of the slash. The
        // first match wins.
        if (scene.size() >= suffix.size() && scene.compare(scene.size() - suffix.size(), suffix.size(), suffix) == 0) {
            path = scene;
            break;
        }
    }
    if (path.empty()) {
        if (logError)
            Engine::Log::Error("Attempt to load levelName " + levelName + " form bundle " + bundleName +
                               " failed, level path doesn't exist");
        co_return nullptr;
    }
    std::string sceneName = FileStem(path);
    Engine::Log::Info("[AssetBundleLoader][LoadLevelAsync] path: " + path + " - sceneName: " + sceneName);
    // The scene is built from the archive's entry while the archive is loaded.
    std::weak_ptr<LoadedBundle> weak = bundle;
    // The registration outlives this call, so it holds the bundle weakly and does not keep the
    // archive loaded. The load started below always finds it, since this coroutine holds `bundle`
    // until the operation is done; a later load of the same name after an unload logs the error
    // and leaves the scene unbuilt.
    Engine::SceneManager::Register(sceneName, [weak, path](Engine::Scene scene) {
        auto source = weak.lock();
        if (!source) {
            Engine::Log::Error("[AssetBundleLoader][LoadLevelAsync] the archive of " + path + " was unloaded");
            return;
        }
        if (auto json = ParseEntry(source->Source(), path))
            Engine::SceneLoader::BuildFromJson(scene, *json, source->Source().Describe(path));
    });
    std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::LoadSceneAsync(
        sceneName, isAdditive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
    while (operation && !operation->isDone()) co_await Engine::NextFrame();
    co_return operation;
}

// With `unloadAllLoadedObjects` the registry entries go now, even if someone still holds the
// bundle. Without it the loader only gives up its share, and the destructor releases them when the
// last holder lets go. An unknown name is ignored.
void AssetBundleLoader::UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) {
    auto it = _loadedBundles.find(bundleName);
    if (it == _loadedBundles.end()) return;
    if (unloadAllLoadedObjects) it->second->ReleaseObjects();
    _loadedBundles.erase(it);
}

void AssetBundleLoader::UnloadAllBundles(bool unloadAllLoadedObjects, bool unloadManifest) {
    // The names are gathered first because UnloadBundle erases from the map, which would
    // invalidate an iterator standing on that entry.
    std::vector<std::string> names;
    for (const auto& [name, bundle] : _loadedBundles) names.push_back(name);
    for (const auto& name : names) UnloadBundle(name, unloadAllLoadedObjects);
    _loadedBundles.clear();
    // The manifest stays readable: only its archive's objects would go, and it has none.
    (void)unloadManifest;
}

// Matches the text anywhere in the name: "town" unloads both "town_day" and "old_town". Objects
// are released whatever the second argument says.
void AssetBundleLoader::UnloadBundlesWithContainName(const std::string& containBundleName, bool) {
    std::vector<std::string> names;
    for (const auto& [name, bundle] : _loadedBundles)
        if (name.find(containBundleName) != std::string::npos) names.push_back(name);
    for (const auto& name : names) {
        auto it = _loadedBundles.find(name);
        // Called before the erase so that false takes effect: the atlases are not asked for again,
        // and the destructor then finds nothing left to release.
        it->second->ReleaseObjects(false);
        _loadedBundles.erase(it);
    }
}

// Archive and manifest are replaced together, so the stored archive is the one the manifest was
// read from.
void AssetBundleLoader::SetManifest(std::shared_ptr<Engine::Archive> manifestBundle, Engine::ArchiveManifest manifest) {
    _manifestBundle = std::move(manifestBundle);
    _manifest = std::move(manifest);
}

// Path and name are joined as they are, so `path` has to end with its separator. Failure is
// thrown, not returned as null, and only after the one-frame wait, so success and failure arrive
// equally late.
Engine::Task<void> AssetBundleLoader::LoadManifest(std::string bundleName, std::string path) {
    std::string error;
    std::shared_ptr<Engine::Archive> archive = Engine::Archive::Open(path + bundleName, &error);
    if (archive) NoteOpened(bundleName);
    co_await Engine::NextFrame();
    if (!archive)
        throw std::runtime_error("[AssetBundleLoader][LoadManifest] Error downloading manifest from " + path +
                                 bundleName);
    auto manifest = ReadManifestAsset(*archive, &error);
    // The reason (a bad entry, a dependency cycle) goes with it: nothing else says it.
    if (!manifest)
        throw std::runtime_error("[AssetBundleLoader][LoadManifest] Error in getting asset bundle manifest: " + error);
    // Reached only with a parsed manifest: a failed reload leaves the earlier one in use.
    SetManifest(std::move(archive), std::move(*manifest));
}

// The first archive of a name wins: if the bundle is already listed, the new archive is dropped
// and callers share the existing one with its built assets.
std::shared_ptr<LoadedBundle> AssetBundleLoader::Enter(std::shared_ptr<Engine::Archive> archive) {
    // Copied before the archive is moved into the bundle, as the name is still needed for the map
    // afterwards.
    const std::string name = archive->Name();
    if (auto it = _loadedBundles.find(name); it != _loadedBundles.end()) return it->second;
    auto bundle = std::make_shared<LoadedBundle>(std::move(archive));
    _loadedBundles[name] = bundle;
    return bundle;
}

// A loaded bundle is returned without waiting a frame; otherwise the open goes through Shared. The
// lambda and the coroutines keep using `this`, so the loader must outlive a load in progress.
Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoader::LoadAssetBundleFromDisk(std::string bundleName) {
    if (auto it = _loadedBundles.find(bundleName); it != _loadedBundles.end()) co_return it->second;
    std::string path = _streamingAssetPath + bundleName;
    std::function<Engine::Task<std::shared_ptr<LoadedBundle>>()> open = [this, bundleName, path] {
        return OpenFromDisk(bundleName, path);
    };
    Engine::Task<std::shared_ptr<LoadedBundle>> load = Shared(bundleName, std::move(open));
    co_return co_await load;
}

Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoader::OpenFromDisk(std::string bundleName, std::string path) {
    std::string error;
    std::shared_ptr<Engine::Archive> archive;
    // The name becomes part of the file path, so it is checked before the disk is touched; a bad
    // name takes the same route as a failed open, with the problem as its message.
    if (std::string problem = Engine::ArchiveNames::Problem(bundleName); !problem.empty())
        error = problem;
    else
        archive = Engine::Archive::Open(path, &error);
    if (archive) NoteOpened(bundleName);
    // This wait also keeps the task unfinished when Shared looks at it, which is what gets it
    // listed: a second request in the same frame joins it and does not open the archive twice.
    co_await Engine::NextFrame();
    if (!archive) {
        Engine::Log::Error("Failed to load asset bundle " + bundleName + " /n Exception: " + error);
        // Nothing is remembered about the failure, so the next request for this name tries the
        // disk again.
        co_return nullptr;
    }
    co_return Enter(std::move(archive));
}

} // namespace Brasswick::Core::AssetBundles

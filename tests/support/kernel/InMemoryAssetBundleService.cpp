/*
 * Keeps asset archives in a vector and answers load requests from it by exact name. Adding an
 * asset or scene first makes sure its archive exists, so the lookup that follows finds one; the
 * load calls search afresh and give a missing archive as an empty or null result, not an
 * exception. Typed lookups share one conversion, which tries the exact C++ type and then the
 * engine's type registry. Only the level load waits for frames; the other tasks are returned with
 * their result already in them. Load and unload requests are recorded and leave the archives as
 * they are.
 */
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include "engine/core/Awaiters.h"
#include "engine/core/Log.h"

namespace Brasswick::Core {

// The check keeps archive names unique, which is what lets FindBundle and RemoveBundle stop at the
// first match.
void InMemoryAssetBundleService::AddBundle(const std::string& bundleName) {
    if (FindBundle(bundleName) == nullptr)
        _bundles.push_back(Bundle{bundleName, {}});
}

void InMemoryAssetBundleService::AddEntry(const std::string& bundleName, Entry entry) {
    // Refusing comes before AddBundle, so a null asset does not leave an empty archive behind. It
    // also means a stored entry has an object and, through AddAsset, the rtti that
    // GetAssetWithSubAssetsOfType dereferences.
    if (!entry.object) {
        Engine::Log::Error("[InMemoryAssetBundleService] Refused a null asset " + entry.name + " for bundle " +
                           bundleName);
        return;
    }
    AddBundle(bundleName);
    // AddBundle has just made sure of the archive, so this pointer is not null. It is used at once
    // and not kept, because a later push_back may move the archives.
    FindBundle(bundleName)->entries.push_back(std::move(entry));
}

void InMemoryAssetBundleService::RemoveBundle(const std::string& bundleName) {
    for (auto it = _bundles.begin(); it != _bundles.end(); ++it) {
        if (it->name == bundleName) {
            // Erasing invalidates the iterator, so the loop must end here.
            _bundles.erase(it);
            return;
        }
    }
}

bool InMemoryAssetBundleService::HasBundle(const std::string& bundleName) const {
    for (const Bundle& bundle : _bundles)
        if (bundle.name == bundleName)
            return true;
    return false;
}

void InMemoryAssetBundleService::Clear() {
    _bundles.clear();
    _loadedBundles.clear();
}

void InMemoryAssetBundleService::AddScene(const std::string& bundleName, const std::string& sceneName) {
    AddBundle(bundleName);
    FindBundle(bundleName)->scenes.push_back(sceneName);
}

// The names are taken by value because the coroutine can suspend at NextFrame, after the caller's
// own strings are gone. The bundle pointer is read before the first suspension and not after it,
// since archives may be added or removed between frames.
Engine::Task<std::shared_ptr<Engine::AsyncOperation>> InMemoryAssetBundleService::LoadLevelAsync(std::string bundleName,
                                                                                                std::string levelName,
                                                                                                bool isAdditive,
                                                                                                bool logError) {
    // Recorded before the checks, so levelLoads() also lists requests that fail.
    _levelLoads.push_back(bundleName);
    const Bundle* bundle = FindBundle(bundleName);
    if (bundle == nullptr) {
        if (logError) Engine::Log::Error("Attempt to load bundle " + bundleName + " failed, bundle doesn't exist");
        co_return nullptr;
    }
    bool found = false;
    for (const std::string& scene : bundle->scenes) found = found || scene == levelName;
    if (!found) {
        if (logError)
            Engine::Log::Error("Attempt to load levelName " + levelName + " form bundle " + bundleName +
                               " failed, level path doesn't exist");
        co_return nullptr;
    }
    // If the scene manager gives no operation, the wait below is skipped and the null goes back to
    // the caller.
    std::shared_ptr<Engine::AsyncOperation> operation = Engine::SceneManager::LoadSceneAsync(
        levelName, isAdditive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
    while (operation && !operation->isDone()) co_await Engine::NextFrame();
    co_return operation;
}

void InMemoryAssetBundleService::UnloadBundle(const std::string& bundleName, bool) {
    _unloadedBundles.push_back(bundleName);
}

Engine::Task<std::vector<std::string>> InMemoryAssetBundleService::GetAssetBundleNames() {
    std::vector<std::string> names;
    names.reserve(_bundles.size());
    for (const Bundle& bundle : _bundles)
        names.push_back(bundle.name);
    return Engine::Task<std::vector<std::string>>::FromResult(std::move(names));
}

Engine::Task<void> InMemoryAssetBundleService::LoadBundles(std::vector<std::string> bundleNames) {
    for (std::string& name : bundleNames)
        _loadedBundles.push_back(std::move(name));
    return Engine::Task<void>::CompletedTask();
}

// The pointer reaches into _bundles: adding or removing an archive can make it dangle.
InMemoryAssetBundleService::Bundle* InMemoryAssetBundleService::FindBundle(const std::string& bundleName) {
    for (Bundle& bundle : _bundles)
        if (bundle.name == bundleName)
            return &bundle;
    return nullptr;
}

// An exact rtti match hands back the stored pointer unchanged. Otherwise, when both sides have a
// type id, the registry converts the pointer, which is how an asset can be found under a type
// other than its own.
std::shared_ptr<void> InMemoryAssetBundleService::As(const Entry& entry, const AssetType& type) {
    if (type.rtti != nullptr && entry.rtti != nullptr && *type.rtti == *entry.rtti)
        return entry.object;
    if (entry.id && type.id)
        return Engine::Types::Cast(entry.object, entry.id, type.id);
    return nullptr;
}

Engine::Task<std::shared_ptr<void>> InMemoryAssetBundleService::GetAssetOfType(std::string bundleName,
                                                                               std::string assetName, AssetType type,
                                                                               bool logError) {
    const Bundle* bundle = FindBundle(bundleName);
    if (bundle == nullptr) {
        if (logError)
            Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                               " failed, bundle doesn't exist");
        return Engine::Task<std::shared_ptr<void>>::FromResult(nullptr);
    }
    for (const Entry& entry : bundle->entries) {
        // Names may repeat within an archive. If a sprite and a text are both called "a", asking
        // for the text passes over the sprite instead of failing on it.
        if (entry.name != assetName)
            continue;
        if (std::shared_ptr<void> found = As(entry, type))
            return Engine::Task<std::shared_ptr<void>>::FromResult(std::move(found));
    }
    // Also reached when the name exists but no entry of that name converts to the type.
    if (logError)
        Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                           " failed, asset doesn't exist");
    return Engine::Task<std::shared_ptr<void>>::FromResult(nullptr);
}

Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> InMemoryAssetBundleService::GetAllAssetsOfType(
    std::string bundleName, AssetType type) {
    using Result = std::optional<std::vector<std::shared_ptr<void>>>;
    const Bundle* bundle = FindBundle(bundleName);
    if (bundle == nullptr) {
        Engine::Log::Error("Attempt to load all asset with type " + type.name + " from bundle " + bundleName +
                           " failed, bundle doesn't exist");
        return Engine::Task<Result>::FromResult(std::nullopt);
    }
    std::vector<std::shared_ptr<void>> found;
    for (const Entry& entry : bundle->entries)
        if (std::shared_ptr<void> asset = As(entry, type))
            found.push_back(std::move(asset));
    // An archive with nothing of the type gives an empty list, while a missing archive gives
    // nullopt, so callers can tell the two apart.
    if (found.empty())
        Engine::Log::Error("Attempt to load all asset with type " + type.name + " from bundle " + bundleName +
                           " failed, asset doesn't exist");
    return Engine::Task<Result>::FromResult(Result(std::move(found)));
}

Engine::Task<std::vector<std::string>> InMemoryAssetBundleService::GetAssetNames(std::string bundleName) {
    std::vector<std::string> names;
    const Bundle* bundle = FindBundle(bundleName);
    // A missing archive and an empty one both give an empty list here; only the log line differs.
    // Repeated names are listed as often as they were added.
    if (bundle == nullptr)
        Engine::Log::Error("Attempt to get bundle " + bundleName + " failed, bundle doesn't exist");
    else
        for (const Entry& entry : bundle->entries)
            names.push_back(entry.name);
    return Engine::Task<std::vector<std::string>>::FromResult(std::move(names));
}

Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> InMemoryAssetBundleService::GetAssetWithSubAssetsOfType(
    std::string bundleName, std::string assetName, AssetType type) {
    using Result = std::optional<std::vector<std::shared_ptr<void>>>;
    const Bundle* bundle = FindBundle(bundleName);
    if (bundle == nullptr) {
        Engine::Log::Error("Attempt to load asset " + assetName + " from bundle " + bundleName +
                           " failed, bundle doesn't exist");
        return Engine::Task<Result>::FromResult(std::nullopt);
    }
    const Entry* named = nullptr;
    std::shared_ptr<void> self;
    for (const Entry& entry : bundle->entries) {
        if (entry.name != assetName)
            continue;
        if (named == nullptr)
            named = &entry;
        // The assignment inside the condition is meant. For entries "a" (a text) and "a" (a
        // sprite) asked as sprite, the first pass keeps the text as the fallback and the second
        // replaces it and stops.
        if ((self = As(entry, type))) {
            named = &entry;
            break;
        }
    }
    std::vector<std::shared_ptr<void>> found;
    if (self)
        found.push_back(std::move(self));
    // Sub-assets are searched even when the entry itself is not of the type, so the result can
    // hold sub-assets alone. The entry, when it fits, comes first.
    if (named != nullptr)
        for (auto& sub : SubAssetsOf(named->object, *named->rtti, type))
            found.push_back(std::move(sub));
    return Engine::Task<Result>::FromResult(Result(std::move(found)));
}

} // namespace Brasswick::Core

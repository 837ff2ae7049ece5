/*
 * Loads sprite atlases from the archive service, keeps them in an ordered table and binds each one
 * in the sprite registry. The registry's missing-atlas requests arrive through the handler set in
 * Initialize, wait in a queue and are taken up by Tick once LoadSpriteAtlases has raised the
 * loaded flag. Loads are coroutines that may resume after a Cleanup, so they compare the
 * generation they started with against the current one before touching shared state. The Fetch
 * methods are separate from all this: they fill tables owned by the caller.
 */
#include "assets/ImageService.h"

#include <algorithm>

#include "assets/ObjectImageMap.h"
#include "engine/core/Log.h"

namespace Brasswick::Core {

ImageService::~ImageService() {
    // _self is set only by Initialize, so a service that was never initialised leaves the
    // registry's handler alone. Nulling the pointer inside makes a handler that still holds the
    // block do nothing.
    if (_self) {
        *_self = nullptr;
        Engine::SpriteRegistry::SetAtlasRequestHandler(nullptr);
    }
}

std::string& ImageService::DefinitionSuffix() {
    // A function-local static is built on first use, so a launcher can set it before any service
    // exists.
    static std::string suffix;
    return suffix;
}

std::string ImageService::GetBundleName(std::string_view bundleName) {
    // With the suffix "hd", "bundled_atlases" becomes "hd/bundled_atlases".
    return DefinitionSuffix() + "/" + std::string(bundleName);
}

Engine::Task<void> ImageService::Initialize() {
    if (DefinitionSuffix().empty())
        DefinitionSuffix() = hightDefinitionSuffix;
    _spriteAtlases.clear();
    _requestAtlasCallbacksQueue.clear();
    if (!_self)
        _self = std::make_shared<ImageService*>(this);
    // The handler captures a weak reference instead of this, so a call that comes after the
    // destructor finds no service and drops the request.
    std::weak_ptr<ImageService*> self = _self;
    Engine::SpriteRegistry::SetAtlasRequestHandler(
        [self](const std::string& tag, Engine::SpriteRegistry::AtlasDelivery deliver) {
            std::shared_ptr<ImageService*> service = self.lock();
            if (service && *service)
                (*service)->RequestAtlas(tag, std::move(deliver));
        });
    co_return;
}

void ImageService::RequestAtlas(const std::string& tag, AtlasCallback callback) {
    Engine::Log::Warning("[ImageService][RequestAtlas] atlas name: " + tag);
    _requestAtlasCallbacksQueue.push_back(Request{tag, std::move(callback)});
}

void ImageService::Tick() {
    // This runs before the early return, so finished loads are dropped even while the queue is
    // empty or the archive is not loaded.
    ForgetFinishedLoads();
    if (!_spriteAtlasLoaded || _requestAtlasCallbacksQueue.empty())
        return;
    Request request = std::move(_requestAtlasCallbacksQueue.front());
    _requestAtlasCallbacksQueue.pop_front();
    // The tag is entered before the load starts, because ServeRequest may finish within the call
    // and then removes the tag itself.
    _servingTags.push_back(request.tag);
    Engine::Task<void> serving = ServeRequest(request.tag, std::move(request.callback), _generation);
    // Only a load still under way is kept; the list holds its task until a later Tick finds it
    // completed.
    if (!serving.IsCompleted())
        _serving.push_back(std::move(serving));
}

// The tag and callback come by value because the coroutine outlives the Tick that started it.
Engine::Task<void> ImageService::ServeRequest(std::string tag, AtlasCallback callback, uint64_t generation) {
    Atlas atlas = co_await LoadSpriteAtlasAsync(tag);
    if (generation != _generation)
        co_return; // cleaned up meanwhile: nobody waits for this answer any more
    // One entry is erased, not all equal ones: two requests for the same tag have two entries, and
    // the other may still be loading. The stale return above skips this, since Cleanup has already
    // emptied the list and an equal tag there would belong to a newer request.
    if (auto it = std::find(_servingTags.begin(), _servingTags.end(), tag); it != _servingTags.end())
        _servingTags.erase(it);
    if (!atlas) {
        Engine::Log::Error("[ImageService] The atlas " + tag + " doesn't exist");
        co_return;
    }
    if (callback)
        callback(atlas);
}

void ImageService::ForgetFinishedLoads() {
    std::erase_if(_serving, [](const Engine::Task<void>& task) { return task.IsCompleted(); });
}

Engine::Task<void> ImageService::LoadSpriteAtlases() {
    const std::string bundle = GetBundleName(bundled_atlases);
    if (_assetBundleService) {
        std::vector<std::string> names(1, bundle);
        co_await _assetBundleService->LoadBundles(std::move(names));
    }
    // Raised before the icons atlas is awaited, so Tick can serve queued requests during the
    // remaining loads. It is raised without an archive service too; requests then end in a logged
    // error.
    _spriteAtlasLoaded = true;
    _iconsUIAtlas = co_await LoadSpriteAtlasAsync(bundle, kIconsUIAtlasName);
    co_await InitializeObjectImageMap();
}

Engine::Task<ImageService::Atlas> ImageService::LoadSpriteAtlasAsync(std::string atlasName) {
    // Table names are the atlases' own names, so an atlas whose own name differs from its asset
    // name is not found here by the asset name and is loaded again.
    for (const auto& [name, atlas] : _spriteAtlases)
        if (name == atlasName)
            co_return atlas;
    co_return co_await LoadSpriteAtlasAsync(GetBundleName(bundled_atlases), std::move(atlasName));
}

Engine::Task<ImageService::Atlas> ImageService::LoadSpriteAtlasAsync(std::string bundleName, std::string atlasName) {
    if (!_assetBundleService) {
        Engine::Log::Error("[ImageService] No asset archive service to load the atlas " + atlasName + " from");
        co_return nullptr;
    }
    // Taken before the wait, so a Cleanup during the load shows as a difference afterwards. The
    // caller still gets the atlas in that case.
    const uint64_t generation = _generation;
    Atlas atlas = co_await _assetBundleService->GetAsset<Engine::SpriteAtlas>(bundleName, atlasName, false);
    // An atlas loaded for a service that was cleaned up meanwhile is not entered.
    if (atlas && generation == _generation)
        EnterAtlas(atlas);
    co_return atlas;
}

// Needs a non-null atlas. Replacing an entry in place keeps its position, and so the order in
// which GetImage searches.
void ImageService::EnterAtlas(const Atlas& atlas) {
    auto entry = std::find_if(_spriteAtlases.begin(), _spriteAtlases.end(),
                              [&atlas](const auto& e) { return e.first == atlas->name(); });
    if (entry == _spriteAtlases.end())
        _spriteAtlases.emplace_back(atlas->name(), atlas);
    else
        entry->second = atlas;
    Engine::SpriteRegistry::BindAtlas(atlas);
}

std::optional<Engine::Sprite> ImageService::SpriteOf(const Atlas& atlas, std::string_view imageName) {
    if (!atlas)
        return std::nullopt;
    // The bound copy carries the texture the registry gave it.
    if (auto bound = Engine::SpriteRegistry::FindAtlas(atlas->name()); bound == atlas) {
        if (const Engine::Sprite* sprite = bound->FindSprite(imageName))
            return *sprite;
        return std::nullopt;
    }
    if (const Engine::Sprite* sprite = atlas->FindSprite(imageName))
        return *sprite;
    return std::nullopt;
}

std::optional<Engine::Sprite> ImageService::GetImage(std::string_view imageName) const {
    for (const auto& [name, atlas] : _spriteAtlases)
        if (auto sprite = SpriteOf(atlas, imageName))
            return sprite;
    return std::nullopt;
}

bool ImageService::CheckImageMap() const {
    if (ActiveObjectImageMap)
        return true;
    Engine::Log::Warning("[ImageService] The activeObjectImageMap it's not setup.");
    return false;
}

Engine::Task<void> ImageService::InitializeObjectImageMap() {
    if (!_assetBundleService)
        co_return;
    std::optional<std::vector<std::shared_ptr<Cindervale::ObjectImageMap>>> maps =
        co_await _assetBundleService->GetAllAssetsAsync<Cindervale::ObjectImageMap>(object_image_maps);
    // When nothing was found the former map stays active and is initialised again below, which
    // rebuilds its goal switch.
    if (maps && !maps->empty())
        ActiveObjectImageMap = maps->back();
    if (ActiveObjectImageMap)
        ActiveObjectImageMap->Initialize();
}

void ImageService::Cleanup() {
    // Raised first, so any load that resumes from here on counts as stale.
    ++_generation;
    _iconsUIAtlas.reset();
    // Named again, a released atlas is asked for again (late binding), as are the requests
    // dropped here, which the registry would otherwise wait for.
    for (const auto& [name, atlas] : _spriteAtlases)
        Engine::SpriteRegistry::ReleaseAtlas(name, true);
    for (const Request& request : _requestAtlasCallbacksQueue)
        Engine::SpriteRegistry::ReleaseAtlas(request.tag, true);
    for (const std::string& tag : _servingTags)
        Engine::SpriteRegistry::ReleaseAtlas(tag, true);
    // The lists are emptied only after the loops above have read their names. _serving is left as
    // it is: its loads run out, see the old generation, and a later Tick removes them.
    _spriteAtlases.clear();
    _spriteAtlasLoaded = false;
    _requestAtlasCallbacksQueue.clear();
    _servingTags.clear();
}

void ImageService::EnterSprite(SpriteTable& table, const Engine::Sprite& sprite) {
    constexpr std::string_view clone = "(Clone)";
    std::string name = sprite.name;
    // Only one suffix is cut: "coin(Clone)" has 11 characters, loses 7 and enters as "coin".
    if (name.ends_with(clone))
        name.resize(name.size() - clone.size());
    table[std::move(name)] = sprite;
}

void ImageService::FetchFromSpriteAtlas(SpriteTable& table, const Engine::SpriteAtlas& atlas) {
    for (const Engine::Sprite& sprite : atlas.sprites())
        EnterSprite(table, sprite);
}

bool ImageService::FetchFromSpriteAtlas(SpriteTable& table, std::string_view resourcePath, std::string_view atlasName) {
    std::string path(resourcePath);
    // "Atlases" and "Atlases/" give the same path; an empty folder adds no slash, so the path is
    // the atlas name alone.
    if (!path.empty() && !path.ends_with('/'))
        path += '/';
    path += atlasName;
    std::shared_ptr<Engine::SpriteAtlas> atlas = Engine::SpriteRegistry::LoadAtlas(path);
    if (!atlas)
        return false; // LoadAtlas logged why
    FetchFromSpriteAtlas(table, *atlas);
    return true;
}

// The table is held by reference across the waits, so the caller must keep it alive until the task
// completes. The same holds for FetchRawSpriteList.
Engine::Task<void> ImageService::FetchFromSpriteSheet(AssetBundles::AssetBundleService::eBundleNames bundle,
                                                      SpriteTable& table) {
    if (!_assetBundleService)
        co_return;
    const std::string bundleName = AssetBundles::AssetBundleService::BundleName(bundle);
    for (const std::string& name : co_await _assetBundleService->GetAssetNames(bundleName)) {
        auto sprites = co_await _assetBundleService->GetAssetWithSubAssets<Engine::Sprite>(bundleName, name);
        if (sprites)
            for (const auto& sprite : *sprites)
                EnterSprite(table, *sprite);
    }
}

Engine::Task<void> ImageService::FetchRawSpriteList(AssetBundles::AssetBundleService::eBundleNames bundle,
                                                    SpriteTable& table) {
    if (!_assetBundleService)
        co_return;
    const std::string bundleName = AssetBundles::AssetBundleService::BundleName(bundle);
    for (const std::string& name : co_await _assetBundleService->GetAssetNames(bundleName))
        if (auto sprite = co_await _assetBundleService->GetAsset<Engine::Sprite>(bundleName, name, false))
            EnterSprite(table, *sprite);
}

std::optional<Engine::Sprite> ImageService::FetchFromDictionary(const SpriteTable& table,
                                                                const std::string& imageName) {
    // An empty name is never looked up, even if the table has an entry under it.
    if (!imageName.empty())
        if (auto found = table.find(imageName); found != table.end())
            return found->second;
    Engine::Log::Error("[ImageService] Attempt to find image " + imageName + " failed");
    return std::nullopt;
}

} // namespace Brasswick::Core

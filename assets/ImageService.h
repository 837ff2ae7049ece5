#pragma once
// ImageService: the kernel service that owns the sprite atlases the interface draws from.
//
// Atlases come from the asset archive "<definition>/bundled_atlases", the definition being
// "hd" or "ld" (DefinitionSuffix, process-wide). Every atlas the service loads enters its
// table, in the order of first insertion, and is bound in the engine's sprite registry, so
// "<atlas>:<sprite>" names draw at once and plain names find the first atlas that has them.
//
// The service is the registry's late-binding handler: a screen that names an atlas the
// registry lacks raises RequestAtlas(tag, callback), which only queues the request. Tick serves
// at most one request per frame, once LoadSpriteAtlases has loaded the atlas archive; a request
// whose atlas is still loading does not hold back the next frame's, so answers may come out of
// queue order. An atlas the archive lacks is logged and its callback never runs.
//
// Cleanup (in-place restart) releases every atlas, drops the queue and the loads in flight
// without calling their callbacks; LoadSpriteAtlases loads them again. The active object image
// map stays until the next load replaces it. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/AssetBundleService.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRegistry.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"

namespace Cindervale {
class ObjectImageMap;
}

namespace Brasswick::Core {

class ImageService : public IInitializable, public ITickable {
public:
    using Atlas = std::shared_ptr<Engine::SpriteAtlas>;
    using AtlasCallback = std::function<void(Atlas)>;
    // Sprites by name.
    using SpriteTable = std::map<std::string, Engine::Sprite, std::less<>>;

    static constexpr const char* hightDefinitionSuffix = "hd";
    static constexpr const char* lowDefinitionSuffix = "ld";
    // Archive names (the definition's folder goes before the atlas archive's).
    static constexpr const char* bundled_atlases = "bundled_atlases";
    static constexpr const char* object_image_maps = "object_image_maps";
    static constexpr const char* kIconsUIAtlasName = "Bundled_Icons_UI_Atlas";

    ImageService() = default;
    ImageService(const ImageService&) = delete;
    ImageService& operator=(const ImageService&) = delete;
    ~ImageService() override;

    // The active image definition: empty until a service initialises, which makes it "hd"; a
    // launcher may set "ld" before.
    static std::string& DefinitionSuffix();
    // DefinitionSuffix + "/" + the archive's name.
    static std::string GetBundleName(std::string_view bundleName);

    std::shared_ptr<Cindervale::ObjectImageMap> ActiveObjectImageMap;

    // Sets the definition when empty and becomes the sprite registry's late-binding handler.
    Engine::Task<void> Initialize() override;
    // Logs the request and queues it; nothing is loaded here.
    void RequestAtlas(const std::string& tag, AtlasCallback callback);
    // Serves the oldest queued request, once the atlas archive is loaded.
    void Tick() override;
    virtual void Cleanup();
    // Loads the atlas archive, then the icons atlas and the object image map.
    virtual Engine::Task<void> LoadSpriteAtlases();

    // The atlas from the table, else from the atlas archive of the active definition.
    Engine::Task<Atlas> LoadSpriteAtlasAsync(std::string atlasName);
    // The atlas asset of that archive (a miss is not logged); a found one enters the table under
    // its own name, replacing an entry of that name, and is bound in the sprite registry.
    Engine::Task<Atlas> LoadSpriteAtlasAsync(std::string bundleName, std::string atlasName);
    // The first sprite of that name over the table's atlases, in table order.
    std::optional<Engine::Sprite> GetImage(std::string_view imageName) const;
    // Whether an object image map is active; logs a warning when not.
    bool CheckImageMap() const;
    // The archive's object image maps in order; the last one becomes the active map.
    Engine::Task<void> InitializeObjectImageMap();

    // Sprite tables. A sprite enters under its name, the engine's "(Clone)" suffix removed,
    // replacing an entry of that name.
    // Each sprite of the atlas.
    static void FetchFromSpriteAtlas(SpriteTable& table, const Engine::SpriteAtlas& atlas);
    // Each sprite of the atlas sheet `atlasName` in the resource folder `resourcePath` of the data
    // ("Atlases", "Showcase"); false, with the reason logged, when it does not load.
    static bool FetchFromSpriteAtlas(SpriteTable& table, std::string_view resourcePath, std::string_view atlasName);
    // For each asset of the archive, in order, every sprite it holds: the asset itself when it is
    // a sprite, the sprites of an atlas (its sub-assets).
    Engine::Task<void> FetchFromSpriteSheet(AssetBundles::AssetBundleService::eBundleNames bundle, SpriteTable& table);
    // Each asset of the archive, in order, that is a sprite (misses are not logged).
    Engine::Task<void> FetchRawSpriteList(AssetBundles::AssetBundleService::eBundleNames bundle, SpriteTable& table);
    // The entry of that name; an empty name or a miss logs an error.
    static std::optional<Engine::Sprite> FetchFromDictionary(const SpriteTable& table, const std::string& imageName);
    // The sprite of that name in one atlas; none for a null atlas or a miss.
    static std::optional<Engine::Sprite> SpriteOf(const Atlas& atlas, std::string_view imageName);

    bool spriteAtlasLoaded() const { return _spriteAtlasLoaded; }
    std::size_t queuedRequestCount() const { return _requestAtlasCallbacksQueue.size(); }
    // The table, in insertion order.
    const std::vector<std::pair<std::string, Atlas>>& spriteAtlases() const { return _spriteAtlases; }
    const Atlas& iconsUIAtlas() const { return _iconsUIAtlas; }

    void SetAssetBundleService(std::shared_ptr<IAssetBundleService> service) {
        _assetBundleService = std::move(service);
    }

    static void DeclareInjectedFields(InjectedFields<ImageService>& fields) {
        INJECT_FIELD(fields, ImageService, _assetBundleService);
    }

protected:
    std::shared_ptr<IAssetBundleService> _assetBundleService;

private:
    struct Request {
        std::string tag;
        AtlasCallback callback;
    };
    // One dequeued request: loads its atlas and answers, unless a clean-up came meanwhile.
    Engine::Task<void> ServeRequest(std::string tag, AtlasCallback callback, uint64_t generation);
    void EnterAtlas(const Atlas& atlas);
    static void EnterSprite(SpriteTable& table, const Engine::Sprite& sprite);
    void ForgetFinishedLoads();

    std::vector<std::pair<std::string, Atlas>> _spriteAtlases;
    Atlas _iconsUIAtlas;
    bool _spriteAtlasLoaded = false;
    std::deque<Request> _requestAtlasCallbacksQueue;
    // Tags dequeued and still loading, and their loads.
    std::vector<std::string> _servingTags;
    std::vector<Engine::Task<void>> _serving;
    // Bumped by Cleanup: loads of an older generation answer nobody.
    uint64_t _generation = 0;
    // Read by the registry's handler, which may outlive the service.
    std::shared_ptr<ImageService*> _self;
};
ENGINE_CLASS(ImageService, IInitializable, ITickable);

} // namespace Brasswick::Core

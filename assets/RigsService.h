#pragma once
// The rig cache: the animated character templates ("rigs") that cut-scene actors, the
// call-out scrim's character and the door of doom instantiate. Every rig lives in the archive
// "rigs"; the service keeps each template by name so that it is fetched from the archive only
// once while the archive is loaded. A name whose asset is missing is kept as null until the
// next Unload, so it is not asked for again either. Calls for a name whose fetch is still under
// way wait for that fetch rather than starting another. Unload forgets every template (and a
// fetch still under way is not kept when it answers), so no template outlives its archive.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "cutscenes/IRigsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {

class RigsService : public IRigsService {
public:
    static constexpr const char* kRigsBundleName = "rigs";

    RigsService() = default;
    RigsService(const RigsService&) = delete;
    RigsService& operator=(const RigsService&) = delete;

    // Loads the archive "rigs" so that its templates answer at once.
    Engine::Task<void> Load();
    // Forgets every template, then unloads the archive with every object loaded from it.
    void Unload();
    // The template of that name; null (logged by the archive service) when the archive or the
    // asset is missing. The pointer stays valid until the next Unload. A failure of the archive
    // service ends the task with it and caches nothing.
    Engine::Task<const Engine::GameObject*> LoadRig(std::string rigName) override;

    // Whether the name is cached (a cached null included).
    bool IsCached(const std::string& rigName) const { return _rigs.count(rigName) != 0; }

    void SetAssetBundleService(std::shared_ptr<IAssetBundleService> service) { _assetBundleService = std::move(service); }

    static void DeclareInjectedFields(InjectedFields<RigsService>& fields);

private:
    using Fetch = Engine::Task<std::shared_ptr<Engine::GameObject>>;
    static Fetch FetchRig(std::shared_ptr<IAssetBundleService> service, std::string rigName);
    static Engine::Task<const Engine::GameObject*> AwaitFetch(std::weak_ptr<RigsService*> owner, Fetch fetch,
                                                             std::string rigName, uint64_t generation);

    std::shared_ptr<IAssetBundleService> _assetBundleService;
    std::map<std::string, std::shared_ptr<Engine::GameObject>> _rigs;
    // Fetches under way, by name; each lives until it is answered or the cache is unloaded.
    std::map<std::string, Fetch> _fetching;
    // Counts Unloads: a fetch begun before the last one is not cached.
    uint64_t _generation = 0;
    // Lets a fetch that outlives the service see that it is gone.
    std::shared_ptr<RigsService*> _self = std::make_shared<RigsService*>(this);
};
ENGINE_CLASS(RigsService, IRigsService);

} // namespace Brasswick::Core

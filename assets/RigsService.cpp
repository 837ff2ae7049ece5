/*
 * Loads rig templates by name from one archive, stores them, and lets callers who ask for the same
 * rig at the same time share one fetch. LoadRig answers from the stored rigs or hands the fetch to
 * AwaitFetch, which stores the result when it arrives. Unload empties both tables and raises the
 * generation, so waits begun earlier answer null. Callers get raw pointers while the table holds
 * the references, so they must not use them after Unload.
 */
#include "assets/RigsService.h"

#include <vector>

#include "engine/core/Log.h"

namespace Brasswick::Core {

void RigsService::DeclareInjectedFields(InjectedFields<RigsService>& fields) {
    INJECT_PRIVATE_FIELD(fields, RigsService, _assetBundleService);
}

Engine::Task<void> RigsService::Load() {
    if (!_assetBundleService) {
        Engine::Log::Error("[RigsService][Load] No asset bundle service to load " + std::string(kRigsBundleName));
        co_return;
    }
    // The local reference keeps the archive service alive during the wait, even if the field
    // changes.
    std::shared_ptr<IAssetBundleService> service = _assetBundleService;
    std::vector<std::string> names;
    names.emplace_back(kRigsBundleName);
    co_await service->LoadBundles(std::move(names));
}

void RigsService::Unload() {
    _rigs.clear();
    // Forgetting the pending fetches makes the next LoadRig start a new one instead of joining one
    // from before the unload.
    _fetching.clear();
    ++_generation;
    if (_assetBundleService) _assetBundleService->UnloadBundle(kRigsBundleName, true);
}

// The service and name come by value, so the coroutine holds them for the whole load.
RigsService::Fetch RigsService::FetchRig(std::shared_ptr<IAssetBundleService> service, std::string rigName) {
    co_return co_await service->GetAsset<Engine::GameObject>(kRigsBundleName, rigName, true);
}

Engine::Task<const Engine::GameObject*> RigsService::LoadRig(std::string rigName) {
    if (auto cached = _rigs.find(rigName); cached != _rigs.end())
        return Engine::Task<const Engine::GameObject*>::FromResult(cached->second.get());
    Fetch fetch;
    // If two callers ask for "fox" before it arrives, the second takes the first one's fetch and
    // the archive is asked once.
    if (auto pending = _fetching.find(rigName); pending != _fetching.end()) {
        fetch = pending->second;
    } else {
        if (!_assetBundleService) {
            Engine::Log::Error("[RigsService][LoadRig] No asset bundle service to load rig " + rigName);
            return Engine::Task<const Engine::GameObject*>::FromResult(nullptr);
        }
        fetch = FetchRig(_assetBundleService, rigName);
        // An archive that answers at once has finished already: nothing to share.
        if (!fetch.IsCompleted()) _fetching.emplace(rigName, fetch);
    }
    return AwaitFetch(_self, std::move(fetch), std::move(rigName), _generation);
}

// Holds the service only weakly and checks it after the wait, so a pending load neither keeps it
// alive nor touches it once destroyed.
Engine::Task<const Engine::GameObject*> RigsService::AwaitFetch(std::weak_ptr<RigsService*> owner, Fetch fetch,
                                                                std::string rigName, uint64_t generation) {
    std::shared_ptr<Engine::GameObject> rig;
    try {
        rig = co_await fetch;
    } catch (...) {
        // A failed fetch is removed, so a later LoadRig tries again; everyone waiting on it gets
        // the exception.
        if (auto alive = owner.lock(); alive && (*alive)->_generation == generation) {
            auto& fetching = (*alive)->_fetching;
            if (auto it = fetching.find(rigName); it != fetching.end() && it->second == fetch) fetching.erase(it);
        }
        throw;
    }
    std::shared_ptr<RigsService*> alive = owner.lock();
    // The service went, or the archive was unloaded while the template was on its way: the
    // template belongs to an archive that is gone.
    if (!alive || (*alive)->_generation != generation) co_return nullptr;
    RigsService& self = **alive;
    if (auto it = self._fetching.find(rigName); it != self._fetching.end() && it->second == fetch)
        self._fetching.erase(it);
    // The first answer is kept; a caller that shared the fetch finds it stored.
    auto stored = self._rigs.emplace(rigName, std::move(rig)).first;
    // A null answer is stored too, so later requests for that name get null at once until Unload.
    co_return stored->second.get();
}

} // namespace Brasswick::Core

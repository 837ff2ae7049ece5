/*
 * Serves archives from the shipped folder alone: a fetch reads the manifest there, and a load
 * opens missing dependencies first.
 */
#include "assets/AssetBundleLoaderLocal.h"

namespace Brasswick::Core::AssetBundles {

Engine::Task<void> AssetBundleLoaderLocal::FetchBundles(bool loadBundles, std::optional<std::string>) {
    co_await LoadManifest(PlatformSuffix, StreamingAssetPath());
    if (loadBundles) co_await LoadAllBundles(false);
}

Engine::Task<std::shared_ptr<LoadedBundle>> AssetBundleLoaderLocal::LoadAssetBundle(std::string bundleName,
                                                                                    bool includeDependencies) {
    // Without a manifest the dependencies are skipped. One that comes back null is passed over,
    // and the archive itself is still loaded.
    if (includeDependencies && _manifest) {
        for (const auto& dependency : _manifest->Dependencies(bundleName))
            if (!IsLoaded(dependency)) co_await LoadAssetBundleFromDisk(dependency);
    }
    if (auto it = _loadedBundles.find(bundleName); it != _loadedBundles.end()) co_return it->second;
    co_return co_await LoadAssetBundleFromDisk(bundleName);
}

} // namespace Brasswick::Core::AssetBundles

#pragma once
// Reads the manifest and every archive from the shipped archive folder.
#include "assets/AssetBundleLoader.h"

namespace Brasswick::Core::AssetBundles {

class AssetBundleLoaderLocal : public AssetBundleLoader {
public:
    // Loads the manifest; with loadBundles every archive too. The name filter has no effect here.
    Engine::Task<void> FetchBundles(bool loadBundles, std::optional<std::string> ignoreBundleNameContain) override;

protected:
    void RemoteAssetBundleLoadCompleted(const std::string&, uint64_t) override {}
    void RemoteAssetBundleLoadProgress(const std::string&, uint64_t) override {}
    // Dependencies first (the manifest's order, one after the other), then the archive.
    Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundle(std::string bundleName,
                                                                bool includeDependencies) override;
};

} // namespace Brasswick::Core::AssetBundles

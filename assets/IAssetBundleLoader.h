#pragma once
// The contract of an archive loader: the archive service holds one and forwards every request.
// Archives are named by text ("levels/Stage"); getters never raise for a missing archive, asset
// or scene: they log and give nothing (or an empty list or array).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "kernel/IAssetBundleService.h"

namespace Brasswick::Core::AssetBundles {

// Awaited with the number of bytes about to be downloaded; the download follows its end.
using AsyncEventFetchBundlesConfirmation = std::function<Engine::Task<void>(uint64_t downloadSize)>;

using AssetList = std::optional<std::vector<std::shared_ptr<void>>>;

class IAssetBundleLoader {
public:
    virtual ~IAssetBundleLoader() = default;

    virtual std::string AssetVersion() const = 0;
    virtual void SetTimeOut(int32_t seconds) = 0;
    virtual void SetRetryMaxAttempts(int32_t attempts) = 0;
    virtual void SetMaxConcurrentLoad(int32_t loads) = 0;
    virtual int32_t TimeOut() const = 0;
    virtual int32_t RetryMaxAttempts() const = 0;
    virtual int32_t MaxConcurrentLoad() const = 0;
    virtual void SetFetchBundlesConfirmation(AsyncEventFetchBundlesConfirmation confirmation) = 0;
    virtual const AsyncEventFetchBundlesConfirmation& FetchBundlesConfirmation() const = 0;

    virtual Engine::Task<void> FetchBundles(bool loadBundles, std::optional<std::string> ignoreBundleNameContain) = 0;
    virtual bool DoesAssetBundleExist(const std::string& bundleName) const = 0;
    virtual Engine::Task<void> LoadBundle(std::string bundleName, bool includeDependencies) = 0;
    virtual Engine::Task<void> LoadBundles(std::vector<std::string> bundleNames, bool includeDependencies) = 0;
    virtual Engine::Task<std::vector<std::string>> GetAssetNames(std::string bundleName) = 0;
    virtual Engine::Task<AssetList> GetAllAssets(std::string bundleName, AssetType type) = 0;
    virtual Engine::Task<AssetList> GetAssetWithSubAssets(std::string bundleName, std::string assetName,
                                                          AssetType type) = 0;
    virtual Engine::Task<std::shared_ptr<void>> GetAsset(std::string bundleName, std::string assetName,
                                                         AssetType type, bool logError) = 0;
    virtual Engine::Task<AssetList> GetAllAssetsAsync(std::string bundleName, AssetType type, bool logError) = 0;
    virtual Engine::Task<std::shared_ptr<void>> GetAssetAsync(std::string bundleName, std::string assetName,
                                                              AssetType type, bool logError) = 0;
    // The finished scene load, or null when nothing was loaded.
    virtual Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string bundleName,
                                                                                 std::string levelName,
                                                                                 bool isAdditive, bool logError) = 0;
    virtual void UnloadAllBundles(bool unloadAllLoadedObjects, bool unloadManifest) = 0;
    virtual void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) = 0;
    virtual void UnloadBundlesWithContainName(const std::string& containBundleName, bool unloadAllLoadedObjects) = 0;
    virtual Engine::Task<std::vector<std::string>> GetAssetBundleNames() = 0;
};

} // namespace Brasswick::Core::AssetBundles

#pragma once
// The released game's loader. Shipped mode (the user record's DownloadAssetBundles false) reads
// everything from the shipped folder like the local loader. Download mode asks the catalogue for
// the player's content version, downloads its manifest archive (never cached), downloads every
// archive that is neither kept local by the local map nor cached at its manifest hash (in batches
// of MaxConcurrentLoad, each tried 1 + RetryMaxAttempts times), and afterwards reads archives
// from the cache. Every download is checked against the manifest's hash before it is cached or
// opened; a mismatch is a failed attempt.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "assets/AssetBundleLoader.h"
#include "assets/AssetBundleUploaderLocalMapModel.h"
#include "assets/ContentCatalogue.h"
#include "engine/net/Http.h"
#include "kernel/UserBaseData.h"

namespace Brasswick::Core::AssetBundles {

class AssetBundleLoaderRemote : public AssetBundleLoader {
public:
    using Catalogue = std::map<std::string, Halvix::Client::Models::ContentManagementFile>;
    // Both messages carry (text, bytes).
    using MessageSink = std::function<void(const std::string& message, const std::string& text, uint64_t bytes)>;

    struct Services {
        std::shared_ptr<Halvix::Client::Models::IContentCatalogueClient> catalogue;
        // The user record; none: shipped mode.
        std::function<std::shared_ptr<UserBaseData>()> userData;
        std::function<std::optional<std::string>()> contentVersion;
        // BeginLoadingAssetBundles / LoadingProgressAssetBundles; the message bus by default.
        MessageSink messages;
        // The HTTP client; HttpClient::Default() when null.
        Engine::HttpClient* http = nullptr;
        // Names archives in the progress texts (development builds).
        bool developmentBuild = false;
    };

    // Loads the local map from the resources (a missing map keeps nothing local, logged).
    explicit AssetBundleLoaderRemote(Services services);

    std::string AssetVersion() const override;
    Engine::Task<void> FetchBundles(bool loadBundles, std::optional<std::string> ignoreBundleNameContain) override;

    const Catalogue* ContentFilesInfo() const { return _contentFilesInfo ? &*_contentFilesInfo : nullptr; }
    const Halvix::Client::Models::ContentManagementFile* GetContentBundleInfo(const std::string& bundleName) const;
    const AssetBundleUploaderLocalMapModel& LocalMap() const { return _localAssetsMap; }
    void SetLocalMap(AssetBundleUploaderLocalMapModel map) { _localAssetsMap = std::move(map); }

protected:
    void RemoteAssetBundleLoadCompleted(const std::string& bundleName, uint64_t bytesDownloaded) override;
    void RemoteAssetBundleLoadProgress(const std::string& bundleName, uint64_t bytesDownloaded) override;
    Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundle(std::string bundleName,
                                                                bool includeDependencies) override;

private:
    Engine::Task<void> FetchInner(bool loadBundles, std::optional<std::string> ignoreBundleNameContain);
    Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundleInternal(std::string bundleName);
    Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundleWithRetry(std::string bundleName, int retryCount);
    Engine::Task<void> LoadBundlesConcurrently(int maxConcurrentLoads, std::vector<std::string> queue);
    Engine::Task<void> GetContentFilesInfo();
    Engine::Task<void> LoadRemoteManifest(std::string url, uint64_t size);
    Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundleRemote(std::string url, std::string bundleName,
                                                                      std::string hash, uint64_t size);
    Engine::Task<std::shared_ptr<LoadedBundle>> DownloadAndOpen(std::string url, std::string bundleName,
                                                                std::string hash, uint64_t size);
    void Send(const std::string& message, const std::string& bundleName, uint64_t bytes);
    Engine::HttpClient& Http() const;

    Services _services;
    bool _downloadAssetBundles = false;
    AssetBundleUploaderLocalMapModel _localAssetsMap;
    bool _fetchingBundles = false;
    std::optional<Catalogue> _contentFilesInfo;
};

} // namespace Brasswick::Core::AssetBundles

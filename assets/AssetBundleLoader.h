#pragma once
// What the real loaders share: the manifest, the table of loaded archives (keyed by each
// archive's own name), the limits, loading the manifest and archives from the shipped folder,
// every getter, scene loading and unloading. A subclass decides how one archive is obtained
// (LoadAssetBundle), what a fetch does and what download progress means.
//
// Assets are built from an archive's entries by their kind, once per archive (later requests
// get the same object until the archive is unloaded): data assets (a kernel ObjectData also
// hears OnAssetCreated with the archive's name), object templates (a detached object tree),
// sprites (registered with SpriteRegistry as "<archive>/<asset>"), sprite atlases (an
// Engine::SpriteAtlas whose texture is read from the archive; binding it is the caller's) and
// audio clips (their bytes).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "assets/IAssetBundleLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Archive.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRegistry.h"
#include "kernel/AssetBundleConfig.h"

namespace Brasswick::Core::AssetBundles {

// An audio clip of an archive: its entry's bytes (WAV or OGG) for the audio backend.
struct ArchivedAudioClip {
    std::string name;
    std::string bytes;
};

// One loaded archive and the objects made from it.
class LoadedBundle {
public:
    explicit LoadedBundle(std::shared_ptr<Engine::Archive> archive) : _archive(std::move(archive)) {}
    ~LoadedBundle();
    LoadedBundle(const LoadedBundle&) = delete;
    LoadedBundle& operator=(const LoadedBundle&) = delete;

    const std::string& Name() const { return _archive->Name(); }
    Engine::Archive& Source() const { return *_archive; }
    // The asset as `type`, built on first use; null when missing, broken or of another type.
    std::shared_ptr<void> Get(const std::string& assetName, const AssetType& type);
    // The asset when it is a `type`, then its sub-assets that are (SubAssetsOf): the sprites of an
    // atlas, which is bound in the sprite registry (unless another atlas of its name is) so that
    // they draw; empty when the archive has no such asset.
    std::vector<std::shared_ptr<void>> GetWithSubAssets(const std::string& assetName, const AssetType& type);
    // Drops the objects made from it (sprites leave the registry). Its atlases leave the
    // registry too; with `requestAtlasesAgain`, drawn again they are asked of late binding.
    void ReleaseObjects(bool requestAtlasesAgain = true);

private:
    struct Made {
        std::shared_ptr<void> object;
        // The same object when it is a typed data asset.
        std::shared_ptr<const Engine::DataAsset> data;
        const std::type_info* rtti = nullptr;
        Engine::TypeId id;
        bool tried = false;
    };
    Made& Build(const Engine::Archive::Asset& asset);

    std::shared_ptr<Engine::Archive> _archive;
    std::map<std::string, Made> _made;
    std::vector<std::string> _sprites;
    std::vector<std::shared_ptr<Engine::SpriteAtlas>> _atlases;
};

class AssetBundleLoader : public IAssetBundleLoader {
public:
    static constexpr const char* PlatformSuffix = AssetBundleConfig::PlatformSuffix;

    // Every loader is known to the process while it lives (main thread only), so that what
    // any of them loaded can be unloaded at once.
    AssetBundleLoader();
    ~AssetBundleLoader() override;
    AssetBundleLoader(const AssetBundleLoader&) = delete;
    AssetBundleLoader& operator=(const AssetBundleLoader&) = delete;
    // Every archive still loaded by any loader of the process is unloaded (with its objects
    // when the flag is set); the manifests stay readable.
    static void UnloadEveryLoadedBundle(bool unloadAllLoadedObjects);

    std::string AssetVersion() const override { return "local"; }
    void SetTimeOut(int32_t seconds) override { _timeOut = seconds; }
    void SetRetryMaxAttempts(int32_t attempts) override { _retryMaxAttempts = attempts; }
    void SetMaxConcurrentLoad(int32_t loads) override { _maxConcurrentLoad = loads; }
    int32_t TimeOut() const override { return _timeOut; }
    int32_t RetryMaxAttempts() const override { return _retryMaxAttempts; }
    int32_t MaxConcurrentLoad() const override { return _maxConcurrentLoad; }
    void SetFetchBundlesConfirmation(AsyncEventFetchBundlesConfirmation confirmation) override {
        _fetchBundlesConfirmation = std::move(confirmation);
    }
    const AsyncEventFetchBundlesConfirmation& FetchBundlesConfirmation() const override {
        return _fetchBundlesConfirmation;
    }

    Engine::Task<void> FetchBundles(bool loadBundles, std::optional<std::string> ignoreBundleNameContain) override;
    bool DoesAssetBundleExist(const std::string& bundleName) const override;
    Engine::Task<void> LoadBundle(std::string bundleName, bool includeDependencies) override;
    Engine::Task<void> LoadBundles(std::vector<std::string> bundleNames, bool includeDependencies) override;
    Engine::Task<void> LoadAllBundles(bool includeDependencies);
    Engine::Task<std::vector<std::string>> GetAssetNames(std::string bundleName) override;
    Engine::Task<AssetList> GetAllAssets(std::string bundleName, AssetType type) override;
    Engine::Task<AssetList> GetAssetWithSubAssets(std::string bundleName, std::string assetName,
                                                  AssetType type) override;
    Engine::Task<std::shared_ptr<void>> GetAsset(std::string bundleName, std::string assetName, AssetType type,
                                                 bool logError) override;
    Engine::Task<AssetList> GetAllAssetsAsync(std::string bundleName, AssetType type, bool logError) override;
    Engine::Task<std::shared_ptr<void>> GetAssetAsync(std::string bundleName, std::string assetName, AssetType type,
                                                      bool logError) override;
    Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string bundleName,
                                                                         std::string levelName, bool isAdditive,
                                                                         bool logError) override;
    void UnloadAllBundles(bool unloadAllLoadedObjects, bool unloadManifest) override;
    void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) override;
    // Archives let go by a part of their name (a stage change's dragon animation sets) release
    // their atlases without asking late binding for them again: their owners bind them again as
    // they load them, and late binding serves only the atlases' archive. Drawn meanwhile (the
    // outgoing level, under the loading screen) their sprites draw as placeholders.
    void UnloadBundlesWithContainName(const std::string& containBundleName, bool unloadAllLoadedObjects) override;
    Engine::Task<std::vector<std::string>> GetAssetBundleNames() override;

    // Reads the manifest archive path + bundleName; raises with the reason when it or its
    // manifest asset is missing.
    Engine::Task<void> LoadManifest(std::string bundleName, std::string path);
    // From the shipped folder (StreamingAssetPath); null (logged) when it cannot be opened.
    Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundleFromDisk(std::string bundleName);

    // The shipped archive folder: Paths::ShippedFilesPath() + "/" + the configured folder
    // (default "Bundles/") + PlatformSuffix + "/". Set by the service from its configuration.
    const std::string& StreamingAssetPath() const { return _streamingAssetPath; }
    void SetStreamingAssetPath(std::string path) { _streamingAssetPath = std::move(path); }
    static std::string DefaultStreamingAssetPath(const std::string& folder = "Bundles/");

    const std::optional<Engine::ArchiveManifest>& Manifest() const { return _manifest; }
    bool IsLoaded(const std::string& bundleName) const { return _loadedBundles.count(bundleName) != 0; }
    std::size_t LoadedCount() const { return _loadedBundles.size(); }
    // Every archive file opened so far (disk or cache), in order: how often each was read.
    const std::vector<std::string>& OpenedArchives() const { return _opened; }

protected:
    virtual void RemoteAssetBundleLoadCompleted(const std::string& bundleName, uint64_t bytesDownloaded) = 0;
    virtual void RemoteAssetBundleLoadProgress(const std::string& bundleName, uint64_t bytesDownloaded) = 0;
    // The archive with (when asked) its dependencies; null when it cannot be had.
    virtual Engine::Task<std::shared_ptr<LoadedBundle>> LoadAssetBundle(std::string bundleName,
                                                                        bool includeDependencies);

    // Enters an opened archive under its own name (a second one of that name is dropped and the
    // first kept); answers the table's entry.
    std::shared_ptr<LoadedBundle> Enter(std::shared_ptr<Engine::Archive> archive);
    void NoteOpened(const std::string& label) { _opened.push_back(label); }
    // Runs `load` unless a load of that name is in flight, whose task is shared instead.
    Engine::Task<std::shared_ptr<LoadedBundle>> Shared(std::string bundleName,
                                                       std::function<Engine::Task<std::shared_ptr<LoadedBundle>>()> load);
    void SetManifest(std::shared_ptr<Engine::Archive> manifestBundle, Engine::ArchiveManifest manifest);
    Engine::Task<std::shared_ptr<LoadedBundle>> OpenFromDisk(std::string bundleName, std::string path);

    std::optional<Engine::ArchiveManifest> _manifest;
    std::shared_ptr<Engine::Archive> _manifestBundle;
    std::map<std::string, std::shared_ptr<LoadedBundle>> _loadedBundles;

private:
    int32_t _timeOut = 10;
    int32_t _retryMaxAttempts = 3;
    int32_t _maxConcurrentLoad = 4;
    AsyncEventFetchBundlesConfirmation _fetchBundlesConfirmation;
    std::string _streamingAssetPath = DefaultStreamingAssetPath();
    std::map<std::string, Engine::Task<std::shared_ptr<LoadedBundle>>> _inFlight;
    std::vector<std::string> _opened;
    std::vector<std::string> _registeredScenes;
};

// Reads the manifest asset of an opened manifest archive; none with the reason.
std::optional<Engine::ArchiveManifest> ReadManifestAsset(Engine::Archive& archive, std::string* error);

} // namespace Brasswick::Core::AssetBundles

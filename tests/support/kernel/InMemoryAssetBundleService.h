#pragma once
// Asset archives built in code: named archives holding named assets of any
// type, answered at once. It speaks the archive service's log lines, so code
// written against IAssetBundleService behaves the same on it.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/IAssetBundleService.h"

namespace Brasswick::Core {

class InMemoryAssetBundleService : public IAssetBundleService {
public:
    // An empty archive; an existing one is kept as it is.
    void AddBundle(const std::string& bundleName);
    // Appends an asset (creating the archive when needed). Null assets are refused.
    template <class T>
    void AddAsset(const std::string& bundleName, const std::string& assetName, std::shared_ptr<T> asset);
    // The archive holds the scene `sceneName`, which the test has registered
    // with the scene manager (creating the archive when needed).
    void AddScene(const std::string& bundleName, const std::string& sceneName);
    void RemoveBundle(const std::string& bundleName);
    bool HasBundle(const std::string& bundleName) const;
    void Clear();
    // Every name LoadBundles was given, in call order.
    const std::vector<std::string>& loadedBundles() const { return _loadedBundles; }
    // Every archive LoadLevelAsync and UnloadBundle were given, in call order.
    const std::vector<std::string>& levelLoads() const { return _levelLoads; }
    const std::vector<std::string>& unloadedBundles() const { return _unloadedBundles; }

    bool DoesAssetBundleExist(const std::string& bundleName) const override { return HasBundle(bundleName); }
    Engine::Task<std::vector<std::string>> GetAssetBundleNames() override;
    // Nothing to load: the names are only written down.
    Engine::Task<void> LoadBundles(std::vector<std::string> bundleNames) override;

    // Loads the registered scene in the scene manager's next frame and
    // completes once it is loaded, as the archive service does.
    Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string bundleName, std::string levelName,
                                                                         bool isAdditive, bool logError) override;
    // Written down only: the archives stay.
    void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) override;

    Engine::Task<std::shared_ptr<void>> GetAssetOfType(std::string bundleName, std::string assetName, AssetType type,
                                                       bool logError) override;
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAllAssetsOfType(std::string bundleName,
                                                                                        AssetType type) override;
    Engine::Task<std::vector<std::string>> GetAssetNames(std::string bundleName) override;
    // The first entry of that name that is a `type`, else the first of that name; then its
    // sub-assets (SubAssetsOf).
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAssetWithSubAssetsOfType(
        std::string bundleName, std::string assetName, AssetType type) override;

private:
    struct Entry {
        std::string name;
        // The whole object and its class.
        std::shared_ptr<void> object;
        const std::type_info* rtti = nullptr;
        Engine::TypeId id;
    };
    struct Bundle {
        std::string name;
        std::vector<Entry> entries;
        std::vector<std::string> scenes;
    };

    void AddEntry(const std::string& bundleName, Entry entry);
    Bundle* FindBundle(const std::string& bundleName);
    // The entry seen as `type`, or null when it is not one.
    static std::shared_ptr<void> As(const Entry& entry, const AssetType& type);

    std::vector<Bundle> _bundles;
    std::vector<std::string> _loadedBundles;
    std::vector<std::string> _levelLoads;
    std::vector<std::string> _unloadedBundles;
};
ENGINE_CLASS(InMemoryAssetBundleService, IAssetBundleService);

template <class T>
void InMemoryAssetBundleService::AddAsset(const std::string& bundleName, const std::string& assetName,
                                          std::shared_ptr<T> asset) {
    Entry entry;
    entry.name = assetName;
    if (asset) {
        entry.object = std::shared_ptr<void>(asset, static_cast<void*>(asset.get()));
        entry.rtti = &typeid(T);
        if constexpr (Engine::DeclaredType<T>) {
            entry.id = Engine::Types::OfObject(*asset);
            if constexpr (std::is_polymorphic_v<T>) {
                if (entry.id != Engine::Types::Of<T>()) {
                    entry.object = std::shared_ptr<void>(asset, dynamic_cast<void*>(asset.get()));
                    entry.rtti = &typeid(*asset);
                }
            }
        }
    }
    AddEntry(bundleName, std::move(entry));
}

} // namespace Brasswick::Core

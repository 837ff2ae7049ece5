#pragma once
// The one door to the asset archives. InitializeBundles installs a loader and fetches:
//   - the simulation loader when SimulateAssetBundleInEditor is on (never in the device build);
//   - the local loader without an AssetBundleConfig, when its LoadBundlesFromFile is set, or in
//     the developer launcher's simulation mode (SimulatedUserProgress::SimulationMode());
//   - otherwise the remote loader, with the service's download-size confirmation.
// Every other request goes to the installed loader. A failed fetch ends the task with
// InitializeOperationCanceledException (source AssetBundles, the loader's message).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/AssetBundleLoaderRemote.h"
#include "assets/IAssetBundleLoader.h"
#include "kernel/AssetBundleConfig.h"
#include "kernel/ConfigService.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/UserService.h"

namespace Brasswick::Core::AssetBundles {

class AssetBundleService : public IAssetBundleService {
public:
    static constexpr const char* PlatformSuffix = AssetBundleLoader::PlatformSuffix;
    // Always false in the device build; setting it has no effect.
    static constexpr bool SimulateAssetBundleInEditor = false;

    // The top-level archives: a value's name is the archive's name, unchanged.
    enum class eBundleNames {
        ui_atlases, levels_atlases, bundled_atlases, dragon_anims, dragon_faces, dragon_models, gacha_chests,
        languages, nis_activation, object_image_maps, stages, ui_object_enablers, attraction_models, levels,
        event_maps, config_files, props, prop_models, promo_activation, currency_assets, NumBundles
    };
    // The archive name of a value; "" for NumBundles (it names no archive).
    static std::string BundleName(eBundleNames bundle);

    // Shows the confirmation dialog (title, description) and completes when it is dismissed.
    using ConfirmationDialog = std::function<Engine::Task<void>(const std::string& title, const std::string& description)>;

    Engine::Task<void> InitializeBundles(bool loadBundles, std::optional<std::string> ignoreBundleNameContain);
    // Completes after the release of the unloaded assets, at the end of a later frame.
    Engine::Task<void> UnloadAllBundles(bool unloadAllLoadedObjects);
    void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) override;
    void UnloadBundlesWithContainName(const std::string& containBundleName, bool unloadAllLoadedObjects);
    Engine::Task<void> LoadBundle(std::string bundleName);
    Engine::Task<void> LoadBundles(std::vector<std::string> bundleNames) override;
    bool DoesAssetBundleExist(const std::string& bundleName) const override;
    Engine::Task<std::vector<std::string>> GetAssetBundleNames() override;
    Engine::Task<std::vector<std::string>> GetAssetNames(std::string bundleName) override;
    Engine::Task<std::vector<std::string>> GetAssetNames(eBundleNames bundle) { return GetAssetNames(BundleName(bundle)); }
    Engine::Task<std::shared_ptr<void>> GetAssetOfType(eBundleNames bundle, std::string assetName, AssetType type,
                                                       bool logError) {
        return GetAssetOfType(BundleName(bundle), std::move(assetName), std::move(type), logError);
    }
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAllAssetsOfType(eBundleNames bundle,
                                                                                        AssetType type) {
        return GetAllAssetsOfType(BundleName(bundle), std::move(type));
    }
    Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(eBundleNames bundle, std::string levelName,
                                                                         bool isAdditive, bool logError) {
        return LoadLevelAsync(BundleName(bundle), std::move(levelName), isAdditive, logError);
    }
    Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string bundleName, std::string levelName,
                                                                         bool isAdditive, bool logError) override;
    std::string AssetVersion() const;

    Engine::Task<std::shared_ptr<void>> GetAssetOfType(std::string bundleName, std::string assetName, AssetType type,
                                                       bool logError) override;
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAllAssetsOfType(std::string bundleName,
                                                                                        AssetType type) override;
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAssetWithSubAssetsOfType(
        std::string bundleName, std::string assetName, AssetType type) override;
    Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAssetWithSubAssetsOfType(eBundleNames bundle,
                                                                                                 std::string assetName,
                                                                                                 AssetType type) {
        return GetAssetWithSubAssetsOfType(BundleName(bundle), std::move(assetName), std::move(type));
    }

    // The download-size dialog before a download.
    Engine::Task<void> FetchBundlesConfirmation(uint64_t downloadSize);
    // Megabytes with at most two decimals: 1234567 -> "1.23", 500000 -> "0.5", 2000000 -> "2".
    static std::string SizeText(uint64_t bytes);

    std::shared_ptr<const AssetBundleConfig> Config() const;
    IAssetBundleLoader* Loader() const { return _loader.get(); }
    std::string StreamingAssetPath() const;

    // Listeners of the end of every successful InitializeBundles.
    int AddInitReadyListener(std::function<void()> listener);
    void RemoveInitReadyListener(int id);

    // What the remote loader is built with (the catalogue client, the content version, ...);
    // the user record is filled from the user service.
    void SetRemoteServices(AssetBundleLoaderRemote::Services services) { _remoteServices = std::move(services); }
    void SetConfirmationDialog(ConfirmationDialog dialog) { _dialog = std::move(dialog); }
    void SetUserService(std::shared_ptr<UserService> service) { _userService = std::move(service); }
    void SetConfigService(std::shared_ptr<ConfigService> service) { _configService = std::move(service); }

    static void DeclareInjectedFields(InjectedFields<AssetBundleService>& fields) {
        INJECT_PRIVATE_FIELD(fields, AssetBundleService, _userService);
        INJECT_PRIVATE_FIELD(fields, AssetBundleService, _configService);
    }

private:
    std::shared_ptr<IAssetBundleLoader> _loader;
    std::vector<std::pair<int, std::function<void()>>> _onInitReady;
    int _nextListener = 1;
    std::shared_ptr<UserService> _userService;
    std::shared_ptr<ConfigService> _configService;
    AssetBundleLoaderRemote::Services _remoteServices;
    ConfirmationDialog _dialog;
};
ENGINE_CLASS(AssetBundleService, IAssetBundleService);

} // namespace Brasswick::Core::AssetBundles

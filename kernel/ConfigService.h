#pragma once
// Holds the five configuration assets every other part reads. They are
// loaded from "Config/" when the service is created; during start-up the two
// gameplay tuning assets are replaced by the copies in the configuration
// archive "config_files", so tuning can change with downloaded content.
// An archive that lacks one of them keeps the built-in asset. The backend's asset
// names the backend's authentication sources, which the kernel does not know: the
// backend supplies its loader (SetBackendConfigLoader, backend/BackendConfig.cpp).
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/AssetBundleConfig.h"
#include "kernel/GameplayConfig.h"
#include "kernel/GameplayConfigBase.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/LifecycleInterfaces.h"
#include "kernel/NetworkConfig.h"

namespace Brasswick::Core {

class BackendConfig; // backend/BackendConfig.h

class ConfigService : public IInitializable {
public:
    static constexpr const char* kConfigPath = "Config/";

    // Loads NetworkConfig, AssetBundleConfig, GameplayConfig,
    // GameplayConfigBase and BackendConfig, in that order; a missing one is
    // logged and left empty.
    ConfigService();

    // Each field holds the asset itself, shared (read-only) with the resource
    // system or the archive.
    std::shared_ptr<const ::Brasswick::Core::GameplayConfigBase> GameplayConfigBase;
    std::shared_ptr<const ::Brasswick::Core::GameplayConfig> GameplayConfig;
    std::shared_ptr<const ::Brasswick::Core::NetworkConfig> NetworkConfig;
    std::shared_ptr<const ::Brasswick::Core::AssetBundleConfig> AssetBundleConfig;
    std::shared_ptr<const ::Brasswick::Core::BackendConfig> BackendConfig;

    // How the backend's asset is read: the asset at path + name, or none (logged). Set once
    // by the backend when the library loads; a service made without one leaves BackendConfig
    // empty and logs it.
    using BackendConfigLoader = std::shared_ptr<const ::Brasswick::Core::BackendConfig> (*)(const std::string& path,
                                                                                             const std::string& name);
    static void SetBackendConfigLoader(BackendConfigLoader loader);

    // Injects the service's own fields.
    Engine::Task<void> Initialize() override;

    // GameplayConfig, then GameplayConfigBase, from the configuration archive.
    // A load that raises faults the task.
    Engine::Task<void> LoadBundledOverrides();

    // The asset `name` of the configuration archive; none when the archive,
    // the asset or the archive service is missing.
    template <class T>
    Engine::Task<std::shared_ptr<T>> LoadConfigFromBundle(std::string name);

    // Overwrites the gameplay assets' fields from the remote configuration
    // texts (into a copy: the loaded asset is shared); there is no remote
    // configuration, so nothing changes.
    void RemoteConfigOverwrites();

    static void DeclareInjectedFields(InjectedFields<ConfigService>& fields) {
        INJECT_PRIVATE_FIELD(fields, ConfigService, _assetBundleService);
    }

    // For tests and for a composition root without a container.
    void SetAssetBundleService(std::shared_ptr<IAssetBundleService> service) { _assetBundleService = std::move(service); }

private:
    template <class T>
    static void KeepOrReplace(std::shared_ptr<const T>& field, std::shared_ptr<T> loaded, const char* name);
    template <class T>
    static void OverwriteFromJson(std::shared_ptr<const T>& config, const std::string& json, const char* name);

    std::shared_ptr<IAssetBundleService> _assetBundleService;
};
ENGINE_CLASS(ConfigService, IInitializable);

template <class T>
Engine::Task<std::shared_ptr<T>> ConfigService::LoadConfigFromBundle(std::string name) {
    if (!_assetBundleService) {
        Engine::Log::Error("[ConfigService] No asset bundle service to load " + name + " from bundle " +
                           AssetBundleNames::config_files);
        co_return nullptr;
    }
    std::shared_ptr<T> loaded = co_await _assetBundleService->GetAsset<T>(AssetBundleNames::config_files, name, true);
    co_return loaded;
}

} // namespace Brasswick::Core

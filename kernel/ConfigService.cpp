/*
 * Loads the configuration assets in the constructor and later swaps in replacements for the two
 * gameplay ones. LoadBundledOverrides needs the asset bundle service, so Initialize or
 * SetAssetBundleService has to come first; without it both loads give null and the built-in assets
 * stay. Replacing an asset changes the service's pointer, not the object, so a reader that kept
 * the old pointer goes on seeing the old values.
 */
#include "kernel/ConfigService.h"

#include "engine/core/Log.h"
#include "kernel/DiContainer.h"
#include "kernel/ResourceService.h"

namespace Brasswick::Core {
namespace {

// Constant-initialised, so the backend's setter may run before or after this file's own
// static initialisation.
ConfigService::BackendConfigLoader g_backendConfigLoader = nullptr;

} // namespace

void ConfigService::SetBackendConfigLoader(BackendConfigLoader loader) {
    // Read only in the ConfigService constructor, so a loader set afterwards does not reach a
    // service that already exists.
    g_backendConfigLoader = loader;
}

ConfigService::ConfigService() {
    // The fields have the same names as their types and hide them inside the class, hence the
    // fully qualified type names.
    NetworkConfig = ResourceService::LoadResource<::Brasswick::Core::NetworkConfig>(kConfigPath, "NetworkConfig", false, true);
    AssetBundleConfig =
        ResourceService::LoadResource<::Brasswick::Core::AssetBundleConfig>(kConfigPath, "AssetBundleConfig", false, true);
    GameplayConfig =
        ResourceService::LoadResource<::Brasswick::Core::GameplayConfig>(kConfigPath, "GameplayConfig", false, true);
    GameplayConfigBase = ResourceService::LoadResource<::Brasswick::Core::GameplayConfigBase>(
        kConfigPath, "GameplayConfigBase", false, true);
    if (g_backendConfigLoader != nullptr)
        BackendConfig = g_backendConfigLoader(kConfigPath, "BackendConfig");
    else
        Engine::Log::Error("[ConfigService] No loader for the backend's BackendConfig");
}

Engine::Task<void> ConfigService::Initialize() {
    DiContainer::ResolveDependencies(this, true);
    return Engine::Task<void>::CompletedTask();
}

template <class T>
void ConfigService::KeepOrReplace(std::shared_ptr<const T>& field, std::shared_ptr<T> loaded, const char* name) {
    // Every reader expects the asset to be there: a missing override keeps the built-in one.
    if (!loaded) {
        Engine::Log::Warning(std::string("[ConfigService] The bundle ") + AssetBundleNames::config_files + " has no " +
                             name + "; keeping the built-in asset");
        return;
    }
    field = std::move(loaded);
}

Engine::Task<void> ConfigService::LoadBundledOverrides() {
    // The two loads run one after the other. If the second throws, GameplayConfig has already been
    // replaced and GameplayConfigBase has not.
    std::shared_ptr<::Brasswick::Core::GameplayConfig> gameplay =
        co_await LoadConfigFromBundle<::Brasswick::Core::GameplayConfig>("GameplayConfig");
    KeepOrReplace(GameplayConfig, std::move(gameplay), "GameplayConfig");
    std::shared_ptr<::Brasswick::Core::GameplayConfigBase> gameplayBase =
        co_await LoadConfigFromBundle<::Brasswick::Core::GameplayConfigBase>("GameplayConfigBase");
    KeepOrReplace(GameplayConfigBase, std::move(gameplayBase), "GameplayConfigBase");
}

template <class T>
void ConfigService::OverwriteFromJson(std::shared_ptr<const T>& config, const std::string& json, const char* name) {
    if (json.empty() || !config)
        return;
    // The parse writes into a copy because the loaded asset is shared and read-only. A text that
    // fails halfway spoils only the copy, which is then dropped.
    auto overwritten = std::make_shared<T>(*config);
    if (Engine::Json::JsonResult result = Engine::Json::FromText(*overwritten, json); !result) {
        Engine::Log::Error(std::string("[ConfigService] Remote overwrite of ") + name + " failed: " + result.error);
        return;
    }
    // Published only after the whole text was applied, so readers of the field never meet a
    // half-overwritten asset.
    config = std::move(overwritten);
}

void ConfigService::RemoteConfigOverwrites() {
    // The remote texts; this build has no remote configuration.
    const std::string gameplayJson;
    const std::string gameplayBaseJson;
    OverwriteFromJson(GameplayConfig, gameplayJson, "GameplayConfig");
    OverwriteFromJson(GameplayConfigBase, gameplayBaseJson, "GameplayConfigBase");
}

} // namespace Brasswick::Core

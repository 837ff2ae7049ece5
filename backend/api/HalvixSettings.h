#pragma once
// Connection settings of the backend, one asset per environment, chosen by the
// "HalvixEnv" resource (data assets, engine/assets/DataAsset.h):
//
//     data/Resources/HalvixEnv.json
//     {"type": "HalvixEnvironmentConfig",
//      "fields": {"Config": 0,                                   // 0 Development, 1 Staging, 2 Production
//                 "developmentEnvironment": {"asset": "Halvix/HalvixSettingsDevelopment"},
//                 "stageEnvironment": {"asset": "Halvix/HalvixSettingsStaging"},
//                 "productionEnvironment": null}}               // no asset
//
//     data/Resources/Halvix/HalvixSettingsDevelopment.json
//     {"type": "HalvixSettings", "fields": {"httpUrl": "...", "titleId": "...", "requestTimeOut": 10, ...}}
//
// "useSimulator": true makes the game play against the built-in simulator
// (no network at all); the shipped development settings do, so a fresh
// machine plays without a server.
//
// The settings the game ships carry no administration secret: secretKey is no
// field of the asset (an asset naming one does not load), and the admin tools
// take the key from the environment (ReadAdminSecretKey).
#include "engine/assets/DataAsset.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseConfig.h"

#include <memory>
#include <string>

namespace Brasswick::Core::Halvix {

class HalvixSettings : public Brasswick::Core::BaseConfig {
public:
    static constexpr const char* kEnvironmentResource = "HalvixEnv";
    static constexpr const char* kSecretKeyVariable = "HALVIX_ADMIN_SECRET_KEY";
    static constexpr const char* kSecretKeyFileVariable = "HALVIX_ADMIN_SECRET_KEY_FILE";

    // Time-out of one HTTP request in seconds; 0 means none.
    int requestTimeOut = 10;
    // How often a network failure is retried.
    int requestRetries = 3;
    // Write the log statements cloud code returns.
    bool showLogs = false;
    // Run one fixed cloud-code revision instead of the live one.
    bool useSpecificRevision = false;
    int revisionVersion = 0;
    // Server address, with or without a scheme.
    std::string httpUrl;
    std::string titleId;
    // Play against the built-in simulator instead of the server at httpUrl.
    bool useSimulator = false;
    // The administration key: set by the admin tools on their own copy, never
    // read from or written to an asset.
    std::string secretKey;

    // The settings of the environment in use: the same shared asset while the
    // asset cache holds it. Throws Brasswick::Core::Exception with the settings
    // message when the resource or the chosen environment's asset is missing
    // or does not load; the log says which first.
    static std::shared_ptr<const HalvixSettings> Load();
    // As Load, without throwing: none when they do not load, with what is missing in `problem`
    // (the resource, or the chosen environment's asset).
    static std::shared_ptr<const HalvixSettings> TryLoad(std::string* problem = nullptr);

    // The administration key for the admin tools: the variable
    // HALVIX_ADMIN_SECRET_KEY, else the first line of the file that
    // HALVIX_ADMIN_SECRET_KEY_FILE names; "" when neither gives one.
    static std::string ReadAdminSecretKey();

    static const char* LoadFailureMessage();

    ENGINE_JSON_FIELDS(HalvixSettings, BaseConfig, requestTimeOut, requestRetries, showLogs, useSpecificRevision,
                       revisionVersion, httpUrl, titleId, useSimulator)
};
ENGINE_CLASS(HalvixSettings, Brasswick::Core::BaseConfig);

enum class EnvironmentConfig { Development = 0, Staging = 1, Production = 2 };

// The "HalvixEnv" resource.
class HalvixEnvironmentConfig : public Brasswick::Core::BaseConfig {
public:
    EnvironmentConfig Config = EnvironmentConfig::Development;
    Engine::AssetRef<HalvixSettings> developmentEnvironment;
    Engine::AssetRef<HalvixSettings> stageEnvironment;
    Engine::AssetRef<HalvixSettings> productionEnvironment;

    // The asset `Config` names; none for a missing asset or a value outside 0 to 2.
    std::shared_ptr<const HalvixSettings> Selected() const;

    ENGINE_JSON_FIELDS(HalvixEnvironmentConfig, BaseConfig, Config, developmentEnvironment, stageEnvironment,
                       productionEnvironment)
};
ENGINE_CLASS(HalvixEnvironmentConfig, Brasswick::Core::BaseConfig);

} // namespace Brasswick::Core::Halvix

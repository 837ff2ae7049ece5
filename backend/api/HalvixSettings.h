#pragma once
// Connection settings of the backend, one asset per environment, chosen by the
// "HalvixEnv" resource:
//
//     data/Resources/HalvixEnv.json
//     { "Config": 0,                                   // 0 Development, 1 Staging, 2 Production
//       "developmentEnvironment": "Halvix/HalvixSettingsDevelopment",
//       "stageEnvironment": { "httpUrl": "...", "titleId": "..." },   // or inline
//       "productionEnvironment": null }                // no asset
//
// An environment is a resource path of a settings asset, the settings object
// itself, or null. The assets the game ships carry no administration secret:
// a "secretKey" found in one is ignored, and the admin tools take the key from
// the environment (ReadAdminSecretKey).
#include "engine/JsonRecord.h"
#include "engine/TypeRegistry.h"

#include <memory>
#include <string>

namespace Brasswick::Core::Halvix {

class HalvixSettings {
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
    // The administration key; never read from an asset, never written out.
    std::string secretKey;

    // The settings of the environment in use. Every call reads the resource
    // again and, while it is unchanged, answers the same object. Throws
    // Brasswick::Core::Exception with the settings message when the resource
    // or the chosen environment's asset is missing or unreadable.
    static std::shared_ptr<HalvixSettings> Load();

    // The administration key for the admin tools: the variable
    // HALVIX_ADMIN_SECRET_KEY, else the first line of the file that
    // HALVIX_ADMIN_SECRET_KEY_FILE names; "" when neither gives one.
    static std::string ReadAdminSecretKey();

    static const char* LoadFailureMessage();

    ENGINE_JSON_BASE(HalvixSettings, requestTimeOut, requestRetries, showLogs, useSpecificRevision, revisionVersion,
                     httpUrl, titleId)
};
ENGINE_CLASS(HalvixSettings);

enum class EnvironmentConfig { Development = 0, Staging = 1, Production = 2 };

// The "HalvixEnv" resource.
class HalvixEnvironmentConfig {
public:
    EnvironmentConfig Config = EnvironmentConfig::Development;
    std::shared_ptr<HalvixSettings> developmentEnvironment;
    std::shared_ptr<HalvixSettings> stageEnvironment;
    std::shared_ptr<HalvixSettings> productionEnvironment;

    // The asset `Config` names; none for a missing asset or a value outside 0 to 2.
    std::shared_ptr<HalvixSettings> Selected() const;
};
ENGINE_CLASS(HalvixEnvironmentConfig);

} // namespace Brasswick::Core::Halvix

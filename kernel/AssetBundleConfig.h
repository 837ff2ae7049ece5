#pragma once
// The asset-archive settings "Config/AssetBundleConfig", read by the archive
// service: where shipped archives live, which loader to use, download limits.
#include <cstdint>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseConfig.h"

namespace Brasswick::Core {

class AssetBundleConfig : public BaseConfig {
public:
    // The platform folder under the archive folder.
    static constexpr const char* PlatformSuffix = "Android";
    // Where the shipped archives of an archive folder (relative to the shipped-files folder,
    // ending with "/") live: shipped-files folder + "/" + folder + PlatformSuffix + "/". The
    // archive loader reads them there, and the backend simulator packs its content from there.
    static std::string ShippedArchivePath(const std::string& folder = "Bundles/");

    // Inside the shipped-files folder; ends with "/".
    std::string AssetBundleStreamingAssetFolder = "Bundles/";
    bool LoadBundlesFromFile = true;
    bool ShowDownloadConfirmation = true;
    // Seconds per archive download request.
    int32_t TimeOut = 10;
    int32_t RetryMaxAttempts = 3;
    int32_t MaxConcurrentLoad = 4;

    ENGINE_JSON_FIELDS(AssetBundleConfig, BaseConfig, AssetBundleStreamingAssetFolder, LoadBundlesFromFile,
                       ShowDownloadConfirmation, TimeOut, RetryMaxAttempts, MaxConcurrentLoad)
};
ENGINE_CLASS(AssetBundleConfig, BaseConfig);

} // namespace Brasswick::Core

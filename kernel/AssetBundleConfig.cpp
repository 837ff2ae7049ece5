/*
 * Registers the config asset and builds the shipped-archive path.
 */
#include "kernel/AssetBundleConfig.h"

#include "engine/io/Paths.h"

namespace Brasswick::Core {

ENGINE_DATA_ASSET(AssetBundleConfig);

std::string AssetBundleConfig::ShippedArchivePath(const std::string& folder) {
    // The default folder gives a path ending in "/Bundles/Android/".
    return Engine::Paths::ShippedFilesPath().generic_string() + "/" + folder + PlatformSuffix + "/";
}

} // namespace Brasswick::Core

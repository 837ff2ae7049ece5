/*
 * Scans the rows in order and stops at the first match, so later duplicates have no effect.
 */
#include "assets/AssetBundleUploaderLocalMapModel.h"

namespace Brasswick::Core::AssetBundles {

bool AssetBundleUploaderLocalMapModel::IsLocal(const std::string& name) const {
    for (const auto& row : assetMap)
        if (row.assetName == name) return row.local;
    return false;
}

ENGINE_DATA_ASSET(AssetBundleUploaderLocalMapModel);

} // namespace Brasswick::Core::AssetBundles

#include "assets/AssetBundleUploaderLocalMapModel.h"

namespace Brasswick::Core::AssetBundles {

bool AssetBundleUploaderLocalMapModel::IsLocal(const std::string& name) const {
    for (const auto& row : assetMap)
        if (row.assetName == name) return row.local;
    return false;
}

} // namespace Brasswick::Core::AssetBundles

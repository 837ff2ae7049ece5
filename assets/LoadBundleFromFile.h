#pragma once
// A synchronous archive load from the app's own archive folder: the data folder
// (Engine::Paths::DataRoot) followed by "AssetBundles/Bundles". It keeps no table and knows no
// manifest: the caller owns the archive it gets and reads its assets itself.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Archive.h"

namespace Brasswick::Core::AssetBundles {

class LoadBundleFromFile {
public:
    static constexpr const char* Folder = "AssetBundles/Bundles";

    // The folder archives are read from.
    static std::filesystem::path FolderPath();
    // The archive file `bundleName` of that folder, opened now; null, with the reason logged, for
    // a name that could leave the folder (Engine::ArchiveNames) or a file that does not open.
    static std::shared_ptr<Engine::Archive> LoadBundle(const std::string& bundleName);
};

} // namespace Brasswick::Core::AssetBundles

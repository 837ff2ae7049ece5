/*
 * Opens a single archive file on request. The name is checked first, and only a name without a
 * problem is joined to the folder and opened; both kinds of failure leave their reason in one
 * string for one log line.
 */
#include "assets/LoadBundleFromFile.h"

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace Brasswick::Core::AssetBundles {

std::filesystem::path LoadBundleFromFile::FolderPath() { return Engine::Paths::DataRoot() / Folder; }

std::shared_ptr<Engine::Archive> LoadBundleFromFile::LoadBundle(const std::string& bundleName) {
    std::string error = Engine::ArchiveNames::Problem(bundleName);
    std::shared_ptr<Engine::Archive> archive;
    if (error.empty())
        archive = Engine::Archive::Open((FolderPath() / bundleName).string(), &error);
    if (!archive)
        Engine::Log::Error("[LoadBundleFromFile] The archive " + bundleName + " was not loaded: " + error);
    return archive;
}

} // namespace Brasswick::Core::AssetBundles

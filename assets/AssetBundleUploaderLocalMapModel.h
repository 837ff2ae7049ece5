/*
 * Defines the rows that tell the remote loader which archives to leave out of its downloads,
 * together with the asset that holds them and looks them up by name. A separate record carries
 * upload counters in files and bytes, overall and for the current file; it only stores what it is
 * given and computes nothing.
 */
#pragma once
// "Config/AssetBundleLocalMapModel": the archives always read from the shipped folder, even
// when the remote loader downloads the others.
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

namespace Brasswick::Core::AssetBundles {

struct AssetRemoteLocalMap {
    std::string assetName;
    // Off by default, so a row without the flag set acts like a missing row: the archive is not
    // local.
    bool local = false;

    AssetRemoteLocalMap() = default;
    AssetRemoteLocalMap(std::string name, bool isLocal) : assetName(std::move(name)), local(isLocal) {}
    ENGINE_JSON_BASE(AssetRemoteLocalMap, assetName, local)
};

class AssetBundleUploaderLocalMapModel : public Engine::DataAsset {
public:
    static constexpr const char* ResourcePath = "Config/AssetBundleLocalMapModel";

    // Order matters when a name appears twice: rows {"props", false} and {"props", true}, in that
    // order, make props not local.
    std::vector<AssetRemoteLocalMap> assetMap;

    // The flag of the first row naming exactly `name`; false when none does.
    bool IsLocal(const std::string& name) const;

    ENGINE_JSON_BASE(AssetBundleUploaderLocalMapModel, assetMap)
};
ENGINE_CLASS(AssetBundleUploaderLocalMapModel);

// The progress of uploading a folder of files.
struct UploadDirectoryProgress {
    int32_t TotalNumberOfFiles = 0;
    int32_t NumberOfFilesUploaded = 0;
    int64_t TotalBytes = 0;
    int64_t TransferredBytes = 0;
    std::string CurrentFile;
    int64_t TransferredBytesForCurrentFile = 0;
    int64_t TotalNumberOfBytesForCurrentFile = 0;

    UploadDirectoryProgress() = default;
    // The arguments put the done count before the total, the reverse of the fields. Both have the
    // same type, so a swap compiles: (3, 10, ...) means 3 of 10 files uploaded.
    UploadDirectoryProgress(int32_t filesUploaded, int32_t totalFiles, int64_t bytesTransferred, int64_t totalBytes,
                            std::string currentFile, int64_t currentTransferred, int64_t currentTotal)
        : TotalNumberOfFiles(totalFiles), NumberOfFilesUploaded(filesUploaded), TotalBytes(totalBytes),
          TransferredBytes(bytesTransferred), CurrentFile(std::move(currentFile)),
          TransferredBytesForCurrentFile(currentTransferred), TotalNumberOfBytesForCurrentFile(currentTotal) {}
    // For callers without overall byte counts: TotalBytes and TransferredBytes stay 0, so check
    // for zero before dividing by TotalBytes.
    UploadDirectoryProgress(int32_t filesUploaded, int32_t totalFiles, std::string currentFile,
                            int64_t currentTransferred, int64_t currentTotal)
        : UploadDirectoryProgress(filesUploaded, totalFiles, 0, 0, std::move(currentFile), currentTransferred,
                                  currentTotal) {}
};

} // namespace Brasswick::Core::AssetBundles

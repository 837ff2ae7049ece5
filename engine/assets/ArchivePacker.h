#pragma once
// Packs a folder tree of source files into archives and their manifest archive.
//
// Every folder below the source root that holds an "archive.json" is one archive, named by its
// path under the root ("ld/bundled_atlases"). Its "archive.json" gives the archive's direct
// dependencies, {"dependencies": ["shared"]}. Every other file of the folder and of its
// sub-folders (but not of sub-folders that are archives themselves) becomes an entry:
//   - "*.json" with a "type" text: a data asset; with a "sprites" list: a sprite atlas sheet;
//     other "*.json": an object template;
//   - "*.scene": a scene, stored under "Scenes/<path>";
//   - "*.png": a sprite, unless an atlas sheet of the archive names it as its texture (then it is
//     only an entry the atlas reads); "*.wav", "*.ogg": an audio clip;
// the asset's name is the file's path in the archive's folder without its extension. Any other
// file is refused, as are bad names, dependencies on unknown archives and dependency cycles
// (ArchiveDependencies, the check a manifest is read with too).
//
// The output folder gets one file per archive (at its name, sub-folders included) and the
// manifest archive "Android". Output bytes depend only on the input: packing again gives the
// same hashes.
#include "engine/assets/Archive.h"

#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class ArchivePacker {
public:
    static constexpr const char* ManifestArchive = "Android";
    static constexpr const char* SourceIndex = "archive.json";

    // The manifest written, or none with the reason (the output folder may then hold some of the
    // new files, never a manifest that names a missing one).
    static std::optional<ArchiveManifest> Pack(const std::filesystem::path& sourceRoot,
                                               const std::filesystem::path& outputFolder,
                                               std::string* error = nullptr);
    // A listing of a packed folder: every archive with hash, dependencies and assets and scenes.
    static std::optional<std::string> List(const std::filesystem::path& packedFolder, std::string* error = nullptr);
    // The manifest of a packed folder (read from its manifest archive).
    static std::optional<ArchiveManifest> ReadManifest(const std::filesystem::path& packedFolder,
                                                       std::string* error = nullptr);
};

} // namespace Engine

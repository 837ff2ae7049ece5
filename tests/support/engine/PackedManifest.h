#pragma once
// Rewrites the manifest archive of a packed folder, as a hand-made or damaged manifest would be:
// the manifest the packer wrote, edited, written back in the packer's format. Nothing checks the
// edited manifest here: that is what the readers of it are for.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"

namespace TestSupport {

// False with the reason in `error` when the folder's manifest cannot be read or written.
inline bool RewriteManifest(const std::filesystem::path& packed,
                            const std::function<void(Engine::ArchiveManifest&)>& edit, std::string& error) {
    auto manifest = Engine::ArchivePacker::ReadManifest(packed, &error);
    if (!manifest) return false;
    edit(*manifest);
    const std::string entry = std::string(Engine::ArchiveManifest::AssetName) + ".json";
    Engine::ArchiveWriter writer;
    writer.Add(entry, manifest->ToJson());
    const Engine::Json::Value asset = {
        {"name", Engine::ArchiveManifest::AssetName}, {"kind", "manifest"}, {"entry", entry}};
    const Engine::Json::Value index = {{"name", Engine::ArchivePacker::ManifestArchive},
                                       {"assets", Engine::Json::Value::array({asset})},
                                       {"scenes", Engine::Json::Value::array()}};
    writer.Add(Engine::Archive::IndexEntry, index.dump(2) + "\n");
    auto bytes = writer.Finish(&error);
    return bytes && Engine::Files::WriteAllTextAtomic(packed / Engine::ArchivePacker::ManifestArchive, *bytes, &error);
}

// The two archives depending on each other.
inline bool MakeDependencyCycle(const std::filesystem::path& packed, const std::string& a, const std::string& b,
                                std::string& error) {
    return RewriteManifest(
        packed,
        [&](Engine::ArchiveManifest& manifest) {
            for (auto& archive : manifest.Entries()) {
                if (archive.name == a) archive.dependencies.push_back(b);
                if (archive.name == b) archive.dependencies.push_back(a);
            }
        },
        error);
}

} // namespace TestSupport

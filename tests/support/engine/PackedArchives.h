#pragma once
// Packed archives as a test wants them: the repository's archive sources copied, edited and
// packed (a record with one fault in it), or a packed folder's manifest rewritten as a hand-made
// or damaged one would be. Nothing here checks what it writes: that is what the readers are for.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchivePacker.h"
#include "engine/io/Files.h"
#include "engine/io/JsonLimits.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"

namespace TestSupport {

// The "fields" of one record file of the sources, edited and written back.
inline bool EditRecordFields(const std::filesystem::path& file, const std::function<void(Engine::Json::Value&)>& edit,
                             std::string& error) {
    auto parsed = Engine::Json::ParseLimited(ReadText(file));
    if (!parsed || !parsed.value.is_object() || !parsed.value.contains("fields")) {
        error = file.string() + " is not a record";
        return false;
    }
    edit(parsed.value["fields"]);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << parsed.value.dump(1);
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
}

// The repository's archive sources copied to `folder`/Archives, edited by `edit` (given that
// copy), and packed into `folder`/Shipped/Bundles/Android. Answers `folder`/Shipped, the folder
// Paths::SetShippedFilesPath takes, or empty with the reason in `error`.
inline std::filesystem::path PackEditedArchives(const std::filesystem::path& folder,
                                                const std::function<void(const std::filesystem::path&)>& edit,
                                                std::string& error) {
    const std::filesystem::path sources = folder / "Archives";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::filesystem::copy(SourceDir() / "data" / "Archives", sources, std::filesystem::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy the archive sources: " + ec.message();
        return {};
    }
    if (edit) edit(sources);
    if (!Engine::ArchivePacker::Pack(sources, folder / "Shipped" / "Bundles" / "Android", &error)) return {};
    return folder / "Shipped";
}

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

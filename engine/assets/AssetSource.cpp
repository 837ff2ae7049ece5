/*
 * Serves asset bytes, existence checks and listings from the resources folder, passing each path
 * through the path rules of Resources before a file is touched.
 */
#include "engine/assets/AssetSource.h"

#include "engine/assets/Resources.h"
#include "engine/io/Files.h"

namespace Engine {

std::optional<std::string> DataFolderSource::ReadBytes(std::string_view path, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const auto normal = Resources::NormalizePath(path);
    if (!normal) return fail("'" + std::string(path) + "' is not a relative path inside the data folder");
    const auto file = Resources::Resolve(*normal);
    // The path was acceptable but nothing is there, so the message spells out the place that was
    // searched.
    if (!file) return fail("no file " + (Resources::Folder() / *normal).string());
    std::string why;
    auto bytes = Files::ReadAllText(*file, &why, MaxAssetBytes);
    if (!bytes) return fail("cannot read " + file->string() + ": " + why);
    return bytes;
}

bool DataFolderSource::Exists(std::string_view path) {
    const auto normal = Resources::NormalizePath(path);
    return normal && Resources::Resolve(*normal).has_value();
}

std::vector<std::string> DataFolderSource::List(std::string_view folder) { return Resources::ListAll(folder); }

// Does not check that the file exists, and gives a rejected path back as it came, so an error
// message can still name the asset.
std::string DataFolderSource::Describe(std::string_view path) const {
    const auto normal = Resources::NormalizePath(path);
    return normal ? (Resources::Folder() / *normal).string() : std::string(path);
}

} // namespace Engine

#pragma once
// Where art and other binary assets come from: bytes by asset path
// ("Atlases/Icons.json", "Sprites/Ember.png": relative, with the extension),
// and listings by folder. The data folder serves them now (through Resources);
// asset archives are further sources of the same kind.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class IAssetSource {
public:
    virtual ~IAssetSource() = default;

    // The asset's bytes, or none with the reason in `error` (nothing is logged here:
    // the caller knows what the asset was for).
    virtual std::optional<std::string> ReadBytes(std::string_view path, std::string* error = nullptr) = 0;
    virtual bool Exists(std::string_view path) = 0;
    // Asset paths under `folder` ("" for all), sorted, without extensions.
    virtual std::vector<std::string> List(std::string_view folder) = 0;
    // How messages name an asset: its file, or the archive and entry.
    virtual std::string Describe(std::string_view path) const = 0;
};

// Assets under "<data root>/Resources/", with Resources' path rules (no "..",
// no absolute paths, no links out of the folder).
class DataFolderSource final : public IAssetSource {
public:
    static constexpr std::size_t MaxAssetBytes = 64u * 1024u * 1024u;

    std::optional<std::string> ReadBytes(std::string_view path, std::string* error = nullptr) override;
    bool Exists(std::string_view path) override;
    std::vector<std::string> List(std::string_view folder) override;
    std::string Describe(std::string_view path) const override;
};

} // namespace Engine

#pragma once
// What the build knows about itself: the app version and the build
// service's manifest (number, branch, commit, bundle id), and the version
// line of the boot screen and the settings dialog. Main thread.
//
// The manifest is the JSON object resource "BuildManifest", written into the
// build by the build service; without it every property has its default. A
// manifest that lacks a key (or holds null there) gives that key's default.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/JsonLimits.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class BuildInfo : public IInitializable {
public:
    static constexpr std::string_view ManifestResource = "BuildManifest";
    static constexpr std::string_view DefaultBuildNumber = "32";
    static constexpr std::string_view DefaultScmBranch = "Production";
    static constexpr std::string_view DefaultScmCommitId = "5703e1b";
    static constexpr std::string_view VersionSeparator = "  |  ";

    // Reads the manifest resource once; missing or unreadable: defaults.
    Engine::Task<void> Initialize() override;
    // The manifest from a JSON text (what Initialize does with the resource).
    void LoadManifest(std::string_view manifestText);

    // The application's version text.
    std::string Version() const;
    std::string BuildNumber() const;
    std::string ScmBranch() const;
    std::string ScmCommitId() const;
    // The commit id when it has at most 8 characters, else its first 7.
    std::string SmallScmCommitId() const;
    std::string BundleId() const;
    // Version, BuildNumber, ScmBranch and SmallScmCommitId joined by "  |  ".
    std::string ClientVersionText() const;

    bool HasManifest() const { return manifestDict.has_value(); }

private:
    std::string ManifestText(const char* key, std::string_view fallback) const;

    // Key to value; none until a manifest was read.
    std::optional<std::map<std::string, Engine::Json::Value>> manifestDict;
};
ENGINE_CLASS(BuildInfo, IInitializable);

} // namespace Brasswick::Core

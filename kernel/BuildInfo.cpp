/*
 * Keeps the build manifest as an optional key-to-value map and answers each property from it on
 * demand. Initialize passes the resource text to LoadManifest, which fills or clears the map; the
 * getters go through ManifestText, which picks the stored value or the caller's fallback. Nothing
 * is cached beyond the map, so a getter called before Initialize gives its default. Version alone
 * comes from the application instead.
 */
#include "kernel/BuildInfo.h"

#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/text/Utf8.h"
#include "engine/platform/Application.h"

namespace Brasswick::Core {
namespace {

// The value's plain text form: a text itself, a number its digits.
std::string ValueText(const Engine::Json::Value& value) {
    // Dump would put quotes around a string, so strings are returned raw.
    if (value.is_string())
        return value.get<std::string>();
    // Capitalised here, where JSON text would be "true" or "false".
    if (value.is_boolean())
        return value.get<bool>() ? "True" : "False";
    return Engine::Json::Dump(value);
}

constexpr std::size_t MaxManifestBytes = 64u * 1024u;

} // namespace

Engine::Task<void> BuildInfo::Initialize() {
    if (Engine::Resources::Exists(ManifestResource)) {
        if (std::optional<std::string> text = Engine::Resources::LoadText(ManifestResource))
            LoadManifest(*text);
    }
    return Engine::Task<void>::CompletedTask();
}

void BuildInfo::LoadManifest(std::string_view manifestText) {
    Engine::Json::ParseResult parsed = Engine::Json::ParseLimited(manifestText, MaxManifestBytes, 16);
    if (!parsed || !parsed.value.is_object()) {
        Engine::Log::Warning("[BuildInfo] The build manifest is not a JSON object, using the defaults: " +
                             (parsed ? std::string("not an object") : parsed.error));
        // A failed reload also drops a manifest read earlier, so HasManifest turns false rather
        // than old values staying on.
        manifestDict.reset();
        return;
    }
    std::map<std::string, Engine::Json::Value> entries;
    for (auto it = parsed.value.begin(); it != parsed.value.end(); ++it)
        entries.insert_or_assign(it.key(), it.value());
    // The map is replaced whole: no key of an earlier manifest survives. An empty object still
    // counts as a manifest, though every lookup in it falls back.
    manifestDict = std::move(entries);
}

std::string BuildInfo::ManifestText(const char* key, std::string_view fallback) const {
    if (!manifestDict)
        return std::string(fallback);
    auto found = manifestDict->find(key);
    // A manifest from an older build service may lack a key; its default
    // keeps the version line readable instead of failing it.
    if (found == manifestDict->end() || found->second.is_null())
        return std::string(fallback);
    return ValueText(found->second);
}

std::string BuildInfo::Version() const {
    return Engine::Application::Version();
}

std::string BuildInfo::BuildNumber() const {
    return ManifestText("buildNumber", DefaultBuildNumber);
}

std::string BuildInfo::ScmBranch() const {
    return ManifestText("scmBranch", DefaultScmBranch);
}

std::string BuildInfo::ScmCommitId() const {
    return ManifestText("scmCommitId", DefaultScmCommitId);
}

std::string BuildInfo::SmallScmCommitId() const {
    std::string commit = ScmCommitId();
    // Eight characters pass whole and nine are cut to seven, so the seven steps below cannot run
    // past the end.
    if (Engine::Utf8::CodePointCount(commit) <= 8)
        return commit;
    Engine::Utf8::CodePoints points(commit);
    auto it = points.begin();
    for (int i = 0; i < 7; ++i)
        ++it;
    // Offset turns the seventh step into a position for substr, which counts bytes; a multi-byte
    // character is therefore not split. For "0123456789" the result is "0123456".
    return commit.substr(0, it.Offset());
}

std::string BuildInfo::BundleId() const {
    return ManifestText("bundleId", "");
}

std::string BuildInfo::ClientVersionText() const {
    std::string separator(VersionSeparator);
    return Version() + separator + BuildNumber() + separator + ScmBranch() + separator + SmallScmCommitId();
}

} // namespace Brasswick::Core

/*
 * Finds the backend settings of the chosen environment and reads the admin secret key from
 * environment variables or a file. TryLoad goes from the environment asset to the settings asset
 * it selects and says why when that fails; Load turns the failure into an exception. Both ways of
 * getting a key register it for masking in the log before handing it out.
 */
#include "backend/api/HalvixSettings.h"

#include "engine/core/Log.h"
#include "engine/io/Secrets.h"
#include "kernel/Exceptions.h"

#include <cstdlib>
#include <fstream>

namespace Brasswick::Core::Halvix {

namespace {

// Bounds what is read from the key file, so a path to a huge file costs little; a first line
// beyond this length is cut.
constexpr std::size_t kMaxSecretFileBytes = 4096;

// The key on the first line; from here on the log masks it.
std::string FirstLine(std::string text) {
    // Stopping at either character keeps a Windows line ending out of the key.
    if (auto end = text.find_first_of("\r\n"); end != std::string::npos) text.resize(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    // Registered after trimming, so that the masked text is the same one the callers use.
    Engine::Secrets::Set("secret key", text);
    return text;
}

} // namespace

std::shared_ptr<const HalvixSettings> HalvixEnvironmentConfig::Selected() const {
    switch (Config) {
    case EnvironmentConfig::Production:
        return productionEnvironment.shared();
    case EnvironmentConfig::Staging:
        return stageEnvironment.shared();
    case EnvironmentConfig::Development:
        return developmentEnvironment.shared();
    }
    // Reached when Config holds a number outside the three environments; TryLoad then reports it
    // as unknown.
    return nullptr;
}

const char* HalvixSettings::LoadFailureMessage() {
    return "[BackendSettings] Error in the backend settings. You need to configure the backend settings first."
           "Use the menu 'Brasswick/Backend Settings' in order to configure the backend connection settings.";
}

// The problem pointer may be null, and its text is written only on failure.
std::shared_ptr<const HalvixSettings> HalvixSettings::TryLoad(std::string* problem) {
    auto environment = Engine::DataAsset::Load<HalvixEnvironmentConfig>(kEnvironmentResource);
    if (!environment) {
        if (problem)
            *problem = std::string("the resource \"") + kEnvironmentResource + "\" (Resources/" + kEnvironmentResource +
                       ".json) is missing or does not load";
        return nullptr;
    }
    std::shared_ptr<const HalvixSettings> selected = environment->Selected();
    if (!selected) {
        if (problem) {
            // Indexed by the number of Config, so the names must follow the order of the enum. A
            // number outside 0 to 2, say 7, is reported as "unknown (7)".
            const char* names[] = {"Development", "Staging", "Production"};
            const int config = static_cast<int>(environment->Config);
            *problem = std::string("\"") + kEnvironmentResource + "\" chooses the " +
                       (config >= 0 && config < 3 ? std::string(names[config]) : "unknown (" + std::to_string(config) + ")") +
                       " environment, which names no settings asset";
        }
        return nullptr;
    }
    if (!selected->secretKey.empty()) Engine::Secrets::Set("secret key", selected->secretKey);
    return selected;
}

std::shared_ptr<const HalvixSettings> HalvixSettings::Load() {
    std::string problem;
    std::shared_ptr<const HalvixSettings> selected = TryLoad(&problem);
    if (!selected) {
        // The exact reason goes to the log only; the exception carries the general message.
        Engine::Log::Error("[BackendSettings] The backend settings did not load: " + problem);
        throw Brasswick::Core::Exception(LoadFailureMessage());
    }
    return selected;
}

std::string HalvixSettings::ReadAdminSecretKey() {
    // The variable wins over the file, and an empty one counts as unset. With neither set, the
    // result is an empty string.
    if (const char* key = std::getenv(kSecretKeyVariable); key != nullptr && *key != '\0') return FirstLine(key);
    const char* path = std::getenv(kSecretKeyFileVariable);
    if (path == nullptr || *path == '\0') return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Engine::Log::Warning("[BackendSettings] The secret key file named by HALVIX_ADMIN_SECRET_KEY_FILE cannot be read");
        return {};
    }
    std::string text(kMaxSecretFileBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, so gcount gives the true length and the
    // resize drops the unused zero bytes.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return FirstLine(std::move(text));
}

ENGINE_DATA_ASSET(HalvixSettings);
ENGINE_DATA_ASSET(HalvixEnvironmentConfig);

} // namespace Brasswick::Core::Halvix

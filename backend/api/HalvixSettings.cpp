#include "backend/api/HalvixSettings.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "kernel/Exceptions.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace Brasswick::Core::Halvix {

namespace {

constexpr std::size_t kMaxSecretFileBytes = 4096;

// One environment entry: a resource path, an inline object, or nothing.
std::shared_ptr<HalvixSettings> ReadEnvironment(const Engine::Json::Value& root, const char* key) {
    auto found = root.find(key);
    if (found == root.end() || found->is_null()) return nullptr;

    std::shared_ptr<const Engine::Json::Value> loaded;
    const Engine::Json::Value* json = &*found;
    if (found->is_string()) {
        const auto& path = found->get_ref<const std::string&>();
        if (path.empty()) return nullptr;
        loaded = Engine::Resources::LoadJsonShared(path);
        if (!loaded) return nullptr;
        json = loaded.get();
    }
    if (!json->is_object()) {
        Engine::Log::Error(std::string("[BackendSettings] ") + key + " is neither a settings asset nor a resource path");
        return nullptr;
    }
    if (auto secret = json->find("secretKey"); secret != json->end() && !secret->is_null() &&
                                               !(secret->is_string() && secret->get_ref<const std::string&>().empty())) {
        Engine::Log::Warning(std::string("[BackendSettings] ") + key +
                             " carries a secretKey; it is ignored (the admin tools read HALVIX_ADMIN_SECRET_KEY)");
    }
    auto settings = std::make_shared<HalvixSettings>();
    if (auto result = Engine::Json::FromJson(*settings, *json); !result) {
        Engine::Log::Error(std::string("[BackendSettings] ") + key + ": " + result.error);
        return nullptr;
    }
    settings->secretKey.clear();
    return settings;
}

std::shared_ptr<HalvixEnvironmentConfig> ReadEnvironmentConfig(const Engine::Json::Value& root) {
    if (!root.is_object()) {
        Engine::Log::Error("[BackendSettings] HalvixEnv is not a JSON object");
        return nullptr;
    }
    auto config = std::make_shared<HalvixEnvironmentConfig>();
    if (auto found = root.find("Config"); found != root.end()) {
        if (!found->is_number_integer()) {
            Engine::Log::Error("[BackendSettings] HalvixEnv: Config must be 0, 1 or 2");
            return nullptr;
        }
        config->Config = static_cast<EnvironmentConfig>(found->get<int>());
    }
    config->developmentEnvironment = ReadEnvironment(root, "developmentEnvironment");
    config->stageEnvironment = ReadEnvironment(root, "stageEnvironment");
    config->productionEnvironment = ReadEnvironment(root, "productionEnvironment");
    return config;
}

std::string FirstLine(std::string text) {
    if (auto end = text.find_first_of("\r\n"); end != std::string::npos) text.resize(end);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

} // namespace

std::shared_ptr<HalvixSettings> HalvixEnvironmentConfig::Selected() const {
    switch (Config) {
    case EnvironmentConfig::Production:
        return productionEnvironment;
    case EnvironmentConfig::Staging:
        return stageEnvironment;
    case EnvironmentConfig::Development:
        return developmentEnvironment;
    }
    return nullptr;
}

const char* HalvixSettings::LoadFailureMessage() {
    return "[BackendSettings] Error in the backend settings. You need to configure the backend settings first."
           "Use the menu 'Brasswick/Backend Settings' in order to configure the backend connection settings.";
}

std::shared_ptr<HalvixSettings> HalvixSettings::Load() {
    // The resource cache hands out the same parsed value until it is cleared,
    // so the same asset object is answered for it.
    static std::mutex mutex;
    static std::shared_ptr<const Engine::Json::Value> lastJson;
    static std::shared_ptr<HalvixEnvironmentConfig> lastConfig;

    auto json = Engine::Resources::LoadJsonShared(kEnvironmentResource);
    std::shared_ptr<HalvixEnvironmentConfig> config;
    if (json) {
        std::lock_guard lock(mutex);
        if (json != lastJson) {
            lastConfig = ReadEnvironmentConfig(*json);
            lastJson = json;
        }
        config = lastConfig;
    }
    std::shared_ptr<HalvixSettings> selected = config ? config->Selected() : nullptr;
    if (!selected) throw Brasswick::Core::Exception(LoadFailureMessage());
    return selected;
}

std::string HalvixSettings::ReadAdminSecretKey() {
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
    text.resize(static_cast<std::size_t>(file.gcount()));
    return FirstLine(std::move(text));
}

} // namespace Brasswick::Core::Halvix

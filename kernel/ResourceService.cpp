#include "kernel/ResourceService.h"

#include <filesystem>
#include <optional>

namespace Brasswick::Core {

void ResourceService::ReportMissing(const std::string& path, const std::string& name) {
    Engine::Log::Error("Unable to load resource " + path + name);
}

std::vector<std::string> ResourceService::TemplatePaths(const std::string& folder) {
    std::vector<std::string> paths;
    for (const std::string& file : Engine::Resources::ListAll(folder)) {
        std::optional<std::filesystem::path> resolved = Engine::Resources::Resolve(file);
        if (!resolved || resolved->extension() != ".json")
            continue;
        std::shared_ptr<const Engine::Json::Value> json = Engine::Resources::LoadJsonShared(file);
        // A data asset names its class; a template is an object tree.
        if (json && json->is_object() && !json->contains("type"))
            paths.push_back(file);
    }
    return paths;
}

} // namespace Brasswick::Core

#include "kernel/ResourceService.h"

#include "engine/Resources.h"

namespace Brasswick::Core {

std::mutex& ResourceService::Mutex() {
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<std::string, ResourceService::Loaded>& ResourceService::Cache() {
    static std::unordered_map<std::string, Loaded> cache;
    return cache;
}

std::shared_ptr<const Engine::Json::Value> ResourceService::ReadAsset(const std::string& path, const char* typeName,
                                                                     const char* qualifiedName, bool requireType) {
    // Checked first so a missing resource costs no engine log line of its own.
    if (!Engine::Resources::Exists(path))
        return nullptr;
    std::shared_ptr<const Engine::Json::Value> json = Engine::Resources::LoadJsonShared(path);
    if (!json || !json->is_object())
        return nullptr;
    auto type = json->find("type");
    if (type == json->end())
        return requireType ? nullptr : json;
    if (!type->is_string())
        return nullptr;
    const std::string& named = type->get_ref<const std::string&>();
    return named == typeName || named == qualifiedName ? json : nullptr;
}

std::shared_ptr<void> ResourceService::Find(const std::string& path, std::type_index type) {
    std::lock_guard lock(Mutex());
    auto found = Cache().find(path);
    if (found == Cache().end() || found->second.type != type)
        return nullptr;
    return found->second.object;
}

void ResourceService::Remember(const std::string& path, std::shared_ptr<void> object, std::type_index type) {
    std::lock_guard lock(Mutex());
    Cache()[path] = Loaded{std::move(object), type};
}

void ResourceService::Forget(const void* object) {
    std::lock_guard lock(Mutex());
    for (auto it = Cache().begin(); it != Cache().end(); ++it) {
        if (it->second.object.get() == object) {
            Cache().erase(it);
            return;
        }
    }
}

std::vector<std::string> ResourceService::ListFolder(const std::string& path) {
    return Engine::Resources::ListAll(path);
}

void ResourceService::UnloadAll() {
    std::lock_guard lock(Mutex());
    Cache().clear();
}

size_t ResourceService::LoadedCount() {
    std::lock_guard lock(Mutex());
    return Cache().size();
}

} // namespace Brasswick::Core

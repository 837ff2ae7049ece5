#pragma once
// Loads the built-in data assets of data/Resources by path. A data asset is a
// JSON object whose keys are the asset class's declared fields; an optional
// "type" key names the class ("NetworkConfig"), and a file whose "type" names
// another class is not an asset of the type asked for. Each file is read once
// and answers the same object until it is unloaded, so every reader shares the
// asset; `instantiate` hands out a separate copy instead.
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/JsonRecord.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeRegistry.h"

namespace Brasswick::Core {

class ResourceService {
public:
    // The asset at path + name (plain concatenation: the path ends with its own
    // "/"). Missing or not a T: none, with "Unable to load resource {path}{name}"
    // when logError.
    template <class T>
    static std::shared_ptr<T> LoadResource(const std::string& path, const std::string& name, bool instantiate,
                                           bool logError);

    // Every asset under the folder whose "type" names T, in path order; with a
    // parent, one copy of each (data assets have no place in the scene, so the
    // parent only asks for copies).
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadResources(const std::string& path, Engine::Transform* parent = nullptr);

    // Forgets each asset, in list order: the next load reads its file again.
    // Holders keep the object they have.
    template <class T>
    static void UnloadResources(const std::vector<std::shared_ptr<T>>& resources);

    // Forgets every loaded asset (tests, a changed data root).
    static void UnloadAll();
    static size_t LoadedCount();

private:
    struct Loaded {
        std::shared_ptr<void> object;
        std::type_index type{typeid(void)};
    };

    template <class T>
    static std::shared_ptr<T> LoadShared(const std::string& path);
    template <class T>
    static std::shared_ptr<T> Copy(const std::shared_ptr<T>& asset);

    // The parsed file, or null (logged by the resource system when it is broken).
    static std::shared_ptr<const Engine::Json::Value> ReadAsset(const std::string& path, const char* typeName,
                                                               const char* qualifiedName, bool requireType);
    static std::shared_ptr<void> Find(const std::string& path, std::type_index type);
    static void Remember(const std::string& path, std::shared_ptr<void> object, std::type_index type);
    static void Forget(const void* object);
    static std::vector<std::string> ListFolder(const std::string& path);

    static std::mutex& Mutex();
    static std::unordered_map<std::string, Loaded>& Cache();
};
ENGINE_CLASS(ResourceService);

template <class T>
std::shared_ptr<T> ResourceService::Copy(const std::shared_ptr<T>& asset) {
    static_assert(std::is_copy_constructible_v<T>, "a copied resource needs a copy constructor");
    return asset ? std::make_shared<T>(*asset) : nullptr;
}

template <class T>
std::shared_ptr<T> ResourceService::LoadShared(const std::string& path) {
    static_assert(Engine::Json::IsRecord<T>, "resources load data assets that declare their JSON fields");
    static_assert(Engine::DeclaredType<T>, "resource asset types must be declared in the type registry");
    if (std::shared_ptr<void> cached = Find(path, typeid(T)))
        return std::static_pointer_cast<T>(cached);
    const Engine::TypeId id = Engine::Types::Of<T>();
    const std::string name(id.Name());
    const std::string qualified(id.QualifiedName());
    std::shared_ptr<const Engine::Json::Value> json = ReadAsset(path, name.c_str(), qualified.c_str(), false);
    if (!json)
        return nullptr;
    auto asset = std::make_shared<T>();
    if (Engine::Json::JsonResult result = Engine::Json::FromJson(*asset, *json); !result) {
        Engine::Log::Error("[ResourceService] " + path + ": " + result.error);
        return nullptr;
    }
    Remember(path, asset, typeid(T));
    return asset;
}

template <class T>
std::shared_ptr<T> ResourceService::LoadResource(const std::string& path, const std::string& name, bool instantiate,
                                                 bool logError) {
    std::shared_ptr<T> asset = LoadShared<T>(path + name);
    if (!asset) {
        if (logError)
            Engine::Log::Error("Unable to load resource " + path + name);
        return nullptr;
    }
    return instantiate ? Copy(asset) : asset;
}

template <class T>
std::vector<std::shared_ptr<T>> ResourceService::LoadResources(const std::string& path, Engine::Transform* parent) {
    const Engine::TypeId id = Engine::Types::Of<T>();
    const std::string name(id.Name());
    const std::string qualified(id.QualifiedName());
    std::vector<std::shared_ptr<T>> assets;
    for (const std::string& file : ListFolder(path)) {
        // Only files that say they hold a T; a plain object would read as any type.
        if (!Find(file, typeid(T)) && !ReadAsset(file, name.c_str(), qualified.c_str(), true))
            continue;
        if (std::shared_ptr<T> asset = LoadShared<T>(file))
            assets.push_back(parent != nullptr ? Copy(asset) : asset);
    }
    return assets;
}

template <class T>
void ResourceService::UnloadResources(const std::vector<std::shared_ptr<T>>& resources) {
    for (const auto& resource : resources)
        if (resource)
            Forget(static_cast<const void*>(resource.get()));
}

} // namespace Brasswick::Core

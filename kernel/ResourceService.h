#pragma once
// The built-in resources of data/Resources by path: typed data assets
// (Engine::DataAsset, {"type": ..., "fields": {...}}) and templates
// (Engine::Template). A resource is read once and shared read-only; asking
// to instantiate hands out a separate copy instead (a new asset object, or a
// new object in the scene for a template).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

template <class T>
concept ResourceAsset = std::is_base_of_v<Engine::DataAsset, T>;

class ResourceService {
public:
    // The data asset at path + name (plain concatenation: the path ends with
    // its own "/"): the shared asset, or with `instantiate` a new copy. Missing
    // or not a T: none, with "Unable to load resource {path}{name}" when logError.
    template <ResourceAsset T>
    static std::shared_ptr<const T> LoadResource(const std::string& path, const std::string& name, bool instantiate,
                                                 bool logError);

    // The template at path + name: its prototype (read it or copy it, never
    // change it), or with `instantiate` a new copy as a root of the active scene.
    template <class T>
        requires std::is_same_v<T, Engine::GameObject>
    static Engine::GameObject* LoadResource(const std::string& path, const std::string& name, bool instantiate,
                                            bool logError);

    // Every data asset of type T under the folder, in path order; with a
    // parent, copies (data assets have no place in the scene).
    template <ResourceAsset T>
    static std::vector<std::shared_ptr<const T>> LoadResources(const std::string& path,
                                                               Engine::Transform* parent = nullptr);
    // Every template under the folder: the prototypes, or with a parent one
    // copy of each under it, keeping the templates' local placement.
    template <class T>
        requires std::is_same_v<T, Engine::GameObject>
    static std::vector<Engine::GameObject*> LoadResources(const std::string& path, Engine::Transform* parent = nullptr);

    // Lets go of each resource in list order (the list is emptied). The
    // engine keeps one shared copy of every file it has read until its cache
    // is cleared, so this frees only what the caller's handles kept.
    template <class T>
    static void UnloadResources(std::vector<std::shared_ptr<const T>>& resources);

private:
    // The file's asset when it is one of a T; none (logged only when the file is broken).
    template <ResourceAsset T>
    static std::shared_ptr<const T> Find(const std::string& path);
    template <ResourceAsset T>
    static std::shared_ptr<const T> Copy(const std::shared_ptr<const T>& asset);
    static void ReportMissing(const std::string& path, const std::string& name);
};
ENGINE_CLASS(ResourceService);

template <ResourceAsset T>
std::shared_ptr<const T> ResourceService::Find(const std::string& path) {
    // Checked first so a missing resource costs no engine log line of its own.
    if (!Engine::Resources::Exists(path))
        return nullptr;
    return std::dynamic_pointer_cast<const T>(Engine::DataAsset::LoadAny(path));
}

template <ResourceAsset T>
std::shared_ptr<const T> ResourceService::Copy(const std::shared_ptr<const T>& asset) {
    static_assert(std::is_copy_constructible_v<T>, "an instantiated resource needs a copy constructor");
    return asset ? std::make_shared<T>(*asset) : nullptr;
}

template <ResourceAsset T>
std::shared_ptr<const T> ResourceService::LoadResource(const std::string& path, const std::string& name,
                                                       bool instantiate, bool logError) {
    std::shared_ptr<const T> asset = Find<T>(path + name);
    if (!asset) {
        if (logError)
            ReportMissing(path, name);
        return nullptr;
    }
    return instantiate ? Copy(asset) : asset;
}

template <class T>
    requires std::is_same_v<T, Engine::GameObject>
Engine::GameObject* ResourceService::LoadResource(const std::string& path, const std::string& name, bool instantiate,
                                                  bool logError) {
    const std::string full = path + name;
    std::shared_ptr<const Engine::Template> loaded =
        Engine::Resources::Exists(full) ? Engine::Template::Load(full) : nullptr;
    if (!loaded || loaded->root() == nullptr) {
        if (logError)
            ReportMissing(path, name);
        return nullptr;
    }
    if (instantiate)
        return loaded->Instantiate(nullptr);
    // The prototype lives in the engine's template cache.
    return const_cast<Engine::GameObject*>(loaded->root());
}

template <ResourceAsset T>
std::vector<std::shared_ptr<const T>> ResourceService::LoadResources(const std::string& path,
                                                                     Engine::Transform* parent) {
    std::vector<std::shared_ptr<const T>> assets = Engine::DataAsset::LoadAll<T>(path);
    if (parent != nullptr)
        for (auto& asset : assets)
            asset = Copy(asset);
    return assets;
}

template <class T>
    requires std::is_same_v<T, Engine::GameObject>
std::vector<Engine::GameObject*> ResourceService::LoadResources(const std::string& path, Engine::Transform* parent) {
    std::vector<Engine::GameObject*> objects;
    for (const std::shared_ptr<const Engine::Template>& loaded : Engine::Template::LoadAll(path)) {
        if (loaded->root() == nullptr)
            continue;
        if (parent != nullptr) {
            if (Engine::GameObject* copy = loaded->Instantiate(parent))
                objects.push_back(copy);
        } else {
            objects.push_back(const_cast<Engine::GameObject*>(loaded->root()));
        }
    }
    return objects;
}

template <class T>
void ResourceService::UnloadResources(std::vector<std::shared_ptr<const T>>& resources) {
    for (auto& resource : resources)
        resource.reset();
    resources.clear();
}

} // namespace Brasswick::Core

#pragma once
// What the kernel and the game need of the content asset archives: one asset
// of an archive by name, one asset with its sub-assets, the asset names of an
// archive, every asset of a type in an archive, whether an
// archive exists, the catalogue's archive names, loading archives ahead, the
// level scenes in archives and unloading an archive. The archive service of the
// assets subsystem implements it (AssetBundleService); a test double in
// tests/support/game (InMemoryAssetBundleService) stands in for it
// in tests and wherever archives are built in code.
//
// Assets are asked for by C++ type. An asset answers a request for its own
// class and, when both are declared in the type registry, for any of its
// bases. Archive names are texts (the AssetBundleNames constants). A sprite
// atlas has its sprites as sub-assets (SubAssetsOf); no other asset has any.
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

// Archive names the kernel uses.
struct AssetBundleNames {
    static constexpr const char* config_files = "config_files";
    static constexpr const char* props = "props";
    static constexpr const char* prop_models = "prop_models";
    static constexpr const char* stages = "stages";
};

// The type a caller asks for.
struct AssetType {
    const std::type_info* rtti = nullptr;
    // Invalid for classes outside the type registry (scene objects).
    Engine::TypeId id;
    // For messages.
    std::string name;

    template <class T>
    static AssetType Of() {
        AssetType type;
        type.rtti = &typeid(T);
        if constexpr (Engine::DeclaredType<T>) {
            type.id = Engine::Types::Of<T>();
            type.name = std::string(type.id.QualifiedName());
        } else {
            type.name = DemangledName(typeid(T));
        }
        return type;
    }
    static std::string DemangledName(const std::type_info& rtti);
};

// The sub-assets of `asset` (of class `rtti`) that are a `type`: a sprite atlas gives copies of
// its sprites, in the sheet's order, when sprites are asked for. Every other asset has none.
std::vector<std::shared_ptr<void>> SubAssetsOf(const std::shared_ptr<void>& asset, const std::type_info& rtti,
                                               const AssetType& type);

class IAssetBundleService {
public:
    virtual ~IAssetBundleService() = default;

    // The asset `assetName` of `bundleName` as a T; null (logged when logError)
    // when the archive or the asset is missing.
    template <class T>
    Engine::Task<std::shared_ptr<T>> GetAsset(std::string bundleName, std::string assetName, bool logError) {
        std::shared_ptr<void> found =
            co_await GetAssetOfType(std::move(bundleName), std::move(assetName), AssetType::Of<T>(), logError);
        co_return std::static_pointer_cast<T>(found);
    }

    // Every T of the archive in the archive's order; none (logged) when the
    // archive is missing, an empty list (logged) when it holds no T.
    template <class T>
    Engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> GetAllAssetsAsync(std::string bundleName) {
        co_return Typed<T>(co_await GetAllAssetsOfType(std::move(bundleName), AssetType::Of<T>()));
    }

    // The asset `assetName` of `bundleName` when it is a T, then its sub-assets
    // that are T; none (logged) when the archive is missing, an empty list when
    // neither the asset nor a sub-asset is a T.
    template <class T>
    Engine::Task<std::optional<std::vector<std::shared_ptr<T>>>> GetAssetWithSubAssets(std::string bundleName,
                                                                                       std::string assetName) {
        co_return Typed<T>(
            co_await GetAssetWithSubAssetsOfType(std::move(bundleName), std::move(assetName), AssetType::Of<T>()));
    }

    // Every asset name of the archive, in the archive's order; empty (logged)
    // when the archive is missing.
    virtual Engine::Task<std::vector<std::string>> GetAssetNames(std::string bundleName) = 0;

    // Whether the loaded catalogue lists the archive.
    virtual bool DoesAssetBundleExist(const std::string& bundleName) const = 0;
    // The names of every archive of the loaded catalogue.
    virtual Engine::Task<std::vector<std::string>> GetAssetBundleNames() = 0;
    // Loads the archives (with their dependencies) so that their assets answer at once.
    virtual Engine::Task<void> LoadBundles(std::vector<std::string> bundleNames) = 0;

    // Loads the archive, finds the scene `levelName` in it and loads that scene
    // (single or additive); the finished load, or null (logged when logError)
    // when the archive or the scene is missing.
    virtual Engine::Task<std::shared_ptr<Engine::AsyncOperation>> LoadLevelAsync(std::string bundleName,
                                                                                 std::string levelName,
                                                                                 bool isAdditive, bool logError) = 0;
    // Forgets a loaded archive, with the objects made from it when asked; an
    // archive not loaded is ignored.
    virtual void UnloadBundle(const std::string& bundleName, bool unloadAllLoadedObjects) = 0;

    // The untyped forms: answers point at the `type` subobject.
    virtual Engine::Task<std::shared_ptr<void>> GetAssetOfType(std::string bundleName, std::string assetName,
                                                               AssetType type, bool logError) = 0;
    virtual Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAllAssetsOfType(std::string bundleName,
                                                                                                AssetType type) = 0;
    virtual Engine::Task<std::optional<std::vector<std::shared_ptr<void>>>> GetAssetWithSubAssetsOfType(
        std::string bundleName, std::string assetName, AssetType type) = 0;

private:
    template <class T>
    static std::optional<std::vector<std::shared_ptr<T>>> Typed(
        const std::optional<std::vector<std::shared_ptr<void>>>& found) {
        if (!found)
            return std::nullopt;
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(found->size());
        for (const auto& asset : *found)
            typed.push_back(std::static_pointer_cast<T>(asset));
        return typed;
    }
};
ENGINE_INTERFACE(IAssetBundleService);

} // namespace Brasswick::Core

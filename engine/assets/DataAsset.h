#pragma once
// Typed data assets: designer data files whose "type" names a registered asset class.
//
//     {"type": "DragonConfig", "fields": {"_maxLevel": 30, "_egg": {"asset": "Prefabs/Egg"}}}
//
//     struct DragonConfig : Engine::DataAsset {
//         int _maxLevel = 10;
//         Engine::AssetRef<Engine::Template> _egg;
//         ENGINE_JSON_BASE(DragonConfig, _maxLevel, _egg)
//     };
//     ENGINE_DATA_ASSET(DragonConfig);
//
//     auto config = Engine::DataAsset::Load<DragonConfig>("Config/Dragons");
//
// Fields follow the component field rules (engine/core/ComponentRegistry.h): every key must name a
// declared field, errors name the file and the JSON pointer. A loaded asset is shared and
// read-only, cached per file until ClearCache. Main thread only.
#include "engine/core/ComponentRegistry.h"
#include "engine/io/JsonRecord.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class DataAsset;

struct DataAssetClass {
    std::string name;
    const std::type_info* type = nullptr;
    std::unique_ptr<DataAsset> (*create)() = nullptr;
    bool (*readFields)(DataAsset&, const Json::Value&, std::string_view, Serialized::FieldError&) = nullptr;
    Json::Value (*writeFields)(const DataAsset&) = nullptr;
    // Drops the assets its AssetRef fields hold (the paths stay), to break reference cycles.
    void (*releaseAssets)(DataAsset&) = nullptr;
};

class DataAsset {
public:
    virtual ~DataAsset() = default;

    // The resource path it was loaded from; empty for one read with FromJson.
    const std::string& path() const { return _path; }
    // Where it was read from, as its load errors name it (a file, an archive's entry); empty
    // for one made in code.
    const std::string& source() const { return _source; }
    // The registered class name ("DragonConfig").
    const std::string& typeName() const { return _typeName; }
    // Runs once the fields are read. An asset whose fields only make sense together checks
    // them here: false fails the load, `error` naming the JSON pointer below "/fields" and why.
    virtual bool CheckLoaded(Serialized::FieldError& error) const {
        (void)error;
        return true;
    }
    // Its fields through the class's declaration.
    Json::Value FieldsToJson() const;

    // The asset at `path` when its type is a T; none (logged) when the file is missing or
    // malformed, its type is unknown or not a T, or a field is bad.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path);
    static std::shared_ptr<const DataAsset> LoadAny(std::string_view path);
    // Every asset of a T type under the folder (and its subfolders), in path order. Other
    // files (other asset types, templates, text) are skipped; broken assets are logged and skipped.
    template <class T>
    static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder);
    // Reads an asset from JSON without the cache; `sourceName` names it in errors.
    static std::shared_ptr<DataAsset> FromJson(const Json::Value& json, std::string_view sourceName);

    // Forgets every cached asset. Their AssetRef fields let go of what they hold (so cycles
    // between assets end): a handle kept elsewhere still reads its own values.
    static void ClearCache();
    // Forgets the cached assets nothing outside the cache holds; answers how many.
    static std::size_t ReleaseUnused();
    static std::size_t CachedCount();

    // Used by ENGINE_DATA_ASSET; the same rules as component registration.
    template <class T>
    static bool Register(std::string name);
    static const DataAssetClass* FindClass(std::string_view name);
    static const DataAssetClass* FindClassByType(const std::type_info& type);

protected:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;

private:
    using IsA = bool (*)(const DataAsset&);
    // Every asset is a DataAsset; casting to the class itself would compare a reference's
    // address with null, which optimised builds warn about.
    template <class T>
    static bool Is(const DataAsset& asset) {
        if constexpr (std::is_same_v<T, DataAsset>) return true;
        else return dynamic_cast<const T*>(&asset) != nullptr;
    }
    static std::shared_ptr<const DataAsset> LoadChecked(std::string_view path, IsA isA, const std::type_info& want);
    static std::vector<std::string> CandidatesFor(std::string_view folder, IsA isA);
    static bool AddClass(DataAssetClass entry);
    static std::string TypeName(const std::type_info& type);

    std::string _path;
    std::string _source;
    std::string _typeName;
};

template <class T>
class AssetRef;

namespace Serialized {

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

// Empties every AssetRef reached through the field declaration.
template <class T>
void ReleaseAssets(T& value) {
    if constexpr (IsAssetRef<T>::value) {
        value.Release();
    } else if constexpr (Json::IsRecord<T>) {
        auto visitor = [&](const char*, auto member) { ReleaseAssets(value.*member); };
        Json::Access::EachField<T>(visitor);
    } else if constexpr (Json::Detail::IsVector<T>::value) {
        for (auto& item : value) ReleaseAssets(item);
    } else if constexpr (Json::Detail::IsStringMap<T>::value) {
        for (auto& [key, item] : value) ReleaseAssets(item);
    } else if constexpr (Json::Detail::IsOptional<T>::value) {
        if (value) ReleaseAssets(*value);
    }
}

} // namespace Serialized

template <class T>
std::shared_ptr<const T> DataAsset::Load(std::string_view path) {
    static_assert(std::is_base_of_v<DataAsset, T>, "Load<T> needs a DataAsset type");
    auto asset = LoadChecked(path, &DataAsset::Is<T>, typeid(T));
    return std::dynamic_pointer_cast<const T>(asset);
}

template <class T>
std::vector<std::shared_ptr<const T>> DataAsset::LoadAll(std::string_view folder) {
    static_assert(std::is_base_of_v<DataAsset, T>, "LoadAll<T> needs a DataAsset type");
    std::vector<std::shared_ptr<const T>> out;
    for (const std::string& path : CandidatesFor(folder, &DataAsset::Is<T>))
        if (auto asset = Load<T>(path)) out.push_back(std::move(asset));
    return out;
}

template <class T>
bool DataAsset::Register(std::string name) {
    static_assert(std::is_base_of_v<DataAsset, T>, "ENGINE_DATA_ASSET needs a DataAsset class");
    static_assert(std::is_default_constructible_v<T>, "a data asset is created from its type name: it needs a default constructor");
    if constexpr (requires { typename T::EngineJsonSelf; })
        static_assert(Json::IsRecord<T>, "the asset inherits a field list but declares none of its own: add ENGINE_JSON_FIELDS(Self, Base, ...)");
    DataAssetClass entry;
    entry.name = std::move(name);
    entry.type = &typeid(T);
    entry.create = []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); };
    entry.readFields = [](DataAsset& a, const Json::Value& fields, std::string_view className,
                          Serialized::FieldError& error) {
        return Serialized::ReadFields(static_cast<T&>(a), fields, className, error);
    };
    entry.writeFields = [](const DataAsset& a) -> Json::Value {
        if constexpr (Json::IsRecord<T>)
            return Json::ToJson(static_cast<const T&>(a));
        else
            return Json::Value::object();
    };
    entry.releaseAssets = [](DataAsset& a) { Serialized::ReleaseAssets(static_cast<T&>(a)); };
    return AddClass(std::move(entry));
}

// Where asset references point while a set of assets is read together (an asset archive):
// inside the scope, a data asset reference first asks `lookup` for an asset of that name, and
// only a name it does not know (or an asset of another type) is loaded from the resources.
// Scopes nest; the innermost answers first. Main thread only.
class AssetRefScope {
public:
    using Lookup = std::function<std::shared_ptr<const DataAsset>(std::string_view name)>;
    explicit AssetRefScope(Lookup lookup);
    ~AssetRefScope();
    AssetRefScope(const AssetRefScope&) = delete;
    AssetRefScope& operator=(const AssetRefScope&) = delete;

    // The asset the innermost scope knows under `name`, or none.
    static std::shared_ptr<const DataAsset> Find(std::string_view name);
};

// How AssetRef<T> loads a T: data assets here; Template.h adds templates.
template <class T>
struct AssetLoader {
    static std::shared_ptr<const T> Load(std::string_view path) {
        static_assert(std::is_base_of_v<DataAsset, T>,
                      "AssetRef<T> holds data assets and templates (include engine/core/Template.h for AssetRef<Template>)");
        if (auto scoped = std::dynamic_pointer_cast<const T>(AssetRefScope::Find(path))) return scoped;
        return DataAsset::Load<T>(path);
    }
};

// A field naming another asset by resource path, written {"asset": "Prefabs/UI/OverlayOk"};
// the asset is loaded as the field is read. Copies share the asset.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const T> asset) : _path(std::move(path)), _asset(std::move(asset)) {}

    const std::string& path() const { return _path; }
    const T* Get() const { return _asset.get(); }
    const std::shared_ptr<const T>& shared() const { return _asset; }
    explicit operator bool() const { return _asset != nullptr; }
    const T* operator->() const {
        if (!_asset) ThrowMissingReference(typeid(T).name());
        return _asset.get();
    }
    const T& operator*() const { return *operator->(); }
    bool operator==(const AssetRef& other) const { return _asset == other._asset && _path == other._path; }
    // Keeps the path, lets go of the asset.
    void Release() { _asset.reset(); }

private:
    std::string _path;
    std::shared_ptr<const T> _asset;
};

} // namespace Engine

namespace nlohmann {

template <class T>
struct adl_serializer<Engine::AssetRef<T>> {
    template <class BasicJson>
    static void to_json(BasicJson& json, const Engine::AssetRef<T>& ref) {
        if (ref.path().empty()) {
            json = nullptr;
        } else {
            json = BasicJson::object();
            json["asset"] = ref.path();
        }
    }
    template <class BasicJson>
    static void from_json(const BasicJson& json, Engine::AssetRef<T>& ref) {
        const std::string* path = nullptr;
        if (json.is_object() && json.size() == 1) {
            auto it = json.find("asset");
            if (it != json.end() && it->is_string()) path = &it->template get_ref<const std::string&>();
        }
        if (path == nullptr)
            throw std::runtime_error(std::string("expected {\"asset\": \"path\"}, got ") +
                                     (json.is_object() ? "another object" : json.type_name()));
        auto asset = Engine::AssetLoader<T>::Load(*path);
        if (!asset) throw std::runtime_error("asset '" + *path + "' could not be loaded");
        ref = Engine::AssetRef<T>(*path, std::move(asset));
    }
};

} // namespace nlohmann

// In the class's .cpp, at namespace scope, in the class's namespace.
#define ENGINE_DATA_ASSET(ClassName) ENGINE_DATA_ASSET_NAMED(ClassName, #ClassName)
#define ENGINE_DATA_ASSET_NAMED(ClassName, Name)                                             \
    ENGINE_REGISTRATION_IN_SOURCE_("ENGINE_DATA_ASSET");                                     \
    [[maybe_unused]] inline const bool ENGINE_COMPONENT_CAT_(engineDataAssetRegistered_, ClassName) = \
        ::Engine::DataAsset::Register<ClassName>(Name)

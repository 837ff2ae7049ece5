#pragma once
// What the entities database knows of its arrays: the fixed table of keys
// (the content asset and 32 arrays, their registration order and the record
// type each is registered under), and the record types and data-asset classes
// that each subsystem plugs in. A key whose record type is not plugged in yet
// is read but not registered.
//
// A subsystem plugs its records in from one of its own sources, with the
// macros of idle/StaticDataRegistration.h:
//
//     TICWORK_STATIC_DATA_ARRAY(IStageData, "_stageData");   // the key's record type
//     TICWORK_STATIC_DATA_ASSET(StageDataAsset);              // "type" in the data files
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/io/JsonLimits.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"
#include "idle/StaticDataReferences.h"

namespace Ticwork {

class EntitiesDatabase;
class IStaticDataManager;

// One key of the entities database.
struct StaticDataArrayInfo {
    std::string_view key;
    // The type the records are registered under, with its namespaces.
    std::string_view recordTypeName;
    // 0 for the content asset (first of all), then 1 to 32.
    int registrationOrder = 0;
    // The content asset is one asset, not an array.
    bool single = false;
};

// A record type plugged into a key.
struct StaticDataRecordType {
    Engine::TypeId type;
    // Whether an asset holds a record of this type.
    std::function<bool(const IGuidReferenceableAsset<>& asset)> holds;
    // The array's registration (EntitiesDatabase::AddStaticData<T>).
    std::function<Engine::Task<void>(EntitiesDatabase& database, std::optional<StaticDataAssetArray> assets)>
        addArray;
    // The content asset's registration (IStaticDataManager::AddData<T>).
    std::function<Engine::Task<void>(IStaticDataManager& manager, std::shared_ptr<IGuidReferenceableAsset<>> asset)>
        addSingle;
};

// A data-asset class the data files name in "type".
struct StaticDataAssetClass {
    std::string name;
    const std::type_info* assetType = nullptr;
    // The type its record is offered as (the T of IGuidReferenceableAsset<T>).
    Engine::TypeId recordInterface;
    Engine::TypeId recordClass;
    // A new asset from the authored record object; on failure the asset is
    // null and `error` says why. Unknown record keys go to `warnings`.
    std::function<std::shared_ptr<IGuidReferenceableAsset<>>(const Engine::Json::Value& data, std::string& error,
                                                             std::vector<std::string>& warnings)>
        read;
    // The held record, seen as IStaticData.
    std::function<std::shared_ptr<IStaticData>(const IGuidReferenceableAsset<>& asset)> record;
    // The ids the held record names; empty for a record that names none.
    std::function<void(const IGuidReferenceableAsset<>& asset, GuidReferences& references)> references;
};

class StaticDataRegistry {
public:
    static constexpr std::string_view ContentKey = "_contentData";

    // The 32 arrays in declaration order (the content asset not included).
    static const std::vector<StaticDataArrayInfo>& Arrays();
    // The 32 arrays in the order a database registers them.
    static const std::vector<StaticDataArrayInfo>& ArraysInRegistrationOrder();
    // The content asset or an array; null for an unknown key.
    static const StaticDataArrayInfo* FindKey(std::string_view key);

    // False (logged) for an unknown key, a type other than the key's, or a
    // key that already has another type.
    static bool AddRecordType(std::string_view key, StaticDataRecordType recordType);
    // False (logged) for a name taken by another class.
    static bool AddAssetClass(StaticDataAssetClass assetClass);

    // Null until a record type is plugged into the key.
    static const StaticDataRecordType* FindRecordType(std::string_view key);
    static const StaticDataAssetClass* FindAssetClass(std::string_view name);
    // The class of an asset made by one of the registered classes; null otherwise.
    static const StaticDataAssetClass* FindAssetClassOf(const IGuidReferenceableAsset<>& asset);
};

} // namespace Ticwork

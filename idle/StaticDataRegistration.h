#pragma once
// Plugging record types and data-asset classes into the entities database.
// Use the macros at namespace scope in a source file of the subsystem that
// owns the records (registrations run when the library loads):
//
//     TICWORK_STATIC_DATA_ARRAY(IStageData, "_stageData");
//     TICWORK_STATIC_DATA_ASSET(StageDataAsset);
//
// The array macro names the type a key's records are registered under, which
// must be the key's type (idle/StaticDataRegistry.cpp lists them). The asset
// macro registers a StaticDataAsset<Record, Interface> class under its own
// name, the "type" of an entry in the data files; its record is read with
// the record class's field list, and a record class with a
// DeclareGuidReferences(GuidReferences&) const member tells the validator
// which of its fields name other records.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EntitiesDatabase.h"
#include "idle/StaticData.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataReferences.h"
#include "idle/StaticDataRegistry.h"

namespace Ticwork {

template <StaticDataType T>
bool RegisterStaticDataArray(std::string_view key) {
    StaticDataRecordType recordType;
    recordType.type = Engine::Types::Of<T>();
    recordType.holds = [](const IGuidReferenceableAsset<>& asset) {
        auto typed = dynamic_cast<const IGuidReferenceableAsset<T>*>(&asset);
        return typed != nullptr && typed->data() != nullptr;
    };
    recordType.addArray = [](EntitiesDatabase& database, std::optional<StaticDataAssetArray> assets) {
        return database.AddStaticData<T>(std::move(assets));
    };
    recordType.addSingle = [](IStaticDataManager& manager, std::shared_ptr<IGuidReferenceableAsset<>> asset) {
        auto typed = std::dynamic_pointer_cast<IGuidReferenceableAsset<T>>(asset);
        return manager.AddData<T>(typed ? typed->data() : nullptr);
    };
    return StaticDataRegistry::AddRecordType(key, std::move(recordType));
}

template <class TAsset>
bool RegisterStaticDataAsset(std::string name) {
    using Record = typename TAsset::RecordClass;
    using Interface = typename TAsset::RecordInterface;
    static_assert(std::is_base_of_v<StaticDataAsset<Record, Interface>, TAsset>,
                  "a data-asset class derives from StaticDataAsset<Record, Interface>");
    static_assert(Engine::Json::IsRecord<Record>, "a record class declares its fields (ENGINE_JSON_BASE)");
    static_assert(StaticDataType<Interface> && StaticDataType<Record>, "record types must be declared");
    static_assert(std::is_default_constructible_v<Record> && std::is_default_constructible_v<TAsset>,
                  "records and assets are read into fresh instances");

    StaticDataAssetClass assetClass;
    assetClass.name = std::move(name);
    assetClass.assetType = &typeid(TAsset);
    assetClass.recordInterface = Engine::Types::Of<Interface>();
    assetClass.recordClass = Engine::Types::Of<Record>();
    assetClass.read = [](const Engine::Json::Value& data, std::string& error,
                         std::vector<std::string>& warnings) -> std::shared_ptr<IGuidReferenceableAsset<>> {
        // Field names are the authored keys: anything else is most likely a typo.
        for (auto it = data.begin(); it != data.end(); ++it) {
            const std::string& key = it.key();
            if (key.rfind("//", 0) != 0 && Engine::Json::FindField<Record>(key) == nullptr)
                warnings.push_back("unknown field '" + key + "' is ignored");
        }
        auto record = std::make_shared<Record>();
        if (Engine::Json::JsonResult result = Engine::Json::FromJson(*record, data); !result) {
            error = result.error;
            return nullptr;
        }
        auto asset = std::make_shared<TAsset>();
        asset->SetData(std::move(record));
        return asset;
    };
    assetClass.record = [](const IGuidReferenceableAsset<>& asset) -> std::shared_ptr<IStaticData> {
        auto typed = dynamic_cast<const TAsset*>(&asset);
        return typed ? std::shared_ptr<IStaticData>(typed->record()) : nullptr;
    };
    if constexpr (requires(const Record& record, GuidReferences& references) {
                      record.DeclareGuidReferences(references);
                  }) {
        assetClass.references = [](const IGuidReferenceableAsset<>& asset, GuidReferences& references) {
            auto typed = dynamic_cast<const TAsset*>(&asset);
            if (typed && typed->record())
                typed->record()->DeclareGuidReferences(references);
        };
    }
    return StaticDataRegistry::AddAssetClass(std::move(assetClass));
}

} // namespace Ticwork

#define TICWORK_STATIC_DATA_CAT2_(a, b) a##b
#define TICWORK_STATIC_DATA_CAT_(a, b) TICWORK_STATIC_DATA_CAT2_(a, b)
#define TICWORK_STATIC_DATA_ARRAY(Type, key)                                                             \
    [[maybe_unused]] static const bool TICWORK_STATIC_DATA_CAT_(ticworkStaticDataArray_, __COUNTER__) = \
        ::Ticwork::RegisterStaticDataArray<Type>(key)
#define TICWORK_STATIC_DATA_ASSET(AssetClass)                                                            \
    [[maybe_unused]] static const bool TICWORK_STATIC_DATA_CAT_(ticworkStaticDataAsset_, __COUNTER__) = \
        ::Ticwork::RegisterStaticDataAsset<AssetClass>(#AssetClass)

#pragma once
// The static data of one content (or, without a content asset, the data
// every content shares): one JSON document whose keys are "_contentData" and
// the 32 array names, each entry a data asset {"type": ..., "_data": {...}}
// (docs/data-formats.md). Loading registers the content record, then every
// array in the fixed registration order, into a static-data store.
//
// Reading never fails on one bad entry: an entry of an unknown or wrong
// type, without an id, or with an unreadable field is reported (file, array,
// index, record id) and kept as an empty slot, which the load reports again
// and skips. Databases come from data/ (FromResource, FromFile), from text,
// or from an asset archive holding EntitiesDatabase objects (FromArchive).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/StaticData.h"
#include "idle/StaticDataExceptions.h"
#include "idle/StaticDataManager.h"
#include "idle/StaticDataRegistry.h"
#include "idle/TicworkLog.h"
#include "kernel/IAssetBundleService.h"

namespace Ticwork {

class EntitiesDatabase : public std::enable_shared_from_this<EntitiesDatabase> {
public:
    // Every array empty, no content asset.
    EntitiesDatabase() : _slots(EmptySlots()) {}
    explicit EntitiesDatabase(std::string source) : _source(std::move(source)), _slots(EmptySlots()) {}

    // `source` names the document in every report. Null (logged) for text
    // that is not a JSON object within the size and depth limits.
    static std::shared_ptr<EntitiesDatabase> FromJson(const Engine::Json::Value& json, std::string source);
    static std::shared_ptr<EntitiesDatabase> FromText(std::string_view text, std::string source);
    // "Databases/Main" names data/Resources/Databases/Main.json.
    static std::shared_ptr<EntitiesDatabase> FromResource(std::string_view path);
    static std::shared_ptr<EntitiesDatabase> FromFile(const std::filesystem::path& file);
    // Every EntitiesDatabase of the archive, in the archive's order; none when
    // the archive is missing.
    static Engine::Task<std::vector<std::shared_ptr<EntitiesDatabase>>> FromArchive(
        std::shared_ptr<Brasswick::Core::IAssetBundleService> assetBundleService, std::string bundleName);

    // The content asset when it holds a content record; null for a global database.
    std::shared_ptr<IGuidReferenceableAsset<>> contentDataAsset() const;
    // The content asset as authored.
    const std::shared_ptr<IGuidReferenceableAsset<>>& contentData() const { return _contentData; }
    void SetContentData(std::shared_ptr<IGuidReferenceableAsset<>> asset) { _contentData = std::move(asset); }

    // An array as authored (none when it was null); none for an unknown key.
    const std::optional<StaticDataAssetArray>& Array(std::string_view key) const;
    // False (logged) for an unknown key.
    bool SetArray(std::string_view key, std::optional<StaticDataAssetArray> assets);
    const std::optional<StaticDataAssetArray>& eventSettingsData() const { return Array("_eventSettingsData"); }

    // The store the database was last loaded into.
    const std::shared_ptr<IStaticDataManager>& staticDataManager() const { return _staticDataManager; }
    const std::string& source() const { return _source; }
    // What reading the document reported, one line each.
    const std::vector<std::string>& problems() const { return _problems; }

    // Registers the content record, then the arrays in registration order.
    // Completes before it returns; faults when adding raised (a handler of
    // StaticDataAddedEvent, for example).
    Engine::Task<void> Load(std::shared_ptr<IStaticDataManager> manager);

    // Registers one array as T records: empty or foreign entries are reported
    // and skipped; an absent array is a warning and registers nothing.
    template <StaticDataType T>
    Engine::Task<void> AddStaticData(std::optional<StaticDataAssetArray> assets);

private:
    struct Slot {
        std::string key;
        std::optional<StaticDataAssetArray> assets = StaticDataAssetArray{};
    };

    // The 32 arrays in declaration order, each empty.
    static std::vector<Slot> EmptySlots();
    Slot* FindSlot(std::string_view key);
    const Slot* FindSlot(std::string_view key) const;
    Engine::Task<void> AddArray(const StaticDataArrayInfo& info);
    void ReadDocument(const Engine::Json::Value& json);
    std::shared_ptr<IGuidReferenceableAsset<>> ReadEntry(const StaticDataArrayInfo& info, std::optional<size_t> index,
                                                         const Engine::Json::Value& entry);
    void Report(bool dropped, std::string_view key, std::optional<size_t> index, std::string_view recordId,
                std::string_view message);

    std::string _source;
    std::shared_ptr<IGuidReferenceableAsset<>> _contentData;
    std::vector<Slot> _slots;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
    std::vector<std::string> _problems;
};
ENGINE_CLASS(EntitiesDatabase);

template <StaticDataType T>
Engine::Task<void> EntitiesDatabase::AddStaticData(std::optional<StaticDataAssetArray> assets) {
    const std::string typeName(Engine::Types::Of<T>().Name());
    if (!assets) {
        Engine::Log::Warning("[EntitiesDatabase] The data-asset array of " + typeName + " is absent in " +
                             (_source.empty() ? std::string("the Entities Database") : _source) +
                             "; nothing is registered for it.");
        co_return;
    }
    std::shared_ptr<IStaticDataManager> manager = _staticDataManager;
    if (!manager) {
        TicworkLog::LogException(InvalidOperationException("The " + typeName +
                                                           " array was added before the Entities Database was loaded "
                                                           "into a static-data store."));
        co_return;
    }
    std::vector<std::shared_ptr<T>> records;
    records.reserve(assets->size());
    for (size_t i = 0; i < assets->size(); ++i) {
        auto asset = std::dynamic_pointer_cast<IGuidReferenceableAsset<T>>((*assets)[i]);
        std::shared_ptr<T> record = asset ? asset->data() : nullptr;
        if (!record) {
            TicworkLog::LogException(DataException("Index <b>" + std::to_string(i) + "</b> within <b>" + typeName +
                                                   "</b> array in Entities Database is null"));
            continue;
        }
        records.push_back(std::move(record));
    }
    co_await manager->AddDataCollection<T>(records);
}

} // namespace Ticwork

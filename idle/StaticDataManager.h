#pragma once
// The framework's in-memory static-data store. A record added as type T is
// stored under T and under every interface T extends, never under its own
// class unless that class is T; the first record of an id per type stays.
// Inner maps keep their records in the order they were added. Lookups of a
// missing type, id or predicate match log a warning and answer absent or
// empty. Main thread only; the add operations complete before they return.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EventManager.h"
#include "idle/IService.h"
#include "idle/StaticData.h"

namespace Ticwork {

class ClearContentPlayerEvent;

// A type the store can hold: a declared record interface or record class.
template <class T>
concept StaticDataType = std::is_base_of_v<IStaticData, T> && Engine::DeclaredType<T>;

class IStaticDataManager : public IService {
public:
    using Record = std::shared_ptr<IStaticData>;
    using RecordPredicate = std::function<bool(const Record&)>;

    template <StaticDataType T>
    bool HasData(const std::string& id) {
        return HasDataOfType(Engine::Types::Of<T>(), id);
    }

    template <StaticDataType T>
    std::shared_ptr<T> GetData(const std::string& id) {
        return std::dynamic_pointer_cast<T>(GetDataOfType(Engine::Types::Of<T>(), id));
    }

    template <StaticDataType T>
    std::vector<std::shared_ptr<T>> GetData(std::function<bool(const std::shared_ptr<T>&)> predicate) {
        RecordPredicate erased;
        if (predicate) {
            erased = [predicate = std::move(predicate)](const Record& record) {
                return predicate(std::dynamic_pointer_cast<T>(record));
            };
        }
        return Typed<T>(GetDataMatching(Engine::Types::Of<T>(), erased));
    }

    template <StaticDataType T>
    std::vector<std::shared_ptr<T>> GetDataForIds(const std::vector<std::string>& ids) {
        return Typed<T>(GetDataForIdsOfType(Engine::Types::Of<T>(), ids));
    }

    template <StaticDataType T>
    std::vector<std::shared_ptr<T>> GetAllData() {
        return Typed<T>(GetAllDataOfType(Engine::Types::Of<T>()));
    }

    template <StaticDataType T>
    Engine::Task<void> AddData(std::shared_ptr<T> record) {
        return AddDataOfType(Engine::Types::Of<T>(), Record(std::move(record)));
    }

    template <StaticDataType T>
    Engine::Task<void> AddDataCollection(const std::vector<std::shared_ptr<T>>& records) {
        std::vector<Record> erased(records.begin(), records.end());
        return AddDataCollectionOfType(Engine::Types::Of<T>(), std::move(erased));
    }

    // The forms the typed ones go through. `type` is the record type; the
    // records handed over are all of that type.
    virtual bool HasDataOfType(Engine::TypeId type, const std::string& id) = 0;
    virtual Record GetDataOfType(Engine::TypeId type, const std::string& id) = 0;
    // A missing predicate matches nothing.
    virtual std::vector<Record> GetDataMatching(Engine::TypeId type, const RecordPredicate& predicate) = 0;
    virtual std::vector<Record> GetDataForIdsOfType(Engine::TypeId type, const std::vector<std::string>& ids) = 0;
    virtual std::vector<Record> GetAllDataOfType(Engine::TypeId type) = 0;
    virtual Engine::Task<void> AddDataOfType(Engine::TypeId type, Record record) = 0;
    virtual Engine::Task<void> AddDataCollectionOfType(Engine::TypeId type, std::vector<Record> records) = 0;

private:
    template <class T>
    static std::vector<std::shared_ptr<T>> Typed(const std::vector<Record>& records) {
        std::vector<std::shared_ptr<T>> typed;
        typed.reserve(records.size());
        for (const Record& record : records)
            if (auto cast = std::dynamic_pointer_cast<T>(record))
                typed.push_back(std::move(cast));
        return typed;
    }
};
ENGINE_INTERFACE(IStaticDataManager, IService);

class StaticDataManager : public IStaticDataManager {
public:
    explicit StaticDataManager(std::shared_ptr<IEventManager> eventManager);
    ~StaticDataManager() override;
    StaticDataManager(const StaticDataManager&) = delete;
    StaticDataManager& operator=(const StaticDataManager&) = delete;

    // Creates the empty store and listens for the content being cleared.
    void Load(LoadCallback callback) override;
    // Drops the store (absent again) and stops listening.
    void Cleanup() override;
    // Empties the whole store, global records included.
    virtual void OnClearContent(ClearContentPlayerEvent& event);

    bool HasDataOfType(Engine::TypeId type, const std::string& id) override;
    Record GetDataOfType(Engine::TypeId type, const std::string& id) override;
    std::vector<Record> GetDataMatching(Engine::TypeId type, const RecordPredicate& predicate) override;
    std::vector<Record> GetDataForIdsOfType(Engine::TypeId type, const std::vector<std::string>& ids) override;
    std::vector<Record> GetAllDataOfType(Engine::TypeId type) override;
    Engine::Task<void> AddDataOfType(Engine::TypeId type, Record record) override;
    Engine::Task<void> AddDataCollectionOfType(Engine::TypeId type, std::vector<Record> records) override;

    // Whether the store is present (between Load and Cleanup).
    bool isLoaded() const { return _entityDatabase.has_value(); }

protected:
    // Stores the record under `type` and each of its interfaces; an id
    // already present under a key keeps its first record, silently.
    virtual Engine::Task<void> AddDataSingle(Engine::TypeId type, Record record);
    // Precondition: the type is in the store. Warns when the id is not.
    virtual Record GetDataFromEntitiesDatabase(Engine::TypeId type, const std::string& id);
    // Warns when the type is not in the store.
    virtual bool ContainsEntityType(Engine::TypeId type);
    virtual void SendStaticDataEvent(std::vector<Record> data);

    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }

private:
    // The records of one type, in the order they were added.
    class RecordMap {
    public:
        bool Contains(const std::string& id) const { return _index.count(id) != 0; }
        // False (and nothing changes) when the id is present.
        bool TryAdd(const std::string& id, Record record);
        Record Find(const std::string& id) const;
        const std::vector<Record>& Records() const { return _records; }

    private:
        std::vector<Record> _records;
        std::unordered_map<std::string, size_t> _index;
    };

    const RecordMap* FindMap(Engine::TypeId type) const;

    std::shared_ptr<IEventManager> _eventManager;
    std::optional<std::unordered_map<Engine::TypeId, RecordMap>> _entityDatabase;
    bool _subscribed = false;
};
ENGINE_CLASS(StaticDataManager, IStaticDataManager);

} // namespace Ticwork

/*
 * Stores records in one RecordMap per type id and announces additions on the event bus. An added
 * record is filed under its type and that type's interfaces, and one event follows per add
 * operation. Lookups go through FindMap and, apart from HasDataOfType, warn about what they miss.
 * The optional _entityDatabase separates "not loaded" from "loaded but empty", so Load has to come
 * before the first add.
 */
#include "idle/StaticDataManager.h"

#include "engine/core/Awaiters.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/Exceptions.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

namespace {

std::string TypeName(Engine::TypeId type) {
    return std::string(type.QualifiedName());
}

} // namespace

bool StaticDataManager::RecordMap::TryAdd(const std::string& id, Record record) {
    if (Contains(id))
        return false;
    // The size before the push is the new record's position: with two records stored, the third is
    // indexed as 2 and lands in _records[2]. Records are never removed singly, so stored positions
    // stay valid.
    _index.emplace(id, _records.size());
    _records.push_back(std::move(record));
    return true;
}

StaticDataManager::Record StaticDataManager::RecordMap::Find(const std::string& id) const {
    auto found = _index.find(id);
    return found == _index.end() ? nullptr : _records[found->second];
}

StaticDataManager::StaticDataManager(std::shared_ptr<IEventManager> eventManager)
    : _eventManager(std::move(eventManager)) {
    // Only logged, not thrown: later uses check the pointer, so the store still works, without
    // announcements or content clearing.
    if (!_eventManager)
        TicworkLog::LogException(ArgumentNullException("StaticDataManager was given no event manager."));
}

StaticDataManager::~StaticDataManager() {
    // The bus outlives the store in the framework context; it must not call a dead one.
    if (_subscribed && _eventManager)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &StaticDataManager::OnClearContent));
}

// Loading again replaces the store with an empty one, while _subscribed keeps the handler from
// being registered twice. The callback comes last, so it can already add records.
void StaticDataManager::Load(LoadCallback callback) {
    _entityDatabase.emplace();
    if (_eventManager && !_subscribed) {
        _eventManager->Subscribe<ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &StaticDataManager::OnClearContent));
        _subscribed = true;
    }
    if (callback)
        callback(*this);
}

void StaticDataManager::Cleanup() {
    _entityDatabase.reset();
    if (_eventManager && _subscribed)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(
            Engine::MakeDelegate(this, &StaticDataManager::OnClearContent));
    // Lets a later Load subscribe again and keeps the destructor from unsubscribing a second time.
    _subscribed = false;
}

void StaticDataManager::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    // Clears the map but keeps the optional filled, so the store still counts as loaded and
    // accepts new records.
    if (_entityDatabase)
        _entityDatabase->clear();
}

// Null means either no store or no record of that type yet. The pointer refers into the store and
// must not be kept across a clear, a Load or a Cleanup.
const StaticDataManager::RecordMap* StaticDataManager::FindMap(Engine::TypeId type) const {
    if (!_entityDatabase)
        return nullptr;
    auto found = _entityDatabase->find(type);
    return found == _entityDatabase->end() ? nullptr : &found->second;
}

// Once this has returned true, FindMap gives a non-null map for the type; GetDataMatching and
// GetAllDataOfType dereference it on that ground.
bool StaticDataManager::ContainsEntityType(Engine::TypeId type) {
    if (FindMap(type) != nullptr)
        return true;
    TicworkLog::LogWarning("No data of requested type <b>" + TypeName(type) + "</b> found in Entity Database.");
    return false;
}

StaticDataManager::Record StaticDataManager::GetDataFromEntitiesDatabase(Engine::TypeId type, const std::string& id) {
    const RecordMap* map = FindMap(type);
    Record record = map ? map->Find(id) : nullptr;
    if (!record)
        TicworkLog::LogWarning("No data of requested type <b>" + TypeName(type) + "</b> with with Id <b>" + id +
                               "</b> found in Entity Database.");
    return record;
}

// Logs nothing on a miss, unlike the Get functions, so it suits a caller that only asks whether a
// record exists.
bool StaticDataManager::HasDataOfType(Engine::TypeId type, const std::string& id) {
    const RecordMap* map = FindMap(type);
    return map != nullptr && map->Contains(id);
}

StaticDataManager::Record StaticDataManager::GetDataOfType(Engine::TypeId type, const std::string& id) {
    // Returning here keeps a missing type to one warning; going on would log a second one for the
    // id.
    if (!ContainsEntityType(type))
        return nullptr;
    return GetDataFromEntitiesDatabase(type, id);
}

std::vector<StaticDataManager::Record> StaticDataManager::GetDataMatching(Engine::TypeId type,
                                                                         const RecordPredicate& predicate) {
    if (!ContainsEntityType(type))
        return {};
    std::vector<Record> matches;
    if (!predicate) {
        TicworkLog::LogException(ArgumentNullException("GetData of type <b>" + TypeName(type) +
                                                       "</b> was given no predicate."));
    } else {
        // A copy: the predicate may add records while we walk.
        std::vector<Record> records = FindMap(type)->Records();
        // Records the predicate adds during the walk are not tested in this call.
        for (const Record& record : records)
            if (predicate(record))
                matches.push_back(record);
    }
    if (matches.empty())
        TicworkLog::LogWarning("No data of requested type <b>" + TypeName(type) +
                               "</b> matching predicate found in Entity Database.");
    return matches;
}

std::vector<StaticDataManager::Record> StaticDataManager::GetDataForIdsOfType(Engine::TypeId type,
                                                                             const std::vector<std::string>& ids) {
    if (!ContainsEntityType(type))
        return {};
    std::vector<Record> found;
    found.reserve(ids.size());
    // Results follow the order of the ids, but a missing id leaves no gap: for a, x, b with x
    // unknown the result is a, b and one warning. Positions therefore need not match those in ids,
    // and a repeated id yields its record twice.
    for (const std::string& id : ids)
        if (Record record = GetDataFromEntitiesDatabase(type, id))
            found.push_back(std::move(record));
    return found;
}

std::vector<StaticDataManager::Record> StaticDataManager::GetAllDataOfType(Engine::TypeId type) {
    if (!ContainsEntityType(type))
        return {};
    return FindMap(type)->Records();
}

Engine::Task<void> StaticDataManager::AddDataSingle(Engine::TypeId type, Record record) {
    if (!record) {
        TicworkLog::LogException(ArgumentNullException("A null record of type <b>" + TypeName(type) +
                                                       "</b> was not added to the Entity Database."));
        co_return;
    }
    if (!_entityDatabase) {
        TicworkLog::LogException(InvalidOperationException(
            "The record <b>" + record->id() + "</b> of type <b>" + TypeName(type) +
            "</b> was added before the StaticDataManager was loaded; it is not stored."));
        co_return;
    }
    // The reference stays usable because the coroutine's own record parameter keeps the record
    // alive.
    const std::string& id = record->id();
    // The record's own type first, then every interface it extends.
    (*_entityDatabase)[type].TryAdd(id, record);
    for (Engine::TypeId key : Engine::Types::Interfaces(type))
        (*_entityDatabase)[key].TryAdd(id, record);
    co_return;
}

// The event goes out after the record is stored, so a handler can already look it up.
Engine::Task<void> StaticDataManager::AddDataOfType(Engine::TypeId type, Record record) {
    co_await AddDataSingle(type, record);
    // Nothing was stored without a store, so there is nothing to announce.
    if (record && _entityDatabase)
        SendStaticDataEvent({record});
}

Engine::Task<void> StaticDataManager::AddDataCollectionOfType(Engine::TypeId type, std::vector<Record> records) {
    std::vector<Engine::Task<void>> adds;
    adds.reserve(records.size());
    std::vector<Record> received;
    received.reserve(records.size());
    for (const Record& record : records) {
        adds.push_back(AddDataSingle(type, record));
        // Handlers get records they can read; a null was already reported.
        if (record)
            received.push_back(record);
    }
    co_await Engine::WhenAll(std::move(adds));
    // One event covers the whole batch: three records with one null among them are announced as
    // two. A batch with no usable record still sends an event, with an empty list.
    if (_entityDatabase)
        SendStaticDataEvent(std::move(received));
}

void StaticDataManager::SendStaticDataEvent(std::vector<Record> data) {
    if (!_eventManager)
        return;
    std::shared_ptr<StaticDataAddedEvent> event = _eventManager->Get<StaticDataAddedEvent>();
    // The records are already stored at this point, so lookups work even though no handler hears
    // of them.
    if (!event) {
        TicworkLog::LogException(
            InvalidOperationException("No pooled <b>StaticDataAddedEvent</b> is registered; the added records are "
                                      "not announced."));
        return;
    }
    event->SetData(std::move(data));
    _eventManager->Dispatch(event);
}

} // namespace Ticwork

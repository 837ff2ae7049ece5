/*
 * Connects a saved record to the serializer and the framework clock. Load fills the record from
 * its stored text or dates it as new, and Save stamps it and puts it in the serializer's hands
 * without writing it here. Both services are held weakly, so each use locks them first and copes
 * with their being gone.
 */
#include "idle/SavedData.h"

#include "engine/core/DateTime.h"
#include "idle/DependencyContainer.h"
#include "idle/Exceptions.h"
#include "idle/Serializer.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"

namespace Ticwork {

namespace {

// An unbound service is logged and yields null, so the record can still be built and used in
// memory. The saved id serves only the message.
template <class T>
std::shared_ptr<T> ResolveOrLog(const IDependencyContainer& container, const std::string& savedId) {
    if (container.IsBound<T>())
        return container.Resolve<T>();
    TicworkLog::LogException(KeyNotFoundException("Saved record <b>" + savedId + "</b> found no <b>" +
                                                  std::string(Engine::Types::Of<T>().Name()) +
                                                  "</b> in the container; it will not be stored."));
    return nullptr;
}

} // namespace

BaseSavedData::BaseSavedData(std::string savedId, const IDependencyContainer& container)
    : _savedId(std::move(savedId)),
      _serializer(ResolveOrLog<ISerializer>(container, _savedId)),
      _timerService(ResolveOrLog<ITimerService>(container, _savedId)) {}

BaseSavedData::BaseSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer,
                             std::shared_ptr<ITimerService> timerService)
    : _savedId(std::move(savedId)), _serializer(std::move(serializer)), _timerService(std::move(timerService)) {}

// Falls back to the system's UTC time in milliseconds when the timer service is gone or was never
// given.
int64_t BaseSavedData::CurrentTimestamp() const {
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    return timerService ? timerService->timestamp() : Engine::DateTime::UtcNow().ToUnixMs();
}

bool BaseSavedData::ReadStored(ISavedData& into) const {
    std::shared_ptr<ISerializer> serializer = _serializer.lock();
    return serializer && serializer->Deserialize(_savedId, into);
}

void SavedDataDetail::MarkDirty(const std::weak_ptr<ISerializer>& serializerRef, const std::string& savedId,
                                ISavedData& record, bool mayWait) {
    std::shared_ptr<ISerializer> serializer = serializerRef.lock();
    if (!serializer)
        return;
    // The serializer needs shared ownership of the record, so one living on the stack or in a
    // unique_ptr is logged and not marked.
    std::shared_ptr<ISavedData> self = record.weak_from_this().lock();
    if (!self) {
        TicworkLog::LogException(InvalidOperationException("Saved record <b>" + savedId +
                                                           "</b> is not held by a shared pointer and cannot be saved."));
        return;
    }
    if (mayWait)
        serializer->MarkChanged(savedId, self);
    else
        serializer->MarkDirty(savedId, self);
}

void SavedDataDetail::DeleteStored(const std::weak_ptr<ISerializer>& serializerRef, const std::string& savedId) {
    if (std::shared_ptr<ISerializer> serializer = serializerRef.lock())
        serializer->Delete(savedId);
}

void BaseSavedData::Load() {
    std::shared_ptr<ISavedData> loaded;
    // Deserialize has already copied the record's stored fields when it returns true; only the two
    // times are taken over here.
    if (Deserialize(loaded) && loaded) {
        _timeCreated = loaded->timeCreated();
        _timeModified = loaded->timeModified();
    } else {
        // Nothing is marked dirty here, so a record that is never saved gets a new creation time
        // at its next first load.
        _timeCreated = CurrentTimestamp();
    }
}

void BaseSavedData::Save() {
    // Stamped before marking, so the record already carries its new time when the serializer
    // receives it.
    _timeModified = CurrentTimestamp();
    SavedDataDetail::MarkDirty(_serializer, _savedId, *this);
}

void BaseSavedData::SaveLater() {
    SavedDataDetail::MarkDirty(_serializer, _savedId, *this, true);
}

void BaseSavedData::Delete() {
    SavedDataDetail::DeleteStored(_serializer, _savedId);
}

} // namespace Ticwork

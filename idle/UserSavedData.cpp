/*
 * Keeps the user record in memory and passes it to the serializer under _savedId. The setters and
 * Reset change fields and then go through Save, which stamps the time before marking the record
 * dirty. Load copies the stored fields over this object, or stamps only the creation time when
 * nothing could be read.
 */
#include "idle/UserSavedData.h"

#include "engine/core/DateTime.h"
#include "idle/Exceptions.h"
#include "idle/Serializer.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"

namespace Ticwork {

UserSavedData::UserSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer,
                             std::shared_ptr<ITimerService> timerService)
    : _savedId(std::move(savedId)), _serializer(std::move(serializer)), _timerService(std::move(timerService)) {}

// The system UTC clock stands in once the timer service has expired.
int64_t UserSavedData::CurrentTimestamp() const {
    std::shared_ptr<ITimerService> timerService = _timerService.lock();
    return timerService ? timerService->timestamp() : Engine::DateTime::UtcNow().ToUnixMs();
}

void UserSavedData::Load() {
    std::shared_ptr<UserSavedData> loaded;
    std::shared_ptr<ISerializer> serializer = _serializer.lock();
    if (serializer && serializer->Deserialize(_savedId, loaded)) {
        SavedDataDetail::CopyStoredFields(*this, *loaded);
    } else {
        _timeCreated = CurrentTimestamp();
    }
}

void UserSavedData::Save() {
    _timeModified = CurrentTimestamp();
    SavedDataDetail::MarkDirty(_serializer, _savedId, *this);
}

void UserSavedData::Delete() {
    SavedDataDetail::DeleteStored(_serializer, _savedId);
}

// _timeCreated survives a reset.
void UserSavedData::Reset() {
    _isNew = true;
    _contentId.clear();
    Save();
}

void UserSavedData::SetIsNew(bool isNew) {
    _isNew = isNew;
    Save();
}

void UserSavedData::SetContentId(const std::string& contentId) {
    _contentId = contentId;
    Save();
}

} // namespace Ticwork

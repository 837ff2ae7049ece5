/*
 * Pushes every change of a boost's saved state on to storage at once: the field is set first, then
 * the record is saved or deleted.
 */
#include "economy/BoostSavedData.h"

#include "idle/Exceptions.h"

namespace Ticwork {

BoostSavedData::BoostSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer) {
    (void)savedId;
    (void)serializer;
    throw NotImplementedException("BoostSavedData is made by its boost record through the saved-data manager.");
}

void BoostSavedData::Activate() {
    _isActive = true;
    Save();
}

void BoostSavedData::Deactivate() {
    _isActive = false;
    Delete();
}

void BoostSavedData::Reset() {
    _isActive = false;
    Save();
}

void TimedBoostSavedData::Deactivate() {
    // Cleared as well as deleted, because this object can live on and timeCompleted() still reads
    // the field.
    _timeCompleted = 0;
    Delete();
}

void TimedBoostSavedData::Reset() {
    _timeCompleted = 0;
    Save();
}

void TimedBoostSavedData::SetEndTime(int64_t newEndTimestamp) {
    _timeCompleted = newEndTimestamp;
    Save();
}

} // namespace Ticwork

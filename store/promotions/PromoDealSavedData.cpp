/*
 * Sets the deal's end time in memory first, then saves or deletes the stored record.
 */
#include "store/promotions/PromoDealSavedData.h"

namespace Ticwork::Cindervale {

void PromoDealSavedData::SetEndTime(int64_t endTime) {
    _endTime = endTime;
    Save();
}

void PromoDealSavedData::Deactivate() {
    _endTime = 0;
    Delete();
}

void PromoDealSavedData::Reset() {
    _endTime = 0;
    Save();
}

} // namespace Ticwork::Cindervale

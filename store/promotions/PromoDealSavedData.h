#pragma once
// The saved record of a promotional deal: when the running deal ends
// ("_endTime", ms since 1970 UTC on the framework clock; 0 for none).
// Switching the deal off deletes the stored record.
//
//   {"_timeCreated": <ms>, "_timeModified": <ms>, "_endTime": <ms>}
#include <cstdint>
#include <memory>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork::Cindervale {

class PromoDealSavedData : public BaseSavedData {
public:
    // For the serializer, which reads into empty instances.
    PromoDealSavedData() = default;
    PromoDealSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}
    PromoDealSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer,
                       std::shared_ptr<ITimerService> timerService)
        : BaseSavedData(std::move(savedId), std::move(serializer), std::move(timerService)) {}

    int64_t endTime() const { return _endTime; }
    // The new end, then Save().
    void SetEndTime(int64_t endTime);
    // End 0, then the stored record is deleted.
    void Deactivate();
    // End 0, then Save().
    void Reset() override;

private:
    int64_t _endTime = 0;

    ENGINE_JSON_FIELDS(PromoDealSavedData, BaseSavedData, _endTime)
    TICWORK_SAVED_DATA(PromoDealSavedData)
};
ENGINE_CLASS(PromoDealSavedData, BaseSavedData);

} // namespace Ticwork::Cindervale

#pragma once
// The saved records of boosts. A plain boost stores whether it is on
// ("_isActive"); a timed boost stores when it ends ("_timeCompleted", ms since
// 1970 UTC on the framework clock, 0 for none). Switching off deletes the
// stored record.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/IBoost.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class BoostSavedData : public BaseSavedData, public virtual IBoostSavedData {
public:
    // For the serializer, which reads into empty instances.
    BoostSavedData() = default;
    BoostSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}
    // Boost records are reached through the saved-data manager only: throws
    // NotImplementedException.
    BoostSavedData(std::string savedId, std::shared_ptr<ISerializer> serializer);

    bool isActive() const { return _isActive; }
    // On, then Save().
    void Activate() override;
    // Off, then the stored record is deleted.
    void Deactivate() override;
    // Off, then Save().
    void Reset() override;

private:
    bool _isActive = false;

    ENGINE_JSON_FIELDS(BoostSavedData, BaseSavedData, _isActive)
    TICWORK_SAVED_DATA(BoostSavedData)
};
ENGINE_CLASS(BoostSavedData, BaseSavedData, IBoostSavedData);

class TimedBoostSavedData : public BaseSavedData, public virtual IBoostSavedData {
public:
    TimedBoostSavedData() = default;
    TimedBoostSavedData(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    int64_t timeCompleted() const { return _timeCompleted; }
    // Nothing: a timed boost is switched on by its end time (SetEndTime).
    void Activate() override {}
    // End 0, then the stored record is deleted.
    void Deactivate() override;
    // End 0, then Save().
    void Reset() override;
    void SetEndTime(int64_t newEndTimestamp);

private:
    int64_t _timeCompleted = 0;

    ENGINE_JSON_FIELDS(TimedBoostSavedData, BaseSavedData, _timeCompleted)
    TICWORK_SAVED_DATA(TimedBoostSavedData)
};
ENGINE_CLASS(TimedBoostSavedData, BaseSavedData, IBoostSavedData);

} // namespace Ticwork

#pragma once
// The saved state of one stage-visitor instance (the merchant, the
// advertising-reward visitor), kept in the user record's visitor lists.
#include <cstdint>
#include <string>

#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class RecurringInstanceSaveData {
public:
    std::string Name;
    bool AllowedToTrigger = false;
    bool Active = true;
    std::string TimeStampString;
    int64_t Timestamp = -1;
    int32_t PositionIndex = -1;
    int32_t Amount = -1;

    // Back to the creation values; the name stays.
    void Reset() {
        AllowedToTrigger = false;
        Active = true;
        Timestamp = -1;
        PositionIndex = -1;
        Amount = -1;
    }

    ENGINE_JSON_BASE(RecurringInstanceSaveData, Name, AllowedToTrigger, Active, TimeStampString, Timestamp,
                     PositionIndex, Amount)
};
ENGINE_CLASS(RecurringInstanceSaveData);

} // namespace Cindervale

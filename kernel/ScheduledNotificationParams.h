#pragma once
// The texts and delay of one kind of scheduled local notification, as the
// tuning asset holds them (GameplayConfig::NotificationParams, keyed by the
// name of the kind).
#include <cstdint>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/io/JsonRecord.h"

namespace Cindervale {

class ScheduledNotificationParams {
public:
    enum class eType : int32_t {
        StaleUserShort = 0,
        StaleUserMedium = 1,
        StaleUserLong = 2,
        TimerTrunkReady = 3,
        TimerTrunkForgot = 4,
        EventTimerTrunkReady = 5,
        AdBoostFinish = 6,
        EventAdBoostFinish = 7,
    };
    // The key of the kind in the tuning asset; "" for a value outside the list.
    static std::string Name(eType type);

    std::string TitleLocId;
    std::string DescriptionLocId;
    std::string AltDescriptionLocId;
    double DurationHours = 0;

    ENGINE_JSON_BASE(ScheduledNotificationParams, TitleLocId, DescriptionLocId, AltDescriptionLocId, DurationHours)
};
ENGINE_CLASS(ScheduledNotificationParams);

} // namespace Cindervale

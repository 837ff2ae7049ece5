#pragma once
// A local notification the game schedules: its texts, when it is delivered
// (DeliveryValue in the unit of ScheduleType) and its presentation. Built by
// the content for its chest and advertising-boost reminders.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/TypeRegistry.h"

namespace Cindervale {

class GameNotification {
public:
    enum class eScheduleTypes : int32_t { in_millisecond = 0, in_seconds = 1, in_minutes = 2, in_hours = 3 };

    eScheduleTypes ScheduleType = eScheduleTypes::in_millisecond;
    std::string Title;
    std::string Body;
    double DeliveryValue = 0;
    std::optional<int32_t> BadgeNumber;
    bool Reschedule = false;
    std::string ChannelId;
    std::string SmallIcon;
    std::string LargeIcon;
};
ENGINE_CLASS(GameNotification);

} // namespace Cindervale

/*
 * Turns a notification kind into the text key under which its parameters are stored. The strings
 * must match the tuning asset's keys exactly.
 */
#include "kernel/ScheduledNotificationParams.h"

namespace Cindervale {

std::string ScheduledNotificationParams::Name(eType type) {
    switch (type) {
    case eType::StaleUserShort:
        return "StaleUserShort";
    case eType::StaleUserMedium:
        return "StaleUserMedium";
    case eType::StaleUserLong:
        return "StaleUserLong";
    case eType::TimerTrunkReady:
        return "TimerTrunkReady";
    case eType::TimerTrunkForgot:
        return "TimerTrunkForgot";
    case eType::EventTimerTrunkReady:
        return "EventTimerTrunkReady";
    case eType::AdBoostFinish:
        return "AdBoostFinish";
    case eType::EventAdBoostFinish:
        return "EventAdBoostFinish";
    }
    // Reached only by a number cast to eType that matches no case, such as 8.
    return {};
}

} // namespace Cindervale

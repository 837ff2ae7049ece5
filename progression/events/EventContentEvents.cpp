/*
 * Turns a milestone's count into a fraction and applies a completion to the player's state, first
 * in the content's saved record, then in the event settings.
 */
#include "progression/events/EventContentEvents.h"

#include <algorithm>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

float MilestoneProgressEvent::progressionPercentage() const {
    std::shared_ptr<IMilestoneData> data = _milestone ? _milestone->milestoneData() : nullptr;
    if (!data)
        return 0;
    // Divides by the record's target, not by the event's own _targetProgression. 25 of 100 gives
    // 0.25; a surplus such as 150 of 100 is capped at 1.
    return std::min(static_cast<float>(_currentProgression / data->targetAmount()), 1.0f);
}

void MilestoneCompletedPlayerEvent::Apply() {
    std::shared_ptr<IEventContentSavedData> saved = _eventContent ? _eventContent->eventContentSavedData() : nullptr;
    if (!saved || !_milestone) {
        TicworkLog::LogException(NullReferenceException(
            "[MilestoneCompletedPlayerEvent][Apply] The completion lacks its event content, the content's saved "
            "record or the milestone; nothing is recorded."));
        return;
    }
    // Moves on even without event settings; then just the completion time goes unrecorded, which
    // is logged.
    saved->CompleteMilestone();
    if (_eventSettings)
        _eventSettings->CompleteMilestone(_milestone->instanceId());
    else
        TicworkLog::LogException(NullReferenceException("[MilestoneCompletedPlayerEvent][Apply] The milestone <b>" +
                                                        _milestone->instanceId() +
                                                        "</b> has no event settings to record its completion time."));
}

} // namespace Ticwork

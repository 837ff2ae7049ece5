/*
 * Drives one timed event from start to reward claim, with the saved record as the store for the
 * start, the end, the milestone times and the claimed flag. StartEvent writes the start before it
 * subscribes the timer, OnTimerEnded leads into EndEvent, and EndEvent writes the end before it
 * announces it. When a content is initialised, the timer of an active event is built again from
 * the saved start. Claiming reads the same record: GetRewardIds compares milestone times with the
 * saved end, CanClaimRewards relies on its result, and ClaimRewards sends out an event that
 * carries the entity.
 */
#include "progression/events/EventSettings.h"

#include <algorithm>
#include <limits>

#include "idle/EntityCache.h"
#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/events/MilestoneExceptions.h"
#include "progression/rewards/RewardExceptions.h"

namespace Ticwork {

namespace {

// Clamps instead of overflowing, which would be undefined for signed integers. Overflow needs two
// operands of the same sign, so the sign of b alone tells the direction: 9223372036854775000 +
// 1000 gives the int64_t maximum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return result;
}

} // namespace

EventSettings::EventSettings(EventSettingsParameters parameters)
    : _instanceId(std::move(parameters.instanceId)),
      _eventSettingsData(std::dynamic_pointer_cast<EventSettingsData>(parameters.eventSettingsData)),
      _eventSettingsSavedData(std::dynamic_pointer_cast<EventSettingsSavedData>(parameters.eventSettingsSavedData)),
      _eventManager(std::move(parameters.eventManager)),
      _timerService(std::move(parameters.timerService)) {
    // A record of another kind becomes null in the casts above and is reported here too. The
    // constructor logs and carries on, so the other methods have to test these pointers
    // themselves.
    if (!_eventSettingsData || !_eventSettingsSavedData || !_eventManager || !_timerService)
        TicworkLog::LogException(ArgumentNullException(
            "[EventSettings] The event settings <b>" + _instanceId +
            "</b> lack their event manager, timer service, EventSettingsData record or EventSettingsSavedData "
            "record; the event will not run."));
    // The timer cannot be subscribed here: weak_from_this() is empty until a shared pointer owns
    // the finished object. A saved event that is still running therefore resumes in
    // OnContentInitialized.
    if (_eventManager)
        _eventManager->Subscribe<ContentInitializedEvent>(ContentInitializedHandler());
}

EventSettings::~EventSettings() {
    // The bus holds the handler by address: it must not outlive the entity.
    if (_eventManager)
        _eventManager->Unsubscribe<ContentInitializedEvent>(ContentInitializedHandler());
}

// Builds the delegate from the same object and method on each call, so that Unsubscribe names the
// handler that Subscribe was given.
EventHandler<ContentInitializedEvent> EventSettings::ContentInitializedHandler() {
    return Engine::MakeDelegate(this, &EventSettings::OnContentInitialized);
}

std::string EventSettings::staticDataId() const {
    return _eventSettingsData ? _eventSettingsData->id() : std::string();
}

int64_t EventSettings::Now() const {
    return _timerService ? _timerService->timestamp() : 0;
}

bool EventSettings::isActive() const {
    return _eventSettingsSavedData && _eventSettingsSavedData->timeStartedInMilliseconds() > 0 &&
           !_eventSettingsSavedData->isComplete();
}

void EventSettings::Cleanup(const std::shared_ptr<IEntityCache>& entityCache) {
    (void)entityCache;
    // Both steps are needed: with the handler still subscribed, the next ContentInitializedEvent
    // would start the timer of an active event again.
    UnsubscribeTimer();
    if (_eventManager)
        _eventManager->Unsubscribe<ContentInitializedEvent>(ContentInitializedHandler());
}

void EventSettings::OnContentInitialized(ContentInitializedEvent& event) {
    (void)event;
    if (isActive())
        SubscribeTimer();
}

// Can be called repeatedly: the timer counts from the saved start, not from the call. With start
// 1000 and duration 60000, a call at 31000 still aims at 61000.
void EventSettings::SubscribeTimer() {
    if (!_timerService || !_eventSettingsData || !_eventSettingsSavedData)
        return;
    std::shared_ptr<EventSettings> self = weak_from_this().lock();
    if (!self) {
        TicworkLog::LogException(InvalidOperationException("[EventSettings][SubscribeTimer] The event settings <b>" +
                                                           _instanceId +
                                                           "</b> are not held by a shared pointer; no timer runs."));
        return;
    }
    // Stored before Subscribe, which receives only the entity and may end the event before it
    // returns.
    _timerSubscription = std::make_shared<TimerSubscription>(_eventSettingsData->eventDurationInMilliseconds(),
                                                             _eventSettingsSavedData->timeStartedInMilliseconds(),
                                                             false);
    _timerService->Subscribe(self);
}

void EventSettings::UnsubscribeTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

template <class T>
void EventSettings::Announce(const char* operation) {
    // A null event was already logged by TakeEvent. A non-null one proves that _eventManager is
    // set, so the dispatch needs no test of its own.
    if (std::shared_ptr<T> event = TakeEvent<T>(operation)) {
        event->Initialize(_eventSettingsData ? _eventSettingsData->eventContentId() : std::string());
        _eventManager->Dispatch(event);
    }
}

void EventSettings::StartEvent(int64_t timestampInMilliseconds) {
    if (!_eventSettingsSavedData) {
        TicworkLog::LogException(NullReferenceException("[EventSettings][StartEvent] The event settings <b>" +
                                                        _instanceId + "</b> have no saved record; not started."));
        return;
    }
    // The start must be in the record first, because SubscribeTimer reads it from there. If the
    // end has already passed, the nested EndEvent also needs a record that has been started.
    _eventSettingsSavedData->StartEvent(timestampInMilliseconds);
    SubscribeTimer();
    Announce<EventStartedEvent>("StartEvent");
}

void EventSettings::EndEvent(int64_t timestampInMilliseconds) {
    if (!_eventSettingsSavedData) {
        TicworkLog::LogException(NullReferenceException("[EventSettings][EndEvent] The event settings <b>" +
                                                        _instanceId + "</b> have no saved record; not ended."));
        return;
    }
    // Saved before the announcement, so a handler of EventEndedEvent already finds isComplete()
    // true for a positive timestamp and can ask for the earned rewards.
    _eventSettingsSavedData->EndEvent(timestampInMilliseconds);
    UnsubscribeTimer();
    Announce<EventEndedEvent>("EndEvent");
}

void EventSettings::UpdateProgression(float progression) {
    (void)progression;
}

void EventSettings::OnTimerEnded(int64_t count) {
    (void)count;
    const int64_t start = _eventSettingsSavedData ? _eventSettingsSavedData->timeStartedInMilliseconds() : 0;
    const int64_t duration = _eventSettingsData ? _eventSettingsData->eventDurationInMilliseconds() : 0;
    // The smaller value keeps a late notice from extending the event. With start 1000000 and
    // duration 60000, a game opened at 5000000 saves 1060000 as the end, so milestones completed
    // after that earn nothing.
    EndEvent(std::min(Now(), SaturatingAdd(start, duration)));
}

bool EventSettings::CanCompleteMilestone(const std::string& milestoneId) const {
    if (!_eventSettingsData)
        return false;
    const std::vector<MilestoneRewardPair>& pairs = _eventSettingsData->milestoneRewards();
    return std::any_of(pairs.begin(), pairs.end(),
                       [&](const MilestoneRewardPair& pair) { return pair.milestoneId() == milestoneId; });
}

// Shared path of both public setters. The id is checked against the data, not against the saved
// records, so a stored milestone that the data has dropped can no longer be changed here.
void EventSettings::RecordCompletion(const std::string& milestoneId, int64_t timestampInMilliseconds) {
    if (!CanCompleteMilestone(milestoneId)) {
        TicworkLog::LogException(MilestoneNotFoundException("Could not find Milestone " + milestoneId));
        return;
    }
    if (_eventSettingsSavedData)
        _eventSettingsSavedData->CompleteMilestone(milestoneId, timestampInMilliseconds);
}

void EventSettings::CompleteMilestone(const std::string& milestoneId) {
    RecordCompletion(milestoneId, Now());
}

// Replaces a time recorded earlier, also after the end. This can change what GetRewardIds returns,
// since earnings are worked out from the times on each call.
void EventSettings::SetMilestoneCompletionTime(const std::string& milestoneId, int64_t timestampInMilliseconds) {
    RecordCompletion(milestoneId, timestampInMilliseconds);
}

// Returns a copy of the record. The saved data creates a record for each milestone up front, so a
// value here does not mean that the milestone is completed.
std::optional<MilestoneCompletionInfo> EventSettings::GetMilestoneCompletionInfo(const std::string& milestoneId) const {
    if (!_eventSettingsSavedData)
        return std::nullopt;
    for (const MilestoneCompletionInfo& info : _eventSettingsSavedData->milestoneCompletionInfo())
        if (info.milestoneId == milestoneId)
            return info;
    return std::nullopt;
}

// Builds the list anew on each call and keeps duplicates: two milestones mapped to the same reward
// yield its id twice.
std::vector<std::string> EventSettings::GetRewardIds() {
    std::vector<std::string> rewardIds;
    if (!_eventSettingsSavedData || !_eventSettingsSavedData->isComplete())
        return rewardIds;
    const int64_t end = _eventSettingsSavedData->timeCompletedInMilliseconds();
    for (const MilestoneCompletionInfo& info : _eventSettingsSavedData->milestoneCompletionInfo()) {
        // The end itself still counts: with end 5000, a time of 5000 earns the reward and 5001
        // does not. Nothing else here tests for completion, so a record not yet completed must
        // carry a time above the end.
        if (info.milestoneId.empty() || info.completionTime > end)
            continue;
        if (!_eventSettingsData) {
            TicworkLog::LogException(DataNotFoundException("Could not find mapped rewardId for milestone: " +
                                                           info.milestoneId));
            continue;
        }
        // A stored milestone the data no longer maps earns nothing; the
        // others still count.
        try {
            rewardIds.push_back(_eventSettingsData->GetMappedRewardId(info.milestoneId));
        } catch (const std::exception& exception) {
            TicworkLog::LogException(exception);
        } catch (...) {
            TicworkLog::LogException(DataException("Could not find mapped rewardId for milestone: " +
                                                   info.milestoneId + " (unknown failure)"));
        }
    }
    return rewardIds;
}

bool EventSettings::CanClaimRewards(const std::string& contentId) {
    if (!_eventSettingsData || !_eventSettingsSavedData)
        return false;
    // GetRewardIds comes last because it walks the records and logs each earned milestone without
    // a mapping; the cheaper tests spare that work while no claim is possible.
    return _eventSettingsSavedData->isComplete() && !_eventSettingsSavedData->areRewardsClaimed() &&
           contentId == _eventSettingsData->claimInContentId() && !GetRewardIds().empty();
}

void EventSettings::ClaimRewards(const std::string& contentId) {
    if (!CanClaimRewards(contentId)) {
        // The count is what has been earned so far: 0 before the end, but possibly 2 when the
        // claim is made in the wrong content.
        TicworkLog::LogException(InvalidRewardClaimException("Could not claim " +
                                                             std::to_string(GetRewardIds().size()) +
                                                             " rewards while in Content " + contentId));
        return;
    }
    // Locked before the pooled event is taken, so that this failure does not leave an event taken
    // and never dispatched.
    std::shared_ptr<EventSettings> self = weak_from_this().lock();
    if (!self) {
        TicworkLog::LogException(InvalidOperationException("[EventSettings][ClaimRewards] The event settings <b>" +
                                                           _instanceId +
                                                           "</b> are not held by a shared pointer; nothing is "
                                                           "claimed."));
        return;
    }
    std::shared_ptr<ClaimEventRewardsPlayerEvent> claim = TakeEvent<ClaimEventRewardsPlayerEvent>("ClaimRewards");
    if (!claim)
        return;
    claim->Initialize(std::move(self));
    // The claim is only announced here. CanClaimRewards keeps accepting until SetRewardsClaimed is
    // called on the saved record, which this class does not do itself.
    _eventManager->Dispatch(claim);
}

} // namespace Ticwork

#pragma once
// The entity of one timed live event. It runs a one-shot timer of the
// event's duration from the saved start and ends the event when the timer
// runs out, also when the game was closed past the end: the event then ends
// at its scheduled end (start + duration), not when the game noticed it.
//
// Life cycle: not started (start 0) -> running (StartEvent; the timer runs
// while a content is initialised) -> ended (EndEvent, by the timer or a
// caller; EventEndedEvent) -> rewards claimed (ClaimEventRewardsPlayerEvent).
// A start already more than the duration in the past ends the event inside
// StartEvent, so EventEndedEvent comes before EventStartedEvent.
//
// Milestones may be completed at any time while the entity lives; only those
// completed at or before the end earn their reward, once, in the content the
// data names for the claim. A completed milestone the data no longer maps to a
// reward is logged and earns nothing; the others still do.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/ITimerListener.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "progression/events/EventSettingsData.h"
#include "progression/events/IEventSettings.h"

namespace Ticwork {

struct EventSettingsParameters {
    std::string instanceId;
    std::shared_ptr<IEventSettingsData> eventSettingsData;
    std::shared_ptr<IEventSettingsSavedData> eventSettingsSavedData;
    std::shared_ptr<IEventManager> eventManager;
    std::shared_ptr<ITimerService> timerService;
};

class EventSettings : public IEventSettings, public ITimerListener, public std::enable_shared_from_this<EventSettings> {
public:
    // Keeps the record only when it is an EventSettingsData and the saved
    // record only when it is an EventSettingsSavedData; listens for every
    // ContentInitializedEvent until Cleanup.
    explicit EventSettings(EventSettingsParameters parameters);
    ~EventSettings() override;
    EventSettings(const EventSettings&) = delete;
    EventSettings& operator=(const EventSettings&) = delete;

    std::string instanceId() const override { return _instanceId; }
    std::string staticDataId() const override;
    std::shared_ptr<IEventSettingsData> eventSettingsData() const override { return _eventSettingsData; }
    std::shared_ptr<IEventSettingsSavedData> eventSettingsSavedData() const override {
        return _eventSettingsSavedData;
    }
    // None until the first subscription.
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    // The saved start is above 0 and the event has not ended.
    bool isActive() const override;
    // Stops the timer and the ContentInitializedEvent handler; the entity
    // stays in the entity cache.
    void Cleanup(const std::shared_ptr<IEntityCache>& entityCache) override;

    // Saves the start, runs the timer from it and sends EventStartedEvent.
    void StartEvent(int64_t timestampInMilliseconds) override;
    // Saves the end, stops the timer and sends EventEndedEvent (again on
    // every call).
    void EndEvent(int64_t timestampInMilliseconds) override;
    // Whether a milestone-reward pair of the data names the milestone (exact
    // comparison).
    bool CanCompleteMilestone(const std::string& milestoneId) const override;
    // Records the milestone as completed now; an id the data does not list
    // logs MilestoneNotFoundException "Could not find Milestone <id>".
    void CompleteMilestone(const std::string& milestoneId) override;
    void SetMilestoneCompletionTime(const std::string& milestoneId, int64_t timestampInMilliseconds) override;
    std::optional<MilestoneCompletionInfo> GetMilestoneCompletionInfo(const std::string& milestoneId) const override;
    // Ended, not yet claimed, asked in the data's claim content, and at least
    // one reward earned.
    bool CanClaimRewards(const std::string& contentId) override;
    // Dispatches ClaimEventRewardsPlayerEvent when CanClaimRewards; otherwise
    // logs InvalidRewardClaimException "Could not claim {0} rewards while in
    // Content {1}".
    void ClaimRewards(const std::string& contentId) override;
    // In record order, the mapped reward of every milestone completed at or
    // before the saved end; nothing before the end. Never throws: a milestone
    // without a mapping is logged and left out.
    std::vector<std::string> GetRewardIds() override;

    void UpdateProgression(float progression) override;
    // Ends the event at min(now, start + duration).
    void OnTimerEnded(int64_t count) override;

    const std::shared_ptr<EventSettingsData>& settingsData() const { return _eventSettingsData; }
    const std::shared_ptr<EventSettingsSavedData>& settingsSavedData() const { return _eventSettingsSavedData; }

protected:
    // While active: runs the timer from the saved start (an end already
    // passed ends the event here).
    virtual void OnContentInitialized(ContentInitializedEvent& event);

    // A one-shot timer of the event's duration from the saved start, subscribed.
    void SubscribeTimer();
    void UnsubscribeTimer();
    int64_t Now() const;
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    const std::shared_ptr<ITimerService>& timerService() const { return _timerService; }
    // An idle event of the bus; null (logged, naming the operation) when the
    // bus or the event's pool is missing.
    template <class T>
    std::shared_ptr<T> TakeEvent(const char* operation) const;

private:
    EventHandler<ContentInitializedEvent> ContentInitializedHandler();
    void RecordCompletion(const std::string& milestoneId, int64_t timestampInMilliseconds);
    // EventStartedEvent or EventEndedEvent with the event content id.
    template <class T>
    void Announce(const char* operation);

    const std::string _instanceId;
    const std::shared_ptr<EventSettingsData> _eventSettingsData;
    const std::shared_ptr<EventSettingsSavedData> _eventSettingsSavedData;
    std::shared_ptr<ITimerSubscription> _timerSubscription;
    const std::shared_ptr<IEventManager> _eventManager;
    const std::shared_ptr<ITimerService> _timerService;
};
ENGINE_CLASS(EventSettings, IEventSettings, ITimerListener);

template <class T>
std::shared_ptr<T> EventSettings::TakeEvent(const char* operation) const {
    std::shared_ptr<T> event = _eventManager ? _eventManager->Get<T>() : nullptr;
    if (!event)
        TicworkLog::LogException(InvalidOperationException(std::string("[EventSettings][") + operation +
                                                           "] No pooled " +
                                                           std::string(Engine::Types::Of<T>().Name()) +
                                                           " for the event settings <b>" + _instanceId + "</b>."));
    return event;
}

} // namespace Ticwork

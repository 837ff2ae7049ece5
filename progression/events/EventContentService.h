#pragma once
// The framework service of live events: it keeps the event settings of the
// loaded content by event content id (every IEventSettings entity that joins
// the entity cache is registered; the settings are loaded when a content is
// set), answers reward claims for the current content and, while the
// current content is an event content, projects when each remaining
// milestone will be reached: every 15,000 ms, when the app pauses and before
// the content is cleared. The projected times are written into the event
// settings as completion times, so an event that ends while the player is
// away still counts the milestones the player's production would have
// reached by then. A milestone that can never be reached, and every one
// after it, gets the largest 64-bit time.
//
// Life cycle: Load subscribes the bus handlers; the framework's initialised
// notice (OnTicworkInitialized) starts the projection timer and the pause
// handler in an event content; PreClearContentEvent stops them after a last
// projection; ClearContentPlayerEvent cleans up and forgets the settings.
//
// The service never throws: a lookup of settings that are not registered is
// logged and the claim answers false or the projection is skipped.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/IProjection.h"
#include "engine/core/TypeRegistry.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/EngineEventListener.h"
#include "idle/EntityCache.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/ITimerListener.h"
#include "idle/LoaderService.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TimerService.h"
#include "progression/events/IEventContent.h"

namespace Ticwork {

class EventContentService : public IEventContentService,
                            public ITimerListener,
                            public std::enable_shared_from_this<EventContentService> {
public:
    // The projection period.
    static constexpr int64_t SERIALIZATION_INTERVAL_MILLISECONDS = 15000;

    using EventSettingsLookup = std::vector<std::pair<std::string, std::shared_ptr<IEventSettings>>>;

    EventContentService(std::shared_ptr<IEventManager> eventManager, std::shared_ptr<IEntityCache> entityCache,
                        std::shared_ptr<ILoaderService> loaderService,
                        std::shared_ptr<IProjectionService> projectionService,
                        std::shared_ptr<ITimerService> timerService,
                        std::shared_ptr<IEngineEventListener> engineEventListener);
    ~EventContentService() override;
    EventContentService(const EventContentService&) = delete;
    EventContentService& operator=(const EventContentService&) = delete;

    // A looping 15,000 ms subscription (started at its first use), then the
    // bus handlers; calls back with the service.
    void Load(LoadCallback callback) override;
    // Stops everything, cleans up and forgets every settings entity.
    void Cleanup() override;

    // None before Load and after Cleanup.
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }

    // Registered under the settings record's event content id; a later one
    // under the same id replaces the earlier. Settings without an event
    // content id are logged (DataException) and not registered.
    void RegisterEventSettings(const std::vector<std::shared_ptr<IEventSettings>>& eventSettings) override;
    void RegisterEventSettings(const std::shared_ptr<IEventSettings>& eventSettings) override;
    // In registration order.
    std::vector<std::shared_ptr<IEventSettings>> GetAllEventSettings() const override;
    // Throws DataNotFoundException "Could not find EventSettings for <id>".
    std::shared_ptr<IEventSettings> GetEventSettings(const std::string& eventContentId) const override;
    // The settings' answer for the current content; false (logged) for an
    // id not registered.
    bool CanClaimRewards(const std::string& eventContentId) override;
    // Claims in the current content; an id not registered is logged.
    void ClaimRewards(const std::string& eventContentId) override;
    // Projects the completion time of every milestone not yet reached, each
    // from the projected completion of the one before.
    virtual void CalculateMilestoneCompletionTime();

    void UpdateProgression(float progression) override;
    // One projection, whatever the count.
    void OnTimerEnded(int64_t count) override;

    // The framework's initialised notice: in an event content, starts the
    // projection timer and the pause handler.
    virtual void OnTicworkInitialized(TicworkInitializedEvent& event);

    const std::string& currentContentId() const { return _currentContentId; }

protected:
    const EventSettingsLookup& eventSettingsLookup() const { return _eventSettingsLookup; }
    // Settings are registered under the current content's id.
    virtual bool isEventContent() const;

    virtual void OnPreClearContent(PreClearContentEvent& event);
    virtual void OnApplicationPause(bool paused);
    virtual void OnSetContent(SetContentPlayerEvent& event);
    virtual void OnEntityAdded(EntityAddedEvent& event);
    virtual void OnClearContent(ClearContentPlayerEvent& event);
    // The time at which the milestone's missing amount is earned from the
    // start, with the payout projections refreshed; the largest 64-bit value
    // for never.
    virtual int64_t CalculateMilestoneCompletionTime(const std::shared_ptr<IMilestone>& milestone,
                                                     int64_t milestoneStartTime);

    // The settings, or null with the lookup's failure logged.
    std::shared_ptr<IEventSettings> FindEventSettings(const std::string& eventContentId) const;
    void CleanupEventSettings();
    // Keeps the settings under the key, replacing what was kept under it.
    void StoreEventSettings(const std::string& key, const std::shared_ptr<IEventSettings>& eventSettings);

    const std::shared_ptr<IEventManager> _eventManager;
    const std::shared_ptr<IEntityCache> _entityCache;
    const std::shared_ptr<ILoaderService> _loaderService;
    const std::shared_ptr<IProjectionService> _projectionService;
    const std::shared_ptr<ITimerService> _timerService;
    const std::shared_ptr<IEngineEventListener> _engineEventListener;
    std::string _currentContentId;
    std::shared_ptr<ITimerSubscription> _timerSubscription;

private:
    void SubscribeBus();
    void UnsubscribeBus();
    PauseChangedHandler PauseHandler();
    void UnsubscribeTimer();

    EventSettingsLookup _eventSettingsLookup;
};
ENGINE_CLASS(EventContentService, IEventContentService, ITimerListener);

} // namespace Ticwork

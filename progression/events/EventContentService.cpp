/*
 * Keeps the event settings by content id and projects when the current event content's remaining
 * milestones will be reached. Settings come in through OnEntityAdded and leave when the content is
 * cleared; whether the current id is among their keys decides if the service projects at all. The
 * timer, the pause handler and the notice before clearing lead to the same projection, which walks
 * the milestones from the saved index and writes the times into the settings. Load must run before
 * the initialised notice, because the timer needs the subscription made there.
 */
#include "progression/events/EventContentService.h"

#include <algorithm>
#include <limits>

#include "idle/Exceptions.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerSubscription.h"

namespace Ticwork {

namespace {

// Larger than any real timestamp, so a milestone marked with it still counts as pending and is
// projected again on the next run, for example once production has started.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();

} // namespace

// Just stores the services; no handler is subscribed until Load.
EventContentService::EventContentService(std::shared_ptr<IEventManager> eventManager,
                                         std::shared_ptr<IEntityCache> entityCache,
                                         std::shared_ptr<ILoaderService> loaderService,
                                         std::shared_ptr<IProjectionService> projectionService,
                                         std::shared_ptr<ITimerService> timerService,
                                         std::shared_ptr<IEngineEventListener> engineEventListener)
    : _eventManager(std::move(eventManager)),
      _entityCache(std::move(entityCache)),
      _loaderService(std::move(loaderService)),
      _projectionService(std::move(projectionService)),
      _timerService(std::move(timerService)),
      _engineEventListener(std::move(engineEventListener)) {}

EventContentService::~EventContentService() {
    // The bus and the engine listener hold the handlers by address.
    UnsubscribeBus();
    if (_engineEventListener)
        _engineEventListener->RemoveOnPauseChanged(PauseHandler());
}

// Builds a new delegate on each call. Adding and removing both go through here, so they name the
// same object and method.
PauseChangedHandler EventContentService::PauseHandler() {
    return Engine::MakeDelegate(this, &EventContentService::OnApplicationPause);
}

void EventContentService::SubscribeBus() {
    if (!_eventManager)
        return;
    // Keeps a second Load from subscribing the handlers twice. On a first Load this unsubscribes
    // handlers that were not subscribed yet.
    UnsubscribeBus();
    _eventManager->Subscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &EventContentService::OnSetContent));
    _eventManager->Subscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &EventContentService::OnEntityAdded));
    _eventManager->Subscribe<ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &EventContentService::OnClearContent));
    _eventManager->Subscribe<PreClearContentEvent>(
        Engine::MakeDelegate(this, &EventContentService::OnPreClearContent));
    _eventManager->Subscribe<TicworkInitializedEvent>(
        Engine::MakeDelegate(this, &EventContentService::OnTicworkInitialized));
}

void EventContentService::UnsubscribeBus() {
    if (!_eventManager)
        return;
    _eventManager->Unsubscribe<SetContentPlayerEvent>(Engine::MakeDelegate(this, &EventContentService::OnSetContent));
    _eventManager->Unsubscribe<EntityAddedEvent>(Engine::MakeDelegate(this, &EventContentService::OnEntityAdded));
    _eventManager->Unsubscribe<ClearContentPlayerEvent>(
        Engine::MakeDelegate(this, &EventContentService::OnClearContent));
    _eventManager->Unsubscribe<PreClearContentEvent>(
        Engine::MakeDelegate(this, &EventContentService::OnPreClearContent));
    _eventManager->Unsubscribe<TicworkInitializedEvent>(
        Engine::MakeDelegate(this, &EventContentService::OnTicworkInitialized));
}

void EventContentService::UnsubscribeTimer() {
    if (_timerService)
        _timerService->Unsubscribe(this);
}

void EventContentService::Load(LoadCallback callback) {
    // Made here but not handed to the timer service until OnTicworkInitialized, so no projection
    // runs on the timer before that notice.
    _timerSubscription = std::make_shared<TimerSubscription>(SERIALIZATION_INTERVAL_MILLISECONDS, true);
    SubscribeBus();
    if (callback)
        callback(*this);
}

void EventContentService::Cleanup() {
    // The bus goes first, so no event can register new settings while the old ones are cleaned up.
    UnsubscribeBus();
    CleanupEventSettings();
    _currentContentId.clear();
    if (_engineEventListener)
        _engineEventListener->RemoveOnPauseChanged(PauseHandler());
    UnsubscribeTimer();
    _timerSubscription.reset();
}

void EventContentService::CleanupEventSettings() {
    // Copied: a settings clean-up may come back here.
    EventSettingsLookup settings = std::move(_eventSettingsLookup);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. A call that
    // comes back here during the loop then finds nothing to clean up twice.
    _eventSettingsLookup.clear();
    for (const auto& entry : settings)
        if (entry.second)
            entry.second->Cleanup(_entityCache);
}

// Depends on the registered settings, not on the content's type: it answers false until settings
// with the current id have joined the cache, and again once OnClearContent has emptied the lookup.
bool EventContentService::isEventContent() const {
    return std::any_of(_eventSettingsLookup.begin(), _eventSettingsLookup.end(),
                       [&](const auto& entry) { return entry.first == _currentContentId; });
}

void EventContentService::OnTicworkInitialized(TicworkInitializedEvent&) {
    if (!isEventContent())
        return;
    if (_engineEventListener) {
        // Removed before it is added, so a repeated notice leaves one pause handler and not two.
        _engineEventListener->RemoveOnPauseChanged(PauseHandler());
        _engineEventListener->AddOnPauseChanged(PauseHandler());
    }
    // Gives null when no shared pointer holds the service, where shared_from_this would throw. The
    // pause handler is already in place by then, so projections on pause go on without the timer.
    std::shared_ptr<EventContentService> self = weak_from_this().lock();
    if (!_timerService || !_timerSubscription || !self) {
        TicworkLog::LogException(InvalidOperationException(
            "[EventContentService][OnTicworkInitialized] The service is not loaded, has no timer service or is not "
            "held by a shared pointer; milestone completion times are projected only on pause and clearing."));
        return;
    }
    _timerService->Subscribe(self);
}

void EventContentService::OnApplicationPause(bool paused) {
    // Projects on the way into the pause, so the settings hold fresh times while the app is away;
    // resuming does nothing here.
    if (paused)
        CalculateMilestoneCompletionTime();
}

void EventContentService::OnPreClearContent(PreClearContentEvent& event) {
    (void)event;
    if (!isEventContent())
        return;
    // Timer and pause handler stop first, then one last projection runs while the settings and the
    // content entity can still be looked up. Waiting for OnClearContent would be too late, as it
    // drops the settings.
    UnsubscribeTimer();
    if (_engineEventListener)
        _engineEventListener->RemoveOnPauseChanged(PauseHandler());
    CalculateMilestoneCompletionTime();
}

void EventContentService::OnSetContent(SetContentPlayerEvent& event) {
    // The result is dropped on purpose: the loaded settings reach the lookup through
    // OnEntityAdded, whatever the current id is at that moment.
    if (_loaderService)
        (void)_loaderService->LoadAllEntitiesOfType<IEventSettings, IEventSettingsData>();
    _currentContentId = event.contentId();
}

void EventContentService::OnEntityAdded(EntityAddedEvent& event) {
    if (auto settings = std::dynamic_pointer_cast<IEventSettings>(event.entity()))
        RegisterEventSettings(settings);
}

void EventContentService::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    // The current content id stays set, yet isEventContent turns false because the lookup is now
    // empty.
    CleanupEventSettings();
}

void EventContentService::RegisterEventSettings(const std::vector<std::shared_ptr<IEventSettings>>& eventSettings) {
    for (const std::shared_ptr<IEventSettings>& settings : eventSettings)
        RegisterEventSettings(settings);
}

void EventContentService::RegisterEventSettings(const std::shared_ptr<IEventSettings>& eventSettings) {
    if (!eventSettings)
        return;
    std::shared_ptr<IEventSettingsData> data = eventSettings->eventSettingsData();
    // Without a settings record the key stays empty and takes the same logged way out as a record
    // that lacks the id.
    const std::string key = data ? data->eventContentId() : std::string();
    if (key.empty()) {
        TicworkLog::LogException(DataException("Missing required field eventContentId in EventSettings " +
                                               (data ? data->id() : eventSettings->instanceId())));
        return;
    }
    StoreEventSettings(key, eventSettings);
}

void EventContentService::StoreEventSettings(const std::string& key,
                                             const std::shared_ptr<IEventSettings>& eventSettings) {
    for (auto& entry : _eventSettingsLookup) {
        if (entry.first == key) {
            // Replaces in place, so the entry keeps its position: registering a, b and then a
            // again gives the order a, b with the newer a.
            entry.second = eventSettings;
            return;
        }
    }
    _eventSettingsLookup.emplace_back(key, eventSettings);
}

std::vector<std::shared_ptr<IEventSettings>> EventContentService::GetAllEventSettings() const {
    std::vector<std::shared_ptr<IEventSettings>> all;
    all.reserve(_eventSettingsLookup.size());
    for (const auto& entry : _eventSettingsLookup)
        all.push_back(entry.second);
    return all;
}

std::shared_ptr<IEventSettings> EventContentService::GetEventSettings(const std::string& eventContentId) const {
    for (const auto& entry : _eventSettingsLookup)
        if (entry.first == eventContentId)
            return entry.second;
    throw DataNotFoundException("Could not find EventSettings for " + eventContentId);
}

std::shared_ptr<IEventSettings> EventContentService::FindEventSettings(const std::string& eventContentId) const {
    // Turns the exception of GetEventSettings into a logged null, which lets the claim and
    // projection methods go on with a plain null check.
    try {
        return GetEventSettings(eventContentId);
    } catch (const std::exception& exception) {
        TicworkLog::LogException(exception);
    }
    return nullptr;
}

bool EventContentService::CanClaimRewards(const std::string& eventContentId) {
    std::shared_ptr<IEventSettings> settings = FindEventSettings(eventContentId);
    // Two ids are at work: eventContentId picks the settings, while the settings are asked about
    // the content being played, which may be another one.
    return settings && settings->CanClaimRewards(_currentContentId);
}

void EventContentService::ClaimRewards(const std::string& eventContentId) {
    if (std::shared_ptr<IEventSettings> settings = FindEventSettings(eventContentId))
        settings->ClaimRewards(_currentContentId);
}

void EventContentService::UpdateProgression(float progression) {
    (void)progression;
}

void EventContentService::OnTimerEnded(int64_t count) {
    (void)count;
    // The count can be ignored because a projection starts from the current timestamp, not from
    // the previous run; after three missed periods one run gives the same times as three.
    CalculateMilestoneCompletionTime();
}

void EventContentService::CalculateMilestoneCompletionTime() {
    if (!isEventContent()) {
        TicworkLog::LogWarning("EventContentService requires a valid IEventContent to track Milestone Completion");
        return;
    }
    std::shared_ptr<IEventContent> content =
        _entityCache ? _entityCache->GetEntity<IEventContent>(_currentContentId) : nullptr;
    if (!content) {
        TicworkLog::LogWarning("EventContentService requires a valid IEventContent to track Milestone Completion");
        return;
    }
    std::shared_ptr<IEventSettings> settings = FindEventSettings(content->instanceId());
    if (!settings || !_timerService)
        return;
    std::shared_ptr<IEventContentSavedData> saved = content->eventContentSavedData();
    // Milestones before the saved index are completed and are skipped. A negative index is raised
    // to 0 before the cast to size_t, which would make it huge; an index equal to the milestone
    // count ends the loop at once.
    const int32_t first = saved ? std::max(saved->milestoneIndex(), 0) : 0;
    const std::vector<std::shared_ptr<IMilestone>>& milestones = content->milestones();
    int64_t start = _timerService->timestamp();
    for (size_t i = static_cast<size_t>(first); i < milestones.size(); ++i) {
        const std::shared_ptr<IMilestone>& milestone = milestones[i];
        if (!milestone)
            continue;
        std::optional<MilestoneCompletionInfo> record = settings->GetMilestoneCompletionInfo(milestone->instanceId());
        // A milestone without a completion record is passed over and adds no time to the ones
        // after it.
        if (!record)
            continue;
        // A time that has already passed counts as reached and is left as it is, so a projection
        // that came true is not overwritten with a later one.
        if (record->completionTime > _timerService->timestamp()) {
            // Each result is the start of the next milestone. From 1,000, a first one that takes
            // 500 gets 1,500 and a second that takes 300 gets 1,800. Once one is NEVER the later
            // ones are too, without using that value as a start time.
            start = start == NEVER ? NEVER : CalculateMilestoneCompletionTime(milestone, start);
            settings->SetMilestoneCompletionTime(milestone->instanceId(), start);
        }
    }
}

int64_t EventContentService::CalculateMilestoneCompletionTime(const std::shared_ptr<IMilestone>& milestone,
                                                              int64_t milestoneStartTime) {
    std::shared_ptr<IMilestoneData> data = milestone ? milestone->milestoneData() : nullptr;
    // With no record or projection service there is nothing to calculate from, so the milestone
    // and those projected after it count as unreachable.
    if (!data || !_projectionService)
        return NEVER;
    std::shared_ptr<IMilestoneSavedData> saved = milestone->milestoneSavedData();
    // Asks just for what is still to be earned: a target of 100 with 40 saved leaves 60. Without a
    // saved record the full target is missing.
    const double missing = milestone->targetProgression() - (saved ? saved->progress() : 0);
    return _projectionService->GetTimeToTargetAmount(CurrencyAmount(data->currencyId(), missing), milestoneStartTime,
                                                     true);
}

} // namespace Ticwork

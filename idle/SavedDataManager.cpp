/*
 * Keeps one live record per saved id and drives the flushes that write the dirty ones. Load
 * resolves the services, opens the cache and subscribes to the timer, the event bus and the
 * engine; Cleanup undoes the subscriptions and closes the cache. The timer, pause, quit and
 * content clearing all end in Flush, which differs between them only in whether it waits for the
 * disk. GetSavedData works only between Load and Cleanup, since the engaged cache is what marks
 * the manager as loaded.
 */
#include "idle/SavedDataManager.h"

#include "idle/Exceptions.h"
#include "idle/SerializationEvents.h"

namespace Ticwork {

SavedDataManager::SavedDataManager(std::shared_ptr<IDependencyContainer> dependencyContainer)
    : _timerSubscription(std::make_shared<TimerSubscription>(SERIALIZATION_INTERVAL, true)),
      _dependencyContainer(dependencyContainer) {
    // Only logged here; Load is what throws when the container is missing or already destroyed.
    if (!dependencyContainer)
        TicworkLog::LogException(ArgumentNullException("SavedDataManager was given no dependency container."));
}

SavedDataManager::~SavedDataManager() {
    // The engine listener and the bus may outlive us: they must not call into a dead manager.
    RemoveEngineHandlers();
    if (_eventManager)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(ClearContentHandler());
    UnsubscribeOfflineEvents();
}

void SavedDataManager::UpdateProgression(float progression) {
    (void)progression;
}

void SavedDataManager::OnTimerEnded(int64_t count) {
    (void)count;
    // Returning early loses nothing: the dirty records stay with the serializer for a later flush.
    if (_periodicFlushPaused)
        return;
    // Once the pass has evaluated every timer: the flush then holds every
    // collection up to the time it stamps as the last active time, which the
    // auto-collecting generators' starts rely on.
    if (auto* clock = dynamic_cast<TimerService*>(_timerService.get())) {
        // The callback runs later, when the manager may already be destroyed, so it holds a weak
        // pointer and neither dangles nor prolongs the manager's life.
        std::weak_ptr<SavedDataManager> weak = weak_from_this();
        if (clock->CallAtPassEnd([weak] {
                std::shared_ptr<SavedDataManager> alive = weak.lock();
                // Checked again because Cleanup or a periodic pause may have come between the
                // timer's end and the end of the pass.
                if (alive && alive->_savedDataCollection && !alive->_periodicFlushPaused)
                    alive->SerializeSavedDataInBackground();
            }))
            return;
    }
    // Reached when the timer service is not a TimerService or did not accept the callback; the
    // flush then happens at once.
    SerializeSavedDataInBackground();
}

// Services come first, then the empty cache, then the subscriptions, and the callback last, so the
// callback can already ask for records.
void SavedDataManager::Load(LoadCallback callback) {
    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (!container)
        throw InvalidOperationException("SavedDataManager cannot load without its dependency container.");
    _eventManager = container->Resolve<IEventManager>();
    _timerService = container->Resolve<ITimerService>();
    _serializer = container->Resolve<ISerializer>();
    _engineEventListener = container->Resolve<IEngineEventListener>();
    _userSavedData = container->Resolve<IUserSavedData>();
    // Replaces any earlier cache with an empty one, so records handed out before a second Load are
    // no longer the cached ones.
    _savedDataCollection.emplace();

    if (_timerService) {
        // Yields null when no shared_ptr owns the manager. The other subscriptions are still made,
        // so pause and quit flush even then.
        if (std::shared_ptr<SavedDataManager> self = weak_from_this().lock())
            _timerService->Subscribe(self);
        else
            TicworkLog::LogException(InvalidOperationException(
                "SavedDataManager is not held by a shared pointer; saved records will not be flushed on a timer."));
    }
    if (_eventManager)
        _eventManager->Subscribe<ClearContentPlayerEvent>(ClearContentHandler());
    SubscribeContentEvents();
    SubscribeOfflineEvents();
    if (_engineEventListener) {
        _engineEventListener->AddOnPauseChanged(Engine::MakeDelegate(this, &SavedDataManager::OnPauseChanged));
        _engineEventListener->AddOnApplicationTerminated(
            Engine::MakeDelegate(this, &SavedDataManager::OnApplicationTerminated));
    }
    if (callback)
        callback(*this);
}

void SavedDataManager::RemoveEngineHandlers() {
    if (!_engineEventListener)
        return;
    _engineEventListener->RemoveOnPauseChanged(Engine::MakeDelegate(this, &SavedDataManager::OnPauseChanged));
    _engineEventListener->RemoveOnApplicationTerminated(
        Engine::MakeDelegate(this, &SavedDataManager::OnApplicationTerminated));
}

// The service pointers stay set, while dropping the cache makes GetSavedData refuse until the next
// Load. Callers that want the latest changes on disk must flush first.
void SavedDataManager::Cleanup() {
    if (_timerService)
        _timerService->Unsubscribe(this);
    if (_eventManager)
        _eventManager->Unsubscribe<ClearContentPlayerEvent>(ClearContentHandler());
    UnsubscribeContentEvents();
    UnsubscribeOfflineEvents();
    RemoveEngineHandlers();
    _savedDataCollection.reset();
}

void SavedDataManager::SubscribeOfflineEvents() {
    if (!_eventManager)
        return;
    _eventManager->Subscribe<OfflineProgressEvent>(Engine::MakeDelegate(this, &SavedDataManager::OnOfflineProgress));
    _eventManager->Subscribe<OfflineProgressEndEvent>(
        Engine::MakeDelegate(this, &SavedDataManager::OnOfflineProgressEnd));
}

void SavedDataManager::UnsubscribeOfflineEvents() {
    if (!_eventManager)
        return;
    _eventManager->Unsubscribe<OfflineProgressEvent>(Engine::MakeDelegate(this, &SavedDataManager::OnOfflineProgress));
    _eventManager->Unsubscribe<OfflineProgressEndEvent>(
        Engine::MakeDelegate(this, &SavedDataManager::OnOfflineProgressEnd));
}

void SavedDataManager::OnOfflineProgress(OfflineProgressEvent& event) {
    (void)event;
    // Stays in force until the end event arrives, so the two events have to come as a pair.
    if (_serializer)
        _serializer->SetDeletesWaitForFlush(true);
}

void SavedDataManager::OnOfflineProgressEnd(OfflineProgressEndEvent& event) {
    (void)event;
    if (_serializer)
        _serializer->SetDeletesWaitForFlush(false);
}

void SavedDataManager::OnContentInitialized(const std::shared_ptr<ILastActiveContent>& content) {
    _content = content;
}

void SavedDataManager::SubscribeContentEvents() {
    if (_eventManager)
        _eventManager->Subscribe<ContentInitializedEvent>(
            Engine::MakeDelegate(this, &SavedDataManager::OnContentInitializedEvent));
}

void SavedDataManager::UnsubscribeContentEvents() {
    if (_eventManager)
        _eventManager->Unsubscribe<ContentInitializedEvent>(
            Engine::MakeDelegate(this, &SavedDataManager::OnContentInitializedEvent));
}

void SavedDataManager::OnContentInitializedEvent(ContentInitializedEvent& event) {
    // An entity that is no ILastActiveContent is ignored and leaves the content remembered before
    // in place.
    if (auto content = std::dynamic_pointer_cast<ILastActiveContent>(event.entity()))
        OnContentInitialized(content);
}

// Built afresh for every call; subscribing and unsubscribing go through here so that both name the
// same object and method.
EventHandler<ClearContentPlayerEvent> SavedDataManager::ClearContentHandler() {
    return Engine::MakeDelegate(this, &SavedDataManager::OnClearContent);
}

void SavedDataManager::OnClearContent(ClearContentPlayerEvent& event) {
    (void)event;
    // Must run before the reset: Flush stamps the last active time through _content.
    SerializeSavedData();
    _content.reset();
}

void SavedDataManager::OnPauseChanged(bool paused) {
    if (paused)
        SerializeSavedData();
}

void SavedDataManager::OnApplicationTerminated() {
    SerializeSavedData();
}

// Sends a pooled event carrying the records that are dirty at this moment. Without a bus or a
// pooled event it does nothing. It uses _serializer unchecked, so callers must make sure it is
// set, as Flush does.
template <class T>
void SavedDataManager::DispatchSerializationEvent() {
    if (!_eventManager)
        return;
    std::shared_ptr<T> event = _eventManager->Get<T>();
    if (!event)
        return;
    event->SetSavedDatas(_serializer->dirtyData());
    _eventManager->Dispatch(event);
}

void SavedDataManager::SerializeSavedData() {
    Flush(true);
}

void SavedDataManager::SerializeSavedDataInBackground() {
    Flush(false);
}

// The order matters. Handlers of the pre event can still save records into this flush, and the
// stamp follows, so the content's record is written along with them. The list in the pre event is
// taken before the stamp. With wait false, the post event can go out while records are still being
// written.
void SavedDataManager::Flush(bool wait) {
    if (!_serializer) {
        TicworkLog::LogException(InvalidOperationException("Saved records cannot be flushed before SavedDataManager is loaded."));
        return;
    }
    DispatchSerializationEvent<PreSerializationEvent>();
    // Before a content is initialized, or after it is cleared, the flush writes the dirty records
    // without a stamp.
    if (_content) {
        std::shared_ptr<LogLastActiveTimePlayerEvent> stamp =
            _eventManager ? _eventManager->Get<LogLastActiveTimePlayerEvent>() : nullptr;
        if (stamp) {
            stamp->Initialize(_content);
            _eventManager->Dispatch(stamp);
        } else if (std::shared_ptr<ISavedData> record = _content->lastActiveSavedData()) {
            // Without the command's pool the last active time must still be kept.
            record->Save();
        }
    }
    if (wait)
        _serializer->SerializeDirty();
    else
        _serializer->SerializeDirtyInBackground();
    DispatchSerializationEvent<PostSerializationEvent>();
}

// Builds the key, looks in the cache, and only on a miss creates, loads and caches a record.
// Failures return null and are not cached, so a later call tries again.
std::shared_ptr<ISavedData> SavedDataManager::GetSavedData(const std::string& instanceId, bool isContentSpecific,
                                                           const std::shared_ptr<ISavedDataProvider>& data) {
    if (!_savedDataCollection) {
        TicworkLog::LogException(InvalidOperationException("Saved record <b>" + instanceId +
                                                           "</b> was asked for while SavedDataManager is not loaded."));
        return nullptr;
    }
    std::string savedId = instanceId;
    // With content id "c1", instance "gold" is kept under "c1_gold". With an empty content id the
    // key stays "gold", the same one a record that is not content-specific would use.
    if (isContentSpecific) {
        const std::string contentId = _userSavedData ? _userSavedData->contentId() : std::string();
        if (contentId.empty())
            TicworkLog::LogWarning("UserSavedData.contentId is null or empty. It has to be set first to be able to "
                                   "serialize content specific data properly.");
        else
            savedId = contentId + "_" + instanceId;
    }
    // A hit returns before data is looked at, so a cached record is found even when data is null.
    auto found = _savedDataCollection->find(savedId);
    if (found != _savedDataCollection->end())
        return found->second;

    std::shared_ptr<IDependencyContainer> container = _dependencyContainer.lock();
    if (!data || !container) {
        TicworkLog::LogException(ArgumentNullException("Saved record <b>" + savedId +
                                                       "</b> cannot be created without its data and container."));
        return nullptr;
    }
    std::shared_ptr<ISavedData> record = data->CreateSavedData(savedId, *container);
    if (!record) {
        TicworkLog::LogException(
            NullReferenceException("The data of saved record <b>" + savedId + "</b> created no record."));
        return nullptr;
    }
    // Loaded before it is cached or returned, so callers see the stored values, or the fresh
    // defaults when nothing was stored.
    record->Load();
    _savedDataCollection->emplace(savedId, record);
    return record;
}

} // namespace Ticwork

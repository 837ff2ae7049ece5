#pragma once
// Creates and caches the saved records (one object per saved id for the
// manager's life) and flushes the dirty ones: every 500 ms of the framework
// clock, when the application is paused (not on resume), when it quits and
// when the content is cleared. Every flush first stamps the current content's
// record, whose modification time is the player's last active time. The
// periodic flush hands the records to the serializer's writer and returns;
// the others return once everything is on disk.
//
// Content-specific records are keyed "<contentId>_<instanceId>", the content
// id being the user record's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "engine/core/TypeRegistry.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/IService.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/ILastActiveContent.h"
#include "idle/OfflineEvents.h"
#include "idle/ISavedDataProvider.h"
#include "idle/ITimerListener.h"
#include "idle/SavedData.h"
#include "idle/Serializer.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "idle/UserSavedData.h"

namespace Ticwork {

class ISavedDataManager : public IService {
public:
    virtual std::shared_ptr<ISerializer> serializer() const = 0;

    // The record of `instanceId` for this data, created and loaded on first
    // use. TData is a record interface that is an ISavedDataProvider and
    // answers isContentSpecific(); null when the cached record is not a TSaved.
    template <class TSaved, class TData>
    std::shared_ptr<TSaved> GetSavedData(const std::string& instanceId, const std::shared_ptr<TData>& data) {
        static_assert(std::is_convertible_v<TData*, ISavedDataProvider*>, "the data must create saved records");
        if (!data) {
            TicworkLog::LogException(
                ArgumentNullException("No data was given for the saved record <b>" + instanceId + "</b>."));
            return nullptr;
        }
        const bool isContentSpecific = data->isContentSpecific();
        return std::dynamic_pointer_cast<TSaved>(
            GetSavedData(instanceId, isContentSpecific, std::static_pointer_cast<ISavedDataProvider>(data)));
    }

    // The untyped form the typed one goes through; a subclass overriding it
    // adds `using ISavedDataManager::GetSavedData;`.
    virtual std::shared_ptr<ISavedData> GetSavedData(const std::string& instanceId, bool isContentSpecific,
                                                     const std::shared_ptr<ISavedDataProvider>& data) = 0;

    // While paused the periodic flush writes nothing; the records stay dirty for the next one. A
    // pause or quit of the app still flushes.
    virtual void SetPeriodicFlushPaused(bool paused) = 0;
};
ENGINE_INTERFACE(ISavedDataManager, IService);

class SavedDataManager : public ISavedDataManager,
                         public ITimerListener,
                         public std::enable_shared_from_this<SavedDataManager> {
public:
    static constexpr int64_t SERIALIZATION_INTERVAL = 500;

    // Held by std::shared_ptr: Load subscribes the manager itself to the timer.
    explicit SavedDataManager(std::shared_ptr<IDependencyContainer> dependencyContainer);
    ~SavedDataManager() override;
    SavedDataManager(const SavedDataManager&) = delete;
    SavedDataManager& operator=(const SavedDataManager&) = delete;

    std::shared_ptr<ISerializer> serializer() const override { return _serializer; }
    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return _timerSubscription; }
    void UpdateProgression(float progression) override;
    // One periodic flush, whatever the count.
    void OnTimerEnded(int64_t count) override;
    void SetPeriodicFlushPaused(bool paused) override { _periodicFlushPaused = paused; }
    bool periodicFlushPaused() const { return _periodicFlushPaused; }

    // Resolves the services, starts the flush timer and listens for pause and quit.
    void Load(LoadCallback callback) override;
    // Stops listening and drops the cache; does not flush.
    void Cleanup() override;

    // The content whose record each flush stamps, until it is cleared.
    virtual void OnContentInitialized(const std::shared_ptr<ILastActiveContent>& content);
    // Flushes (stamping the content a last time), then forgets the content.
    virtual void OnClearContent(ClearContentPlayerEvent& event);
    virtual void OnPauseChanged(bool paused);
    virtual void OnApplicationTerminated();
    // A flush that returns once every record is written and synced.
    virtual void SerializeSavedData();
    // The periodic flush: the records are written without waiting for them.
    virtual void SerializeSavedDataInBackground();

    using ISavedDataManager::GetSavedData;
    std::shared_ptr<ISavedData> GetSavedData(const std::string& instanceId, bool isContentSpecific,
                                             const std::shared_ptr<ISavedDataProvider>& data) override;

    const std::shared_ptr<ILastActiveContent>& content() const { return _content; }

protected:
    // The content-initialised notification; its handler remembers the
    // content (OnContentInitialized) when it keeps a last-active record.
    virtual void SubscribeContentEvents();
    virtual void UnsubscribeContentEvents();

    // Drops the cached record of a saved id (nothing when none is cached);
    // the stored text is the serializer's.
    void ForgetSavedData(const std::string& savedId) {
        if (_savedDataCollection)
            _savedDataCollection->erase(savedId);
    }

    std::shared_ptr<IDependencyContainer> dependencyContainer() const { return _dependencyContainer.lock(); }
    const std::shared_ptr<IEventManager>& eventManager() const { return _eventManager; }
    const std::shared_ptr<ITimerService>& timerService() const { return _timerService; }
    const std::shared_ptr<IUserSavedData>& userSavedData() const { return _userSavedData; }

private:
    EventHandler<ClearContentPlayerEvent> ClearContentHandler();
    void OnContentInitializedEvent(ContentInitializedEvent& event);
    // During an offline catch-up deletes wait for the next flush.
    void OnOfflineProgress(OfflineProgressEvent& event);
    void OnOfflineProgressEnd(OfflineProgressEndEvent& event);
    void SubscribeOfflineEvents();
    void UnsubscribeOfflineEvents();
    void RemoveEngineHandlers();
    void Flush(bool wait);
    bool _periodicFlushPaused = false;
    template <class T>
    void DispatchSerializationEvent();

    std::shared_ptr<TimerSubscription> _timerSubscription;
    // The container holds the manager: a strong reference would be a cycle.
    std::weak_ptr<IDependencyContainer> _dependencyContainer;
    std::optional<std::unordered_map<std::string, std::shared_ptr<ISavedData>>> _savedDataCollection;
    std::shared_ptr<ISerializer> _serializer;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    std::shared_ptr<IUserSavedData> _userSavedData;
    std::shared_ptr<ILastActiveContent> _content;
};
ENGINE_CLASS(SavedDataManager, ISavedDataManager, ITimerListener);

} // namespace Ticwork

/*
 * Wires a whole offline catch-up scenario into one object and turns what happens in it into text.
 * Constructing World sets the clock, builds and binds the services, subscribes the journal
 * handlers and loads the tracker; the test then adds timers, boosts and deals and calls
 * StartContent and FrameworkReady. The event handlers and ScriptedTimer both write through
 * World::Note, so a single vector shows content and order together. Timers hold a plain reference
 * to their world, and the world's handlers capture its address, so the world has to outlive the
 * callbacks and stays where it was built. The destructor takes things down from the tracker to the
 * runtime.
 */
#pragma once
// The offline catch-up's test world: the framework clock on the stepped
// runtime with the engine listener component, the bus with the catch-up's
// events pooled (and the boost and deal toggles), an optional saved-data
// manager whose flushes stamp the content, a stand-in content whose record's
// modification time is the last active time, and the tracker loaded last, as
// the framework context loads it. A journal records, in order, the two
// announcements, the ends (and, on request, the progress) of scripted timers
// and every boost and deal switched off, each with the clock as an offset
// from the system time the world started at.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/Boost.h"
#include "tests/support/framework/FrameworkEventPools.h"
#include "tests/support/framework/IdOnlyContent.h"
#include "economy/BoostData.h"
#include "economy/BoostEvents.h"
#include "economy/BoostSavedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/DependencyContainer.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/IContent.h"
#include "idle/ILastActiveContent.h"
#include "idle/OfflineActivityTracker.h"
#include "idle/OfflineEvents.h"
#include "idle/SavedData.h"
#include "idle/SavedDataManager.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/TimerSubscription.h"
#include "idle/UserSavedData.h"
#include "tests/progression/ProgressionTestSupport.h"
#include "store/promotions/PromoDeal.h"
#include "store/promotions/PromoDealEventPools.h"
#include "store/promotions/PromoDealEvents.h"

namespace OfflineTestSupport {

using namespace Ticwork;
using Ticwork::Cindervale::PromoDeal;
using Ticwork::Cindervale::PromoDealSavedData;
using ProgressionTestSupport::MemorySerializer;
using ProgressionTestSupport::RecordingLogger;

constexpr int64_t T0 = ProgressionTestSupport::T0;
// A second is 1000 units, so durations and timestamps count milliseconds: HOUR is 60 * 60 * 1000 =
// 3600000.
constexpr int64_t SECOND = 1000;
constexpr int64_t MINUTE = 60 * SECOND;
constexpr int64_t HOUR = 60 * MINUTE;

// The content's saved record; a test sets its modification time directly.
class ContentRecord : public BaseSavedData, public virtual IContentSavedData {
public:
    ContentRecord() = default;
    ContentRecord(std::string savedId, const IDependencyContainer& container)
        : BaseSavedData(std::move(savedId), container) {}

    // Writes the inherited stamp directly and does not call Save(), unlike the other setters here,
    // so the record keeps exactly the time the test chose until something else stamps it.
    void SetTimeModified(int64_t timestamp) { _timeModified = timestamp; }

    bool hasStarted() const override { return _hasStarted; }
    void SetHasStarted(bool hasStarted) override {
        // The field changes before Save(), so that the save already sees the new value; the other
        // setters and Reset keep the same order.
        _hasStarted = hasStarted;
        Save();
    }
    const std::string& currentStageId() const override { return _currentStageId; }
    void SetCurrentStageId(const std::string& currentStageId) override {
        _currentStageId = currentStageId;
        Save();
    }
    // Fixed at 0, and the setter below drops its argument. A value written there can't be read
    // back; the time that a test controls is the one given to SetTimeModified.
    int64_t lastActiveTimestamp() const override { return 0; }
    void SetLastActiveTimestamp(int64_t) override {}
    void Reset() override {
        // Reset leaves the record as not started, which differs from a newly built record, where
        // _hasStarted is true. The modification stamp isn't assigned here.
        _hasStarted = false;
        _currentStageId.clear();
        Save();
    }

private:
    // True from the start, so a test gets a content that has already been started without having
    // to call SetHasStarted, which would also save.
    bool _hasStarted = true;
    std::string _currentStageId;

    ENGINE_JSON_FIELDS(ContentRecord, BaseSavedData, _hasStarted, _currentStageId)
    TICWORK_SAVED_DATA(ContentRecord)
};
ENGINE_CLASS(ContentRecord, BaseSavedData, IContentSavedData);

// A content that is only its saved record.
class StandInContent : public IdOnlyContent, public ILastActiveContent {
public:
    explicit StandInContent(std::shared_ptr<ContentRecord> record) : IdOnlyContent("content"), record(std::move(record)) {}

    // Both getters hand out the same record, so a time set through record->SetTimeModified is also
    // seen by whoever reads lastActiveSavedData().
    std::shared_ptr<IContentSavedData> contentSavedData() const override { return record; }
    std::shared_ptr<ISavedData> lastActiveSavedData() const override { return record; }

    // Kept as the concrete type because tests need SetTimeModified, which ContentRecord declares
    // itself.
    std::shared_ptr<ContentRecord> record;
};
ENGINE_CLASS(StandInContent, IdOnlyContent, ILastActiveContent);

// ScriptedTimer refers to World and World creates ScriptedTimers. The forward declaration breaks
// that circle; the two timer methods that call into the world are defined below it, where the type
// is complete.
class World;

// A timer that writes "<name> e<count> @<clock>" (and, when asked,
// "<name> p<progress> @<clock>") into the world's journal.
class ScriptedTimer : public ITimerListener {
public:
    // Builds the subscription but does not register it: TimerService::Subscribe is called by
    // World::Timer, once a shared_ptr to the finished timer exists.
    ScriptedTimer(World& world, std::string name, int64_t duration, int64_t start, bool loop,
                  bool recordProgress = false)
        : name(std::move(name)),
          subscription(std::make_shared<TimerSubscription>(duration, start, loop)),
          _world(world),
          _recordProgress(recordProgress) {}

    std::shared_ptr<ITimerSubscription> timerSubscription() const override { return subscription; }
    void UpdateProgression(float progression) override;
    void OnTimerEnded(int64_t count) override;

    std::string name;
    std::shared_ptr<TimerSubscription> subscription;
    // Stays at -1 until the first UpdateProgression. It is updated even when recordProgress is
    // off, so a test can check the progress without filling the journal.
    float lastProgress = -1;

private:
    World& _world;
    bool _recordProgress;
};
ENGINE_CLASS(ScriptedTimer, ITimerListener);

class World {
public:
    // The system clock reads `systemStart`; the content record was last
    // flushed at `lastActive` (0: never).
    World(int64_t systemStart, int64_t lastActive, bool withSavedDataManager = false) : _systemStart(systemStart) {
        // The clock is set before any service exists, so whatever reads the time while it is being
        // built already starts from systemStart.
        Engine::Runtime::Instance().UseSteppedClock(systemStart);
        TicworkLog::RegisterLogger(log);
        _engineLogListener = Engine::Log::AddListener([this](const std::string& text, const std::string&,
                                                             Engine::LogLevel level) {
            // rfind with position 0 can only match at the start, which makes it a prefix test:
            // "Time offline: 5" is kept, "x Time offline: 5" is not. Other levels are ignored.
            if (level == Engine::LogLevel::Warning && text.rfind("Time offline: ", 0) == 0)
                engineWarnings.push_back(text);
        });

        Engine::GameObject* host = Engine::GameObject::Create("Ticwork");
        _listener = Engine::Ref<EngineEventListener>(host->AddComponent<EngineEventListener>());
        // This one object goes to the timer service and the tracker and is asked for its handler
        // count in the progress handler, so all of them work on the same set of frame updates.
        engineEvents = _listener.Get()->events();
        timerService = std::make_shared<TimerService>(engineEvents);

        // These bindings come before the content record and the SavedDataManager, which are both
        // constructed from the container.
        container->Bind<IEventManager>(events);
        container->Bind<IEngineEventListener>(engineEvents);
        container->Bind<ITimerService>(timerService);
        container->Bind<ISerializer>(serializer);
        userSavedData = std::make_shared<UserSavedData>("user_saved_data", serializer, timerService);
        container->Bind<IUserSavedData>(userSavedData);

        pools->AddEventToPool<ContentInitializedEvent>();
        pools->AddEventToPool<TicworkInitializedEvent>();
        pools->AddEventToPool<OfflineProgressEvent>();
        pools->AddEventToPool<OfflineProgressEndEvent>();
        // The factory is stored in the pool, so it captures the timer service weakly; a shared_ptr
        // here would let the pool keep the service alive. The lock happens each time an event is
        // made.
        std::weak_ptr<ITimerService> clock = timerService;
        pools->AddEventToPool<ToggleTimedBoostPlayerEvent>(
            [clock] { return std::make_shared<ToggleTimedBoostPlayerEvent>(clock.lock()); });
        Ticwork::Cindervale::PromoDealEventPools::AddEventsToPools(*pools);

        // Subscribed before the tracker is created, so no announcement can go out unrecorded. With
        // 60000 offline, listeners a and the saved-data manager, and the clock at 5000, the line
        // is "progress 60000 [a,flush] @5000".
        events->Subscribe<OfflineProgressEvent>([this](OfflineProgressEvent& event) {
            Note("progress " + std::to_string(event.timeOffline()) + " " + Names(event.timerListeners()));
            // One count is added per progress event, so entry n belongs to the nth "progress" line
            // of the journal.
            updateHandlersDuringProgress.push_back(engineEvents->UpdateHandlerCount());
        });
        events->Subscribe<OfflineProgressEndEvent>([this](OfflineProgressEndEvent& event) {
            // The extra word appears only for a return from pause: "end 60000 fromPause [a] @0"
            // against "end 60000 [a] @0".
            Note("end " + std::to_string(event.timeOffline()) + (event.fromPause() ? " fromPause " : " ") +
                 Names(event.timerListeners()));
        });
        events->Subscribe<ToggleTimedBoostPlayerEvent>([this](ToggleTimedBoostPlayerEvent& event) {
            Note(std::string("boost ") + (event.active() ? "on " : "off ") + event.timedBoost()->instanceId());
        });
        events->Subscribe<Ticwork::Cindervale::TogglePromoDealPlayerEvent>([this](Ticwork::Cindervale::TogglePromoDealPlayerEvent& event) {
            Note(std::string("deal ") + (event.active() ? "on " : "off ") + event.promoDeal()->instanceId());
        });

        content = std::make_shared<StandInContent>(std::make_shared<ContentRecord>("content", *container));
        // Replaces whatever stamp the construction left, and does so before the tracker is loaded.
        content->record->SetTimeModified(lastActive);

        // Without the flag savedDataManager stays null, which the destructor checks. With it, the
        // manager can show up among an event's timer listeners, where Names writes it as "flush".
        if (withSavedDataManager) {
            savedDataManager = std::make_shared<SavedDataManager>(container);
            savedDataManager->Load({});
        }
        tracker = std::make_shared<OfflineActivityTracker>(events, timerService, engineEvents);
        tracker->Load({});
    }

    ~World() {
        // The tracker and the manager are cleaned up while the timer service and the engine events
        // they were given still exist; the timer service follows, then the host object, and the
        // runtime goes last.
        tracker->Cleanup();
        if (savedDataManager)
            savedDataManager->Cleanup();
        timerService->Cleanup();
        // The Ref answers null once the component is gone, so a host that was already destroyed is
        // not destroyed a second time.
        if (EngineEventListener* alive = _listener.Get())
            Engine::Object::DestroyImmediate(alive->gameObject());
        // The listener's lambda captures this world and appends to engineWarnings, so it must be
        // gone before the members are destroyed.
        Engine::Log::RemoveListener(_engineLogListener);
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
    }
    // A copy would share the services while the handlers still pointed at the first world, and
    // both destructors would clean up the same objects.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The content finished its initialisation.
    void StartContent() {
        // The content travels in the event; the tracker was constructed without it.
        auto event = events->Get<ContentInitializedEvent>();
        event->SetContent(content);
        events->Dispatch(event);
    }
    // The framework is initialised, then the clock begins its frame updates.
    void FrameworkReady() {
        events->Dispatch(events->Get<TicworkInitializedEvent>());
        timerService->BeginUpdates();
    }

    // The clock as an offset from the system time the world started at.
    int64_t Clock() const { return timerService->timestamp() - _systemStart; }
    // The clock is read when the line is written. With the timestamp at systemStart + 90000 the
    // line ends in " @90000", whatever the start time was.
    void Note(const std::string& line) { journal.push_back(line + " @" + std::to_string(Clock())); }

    std::shared_ptr<ScriptedTimer> Timer(std::string name, int64_t duration, int64_t start, bool loop,
                                         bool recordProgress = false) {
        auto timer = std::make_shared<ScriptedTimer>(*this, std::move(name), duration, start, loop, recordProgress);
        timerService->Subscribe(timer);
        return timer;
    }

    // A real timed boost whose saved end is `end`, initialised (subscribed) now.
    std::shared_ptr<TimedBoost> Boost(const std::string& id, int64_t end, int64_t duration = HOUR,
                                      int64_t maxDuration = 5 * HOUR) {
        // The modifier list is empty, so the boost carries an end time and durations but no
        // modifier data.
        auto data = std::make_shared<TimedBoostData>(id, std::vector<std::shared_ptr<ModifierData>>{}, true, duration,
                                                     maxDuration);
        auto saved = std::make_shared<TimedBoostSavedData>("boost_" + id, *container);
        // The end is set before Initialize(), so the boost finds it in its saved data when it
        // subscribes. Deal keeps the same order.
        saved->SetEndTime(end);
        auto boost = std::make_shared<TimedBoost>(id, data, saved, events, timerService);
        boost->Initialize();
        return boost;
    }

    // A deal whose saved end is `end`, initialised (subscribed) now.
    std::shared_ptr<PromoDeal> Deal(const std::string& id, int64_t end) {
        // The prefix differs from the one in Boost, so a deal and a boost with the same id have
        // separate saved ids.
        auto saved = std::make_shared<PromoDealSavedData>("deal_" + id, *container);
        saved->SetEndTime(end);
        auto deal = std::make_shared<PromoDeal>(id, nullptr, saved, events, timerService);
        deal->Initialize();
        return deal;
    }

    // Gives the listeners in their order, for example "[a,flush,?]", or "[]" for an empty list.
    // The casts tell the kinds apart; a listener of another type, or a null one, becomes "?".
    static std::string Names(const std::vector<std::shared_ptr<ITimerListener>>& listeners) {
        std::string text = "[";
        for (const auto& listener : listeners) {
            if (text.size() > 1)
                text += ",";
            if (auto timer = std::dynamic_pointer_cast<ScriptedTimer>(listener))
                text += timer->name;
            else if (auto boost = std::dynamic_pointer_cast<TimedBoost>(listener))
                text += boost->instanceId();
            else if (auto deal = std::dynamic_pointer_cast<PromoDeal>(listener))
                text += deal->instanceId();
            else if (std::dynamic_pointer_cast<SavedDataManager>(listener))
                text += "flush";
            else
                text += "?";
        }
        return text + "]";
    }

    // Members with an initialiser here exist before the constructor body runs. Declaration order
    // counts: events is built from pools and must stay below it.
    std::shared_ptr<RecordingLogger> log = std::make_shared<RecordingLogger>();
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    std::shared_ptr<EventPools> pools = std::make_shared<EventPools>();
    std::shared_ptr<EventManager> events = std::make_shared<EventManager>(pools);
    std::shared_ptr<EngineEvents> engineEvents;
    std::shared_ptr<TimerService> timerService;
    std::shared_ptr<MemorySerializer> serializer = std::make_shared<MemorySerializer>();
    std::shared_ptr<UserSavedData> userSavedData;
    std::shared_ptr<SavedDataManager> savedDataManager;
    std::shared_ptr<StandInContent> content;
    std::shared_ptr<OfflineActivityTracker> tracker;

    std::vector<std::string> journal;
    std::vector<std::string> engineWarnings;
    // The engine's frame-update handlers counted inside each OfflineProgressEvent.
    std::vector<size_t> updateHandlersDuringProgress;

private:
    int64_t _systemStart;
    int _engineLogListener = 0;
    Engine::Ref<EngineEventListener> _listener;
};

// The stream prints floats in short form, so a progress of 0.5 on timer a is written as "a p0.5",
// where std::to_string would give 0.500000.
inline void ScriptedTimer::UpdateProgression(float progression) {
    lastProgress = progression;
    if (_recordProgress) {
        std::ostringstream text;
        text << name << " p" << progression;
        _world.Note(text.str());
    }
}

inline void ScriptedTimer::OnTimerEnded(int64_t count) {
    _world.Note(name + " e" + std::to_string(count));
}

} // namespace OfflineTestSupport

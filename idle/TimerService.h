#pragma once
// The framework clock and its timers. The clock (`now`) advances to the system
// time once per frame after BeginUpdates, stops while the application is
// paused, and can be set explicitly (the offline catch-up replays time away
// that way). A frame never moves it back: set ahead of the system time, it
// runs on from there by the system time that passes. Every advance evaluates every subscribed timer: progress while it
// runs, an end once, or for a looping timer one end per pass with the number of
// whole periods that passed.
//
// The clock is held as int64 milliseconds. A pass evaluates a snapshot of the
// listeners: one subscribed during the pass waits for the next (Subscribe
// evaluates it once itself); one unsubscribed during the pass is skipped. A
// listener whose end callback subscribes it again stays subscribed. Listeners
// are held strongly while subscribed, so one may be unsubscribed (and dropped
// by its owner) from another's callback without dangling. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TypeRegistry.h"
#include "idle/EngineEventListener.h"
#include "idle/IService.h"
#include "idle/ITimerListener.h"

namespace Ticwork {

class ITimerService : public IService {
public:
    // The same value as timestamp().
    virtual int64_t timestampInMilliseconds() const = 0;
    // A new array of the subscribed listeners, in subscription order.
    virtual std::vector<std::shared_ptr<ITimerListener>> timerListeners() const = 0;
    virtual Engine::DateTime now() const = 0;
    // now() in milliseconds since 1970-01-01 UTC.
    virtual int64_t timestamp() const = 0;
    // Starts an unstarted subscription at now and evaluates it once; true when
    // the listener is subscribed afterwards (a one-shot timer that already
    // ended has had its end callback and is not).
    virtual bool Subscribe(const std::shared_ptr<ITimerListener>& listener) = 0;
    // True when it was subscribed.
    virtual bool Unsubscribe(const ITimerListener* listener) = 0;
    virtual bool IsSubscribed(const ITimerListener* listener) const = 0;
    // Starts driving the clock from the frame updates.
    virtual void BeginUpdates() = 0;
};
ENGINE_INTERFACE(ITimerService, IService);

class TimerService : public ITimerService {
public:
    static Engine::DateTime EPOCH() { return Engine::DateTime::UnixEpoch(); }

    // The clock starts at the current UTC time of the engine clock.
    explicit TimerService(std::shared_ptr<IEngineEventListener> engineEventListener);
    ~TimerService() override;
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    int64_t timestampInMilliseconds() const override;
    virtual int64_t systemTimestamp() const;
    // Kept for the offline catch-up; nothing else reads it.
    virtual int64_t lastSaveTimestamp() const;
    // The device's UTC time (the engine clock); the game reads its trusted clock.
    virtual Engine::DateTime systemTime() const;
    int64_t timestamp() const override;
    Engine::DateTime now() const override;
    std::vector<std::shared_ptr<ITimerListener>> timerListeners() const override;

    void Load(LoadCallback callback) override;
    // Stops the frame updates and forgets every listener.
    void Cleanup() override;

    bool Subscribe(const std::shared_ptr<ITimerListener>& listener) override;
    bool Unsubscribe(const ITimerListener* listener) override;
    bool IsSubscribed(const ITimerListener* listener) const override;

    // The frame times are not used: timers follow the system clock, and never
    // go back with it (ahead of it, the clock advances by the system time
    // elapsed since it was last moved).
    virtual void OnUpdate(float deltaTime, float unscaledDeltaTime);
    // Pausing stops the frame updates, resuming restarts them.
    virtual void OnPauseChanged(bool paused);
    // Moves the clock (backwards too) and evaluates every timer at once.
    virtual void SetTime(int64_t timestamp);
    virtual void SetLastSaveTime(int64_t timestamp);
    // Ends a subscribed timer now (count 1); a looping one restarts at now.
    virtual void CompleteSubscription(const std::shared_ptr<ITimerListener>& listener);
    virtual void EvaluateListeners();
    // Progress or end of one timer at the current clock; true when it ended.
    virtual bool EvaluateSubscriber(const std::shared_ptr<ITimerListener>& listener);
    // During a pass over the timers: `callback` runs once the outermost pass
    // has evaluated every timer (a throwing pass leaves it to the next pass's
    // end), and the answer is true. Outside a pass: false, nothing is kept.
    bool CallAtPassEnd(std::function<void()> callback);
    void BeginUpdates() override;

protected:
    // For subclasses whose systemTime() differs: start the clock from it.
    void SetNowFromSystemTime();
    const std::shared_ptr<IEngineEventListener>& engineEventListener() const { return _engineEventListener; }

private:
    OnUpdateHandler UpdateHandler();
    PauseChangedHandler PauseHandler();
    void RemoveEngineHandlers();
    // One evaluation of every subscribed timer, without the pass-end callbacks.
    void EvaluatePass();
    // Adds the listener or, when present, marks it subscribed anew.
    void Add(const std::shared_ptr<ITimerListener>& listener);
    // The serial of the listener's latest subscription; 0 when not subscribed.
    uint64_t SerialOf(const ITimerListener* listener) const;
    // Marks the listener's slot removed (kept until no pass can still reach it).
    void Remove(size_t index);
    // Drops the removed slots once no pass is running.
    void Compact();

    // A slot of the subscription-ordered list. Unsubscribing only marks its
    // slot, so it costs the same however many timers there are. A slot
    // removed during a pass keeps its listener until the pass is over: the
    // pass still holds what it saw at its start, as a copy of the list would.
    struct Slot {
        std::shared_ptr<ITimerListener> listener;
        // The serial of its latest subscription; 0 once removed.
        uint64_t serial = 0;
        // The serial taken when it was removed; 0 while subscribed.
        uint64_t removedAt = 0;
    };

    int64_t _now = 0;
    // The system time when the clock was last moved (a frame or SetTime).
    int64_t _systemAtLastMove = 0;
    std::vector<Slot> _listeners;
    // Where each subscribed listener's slot is.
    std::unordered_map<const ITimerListener*, size_t> _subscribed;
    size_t _removedSlots = 0;
    uint64_t _lastSerial = 0;
    int _evaluationDepth = 0;
    std::vector<std::function<void()>> _atPassEnd;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    int64_t _lastSaveTimestamp = 0;
};
ENGINE_CLASS(TimerService, ITimerService);

} // namespace Ticwork

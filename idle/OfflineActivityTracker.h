#pragma once
// The offline catch-up. The framework does not simulate the time the game was
// closed or in the background step by step; it moves its clock.
//
//   content start        the clock goes back to the player's last active time
//                        (the content record's modification time, stamped by
//                        every saved-data flush), so the entities restore their
//                        timers against that moment
//   framework ready,     the time away is measured and announced
//   and every resume     (OfflineProgressEvent), the timed boosts and then the
//                        promotional deals whose timers expired meanwhile are
//                        switched off in the order they ended, each with the
//                        clock 1 ms before its own end, the clock moves to the
//                        present (every timer catches up at once) and the end
//                        of the catch-up is announced (OfflineProgressEndEvent)
//
// A content that has never been flushed has no last active time: the clock
// starts at the present and nothing is evaluated, also on later resumes.
//
// The clock is never moved back behind where it stood when an evaluation
// began, where the timers of the producers, boosts and the periodic flush have
// been brought: a system clock that lies before the last save is reported as a
// negative time away, but it would otherwise leave every timer waiting (the
// periodic flush included) until the system time passed the last save again.
//
// The tracker is loaded last by the framework context and needs the concrete
// timer service; given none, it does nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/EngineEventListener.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IService.h"
#include "idle/ITimerListener.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TimerService.h"

namespace Ticwork {

class OfflineActivityTracker : public IService {
public:
    OfflineActivityTracker(std::shared_ptr<IEventManager> eventManager,
                           std::shared_ptr<TimerService> timerService,
                           std::shared_ptr<IEngineEventListener> engineEventListener);
    ~OfflineActivityTracker() override;
    OfflineActivityTracker(const OfflineActivityTracker&) = delete;
    OfflineActivityTracker& operator=(const OfflineActivityTracker&) = delete;

    // Listens for the content start, the framework's readiness and pause
    // changes. The callback is not called.
    void Load(LoadCallback callback) override;
    // Stops listening.
    void Cleanup() override;

    // Remembers the content and sets the clock to its last active time (to
    // the present when it has none).
    virtual void OnContentInitialized(ContentInitializedEvent& event);
    // Evaluates the time away since the last save (fromPause false).
    virtual void OnTicworkInitialized(TicworkInitializedEvent& event);
    // On resume: the last save is the flush made at the pause; evaluates the
    // time away (fromPause true). A pause does nothing here.
    virtual void OnPauseChanged(bool paused);
    // A content is remembered and its record has been flushed at least once:
    // its modification time is set and is not the stamp its own start made.
    virtual bool HasActivityTimestamp() const;
    virtual void EvaluateOfflineActivity(bool fromPause);
    // The subscribed timers whose end lies at or before `endTimestamp`, in the
    // timer service's order.
    virtual std::vector<std::shared_ptr<ITimerListener>> GetExpiredListeners(int64_t endTimestamp) const;
    // Switches off the expired timed boosts, then the expired promotional
    // deals, each in end order with the clock 1 ms before its end.
    virtual void EvaluateOfflineItems(const std::vector<std::shared_ptr<ITimerListener>>& listeners);

    const std::shared_ptr<IContent>& content() const { return _content; }

private:
    // The content record's modification time; 0 without one.
    int64_t ActivityTimestamp() const;
    // Moves the clock to `endTime` - 1 for an item that ended by `systemTimestamp`,
    // never behind `heldAt`; false (the clock stays) for one that no longer
    // ended by then or has no end.
    bool MoveClockBeforeEnd(int64_t endTime, int64_t systemTimestamp, int64_t heldAt);
    void Unsubscribe();

    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<TimerService> _timerService;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    std::shared_ptr<IContent> _content;
    // The content record's stamp when it was made by the content's own start
    // (first start, or after a session never flushed); 0 otherwise.
    int64_t _startStamp = 0;
    // Whether the content had a last active time when it started.
    bool _activeBeforeStart = false;
    bool _loaded = false;
};
ENGINE_CLASS(OfflineActivityTracker, IService);

} // namespace Ticwork

#include "idle/OfflineActivityTracker.h"

#include <algorithm>
#include <string>

#include "economy/Boost.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "idle/Exceptions.h"
#include "idle/IOfflineTimedItem.h"
#include "idle/OfflineEvents.h"
#include "idle/TicworkLog.h"
#include "kernel/DateTimeUtility.h"

namespace Ticwork {

namespace {

template <class T>
struct Timed {
    std::shared_ptr<T> item;
    int64_t endTime;
};

// The listeners that are T (or derived), with their saved end, sorted by it.
template <class T, class EndOf>
std::vector<Timed<T>> SortedByEnd(const std::vector<std::shared_ptr<ITimerListener>>& listeners, EndOf endOf) {
    std::vector<Timed<T>> items;
    for (const std::shared_ptr<ITimerListener>& listener : listeners)
        if (std::shared_ptr<T> item = std::dynamic_pointer_cast<T>(listener))
            items.push_back({item, endOf(*item)});
    std::stable_sort(items.begin(), items.end(),
                     [](const Timed<T>& a, const Timed<T>& b) { return a.endTime < b.endTime; });
    return items;
}

int64_t BoostEnd(const TimedBoost& boost) {
    const std::shared_ptr<TimedBoostSavedData>& saved = boost.timedBoostSavedData();
    return saved ? saved->timeCompleted() : 0;
}

int64_t ItemEnd(const IOfflineTimedItem& item) {
    return item.OfflineEndTime();
}

int64_t Difference(int64_t a, int64_t b) {
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        return b < 0 ? INT64_MAX : INT64_MIN;
    return result;
}

} // namespace

OfflineActivityTracker::OfflineActivityTracker(std::shared_ptr<IEventManager> eventManager,
                                               std::shared_ptr<TimerService> timerService,
                                               std::shared_ptr<IEngineEventListener> engineEventListener)
    : _eventManager(std::move(eventManager)),
      _timerService(std::move(timerService)),
      _engineEventListener(std::move(engineEventListener)) {
    if (!_timerService)
        TicworkLog::LogException(ArgumentNullException(
            "OfflineActivityTracker was given no TimerService; the time away will not be caught up."));
    else if (!_eventManager)
        TicworkLog::LogException(ArgumentNullException(
            "OfflineActivityTracker was given no event manager; the time away will not be caught up."));
}

OfflineActivityTracker::~OfflineActivityTracker() {
    // The bus and the engine listener may outlive us: they must not call into a dead tracker.
    Unsubscribe();
}

void OfflineActivityTracker::Load(LoadCallback callback) {
    (void)callback;
    if (!_timerService || !_eventManager || _loaded)
        return;
    _loaded = true;
    _eventManager->Subscribe<ContentInitializedEvent>(
        Engine::MakeDelegate(this, &OfflineActivityTracker::OnContentInitialized));
    _eventManager->Subscribe<TicworkInitializedEvent>(
        Engine::MakeDelegate(this, &OfflineActivityTracker::OnTicworkInitialized));
    // Added here, before the timer service adds its own when its updates
    // begin: on resume the last save is set and evaluated first.
    if (_engineEventListener)
        _engineEventListener->AddOnPauseChanged(Engine::MakeDelegate(this, &OfflineActivityTracker::OnPauseChanged));
}

void OfflineActivityTracker::Cleanup() {
    Unsubscribe();
}

void OfflineActivityTracker::Unsubscribe() {
    if (!_loaded)
        return;
    _loaded = false;
    if (_engineEventListener)
        _engineEventListener->RemoveOnPauseChanged(
            Engine::MakeDelegate(this, &OfflineActivityTracker::OnPauseChanged));
    if (_eventManager) {
        _eventManager->Unsubscribe<ContentInitializedEvent>(
            Engine::MakeDelegate(this, &OfflineActivityTracker::OnContentInitialized));
        _eventManager->Unsubscribe<TicworkInitializedEvent>(
            Engine::MakeDelegate(this, &OfflineActivityTracker::OnTicworkInitialized));
    }
}

int64_t OfflineActivityTracker::ActivityTimestamp() const {
    if (!_content)
        return 0;
    std::shared_ptr<IContentSavedData> saved = _content->contentSavedData();
    return saved ? saved->timeModified() : 0;
}

bool OfflineActivityTracker::HasActivityTimestamp() const {
    const int64_t timestamp = ActivityTimestamp();
    return timestamp != 0 && timestamp != _startStamp;
}

void OfflineActivityTracker::OnContentInitialized(ContentInitializedEvent& event) {
    _content = event.content();
    _startStamp = 0;
    _activeBeforeStart = false;
    if (!_timerService)
        return;
    // A content starting for the first time (or again after a session that
    // was never flushed) saves its record during its own start, stamped with
    // the clock as it stands now: that is no time away, and no welcome back.
    const int64_t stamped = ActivityTimestamp();
    if (stamped != 0 && stamped == _timerService->timestamp())
        _startStamp = stamped;
    _activeBeforeStart = HasActivityTimestamp();
    if (_activeBeforeStart) {
        const int64_t lastActive = ActivityTimestamp();
        _timerService->SetLastSaveTime(lastActive);
        _timerService->SetTime(lastActive);
    } else {
        _timerService->SetTime(_timerService->systemTimestamp());
    }
}

void OfflineActivityTracker::OnTicworkInitialized(TicworkInitializedEvent& event) {
    (void)event;
    // A stamp the start made after the content began (its stage's records, say) is no time
    // away either: without a last active time from before the start there is nothing to replay.
    if (_activeBeforeStart && HasActivityTimestamp())
        EvaluateOfflineActivity(false);
}

void OfflineActivityTracker::OnPauseChanged(bool paused) {
    if (paused || !_timerService || !HasActivityTimestamp())
        return;
    _timerService->SetLastSaveTime(ActivityTimestamp());
    EvaluateOfflineActivity(true);
}

std::vector<std::shared_ptr<ITimerListener>> OfflineActivityTracker::GetExpiredListeners(int64_t endTimestamp) const {
    std::vector<std::shared_ptr<ITimerListener>> expired;
    if (!_timerService)
        return expired;
    for (const std::shared_ptr<ITimerListener>& listener : _timerService->timerListeners()) {
        std::shared_ptr<ITimerSubscription> subscription = listener ? listener->timerSubscription() : nullptr;
        if (subscription && subscription->endTimestamp() <= endTimestamp)
            expired.push_back(listener);
    }
    return expired;
}

void OfflineActivityTracker::EvaluateOfflineActivity(bool fromPause) {
    if (!_timerService || !_eventManager || !HasActivityTimestamp())
        return;
    // Where the timers have been brought; the catch-up never leaves the clock behind it.
    const int64_t heldAt = _timerService->timestamp();
    const int64_t systemTimestamp = _timerService->systemTimestamp();
    const int64_t timeOffline = Difference(systemTimestamp, _timerService->lastSaveTimestamp());
    const std::vector<std::shared_ptr<ITimerListener>> expiredListeners = GetExpiredListeners(systemTimestamp);

    if (std::shared_ptr<OfflineProgressEvent> progress = _eventManager->Get<OfflineProgressEvent>()) {
        progress->Initialize(expiredListeners, timeOffline);
        _eventManager->Dispatch(progress);
    } else {
        TicworkLog::LogException(InvalidOperationException(
            "The bus has no pool of <b>OfflineProgressEvent</b>; the time away is not announced."));
    }
    Engine::Log::Warning("Time offline: " + Brasswick::Core::DateTimeUtility::GetTwoValueTime(
                                                Engine::TimeSpan::FromMilliseconds(timeOffline)));

    EvaluateOfflineItems(expiredListeners);

    _timerService->SetTime(std::max({_timerService->systemTimestamp(), heldAt}));

    if (std::shared_ptr<OfflineProgressEndEvent> end = _eventManager->Get<OfflineProgressEndEvent>()) {
        end->Initialize(expiredListeners, timeOffline, fromPause);
        _eventManager->Dispatch(end);
    } else {
        TicworkLog::LogException(InvalidOperationException(
            "The bus has no pool of <b>OfflineProgressEndEvent</b>; the end of the catch-up is not announced."));
    }
}

bool OfflineActivityTracker::MoveClockBeforeEnd(int64_t endTime, int64_t systemTimestamp, int64_t heldAt) {
    // No end (switched off meanwhile) or an end moved past the present (extended
    // meanwhile): the item's own timer handles it, and switching it off here
    // would lose the time it still has.
    if (endTime <= 0 || endTime > systemTimestamp)
        return false;
    _timerService->SetTime(std::max(endTime - 1, heldAt));
    return true;
}

void OfflineActivityTracker::EvaluateOfflineItems(const std::vector<std::shared_ptr<ITimerListener>>& listeners) {
    if (!_timerService)
        return;
    const int64_t heldAt = _timerService->timestamp();
    const int64_t systemTimestamp = _timerService->systemTimestamp();

    // Each end is read again when its turn comes: an earlier switch may have changed it.
    for (const Timed<TimedBoost>& boost : SortedByEnd<TimedBoost>(listeners, BoostEnd))
        if (MoveClockBeforeEnd(BoostEnd(*boost.item), systemTimestamp, heldAt))
            boost.item->Deactivate();

    for (const Timed<IOfflineTimedItem>& item : SortedByEnd<IOfflineTimedItem>(listeners, ItemEnd))
        if (MoveClockBeforeEnd(ItemEnd(*item.item), systemTimestamp, heldAt))
            item.item->Deactivate();
}

} // namespace Ticwork

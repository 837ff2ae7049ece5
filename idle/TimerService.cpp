#include "idle/TimerService.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <typeinfo>

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "idle/TimerUtil.h"

namespace Ticwork {

namespace {

// Timestamps restored from saved data may be anything; the arithmetic on them
// saturates rather than overflowing.
int64_t Saturate(bool overflowed, int64_t result, bool positive) {
    if (!overflowed)
        return result;
    return positive ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t SatSub(int64_t a, int64_t b) {
    int64_t r = 0;
    bool overflowed = __builtin_sub_overflow(a, b, &r);
    return Saturate(overflowed, r, b < 0);
}

int64_t SatAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    bool overflowed = __builtin_add_overflow(a, b, &r);
    return Saturate(overflowed, r, b > 0);
}

int64_t SatMul(int64_t a, int64_t b) {
    int64_t r = 0;
    bool overflowed = __builtin_mul_overflow(a, b, &r);
    return Saturate(overflowed, r, (a < 0) == (b < 0));
}

std::string ClassNameOf(const ITimerListener& listener) {
    const std::type_info& type = typeid(listener);
    if (Engine::TypeId declared = Engine::Types::FindByRtti(type))
        return std::string(declared.Name());
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

void LogNullSubscription(const ITimerListener& listener) {
    TicworkLog::LogException(
        NullReferenceException("ITimerLister [" + ClassNameOf(listener) + "] contains a null timerSubscription."));
}

} // namespace

TimerService::TimerService(std::shared_ptr<IEngineEventListener> engineEventListener)
    : _now(Engine::DateTime::UtcNow().ToUnixMs()),
      _systemAtLastMove(_now),
      _engineEventListener(std::move(engineEventListener)) {
    if (!_engineEventListener)
        TicworkLog::LogException(ArgumentNullException("TimerService was given no engine event listener; its clock "
                                                       "will only move through SetTime."));
}

TimerService::~TimerService() {
    // The engine listener may outlive us: it must not call into a dead service.
    RemoveEngineHandlers();
}

void TimerService::SetNowFromSystemTime() {
    _now = TimerUtil::ToTimestamp(systemTime());
    _systemAtLastMove = _now;
}

int64_t TimerService::timestampInMilliseconds() const {
    return timestamp();
}

int64_t TimerService::systemTimestamp() const {
    return TimerUtil::ToTimestamp(systemTime());
}

int64_t TimerService::lastSaveTimestamp() const {
    return _lastSaveTimestamp;
}

Engine::DateTime TimerService::systemTime() const {
    return Engine::DateTime::UtcNow();
}

int64_t TimerService::timestamp() const {
    return _now;
}

Engine::DateTime TimerService::now() const {
    return TimerUtil::ToDateTime(_now);
}

std::vector<std::shared_ptr<ITimerListener>> TimerService::timerListeners() const {
    std::vector<std::shared_ptr<ITimerListener>> listeners;
    listeners.reserve(_subscribed.size());
    for (const Slot& slot : _listeners)
        if (slot.removedAt == 0)
            listeners.push_back(slot.listener);
    return listeners;
}

void TimerService::Load(LoadCallback callback) {
    if (callback)
        callback(*this);
}

void TimerService::Cleanup() {
    RemoveEngineHandlers();
    if (_evaluationDepth > 0) {
        // A running pass still walks the list: it sees every slot removed.
        for (size_t i = 0; i < _listeners.size(); ++i)
            if (_listeners[i].removedAt == 0)
                Remove(i);
        _subscribed.clear();
        return;
    }
    std::vector<Slot> dropped;
    dropped.swap(_listeners);
    _subscribed.clear();
    _removedSlots = 0;
}

OnUpdateHandler TimerService::UpdateHandler() {
    return Engine::MakeDelegate(this, &TimerService::OnUpdate);
}

PauseChangedHandler TimerService::PauseHandler() {
    return Engine::MakeDelegate(this, &TimerService::OnPauseChanged);
}

void TimerService::RemoveEngineHandlers() {
    if (!_engineEventListener)
        return;
    _engineEventListener->RemoveOnUpdate(UpdateHandler());
    _engineEventListener->RemoveOnPauseChanged(PauseHandler());
}

void TimerService::BeginUpdates() {
    if (!_engineEventListener)
        return;
    // Removed first so each handler is present once however often this runs.
    RemoveEngineHandlers();
    _engineEventListener->AddOnUpdate(UpdateHandler());
    _engineEventListener->AddOnPauseChanged(PauseHandler());
}

void TimerService::OnPauseChanged(bool paused) {
    if (!_engineEventListener)
        return;
    _engineEventListener->RemoveOnUpdate(UpdateHandler());
    if (!paused)
        _engineEventListener->AddOnUpdate(UpdateHandler());
}

void TimerService::OnUpdate(float deltaTime, float unscaledDeltaTime) {
    (void)deltaTime;
    (void)unscaledDeltaTime;
    // A frame never moves the clock back. While it stands ahead of the system
    // time (held at a last save stamped by a clock since set back), it runs on
    // by the system time elapsed since it was last moved; a system clock set
    // back meanwhile counts as no time.
    const int64_t system = systemTimestamp();
    const int64_t elapsed = std::max<int64_t>(0, SatSub(system, _systemAtLastMove));
    _systemAtLastMove = system;
    _now = std::max(system, SatAdd(_now, elapsed));
    EvaluateListeners();
}

void TimerService::SetTime(int64_t timestamp) {
    _now = TimerUtil::ToTimestamp(TimerUtil::ToDateTime(timestamp));
    // The frames count on from here, not from the frame before.
    _systemAtLastMove = systemTimestamp();
    EvaluateListeners();
}

void TimerService::SetLastSaveTime(int64_t timestamp) {
    _lastSaveTimestamp = timestamp;
}

uint64_t TimerService::SerialOf(const ITimerListener* listener) const {
    auto found = _subscribed.find(listener);
    return found == _subscribed.end() ? 0 : _listeners[found->second].serial;
}

void TimerService::Add(const std::shared_ptr<ITimerListener>& listener) {
    auto [entry, added] = _subscribed.try_emplace(listener.get(), _listeners.size());
    if (added)
        _listeners.push_back(Slot{listener, ++_lastSerial, 0});
    else
        _listeners[entry->second].serial = ++_lastSerial;
}

void TimerService::Remove(size_t index) {
    Slot& slot = _listeners[index];
    slot.serial = 0;
    slot.removedAt = ++_lastSerial;
    ++_removedSlots;
    if (_evaluationDepth > 0)
        return;
    // Released last: the listener's destructor may call back into the service.
    std::shared_ptr<ITimerListener> dropped = std::move(slot.listener);
    if (_removedSlots * 2 > _listeners.size())
        Compact();
}

void TimerService::Compact() {
    if (_evaluationDepth > 0 || _removedSlots == 0)
        return;
    std::vector<std::shared_ptr<ITimerListener>> dropped;
    size_t kept = 0;
    for (size_t i = 0; i < _listeners.size(); ++i) {
        Slot& slot = _listeners[i];
        if (slot.removedAt != 0) {
            if (slot.listener)
                dropped.push_back(std::move(slot.listener));
            continue;
        }
        if (kept != i) {
            _subscribed[slot.listener.get()] = kept;
            _listeners[kept] = std::move(slot);
        }
        ++kept;
    }
    _listeners.resize(kept);
    _removedSlots = 0;
    // `dropped` goes last, with the list already whole again.
}

bool TimerService::Subscribe(const std::shared_ptr<ITimerListener>& listener) {
    if (!listener) {
        TicworkLog::LogException(ArgumentNullException("TimerService.Subscribe was given no listener."));
        return false;
    }
    std::shared_ptr<ITimerSubscription> subscription = listener->timerSubscription();
    if (!subscription) {
        LogNullSubscription(*listener);
        return false;
    }
    if (!subscription->hasInitialTime())
        subscription->SetInitialTimestamp(timestamp());
    const uint64_t serialBefore = SerialOf(listener.get());
    const bool ended = EvaluateSubscriber(listener);
    if (!ended || subscription->loop()) {
        Add(listener);
        return true;
    }
    // A one-shot timer that ended here is done: an earlier subscription of it
    // must not fire it a second time, unless its end callback subscribed it anew.
    if (SerialOf(listener.get()) == serialBefore)
        Unsubscribe(listener.get());
    return false;
}

bool TimerService::Unsubscribe(const ITimerListener* listener) {
    auto found = _subscribed.find(listener);
    if (found == _subscribed.end())
        return false;
    const size_t index = found->second;
    _subscribed.erase(found);
    Remove(index);
    return true;
}

bool TimerService::IsSubscribed(const ITimerListener* listener) const {
    return _subscribed.count(listener) != 0;
}

void TimerService::CompleteSubscription(const std::shared_ptr<ITimerListener>& listener) {
    if (!listener || !IsSubscribed(listener.get()))
        return;
    std::shared_ptr<ITimerSubscription> subscription = listener->timerSubscription();
    if (!subscription) {
        LogNullSubscription(*listener);
        Unsubscribe(listener.get());
        return;
    }
    subscription->SetInitialTimestamp(SatSub(timestamp(), std::max<int64_t>(0, subscription->duration())));
    const uint64_t serialBefore = SerialOf(listener.get());
    EvaluateSubscriber(listener);
    if (!subscription->loop() && SerialOf(listener.get()) == serialBefore)
        Unsubscribe(listener.get());
}

bool TimerService::CallAtPassEnd(std::function<void()> callback) {
    if (_evaluationDepth == 0 || !callback)
        return false;
    _atPassEnd.push_back(std::move(callback));
    return true;
}

void TimerService::EvaluateListeners() {
    EvaluatePass();
    if (_evaluationDepth != 0)
        return;
    // Run outside the pass: a callback that moves the clock makes its own pass.
    while (!_atPassEnd.empty()) {
        std::vector<std::function<void()>> callbacks;
        callbacks.swap(_atPassEnd);
        for (std::function<void()>& callback : callbacks)
            callback();
    }
}

void TimerService::EvaluatePass() {
    // The pass covers the slots there are now; later ones wait for the next
    // pass. Slots are only marked while a pass runs, never moved.
    const size_t count = _listeners.size();
    const uint64_t passStart = _lastSerial;

    struct PassScope {
        TimerService& service;
        explicit PassScope(TimerService& s) : service(s) { ++service._evaluationDepth; }
        // Also on a throwing callback: removed listeners must not be kept alive.
        ~PassScope() {
            if (--service._evaluationDepth == 0)
                service.Compact();
        }
    } scope(*this);

    for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
        const Slot& slot = _listeners[i];
        // Removed before this pass began: the pass never saw it.
        if (slot.removedAt != 0 && slot.removedAt <= passStart)
            continue;
        // Held here: the callbacks may unsubscribe it and its owner drop it.
        const std::shared_ptr<ITimerListener> listener = slot.listener;
        // Unsubscribed meanwhile (by an earlier callback or a nested pass): it
        // asked not to be called again, and a one-shot timer must not end twice.
        // A slot removed in this pass whose listener subscribed again since is
        // evaluated here, where the pass found it.
        const uint64_t serialBefore = slot.removedAt == 0 ? slot.serial : SerialOf(listener.get());
        if (serialBefore == 0)
            continue;
        if (!EvaluateSubscriber(listener))
            continue;
        std::shared_ptr<ITimerSubscription> subscription = listener->timerSubscription();
        const bool loops = subscription && subscription->loop();
        // A listener whose end callback subscribed it anew stays subscribed.
        if (!loops && SerialOf(listener.get()) == serialBefore)
            Unsubscribe(listener.get());
    }
}

bool TimerService::EvaluateSubscriber(const std::shared_ptr<ITimerListener>& listener) {
    if (!listener)
        return false;
    std::shared_ptr<ITimerSubscription> subscription = listener->timerSubscription();
    if (!subscription) {
        // Reported as ended so the pass drops it instead of failing every frame.
        LogNullSubscription(*listener);
        return true;
    }
    const int64_t elapsed = SatSub(timestamp(), subscription->initialTimestamp());
    const int64_t duration = std::max<int64_t>(0, subscription->duration());
    if (elapsed < duration) {
        if (elapsed >= 0)
            listener->UpdateProgression(static_cast<float>(elapsed) / static_cast<float>(duration));
        return false;
    }
    int64_t count = 1;
    if (subscription->loop() && duration != 0)
        count = elapsed / duration;
    listener->OnTimerEnded(count);
    if (subscription->loop()) {
        // Duration and clock read again: the callback may have changed either.
        const int64_t durationNow = std::max<int64_t>(0, subscription->duration());
        subscription->SetInitialTimestamp(SatSub(SatAdd(SatMul(count, durationNow), timestamp()), elapsed));
    }
    return true;
}

} // namespace Ticwork

/*
 * Takes components through awake, enable, start, per-frame hooks, disable and destroy, and ends
 * their coroutines along the way. RefreshLifeCycle compares what a component should be with _live
 * and enters it in, or removes it from, the hook lists of one process-wide LoopState. The
 * LifeCycle functions walk those lists, run queued starts and carry out deferred destroys. A hook
 * or a resumed coroutine may destroy the very component being worked on, so such calls are
 * followed by a check of a Ref before members are used again.
 */
#include "engine/core/Component.h"

#include "engine/core/Awaiters.h"
#include "engine/core/ChangeCounters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace Engine {

namespace {

// The values index both LoopState::lists and each component's _slots, so the two must stay in
// step.
enum ListIndex { LiveList = 0, FixedList = 1, UpdateList = 2, LateList = 3, ListCount = 4 };

// Removal leaves a hole (iteration may be under way); holes are squeezed out
// once the loop is idle and they are a noticeable share of the list.
struct HookList {
    std::vector<Component*> items;
    // Number of null entries in items; the size minus this is the number of registered components.
    size_t holes = 0;
};

struct TimedDestroy {
    // A point on the Time::time() clock, not a remaining delay.
    double at;
    Ref<Object> object;
};

struct LoopState {
    HookList lists[ListCount];
    // Two buffers each, swapped per frame, so steady frames allocate nothing.
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> startBatch;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<Object>> destroyBatch;
    std::vector<TimedDestroy> timedDestroy;
    int hookDepth = 0;
    // Number of list passes under way, which can nest. While it is above zero Compact does
    // nothing, since moving entries would make a pass skip or repeat components.
    int iterating = 0;
};

// Never destroyed: components freed during static destruction still unregister.
LoopState& S() {
    static LoopState* state = new LoopState;
    return *state;
}

} // namespace

// ---- Component -------------------------------------------------------------

Component::~Component() {
    // What was cached about it (keyed by its address) must not outlive it.
    ChangeCounters::BumpTree();
    // Freed without DestroyNow (its object torn down some other way): the routines'
    // frames still go before this memory does.
    if (_routines) EndRoutinesForGood("component destroyed");
    LifeCycle::Unregister(this);
}

const std::string& Component::name() const { return _gameObject ? _gameObject->name() : Object::name(); }

// An attached component has no name of its own: renaming it renames the GameObject, and so its
// other components too.
void Component::SetName(std::string name) {
    if (_gameObject)
        _gameObject->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return _gameObject ? _gameObject->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

// Only records the wish; whether any hook runs is up to RefreshLifeCycle. On an inactive object
// nothing more happens until the object becomes active.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshLifeCycle();
}

// ---- routines ----------------------------------------------------------------

namespace {

// The parameters are taken by value so that they live in the coroutine frame after Invoke has
// returned. Without a positive delay it still waits a frame, so the call is not made from within
// Invoke.
Task<void> CallAfter(std::function<void()> call, float seconds) {
    if (seconds > 0)
        co_await Seconds(seconds);
    else
        co_await NextFrame();
    call();
}

Task<void> Rejected(const std::string& message) {
    Log::Error(message);
    return Task<void>::FromException(std::make_exception_ptr(std::invalid_argument(message)));
}

} // namespace

// Created on first use; the other routine methods treat a null _routines as having nothing to
// stop.
Component::RoutineHost& Component::Routines() {
    if (!_routines) _routines = std::make_unique<RoutineHost>();
    return *_routines;
}

// Tests the conditions themselves rather than _live, which is still false during Awake; an enabled
// component can therefore start routines there.
bool Component::CanRunRoutines() const {
    return _gameObject != nullptr && !IsBeingDestroyed() && _enabled && _gameObject->InLoadedScene() &&
           _gameObject->activeInHierarchy();
}

Task<void> Component::StartRoutine(Task<void> routine) {
    if (!routine.IsValid()) return Rejected("StartRoutine on \"" + name() + "\": the routine is an empty Task");
    const auto state = routine.SharedState();
    TaskDetail::ReleaseFromCreator(*state);
    if (routine.IsCompleted()) return routine;
    if (!CanRunRoutines()) {
        Log::Warning("StartRoutine: \"" + name() + "\" is not enabled on an active object; the routine is stopped");
        TaskDetail::Stop(state, "StartRoutine on an inactive component");
        return routine;
    }
    RoutineHost& host = Routines();
    host.routines.push_back(routine);
    // Finished routines leave the list at once, so a failure nobody awaited is logged then.
    routine.OnCompleted([self = Ref<Component>(this)] {
        // The routine can complete after the component is gone; the Ref then answers null.
        Component* owner = self.Get();
        if (owner == nullptr || !owner->_routines) return;
        std::erase_if(owner->_routines->routines, [](const Task<void>& task) { return task.IsCompleted(); });
    });
    return routine;
}

// A routine that is not in this component's list is left running.
void Component::StopRoutine(const Task<void>& routine) {
    if (!_routines || !routine.IsValid()) return;
    auto& routines = _routines->routines;
    auto it = std::find(routines.begin(), routines.end(), routine);
    if (it == routines.end()) return;
    // A copy keeps the task usable after its list entry is erased. Erasing comes before stopping
    // because stopping can resume code that changes the list.
    const Task<void> stopped = *it;
    routines.erase(it);
    TaskDetail::Stop(stopped.SharedState(), "StopRoutine");
}

void Component::StopAllRoutines() { StopRoutines("StopAllRoutines"); }

size_t Component::RoutineCount() const {
    if (!_routines) return 0;
    size_t count = 0;
    for (const Task<void>& task : _routines->routines) count += task.IsCompleted() ? 0 : 1;
    return count;
}

void Component::StopRoutines(const std::string& source) {
    if (!_routines || _routines->routines.empty()) return;
    // Taken out first: stopping resumes their waiters, which may start new routines here.
    std::vector<Task<void>> routines = std::move(_routines->routines);
    _routines->routines.clear();
    // Routines started by the resumed waiters land in the emptied member list and are not stopped
    // by this call.
    for (const Task<void>& routine : routines) TaskDetail::Stop(routine.SharedState(), source);
}

Task<void> Component::Invoke(std::function<void()> call, float seconds) {
    if (!call) return Rejected("Invoke on \"" + name() + "\": no function to call");
    // Negative delays need no such handling: CallAfter sends them to the next frame as it does
    // zero.
    if (std::isnan(seconds)) {
        Log::Warning("Invoke on \"" + name() + "\": the delay is NaN; calling in the next frame");
        seconds = 0;
    }
    return StartRoutine(CallAfter(std::move(call), seconds));
}

CancellationToken Component::RoutineToken() {
    RoutineHost& host = Routines();
    // EndRoutinePeriod does nothing when no host exists yet, so a token first asked for during
    // destruction has to be canceled here.
    if (IsBeingDestroyed()) host.period.Cancel();
    return host.period.Token();
}

CancellationToken Component::DestroyToken() {
    RoutineHost& host = Routines();
    // Made only when a token is asked for, so EndRoutinesForGood has to allow for its absence.
    if (!host.destroyed) host.destroyed.emplace();
    if (IsBeingDestroyed()) host.destroyed->Cancel();
    return host.destroyed->Token();
}

void Component::BeginRoutinePeriod() {
    // A canceled source cannot be reset, so enabling again needs a new one; tokens of the earlier
    // period stay canceled. A source not yet canceled is kept, so a token taken in Awake remains
    // good for the first enabled period.
    if (_routines && _routines->period.IsCancellationRequested()) _routines->period = CancellationTokenSource();
}

void Component::EndRoutinePeriod(const std::string& source) {
    if (!_routines) return;
    StopRoutines(source);
    // Tested again because stopping routines resumes other code, which may have torn the component
    // down.
    if (_routines) _routines->period.Cancel();
}

void Component::EndRoutinesForGood(const std::string& source) {
    if (!_routines) return;
    EndRoutinePeriod(source);
    if (_routines && _routines->destroyed) _routines->destroyed->Cancel();
}

// ---- life cycle ----------------------------------------------------------------

void Component::RefreshLifeCycle() {
    if (_gameObject == nullptr || IsBeingDestroyed()) return;
    const Ref<Component> self(this);
    auto inWorld = [this] { return _gameObject->InLoadedScene() && _gameObject->activeInHierarchy(); };
    if (!_awoken) {
        if (!inWorld()) return;
        // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
        _awoken = true;
        LifeCycle::Guard([this] { Awake(); });
        if (!self || IsBeingDestroyed()) return;
    }
    // Worked out after Awake, which may have disabled the component or deactivated its object;
    // OnEnable is then skipped.
    const bool shouldLive = _enabled && inWorld();
    if (shouldLive == _live) return;
    // Changed before any hook runs, so a nested refresh compares against the new state and the
    // enable and disable steps are not repeated.
    _live = shouldLive;
    ChangeCounters::BumpTree();
    if (shouldLive) {
        LifeCycle::Register(this);
        // Comes before OnEnable so that a token taken there belongs to the new period and is not
        // already canceled.
        BeginRoutinePeriod();
        LifeCycle::Guard([this] { OnEnable(); });
        if (!self) return;
        // OnEnable may have switched the component off again. _startQueued prevents a second entry
        // when it is disabled and enabled before its Start has run.
        if (_live && !_started && !_startQueued) LifeCycle::QueueStart(this);
    } else {
        LifeCycle::Unregister(this);
        // Routines end before OnDisable is called, so the hook finds them already stopped.
        EndRoutinePeriod("\"" + name() + "\" was disabled");
        if (!self) return;
        LifeCycle::Guard([this] { OnDisable(); });
    }
}

bool Component::MarkDestroyPending() {
    // Refused here, reported once when the destroy point comes.
    if (_gameObject != nullptr && _gameObject->transform() == this) return true;
    // RunPendingStarts and Dispatch pass over pending components, so Start and the per-frame hooks
    // cease before the actual destroy.
    SetDestroyState(State::Pending);
    return true;
}

void Component::DestroyNow() {
    if (IsBeingDestroyed()) return;
    if (_gameObject != nullptr && _gameObject->transform() == this) {
        Log::Error("Cannot destroy the Transform of \"" + name() + "\"; destroy the GameObject instead");
        return;
    }
    // Set first, so a DestroyNow or a refresh coming from one of the hooks below returns at once.
    SetDestroyState(State::Destroying);
    const Ref<Component> self(this);
    if (_live) {
        _live = false;
        LifeCycle::Unregister(this);
        EndRoutinePeriod("\"" + name() + "\" was destroyed");
        if (self) LifeCycle::Guard([this] { OnDisable(); });
    }
    // Also serves components that were not live, and cancels the destroy token before OnDestroy
    // runs.
    if (self) EndRoutinesForGood("\"" + name() + "\" was destroyed");
    // OnDestroy is the counterpart of Awake: a component that never awoke does not get it.
    if (self && _awoken) LifeCycle::Guard([this] { OnDestroy(); });
    if (self && _gameObject != nullptr) {
        // Detach hands over ownership and the reset frees this component, so no member may be
        // touched afterwards.
        std::unique_ptr<Component> owned = _gameObject->Detach(this);
        owned.reset();
    }
}

void Component::KeepAcrossLoads() {
    if (_gameObject == nullptr) {
        Log::Warning("DontDestroyOnLoad: the component is not attached to a GameObject");
        return;
    }
    Object::DontDestroyOnLoad(_gameObject);
}

// ---- LifeCycle -------------------------------------------------------------

void LifeCycle::EnterHook() { ++S().hookDepth; }
void LifeCycle::ExitHook() { --S().hookDepth; }

void LifeCycle::ReportHookFailure(const std::exception* e) {
    if (e != nullptr)
        Log::Exception(*e);
    else
        Log::Error("Unknown exception thrown by a component hook");
}

bool LifeCycle::InsideHook() { return S().hookDepth > 0; }

void LifeCycle::Register(Component* c) {
    auto& s = S();
    auto add = [&](int index) {
        // A slot of zero or more means it is already in this list; adding it twice would leave one
        // entry that Unregister cannot find.
        if (c->_slots[index] >= 0) return;
        HookList& list = s.lists[index];
        // Must come before the slot is taken, as compacting changes the size of the list.
        Compact(index);
        c->_slots[index] = static_cast<int32_t>(list.items.size());
        list.items.push_back(c);
    };
    add(LiveList);
    if (c->_hooks & Component::FixedUpdateHook) add(FixedList);
    if (c->_hooks & Component::UpdateHook) add(UpdateList);
    if (c->_hooks & Component::LateUpdateHook) add(LateList);
}

void LifeCycle::Unregister(Component* c) {
    auto& s = S();
    for (int index = 0; index < ListCount; ++index) {
        const int32_t slot = c->_slots[index];
        if (slot < 0) continue;
        HookList& list = s.lists[index];
        // Example: removing B from A, B, C leaves A, null, C with one hole, and the slots of A and
        // C stay valid.
        if (static_cast<size_t>(slot) < list.items.size() && list.items[slot] == c) {
            list.items[slot] = nullptr;
            ++list.holes;
        }
        c->_slots[index] = -1;
    }
}

void LifeCycle::Compact(int index) {
    auto& s = S();
    HookList& list = s.lists[index];
    if (s.iterating > 0 || list.holes == 0) return;
    // Squeezes once a quarter of the entries are holes, or at 1024 holes in long lists. With 100
    // entries, 24 holes stay (96 < 100) and 25 are squeezed out.
    if (list.holes * 4 < list.items.size() && list.holes < 1024) return;
    size_t write = 0;
    for (Component* c : list.items) {
        if (c == nullptr) continue;
        // Each moved component learns its new slot, or Unregister would miss it. The order of the
        // rest is kept.
        c->_slots[index] = static_cast<int32_t>(write);
        list.items[write++] = c;
    }
    list.items.resize(write);
    list.holes = 0;
}

void LifeCycle::QueueStart(Component* c) {
    c->_startQueued = true;
    S().pendingStart.emplace_back(c);
}

// Both queues hold Refs, so an object destroyed earlier by other means is simply passed over. Any
// delay that is not positive goes to the next RunDeferredDestroys.
void LifeCycle::QueueDestroy(Object* object, float delaySeconds) {
    auto& s = S();
    if (delaySeconds > 0)
        s.timedDestroy.push_back({Time::time() + delaySeconds, Ref<Object>(object)});
    else
        s.pendingDestroy.emplace_back(object);
}

void LifeCycle::RunPendingStarts() {
    auto& s = S();
    if (s.pendingStart.empty()) return;
    // Components enabled by a Start wait for the next frame.
    s.startBatch.swap(s.pendingStart);
    for (const Ref<Component>& ref : s.startBatch) {
        Component* c = ref.Get();
        if (c == nullptr) continue;
        // Cleared even if Start is skipped, so a component that was disabled meanwhile can be
        // queued again when it is next enabled.
        c->_startQueued = false;
        if (c->_started || !c->_live || c->IsDestroyPending()) continue;
        // Set before the call, so a Start that disables and enables its own component does not
        // queue it again.
        c->_started = true;
        Guard([c] { c->Start(); });
    }
    s.startBatch.clear();
}

void LifeCycle::Dispatch(int index, void (Component::*hook)()) {
    auto& s = S();
    HookList& list = s.lists[index];
    ++s.iterating;
    // Components registered during the pass are not reached: they have not started.
    const size_t count = list.items.size();
    // Compact cannot shrink the list during a pass, but Reset called from a hook can; the second
    // test covers that.
    for (size_t i = 0; i < count && i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (c == nullptr || !c->_started || c->IsDestroyPending()) continue;
        Guard([c, hook] { (c->*hook)(); });
    }
    --s.iterating;
    // Has an effect only after the outermost pass, when iterating is back at zero.
    Compact(index);
}

void LifeCycle::RunFixedUpdate() { Dispatch(FixedList, &Component::FixedUpdate); }
void LifeCycle::RunUpdate() { Dispatch(UpdateList, &Component::Update); }
void LifeCycle::RunLateUpdate() { Dispatch(LateList, &Component::LateUpdate); }

// Unlike Dispatch, this also reaches live components that have not started or are waiting to be
// destroyed.
void LifeCycle::Broadcast(void (*send)(Component*, bool), bool value) {
    auto& s = S();
    HookList& list = s.lists[LiveList];
    ++s.iterating;
    const size_t count = list.items.size();
    for (size_t i = 0; i < count && i < list.items.size(); ++i)
        if (Component* c = list.items[i]) Guard([c, send, value] { send(c, value); });
    --s.iterating;
    Compact(LiveList);
}

void LifeCycle::SendApplicationPause(bool paused) {
    Broadcast([](Component* c, bool value) { c->OnApplicationPause(value); }, paused);
}

void LifeCycle::SendApplicationFocus(bool focused) {
    Broadcast([](Component* c, bool value) { c->OnApplicationFocus(value); }, focused);
}

void LifeCycle::SendApplicationQuit() {
    Broadcast([](Component* c, bool) { c->OnApplicationQuit(); }, false);
}

void LifeCycle::RunDeferredDestroys() {
    auto& s = S();
    if (!s.timedDestroy.empty()) {
        // The tolerance keeps float frame lengths from pushing a due destroy a frame late.
        const double now = Time::time() + 1e-6;
        // Due objects are gathered first because destroying can queue new timed entries and so
        // invalidate the iterators. Example: at time 5, entries for 4, 6 and 5 give 4 and 5 as due
        // and keep 6.
        std::vector<Ref<Object>> due;
        auto keep = s.timedDestroy.begin();
        for (auto it = s.timedDestroy.begin(); it != s.timedDestroy.end(); ++it) {
            if (it->at <= now)
                due.push_back(it->object);
            else
                *keep++ = std::move(*it);
        }
        s.timedDestroy.erase(keep, s.timedDestroy.end());
        // Runs before the rounds below, so whatever this adds to pendingDestroy is handled in the
        // same call.
        for (const Ref<Object>& ref : due) Object::Destroy(ref.Get());
    }
    // OnDestroy may destroy more; a few rounds catch those, the rest wait a frame.
    for (int round = 0; round < 8 && !s.pendingDestroy.empty(); ++round) {
        // Destroys requested during the round go into the other buffer, so the loop's list does
        // not change under it.
        s.destroyBatch.swap(s.pendingDestroy);
        for (const Ref<Object>& ref : s.destroyBatch)
            if (Object* object = ref.Get()) Object::DestroyImmediate(object);
        s.destroyBatch.clear();
    }
}

size_t LifeCycle::LiveCount() {
    const HookList& list = S().lists[LiveList];
    return list.items.size() - list.holes;
}

size_t LifeCycle::UpdateCount() {
    const HookList& list = S().lists[UpdateList];
    return list.items.size() - list.holes;
}

// Empties all lists and queues without calling any hook; queued destroys are dropped, not carried
// out.
void LifeCycle::Reset() {
    auto& s = S();
    for (int index = 0; index < ListCount; ++index) {
        for (Component* c : s.lists[index].items) {
            if (c == nullptr) continue;
            // Without this a component that outlives the reset would keep a stale slot, and
            // Register would take it for already listed.
            c->_slots[index] = -1;
            if (index == LiveList) c->_live = false;
        }
        s.lists[index].items.clear();
        s.lists[index].holes = 0;
    }
    s.pendingStart.clear();
    s.startBatch.clear();
    s.pendingDestroy.clear();
    s.destroyBatch.clear();
    s.timedDestroy.clear();
}

} // namespace Engine

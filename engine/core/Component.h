#pragma once
// Components: behaviour attached to a game object, driven by the frame loop
// through virtual life-cycle hooks.
//   Awake        once, when the object is first active in a loaded scene
//   OnEnable     each time it becomes enabled and active (after Awake)
//   Start        once, at the start of the first frame after it was enabled
//   FixedUpdate, Update, LateUpdate   every frame while enabled and started
//   OnApplicationPause/Focus/Quit     application events, to enabled components
//   OnDisable    each time it stops being enabled and active
//   OnDestroy    once, when destroyed, if it was ever awake
// A hook that throws is logged and the loop goes on. Objects outside every
// scene (templates) get no hooks.
//
// Routines: StartRoutine hands a running Task coroutine to the component,
// which then owns it. Each enable period (OnEnable to OnDisable) has its own
// cancellation source: when the component is disabled, its object deactivated
// or the component destroyed, every routine is stopped right then, before
// OnDisable: the wait it is suspended at (Seconds, WaitUntil, NextFrame, a
// tween or timeline completion, a nested coroutine...) ends canceled, the
// coroutine frame is destroyed without resuming (so no code after that
// co_await runs), and RoutineToken() reads as canceled. Enabling it again
// starts a new period with a fresh token; routines stopped stay stopped.
// A routine that disables or destroys its own owner stops at its next co_await.
//
// Derive concrete components through ComponentImpl<Self, Base> so copying for
// Instantiate comes from the copy constructor, handles in the class's field list
// (ENGINE_JSON_BASE / ENGINE_JSON_FIELDS) are re-pointed into the copy, and the
// loop lists only the per-frame hooks the class actually has.
#include "engine/core/Cancellation.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/io/JsonRecord.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

// Original -> clone for every object and component of an instantiated tree.
class CloneMap {
public:
    void Add(const Object* original, Object* clone) { _map[original] = clone; }
    // The clone of `original`, or null when it is not part of the cloned tree.
    Object* Find(const Object* original) const {
        auto it = _map.find(original);
        return it == _map.end() ? nullptr : it->second;
    }
    // Points a handle into the original tree at the matching clone; other handles stay.
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (T* target = ref.Get())
            if (Object* clone = Find(static_cast<const Object*>(target))) ref = Ref<T>(dynamic_cast<T*>(clone));
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

namespace Serialized {

// Re-points handles into a cloned tree, following a record's field list into nested records,
// lists, maps and optionals. Other values are left alone.
template <class T>
void RemapValue(T& value, const CloneMap& map);

template <class T>
void RemapFields(T& record, const CloneMap& map) {
    if constexpr (Json::IsRecord<T>) {
        auto visitor = [&](const char*, auto member) { RemapValue(record.*member, map); };
        Json::Access::EachField<T>(visitor);
    }
}

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
void RemapValue(T& value, const CloneMap& map) {
    if constexpr (IsRef<T>::value) {
        map.Remap(value);
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        // T spelled out keeps the cast dependent: GameObject is complete only further down.
        if (value != nullptr)
            if (auto* clone = dynamic_cast<T>(map.Find(value))) value = clone;
    } else if constexpr (Json::IsRecord<T>) {
        RemapFields(value, map);
    } else if constexpr (Json::Detail::IsVector<T>::value) {
        for (auto& item : value) RemapValue(item, map);
    } else if constexpr (Json::Detail::IsStringMap<T>::value) {
        for (auto& [key, item] : value) RemapValue(item, map);
    } else if constexpr (Json::Detail::IsOptional<T>::value) {
        if (value) RemapValue(*value, map);
    }
}

} // namespace Serialized

class Component : public Object {
public:
    enum HookBits : uint8_t { UpdateHook = 1, LateUpdateHook = 2, FixedUpdateHook = 4, AllHooks = 7 };

    ~Component() override;

    const std::string& name() const override;
    // Renames the game object, as every component shares its name.
    void SetName(std::string name) override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in a loaded scene, and OnEnable has run.
    bool isActiveAndEnabled() const { return _live; }

    // Takes ownership of a running coroutine (a Task coroutine called just
    // before) and answers it, so it can be awaited. On a component that is not
    // enabled on an active object, or is being destroyed, the routine is stopped
    // at once (with a warning). A routine started by another routine belongs to
    // this component only: stopping the first does not stop it.
    Task<void> StartRoutine(Task<void> routine);
    // Stops one routine of this component (ends canceled); others are ignored.
    void StopRoutine(const Task<void>& routine);
    // Stops every routine of this component; those of other components go on.
    void StopAllRoutines();
    // Routines started and not yet finished.
    size_t RoutineCount() const;
    // Calls `call` after `seconds` of scaled time (in the next frame when
    // seconds <= 0), as a routine of this component: stopped with the others.
    Task<void> Invoke(std::function<void()> call, float seconds);
    // Canceled when the current enable period ends (disable, deactivation,
    // destroy); canceled already while the component is not live after having
    // been, or once it is being destroyed. For waits outside routines.
    CancellationToken RoutineToken();
    // Canceled when the component is destroyed; spans enable periods.
    CancellationToken DestroyToken();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Life-cycle hooks; see the top of this file. Overrides need not call these.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // A copy for Instantiate (fields copied, not attached); null when the type
    // cannot be copied. ComponentImpl provides it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Runs on each clone once the whole tree is copied, before Awake: re-point
    // handles that referred into the original tree (map.Remap(_field)). Handles in
    // the class's declared field list are already re-pointed by then; override this
    // only for handles kept outside that list.
    virtual void RemapReferences(const CloneMap& map) { (void)map; }
    // Which per-frame hooks this type overrides; the loop lists a component only
    // for those. The default, every hook, is always correct, just slower.
    virtual uint8_t HookMask() const { return AllHooks; }

    // Computed from the class: a hook counts as absent when T inherits it
    // unchanged from Component.
    template <class T>
    static constexpr uint8_t HookMaskOf() {
        uint8_t mask = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            mask |= UpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            mask |= LateUpdateHook;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; })
            mask |= FixedUpdateHook;
        return mask;
    }

protected:
    Component() = default;
    // Copies the enabled flag only: a copy is unattached and has run no hooks,
    // and has no routines and cancellation sources of its own yet.
    Component(const Component& other) : Object(other), _enabled(other._enabled) {}

    // Re-points every handle of the declared field list (ComponentImpl provides it);
    // Instantiate runs it on each clone just before RemapReferences.
    virtual void RemapFieldReferences(const CloneMap& map) { (void)map; }

private:
    friend class GameObject;
    friend class LifeCycle;

    struct RoutineHost {
        std::vector<Task<void>> routines;
        CancellationTokenSource period;
        std::optional<CancellationTokenSource> destroyed;
    };
    RoutineHost& Routines();
    bool CanRunRoutines() const;
    void StopRoutines(const std::string& source);
    void BeginRoutinePeriod();
    // Stops the routines and cancels the period's token.
    void EndRoutinePeriod(const std::string& source);
    // As EndRoutinePeriod, and cancels the destroy token.
    void EndRoutinesForGood(const std::string& source);

    bool MarkDestroyPending() override;
    void DestroyNow() override;
    void KeepAcrossLoads() override;
    // Brings Awake/OnEnable/OnDisable in line with the current state; safe to
    // call at any time, it only acts on a change.
    void RefreshLifeCycle();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    uint8_t _hooks = 0;
    // Positions in the loop's lists (live, fixed, update, late), -1 when absent.
    int32_t _slots[4] = {-1, -1, -1, -1};
    // Created on first use: most components never start a routine.
    std::unique_ptr<RoutineHost> _routines;
};

template <class Derived, class Base = Component>
class ComponentImpl : public Base {
public:
    using Base::Base;

    std::unique_ptr<Component> Clone() const override {
        if constexpr (std::is_copy_constructible_v<Derived>)
            return std::make_unique<Derived>(static_cast<const Derived&>(*this));
        else
            return nullptr;
    }
    uint8_t HookMask() const override { return Component::template HookMaskOf<Derived>(); }

protected:
    void RemapFieldReferences(const CloneMap& map) override {
        // A class without a list of its own (not registrable, but cloneable) keeps its base's.
        if constexpr (Json::IsRecord<Derived>)
            Serialized::RemapFields(static_cast<Derived&>(*this), map);
        else
            Base::RemapFieldReferences(map);
    }
};

// The frame loop's side of the life cycle: flat lists of live components per
// hook, the start queue and the deferred destroys. Driven by Runtime.
class LifeCycle {
public:
    static void RunPendingStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();
    // Destroys what Destroy queued (and what those OnDestroy hooks queue).
    static void RunDeferredDestroys();

    // Live (enabled, active) components, and those listed for Update.
    static size_t LiveCount();
    static size_t UpdateCount();
    // True while any component hook runs: scene loads then wait for the frame's end.
    static bool InsideHook();
    // Drops every list and queue (runtime shutdown, after objects are gone).
    static void Reset();

private:
    friend class Object;
    friend class Component;
    friend class GameObject;

    // Runs one hook, logging what it throws.
    template <class F>
    static void Guard(F&& call) {
        EnterHook();
        try {
            call();
        } catch (const std::exception& e) {
            ExitHook();
            ReportHookFailure(&e);
            return;
        } catch (...) {
            ExitHook();
            ReportHookFailure(nullptr);
            return;
        }
        ExitHook();
    }
    static void EnterHook();
    static void ExitHook();
    static void ReportHookFailure(const std::exception* e);
    static void Register(Component* c);
    static void Unregister(Component* c);
    static void QueueStart(Component* c);
    static void QueueDestroy(Object* object, float delaySeconds);
    static void Dispatch(int list, void (Component::*hook)());
    static void Broadcast(void (*send)(Component*, bool), bool value);
    // Squeezes out holes once the loop is idle and they are worth it.
    static void Compact(int list);
};

} // namespace Engine

#include "engine/core/GameObject.h"

#pragma once
// The kernel's service container: one instance per bound type, field
// injection, and the services' life cycle (initialise, per-frame, late and
// fixed ticks once initialised, pause, dispose). An engine component on the
// composition root's scene object; the live container is reachable statically
// so unbound objects can inject themselves (Utilities::ResolveDependencies).
//
// Keys are the static type named at bind time (plus, when asked, its
// interfaces and own-code base classes); every key and type involved must be
// declared in the type registry. Plain services are owned by the container;
// engine-component services by their scene objects, and a destroyed one reads
// as absent. Main thread only; binds during a pass are not supported.
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/Exceptions.h"
#include "kernel/LifecycleInterfaces.h"

namespace Brasswick::Core {

class DiContainer : public Engine::ComponentImpl<DiContainer, BaseBehaviour> {
public:
    DiContainer();
    DiContainer(const DiContainer&) = delete;
    ~DiContainer() override;

    // Creates a T, binds it under T and, when asked, under its interfaces
    // (life-cycle roles excluded) and its own-code base classes.
    template <class T>
    std::shared_ptr<T> Bind(bool addInterfaces = false, bool addSubClasses = false);

    // Clones the template's object under `parentTransform` (the container's own
    // object when null) and binds the clone's T as Bind does. No template:
    // binds nothing and answers null.
    template <class T>
        requires std::is_base_of_v<Engine::Component, T>
    T* BindFromTemplate(const T* templateComponent, Engine::Transform* parentTransform = nullptr,
                        bool worldPositionStays = false, bool addInterfaces = false, bool addSubClasses = false);

    // Adds a T to the container's own object and binds it under T and, when asked, under its
    // interfaces and its own-code base classes, as Bind does.
    template <class T>
        requires std::is_base_of_v<Engine::Component, T>
    T* BindFromNewObject(bool addInterfaces = false, bool addSubClasses = false);

    // Removes the key T only; the object stays in every role list.
    template <class T>
    void UnBind();

    // The instance bound under T through the live container. Missing: with
    // logError an exception, otherwise a log line and null.
    template <class T>
    static std::shared_ptr<T> Resolve(bool logError = true);

    // Injects the marked fields of every bound value (once per key).
    void ResolveDependencies(bool logError);
    // Injects one object's marked fields through the live container.
    template <class T>
    static void ResolveDependencies(T* obj, bool logError);

    // Starts every IInitializable in bind order and awaits them together; the
    // tick passes run from then on. A failure is logged as an error, leaves the
    // container not initialised and faults the returned task.
    Engine::Task<void> Initialize();
    // Disposes every IDisposable in bind order, then empties the container.
    void Dispose();

    bool initialized() const { return _initialized; }
    // The exception that ended Initialize, if one did.
    std::exception_ptr initializationError() const { return _initializationError; }
    // Whether a key is bound (to a value or not).
    bool IsBound(Engine::TypeId key) const { return _index.count(key) != 0; }
    // The live container, or null.
    static DiContainer* Instance() { return _instance.Get(); }

    // What the container holds, for checks of a composition root: the class named by each bind
    // in bind order (not the extra interface and base-class keys), and the bound classes of
    // each life-cycle role in the order the role's calls run.
    enum class eRole { Initialize, Tick, LateTick, FixedTick, Pause, AsyncPause, Dispose };
    std::vector<Engine::TypeId> BoundClasses() const;
    std::vector<Engine::TypeId> RoleMembers(eRole role) const;

    // Engine notifications.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnTeardown() override;
    virtual void OnQuit();

private:
    // One value of the binding table.
    struct Binding {
        // Points at the `type` subobject; null for a key bound to no value.
        std::shared_ptr<void> object;
        Engine::TypeId type;
        // The whole object and its class, for field injection.
        void* mostDerived = nullptr;
        Engine::TypeId dynamicType;
        // Set for engine components, which the scene owns.
        bool isComponent = false;
        Engine::Ref<Engine::Component> component;

        bool HasValue() const { return object && (!isComponent || component); }
    };

    // A role list entry; a destroyed engine component is skipped.
    template <class I>
    struct Role {
        std::shared_ptr<I> target;
        bool isComponent = false;
        Engine::Ref<Engine::Component> component;
        // The class named at the bind.
        Engine::TypeId type;

        I* Get() const { return isComponent && !component ? nullptr : target.get(); }
    };

    template <class T>
    static Binding MakeBinding(const std::shared_ptr<T>& implementation, bool isComponent);
    template <class T>
    static std::shared_ptr<T> NonOwning(T* component);

    template <class T>
    void BindInternal(const std::shared_ptr<T>& implementation, bool isComponent);
    // Binds a scene component (not owned) under T and, when asked, its interfaces and bases.
    template <class T>
    void BindComponent(T* component, bool addInterfaces, bool addSubClasses);
    template <class T>
    void AddInterfaces(const std::shared_ptr<T>& instance, bool isComponent);
    template <class T>
    void AddSubClasses(const std::shared_ptr<T>& instance, bool isComponent);
    template <class T, class I>
    static void AddRole(std::vector<Role<I>>& list, const std::shared_ptr<T>& implementation, bool isComponent);
    void AddToDependenciesDict(Engine::TypeId key, Binding implementation);

    // The value under `type`, pointing at its `type` subobject.
    std::shared_ptr<void> ResolveInternal(Engine::TypeId type, bool logError) const;
    void ResolveDependenciesInternal(void* obj, Engine::TypeId objType, bool logError) const;

    // Without a live container: the log line or exception of the lookup forms.
    static void ReportNoContainerForResolve(bool logError);
    static void ReportNoContainerForInjection(bool logError);
    static std::string ErrorResolving(Engine::TypeId type);

    Engine::Task<void> InitializeAll();
    // Calls every Initialize in bind order; the failure of a call, if any.
    std::exception_ptr StartInitializations(std::vector<Engine::Task<void>>& tasks,
                                            std::vector<Engine::TypeId>& owners) const;
    void ForgetInitializeTask();
    Engine::Task<void> PausePass(bool pause);

    static inline Engine::Ref<DiContainer> _instance;

    // Table order is bind order; a rebound key keeps its place.
    std::vector<std::pair<Engine::TypeId, Binding>> _dependencies;
    std::unordered_map<Engine::TypeId, size_t> _index;
    bool _initialized = false;
    std::exception_ptr _initializationError;
    Engine::Task<void> _initializeTask;
    std::vector<Role<IInitializable>> _initializables;
    std::vector<Role<ITickable>> _tickables;
    std::vector<Role<IFixedTickable>> _fixedTickables;
    std::vector<Role<ILateTickable>> _lateTickables;
    std::vector<Role<IDisposable>> _disposables;
    std::vector<Role<IPausable>> _pausables;
    std::vector<Role<IAsyncPausable>> _asyncPausables;
};
ENGINE_CLASS(DiContainer, BaseBehaviour);

template <class T>
std::shared_ptr<T> DiContainer::NonOwning(T* component) {
    return std::shared_ptr<T>(component, [](T*) {});
}

template <class T>
DiContainer::Binding DiContainer::MakeBinding(const std::shared_ptr<T>& implementation, bool isComponent) {
    Binding binding;
    binding.type = Engine::Types::Of<T>();
    binding.dynamicType = binding.type;
    binding.isComponent = isComponent;
    if (!implementation)
        return binding;
    binding.object = std::shared_ptr<void>(implementation, static_cast<void*>(implementation.get()));
    binding.mostDerived = static_cast<void*>(implementation.get());
    if constexpr (std::is_polymorphic_v<T>) {
        Engine::TypeId actual = Engine::Types::OfObject(*implementation);
        if (actual != binding.type) {
            binding.dynamicType = actual;
            binding.mostDerived = dynamic_cast<void*>(implementation.get());
        }
    }
    if constexpr (std::is_base_of_v<Engine::Component, T>) {
        if (isComponent)
            binding.component = Engine::Ref<Engine::Component>(implementation.get());
    }
    return binding;
}

template <class T, class I>
void DiContainer::AddRole(std::vector<Role<I>>& list, const std::shared_ptr<T>& implementation, bool isComponent) {
    std::shared_ptr<I> role;
    if constexpr (std::is_base_of_v<I, T>)
        role = implementation;
    else if constexpr (std::is_polymorphic_v<T>)
        role = std::dynamic_pointer_cast<I>(implementation);
    if (!role)
        return;
    Role<I> entry{role, isComponent, {}, Engine::Types::Of<T>()};
    if constexpr (std::is_base_of_v<Engine::Component, T>) {
        if (isComponent)
            entry.component = Engine::Ref<Engine::Component>(implementation.get());
    }
    list.push_back(std::move(entry));
}

template <class T>
void DiContainer::BindInternal(const std::shared_ptr<T>& implementation, bool isComponent) {
    AddToDependenciesDict(Engine::Types::Of<T>(), MakeBinding(implementation, isComponent));
    if (!implementation)
        return;
    // The run-time class decides the roles; no duplicate check, so a second
    // bind of a type keeps the first object in every list.
    AddRole(_initializables, implementation, isComponent);
    AddRole(_tickables, implementation, isComponent);
    AddRole(_fixedTickables, implementation, isComponent);
    AddRole(_lateTickables, implementation, isComponent);
    AddRole(_disposables, implementation, isComponent);
    AddRole(_pausables, implementation, isComponent);
    AddRole(_asyncPausables, implementation, isComponent);
}

template <class T>
void DiContainer::AddInterfaces(const std::shared_ptr<T>& instance, bool isComponent) {
    static const Engine::TypeId lifeCycle[] = {
        Engine::Types::Of<IDisposable>(),   Engine::Types::Of<IFixedTickable>(), Engine::Types::Of<IInitializable>(),
        Engine::Types::Of<ILateTickable>(), Engine::Types::Of<IPausable>(),      Engine::Types::Of<ITickable>(),
        Engine::Types::Of<IAsyncPausable>()};
    std::vector<Engine::TypeId> keys;
    for (Engine::TypeId iface : Engine::Types::Interfaces(Engine::Types::Of<T>())) {
        bool excluded = false;
        for (Engine::TypeId role : lifeCycle)
            excluded = excluded || role == iface;
        if (!excluded)
            keys.push_back(iface);
    }
    if (keys.empty()) {
        Engine::Log::Warning("[DiContainer] Called BindInterfaceAndSelf for type " +
                             std::string(Engine::Types::Of<T>().QualifiedName()) + " but no interfaces were found");
        return;
    }
    for (Engine::TypeId key : keys)
        AddToDependenciesDict(key, MakeBinding(instance, isComponent));
}

template <class T>
void DiContainer::AddSubClasses(const std::shared_ptr<T>& instance, bool isComponent) {
    // The registry knows only our own classes, so engine bases never become keys.
    for (Engine::TypeId base : Engine::Types::BaseClasses(Engine::Types::Of<T>()))
        AddToDependenciesDict(base, MakeBinding(instance, isComponent));
}

template <class T>
std::shared_ptr<T> DiContainer::Bind(bool addInterfaces, bool addSubClasses) {
    static_assert(std::is_default_constructible_v<T>, "Bind<T> creates T with its parameterless constructor");
    static_assert(!std::is_base_of_v<Engine::Component, T>,
                  "engine components are bound with BindFromTemplate or BindFromNewObject");
    auto implementation = std::make_shared<T>();
    BindInternal(implementation, false);
    if (addInterfaces)
        AddInterfaces(implementation, false);
    if (addSubClasses)
        AddSubClasses(implementation, false);
    return implementation;
}

template <class T>
void DiContainer::BindComponent(T* component, bool addInterfaces, bool addSubClasses) {
    auto implementation = NonOwning(component);
    BindInternal(implementation, true);
    if (addInterfaces)
        AddInterfaces(implementation, true);
    if (addSubClasses)
        AddSubClasses(implementation, true);
}

template <class T>
    requires std::is_base_of_v<Engine::Component, T>
T* DiContainer::BindFromTemplate(const T* templateComponent, Engine::Transform* parentTransform,
                                 bool worldPositionStays, bool addInterfaces, bool addSubClasses) {
    if (templateComponent == nullptr)
        return nullptr;
    if (parentTransform == nullptr)
        parentTransform = transform();
    T* clone = Engine::GameObject::Instantiate(*templateComponent, parentTransform, worldPositionStays);
    if (clone == nullptr) {
        Engine::Log::Error("[DiContainer] Could not clone the template of " +
                           std::string(Engine::Types::Of<T>().QualifiedName()));
        return nullptr;
    }
    BindComponent(clone, addInterfaces, addSubClasses);
    return clone;
}

template <class T>
    requires std::is_base_of_v<Engine::Component, T>
T* DiContainer::BindFromNewObject(bool addInterfaces, bool addSubClasses) {
    Engine::GameObject* owner = gameObject();
    if (owner == nullptr) {
        Engine::Log::Error("[DiContainer] BindFromNewObject needs the container on a scene object");
        return nullptr;
    }
    T* component = owner->AddComponent<T>();
    if (component == nullptr)
        return nullptr;
    BindComponent(component, addInterfaces, addSubClasses);
    return component;
}

template <class T>
void DiContainer::UnBind() {
    auto found = _index.find(Engine::Types::Of<T>());
    if (found == _index.end())
        return;
    _dependencies.erase(_dependencies.begin() + static_cast<std::ptrdiff_t>(found->second));
    _index.clear();
    for (size_t i = 0; i < _dependencies.size(); ++i)
        _index[_dependencies[i].first] = i;
}

template <class T>
std::shared_ptr<T> DiContainer::Resolve(bool logError) {
    DiContainer* container = _instance.Get();
    if (container == nullptr) {
        ReportNoContainerForResolve(logError);
        return nullptr;
    }
    std::shared_ptr<void> value = container->ResolveInternal(Engine::Types::Of<T>(), logError);
    return std::shared_ptr<T>(value, static_cast<T*>(value.get()));
}

template <class T>
void DiContainer::ResolveDependencies(T* obj, bool logError) {
    DiContainer* container = _instance.Get();
    if (container == nullptr) {
        ReportNoContainerForInjection(logError);
        return;
    }
    if (obj == nullptr) {
        Engine::Log::Error("[DiContainer] ResolveDependencies was given no object");
        return;
    }
    Engine::TypeId type = Engine::Types::Of<T>();
    void* target = static_cast<void*>(obj);
    if constexpr (std::is_polymorphic_v<T>) {
        Engine::TypeId actual = Engine::Types::OfObject(*obj);
        if (actual != type) {
            type = actual;
            target = dynamic_cast<void*>(obj);
        }
    }
    container->ResolveDependenciesInternal(target, type, logError);
}

} // namespace Brasswick::Core

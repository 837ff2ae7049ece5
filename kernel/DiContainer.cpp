#include "kernel/DiContainer.h"

#include "engine/core/Awaiters.h"

namespace Brasswick::Core {

DiContainer::DiContainer() {
    // A container created later takes the slot over.
    _instance = Engine::Ref<DiContainer>(this);
}

DiContainer::~DiContainer() {
    ForgetInitializeTask();
}

void DiContainer::ForgetInitializeTask() {
    // A failure was logged as an error already; reading it keeps the
    // unobserved-failure report from saying it twice. Awaiters still get it.
    (void)_initializeTask.Exception();
    _initializeTask = {};
}

void DiContainer::Awake() {
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void DiContainer::AddToDependenciesDict(Engine::TypeId key, Binding implementation) {
    auto found = _index.find(key);
    if (found != _index.end()) {
        _dependencies[found->second].second = std::move(implementation);
        return;
    }
    _index.emplace(key, _dependencies.size());
    _dependencies.emplace_back(key, std::move(implementation));
}

std::vector<Engine::TypeId> DiContainer::BoundClasses() const {
    std::vector<Engine::TypeId> classes;
    for (const auto& [key, binding] : _dependencies)
        if (key == binding.type) classes.push_back(key);
    return classes;
}

namespace {
template <class List>
std::vector<Engine::TypeId> TypesOf(const List& list) {
    std::vector<Engine::TypeId> types;
    for (const auto& entry : list) types.push_back(entry.type);
    return types;
}
} // namespace

std::vector<Engine::TypeId> DiContainer::RoleMembers(eRole role) const {
    switch (role) {
    case eRole::Initialize: return TypesOf(_initializables);
    case eRole::Tick: return TypesOf(_tickables);
    case eRole::LateTick: return TypesOf(_lateTickables);
    case eRole::FixedTick: return TypesOf(_fixedTickables);
    case eRole::Pause: return TypesOf(_pausables);
    case eRole::AsyncPause: return TypesOf(_asyncPausables);
    case eRole::Dispose: return TypesOf(_disposables);
    }
    return {};
}

std::string DiContainer::ErrorResolving(Engine::TypeId type) {
    return "[DiContainer] Error resolving the dependency type " + std::string(type.QualifiedName());
}

void DiContainer::ReportNoContainerForResolve(bool logError) {
    if (logError)
        throw Exception("[DiContainer] The instance doesn't exist.");
    Engine::Log::Error("[DiContainer] Failed to resolve, DiContainer is null");
}

void DiContainer::ReportNoContainerForInjection(bool logError) {
    if (logError)
        throw Exception("[DiContainer] The instance doesn't exist.");
    Engine::Log::Error("Dependency instance is null");
}

std::shared_ptr<void> DiContainer::ResolveInternal(Engine::TypeId type, bool logError) const {
    auto found = _index.find(type);
    if (found == _index.end()) {
        std::string message = ErrorResolving(type);
        if (logError)
            throw Exception(message);
        Engine::Log::Error(message);
        return nullptr;
    }
    const Binding& binding = _dependencies[found->second].second;
    if (!binding.HasValue())
        return nullptr;
    std::shared_ptr<void> value = Engine::Types::Cast(binding.object, binding.type, type);
    if (!value)
        throw InvalidCastException("[DiContainer] The value bound under " + std::string(type.QualifiedName()) +
                                   " is a " + std::string(binding.type.QualifiedName()));
    return value;
}

void DiContainer::ResolveDependenciesInternal(void* obj, Engine::TypeId objType, bool logError) const {
    // Fields come base first; a strict failure leaves the later fields unset.
    for (const Engine::InjectableField& field : Engine::Types::InjectableFields(objType)) {
        Engine::TypeId fieldType = field.Type();
        auto found = _index.find(fieldType);
        if (found == _index.end()) {
            // An optional dependency may simply not be bound in this build.
            if (field.IsOptional())
                continue;
            if (logError)
                throw Exception(ErrorResolving(fieldType));
            Engine::Log::Error("Couldn't resolve dependencies for " + std::string(fieldType.QualifiedName()));
            continue;
        }
        const Binding& binding = _dependencies[found->second].second;
        if (!binding.HasValue())
            continue;
        // A component service's fields are tied to its scene object's life.
        const Engine::Object* owner = binding.isComponent ? binding.component.Get() : nullptr;
        field.SetOn(obj, objType, binding.object, binding.type, owner);
    }
}

void DiContainer::ResolveDependencies(bool logError) {
    for (size_t i = 0; i < _dependencies.size(); ++i) {
        const Binding& binding = _dependencies[i].second;
        if (binding.HasValue())
            ResolveDependenciesInternal(binding.mostDerived, binding.dynamicType, logError);
    }
}

namespace {

std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace

Engine::Task<void> DiContainer::Initialize() {
    _initializeTask = InitializeAll();
    return _initializeTask;
}

std::exception_ptr DiContainer::StartInitializations(std::vector<Engine::Task<void>>& tasks,
                                                     std::vector<Engine::TypeId>& owners) const {
    // A copy, and only here: the waiting coroutine must not keep the services
    // alive, or a service whose initialisation never ends would outlive us.
    std::vector<Role<IInitializable>> initializables = _initializables;
    tasks.reserve(initializables.size());
    owners.reserve(initializables.size());
    try {
        for (const Role<IInitializable>& entry : initializables) {
            if (entry.Get() == nullptr)
                continue;
            owners.push_back(Engine::Types::OfObject(*entry.target));
            tasks.push_back(entry.target->Initialize());
        }
    } catch (...) {
        std::exception_ptr failure = std::current_exception();
        Engine::Log::Error("[DiContainer] Initialize of " + std::string(owners.back().QualifiedName()) + " failed (" +
                           Describe(failure) + "); services will not tick");
        return failure;
    }
    return nullptr;
}

Engine::Task<void> DiContainer::InitializeAll() {
    Engine::Ref<DiContainer> self(this);
    std::vector<Engine::Task<void>> tasks;
    std::vector<Engine::TypeId> owners;
    std::exception_ptr failure = StartInitializations(tasks, owners);
    if (!failure) {
        try {
            co_await Engine::WhenAll(tasks);
        } catch (...) {
            failure = std::current_exception();
        }
        // Once the container is gone (its services with it) there is nobody to tell.
        for (size_t i = 0; failure && self && i < tasks.size(); ++i) {
            if (tasks[i].IsFaulted())
                Engine::Log::Error("[DiContainer] Initialize of " + std::string(owners[i].QualifiedName()) +
                                   " failed (" + Describe(tasks[i].Exception()) + "); services will not tick");
        }
    }
    if (failure) {
        if (DiContainer* container = self.Get())
            container->_initializationError = failure;
        std::rethrow_exception(failure);
    }
    if (DiContainer* container = self.Get())
        container->_initialized = true;
}

void DiContainer::Update() {
    if (!_initialized)
        return;
    // By index with a held reference: a tick may dispose the container.
    for (size_t i = 0; i < _tickables.size(); ++i) {
        if (_tickables[i].Get() == nullptr)
            continue;
        std::shared_ptr<ITickable> target = _tickables[i].target;
        target->Tick();
    }
}

void DiContainer::LateUpdate() {
    if (!_initialized)
        return;
    for (size_t i = 0; i < _lateTickables.size(); ++i) {
        if (_lateTickables[i].Get() == nullptr)
            continue;
        std::shared_ptr<ILateTickable> target = _lateTickables[i].target;
        target->LateTick();
    }
}

void DiContainer::FixedUpdate() {
    if (!_initialized)
        return;
    for (size_t i = 0; i < _fixedTickables.size(); ++i) {
        if (_fixedTickables[i].Get() == nullptr)
            continue;
        std::shared_ptr<IFixedTickable> target = _fixedTickables[i].target;
        target->FixedTick();
    }
}

void DiContainer::OnApplicationPause(bool paused) {
    // Nobody awaits the pass; a failure reaches the log as an unobserved task failure.
    (void)PausePass(paused);
}

Engine::Task<void> DiContainer::PausePass(bool pause) {
    std::vector<Role<IPausable>> pausables = _pausables;
    std::vector<Role<IAsyncPausable>> asyncPausables = _asyncPausables;
    for (const Role<IPausable>& entry : pausables)
        if (entry.Get() != nullptr)
            entry.target->Pause(pause);
    for (const Role<IAsyncPausable>& entry : asyncPausables)
        if (entry.Get() != nullptr)
            co_await entry.target->Pause(pause);
}

namespace {

// Disposes every entry in list order. Each service leaves the list as it is disposed, so after a
// Dispose that threw, the next pass goes on with the rest instead of disposing twice.
template <class Disposables>
void DisposeInOrder(Disposables& disposables) {
    while (!disposables.empty()) {
        auto entry = std::move(disposables.front());
        disposables.erase(disposables.begin());
        if (entry.Get() != nullptr)
            entry.target->Dispose();
    }
}

} // namespace

void DiContainer::Dispose() {
    DisposeInOrder(_disposables);
    // Services hold each other through their injected fields, often both ways; clearing every
    // field the container filled breaks those cycles, so the services go with the container.
    for (const auto& [key, binding] : _dependencies) {
        if (!binding.HasValue()) continue;
        for (const Engine::InjectableField& field : Engine::Types::InjectableFields(binding.dynamicType))
            field.SetOn(binding.mostDerived, binding.dynamicType, nullptr, field.Type());
    }
    _dependencies.clear();
    _index.clear();
    _initializables.clear();
    _tickables.clear();
    _fixedTickables.clear();
    _lateTickables.clear();
    _pausables.clear();
    _asyncPausables.clear();
    ForgetInitializeTask();
    // Only our own slot: a newer container may have taken it over.
    if (_instance.Get() == this)
        _instance.Reset();
}

void DiContainer::OnQuit() {
    // The services are disposed (the user record goes into the backend's cache), but the
    // bindings and the injected fields stay until the container is torn down: the quit hooks of
    // other objects run after this one and still write what the disposal left unsent.
    DisposeInOrder(_disposables);
}

void DiContainer::OnApplicationQuit() {
    OnQuit();
}

void DiContainer::OnTeardown() {
    BaseBehaviour::OnTeardown();
    Dispose();
}

} // namespace Brasswick::Core

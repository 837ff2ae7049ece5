/*
 * Reuses copies of one template object. GetPooledInstance hands out an available entry of _pool,
 * or lets NewPooledInstance copy the template while there is room; Return runs the deactivation
 * hooks, switches the object off and parks it under an inactive holder. _isAvailableForPooling
 * decides which of the two states an entry is in, and it changes before the hooks run. Hooks may
 * destroy the instance, so HandOut and Return keep a Ref to it and test that before going on.
 */
#include "kernel/BWObjectPool.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "kernel/IPoolableMessages.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/SceneObjectUtility.h"

namespace Brasswick::Core {

namespace {

// One component hook, logged rather than thrown, as the frame loop does.
void Guarded(const std::function<void()>& call) {
    // A failing hook does not keep the remaining components from getting theirs. Exceptions not
    // derived from std::exception still pass through.
    try {
        call();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    }
}

// The components of the object and its active descendants, collected first:
// hooks may change the tree while they run.
std::vector<Engine::Ref<Engine::Component>> TreeComponents(Engine::GameObject* object) {
    std::vector<Engine::Ref<Engine::Component>> components;
    std::vector<Engine::GameObject*> stack{object};
    while (!stack.empty()) {
        Engine::GameObject* current = stack.back();
        stack.pop_back();
        // The root is taken even when inactive. An inactive descendant is left out with its whole
        // subtree, since its children are never pushed.
        if (current != object && !current->activeInHierarchy())
            continue;
        for (Engine::Component* component : current->GetComponents<Engine::Component>())
            components.emplace_back(component);
        Engine::Transform* transform = current->transform();
        // Pushed last to first, so they are popped in sibling order: the parent, then child 0 with
        // its subtree, then child 1.
        for (int i = transform->childCount() - 1; i >= 0; --i)
            stack.push_back(transform->GetChild(i)->gameObject());
    }
    return components;
}

template <class F>
void Broadcast(Engine::GameObject* object, F&& send) {
    // Each Ref is read just before its call, so a component destroyed by an earlier hook is
    // skipped.
    for (const Engine::Ref<Engine::Component>& ref : TreeComponents(object))
        if (Engine::Component* component = ref.Get())
            Guarded([&] { send(component); });
}

void SendToMessages(Engine::Component* component, void (IPoolableMessages::*message)()) {
    if (auto* receiver = dynamic_cast<IPoolableMessages*>(component))
        (receiver->*message)();
}

} // namespace

BWObjectPool::BWObjectPool(BWPoolableObject* templatePoolObj, ObjectPoolService* service)
    : _templatePoolObj(templatePoolObj), _service(service) {
    // The name is copied because log messages still need it after the template is gone.
    if (templatePoolObj != nullptr)
        _templateName = templatePoolObj->name();
}

void BWObjectPool::EnsureSetAndHolder() {
    if (!_pool)
        _pool.emplace();
    EnsureHolder();
}

// Makes the holder on first need and again if it was destroyed. Without a live template no new
// holder can be made and the result is null.
Engine::GameObject* BWObjectPool::EnsureHolder() {
    if (Engine::GameObject* holder = _poolParentDummy.Get())
        return holder;
    BWPoolableObject* templatePoolObj = _templatePoolObj.Get();
    if (templatePoolObj == nullptr)
        return nullptr;
    Engine::GameObject* holder = Engine::GameObject::Create("POOL:" + _templateName);
    // Whatever is parked below an inactive holder is inactive in the hierarchy too.
    holder->SetActive(false);
    if (templatePoolObj->doNotDestroyOnLoad)
        Engine::Object::DontDestroyOnLoad(holder);
    _poolParentDummy = Engine::Ref<Engine::GameObject>(holder);
    return holder;
}

Engine::GameObject* BWObjectPool::GetPooledInstance(std::optional<Engine::Vector3> position,
                                                    std::optional<Engine::Quaternion> rotation) {
    EnsureSetAndHolder();
    BWPoolableObject* templatePoolObj = _templatePoolObj.Get();
    if (templatePoolObj == nullptr) {
        Engine::Log::Error("[BWObjectPool] The template of pool " + _templateName + " no longer exists");
        return nullptr;
    }
    // The first available entry in order of creation wins; entries whose object was destroyed are
    // passed over.
    for (const Engine::Ref<BWPoolableObject>& entry : *_pool) {
        BWPoolableObject* instance = entry.Get();
        if (instance == nullptr || !instance->_isAvailableForPooling)
            continue;
        Engine::Transform* transform = instance->transform();
        Engine::Transform* source = templatePoolObj->transform();
        // Off the holder first, so the placement below is in world space.
        transform->SetParent(nullptr, false);
        transform->SetPosition(position ? *position : source->position());
        transform->SetRotation(rotation ? *rotation : source->rotation());
        // Undoes any scaling done by the previous use.
        transform->SetLocalScale(source->localScale());
        instance->_usageCount += 1;
        HandOut(instance);
        return instance->gameObject();
    }
    // Destroyed instances do not count: with maxPoolSize 3 and one of three entries dead, the
    // count is 2 and a new copy is made.
    if (GetObjectCount() >= templatePoolObj->maxPoolSize)
        return nullptr;
    // A new copy does not go through HandOut, so it gets OnPoolableInstanceAwake but not
    // OnPoolableObjectActivated.
    BWPoolableObject* created = NewPooledInstance(position, rotation);
    return created != nullptr ? created->gameObject() : nullptr;
}

BWPoolableObject* BWObjectPool::NewPooledInstance(std::optional<Engine::Vector3> position,
                                                  std::optional<Engine::Quaternion> rotation) {
    BWPoolableObject* templatePoolObj = _templatePoolObj.Get();
    if (templatePoolObj == nullptr || templatePoolObj->gameObject() == nullptr)
        return nullptr;
    const Engine::GameObject& source = *templatePoolObj->gameObject();
    Engine::GameObject* object = position && rotation ? Engine::GameObject::Instantiate(source, *position, *rotation)
                                                      : Engine::GameObject::Instantiate(source);
    if (object == nullptr)
        return nullptr;
    auto* instance = object->GetComponent<BWPoolableObject>();
    if (instance == nullptr) {
        Engine::Log::Error("[BWObjectPool] The copy of " + _templateName + " has no BWPoolableObject");
        return nullptr;
    }
    // Weak, so instances do not keep their pool alive. This needs the pool itself to be held by a
    // shared_ptr; otherwise the link is empty.
    instance->_myPool = weak_from_this();
    instance->_createdWithPoolController = true;
    instance->_isAvailableForPooling = false;
    // One counter on the service numbers the instances of all its pools; without a service the
    // number is 0.
    instance->_serialNumber = _service != nullptr ? ++_service->_globalSerialNumber : 0;
    instance->_usageCount += 1;
    if (instance->doNotDestroyOnLoad)
        Engine::Object::DontDestroyOnLoad(object);
    if (!_pool)
        _pool.emplace();
    // Entered before the broadcast, so a hook that asks the pool already finds this instance
    // counted.
    _pool->emplace_back(instance);
    // The engine has just run the life-cycle hooks of the new object itself.
    Broadcast(object, [](Engine::Component* c) { SendToMessages(c, &IPoolableMessages::OnPoolableInstanceAwake); });
    return instance;
}

void BWObjectPool::HandOut(BWPoolableObject* instance) {
    const Engine::Ref<BWPoolableObject> ref(instance);
    // Cleared before any hook runs: a hook that requests an instance from this pool would
    // otherwise be given this same one, and a hook that returns it would be ignored by Return.
    instance->_isAvailableForPooling = false;
    Engine::GameObject* object = instance->gameObject();
    instance->transform()->SetParent(nullptr, false);
    SceneObjectUtility::SetActiveSafe(object, true);
    if (!ref)
        return;
    if (instance->sendLifecycleMessages) {
        // The object already exists, so its set-up hooks are called directly to run again for the
        // new use.
        Broadcast(object, [](Engine::Component* c) { c->Awake(); });
        // Awake may have destroyed the object or switched it off, so both are tested before Start.
        if (ref && object->activeInHierarchy() && instance->_wasFirstFrameCalledByEngine)
            Broadcast(object, [](Engine::Component* c) { c->Start(); });
    }
    if (ref && instance->sendPoolableActivateDeactivateMessages)
        Broadcast(object, [](Engine::Component* c) { SendToMessages(c, &IPoolableMessages::OnPoolableObjectActivated); });
}

void BWObjectPool::DeactivateWithMessages(Engine::GameObject* object, const Settings& settings) {
    // Collected first, because returning a pooled child takes it out of this parent and would
    // shift the indices.
    std::vector<Engine::Ref<Engine::GameObject>> children;
    Engine::Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        children.emplace_back(transform->GetChild(i)->gameObject());
    for (const Engine::Ref<Engine::GameObject>& ref : children) {
        Engine::GameObject* child = ref.Get();
        if (child == nullptr)
            continue;
        BWPoolableObject* childPoolable = child->GetComponent<BWPoolableObject>();
        std::shared_ptr<BWObjectPool> childPool = childPoolable != nullptr ? childPoolable->_myPool.lock() : nullptr;
        // Take A with a plain child B and a pooled child C: B's hooks run with A's settings, C is
        // returned under its own settings, and A's components come last. Unlike TreeComponents,
        // this walk includes inactive children.
        if (childPool)
            childPool->Return(childPoolable);
        else
            DeactivateWithMessages(child, settings);
    }
    std::vector<Engine::Ref<Engine::Component>> components;
    for (Engine::Component* component : object->GetComponents<Engine::Component>())
        components.emplace_back(component);
    for (const Engine::Ref<Engine::Component>& ref : components) {
        Engine::Component* component = ref.Get();
        if (component == nullptr)
            continue;
        // OnDestroy is called here as a message only; the component lives on unless the hook
        // itself destroys it, hence the second test of ref below.
        if (settings.sendLifecycleMessages)
            Guarded([component] { component->OnDestroy(); });
        if (settings.sendPoolableActivateDeactivateMessages && ref)
            Guarded([component] { SendToMessages(component, &IPoolableMessages::OnPoolableObjectDeactivated); });
    }
}

void BWObjectPool::Return(BWPoolableObject* instance) {
    // A second return of the same instance does nothing.
    if (instance == nullptr || instance->_isAvailableForPooling)
        return;
    const Engine::Ref<BWPoolableObject> ref(instance);
    Engine::GameObject* object = instance->gameObject();
    // Set before the hooks, so a hook that returns this instance again stops at the test above
    // instead of recursing.
    instance->_isAvailableForPooling = true;
    // Set ahead of DeactivateWithMessages, which sends OnDestroy to the live object under the same
    // condition.
    if (instance->sendLifecycleMessages)
        instance->_destroyMessageFromPoolController = true;
    instance->transform()->SetParent(nullptr, true);
    // The settings are copied: a hook may destroy the instance on the way.
    const Settings settings{instance->sendLifecycleMessages, instance->sendPoolableActivateDeactivateMessages};
    DeactivateWithMessages(object, settings);
    if (!ref)
        return;
    // Switched off only now, so the hooks above ran before this deactivation.
    SceneObjectUtility::SetActiveSafe(object, false);
    // Without a holder the instance stays inactive at the top level and can still be handed out.
    if (Engine::GameObject* holder = EnsureHolder())
        instance->transform()->SetParent(holder->transform(), false);
}

BWPoolableObject* BWObjectPool::PreloadInstance() {
    BWPoolableObject* instance = NewPooledInstance(std::nullopt, std::nullopt);
    if (instance == nullptr)
        return nullptr;
    // Marked before Return, so the deactivation hooks can already see it. A preloaded instance
    // goes through these hooks once before its first use.
    instance->_wasPreloaded = true;
    Return(instance);
    return instance;
}

int BWObjectPool::GetObjectCount() const {
    if (!_pool)
        return 0;
    return static_cast<int>(std::count_if(_pool->begin(), _pool->end(),
                                          [](const Engine::Ref<BWPoolableObject>& entry) { return entry.Get() != nullptr; }));
}

// Drops the entry and all dead entries with it; the object itself is not destroyed.
void BWObjectPool::Remove(BWPoolableObject* poolObj) {
    if (!_pool)
        return;
    // By address: the entry of an object being destroyed may already read as null.
    std::erase_if(*_pool, [poolObj](const Engine::Ref<BWPoolableObject>& entry) {
        return entry.Get() == poolObj || entry.Get() == nullptr;
    });
}

int BWObjectPool::_SetAllAvailable() {
    int count = 0;
    // Works on a copy of the list, so hooks that add or remove entries do not disturb the loop. An
    // instance already returned as the child of an earlier one is still counted.
    for (BWPoolableObject* instance : _GetAllObjects(false)) {
        Return(instance);
        ++count;
    }
    return count;
}

// Instances in use are destroyed as well. The pool can be used again while the template lives,
// since the next request makes a new holder.
void BWObjectPool::DestroyAndCleanup() {
    if (_pool) {
        for (const Engine::Ref<BWPoolableObject>& entry : *_pool)
            if (BWPoolableObject* instance = entry.Get())
                Engine::Object::Destroy(instance->gameObject());
        _pool->clear();
    }
    if (Engine::GameObject* holder = _poolParentDummy.Get())
        Engine::Object::Destroy(holder);
    _poolParentDummy.Reset();
}

std::vector<BWPoolableObject*> BWObjectPool::_GetAllObjects(bool includeInactiveObjects) const {
    std::vector<BWPoolableObject*> objects;
    if (!_pool)
        return objects;
    for (const Engine::Ref<BWPoolableObject>& entry : *_pool) {
        BWPoolableObject* instance = entry.Get();
        // Goes by the pool's flag, not by the active state: an instance in use that was switched
        // off by other code is still listed.
        if (instance != nullptr && (includeInactiveObjects || !instance->_isAvailableForPooling))
            objects.push_back(instance);
    }
    return objects;
}

} // namespace Brasswick::Core

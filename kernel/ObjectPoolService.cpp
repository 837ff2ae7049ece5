/*
 * Hands out scene objects from per-template pools and decides, when one is given up, whether it is
 * returned or destroyed. Instantiate looks up or creates the template's pool and falls back to an
 * unpooled copy when the pool yields nothing. Immediate Destroy picks its route by the poolable
 * component and its link to a pool. Timed destroys wait in a list that Update counts down before
 * passing the due objects to immediate Destroy. Teardown drops those waits.
 */
#include "kernel/ObjectPoolService.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brasswick::Core {

namespace {

// An object already marked for destruction counts as gone, so a second Destroy on it does nothing.
bool Missing(const Engine::GameObject* object) {
    return object == nullptr || object->IsDestroyPending();
}

} // namespace

ObjectPoolService::ObjectPoolService() {
    _instance = Engine::Ref<ObjectPoolService>(this);
}

// Only the base part is copied; the pools stay behind because each was built with a pointer to the
// service that owns it. The copy also takes over as the current instance.
ObjectPoolService::ObjectPoolService(const ObjectPoolService& other) : ComponentImpl(other) {
    _instance = Engine::Ref<ObjectPoolService>(this);
}

ObjectPoolService::~ObjectPoolService() {
    // A later service may have replaced this one as the instance; its registration must survive
    // this destructor.
    if (_instance.Get() == this)
        _instance.Reset();
}

std::shared_ptr<BWObjectPool> ObjectPoolService::GetOrCreatePool(BWPoolableObject* templatePoolObj) {
    Engine::GameObject* templateObject = templatePoolObj->gameObject();
    // Keyed by the template object's instance id, so two templates that share a name still get
    // separate pools.
    const int64_t key = templateObject->GetInstanceID();
    auto found = _pools.find(key);
    if (found != _pools.end())
        return found->second;
    auto pool = std::make_shared<BWObjectPool>(templatePoolObj, this);
    _pools.emplace(key, pool);
    return pool;
}

std::shared_ptr<BWObjectPool> ObjectPoolService::GetPool(const Engine::GameObject* templateObject) const {
    if (templateObject == nullptr)
        return nullptr;
    auto found = _pools.find(templateObject->GetInstanceID());
    return found == _pools.end() ? nullptr : found->second;
}

Engine::GameObject* ObjectPoolService::Instantiate(Engine::GameObject* templateObject) {
    if (templateObject == nullptr) {
        Engine::Log::Error("[ObjectPoolService] Instantiate was given no template");
        return nullptr;
    }
    BWPoolableObject* poolable = templateObject->GetComponent<BWPoolableObject>();
    if (poolable == nullptr) {
        Engine::Log::Warning("Object " + templateObject->name() + " not poolable");
        return Engine::GameObject::Instantiate(*templateObject);
    }
    if (Engine::GameObject* pooled = GetOrCreatePool(poolable)->GetPooledInstance())
        return pooled;
    return InstantiateWithoutPool(templateObject);
}

Engine::GameObject* ObjectPoolService::Instantiate(Engine::GameObject* templateObject, const Engine::Vector3& position,
                                                   const Engine::Quaternion& rotation) {
    if (templateObject == nullptr) {
        Engine::Log::Error("[ObjectPoolService] Instantiate was given no template");
        return nullptr;
    }
    BWPoolableObject* poolable = templateObject->GetComponent<BWPoolableObject>();
    if (poolable == nullptr)
        return Engine::GameObject::Instantiate(*templateObject, position, rotation);
    if (Engine::GameObject* pooled = GetOrCreatePool(poolable)->GetPooledInstance(position, rotation))
        return pooled;
    return InstantiateWithoutPool(templateObject, position, rotation);
}

Engine::GameObject* ObjectPoolService::InstantiateWithoutPool(Engine::GameObject* templateObject) {
    return InstantiateWithoutPool(templateObject, Engine::Vector3::zero(), Engine::Quaternion::identity());
}

Engine::GameObject* ObjectPoolService::InstantiateWithoutPool(Engine::GameObject* templateObject,
                                                              const Engine::Vector3& position,
                                                              const Engine::Quaternion& rotation) {
    if (templateObject == nullptr) {
        Engine::Log::Error("[ObjectPoolService] InstantiateWithoutPool was given no template");
        return nullptr;
    }
    Engine::GameObject* object = Engine::GameObject::Instantiate(*templateObject, position, rotation);
    if (object == nullptr)
        return nullptr;
    // The copy brings the template's poolable component along. Removing it makes later Destroy
    // calls treat the object, and its children, as unpooled.
    if (BWPoolableObject* poolable = object->GetComponent<BWPoolableObject>()) {
        if (poolable->doNotDestroyOnLoad)
            Engine::Object::DontDestroyOnLoad(object);
        poolable->_createdWithPoolController = true;
        // Gone at the end of the frame: from then on an ordinary object.
        Engine::Object::Destroy(poolable);
    }
    return object;
}

void ObjectPoolService::Destroy(Engine::GameObject* object) {
    if (Missing(object))
        return;
    BWPoolableObject* poolable = object->GetComponent<BWPoolableObject>();
    // A component that is itself about to be removed marks an unpooled copy still in its first
    // frame, which takes the ordinary route.
    if (poolable == nullptr || poolable->IsDestroyPending()) {
        // The children are collected before detaching because that empties the list being walked.
        // They are held as Refs since destroying one child may remove another before its turn.
        std::vector<Engine::Ref<Engine::GameObject>> children;
        Engine::Transform* transform = object->transform();
        for (int i = 0; i < transform->childCount(); ++i)
            children.emplace_back(transform->GetChild(i)->gameObject());
        // Detaching comes before the parent is destroyed; otherwise pooled children would be
        // destroyed with it instead of going back to their pools.
        transform->DetachChildren();
        for (const Engine::Ref<Engine::GameObject>& child : children)
            if (Engine::GameObject* alive = child.Get())
                Destroy(alive);
        Engine::Object::Destroy(object);
        return;
    }
    // The object holds only a weak link to its pool. Once the pool is gone the lock fails and the
    // object is destroyed like any other.
    if (std::shared_ptr<BWObjectPool> pool = poolable->_myPool.lock()) {
        pool->Return(poolable);
        return;
    }
    if (!poolable->_createdWithPoolController)
        Engine::Log::Warning("Poolable object " + object->name() + " not created with ObjectPoolController");
    Engine::Object::Destroy(object);
}

// Even a zero or negative duration only queues the object; nothing is destroyed until an Update
// runs.
void ObjectPoolService::Destroy(Engine::GameObject* object, float duration) {
    if (Missing(object))
        return;
    PendingDestroy wait;
    wait.lease.Set(object->transform(), true);
    wait.remaining = duration;
    wait.requestFrame = Engine::Time::frameCount();
    _pendingDestroys.push_back(std::move(wait));
}

// The request frame's own delta is not counted. With a wait of 0.05 s asked for in frame 10 and
// steps of 0.02 s, frames 11, 12 and 13 leave 0.03, 0.01 and -0.01, so the object goes in frame
// 13.
void ObjectPoolService::Update() {
    if (_pendingDestroys.empty())
        return;
    const int64_t frame = Engine::Time::frameCount();
    const float delta = Engine::Time::deltaTime();
    // Taken out first: a destroy may queue further waits.
    std::vector<PendingDestroy> pending = std::move(_pendingDestroys);
    _pendingDestroys.clear();
    std::vector<Engine::Ref<Engine::GameObject>> due;
    for (PendingDestroy& wait : pending) {
        // The lease has lapsed, so the wait is dropped without touching the object.
        if (wait.lease.Get() == nullptr)
            continue;
        if (frame > wait.requestFrame)
            wait.remaining -= delta;
        // Float steps that nominally add up to the wait must not run a frame over.
        if (wait.remaining <= 1e-5f)
            due.emplace_back(wait.lease.Get()->gameObject());
        else
            _pendingDestroys.push_back(std::move(wait));
    }
    // An earlier entry's destruction may have taken a later one with it; its Ref then gives null,
    // which Destroy ignores.
    for (const Engine::Ref<Engine::GameObject>& object : due)
        Destroy(object.Get());
}

void ObjectPoolService::Preload(Engine::GameObject* templateObject) {
    if (templateObject == nullptr)
        return;
    BWPoolableObject* poolable = templateObject->GetComponent<BWPoolableObject>();
    if (poolable == nullptr) {
        Engine::Log::Warning("Object " + templateObject->name() + " not poolable");
        return;
    }
    std::shared_ptr<BWObjectPool> pool = GetOrCreatePool(poolable);
    // With a preloadCount of 5 and 3 objects counted, 2 are made. A pool already at or above the
    // count gives zero or less, and the loop does not run.
    const int missing = poolable->preloadCount - pool->GetObjectCount();
    for (int i = 0; i < missing; ++i)
        pool->PreloadInstance();
}

void ObjectPoolService::DestroyPool(Engine::GameObject* templateObject) {
    if (templateObject == nullptr)
        return;
    auto found = _pools.find(templateObject->GetInstanceID());
    if (found == _pools.end())
        return;
    // The local pointer keeps the pool alive through its cleanup after the map entry is erased.
    // Erasing first means that a lookup made during cleanup no longer finds this pool, and a later
    // Instantiate starts a new one.
    std::shared_ptr<BWObjectPool> pool = std::move(found->second);
    _pools.erase(found);
    pool->DestroyAndCleanup();
}

void ObjectPoolService::DestroyPool(BWPoolableObject* templatePoolObj) {
    if (templatePoolObj != nullptr)
        DestroyPool(templatePoolObj->gameObject());
}

void ObjectPoolService::OnTeardown() {
    BaseBehaviour::OnTeardown();
    _pendingDestroys.clear();
    // Cleared here as well as in the destructor, so instance() stops answering with this service
    // as soon as it is torn down.
    if (_instance.Get() == this)
        _instance.Reset();
}

} // namespace Brasswick::Core

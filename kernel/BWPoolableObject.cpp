/*
 * Links a pooled instance to the pool that owns it and carries out its teardown. Pool-wide
 * requests go through a weak pointer, so an instance never keeps its pool alive and each request
 * handles a pool that is gone. On teardown a flag tells a message from the pool from a real
 * destruction, and only the latter removes the instance and notifies its components.
 */
#include "kernel/BWPoolableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kernel/BWObjectPool.h"
#include "kernel/IPoolableMessages.h"

namespace Brasswick::Core {

namespace {

// OnPoolableInstanceDestroy to the object's components and to descendants
// that are not pooled objects of their own.
void SendInstanceDestroy(Engine::GameObject* object) {
    for (Engine::Component* component : object->GetComponents<Engine::Component>()) {
        if (component == nullptr) {
            Engine::Log::Warning("NULL!!");
            continue;
        }
        if (auto* receiver = dynamic_cast<IPoolableMessages*>(component)) {
            // Caught for each receiver, so one that throws does not keep the rest from being told.
            try {
                receiver->OnPoolableInstanceDestroy();
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
        }
    }
    Engine::Transform* transform = object->transform();
    for (int i = 0; i < transform->childCount(); ++i) {
        Engine::GameObject* child = transform->GetChild(i)->gameObject();
        // A child with its own marker is skipped together with its whole subtree.
        if (child->GetComponent<BWPoolableObject>() == nullptr)
            SendInstanceDestroy(child);
    }
}

} // namespace

// Pool state is left at its defaults, so copying an instance in use still gives serial number 0,
// usage count 0 and no pool.
BWPoolableObject::BWPoolableObject(const BWPoolableObject& other)
    : ComponentImpl(other),
      maxPoolSize(other.maxPoolSize),
      preloadCount(other.preloadCount),
      doNotDestroyOnLoad(other.doNotDestroyOnLoad),
      sendLifecycleMessages(other.sendLifecycleMessages),
      sendPoolableActivateDeactivateMessages(other.sendPoolableActivateDeactivateMessages) {}

int BWPoolableObject::DeactivateAllPoolableObjectsOfMyKind() {
    std::shared_ptr<BWObjectPool> pool = _myPool.lock();
    return pool ? pool->_SetAllAvailable() : 0;
}

std::optional<std::vector<BWPoolableObject*>> BWPoolableObject::GetAllPoolableObjectsOfMyKind(
    bool includeInactiveObjects) const {
    // No pool gives nullopt, which callers can tell from a pool that returns an empty list.
    std::shared_ptr<BWObjectPool> pool = _myPool.lock();
    if (!pool)
        return std::nullopt;
    return pool->_GetAllObjects(includeInactiveObjects);
}

void BWPoolableObject::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    _wasFirstFrameCalledByEngine = true;
}

void BWPoolableObject::OnTeardown() {
    BaseBehaviour::OnTeardown();
    if (!_destroyMessageFromPoolController) {
        if (std::shared_ptr<BWObjectPool> pool = _myPool.lock())
            pool->Remove(this);
        // Only when the object itself goes: removing just this component (an
        // unpooled copy) leaves the object and its components alive.
        Engine::GameObject* object = gameObject();
        if (object != nullptr && object->IsBeingDestroyed())
            SendInstanceDestroy(object);
    }
    // The flag covers a single teardown; left set, it would make a later real destruction skip the
    // pool removal.
    _destroyMessageFromPoolController = false;
}

ENGINE_COMPONENT(BWPoolableObject);

} // namespace Brasswick::Core

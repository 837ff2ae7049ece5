#pragma once
// Reuses scene objects made from templates instead of destroying and
// re-creating them. A template takes part only when it carries a
// BWPoolableObject; the service keeps one BWObjectPool per such template.
// Returning an instance deactivates it and parks it under a hidden holder;
// taking one re-activates it, places it and re-runs its components'
// life-cycle hooks so they reset themselves. Templates without the component
// are created and destroyed normally. Lives on the container's object and is
// the single instance while it exists. Main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BWObjectPool.h"
#include "kernel/BWPoolableObject.h"
#include "kernel/BWPoolableReference.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

class ObjectPoolService : public Engine::ComponentImpl<ObjectPoolService, BaseBehaviour> {
public:
    ObjectPoolService();
    // A copy is a new, empty service.
    ObjectPoolService(const ObjectPoolService& other);
    ~ObjectPoolService() override;

    // The service, while one exists.
    static ObjectPoolService* instance() { return _instance.Get(); }

    // A pooled instance at the template's place, or an unpooled one when the
    // pool is full. A template without BWPoolableObject gets a plain copy
    // (with the warning "Object <name> not poolable").
    Engine::GameObject* Instantiate(Engine::GameObject* templateObject);
    // The same at a position and rotation; a plain copy without the warning.
    Engine::GameObject* Instantiate(Engine::GameObject* templateObject, const Engine::Vector3& position,
                                    const Engine::Quaternion& rotation);
    // A plain copy that behaves as an ordinary object from then on.
    Engine::GameObject* InstantiateWithoutPool(Engine::GameObject* templateObject);
    Engine::GameObject* InstantiateWithoutPool(Engine::GameObject* templateObject, const Engine::Vector3& position,
                                               const Engine::Quaternion& rotation);

    // A pooled object goes back to its pool; anything else is destroyed, its
    // children first given the same treatment (so pooled children go back
    // to their pools). A missing object does nothing.
    void Destroy(Engine::GameObject* object);
    // Destroy after `duration` seconds of game time; dropped when the service goes
    // first, or when a pooled object is returned or handed out again meanwhile.
    void Destroy(Engine::GameObject* object, float duration);

    // Tops the template's pool up to its preloadCount available instances.
    void Preload(Engine::GameObject* templateObject);
    // Destroys the template's pool with all its instances and forgets it.
    void DestroyPool(Engine::GameObject* templateObject);
    void DestroyPool(BWPoolableObject* templatePoolObj);

    // The template's pool, or null before its first use.
    std::shared_ptr<BWObjectPool> GetPool(const Engine::GameObject* templateObject) const;
    int32_t GlobalSerialNumber() const { return _globalSerialNumber; }
    size_t PendingDestroyCount() const { return _pendingDestroys.size(); }

    void Update() override;
    void OnTeardown() override;

private:
    friend class BWObjectPool;

    struct PendingDestroy {
        // The hand-out the wait was asked for: once the object is returned or
        // handed out again the wait lapses, so it never takes the object from
        // its next owner.
        BWPoolableReference<Engine::Transform> lease;
        float remaining = 0;
        // Time counts from the frame after the request.
        int64_t requestFrame = 0;
    };

    std::shared_ptr<BWObjectPool> GetOrCreatePool(BWPoolableObject* templatePoolObj);

    std::unordered_map<int64_t, std::shared_ptr<BWObjectPool>> _pools;
    int32_t _globalSerialNumber = 0;
    std::vector<PendingDestroy> _pendingDestroys;

    static inline Engine::Ref<ObjectPoolService> _instance;
};
ENGINE_CLASS(ObjectPoolService, BaseBehaviour);

} // namespace Brasswick::Core

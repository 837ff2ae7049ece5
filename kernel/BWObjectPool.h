#pragma once
// The instances of one poolable template. An instance is in use (active,
// anywhere in the scene) or available (inactive, parked under the pool's
// holder object "POOL:<template name>"), and moves between the two only by
// being handed out and returned. The pool never holds more than the
// template's maxPoolSize instances. Owned by ObjectPoolService.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "kernel/BWPoolableObject.h"

namespace Brasswick::Core {

class ObjectPoolService;

class BWObjectPool : public std::enable_shared_from_this<BWObjectPool> {
public:
    BWObjectPool(BWPoolableObject* templatePoolObj, ObjectPoolService* service);
    BWObjectPool(const BWObjectPool&) = delete;
    BWObjectPool& operator=(const BWObjectPool&) = delete;

    // An available instance placed at the position and rotation (else the
    // template's), or a new one while the pool is not full; none when full.
    Engine::GameObject* GetPooledInstance(std::optional<Engine::Vector3> position = std::nullopt,
                                          std::optional<Engine::Quaternion> rotation = std::nullopt);
    // A new instance, returned to the pool at once.
    BWPoolableObject* PreloadInstance();
    // Instances in the pool, in use or available (0 before first use).
    int GetObjectCount() const;
    void Remove(BWPoolableObject* poolObj);
    // Returns every instance in use; how many were returned.
    int _SetAllAvailable();
    // Destroys every instance's object and the holder.
    void DestroyAndCleanup();
    std::vector<BWPoolableObject*> _GetAllObjects(bool includeInactiveObjects) const;

    // Hands an instance back: deactivated, with its pooled children returned
    // to their own pools first, and parked under the holder.
    void Return(BWPoolableObject* instance);

    Engine::GameObject* Holder() const { return _poolParentDummy.Get(); }
    BWPoolableObject* TemplatePoolObject() const { return _templatePoolObj.Get(); }

private:
    BWPoolableObject* NewPooledInstance(std::optional<Engine::Vector3> position,
                                        std::optional<Engine::Quaternion> rotation);
    void HandOut(BWPoolableObject* instance);
    void EnsureSetAndHolder();
    Engine::GameObject* EnsureHolder();
    // The returned instance's message settings, used for its whole tree.
    struct Settings {
        bool sendLifecycleMessages;
        bool sendPoolableActivateDeactivateMessages;
    };

    // Children first; pooled children go back to their own pools.
    static void DeactivateWithMessages(Engine::GameObject* object, const Settings& settings);

    std::optional<std::vector<Engine::Ref<BWPoolableObject>>> _pool;
    Engine::Ref<BWPoolableObject> _templatePoolObj;
    Engine::Ref<Engine::GameObject> _poolParentDummy;
    ObjectPoolService* _service;
    std::string _templateName;
};

} // namespace Brasswick::Core

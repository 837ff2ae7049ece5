#pragma once
// Marks a template as poolable and carries, on every instance, the pool's
// bookkeeping. The settings are set on the template and copied into each
// instance; the per-instance state is the pool's and is never copied.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/io/JsonRecord.h"
#include "engine/core/TypeRegistry.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core {

class BWObjectPool;

class BWPoolableObject : public Engine::ComponentImpl<BWPoolableObject, BaseBehaviour> {
public:
    // Most instances the template's pool holds, in use and available together.
    int32_t maxPoolSize = 10;
    // Instances Preload makes available in advance.
    int32_t preloadCount = 0;
    // Instances and the pool's holder survive scene loads.
    bool doNotDestroyOnLoad = false;
    // Re-send the engine's creation and first-frame hooks when an instance is
    // handed out, and its destruction hook when it is returned.
    bool sendLifecycleMessages = true;
    // Send OnPoolableObjectActivated / OnPoolableObjectDeactivated.
    bool sendPoolableActivateDeactivateMessages = false;

    BWPoolableObject() = default;
    // Settings only: a copy is a new instance with no pool yet.
    BWPoolableObject(const BWPoolableObject& other);

    int32_t GetSerialNumber() const { return _serialNumber; }
    // 1 at creation, one more at every reuse.
    int32_t GetUsageCount() const { return _usageCount; }
    // Waiting in the pool.
    bool IsDeactivated() const { return _isAvailableForPooling; }
    bool WasPreloaded() const { return _wasPreloaded; }
    bool CreatedWithPoolController() const { return _createdWithPoolController; }
    // The owning pool; null on templates and unpooled instances.
    std::shared_ptr<BWObjectPool> MyPool() const { return _myPool.lock(); }

    // Returns every instance of this template that is in use; 0 without a pool.
    int DeactivateAllPoolableObjectsOfMyKind();
    // The live instances in use (or all with includeInactiveObjects); none without a pool.
    std::optional<std::vector<BWPoolableObject*>> GetAllPoolableObjectsOfMyKind(bool includeInactiveObjects) const;

    void OnFirstFrame() override;
    // A real destruction (not the one the pool re-sends on return) takes the
    // instance out of its pool and tells the object's components.
    void OnTeardown() override;

    ENGINE_JSON_BASE(BWPoolableObject, maxPoolSize, preloadCount, doNotDestroyOnLoad, sendLifecycleMessages,
                     sendPoolableActivateDeactivateMessages)

private:
    friend class BWObjectPool;
    friend class ObjectPoolService;

    bool _isAvailableForPooling = false;
    bool _createdWithPoolController = false;
    bool _destroyMessageFromPoolController = false;
    bool _wasPreloaded = false;
    bool _wasFirstFrameCalledByEngine = false;
    std::weak_ptr<BWObjectPool> _myPool;
    int32_t _serialNumber = 0;
    int32_t _usageCount = 0;
};
ENGINE_CLASS(BWPoolableObject, BaseBehaviour);

} // namespace Brasswick::Core

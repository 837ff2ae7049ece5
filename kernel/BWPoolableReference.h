#pragma once
// A handle to a component of a pooled object that notices when the object
// has been returned to its pool or handed out again since the handle was set:
// it then clears itself and reads as null, so a stale user cannot touch an
// instance that now belongs to someone else.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "kernel/BWPoolableObject.h"

namespace Brasswick::Core {

template <class T>
class BWPoolableReference {
public:
    BWPoolableReference() = default;
    explicit BWPoolableReference(T* componentOfPoolableObject) { Set(componentOfPoolableObject, false); }
    BWPoolableReference(const BWPoolableReference&) = default;
    BWPoolableReference& operator=(const BWPoolableReference&) = default;

    void Reset() {
        _pooledObj.Reset();
        _initialUsageCount = 0;
        _objComponent.Reset();
    }

    // A component of a non-poolable object is remembered too; without
    // allowNonePoolable that is logged as an error.
    void Set(T* componentOfPoolableObject, bool allowNonePoolable = false) {
        if (componentOfPoolableObject == nullptr) {
            Reset();
            return;
        }
        _objComponent = Engine::Ref<T>(componentOfPoolableObject);
        BWPoolableObject* pooled = componentOfPoolableObject->template GetComponent<BWPoolableObject>();
        _pooledObj = Engine::Ref<BWPoolableObject>(pooled);
        _initialUsageCount = pooled != nullptr ? pooled->GetUsageCount() : 0;
        if (pooled == nullptr && !allowNonePoolable)
            Engine::Log::Error("Object for PoolableReference must be poolable");
    }

    // The component while its object is the same use of the same instance;
    // null once the component is gone or the instance was returned or reused.
    T* Get() {
        T* component = _objComponent.Get();
        if (component == nullptr)
            return nullptr;
        // No pool marker (never had one, or it was removed from an unpooled copy).
        BWPoolableObject* pooled = _pooledObj.Get();
        if (pooled == nullptr)
            return component;
        if (pooled->GetUsageCount() == _initialUsageCount && !pooled->IsDeactivated())
            return component;
        Reset();
        return nullptr;
    }

private:
    Engine::Ref<BWPoolableObject> _pooledObj;
    int32_t _initialUsageCount = 0;
    Engine::Ref<T> _objComponent;
};

} // namespace Brasswick::Core

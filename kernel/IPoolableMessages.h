#pragma once
// The pool's own notifications to the components of pooled objects. A
// component that wants them implements this interface and overrides what it
// needs; the pool calls them directly (no lookup by name).
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core {

class IPoolableMessages {
public:
    virtual ~IPoolableMessages() = default;
    // A new pooled instance was made (to the object and its descendants).
    virtual void OnPoolableInstanceAwake() {}
    // Handed out of the pool, when the template asks for these messages.
    virtual void OnPoolableObjectActivated() {}
    // Returned to the pool, when the template asks for these messages.
    virtual void OnPoolableObjectDeactivated() {}
    // The pooled instance is really being destroyed.
    virtual void OnPoolableInstanceDestroy() {}
};
ENGINE_INTERFACE(IPoolableMessages);

} // namespace Brasswick::Core

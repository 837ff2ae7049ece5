#pragma once
// The idle framework's service life cycle: the framework context loads each
// service once, in its fixed order, and cleans it up at unbind.
#include <functional>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IService {
public:
    // Called with the service itself once it is ready.
    using LoadCallback = std::function<void(IService& service)>;

    virtual ~IService() = default;
    // Returns only when the service is ready; an empty callback is not called.
    virtual void Load(LoadCallback callback) = 0;
    virtual void Cleanup() = 0;
};
ENGINE_INTERFACE(IService);

} // namespace Ticwork

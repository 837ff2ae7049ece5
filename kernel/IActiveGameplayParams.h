#pragma once
// What the user record reads of the gameplay being entered: each commander
// of the active start parameters with its control type (0: the user) and
// its unit spawn entries as data references. The gameplay service
// implements it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "kernel/DataReference.h"

namespace Brasswick::Core {

class IActiveGameplayParams {
public:
    struct Commander {
        int32_t controlType = -1;
        // New references, one per unit spawn entry, in order.
        std::vector<std::shared_ptr<DataReference>> spawnables;
    };

    static constexpr int32_t UserControlType = 0;

    virtual ~IActiveGameplayParams() = default;
    // In the order of the start parameters; empty when none are active.
    virtual std::vector<Commander> ActiveCommanders() const = 0;
};
ENGINE_INTERFACE(IActiveGameplayParams);

} // namespace Brasswick::Core

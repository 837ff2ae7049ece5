#pragma once
// What the kernel reads and steers of the gameplay being entered: each
// commander of the active start parameters with its control type (0: the
// user) and its unit spawn entries as data references; the peer link sets
// who steers the first two. The gameplay service implements it.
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

    // Who steers a commander.
    static constexpr int32_t NoControlType = -1;
    static constexpr int32_t UserControlType = 0;
    static constexpr int32_t CpuControlType = 1;
    static constexpr int32_t RemoteControlType = 2;

    virtual ~IActiveGameplayParams() = default;
    // In the order of the start parameters; empty when none are active.
    virtual std::vector<Commander> ActiveCommanders() const = 0;
    // Sets the control type of the active parameters' commander `index`;
    // throws std::out_of_range when there is no such commander.
    virtual void SetCommanderControlType(size_t index, int32_t controlType) = 0;
};
ENGINE_INTERFACE(IActiveGameplayParams);

} // namespace Brasswick::Core

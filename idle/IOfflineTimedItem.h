#pragma once
// A timer listener with a saved end that the offline catch-up switches off itself when that
// end fell in the time away, with the framework clock moved to just before the end (the
// store's promotional deals are such items). The catch-up switches off the boosts first,
// then these, each group in the order of its ends.
#include <cstdint>

#include "engine/core/TypeRegistry.h"

namespace Ticwork {

class IOfflineTimedItem {
public:
    virtual ~IOfflineTimedItem() = default;

    // The saved end on the framework clock, in ms; 0 when there is none (switched off).
    virtual int64_t OfflineEndTime() const = 0;
    // Switches the item off.
    virtual void Deactivate() = 0;
};
ENGINE_INTERFACE(IOfflineTimedItem);

} // namespace Ticwork

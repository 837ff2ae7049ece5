/*
 * Sets the dispatch types once and releases the carried records on return to the pool.
 */
#include "idle/StaticDataAddedEvent.h"

namespace Ticwork {

StaticDataAddedEvent::StaticDataAddedEvent() : _typesToDispatchAs(EventTypes<StaticDataAddedEvent>()) {}

void StaticDataAddedEvent::OnReturnToPool() {
    _data.clear();
}

} // namespace Ticwork

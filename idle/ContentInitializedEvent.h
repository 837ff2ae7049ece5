#pragma once
// A content finished its initialisation (sent at the end of every content
// start, without an instance); the content is the event's entity. Services
// that run per content (timed live events, saved-data stamping) start their
// work here.
#include "engine/core/TypeRegistry.h"
#include "idle/ContentEvent.h"

namespace Ticwork {

class ContentInitializedEvent : public ContentEvent {
public:
    ContentInitializedEvent() { _typesToDispatchAs = EventTypes<ContentInitializedEvent>(); }
};
ENGINE_CLASS(ContentInitializedEvent, ContentEvent);

} // namespace Ticwork

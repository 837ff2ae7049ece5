#pragma once
// Bus events about a content: the carried entity viewed as the content.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/EntityEvent.h"
#include "idle/IContent.h"

namespace Ticwork {

class ContentEvent : public EntityEvent {
public:
    // None when the carried entity is not a content.
    std::shared_ptr<IContent> content() const { return std::dynamic_pointer_cast<IContent>(entity()); }
    void SetContent(const std::shared_ptr<IContent>& content) { SetEntity(content); }

protected:
    ContentEvent() = default;
};
ENGINE_CLASS(ContentEvent, EntityEvent);

} // namespace Ticwork

#pragma once
// What the saved-data flush needs of the current content: the saved record
// whose modification time is the player's last active time. Every flush
// between the content's start and its clearing stamps it; the offline
// catch-up reads it. The content entity implements this.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/SavedData.h"

namespace Ticwork {

class ILastActiveContent {
public:
    virtual ~ILastActiveContent() = default;
    virtual std::shared_ptr<ISavedData> lastActiveSavedData() const = 0;
};
ENGINE_INTERFACE(ILastActiveContent);

} // namespace Ticwork

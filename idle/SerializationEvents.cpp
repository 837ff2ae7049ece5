/*
 * Asks the content for its last-active record and saves it, if both exist.
 */
#include "idle/SerializationEvents.h"

namespace Ticwork {

void LogLastActiveTimePlayerEvent::Apply() {
    if (!_content)
        return;
    if (std::shared_ptr<ISavedData> record = _content->lastActiveSavedData())
        record->Save();
}

} // namespace Ticwork

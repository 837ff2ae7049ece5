#include "idle/SetContentPlayerEvent.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

SetContentPlayerEvent::SetContentPlayerEvent(std::shared_ptr<IUserSavedData> userSavedData)
    : _typesToDispatchAs(EventTypes<SetContentPlayerEvent>()), _userSavedData(std::move(userSavedData)) {}

void SetContentPlayerEvent::Apply() {
    if (!_userSavedData) {
        // The handlers still load the content; only the user record is out of reach.
        TicworkLog::LogException(NullReferenceException("SetContentPlayerEvent has no user saved data to set."));
        return;
    }
    _userSavedData->SetContentId(_contentId);
}

} // namespace Ticwork

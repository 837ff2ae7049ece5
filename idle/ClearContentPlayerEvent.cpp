#include "idle/ClearContentPlayerEvent.h"

#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"

namespace Ticwork {

ClearContentPlayerEvent::ClearContentPlayerEvent(std::shared_ptr<IUserSavedData> userSavedData)
    : _typesToDispatchAs(EventTypes<ClearContentPlayerEvent>()), _userSavedData(std::move(userSavedData)) {}

void ClearContentPlayerEvent::Apply() {
    if (!_userSavedData) {
        // The handlers still clear their content state; only the user record is out of reach.
        TicworkLog::LogException(NullReferenceException("ClearContentPlayerEvent has no user saved data to clear."));
        _unloadedContentId.clear();
        return;
    }
    _unloadedContentId = _userSavedData->contentId();
    _userSavedData->SetContentId("");
}

} // namespace Ticwork

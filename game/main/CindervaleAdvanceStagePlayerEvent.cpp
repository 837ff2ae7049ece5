/*
 * Moves the saved stage ids of a content: one step in the end-game cycle on the last stage,
 * otherwise on to the next regular stage with the user record updated too.
 */
#include "game/main/CindervaleAdvanceStagePlayerEvent.h"

#include "game/content/CindervaleContent.h"
#include "idle/Exceptions.h"
#include "idle/TicworkLog.h"
#include "kernel/DiContainer.h"
#include "kernel/UserBaseData.h"
#include "kernel/UserService.h"
#include "kernel/Utilities.h"

namespace Ticwork::Cindervale {

void CindervaleAdvanceStagePlayerEvent::DeclareInjectedFields(
    Brasswick::Core::InjectedFields<CindervaleAdvanceStagePlayerEvent>& fields) {
    fields.Inject("_userService", &CindervaleAdvanceStagePlayerEvent::_userService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void CindervaleAdvanceStagePlayerEvent::Apply() {
    // Resolved on each Apply and not strictly: without a user service the stage still moves and
    // just the user record is left alone.
    if (Brasswick::Core::DiContainer::Instance())
        Brasswick::Core::Utilities::ResolveDependencies(this, false);
    auto content = std::dynamic_pointer_cast<CindervaleContent>(this->content());
    std::shared_ptr<CindervaleContentSavedData> saved = content ? content->cindervaleContentSavedData() : nullptr;
    // Covers both a missing content and one of another type, since the cast gives null for each.
    if (!saved) {
        TicworkLog::LogException(InvalidOperationException(
            "[CindervaleAdvanceStagePlayerEvent][Apply] The advance needs a CindervaleContent with its saved record; "
            "nothing moved."));
        return;
    }
    if (content->OnLastStage()) {
        // Returning here leaves the regular stage id and the user's end-game flag untouched.
        saved->SetCurrentEndGameStageId(content->nextEndGameStageId());
        return;
    }
    // Read before the end-game id is cleared: the next regular stage follows the saved one.
    const std::string next = content->nextStageId();
    saved->SetCurrentEndGameStageId(std::string());
    saved->SetCurrentStageId(next);
    if (_userService) {
        if (std::shared_ptr<Brasswick::Core::UserBaseData> user = _userService->UserData)
            user->HasReachedEndGame = false;
        _userService->SaveUser();
    }
}

} // namespace Ticwork::Cindervale

#pragma once
// The game's stage advance, pooled under AdvanceStagePlayerEvent and
// dispatched as it. On the last regular stage it moves only the end-game
// stage (the next of the cycle; the regular stage stays the last one);
// anywhere else it leaves the end-game cycle, moves to the next regular
// stage and clears the user record's end-game flag ("UserData" saved).
// The framework's own advance is not run. Main thread only.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "idle/ContentEvents.h"
#include "kernel/InjectAttribute.h"

namespace Brasswick::Core {
class UserService;
}

namespace Ticwork::Cindervale {

class CindervaleAdvanceStagePlayerEvent : public AdvanceStagePlayerEvent {
public:
    void Apply() override;

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleAdvanceStagePlayerEvent>& fields);

private:
    std::shared_ptr<Brasswick::Core::UserService> _userService;
};
ENGINE_CLASS(CindervaleAdvanceStagePlayerEvent, AdvanceStagePlayerEvent);

} // namespace Ticwork::Cindervale

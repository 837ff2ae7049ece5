#pragma once
// The gameplay screen as the level choreographer hands it the running level.
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core::Objects {
class LevelInstanceBase;
}

namespace Brasswick::Core {

class IGameplayLevelView {
public:
    virtual ~IGameplayLevelView() = default;
    virtual void SetActiveLevel(Objects::LevelInstanceBase* level) = 0;
};
ENGINE_INTERFACE(IGameplayLevelView);

} // namespace Brasswick::Core

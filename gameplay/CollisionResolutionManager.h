#pragma once
// The level's collision bookkeeping: every arcade collider of the loaded scenes, set up when
// the level has been created; the react colliders among them resolve their reactions once
// per level update while gameplay is Active, and are reset when a level begins or ends.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "gameplay/ReactColliderBase.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core::Gameplay {

class CollisionResolutionManager : public Engine::ComponentImpl<CollisionResolutionManager, BaseBehaviour> {
public:
    float RepulsionSpeed = 10;

    ENGINE_JSON_BASE(CollisionResolutionManager, RepulsionSpeed)

    // Collects the colliders of the loaded scenes (the react ones apart) and initialises each.
    void Initialize();
    // Every react collider drops its reactions and resets its unit's collisions.
    void ResetCollisions();
    // Every react collider resolves its reactions.
    void UpdateReactions();

    const std::vector<Engine::Ref<ColliderBase>>& Colliders() const { return colliders; }
    const std::vector<Engine::Ref<ReactColliderBase>>& ReactColliders() const { return reactColliders; }

protected:
    std::vector<Engine::Ref<ColliderBase>> colliders;
    std::vector<Engine::Ref<ReactColliderBase>> reactColliders;
};
ENGINE_CLASS(CollisionResolutionManager, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay

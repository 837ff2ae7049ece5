#pragma once
// Small world components: markers without fields, a sprite on a bone, and
// where an action's effect hangs on a unit.
#include <cstdint>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "kernel/BaseBehaviour.h"

namespace Cindervale {

class SpawnLocation : public Engine::ComponentImpl<SpawnLocation, Brasswick::Core::BaseBehaviour> {
public:
    ENGINE_JSON_BASE(SpawnLocation)
};
ENGINE_CLASS(SpawnLocation, Brasswick::Core::BaseBehaviour);

// Where an action's effect is attached on the unit that plays it.
enum class eEffectParentType : int32_t { Weapon = 0, Root = 1, Shield = 2 };

class ActionEffectInstance : public Engine::ComponentImpl<ActionEffectInstance, Brasswick::Core::BaseBehaviour> {
public:
    eEffectParentType ParentType = eEffectParentType::Root;
    ENGINE_JSON_BASE(ActionEffectInstance, ParentType)
};
ENGINE_CLASS(ActionEffectInstance, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale

namespace Brasswick::Core::Objects {

class RewardInstanceBase : public Engine::ComponentImpl<RewardInstanceBase, BaseBehaviour> {
public:
    ENGINE_JSON_BASE(RewardInstanceBase)
};
ENGINE_CLASS(RewardInstanceBase, BaseBehaviour);

} // namespace Brasswick::Core::Objects

namespace Brasswick::Core::Gameplay {

// A sprite carried by a bone of a 2D rig.
class BodyPart2D : public Engine::ComponentImpl<BodyPart2D, BaseBehaviour> {
public:
    Engine::Ref<Engine::SpriteRenderer> SpriteRenderer;
    Engine::Ref<Engine::Transform> BoneObject;
    ENGINE_JSON_BASE(BodyPart2D, SpriteRenderer, BoneObject)
};
ENGINE_CLASS(BodyPart2D, BaseBehaviour);

} // namespace Brasswick::Core::Gameplay

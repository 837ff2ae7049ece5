#pragma once
// Behaviours an engine animator runs while it plays the state they sit on, so that animator
// states report what the unit does in the action vocabulary. Entering the state records its
// action as started on the unit's action module (and as the action the animation shows),
// queues the state's camera shot with the level choreographer and, the first time, spawns the
// state's object or effect under the unit; each frame inside it sets the module's reaction and
// runs the unit's animation update; leaving it completes the action. The game's actor
// behaviour (stage/CindervaleActorAnimationBehaviour.h) also announces its actor state.
// Behaviours are attached to states with Animator::AddBehaviour (one object may serve several
// states).
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "kernel/ChoreographyEvent.h"
#include "gameplay/InstantiatedObject.h"
#include "gameplay/ActionEnum.h"

namespace Brasswick::Core::Objects {
class UnitInstanceBase;
}

namespace Brasswick::Core::Gameplay {

class AnimationBehaviourBase : public Engine::StateMachineBehaviour {
public:
    using eAction = Cindervale::ActionEnum::eAction;
    using eReaction = Cindervale::ActionEnum::eReaction;

    eAction ActionType = eAction::None;
    eReaction ReactionType = eReaction::None;
    // Queued on entry unless its type is None; none: nothing queued.
    std::shared_ptr<ChoreographyEvent> ChoreoEvent;
    Objects::InstantiatedObject::InstantiateObjectParams SpawnParams;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
    void OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;

    Objects::UnitInstanceBase* Unit() const;
    Objects::InstantiatedObject* Spawned() const { return spawned.Get(); }

protected:
    Engine::Ref<Objects::UnitInstanceBase> unit;
    Engine::Ref<Objects::InstantiatedObject> spawned;
    bool unitLookedUp = false;
};

} // namespace Brasswick::Core::Gameplay

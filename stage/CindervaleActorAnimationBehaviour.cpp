/*
 * Sends one message when an animator state is entered and one when it is left, each after the base
 * class has handled the change. Both go through Announce, which differs only in its flag.
 */
#include "stage/CindervaleActorAnimationBehaviour.h"

#include "cutscenes/NISActorInstanceBase.h"
#include "engine/core/GameObject.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"

namespace Cindervale {

void CindervaleActorAnimationBehaviour::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) {
    AnimationBehaviourBase::OnStateEnter(animator, state);
    Announce(animator, true);
}

void CindervaleActorAnimationBehaviour::OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) {
    AnimationBehaviourBase::OnStateExit(animator, state);
    Announce(animator, false);
}

void CindervaleActorAnimationBehaviour::Announce(Engine::Animator& animator, bool entered) const {
    // A behaviour left at None stays silent. The actor is looked up afresh for each message, so
    // one behaviour object need not remember an animator.
    if (State == ActionEnum::eActorState::None) return;
    auto* actor = animator.GetComponentInParent<Brasswick::Core::Objects::NISActorInstanceBase>(true);
    Brasswick::Core::Messenger::Broadcast<Brasswick::Core::Objects::NISActorInstanceBase*, ActionEnum::eActorState, bool>(
        Brasswick::Core::MessageConstants::Name(Brasswick::Core::MessageConstants::eMessageConstant::ActorStateChanged),
        actor, State, entered);
}

} // namespace Cindervale

/*
 * Carries animator state callbacks over to the action module of the unit that owns the animator.
 * The unit is looked up once and shared by the later callbacks, and the spawned object is kept so
 * that entering the state again does not create a second one while the reference holds the first.
 * Without a unit the module reports are skipped, but entry can still queue the camera shot and
 * spawn.
 */
#include "gameplay/AnimationBehaviourBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/DiContainer.h"

namespace Brasswick::Core::Gameplay {

using Objects::UnitInstanceBase;

Objects::UnitInstanceBase* AnimationBehaviourBase::Unit() const { return unit.Get(); }

void AnimationBehaviourBase::OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo&) {
    // The flag, not the reference, marks the lookup as done, so a search that found no unit is not
    // repeated.
    if (!unitLookedUp) {
        unit = Engine::Ref<UnitInstanceBase>(animator.GetComponentInParent<UnitInstanceBase>(true));
        unitLookedUp = true;
    }
    if (UnitInstanceBase* owner = unit.Get(); owner != nullptr && owner->ActionModule) {
        owner->ActionModule->ActionStarted(ActionType);
        owner->ActionModule->ActiveActionFromAnimation = ActionType;
    }
    std::shared_ptr<GameplayService> gameplay = DiContainer::Resolve<GameplayService>(false);
    Core::GameplayChoreographerBase* choreographer = gameplay ? gameplay->Choreographer.Get() : nullptr;
    if (choreographer == nullptr) {
        Engine::Log::Error("Not choreographer exist.");
        // Leaving here skips the spawn below as well as the camera shot.
        return;
    }
    if (ChoreoEvent && ChoreoEvent->EventType != ChoreoEventType::eEventType::None) choreographer->QueueEvent(ChoreoEvent);
    const bool namesSomething = SpawnParams.TemplateObject != nullptr ||
                                SpawnParams.ParticleType != Rendering::RenderingService::eParticleType::None;
    if (!spawned && namesSomething) {
        // The parent is set on a copy, so SpawnParams keeps its configured values. The animator's
        // transform stands in when no unit was found.
        Objects::InstantiatedObject::InstantiateObjectParams params = SpawnParams;
        params.InstanceObjectParent = unit ? unit->transform() : animator.transform();
        spawned = Engine::Ref<Objects::InstantiatedObject>(Objects::InstantiatedObject::Instantiate(std::move(params)));
    }
}

void AnimationBehaviourBase::OnStateUpdate(Engine::Animator& animator, const Engine::AnimatorStateInfo&) {
    if (!unitLookedUp) {
        // Reached only when no entry has done the lookup before.
        unit = Engine::Ref<UnitInstanceBase>(animator.GetComponent<UnitInstanceBase>());
        unitLookedUp = true;
    }
    UnitInstanceBase* owner = unit.Get();
    if (owner == nullptr || !owner->ActionModule) return;
    owner->ActionModule->ActiveReaction = ReactionType;
    if (owner->UnitAnimator) owner->UpdateAnimation();
}

void AnimationBehaviourBase::OnStateExit(Engine::Animator&, const Engine::AnimatorStateInfo&) {
    UnitInstanceBase* owner = unit.Get();
    // A state whose action is None completes nothing on the module.
    if (ActionType != eAction::None && owner != nullptr && owner->ActionModule)
        owner->ActionModule->ActionCompleted(ActionType);
}

} // namespace Brasswick::Core::Gameplay

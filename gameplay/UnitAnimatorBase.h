#pragma once
// A unit's animator: turns the unit's requested action into animation. The base drives the
// engine's parameter animators of the unit with one parameter per action, named after it
// (every action is a trigger). The unit calls SetState with its module's request every
// frame; a completion callback given to SetState runs at the next SetState unless
// OnAnimationComplete ran it first.
#include "gameplay/ActionEnum.h"

#include "kernel/BaseBehaviour.h"
#include "kernel/ObjectInstanceData.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <vector>

namespace Brasswick::Core::Gameplay {

class UnitAnimatorBase : public Engine::ComponentImpl<UnitAnimatorBase, Core::BaseBehaviour> {
public:
    using eAction = Cindervale::ActionEnum::eAction;
    using eReaction = Cindervale::ActionEnum::eReaction;

    // Given by the unit before it initialises the animator.
    std::shared_ptr<Objects::UnitBaseData> UnitData;
    // Every animator among the descendants, inactive ones included, from Initialize on.
    std::vector<Engine::Ref<Engine::Animator>> AnimatorList;

    // Injects its services and collects the animators.
    virtual Engine::Task<void> Initialize();
    // Runs the pending callback (it stays pending), stores the new one, then on every animator
    // resets all triggers and bools and drives the action's parameter (nothing for None).
    virtual void SetState(eAction newAction, std::function<void()> aOnStateComplete = {});
    // Sets the trigger named after the reaction on every animator.
    void SetReaction(eReaction reaction);
    // Runs the pending callback once and clears it.
    void OnAnimationComplete();
    virtual void UpdateAnimator() {}
    bool HasPendingCallback() const { return static_cast<bool>(_onStateAnimComplete); }

protected:
    std::function<void()> _onStateAnimComplete;
};
ENGINE_CLASS(UnitAnimatorBase, Core::BaseBehaviour);

} // namespace Brasswick::Core::Gameplay

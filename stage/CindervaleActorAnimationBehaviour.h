#pragma once
// The game's actor behaviour: an animator-state behaviour (gameplay/AnimationBehaviourBase.h)
// that also announces its actor state ("ActorStateChanged": the cut-scene actor above the
// animator, the state, true on entry and false on exit), which the cut-scenes' conditions wait
// for.
#include "gameplay/ActionEnum.h"
#include "gameplay/AnimationBehaviourBase.h"

namespace Cindervale {

class CindervaleActorAnimationBehaviour : public Brasswick::Core::Gameplay::AnimationBehaviourBase {
public:
    ActionEnum::eActorState State = ActionEnum::eActorState::None;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;
    void OnStateExit(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;

private:
    void Announce(Engine::Animator& animator, bool entered) const;
};

} // namespace Cindervale

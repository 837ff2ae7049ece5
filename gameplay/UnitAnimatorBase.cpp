/*
 * Carries out a unit's action and reaction requests on the engine animators found below its
 * object. Initialize must run first, since SetState and SetReaction only reach animators in the
 * list it fills. SetState and OnAnimationComplete share one callback slot, so at most one
 * completion is waiting at a time.
 */
#include "gameplay/UnitAnimatorBase.h"

#include "kernel/DiContainer.h"

#include "engine/core/GameObject.h"

namespace Brasswick::Core::Gameplay {

using Cindervale::ActionEnum;

Engine::Task<void> UnitAnimatorBase::Initialize() {
    if (DiContainer::Instance() != nullptr) DiContainer::ResolveDependencies(this, false);
    // Emptied first so that a second Initialize does not list the same animators twice.
    AnimatorList.clear();
    for (auto* animator : gameObject()->GetComponentsInChildren<Engine::Animator>(true))
        AnimatorList.emplace_back(animator);
    co_return;
}

void UnitAnimatorBase::SetState(eAction newAction, std::function<void()> aOnStateComplete) {
    if (_onStateAnimComplete) {
        // The callback may replace itself; run a copy.
        std::function<void()> pending = _onStateAnimComplete;
        pending();
    }
    // An empty argument also replaces the old callback, so a plain SetState leaves nothing
    // pending.
    _onStateAnimComplete = std::move(aOnStateComplete);
    const std::string name = ActionEnum::Name(newAction);
    const bool some = newAction != eAction::None;
    for (const auto& ref : AnimatorList) {
        Engine::Animator* animator = ref.Get();
        if (animator == nullptr) continue;
        for (const auto& parameter : animator->parameters()) {
            if (parameter.type == Engine::AnimatorParameterType::Trigger)
                animator->ResetTrigger(parameter.name);
            else if (parameter.type == Engine::AnimatorParameterType::Bool)
                animator->SetBool(parameter.name, false);
        }
        // Checked only after the clearing above, so an animator that lacks this action still drops
        // its earlier triggers and bools.
        if (!animator->HasParameter(name)) continue;
        switch (ActionEnum::ActionTypeToParameterType(newAction)) {
        case ActionEnum::eParameterType::Float: animator->SetFloat(name, some ? 1.0f : 0.0f); break;
        case ActionEnum::eParameterType::Int: animator->SetInteger(name, some ? 1 : 0); break;
        case ActionEnum::eParameterType::Bool: animator->SetBool(name, some); break;
        case ActionEnum::eParameterType::Trigger:
            if (some) animator->SetTrigger(name);
            break;
        case ActionEnum::eParameterType::None: break;
        }
    }
}

// Clears nothing, so a reaction plays alongside the current action; a trigger not yet consumed is
// reset by the next SetState.
void UnitAnimatorBase::SetReaction(eReaction reaction) {
    const std::string name = ActionEnum::Name(reaction);
    for (const auto& ref : AnimatorList)
        if (Engine::Animator* animator = ref.Get(); animator != nullptr && animator->HasParameter(name))
            animator->SetTrigger(name);
}

void UnitAnimatorBase::OnAnimationComplete() {
    if (!_onStateAnimComplete) return;
    // The slot is emptied before the call, so a callback that stores a successor through SetState
    // does not have it wiped afterwards.
    std::function<void()> pending = std::move(_onStateAnimComplete);
    _onStateAnimComplete = nullptr;
    pending();
}

} // namespace Brasswick::Core::Gameplay

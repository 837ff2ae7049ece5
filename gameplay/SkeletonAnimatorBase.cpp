/*
 * Turns actor states into playback on the skeleton's track 0. SetState finds the state's record,
 * RequestChangeAnimation decides whether it may replace the active one, and ChangeAnimation starts
 * it and keeps its track entry. The skeleton's callbacks, connected by Initialize, restart the
 * record's timer, broadcast the state and release a finished record. Update uses the same active
 * record to spawn its timed effect.
 */
#include "gameplay/SkeletonAnimatorBase.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"

#include "engine/animation/BoneFollower.h"
#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace Brasswick::Core::Gameplay {

using Cindervale::ActionEnum;

Engine::Task<void> SkeletonAnimatorBase::Initialize() {
    co_await UnitAnimatorBase::Initialize();
    if (!SkeletonAnimationInstance)
        SkeletonAnimationInstance =
            Engine::Ref<Engine::SkeletonAnimation>(gameObject()->GetComponent<Engine::SkeletonAnimation>());
    // Initialize can run more than once; dropping the earlier handlers first keeps each callback
    // from being connected twice.
    Unsubscribe();
    if (Engine::SkeletonAnimation* skeleton = SkeletonAnimationInstance.Get()) {
        Engine::AnimationState& state = skeleton->state();
        state.start += Engine::MakeDelegate(this, &SkeletonAnimatorBase::SkeletonAnimationState_Start);
        state.end += Engine::MakeDelegate(this, &SkeletonAnimatorBase::SkeletonAnimationState_End);
        state.complete += Engine::MakeDelegate(this, &SkeletonAnimatorBase::SkeletonAnimationState_Complete);
        _subscribed = &state;
    }
    // Stamps each record with its map key's name, which GetActiveActorState later parses back into
    // the state.
    for (auto& [state, record] : ActorStateAnimParamsMap)
        if (record) record->FromEnumName = ActionEnum::Name(state);
}

void SkeletonAnimatorBase::Unsubscribe() {
    if (_subscribed == nullptr) return;
    // The stored pointer is only compared until the live skeleton proves to own that same state.
    // If the skeleton is gone or has been replaced, the pointer is dropped without being followed.
    if (SkeletonAnimationInstance && &SkeletonAnimationInstance->state() == _subscribed) {
        _subscribed->start -= Engine::MakeDelegate(this, &SkeletonAnimatorBase::SkeletonAnimationState_Start);
        _subscribed->end -= Engine::MakeDelegate(this, &SkeletonAnimatorBase::SkeletonAnimationState_End);
        _subscribed->complete -= Engine::MakeDelegate(this, &SkeletonAnimatorBase::SkeletonAnimationState_Complete);
    }
    _subscribed = nullptr;
}

void SkeletonAnimatorBase::OnTeardown() {
    // The handlers are bound to this object, so they are disconnected before the base class tears
    // down.
    Unsubscribe();
    UnitAnimatorBase::OnTeardown();
}

void SkeletonAnimatorBase::SetState(eActorState actorState, ePose newPose) {
    auto it = ActorStateAnimParamsMap.find(actorState);
    if (it == ActorStateAnimParamsMap.end() || !it->second) return;
    it->second->Pose = newPose;
    // Records are compared by pointer, so asking for the state that is already active does not
    // restart its animation.
    if (it->second != _activeAnimationParams) RequestChangeAnimation(it->second);
}

void SkeletonAnimatorBase::RequestChangeAnimation(const std::shared_ptr<AnimationParameters>& animParams) {
    if (!animParams) return;
    const AnimationParameters* active = _activeAnimationParams.get();
    // With an active priority of 5 and no interrupts allowed, a request of 5 is dropped and one of
    // 6 plays. A looping record stays active until replaced, so these rules hold for as long as it
    // loops.
    const bool passes = active == nullptr || active->AllowInterrupt || active->InterruptPriority == 0 ||
                        animParams->InterruptPriority > active->InterruptPriority || _forceInterrupt;
    if (!passes) return;
    ChangeAnimation(animParams);
    // Cleared only after an accepted change; a null request leaves the force pending.
    _forceInterrupt = false;
}

void SkeletonAnimatorBase::ChangeAnimation(const std::shared_ptr<AnimationParameters>& animParams) {
    // The record is switched before the track calls, so a callback raised during them sees the new
    // record. Its empty ActiveTrack keeps an ending older entry from matching and clearing it.
    _activeAnimationParams = animParams;
    animParams->ActiveTrack = nullptr;
    Engine::SkeletonAnimation* skeleton = SkeletonAnimationInstance.Get();
    if (skeleton == nullptr) return;
    Engine::AnimationState& state = skeleton->state();
    if (animParams->IntroAnimationName.empty()) {
        animParams->ActiveTrack = state.SetAnimation(0, animParams->AnimNameWithPrecursor(), animParams->Loop);
    } else {
        state.SetAnimation(0, animParams->PosePrecursorString() + animParams->IntroAnimationName, animParams->Loop);
        // ActiveTrack is the queued main animation, not the intro, so the intro's completion does
        // not release the record. The main animation is queued as looping here whatever the
        // record's Loop says.
        animParams->ActiveTrack = state.AddAnimation(0, animParams->AnimNameWithPrecursor(), true, 0);
    }
    Engine::TrackEntry* entry = animParams->ActiveTrack.get();
    if (entry == nullptr) return;
    // A freeze time of 0 or more waits for the next change and is used once. Zero mixing shows the
    // pose without a blend, and time scale 0 holds it at that time; -1 marks no freeze pending.
    if (_queuedFreezeTime >= 0) {
        entry->SetMixDuration(0);
        entry->SetMixTime(0);
        entry->SetTrackTime(_queuedFreezeTime);
        entry->SetTimeScale(0);
        _queuedFreezeTime = -1;
    } else {
        entry->SetTimeScale(1);
        entry->SetMixDuration(animParams->IntroMixDuration);
    }
}

// Taking the absolute value first makes repeated calls harmless: an x scale of -2 becomes 2 for
// Right and stays -2 for Left. Any other facing leaves the scale alone.
void SkeletonAnimatorBase::SetFacing(eFacing facing) {
    if (!SkeletonAnimationInstance) return;
    Engine::Transform* t = SkeletonAnimationInstance->transform();
    Engine::Vector3 scale = t->localScale();
    if (facing == eFacing::Right)
        scale.x = std::fabs(scale.x);
    else if (facing == eFacing::Left)
        scale.x = -std::fabs(scale.x);
    else
        return;
    t->SetLocalScale(scale);
}

bool SkeletonAnimatorBase::FacingBackwards() const {
    return SkeletonAnimationInstance && SkeletonAnimationInstance->transform()->localScale().x < 0;
}

void SkeletonAnimatorBase::SetupBoneFollower(const std::string& boneName, Engine::Transform* boneParent) {
    if (boneParent == nullptr) return;
    auto* follower = boneParent->gameObject()->GetOrAddComponent<Engine::BoneFollower>();
    follower->SetBone(SkeletonAnimationInstance.Get(), boneName);
}

void SkeletonAnimatorBase::InitializeAlpha() {
    if (!SkeletonAnimationInstance) return;
    SkeletonAnimationInstance->skeleton().SetAlpha(0);
    // A disabled component runs no routine (and is not drawn): the restore waits for it.
    _alphaRestorePending = !isActiveAndEnabled();
    if (!_alphaRestorePending) StartRoutine(RestoreAlpha());
}

void SkeletonAnimatorBase::OnEnable() {
    UnitAnimatorBase::OnEnable();
    if (!_alphaRestorePending) return;
    // Cleared before the routine starts, so a later enabling does not start another restore.
    _alphaRestorePending = false;
    StartRoutine(RestoreAlpha());
}

Engine::Task<void> SkeletonAnimatorBase::RestoreAlpha() {
    co_await Engine::EndOfFrame();
    co_await Engine::EndOfFrame();
    // Checked again because the skeleton may have gone during the two waits.
    if (SkeletonAnimationInstance) SkeletonAnimationInstance->skeleton().SetAlpha(1);
}

SkeletonAnimatorBase::eActorState SkeletonAnimatorBase::GetActiveActorState() const {
    if (!_activeAnimationParams) return eActorState::None;
    // None means nothing is active; a record whose name does not parse as a state reports Idle.
    return ActionEnum::ParseActorState(_activeAnimationParams->FromEnumName).value_or(eActorState::Idle);
}

void SkeletonAnimatorBase::Update() {
    Engine::SkeletonAnimation* skeleton = SkeletonAnimationInstance.Get();
    if (skeleton == nullptr) return;
    if (AnimationParameters* active = _activeAnimationParams.get()) {
        active->ActiveDuration += Engine::Time::deltaTime();
        // Fires once per start callback, which resets both the timer and the flag. The comparison
        // is strict, so a trigger time of 0 fires on the first update that has advanced the timer.
        if (_renderingService && active->AnimationVFX != eParticleType::None && !active->VFXTriggered &&
            active->ActiveDuration > active->VFXTriggerTime) {
            active->VFXTriggered = true;
            Engine::Vector3 offset = active->VFXParentOffset;
            // Mirrors the offset with the skeleton: an x of 1.5 becomes -1.5 when facing left.
            if (FacingBackwards()) offset.x = -offset.x;
            Engine::GameObject* effect = _renderingService->RequestSpawnParticle(
                transform()->position() + offset, active->AnimationVFX, active->VFXLifetime, transform(), false);
            if (effect != nullptr) {
                // Parenting kept the local placement; put it back where it belongs.
                effect->transform()->SetPosition(transform()->position() + offset);
                SceneObjectUtility::SetTransformLayer(effect->transform(), gameObject()->layer());
            }
        }
    }
    // The default of -1 leaves slot alphas alone. The small tolerance accepts a value just under
    // 0, which is then clamped to 0.
    if (AllSpritesAlpha >= -0.0001f) skeleton->skeleton().SetAllSlotsAlpha(std::max(0.0f, AllSpritesAlpha));
}

void SkeletonAnimatorBase::SendActorStateMessage(Engine::TrackEntry& entry, bool isEntrance) {
    // Intro entries are filtered out here unless their name equals the main animation's full name.
    if (!_activeAnimationParams || !_activeAnimationParams->IsAnimNameWithPrecursor(entry.AnimationName())) return;
    INISActor* actor = nullptr;
    // Searches this object first and then its ancestors, stopping at the nearest actor.
    for (Engine::Transform* t = transform(); t != nullptr && actor == nullptr; t = t->parent()) {
        Engine::GameObject* object = t->gameObject();
        for (int i = 0; i < object->componentCount() && actor == nullptr; ++i)
            actor = dynamic_cast<INISActor*>(object->GetComponentAt(i));
    }
    static const std::string message = MessageConstants::Name(MessageConstants::eMessageConstant::ActorStateChanged);
    Messenger::Broadcast<INISActor*, eActorState, bool>(message, actor, GetActiveActorState(), isEntrance);
}

void SkeletonAnimatorBase::SkeletonAnimationState_Start(Engine::TrackEntry& entry) {
    if (_activeAnimationParams) {
        _activeAnimationParams->ActiveDuration = 0;
        _activeAnimationParams->VFXTriggered = false;
    }
    SendActorStateMessage(entry, true);
}

void SkeletonAnimatorBase::SkeletonAnimationState_Complete(Engine::TrackEntry& entry) {
    // Sent before the record is released, because the message needs the active record for its name
    // check and its state.
    SendActorStateMessage(entry, false);
    if (_activeAnimationParams && _activeAnimationParams->ActiveTrack.get() == &entry && !entry.Loop())
        _activeAnimationParams = nullptr;
}

void SkeletonAnimatorBase::SkeletonAnimationState_End(Engine::TrackEntry& entry) {
    // Matching the exact entry keeps a replaced animation's end from clearing its successor. No
    // message is sent from here.
    if (_activeAnimationParams && _activeAnimationParams->ActiveTrack.get() == &entry && !entry.Loop())
        _activeAnimationParams = nullptr;
}

} // namespace Brasswick::Core::Gameplay

#pragma once
// Skeletal animation by actor state: each actor state maps to an animation record; a record
// plays on track 0 (after its optional intro), and requests compete by interrupt priority:
// a request plays when nothing plays, the playing record allows interrupts or has priority
// 0, the request's priority is strictly higher, or ForceInterrupt was called (used up by the
// next change). Dropped requests are not queued. The main animation's start and each of its
// completions broadcast "ActorStateChanged" (actor, state, isEntrance).
#include "gameplay/RenderingService.h"
#include "gameplay/UnitAnimatorBase.h"

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/MathJson.h"
#include "engine/io/JsonRecord.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Brasswick::Core::Gameplay {

// Marks the cut-scene actor that owns an animator; it is the first argument of
// "ActorStateChanged" (null when the animator has none among its ancestors).
class INISActor {
public:
    virtual ~INISActor() = default;
};
ENGINE_INTERFACE(INISActor);

class SkeletonAnimatorBase : public Engine::ComponentImpl<SkeletonAnimatorBase, UnitAnimatorBase> {
public:
    using eActorState = Cindervale::ActionEnum::eActorState;
    using ePose = Cindervale::ActionEnum::ePose;
    using eFacing = Cindervale::ActionEnum::eFacing;
    using eParticleType = Rendering::RenderingService::eParticleType;

    struct AnimationParameters {
        std::string AnimationName;
        std::string IntroAnimationName;
        float IntroMixDuration = 0.2f;
        bool AllowInterrupt = false;
        int InterruptPriority = 0;
        bool Loop = false;
        float ActiveDuration = 0;
        eParticleType AnimationVFX = eParticleType::None;
        float VFXTriggerTime = 0;
        float VFXLifetime = 3;
        Engine::Vector3 VFXParentOffset;
        bool VFXTriggered = false;
        ePose Pose = ePose::None;
        std::string FromEnumName;
        std::shared_ptr<Engine::TrackEntry> ActiveTrack;

        // The designed part (rig templates); the rest is run-time state.
        ENGINE_JSON_BASE(AnimationParameters, AnimationName, IntroAnimationName, IntroMixDuration, AllowInterrupt,
                         InterruptPriority, Loop, AnimationVFX, VFXTriggerTime, VFXLifetime, VFXParentOffset, Pose)

        std::string PosePrecursorString() const { return Cindervale::ActionEnum::PrecursorFromPose(Pose); }
        std::string AnimNameWithPrecursor() const { return PosePrecursorString() + AnimationName; }
        // name == AnimNameWithPrecursor(), without building that text.
        bool IsAnimNameWithPrecursor(std::string_view name) const {
            const std::string precursor = PosePrecursorString();
            return name.size() == precursor.size() + AnimationName.size() && name.starts_with(precursor) &&
                   name.substr(precursor.size()) == AnimationName;
        }
    };
    // The message's bus arguments.
    using ActorStateMessage = std::tuple<INISActor*, eActorState, bool>;

    std::map<eActorState, std::shared_ptr<AnimationParameters>> ActorStateAnimParamsMap;
    // 0 or more: forced onto every slot each frame.
    float AllSpritesAlpha = -1;
    Engine::Ref<Engine::SkeletonAnimation> SkeletonAnimationInstance;

    Engine::Task<void> Initialize() override;
    void SetState(eActorState actorState, ePose newPose);
    using UnitAnimatorBase::SetState;
    void RequestChangeAnimation(const std::shared_ptr<AnimationParameters>& animParams);
    virtual void ChangeAnimation(const std::shared_ptr<AnimationParameters>& animParams);
    void ForceInterrupt() { _forceInterrupt = true; }
    void FreezeAnimationAtTime(float time) { _queuedFreezeTime = time; }
    void SetFacing(eFacing facing);
    bool FacingBackwards() const;
    void SetupBoneFollower(const std::string& boneName, Engine::Transform* boneParent);
    // Skeleton alpha 0 now, 1 after the ends of two frames; for an animator that is not
    // enabled, the two frames count from its enabling.
    void InitializeAlpha();
    eActorState GetActiveActorState() const;
    const AnimationParameters* ActiveAnimationParams() const { return _activeAnimationParams.get(); }
    void SetRenderingService(std::shared_ptr<Rendering::RenderingService> service) {
        _renderingService = std::move(service);
    }

    static void DeclareInjectedFields(InjectedFields<SkeletonAnimatorBase>& fields) {
        fields.Inject("_renderingService", &SkeletonAnimatorBase::_renderingService,
                      Engine::InjectOptions{.isPrivate = true, .optional = true});
    }

    void Update() override;
    void OnTeardown() override;

protected:
    void OnEnable() override;
    virtual void SkeletonAnimationState_Start(Engine::TrackEntry& entry);
    virtual void SkeletonAnimationState_End(Engine::TrackEntry& entry);
    virtual void SkeletonAnimationState_Complete(Engine::TrackEntry& entry);

private:
    void SendActorStateMessage(Engine::TrackEntry& entry, bool isEntrance);
    Engine::Task<void> RestoreAlpha();
    void Unsubscribe();

    std::shared_ptr<AnimationParameters> _activeAnimationParams;
    float _queuedFreezeTime = -1;
    bool _forceInterrupt = false;
    bool _alphaRestorePending = false;
    std::shared_ptr<Rendering::RenderingService> _renderingService;
    Engine::AnimationState* _subscribed = nullptr;
};
ENGINE_CLASS(SkeletonAnimatorBase, UnitAnimatorBase);

} // namespace Brasswick::Core::Gameplay

#pragma once
// A named cut-scene actor: plays actor states on its animator and skeletal
// animator, carries props on bones, follows spline paths and speaks through a
// speech-bubble view made from its template under its world-space canvas.
#include <memory>
#include <string>

#include "cutscenes/NISActorView.h"
#include "cutscenes/SplineFollower.h"
#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "gameplay/ISkeletonAnimator.h"
#include "kernel/BaseBehaviour.h"
#include "gameplay/ActionEnum.h"

namespace Brasswick::Core {
class CameraService;
class IRigsService;
}

namespace Brasswick::Core::Objects {

class NISActorInstanceBase : public Engine::ComponentImpl<NISActorInstanceBase, BaseBehaviour> {
public:
    Engine::Ref<Engine::Canvas> UICanvas;
    Engine::Ref<NIS::NISActorView> UITemplate;
    Engine::Ref<NIS::NISActorView> UIInstance;
    Engine::Ref<NIS::SplineFollower> SplineFollower;
    Engine::Ref<Engine::Animator> ActorAnimator;
    Engine::Ref<Engine::Transform> PropParent;
    std::string RigModelName;
    ENGINE_JSON_BASE(NISActorInstanceBase, UICanvas, UITemplate, UIInstance, SplineFollower, ActorAnimator, PropParent,
                     RigModelName)

    NISActorInstanceBase() = default;
    NISActorInstanceBase(const NISActorInstanceBase& other);

    static void DeclareInjectedFields(Engine::InjectedFields<NISActorInstanceBase>& fields);

    // Starts the set-up: injection, the rig, then the animators, spline
    // follower and speech bubble found on the object when not set. Without a
    // rig to load it has finished when this returns.
    virtual void Initialize();
    // Puts `prop` under the prop parent (or the actor) and, with a skeletal
    // animator, makes the prop parent (setBoneFollowerOnParent) or the prop follow `boneName`.
    virtual void ParentProp(Engine::Transform* prop, const std::string& boneName, bool setBoneFollowerOnParent);
    virtual void FreezeAnimationAtTime(float seconds);
    virtual void ForceAnimationInterrupt() {}
    // Fires the animator trigger named after the state (also for None) and,
    // for any other state, sets the skeletal animator's facing and state.
    void AttemptSetState(Cindervale::ActionEnum::eActorState state, Cindervale::ActionEnum::ePose pose, Cindervale::ActionEnum::eFacing facing);
    // Dismisses the speech bubble.
    void Shutdown();
    void InitializeUI();

    ISkeletonAnimator* SkeletonAnimator() const { return _skeletonAnimator.Get(); }
    // Set-up still waiting for its rig.
    bool initializing() const { return _initializing; }

protected:
    std::shared_ptr<CameraService> _cameraService;
    std::shared_ptr<IRigsService> _rigsService;

private:
    static Engine::Task<void> SetUp(Engine::Ref<NISActorInstanceBase> self);
    void FindParts();

    Engine::Ref<ISkeletonAnimator> _skeletonAnimator;
    bool _initializing = false;
    Engine::Task<void> _setUp;
};
ENGINE_CLASS(NISActorInstanceBase, BaseBehaviour);

} // namespace Brasswick::Core::Objects

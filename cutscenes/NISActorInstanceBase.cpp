/*
 * Builds an actor in steps and then passes states, props and freezes on to its animators.
 * Initialize starts a coroutine that may wait for a rig, and only afterwards looks up the
 * remaining parts and creates the speech bubble. Until that has finished, initializing() is true
 * and the skeletal animator may still be null, so the methods that use a part test it first.
 */
#include "cutscenes/NISActorInstanceBase.h"

#include <exception>

#include "cutscenes/IRigsService.h"
#include "engine/core/Log.h"
#include "kernel/CameraService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::Objects {

// The injected services, the skeletal animator and the running set-up stay behind: they belong to
// the source actor, and the copy obtains its own through Initialize.
NISActorInstanceBase::NISActorInstanceBase(const NISActorInstanceBase& other)
    : ComponentImpl(other),
      UICanvas(other.UICanvas),
      UITemplate(other.UITemplate),
      UIInstance(other.UIInstance),
      SplineFollower(other.SplineFollower),
      ActorAnimator(other.ActorAnimator),
      PropParent(other.PropParent),
      RigModelName(other.RigModelName) {}

void NISActorInstanceBase::DeclareInjectedFields(Engine::InjectedFields<NISActorInstanceBase>& fields) {
    INJECT_FIELD(fields, NISActorInstanceBase, _cameraService);
    INJECT_FIELD(fields, NISActorInstanceBase, _rigsService);
}

void NISActorInstanceBase::Initialize() {
    Utilities::ResolveDependencies(this, false);
    // Set before SetUp starts, because without a rig SetUp finishes inside the call and clears the
    // flag; the other order would leave it true for good.
    _initializing = true;
    _setUp = SetUp(Engine::Ref<NISActorInstanceBase>(this));
}

// Static with a Ref by value: the coroutine can outlive the actor, and the Ref lets it notice that
// after a wait.
Engine::Task<void> NISActorInstanceBase::SetUp(Engine::Ref<NISActorInstanceBase> self) {
    if (!self->RigModelName.empty()) {
        // The name and the service are copied so that both stay valid across the wait even if the
        // actor is destroyed.
        const std::string rigName = self->RigModelName;
        std::shared_ptr<IRigsService> rigs = self->_rigsService;
        bool loaded = false;
        try {
            if (rigs) {
                const Engine::GameObject* rig = co_await rigs->LoadRig(rigName);
                // The actor may have gone while the rig loaded.
                if (!self) co_return;
                // FindParts has not run yet, so a rig needs an ActorAnimator that is already set;
                // without one the load counts as failed.
                Engine::Animator* animator = self->ActorAnimator.Get();
                if (rig != nullptr && animator != nullptr) {
                    Engine::GameObject::Instantiate(*rig, animator->transform(), false);
                    loaded = true;
                }
            }
        } catch (const std::exception&) {
            loaded = false;
        }
        // Repeated because a load that throws skips the check inside the try block.
        if (!self) co_return;
        if (!loaded) Engine::Log::Error("[NISActorInstanceBase][Initialize] Impossible to get model " + rigName);
    }
    // Runs after the rig is instantiated so that the search also covers the rig's components. A
    // failed load gets here too, and the actor goes on without its model.
    self->FindParts();
    self->InitializeUI();
    self->_initializing = false;
}

void NISActorInstanceBase::FindParts() {
    if (!ActorAnimator) ActorAnimator = Engine::Ref<Engine::Animator>(GetComponentInChildren<Engine::Animator>(true));
    if (!SplineFollower) SplineFollower = Engine::Ref<NIS::SplineFollower>(GetComponent<NIS::SplineFollower>());
    if (!_skeletonAnimator) {
        // ISkeletonAnimator is looked up by casting each component in turn; the first that
        // implements it wins.
        for (Engine::Component* component : GetComponentsInChildren<Engine::Component>(true)) {
            if (auto* animator = dynamic_cast<ISkeletonAnimator*>(component)) {
                _skeletonAnimator = Engine::Ref<ISkeletonAnimator>(animator, *component);
                break;
            }
        }
    }
}

void NISActorInstanceBase::InitializeUI() {
    // World-space canvases draw through the gameplay camera that shows the world; they need no camera of their own.
    if (UITemplate && !UIInstance && UICanvas)
        UIInstance = Engine::Ref<NIS::NISActorView>(
            Engine::GameObject::Instantiate(*UITemplate.Get(), UICanvas->transform(), false));
    // A bubble that is already set is reused, so calling this again initializes the same view and
    // creates no second one.
    if (NIS::NISActorView* view = UIInstance.Get()) view->Initialize();
}

void NISActorInstanceBase::ParentProp(Engine::Transform* prop, const std::string& boneName,
                                      bool setBoneFollowerOnParent) {
    if (prop == nullptr) return;
    Engine::Transform* parent = PropParent ? PropParent.Get() : transform();
    prop->SetParent(parent, false);
    ISkeletonAnimator* skeleton = SkeletonAnimator();
    // With PropParent set and bone "hand", true makes the parent follow the bone and carry the
    // prop along, while false makes the prop follow it directly. Without PropParent no bone is
    // followed.
    if (skeleton != nullptr && PropParent)
        skeleton->SetupBoneFollower(boneName, setBoneFollowerOnParent ? PropParent.Get() : prop);
}

void NISActorInstanceBase::FreezeAnimationAtTime(float seconds) {
    if (ISkeletonAnimator* skeleton = SkeletonAnimator()) skeleton->SetQueuedFreezeTime(seconds);
}

void NISActorInstanceBase::AttemptSetState(Cindervale::ActionEnum::eActorState state, Cindervale::ActionEnum::ePose pose,
                                           Cindervale::ActionEnum::eFacing facing) {
    if (Engine::Animator* animator = ActorAnimator.Get()) animator->SetTrigger(Cindervale::ActionEnum::Name(state));
    ISkeletonAnimator* skeleton = SkeletonAnimator();
    if (skeleton != nullptr && state != Cindervale::ActionEnum::eActorState::None) {
        skeleton->SetFacing(facing);
        skeleton->SetState(state, pose);
    }
}

void NISActorInstanceBase::Shutdown() {
    if (NIS::NISActorView* view = UIInstance.Get()) view->Dismiss();
}

ENGINE_COMPONENT(NISActorInstanceBase);

} // namespace Brasswick::Core::Objects

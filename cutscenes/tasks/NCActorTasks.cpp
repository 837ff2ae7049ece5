/*
 * Carries out one-shot graph steps that switch cameras, move or show objects, pose cut-scene
 * actors and queue camera shots. Each step does its lookups, applies the change and calls
 * EndAction within its own start call, so the graph doesn't wait here for a motion or an animation
 * to finish. Actors come by name from the cut-scene service, units from the gameplay service's
 * spawned list. A step that can't find the actor or unit it must act on fails through
 * EndActionError before it has changed anything, while the camera, scroll and shot steps succeed
 * even when their service is absent.
 */
#include "cutscenes/tasks/NCActorTasks.h"

#include "cutscenes/ICutsceneDragon.h"
#include "cutscenes/NISService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/animation/BoneFollower.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/DiContainer.h"
#include "kernel/InjectAttribute.h"

using Cindervale::FirstUnitNamed;

namespace {

// Injection is optional, so a service field may be unset when OnStart runs; the tasks below test
// for that before using it.
const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

} // namespace

// ---- Cameras and input

void NCActionEnableDisableCamera::DeclareInjectedFields(Engine::InjectedFields<NCActionEnableDisableCamera>& fields) {
    fields.Inject("mCameraService", &NCActionEnableDisableCamera::mCameraService, kPrivate);
}

void NCActionEnableDisableCamera::OnStart() {
    // A missing service or a kind without a camera is no failure: nothing is switched and the
    // graph goes on.
    if (mCameraService)
        if (Engine::Camera* camera = mCameraService->GetCamera(CameraType)) camera->SetEnabled(Enable);
    EndAction(true);
}

void NCActionDisableGameplayInput::DeclareInjectedFields(Engine::InjectedFields<NCActionDisableGameplayInput>& fields) {
    fields.Inject("gameplayService", &NCActionDisableGameplayInput::gameplayService, kPrivate);
}

void NCActionDisableGameplayInput::OnStart() {
    if (ICutsceneGameplay* gameplay = gameplayService.Get()) gameplay->SetAllowScroll(EnableScroll);
    EndAction(true);
}

// ---- Objects

void NCActionMoveToNamedObject::DeclareInjectedFields(Engine::InjectedFields<NCActionMoveToNamedObject>& fields) {
    fields.Inject("gameplayService", &NCActionMoveToNamedObject::gameplayService, kPrivate);
}

void NCActionMoveToNamedObject::OnStart() {
    std::vector<Engine::GameObject*> found;
    if (ObjectType == eObjectType::Named) {
        if (Engine::GameObject* object = Engine::GameObject::Find(ObjectToMoveName)) found.push_back(object);
    } else if (ICutsceneGameplay* gameplay = gameplayService.Get()) {
        // Here every spawned unit moves, so ObjectToMoveName selects nothing and only shows up in
        // the error text below.
        found = gameplay->SpawnedUnitObjects();
    }
    if (found.empty()) {
        EndActionError("Couldn't find " + ObjectToMoveName + " for Move to Named Object");
        return;
    }
    // The target is resolved before the first move, so a wrong target name leaves all objects
    // where they were.
    Engine::GameObject* target = Engine::GameObject::Find(TargetObjectName);
    if (target == nullptr) {
        EndActionError("Couldn't find " + TargetObjectName + " for Move to Named Object");
        return;
    }
    // Only the position is copied; rotation, scale and parent stay as they are. With several
    // units, all of them end up on the same spot.
    for (Engine::GameObject* object : found)
        if (object != nullptr) object->transform()->SetPosition(target->transform()->position());
    EndAction(true);
}

// ---- Actors

void NCActionNISFollowSpline::DeclareInjectedFields(Engine::InjectedFields<NCActionNISFollowSpline>& fields) {
    fields.Inject("nisService", &NCActionNISFollowSpline::nisService, kPrivate);
}

void NCActionNISFollowSpline::OnStart() {
    Cindervale::NISService* nis = nisService.Get();
    Brasswick::Core::NIS::NISSceneInstance* scene = nis != nullptr ? nis->ActiveNISScene() : nullptr;
    // A scene can only come from a non-null service, so passing this check also makes `nis` usable
    // below.
    if (scene == nullptr) {
        EndActionError("Attempt to follow spline with no active NIS scene");
        return;
    }
    Brasswick::Core::Objects::NISActorInstanceBase* actor = nis->GetNamedActor(ActorName);
    if (actor == nullptr) {
        EndActionError("Attempt to follow spline, couldn't find actor " + ActorName);
        return;
    }
    // The spline is only started here. The action succeeds right away, so a graph that must wait
    // for the actor to arrive needs another step for it.
    scene->FollowMovementSpline(SplineName, actor->SplineFollower.Get(), FollowSpeed);
    EndAction(true);
}

void NCActionShowNISActor::DeclareInjectedFields(Engine::InjectedFields<NCActionShowNISActor>& fields) {
    fields.Inject("nisService", &NCActionShowNISActor::nisService, kPrivate);
}

void NCActionShowNISActor::OnStart() {
    Cindervale::NISService* nis = nisService.Get();
    if (nis == nullptr || nis->ActiveNISScene() == nullptr) {
        EndActionError("Attempt to show actor " + ActorName + " with no active NIS scene");
        return;
    }
    Brasswick::Core::Objects::NISActorInstanceBase* actor = nis->GetNamedActor(ActorName);
    if (actor == nullptr) {
        EndActionError("Couldn't find actor " + ActorName);
        return;
    }
    nis->ActivateActor(actor, Show);
    // Placement is independent of Show, so an actor being hidden is moved too. An empty or unknown
    // object name leaves the actor in place and the action still succeeds.
    if (!PositionObjectName.empty())
        if (Engine::GameObject* place = Engine::GameObject::Find(PositionObjectName))
            actor->transform()->SetPosition(place->transform()->position());
    EndAction(true);
}

void NCActionNISAttemptSetActorState::DeclareInjectedFields(
    Engine::InjectedFields<NCActionNISAttemptSetActorState>& fields) {
    fields.Inject("nisService", &NCActionNISAttemptSetActorState::nisService, kPrivate);
}

void NCActionNISAttemptSetActorState::OnStart() {
    Cindervale::NISService* nis = nisService.Get();
    Brasswick::Core::Objects::NISActorInstanceBase* actor = nis != nullptr ? nis->GetNamedActor(ActorName) : nullptr;
    if (actor == nullptr) {
        EndActionError("Couldn't find actor " + ActorName);
        return;
    }
    // ActorState and DragonState are handled independently: either, both or neither may be set,
    // and None skips its part.
    if (ActorState != Cindervale::ActionEnum::eActorState::None) actor->AttemptSetState(ActorState, Pose, Facing);
    if (DragonState != Cindervale::ActionEnum::eAction::None) {
        // An actor without a dragon component skips this part silently, and the action still ends
        // with success.
        if (auto* dragon = actor->GetComponent<ICutsceneDragon>()) {
            // Facing is set separately because PlayAnimationFromAction isn't given one.
            dragon->SetFacing(Facing);
            actor->ForceAnimationInterrupt();
            dragon->PlayAnimationFromAction(DragonState, false);
            // Comes after the play call so that the freeze applies to the action just started.
            // Zero counts as a time: 0 freezes at the very start, 1.5 at one and a half seconds,
            // and the default -1 lets the animation run.
            if (FreezeAnimationAtTimeSeconds >= 0) actor->FreezeAnimationAtTime(FreezeAnimationAtTimeSeconds);
        }
    }
    EndAction(true);
}

void NCActionNISParentActor::DeclareInjectedFields(Engine::InjectedFields<NCActionNISParentActor>& fields) {
    fields.Inject("mNISService", &NCActionNISParentActor::mNISService, kPrivate);
    fields.Inject("mGameplayService", &NCActionNISParentActor::mGameplayService, kPrivate);
}

void NCActionNISParentActor::OnStart() {
    Cindervale::NISService* nis = mNISService.Get();
    Brasswick::Core::Objects::NISActorInstanceBase* parent = nis != nullptr ? nis->GetNamedActor(ParentActorName) : nullptr;
    Brasswick::Core::Objects::NISActorInstanceBase* child = nis != nullptr ? nis->GetNamedActor(ToParentActorName) : nullptr;
    // Only the child is mandatory. A parent that isn't found, whether its name was left empty or
    // is misspelt, selects the detach branch below instead of an error.
    if (child == nullptr) {
        EndActionError("Unable to find actor " + ToParentActorName);
        return;
    }
    Engine::Transform* childTransform = child->transform();
    if (parent == nullptr) {
        // The follower has to be gone at once; if it lived on, it could move the child back to the
        // bone after the local values are set below.
        if (auto* follower = child->GetComponent<Engine::BoneFollower>()) Engine::Object::DestroyImmediate(follower);
        ICutsceneGameplay* gameplay = mGameplayService.Get();
        childTransform->SetParent(gameplay != nullptr ? gameplay->NISParent() : nullptr, false);
    } else {
        parent->ParentProp(childTransform, BoneName, SetBoneFollowerOnParent);
        // A child that follows a bone keeps the offset there, where the follower places it each frame.
        if (auto* follower = child->GetComponent<Engine::BoneFollower>(); follower != nullptr && !SetBoneFollowerOnParent)
            follower->_positionOffset = PositionOffsetFromParent;
    }
    // Set after the parent is settled, because these values are relative to it. They overwrite
    // whatever position, scale and rotation the child had, in both branches: with the defaults, a
    // detached child ends at its new parent's origin with scale one.
    childTransform->SetLocalPosition(PositionOffsetFromParent);
    childTransform->SetLocalScale(LocalScale);
    childTransform->SetLocalEulerAngles(Rotation);
    EndAction(true);
}

// ---- Level objects

void NCActionNISEnableObjects::DeclareInjectedFields(Engine::InjectedFields<NCActionNISEnableObjects>& fields) {
    fields.Inject("gameplayService", &NCActionNISEnableObjects::gameplayService, kPrivate);
}

void NCActionNISEnableObjects::OnStart() {
    ICutsceneGameplay* gameplay = gameplayService.Get();
    if (gameplay == nullptr) {
        EndActionError("No gameplay service to enable objects with");
        return;
    }
    // None, or a value without a case here, leaves the switch and ends in the error below, so a
    // graph must choose a type explicitly.
    switch (ObjectType) {
    case eObjectType::Dragons:
        for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects())
            if (unit != nullptr) unit->SetActive(Enable);
        EndAction(true);
        return;
    case eObjectType::Attractions:
        // Attractions act on the commanders, which the gameplay service switches as a group, not
        // on the spawned units.
        gameplay->SetCommandersActive(Enable);
        EndAction(true);
        return;
    case eObjectType::None:
        break;
    }
    EndActionError("Enable objects without an object type");
}

void NCActionPlayDragonAnimation::DeclareInjectedFields(Engine::InjectedFields<NCActionPlayDragonAnimation>& fields) {
    fields.Inject("gameplayService", &NCActionPlayDragonAnimation::gameplayService, kPrivate);
}

void NCActionPlayDragonAnimation::OnStart() {
    // Tested before the lookup, so a step without an action succeeds even if ActorName matches no
    // unit.
    if (DragonState == Cindervale::ActionEnum::eAction::None) {
        EndAction(true);
        return;
    }
    Engine::GameObject* unit = FirstUnitNamed(gameplayService.Get(), ActorName);
    // Only the first unit of that name is considered: if it has no dragon component the action
    // fails, even when a later namesake has one.
    ICutsceneDragon* dragon = unit != nullptr ? unit->GetComponent<ICutsceneDragon>() : nullptr;
    if (dragon == nullptr) {
        EndActionError("Unable to find dragon named " + ActorName + " to play an animation");
        return;
    }
    dragon->PlayAnimationFromAction(DragonState, false);
    EndAction(true);
}

// ---- Camera shots

void NCActionNISSetCameraParameters::OnExecute() {
    // This task derives from Engine::ActionTask directly and so gets no injection from
    // NCActionBase; it resolves the service itself on each run. The local shared_ptr keeps the
    // service alive while the shot is queued.
    std::shared_ptr<ICutsceneGameplay> gameplay = Brasswick::Core::DiContainer::Resolve<ICutsceneGameplay>(false);
    // A choreographer of another type counts as none: the shot is dropped with a warning, and the
    // action still ends with success so the cut-scene continues.
    if (auto* choreographer = Cindervale::ChoreographerAs<Brasswick::Core::GameplayChoreographerBase>(gameplay.get()))
        choreographer->QueueEvent(ChoreoEvent);
    else
        Engine::Log::Warning("Set camera parameters: no choreographer to play the shot");
    EndAction(true);
}

// Graph files refer to these class names, so renaming a class here also affects the graphs that
// use it.
ENGINE_GRAPH_TASK(NCActionEnableDisableCamera);
ENGINE_GRAPH_TASK(NCActionDisableGameplayInput);
ENGINE_GRAPH_TASK(NCActionMoveToNamedObject);
ENGINE_GRAPH_TASK(NCActionNISFollowSpline);
ENGINE_GRAPH_TASK(NCActionShowNISActor);
ENGINE_GRAPH_TASK(NCActionNISAttemptSetActorState);
ENGINE_GRAPH_TASK(NCActionNISParentActor);
ENGINE_GRAPH_TASK(NCActionNISEnableObjects);
ENGINE_GRAPH_TASK(NCActionPlayDragonAnimation);
ENGINE_GRAPH_TASK(NCActionNISSetCameraParameters);

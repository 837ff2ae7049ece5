#include "cutscenes/tasks/NCActorTasks.h"

#include "cutscenes/NISService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "game/content/CindervaleDatabaseService.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"
#include "stage/StageInstanceParams.h"
#include "engine/animation/BoneFollower.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/DiContainer.h"
#include "kernel/InjectAttribute.h"
#include "cutscenes/ICutsceneDragon.h"

namespace {

const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

ICutsceneCamera* PickCamera(ICutsceneGameplay* gameplay, Brasswick::Core::CameraService::eCameraType type) {
    if (gameplay == nullptr) return nullptr;
    return type == Brasswick::Core::CameraService::eCameraType::Gameplay ? gameplay->GameplayCamera()
                                                                          : gameplay->CinematicCamera();
}

Engine::GameObject* FirstUnitNamed(ICutsceneGameplay* gameplay, const std::string& name) {
    if (gameplay == nullptr) return nullptr;
    for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects())
        if (unit != nullptr && unit->name() == name) return unit;
    return nullptr;
}

} // namespace

// ---- Camera follow

void NCActionCameraFollowObject::DeclareInjectedFields(Engine::InjectedFields<NCActionCameraFollowObject>& fields) {
    fields.Inject("gameplayService", &NCActionCameraFollowObject::gameplayService, kPrivate);
    fields.Inject("nisService", &NCActionCameraFollowObject::nisService, kPrivate);
}

void NCActionCameraFollowObject::OnStart() {
    ICutsceneGameplay* gameplay = gameplayService.Get();
    ICutsceneCamera* camera = PickCamera(gameplay, CameraType);
    if (camera == nullptr) {
        // A UI camera has nothing to follow, and without a choreographer there is no camera.
        EndAction(true);
        return;
    }
    switch (ObjectType) {
    case eObjectType::NISActor: {
        Cindervale::NISService* nis = nisService.Get();
        Brasswick::Core::Objects::NISActorInstanceBase* actor = nis != nullptr ? nis->GetNamedActor(ActorName) : nullptr;
        if (actor == nullptr)
            Engine::Log::Error("Couldn't find actor " + ActorName);
        else
            camera->SetMoveTargetObject(actor->transform(), FollowObjectOffset);
        break;
    }
    case eObjectType::FixedPosition: {
        camera->ResetToDefaultMoveTarget();
        if (Engine::Transform* target = gameplay->CameraTargetObject())
            target->SetPosition({FixedPosition.x, FixedPosition.y, camera->cameraTransform()->position().z});
        break;
    }
    case eObjectType::NamedDragon: {
        Engine::GameObject* unit = FirstUnitNamed(gameplay, ActorName);
        if (unit == nullptr) {
            Engine::Log::Error("Unable to find dragon named " + ActorName + " for camera follow object");
            break;
        }
        const Engine::Vector3 at = unit->transform()->position();
        if (MoveDefaultTargetObject) camera->MoveDefaultTargetObject({0, at.y, at.z});
        camera->SetMoveTargetObject(unit->transform(), FollowObjectOffset);
        break;
    }
    case eObjectType::MainStageBottom:
    case eObjectType::MainStageAscension: {
        camera->ResetToDefaultMoveTarget();
        auto* stage = dynamic_cast<Cindervale::StageInstance*>(gameplay->ActiveLevelComponent());
        Engine::Transform* bound = nullptr;
        if (stage != nullptr)
            bound = ObjectType == eObjectType::MainStageBottom ? stage->LowerBound.Get() : stage->MainAreaUpperBound.Get();
        Engine::Transform* target = gameplay->CameraTargetObject();
        if (bound != nullptr && target != nullptr) target->SetPosition(bound->position());
        break;
    }
    case eObjectType::None:
        camera->ResetToDefaultMoveTarget();
        break;
    default:
        // The level-bound targets (the active dragon, the stage's bounds, eggs and visitors)
        // belong to the level types; without them the camera is left as it is.
        Engine::Log::Warning("Camera follow object: no target of kind " + std::to_string(static_cast<int>(ObjectType)) +
                             " in this level");
        break;
    }
    if (!Lerp) camera->JumpToMoveTarget(false);
    EndAction(true);
}

// ---- Cameras and input

void NCActionEnableDisableCamera::DeclareInjectedFields(Engine::InjectedFields<NCActionEnableDisableCamera>& fields) {
    fields.Inject("mCameraService", &NCActionEnableDisableCamera::mCameraService, kPrivate);
}

void NCActionEnableDisableCamera::OnStart() {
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
        found = gameplay->SpawnedUnitObjects();
    }
    if (found.empty()) {
        EndActionError("Couldn't find " + ObjectToMoveName + " for Move to Named Object");
        return;
    }
    Engine::GameObject* target = Engine::GameObject::Find(TargetObjectName);
    if (target == nullptr) {
        EndActionError("Couldn't find " + TargetObjectName + " for Move to Named Object");
        return;
    }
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
    if (scene == nullptr) {
        EndActionError("Attempt to follow spline with no active NIS scene");
        return;
    }
    Brasswick::Core::Objects::NISActorInstanceBase* actor = nis->GetNamedActor(ActorName);
    if (actor == nullptr) {
        EndActionError("Attempt to follow spline, couldn't find actor " + ActorName);
        return;
    }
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
    if (ActorState != Cindervale::ActionEnum::eActorState::None) actor->AttemptSetState(ActorState, Pose, Facing);
    if (DragonState != Cindervale::ActionEnum::eAction::None) {
        if (auto* dragon = actor->GetComponent<ICutsceneDragon>()) {
            dragon->SetFacing(Facing);
            actor->ForceAnimationInterrupt();
            dragon->PlayAnimationFromAction(DragonState, false);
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
    if (child == nullptr) {
        EndActionError("Unable to find actor " + ToParentActorName);
        return;
    }
    Engine::Transform* childTransform = child->transform();
    if (parent == nullptr) {
        if (auto* follower = child->GetComponent<Engine::BoneFollower>()) Engine::Object::DestroyImmediate(follower);
        ICutsceneGameplay* gameplay = mGameplayService.Get();
        childTransform->SetParent(gameplay != nullptr ? gameplay->NISParent() : nullptr, false);
    } else {
        parent->ParentProp(childTransform, BoneName, SetBoneFollowerOnParent);
    }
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
    switch (ObjectType) {
    case eObjectType::Dragons:
        for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects())
            if (unit != nullptr) unit->SetActive(Enable);
        EndAction(true);
        return;
    case eObjectType::Attractions:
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
    if (DragonState == Cindervale::ActionEnum::eAction::None) {
        EndAction(true);
        return;
    }
    Engine::GameObject* unit = FirstUnitNamed(gameplayService.Get(), ActorName);
    ICutsceneDragon* dragon = unit != nullptr ? unit->GetComponent<ICutsceneDragon>() : nullptr;
    if (dragon == nullptr) {
        EndActionError("Unable to find dragon named " + ActorName + " to play an animation");
        return;
    }
    dragon->PlayAnimationFromAction(DragonState, false);
    EndAction(true);
}

// ---- Pedestals

void NCActionFlyToPedestals::DeclareInjectedFields(Engine::InjectedFields<NCActionFlyToPedestals>& fields) {
    fields.Inject("gameplayService", &NCActionFlyToPedestals::gameplayService, kPrivate);
}

void NCActionFlyToPedestals::OnStart() {
    ++run;
    ICutsceneGameplay* gameplay = gameplayService.Get();
    // Only units that are dragons are sent: one that is not would never land.
    std::vector<ICutsceneDragon*> dragons;
    if (gameplay != nullptr)
        for (Engine::GameObject* unit : gameplay->SpawnedUnitObjects())
            if (auto* dragon = unit != nullptr ? unit->GetComponent<ICutsceneDragon>() : nullptr) dragons.push_back(dragon);
    if (IsInit) {
        for (std::size_t i = 0; i < dragons.size(); ++i) {
            dragons[i]->WarpToPedestal();
            if (i > 0) dragons[i]->PlayAnimationFromAction(ActionOnLand, true);
        }
        EndAction(true);
        return;
    }
    auto* choreography = Cindervale::ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay);
    std::shared_ptr<const Cindervale::LaunchTuningParams> flight =
        choreography != nullptr ? choreography->FlightParams(Cindervale::LaunchTuningParams::eFlightType::Relaxed)
                                : nullptr;
    landingsLeft = static_cast<int>(dragons.size());
    for (ICutsceneDragon* dragon : dragons)
        dragon->FlyToPedestal(WhileAlive<>([this, started = run] {
                                  if (started == run) --landingsLeft;
                              }),
                              flight);
}

void NCActionFlyToPedestals::OnUpdate() {
    if (landingsLeft <= 0) EndAction(true);
}

// ---- Camera shots

void NCActionNISSetCameraParameters::OnExecute() {
    std::shared_ptr<ICutsceneGameplay> gameplay = Brasswick::Core::DiContainer::Resolve<ICutsceneGameplay>(false);
    if (auto* choreographer = Cindervale::ChoreographerAs<Brasswick::Core::GameplayChoreographerBase>(gameplay.get()))
        choreographer->QueueEvent(ChoreoEvent);
    else
        Engine::Log::Warning("Set camera parameters: no choreographer to play the shot");
    EndAction(true);
}

// ---- Created objects

void NCActionCreateNISObject::DeclareInjectedFields(Engine::InjectedFields<NCActionCreateNISObject>& fields) {
    fields.Inject("mDatabaseService", &NCActionCreateNISObject::mDatabaseService, kPrivate);
    fields.Inject("mNISService", &NCActionCreateNISObject::mNISService, kPrivate);
    fields.Inject("mGameplayService", &NCActionCreateNISObject::mGameplayService, kPrivate);
}

void NCActionCreateNISObject::OnStart() {
    using Brasswick::Core::Objects::InstantiatedObject;
    InstantiatedObject::InstantiateObjectParams params;
    ICutsceneGameplay* gameplay = mGameplayService.Get();
    params.InstanceObjectParent = gameplay != nullptr ? gameplay->NISParent() : nullptr;
    // The template's prototype is only copied.
    params.TemplateObject =
        ObjectParams.TemplateObject ? const_cast<Engine::GameObject*>(ObjectParams.TemplateObject->root()) : nullptr;
    params.InstantiateLocation = ObjectParams.InstantiateLocation;
    params.ParticleType = ObjectParams.ParticleType;
    params.InstantiatedName = ObjectParams.InstantiatedName;
    params.StartDelay = ObjectParams.StartDelay;
    params.Lifetime = ObjectParams.Lifetime;
    params.ParentObjectName = ObjectParams.ParentObjectName;
    params.LaunchTowardsObjectName = ObjectParams.LaunchTowardsObjectName;
    params.ParentUnderInstanceObject = ObjectParams.ParentUnderInstanceObject;
    params.WorldPositionStays = ObjectParams.WorldPositionStays;
    params.SetActiveOnInstantiate = ObjectParams.SetActiveOnInstantiate;
    params.OnInstantiated = WhileAlive<InstantiatedObject&>([this](InstantiatedObject& holder) {
        if (!isRunning()) return;
        StartRoutine(Register(Engine::Ref<InstantiatedObject>(&holder), holder.Instantiated));
    });
    InstantiatedObject::Instantiate(std::move(params));
}

Engine::Task<void> NCActionCreateNISObject::Register(Engine::Ref<Brasswick::Core::Objects::InstantiatedObject> holder,
                                                     Engine::Ref<Engine::GameObject> created) {
    if (Engine::GameObject* object = created.Get())
        if (auto* dragon = object->GetComponent<Cindervale::DragonInstance>(); dragon != nullptr && !DragonMetadataId.empty())
            co_await DressAsDragon(Engine::Ref<Cindervale::DragonInstance>(dragon));
    Cindervale::NISService* nis = mNISService.Get();
    Engine::GameObject* object = created.Get();
    if (object != nullptr) {
        auto* scene = object->GetComponent<Brasswick::Core::NIS::NISSceneInstance>();
        if (nis == nullptr || !nis->CheckAddScene(scene)) object->SetActive(false);
    }
    if (nis != nullptr) {
        if (holder) nis->RegisterInstantiated(holder->gameObject());
        if (object != nullptr && object->GetComponent<Brasswick::Core::NIS::NISSceneInstance>() == nullptr)
            nis->CheckAddActor(object->GetComponent<Brasswick::Core::Objects::NISActorInstanceBase>());
    }
    EndAction(true);
}

Engine::Task<void> NCActionCreateNISObject::DressAsDragon(Engine::Ref<Cindervale::DragonInstance> dragon) {
    std::shared_ptr<Cindervale::DragonData> data =
        mDatabaseService ? mDatabaseService->DragonDataFromId(DragonMetadataId) : nullptr;
    if (!data || !dragon) co_return;
    auto params = std::make_shared<Cindervale::DragonInstanceParams>();
    params->UnitData = data;
    dragon->UnitSpawnParams = params;
    dragon->DestroyModel();
    Engine::Ref<Engine::GameObject> model = co_await dragon->SpawnModel();
    if (!dragon) co_return;
    if (Engine::GameObject* spawned = model.Get()) {
        Engine::Transform* parent = dragon->ModelParent ? dragon->ModelParent.Get() : dragon->transform();
        spawned->transform()->SetParent(parent, false);
    }
    co_await dragon->Initialize(Brasswick::Core::Objects::eControlType::CPU);
    if (!dragon) co_return;
    dragon->transform()->SetLocalScale(DragonScale);
    dragon->PlayAnimationFromAction(DefaultDragonAction, false);
    if (Cindervale::NISService* nis = mNISService.Get())
        Brasswick::Core::SceneObjectUtility::SetTransformLayer(
            dragon->transform(), Brasswick::Core::SceneObjectUtility::LayerMaskToLayer(nis->NISLayerMask));
    dragon->SetFacing(InvertX ? Cindervale::ActionEnum::eFacing::Left : Cindervale::ActionEnum::eFacing::Right);
}

ENGINE_GRAPH_TASK(NCActionCameraFollowObject);
ENGINE_GRAPH_TASK(NCActionEnableDisableCamera);
ENGINE_GRAPH_TASK(NCActionDisableGameplayInput);
ENGINE_GRAPH_TASK(NCActionMoveToNamedObject);
ENGINE_GRAPH_TASK(NCActionNISFollowSpline);
ENGINE_GRAPH_TASK(NCActionShowNISActor);
ENGINE_GRAPH_TASK(NCActionNISAttemptSetActorState);
ENGINE_GRAPH_TASK(NCActionNISParentActor);
ENGINE_GRAPH_TASK(NCActionNISEnableObjects);
ENGINE_GRAPH_TASK(NCActionPlayDragonAnimation);
ENGINE_GRAPH_TASK(NCActionFlyToPedestals);
ENGINE_GRAPH_TASK(NCActionNISSetCameraParameters);
ENGINE_GRAPH_TASK(NCActionCreateNISObject);

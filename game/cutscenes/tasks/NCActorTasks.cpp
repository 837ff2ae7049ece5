/*
 * Carries out three cut-scene graph actions: aiming a camera, sending dragons to their pedestals,
 * and creating an object for the scene. All reach the stage through the injected gameplay service,
 * which may be absent. The camera action finishes within OnStart. The pedestal action counts
 * landings through callbacks and finishes in OnUpdate, or at once in its init form. The creation
 * action waits for the object, dresses it as a dragon if asked, registers it with the cut-scene
 * service and only then ends, so the graph's next step finds it registered.
 */
#include "game/cutscenes/tasks/NCActorTasks.h"

#include "cutscenes/ICutsceneDragon.h"
#include "cutscenes/NISService.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleDatabaseService.h"
#include "gameplay/ICutsceneGameplay.h"
#include "kernel/InjectAttribute.h"
#include "kernel/SceneObjectUtility.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "kernel/LaunchTuningParams.h"
#include "stage/StageInstance.h"
#include "stage/StageInstanceParams.h"

using Cindervale::FirstUnitNamed;

namespace {

const Engine::InjectOptions kPrivate{.isPrivate = true, .optional = true};

// Only the Gameplay type gets the gameplay camera; every other type gets the cinematic one. A null
// gameplay gives a null camera, so a caller holding a camera knows that gameplay is present.
ICutsceneCamera* PickCamera(ICutsceneGameplay* gameplay, Brasswick::Core::CameraService::eCameraType type) {
    if (gameplay == nullptr) return nullptr;
    return type == Brasswick::Core::CameraService::eCameraType::Gameplay ? gameplay->GameplayCamera()
                                                                          : gameplay->CinematicCamera();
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
    // The stage's object `target` becomes the move target, the camera centred at x = the offset's x.
    auto followAtOffsetX = [&](Engine::Transform* target) {
        const Engine::Vector3 offset = FollowObjectOffset;
        // Taking the target's x away cancels it out: with the target at x = 3 and an offset x of
        // 1, the camera gets -2, and 3 - 2 puts it at x = 1. The y and z offsets stay relative to
        // the target.
        camera->SetMoveTargetObject(target, {offset.x - target->position().x, offset.y, offset.z});
    };
    // Null when the active level is not a main stage; the cases that need the stage check for this
    // themselves.
    auto* stage = dynamic_cast<Cindervale::StageInstance*>(gameplay->ActiveLevelComponent());
    switch (ObjectType) {
    case eObjectType::ActiveDragon: {
        Engine::Component* level = gameplay->ActiveLevelComponent();
        Cindervale::DragonInstance* dragon = nullptr;
        if (auto* ascension = dynamic_cast<Cindervale::ICutsceneAscensionLevel*>(level))
            dragon = ascension->ActiveDragonInstance();
        else if (auto* gacha = dynamic_cast<Cindervale::ICutsceneGachaLevel*>(level))
            dragon = gacha->ActiveDragonInstance();
        else
            break; // only the end-of-day levels have an active dragon
        // EndActionError ends the action, so this path must return. Cases that only break still
        // reach the EndAction(true) at the bottom, and a target they failed to find doesn't stop
        // the graph.
        if (dragon == nullptr) {
            EndActionError("Unable to find active dragon");
            return;
        }
        camera->SetMoveTargetObject(dragon->transform(), FollowObjectOffset);
        break;
    }
    case eObjectType::NISActor: {
        Cindervale::NISService* nis = nisService.Get();
        Brasswick::Core::Objects::NISActorInstanceBase* actor = nis != nullptr ? nis->GetNamedActor(ActorName) : nullptr;
        // A missing actor is logged and the camera keeps the move target it had.
        if (actor == nullptr)
            Engine::Log::Error("Couldn't find actor " + ActorName);
        else
            camera->SetMoveTargetObject(actor->transform(), FollowObjectOffset);
        break;
    }
    case eObjectType::FixedPosition: {
        // The camera goes back to its default target first, and then the gameplay's target object
        // is moved. The camera's own z is kept: a FixedPosition of x 2, y 5 with the camera at z
        // -10 gives (2, 5, -10).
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
        // The default target takes the unit's height and depth but stays on the centre line: a
        // unit at (3, 7, 1) puts it at (0, 7, 1).
        if (MoveDefaultTargetObject) camera->MoveDefaultTargetObject({0, at.y, at.z});
        camera->SetMoveTargetObject(unit->transform(), FollowObjectOffset);
        break;
    }
    case eObjectType::MainStageBottom:
    case eObjectType::MainStageAscension: {
        camera->ResetToDefaultMoveTarget();
        Engine::Transform* bound = nullptr;
        // MainStageBottom uses the stage's lower bound, MainStageAscension the upper bound of the
        // main area. If the bound or the target object is missing, the camera has still been reset
        // to its default target.
        if (stage != nullptr)
            bound = ObjectType == eObjectType::MainStageBottom ? stage->LowerBound.Get() : stage->MainAreaUpperBound.Get();
        Engine::Transform* target = gameplay->CameraTargetObject();
        if (bound != nullptr && target != nullptr) target->SetPosition(bound->position());
        break;
    }
    case eObjectType::UnHatchedEgg: {
        if (stage == nullptr) {
            Engine::Log::Info("No active stage for camera follow object unhatched egg");
            break;
        }
        const std::vector<Engine::Ref<Cindervale::DragonInstance>> eggs = stage->GetNewEggs();
        // Only the first new egg is followed; with no eggs the move target is left as it was.
        if (!eggs.empty() && eggs.front()) followAtOffsetX(eggs.front()->transform());
        break;
    }
    case eObjectType::TradeMerchant:
    case eObjectType::PotionWitch: {
        const bool merchant = ObjectType == eObjectType::TradeMerchant;
        Cindervale::RecurringInstance* visitor = nullptr;
        // The casts to the shared base give both branches one type, so the rest of the case can
        // treat the two visitors alike.
        if (stage != nullptr)
            visitor = merchant ? static_cast<Cindervale::RecurringInstance*>(stage->TradeInstance.Get())
                               : static_cast<Cindervale::RecurringInstance*>(stage->AdRewardInstance.Get());
        if (visitor == nullptr || !visitor->Actor) {
            Engine::Log::Info(merchant ? "Couldn't find trade instance for camera focus"
                                       : "Couldn't find potion witch instance for camera focus");
            break;
        }
        followAtOffsetX(visitor->Actor->transform());
        break;
    }
    case eObjectType::DoorOfDoom:
        if (stage != nullptr && stage->DoorOfDoomInstance) followAtOffsetX(stage->DoorOfDoomInstance->DoorTransform());
        break;
    case eObjectType::None:
        camera->ResetToDefaultMoveTarget();
        break;
    default:
        EndActionError("Camera follow object: unknown target kind " + std::to_string(static_cast<int>(ObjectType)));
        return;
    }
    // Without Lerp the camera jumps to its move target at once. This also runs after a case that
    // broke off without setting a new one.
    if (!Lerp) camera->JumpToMoveTarget(false);
    EndAction(true);
}

// ---- Pedestals

void NCActionFlyToPedestals::DeclareInjectedFields(Engine::InjectedFields<NCActionFlyToPedestals>& fields) {
    fields.Inject("gameplayService", &NCActionFlyToPedestals::gameplayService, kPrivate);
}

void NCActionFlyToPedestals::OnStart() {
    // Numbers this start, so that landing callbacks left over from an earlier start can be told
    // apart.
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
            // The first dragon is only warped; the landing animation is played for those after it.
            if (i > 0) dragons[i]->PlayAnimationFromAction(ActionOnLand, true);
        }
        EndAction(true);
        return;
    }
    auto* choreography = Cindervale::ChoreographerAs<Cindervale::ICutsceneChoreography>(gameplay);
    // Without a choreography the flight parameters are null and are handed to FlyToPedestal like
    // that.
    std::shared_ptr<const Cindervale::LaunchTuningParams> flight =
        choreography != nullptr ? choreography->FlightParams(Cindervale::LaunchTuningParams::eFlightType::Relaxed)
                                : nullptr;
    // The full count is set before the first dragon is sent, so a landing reported during the loop
    // is not overwritten. With no dragons it is 0, and the next OnUpdate ends the action.
    landingsLeft = static_cast<int>(dragons.size());
    for (ICutsceneDragon* dragon : dragons)
        dragon->FlyToPedestal(WhileAlive<>([this, started = run] {
                                  // If run 1 sent three dragons and the action starts again as run
                                  // 2, a late landing from run 1 carries 1, fails this test and
                                  // leaves the new count alone.
                                  if (started == run) --landingsLeft;
                              }),
                              flight);
}

void NCActionFlyToPedestals::OnUpdate() {
    if (landingsLeft <= 0) EndAction(true);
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
    // Without a gameplay service the parent is null.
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
        // The object may arrive after the action has stopped, for example because of StartDelay;
        // it is then not registered and EndAction is not called.
        if (!isRunning()) return;
        // Register can be suspended while a model loads, so it takes references it can check again
        // afterwards instead of raw pointers.
        StartRoutine(Register(Engine::Ref<InstantiatedObject>(&holder), Engine::Ref<Engine::GameObject>(holder.Instantiated())));
    });
    InstantiatedObject::Instantiate(std::move(params));
}

Engine::Task<void> NCActionCreateNISObject::Register(Engine::Ref<Brasswick::Core::Objects::InstantiatedObject> holder,
                                                     Engine::Ref<Engine::GameObject> created) {
    // Dressing happens only for an object with a DragonInstance and a non-empty DragonMetadataId.
    // It is awaited, so the registration below sees the finished dragon.
    if (Engine::GameObject* object = created.Get())
        if (auto* dragon = object->GetComponent<Cindervale::DragonInstance>(); dragon != nullptr && !DragonMetadataId.empty())
            co_await DressAsDragon(Engine::Ref<Cindervale::DragonInstance>(dragon));
    Cindervale::NISService* nis = mNISService.Get();
    // Read from the reference again, because the object may have been destroyed during the wait
    // above.
    Engine::GameObject* object = created.Get();
    if (object != nullptr) {
        auto* scene = object->GetComponent<Brasswick::Core::NIS::NISSceneInstance>();
        // The object stays active only if the cut-scene service is present and accepts the scene
        // it is given, which is null for an object without a scene component.
        if (nis == nullptr || !nis->CheckAddScene(scene)) object->SetActive(false);
    }
    if (nis != nullptr) {
        if (holder) nis->RegisterInstantiated(holder->gameObject());
        // An object with a scene component was already offered as a scene, so only the others are
        // offered as actors.
        if (object != nullptr && object->GetComponent<Brasswick::Core::NIS::NISSceneInstance>() == nullptr)
            nis->CheckAddActor(object->GetComponent<Brasswick::Core::Objects::NISActorInstanceBase>());
    }
    // The action succeeds even if the object has gone or there is no cut-scene service, so the
    // graph moves on.
    EndAction(true);
}

Engine::Task<void> NCActionCreateNISObject::DressAsDragon(Engine::Ref<Cindervale::DragonInstance> dragon) {
    std::shared_ptr<Cindervale::DragonData> data =
        mDatabaseService ? mDatabaseService->DragonDataFromId(DragonMetadataId) : nullptr;
    // With no data for the id the dragon keeps the look it was created with, and Register carries
    // on.
    if (!data || !dragon) co_return;
    auto params = std::make_shared<Cindervale::DragonInstanceParams>();
    params->UnitData = data;
    // The new parameters are in place before SpawnModel and Initialize run, and the old model is
    // removed first so that the dragon doesn't carry two.
    dragon->UnitSpawnParams = params;
    dragon->DestroyModel();
    Engine::Ref<Engine::GameObject> model = co_await dragon->SpawnModel();
    // Checked after each wait, since the dragon may be destroyed while its model loads or while it
    // initializes.
    if (!dragon) co_return;
    if (Engine::GameObject* spawned = model.Get()) {
        Engine::Transform* parent = dragon->ModelParent ? dragon->ModelParent.Get() : dragon->transform();
        spawned->transform()->SetParent(parent, false);
    }
    co_await dragon->Initialize(Brasswick::Core::Objects::eControlType::CPU);
    if (!dragon) co_return;
    // Scale, animation, layer and facing are applied after Initialize has finished, so its own
    // setup can't overwrite them.
    dragon->transform()->SetLocalScale(DragonScale);
    dragon->PlayAnimationFromAction(DefaultDragonAction, false);
    // The layer comes from the service's mask; without the service the dragon keeps its layer.
    if (Cindervale::NISService* nis = mNISService.Get())
        Brasswick::Core::SceneObjectUtility::SetTransformLayer(
            dragon->transform(), Brasswick::Core::SceneObjectUtility::LayerMaskToLayer(nis->NISLayerMask));
    dragon->SetFacing(InvertX ? Cindervale::ActionEnum::eFacing::Left : Cindervale::ActionEnum::eFacing::Right);
}

ENGINE_GRAPH_TASK(NCActionCameraFollowObject);
ENGINE_GRAPH_TASK(NCActionFlyToPedestals);
ENGINE_GRAPH_TASK(NCActionCreateNISObject);

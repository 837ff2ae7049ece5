#pragma once
// The graph actions of cutscenes/tasks/NCActorTasks.h that need the game's
// stage and dragons: the camera on the stage's bounds, the dragons' flight onto
// their pedestals and the objects a cut-scene creates dressed as dragons. Class
// names, public field names and enum values are the graph file format.
#include <memory>
#include <string>

#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "gameplay/ActionEnum.h"
#include "gameplay/InstantiatedObject.h"
#include "kernel/CameraService.h"

class ICutsceneGameplay;
namespace Cindervale {
class CindervaleDatabaseService;
class DragonInstance;
class NISService;
}

// Points a gameplay camera at a target.
class NCActionCameraFollowObject : public NCActionBase {
public:
    enum class eObjectType : int32_t {
        ActiveDragon = 0,
        NISActor = 1,
        FixedPosition = 2,
        MainStageBottom = 3,
        MainStageAscension = 4,
        UnHatchedEgg = 5,
        NamedDragon = 6,
        TradeMerchant = 7,
        PotionWitch = 8,
        DoorOfDoom = 9,
        None = 10,
    };

    eObjectType ObjectType = eObjectType::ActiveDragon;
    std::string ActorName;
    Brasswick::Core::CameraService::eCameraType CameraType = Brasswick::Core::CameraService::eCameraType::Gameplay;
    Engine::Vector3 FixedPosition;
    Engine::Vector3 FollowObjectOffset;
    bool Lerp = true;
    bool MoveDefaultTargetObject = false;
    ENGINE_JSON_BASE(NCActionCameraFollowObject, ObjectType, ActorName, CameraType, FixedPosition, FollowObjectOffset,
                     Lerp, MoveDefaultTargetObject)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionCameraFollowObject>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCActionCameraFollowObject, NCActionBase);

// Sets every spawned dragon of the active level on its pedestal. IsInit warps them there at
// once (all but the first then loop ActionOnLand) and ends; otherwise they fly there with the
// game's relaxed flight tuning and the task ends in the frame after the last has landed.
class NCActionFlyToPedestals : public NCActionBase {
public:
    bool IsInit = false;
    Cindervale::ActionEnum::eAction ActionOnLand = Cindervale::ActionEnum::eAction::ReadyToPuke;
    ENGINE_JSON_BASE(NCActionFlyToPedestals, IsInit, ActionOnLand)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionFlyToPedestals>& fields);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
    int landingsLeft = 0;
    // Landings of an earlier run do not count for this one.
    int run = 0;
};
ENGINE_CLASS(NCActionFlyToPedestals, NCActionBase);

// What a graph sets of the object a cut-scene creates: the template, where and when it comes,
// and how long it stays (the fields of InstantiatedObject's parameters that are data).
struct NISObjectParams {
    Engine::AssetRef<Engine::Template> TemplateObject;
    Brasswick::Core::Objects::InstantiatedObject::eInstantiateLocation InstantiateLocation =
        Brasswick::Core::Objects::InstantiatedObject::eInstantiateLocation::Origin;
    Brasswick::Core::Objects::InstantiatedObject::eParticleType ParticleType =
        Brasswick::Core::Objects::InstantiatedObject::eParticleType::None;
    std::string InstantiatedName;
    float StartDelay = 0;
    float Lifetime = -1;
    std::string ParentObjectName;
    std::string LaunchTowardsObjectName;
    bool ParentUnderInstanceObject = false;
    bool WorldPositionStays = false;
    bool SetActiveOnInstantiate = true;
    ENGINE_JSON_BASE(NISObjectParams, TemplateObject, InstantiateLocation, ParticleType, InstantiatedName, StartDelay,
                     Lifetime, ParentObjectName, LaunchTowardsObjectName, ParentUnderInstanceObject,
                     WorldPositionStays, SetActiveOnInstantiate)
};

// Creates a cut-scene object under the cut-scene parent, optionally dressed as a dragon: a
// scene becomes the running cut-scene's scene with its actors; any other object waits hidden
// until a task shows it. Ends with success once the object is registered.
class NCActionCreateNISObject : public NCActionBase {
public:
    NISObjectParams ObjectParams;
    std::string DragonMetadataId;
    bool InvertX = false;
    Engine::Vector3 DragonScale{2.35f, 2.35f, 1};
    Cindervale::ActionEnum::eAction DefaultDragonAction = Cindervale::ActionEnum::eAction::Idle;
    ENGINE_JSON_BASE(NCActionCreateNISObject, ObjectParams, DragonMetadataId, InvertX, DragonScale,
                     DefaultDragonAction)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionCreateNISObject>& fields);

protected:
    void OnStart() override;

private:
    Engine::Task<void> Register(Engine::Ref<Brasswick::Core::Objects::InstantiatedObject> holder,
                                Engine::Ref<Engine::GameObject> created);
    Engine::Task<void> DressAsDragon(Engine::Ref<Cindervale::DragonInstance> dragon);

    std::shared_ptr<Cindervale::CindervaleDatabaseService> mDatabaseService;
    Engine::Ref<Cindervale::NISService> mNISService;
    Engine::Ref<ICutsceneGameplay> mGameplayService;
};
ENGINE_CLASS(NCActionCreateNISObject, NCActionBase);

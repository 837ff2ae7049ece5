#pragma once
// Graph actions that steer cameras and cut-scene actors. Class names, public
// field names and enum values are the graph file format. The ones that need the
// game's stage and dragons are in game/cutscenes/tasks/NCActorTasks.h.
#include <memory>
#include <string>
#include <vector>

#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "gameplay/ActionEnum.h"
#include "kernel/ChoreographyEvent.h"
#include "kernel/CameraService.h"

class ICutsceneCamera;
class ICutsceneGameplay;
namespace Cindervale {
class NISService;
}

// Switches the camera of a kind on or off.
class NCActionEnableDisableCamera : public NCActionBase {
public:
    bool Enable = true;
    Brasswick::Core::CameraService::eCameraType CameraType = Brasswick::Core::CameraService::eCameraType::NIS;
    ENGINE_JSON_BASE(NCActionEnableDisableCamera, Enable, CameraType)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionEnableDisableCamera>& fields);

protected:
    void OnStart() override;

private:
    std::shared_ptr<Brasswick::Core::CameraService> mCameraService;
};
ENGINE_CLASS(NCActionEnableDisableCamera, NCActionBase);

// Allows or stops swipe scrolling.
class NCActionDisableGameplayInput : public NCActionBase {
public:
    bool EnableScroll = true;
    ENGINE_JSON_BASE(NCActionDisableGameplayInput, EnableScroll)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionDisableGameplayInput>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionDisableGameplayInput, NCActionBase);

// Moves a named scene object (or every spawned unit) onto a named target.
class NCActionMoveToNamedObject : public NCActionBase {
public:
    enum class eObjectType : int32_t { Named = 0, Dragon = 1 };
    eObjectType ObjectType = eObjectType::Named;
    std::string ObjectToMoveName;
    std::string TargetObjectName;
    ENGINE_JSON_BASE(NCActionMoveToNamedObject, ObjectType, ObjectToMoveName, TargetObjectName)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionMoveToNamedObject>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionMoveToNamedObject, NCActionBase);

// Starts a named actor along a movement spline of the active cut-scene scene.
class NCActionNISFollowSpline : public NCActionBase {
public:
    std::string ActorName;
    std::string SplineName;
    float FollowSpeed = 20;
    ENGINE_JSON_BASE(NCActionNISFollowSpline, ActorName, SplineName, FollowSpeed)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISFollowSpline>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCActionNISFollowSpline, NCActionBase);

// Shows or hides a named actor, optionally placing it on a named object.
class NCActionShowNISActor : public NCActionBase {
public:
    std::string ActorName;
    bool Show = false;
    std::string PositionObjectName;
    ENGINE_JSON_BASE(NCActionShowNISActor, ActorName, Show, PositionObjectName)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionShowNISActor>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCActionShowNISActor, NCActionBase);

// Sets a named actor's state and, for a dragon actor, plays a dragon action.
class NCActionNISAttemptSetActorState : public NCActionBase {
public:
    Cindervale::ActionEnum::ePose Pose = Cindervale::ActionEnum::ePose::FaceCamera;
    Cindervale::ActionEnum::eFacing Facing = Cindervale::ActionEnum::eFacing::Left;
    Cindervale::ActionEnum::eActorState ActorState = Cindervale::ActionEnum::eActorState::None;
    Cindervale::ActionEnum::eAction DragonState = Cindervale::ActionEnum::eAction::None;
    float FreezeAnimationAtTimeSeconds = -1;
    std::string ActorName = "king";
    ENGINE_JSON_BASE(NCActionNISAttemptSetActorState, Pose, Facing, ActorState, DragonState,
                     FreezeAnimationAtTimeSeconds, ActorName)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISAttemptSetActorState>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCActionNISAttemptSetActorState, NCActionBase);

// Attaches one actor to another actor's bone, or, without the parent, back under the cut-scene parent.
class NCActionNISParentActor : public NCActionBase {
public:
    std::string ToParentActorName;
    std::string ParentActorName;
    std::string BoneName;
    bool SetBoneFollowerOnParent = true;
    Engine::Vector3 PositionOffsetFromParent;
    Engine::Vector3 Rotation;
    Engine::Vector3 LocalScale = Engine::Vector3::one();
    ENGINE_JSON_BASE(NCActionNISParentActor, ToParentActorName, ParentActorName, BoneName, SetBoneFollowerOnParent,
                     PositionOffsetFromParent, Rotation, LocalScale)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISParentActor>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<Cindervale::NISService> mNISService;
    Engine::Ref<ICutsceneGameplay> mGameplayService;
};
ENGINE_CLASS(NCActionNISParentActor, NCActionBase);

// Shows or hides every spawned unit (Dragons) of the active level.
class NCActionNISEnableObjects : public NCActionBase {
public:
    enum class eObjectType : int32_t { None = -1, Dragons = 0, Attractions = 1 };
    eObjectType ObjectType = eObjectType::None;
    bool Enable = false;
    ENGINE_JSON_BASE(NCActionNISEnableObjects, ObjectType, Enable)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionNISEnableObjects>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionNISEnableObjects, NCActionBase);

// The first spawned unit named ActorName plays a dragon action.
class NCActionPlayDragonAnimation : public NCActionBase {
public:
    Cindervale::ActionEnum::eAction DragonState = Cindervale::ActionEnum::eAction::None;
    std::string ActorName = "king";
    ENGINE_JSON_BASE(NCActionPlayDragonAnimation, DragonState, ActorName)

    static void DeclareInjectedFields(Engine::InjectedFields<NCActionPlayDragonAnimation>& fields);

protected:
    void OnStart() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
};
ENGINE_CLASS(NCActionPlayDragonAnimation, NCActionBase);

// Queues a camera shot on the game's choreographer and ends.
class NCActionNISSetCameraParameters : public Engine::ActionTask {
public:
    std::shared_ptr<Brasswick::Core::ChoreographyEvent> ChoreoEvent =
        std::make_shared<Brasswick::Core::ChoreographyEvent>();
    ENGINE_JSON_BASE(NCActionNISSetCameraParameters, ChoreoEvent)

protected:
    void OnExecute() override;
};
ENGINE_CLASS(NCActionNISSetCameraParameters);

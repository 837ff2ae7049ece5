#pragma once
// Graph conditions: latched waits for messages on the message bus, and tests
// of cameras, actors and the cut-scene service asked each time a transition is
// tested. Class names, public field names and enum values are the graph file format.
// The ones on the game's dragons, dragon actors and dialogs are in
// game/cutscenes/tasks/NCConditionTasks.h.
#include <string>

#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Ref.h"
#include "kernel/CameraService.h"
#include "kernel/MessageConstants.h"

class ICutsceneCamera;
class ICutsceneGameplay;
namespace Brasswick::Core::Objects {
class NISActorInstanceBase;
}
namespace Cindervale {
class NISService;
}

// The camera of the kind is at its target point, within the tolerance.
class NCCondCameraNotMoving : public NCConditionBase {
public:
    float MovementTolerance = 0.25f;
    Brasswick::Core::CameraService::eCameraType CameraType = Brasswick::Core::CameraService::eCameraType::Gameplay;
    ENGINE_JSON_BASE(NCCondCameraNotMoving, MovementTolerance, CameraType)

    static void DeclareInjectedFields(Engine::InjectedFields<NCCondCameraNotMoving>& fields);

protected:
    void OnEnabled() override;
    bool OnCheck() override;

private:
    Engine::Ref<ICutsceneGameplay> gameplayService;
    ICutsceneCamera* camera = nullptr;
};
ENGINE_CLASS(NCCondCameraNotMoving, NCConditionBase);

// A latched wait for a message without arguments; `clearOnDisable` decides
// whether every visit waits again, `keepListening` whether it listens on after the message.
class NCMessageLatch : public Engine::ConditionTask {
public:
    ~NCMessageLatch() override;

protected:
    NCMessageLatch(bool clearOnDisable, bool keepListening)
        : _clearOnDisable(clearOnDisable), _keepListening(keepListening) {}
    virtual std::string MessageName() const = 0;
    void OnEnable() override;
    void OnDisable() override;
    bool OnCheck() override { return _flag; }

private:
    void OnMessage();
    void StopListening();
    bool _clearOnDisable;
    bool _keepListening;
    bool _flag = false;
    bool _listening = false;
    std::string _listeningTo;
};
ENGINE_CLASS(NCMessageLatch);

class NCCondDragonHatchComplete : public NCMessageLatch {
public:
    NCCondDragonHatchComplete() : NCMessageLatch(true, false) {}

protected:
    std::string MessageName() const override { return "DragonHatchComplete"; }
};
ENGINE_CLASS(NCCondDragonHatchComplete, NCMessageLatch);

class NCCondRewardConsumed : public NCMessageLatch {
public:
    NCCondRewardConsumed() : NCMessageLatch(true, false) {}

protected:
    std::string MessageName() const override { return "RewardsConsumed"; }
};
ENGINE_CLASS(NCCondRewardConsumed, NCMessageLatch);

// Latched for the life of the task: a state visited again sees it true at once.
class NCCondStageIntializedAndLoaded : public NCMessageLatch {
public:
    NCCondStageIntializedAndLoaded() : NCMessageLatch(false, true) {}

protected:
    std::string MessageName() const override { return "StageInitializedAndLoaded"; }
};
ENGINE_CLASS(NCCondStageIntializedAndLoaded, NCMessageLatch);

class NCCondStringMessageReceived : public NCMessageLatch {
public:
    Brasswick::Core::MessageConstants::eMessageConstant MessageId{};
    ENGINE_JSON_BASE(NCCondStringMessageReceived, MessageId)

    NCCondStringMessageReceived() : NCMessageLatch(false, true) {}

protected:
    std::string MessageName() const override { return Brasswick::Core::MessageConstants::Name(MessageId); }
};
ENGINE_CLASS(NCCondStringMessageReceived, NCMessageLatch);

// The named actor has reached the end of its spline.
class NCCondNISFollowPathComplete : public Engine::ConditionTask {
public:
    std::string ActorName;
    ENGINE_JSON_BASE(NCCondNISFollowPathComplete, ActorName)

protected:
    void OnEnable() override;
    bool OnCheck() override;

private:
    Engine::Ref<Brasswick::Core::Objects::NISActorInstanceBase> actor;
};
ENGINE_CLASS(NCCondNISFollowPathComplete);

// The debug overlay asked to skip the running cut-scene.
class NCCondSkipActiveNIS : public Engine::ConditionTask {
public:
    static void DeclareInjectedFields(Engine::InjectedFields<NCCondSkipActiveNIS>& fields);

protected:
    void OnInit() override;
    bool OnCheck() override;

private:
    Engine::Ref<Cindervale::NISService> nisService;
};
ENGINE_CLASS(NCCondSkipActiveNIS);

// ---- The day's levels, its dragons and its dialogs

// The gacha level has no active dragon; true outside the gacha level.
class NCCondCheckActiveDragonNull : public Engine::ConditionTask {
protected:
    bool OnCheck() override;
};
ENGINE_CLASS(NCCondCheckActiveDragonNull);

// The riches of the ascension level are eaten: the active riches (CheckAllPiles false) or
// every riches (true); true outside the ascension level.
class NCCondCheckPileComplete : public Engine::ConditionTask {
public:
    bool CheckAllPiles = false;
    ENGINE_JSON_BASE(NCCondCheckPileComplete, CheckAllPiles)

protected:
    bool OnCheck() override;
};
ENGINE_CLASS(NCCondCheckPileComplete);

// The ascension level is running with at least one nest and, with CheckAllowBegin, allows its graph to begin.
class NCCondCheckStart : public Engine::ConditionTask {
public:
    bool CheckAllowBegin = false;
    ENGINE_JSON_BASE(NCCondCheckStart, CheckAllowBegin)

protected:
    bool OnCheck() override;
};
ENGINE_CLASS(NCCondCheckStart);

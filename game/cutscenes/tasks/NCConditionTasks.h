#pragma once
// The graph conditions of cutscenes/tasks/NCConditionTasks.h that need the
// game's own pieces: the animation states of the game's dragon actors, dragon
// landings, the game's dialogs and the named dragons of the active level. Class
// names, public field names and enum values are the graph file format.
#include <string>

#include "cutscenes/tasks/NCActionBase.h"
#include "engine/core/Ref.h"
#include "gameplay/ActionEnum.h"
#include "ui/hud/CindervaleUIService.h"

class ICutsceneGameplay;
class IDragonIdentity;
namespace Brasswick::Core::Objects {
class NISActorInstanceBase;
}
namespace Cindervale {
class CindervaleNISActorInstance;
class DragonInstance;
}

// Latches the first state change (entering or leaving, per Entry) of the wanted state or dragon action.
class NCCondActorAnimationStateChanged : public NCConditionBase {
public:
    Cindervale::ActionEnum::eActorState State = Cindervale::ActionEnum::eActorState::None;
    Cindervale::ActionEnum::eAction DragonActionState = Cindervale::ActionEnum::eAction::None;
    std::string ActorName;
    bool Entry = false;
    ENGINE_JSON_BASE(NCCondActorAnimationStateChanged, State, DragonActionState, ActorName, Entry)

    ~NCCondActorAnimationStateChanged() override;

protected:
    void OnEnabled() override;
    void OnDisable() override;
    bool OnCheck() override { return stateChanged; }

private:
    void OnActorState(Brasswick::Core::Objects::NISActorInstanceBase* actor, Cindervale::ActionEnum::eActorState state, bool entering);
    void OnDragonState(Cindervale::CindervaleNISActorInstance* actor, Cindervale::ActionEnum::eAction action, bool entering);
    bool NameMatches(const Brasswick::Core::Objects::NISActorInstanceBase* actor) const;
    void StopListening();
    bool stateChanged = false;
    bool listeningActor = false;
    bool listeningDragon = false;
};
ENGINE_CLASS(NCCondActorAnimationStateChanged, NCConditionBase);

// A dragon of the character MetadataId landed on its pedestal during this visit.
class NCCondDragonLandedOnPedestal : public Engine::ConditionTask {
public:
    std::string MetadataId;
    ENGINE_JSON_BASE(NCCondDragonLandedOnPedestal, MetadataId)

    ~NCCondDragonLandedOnPedestal() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool OnCheck() override { return landed; }

private:
    void OnLanded(IDragonIdentity* dragon);
    void StopListening();
    bool landed = false;
    bool listening = false;
};
ENGINE_CLASS(NCCondDragonLandedOnPedestal);

// A dialog of the framework's kind (BaseOverlayType) or, without one, of the game's kind is open.
class NCCondCheckOverlayActive : public NCConditionBase {
public:
    Brasswick::UI::UIService::eBaseOverlayTypes BaseOverlayType = Brasswick::UI::UIService::eBaseOverlayTypes::None;
    Brasswick::UI::CindervaleUIService::eOverlayTypes CindervaleOverlayType =
        Brasswick::UI::CindervaleUIService::eOverlayTypes::None;
    ENGINE_JSON_BASE(NCCondCheckOverlayActive, BaseOverlayType, CindervaleOverlayType)

    static void DeclareInjectedFields(Engine::InjectedFields<NCCondCheckOverlayActive>& fields);

protected:
    bool OnCheck() override;

private:
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
};
ENGINE_CLASS(NCCondCheckOverlayActive, NCConditionBase);

// A condition on the first spawned dragon of the active level whose character is
// MetadataId, looked up on enable. Without one, enable and every test log
// "Unable to find dragon named <MetadataId> for <what the condition checks>" and the test is false.
class NCNamedDragonCondition : public Engine::ConditionTask {
public:
    std::string MetadataId;
    ENGINE_JSON_BASE(NCNamedDragonCondition, MetadataId)

    static void DeclareInjectedFields(Engine::InjectedFields<NCNamedDragonCondition>& fields);

protected:
    explicit NCNamedDragonCondition(const char* checking) : _checking(checking) {}
    void OnEnable() override;
    bool OnCheck() override;
    virtual bool Holds(Cindervale::DragonInstance& dragon) const = 0;

private:
    void LogMissing() const;
    const char* _checking;
    Engine::Ref<ICutsceneGameplay> gameplayService;
    Engine::Ref<Cindervale::DragonInstance> dragon;
};
ENGINE_CLASS(NCNamedDragonCondition);

// The named dragon is shown (its dragon active and enabled).
class NCCondCheckNamedDragonIsOnPed : public NCNamedDragonCondition {
public:
    ENGINE_JSON_FIELDS(NCCondCheckNamedDragonIsOnPed, NCNamedDragonCondition)
    NCCondCheckNamedDragonIsOnPed() : NCNamedDragonCondition("check named dragon is on pedestal") {}

protected:
    bool Holds(Cindervale::DragonInstance& dragon) const override;
};
ENGINE_CLASS(NCCondCheckNamedDragonIsOnPed, NCNamedDragonCondition);

// The named dragon's card is at MinLevel or above (false for a dragon without a card).
class NCCondCheckNamedDragonLevel : public NCNamedDragonCondition {
public:
    int32_t MinLevel = 1;
    ENGINE_JSON_FIELDS(NCCondCheckNamedDragonLevel, NCNamedDragonCondition, MinLevel)
    NCCondCheckNamedDragonLevel() : NCNamedDragonCondition("check named dragon at level") {}

protected:
    bool Holds(Cindervale::DragonInstance& dragon) const override;
};
ENGINE_CLASS(NCCondCheckNamedDragonLevel, NCNamedDragonCondition);

#pragma once
// The stage-goal widget of the top HUD bar: one marker per goal the stage requires, filled
// as goals are claimed (the newest claim plays its marker's timeline), and the ascend button
// once the stage can ascend. The button opens the begin-ascension dialog, only while no day
// end is under way.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/animation/Timeline.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "kernel/BaseBehaviour.h"
#include "kernel/InjectAttribute.h"
#include "ui/hud/DayDialogs.h"
#include "ui/widgets/ComponentList.h"
#include "ui/widgets/ComponentListItem.h"

namespace Ticwork {
class AscensionAvailableEvent;
class ClaimGoalPlayerEvent;
class IContent;
class IEventManager;
class StageInitializedEvent;
} // namespace Ticwork
namespace Brasswick::Core {
class GameplayService;
}
namespace Brasswick::UI {
class CindervaleUIService;
}

namespace Cindervale {

class AscensionService;

class StageProgressListItem : public Engine::ComponentImpl<StageProgressListItem, Brasswick::UI::ComponentListItem> {
public:
    Engine::Ref<Engine::GameObject> CompleteObject;
    Engine::Ref<Engine::GameObject> InCompleteObject;
    Engine::Ref<Engine::Timeline> GoalCompletePlayable;

    void SetComplete(bool complete);
    void PlayCompleteAnimation();
    bool IsComplete() const;

    ENGINE_JSON_FIELDS(StageProgressListItem, Brasswick::UI::ComponentListItem, CompleteObject, InCompleteObject,
                       GoalCompletePlayable)
};

// Its values are the goal indices.
class StageProgressList
    : public Engine::ComponentImpl<StageProgressList, Brasswick::UI::ComponentList<StageProgressListItem>> {
public:
    // Every item's goal timeline resumes.
    void OnEnable() override;

    ENGINE_JSON_BASE(StageProgressList, ListItemTemplate, ListParent)
};
ENGINE_CLASS(StageProgressList);

class StageProgressView : public Engine::ComponentImpl<StageProgressView, Brasswick::Core::BaseBehaviour> {
public:
    Engine::Ref<StageProgressList> ProgressList;
    std::vector<Engine::Ref<Engine::GameObject>> AscensionAvailableEnableObjects;
    std::vector<Engine::Ref<Engine::GameObject>> AscensionAvailableDisableObjects;
    Engine::Ref<Brasswick::UI::RewardDayView> DayNameView;
    Engine::Ref<Engine::Label> StageName;
    Engine::Ref<Engine::Button> AscendButton;
    Engine::Ref<Engine::GameObject> BeginAscendOverlayObjectToDisable;

    virtual void Initialize(std::shared_ptr<Ticwork::IContent> content, std::shared_ptr<Ticwork::IEventManager> eventManager);
    virtual void Clear();
    virtual void OnAscensionAvailable(Ticwork::AscensionAvailableEvent& ascensionEvent);
    virtual void OnStageInitialized(Ticwork::StageInitializedEvent& stageEvent);
    virtual void OnClaimGoal(Ticwork::ClaimGoalPlayerEvent& claimEvent);
    virtual void UpdateProgression(bool goalClaimed);

    // Also called by the top HUD bar when the enabled HUD elements change.
    void CheckEnableObjects(int32_t flags);
    void HandleAscendButtonClick();

    static void DeclareInjectedFields(Brasswick::Core::InjectedFields<StageProgressView>& fields);

    ENGINE_JSON_BASE(StageProgressView, ProgressList, AscensionAvailableEnableObjects,
                       AscensionAvailableDisableObjects, DayNameView, StageName, AscendButton,
                       BeginAscendOverlayObjectToDisable)

protected:
    void Awake() override;
    void OnTeardown() override;

    std::shared_ptr<Ticwork::IContent> content;
    std::shared_ptr<Ticwork::IEventManager> eventManager;

private:
    void Unsubscribe();

    Engine::Ref<Brasswick::Core::GameplayService> gameplayService;
    Engine::Ref<Brasswick::UI::CindervaleUIService> uiService;
    std::shared_ptr<AscensionService> ascensionService;
};
ENGINE_CLASS(StageProgressView, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale

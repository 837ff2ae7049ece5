#pragma once
// The two dialogs that show one goal through a goal card that follows no goal events (its
// progress is drawn once; the dialog advances the countdown every frame).
// GoalDetailsOverlay ("OverlayGoalDetails") opens from a card's details button and adds a
// hint about the game currency. NewGoalOverlay, opened by the cut-scenes, presents a goal of
// the current stage by its id with a picture, and for a goal of the game currency a bar of
// the collected amount.
#include "ui/core/ViewBase.h"
#include "ui/hud/GoalList.h"

#include "kernel/InjectAttribute.h"
#include "cutscenes/tasks/CutsceneCollaborators.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace Ticwork {
class IGoal;
}
namespace Brasswick::Core {
class ImageService;
}

namespace Brasswick::UI {

class GoalDetailsOverlay : public Engine::ComponentImpl<GoalDetailsOverlay, OverlayBase> {
public:
    static void DeclareInjectedFields(Core::InjectedFields<GoalDetailsOverlay>& fields);

    std::shared_ptr<Ticwork::IGoal> ActiveGoal;
    Engine::Ref<GoalListViewItem> GoalItem;

    // Binds the card to ActiveGoal (without following its events) and draws it.
    void InitilizeGoal();
    // The hint names the game currency.
    void Activate() override;
    void UpdateView() override;

    ENGINE_JSON_FIELDS(GoalDetailsOverlay, OverlayBase, GoalItem)

private:
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
};
ENGINE_CLASS(GoalDetailsOverlay, OverlayBase);

class NewGoalOverlay : public Engine::ComponentImpl<NewGoalOverlay, OverlayBase>, public ::Cindervale::INewGoalOverlay {
public:
    static void DeclareInjectedFields(Core::InjectedFields<NewGoalOverlay>& fields);

    Engine::Ref<GoalListViewItem> GoalItem;
    Engine::Ref<Engine::Image> GoalImage;
    Engine::Ref<FillableBar> DynamicTimeRemainingProgressBar;
    std::vector<Engine::Ref<Engine::GameObject>> EnableIfCollectGoal;
    std::vector<Engine::Ref<Engine::GameObject>> EnableIfNotCollect;

    // Shows the current stage's goal of that id; without a stage or such a goal the dialog
    // logs and closes at once.
    void Initialize(const std::string& goalId) override;
    using OverlayBase::Initialize;
    // The picture of that name; an empty or unknown name hides the picture.
    void SetGoalImage(const std::string& imageName) override;
    void UpdateView() override;
    void DismissSelected() override;
    bool IsCollectGoal() const { return isCollectGoal; }

    ENGINE_JSON_FIELDS(NewGoalOverlay, OverlayBase, GoalItem, GoalImage, DynamicTimeRemainingProgressBar,
                       EnableIfCollectGoal, EnableIfNotCollect)

private:
    Engine::Ref<::Cindervale::TicworkService> _ticworkService;
    std::shared_ptr<Core::ImageService> _imageService;
    bool isCollectGoal = false;
};
ENGINE_CLASS(NewGoalOverlay, OverlayBase, ::Cindervale::INewGoalOverlay);

} // namespace Brasswick::UI

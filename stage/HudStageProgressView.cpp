/*
 * Shows how many of the stage's required goals are done, as a row of markers, and offers the
 * ascend button once the stage allows it. Initialize binds the widget to a content and its event
 * manager; from then on each of three events leads to UpdateProgression, which rebuilds the row
 * from the stage's data and finishes with CheckEnableObjects. Nothing is counted here: the stage
 * is read afresh each time. Initialize must have supplied a content with a current stage,
 * otherwise updates do nothing.
 */
#include "stage/HudStageProgressView.h"

#include "engine/core/Delegate.h"
#include "game/content/CindervaleContent.h"
#include "gameplay/GameplayService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageEvents.h"
#include "kernel/DiContainer.h"
#include "progression/goals/GoalEvents.h"
#include "stage/AscensionService.h"
#include "stage/AscensionUiSteps.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using Brasswick::UI::CindervaleUIService;
using Brasswick::UI::UIObjectType;

namespace {
// Lets callers pass references that were never assigned; a null object is skipped.
void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}
} // namespace

// ---- markers ---------------------------------------------------------------------------

void StageProgressListItem::SetComplete(bool complete) {
    SetActive(CompleteObject.Get(), complete);
    SetActive(InCompleteObject.Get(), !complete);
    // Sets the open marker's image back to white whichever state is chosen, so no earlier tint
    // carries over.
    if (Engine::GameObject* incomplete = InCompleteObject.Get())
        if (auto* image = incomplete->GetComponent<Engine::Image>()) image->SetColor(Engine::Color::white());
}

// There is no separate flag: the state is whatever SetComplete last made of CompleteObject, and a
// marker without that object counts as incomplete.
bool StageProgressListItem::IsComplete() const { return CompleteObject && CompleteObject->activeSelf(); }

void StageProgressListItem::PlayCompleteAnimation() {
    if (Engine::Timeline* timeline = GoalCompletePlayable.Get()) timeline->Play();
}

// Calls Resume, whereas a fresh claim goes through PlayCompleteAnimation and its Play. Empty slots
// and markers without a timeline are passed over.
void StageProgressList::OnEnable() {
    for (const auto& item : ListItems)
        if (item && item->GoalCompletePlayable) item->GoalCompletePlayable->Resume();
}

// ---- the widget ------------------------------------------------------------------------

void StageProgressView::DeclareInjectedFields(Brasswick::Core::InjectedFields<StageProgressView>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("gameplayService", &StageProgressView::gameplayService, optional);
    fields.Inject("uiService", &StageProgressView::uiService, optional);
    fields.Inject("ascensionService", &StageProgressView::ascensionService, optional);
}

void StageProgressView::Awake() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, true);
    Engine::BindClick(AscendButton.Get(), this, &StageProgressView::HandleAscendButtonClick);
}

void StageProgressView::OnTeardown() {
    BaseBehaviour::OnTeardown();
    // The manager is shared and may outlive this widget, so delegates bound to it must be removed
    // before it is gone.
    Unsubscribe();
}

// Mirrors the three subscriptions in Initialize; an event type added there needs its counterpart
// here. The manager is kept, so this may run again after Clear, for instance on teardown.
void StageProgressView::Unsubscribe() {
    if (!eventManager) return;
    eventManager->Unsubscribe<Ticwork::AscensionAvailableEvent>(
        Engine::MakeDelegate(this, &StageProgressView::OnAscensionAvailable));
    eventManager->Unsubscribe<Ticwork::StageInitializedEvent>(
        Engine::MakeDelegate(this, &StageProgressView::OnStageInitialized));
    eventManager->Unsubscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &StageProgressView::OnClaimGoal));
}

void StageProgressView::Initialize(std::shared_ptr<Ticwork::IContent> newContent,
                                   std::shared_ptr<Ticwork::IEventManager> newEventManager) {
    // Detaches from the old manager before the field is replaced; otherwise events of the previous
    // content would keep refreshing this widget.
    Unsubscribe();
    content = std::move(newContent);
    eventManager = std::move(newEventManager);
    if (eventManager) {
        eventManager->Subscribe<Ticwork::AscensionAvailableEvent>(
            Engine::MakeDelegate(this, &StageProgressView::OnAscensionAvailable));
        eventManager->Subscribe<Ticwork::StageInitializedEvent>(
            Engine::MakeDelegate(this, &StageProgressView::OnStageInitialized));
        eventManager->Subscribe<Ticwork::ClaimGoalPlayerEvent>(Engine::MakeDelegate(this, &StageProgressView::OnClaimGoal));
    }
    // Draws the starting state at once instead of waiting for an event, and without a completion
    // animation.
    UpdateProgression(false);
    auto game = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(content);
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    // The day name is filled only for the game's own content type with a stage that has data;
    // otherwise the view keeps what it showed.
    if (Brasswick::UI::RewardDayView* day = DayNameView.Get(); day != nullptr && game && stage && stage->stageData())
        day->Initialize(*stage->stageData(), *game);
}

// After this no event refreshes the row until Initialize is called again.
void StageProgressView::Clear() {
    Unsubscribe();
    if (StageProgressList* list = ProgressList.Get()) list->ClearList(true);
}

void StageProgressView::OnAscensionAvailable(Ticwork::AscensionAvailableEvent&) { UpdateProgression(false); }

void StageProgressView::OnStageInitialized(Ticwork::StageInitializedEvent&) { UpdateProgression(false); }

// A claim is the only event that passes true, so only a claim animates a marker.
void StageProgressView::OnClaimGoal(Ticwork::ClaimGoalPlayerEvent&) { UpdateProgression(true); }

void StageProgressView::UpdateProgression(bool goalClaimed) {
    StageProgressList* list = ProgressList.Get();
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    if (list == nullptr || !stage) return;
    // Without stage data no goals are required and the row is filled with no entries.
    const int32_t required = stage->stageData() ? stage->stageData()->numberOfGoalsRequired() : 0;
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < required; ++i) indices.push_back(i);
    list->FillList(indices, true, true);
    const int32_t completed = stage->stageSavedData() ? stage->stageSavedData()->GetNumberOfCompletedGoals() : 0;
    // Markers fill from the left: with 5 goals required and 2 completed, indices 0 and 1 are
    // complete and 2 to 4 are open. The row shows a count, not which goals were done.
    for (size_t i = 0; i < list->ListItems.size(); ++i)
        if (StageProgressListItem* item = list->ListItems[i].Get()) item->SetComplete(static_cast<int32_t>(i) < completed);
    // The newest marker is at completed - 1, so the saved data must already include the claim: a
    // second completed goal animates index 1. The range test guards the index; with 6 completed
    // and 5 markers nothing plays, though all five show as complete.
    if (goalClaimed && completed >= 1 && completed <= static_cast<int32_t>(list->ListItems.size()))
        if (StageProgressListItem* item = list->ListItems[static_cast<size_t>(completed - 1)].Get())
            item->PlayCompleteAnimation();
    // Without a UI service every HUD element counts as enabled.
    CheckEnableObjects(uiService ? uiService->ActivelyEnabledObjects : UIObjectType::All);
}

void StageProgressView::CheckEnableObjects(int32_t flags) {
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    if (!stage) return;
    // The two groups are never on together. With the button's flag unset both are off; with it
    // set, CanAscend picks which one shows.
    const bool shown = (flags & UIObjectType::AscensionBtn) != 0;
    const bool canAscend = stage->CanAscend();
    for (const auto& object : AscensionAvailableEnableObjects) SetActive(object.Get(), shown && canAscend);
    for (const auto& object : AscensionAvailableDisableObjects) SetActive(object.Get(), shown && !canAscend);
}

void StageProgressView::HandleAscendButtonClick() {
    // Ignores clicks while an ascension is already under way, or when there is no service to tell.
    if (!ascensionService || ascensionService->AscensionState != AscensionService::eAscensionState::None) return;
    // Hidden before the overlay is requested, so that a callback run during that request is not
    // undone by a later hide.
    SetActive(BeginAscendOverlayObjectToDisable.Get(), false);
    // The callback captures its own copy of the reference instead of this, so it can bring the
    // object back without relying on the widget still existing.
    Engine::Ref<Engine::GameObject> hidden = BeginAscendOverlayObjectToDisable;
    Brasswick::UI::OverlayBase* dialog = AscensionUiSteps::TryShowOverlay(
        uiService.Get(), CindervaleUIService::Name(CindervaleUIService::eOverlayTypes::OverlayBeginAscension),
        [hidden](Brasswick::UI::OverlayBase&) { SetActive(hidden.Get(), true); });
    // No dialog came up: the button stays usable.
    if (dialog == nullptr) SetActive(hidden.Get(), true);
}

ENGINE_COMPONENT(StageProgressListItem);
ENGINE_COMPONENT(StageProgressList);
ENGINE_COMPONENT(StageProgressView);

} // namespace Cindervale

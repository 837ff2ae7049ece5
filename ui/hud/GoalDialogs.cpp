/*
 * Fills two dialogs by handing one goal to a GoalListViewItem card and letting the card do the
 * drawing. The details dialog is given its goal by the card that opened it, while the new-goal
 * dialog looks one up by id on the current stage and closes itself when it finds none. Both call
 * the card's UpdateItem from UpdateView, so its countdown moves while the dialog is open. The card
 * must be bound before anything asks it about the goal, because the new-goal dialog takes its
 * collect state from the card.
 */
#include "ui/hud/GoalDialogs.h"

#include "ui/core/RichTextExtension.h"
#include "ui/widgets/FillableBar.h"

#include "assets/ImageService.h"
#include "economy/ICurrency.h"
#include "game/main/TicworkService.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "kernel/CategoryEnums.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/IGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"

namespace Brasswick::UI {

using Core::Localization::ScriptLocalization;

namespace {

// Draws the goal once on the card, without following the goal's events.
void ShowGoal(GoalListViewItem* card, const std::shared_ptr<Ticwork::IGoal>& goal) {
    // Both settings have to come before Initialize, which reads the list object to find the goal
    // and SubscribeToEvents to decide whether to register handlers.
    if (card == nullptr) return;
    card->SubscribeToEvents = false;
    card->SetListObject(ListObject::Of<Ticwork::IGoal>(goal));
    card->Initialize();
}

} // namespace

// ---- GoalDetailsOverlay ---------------------------------------------------------

void GoalDetailsOverlay::DeclareInjectedFields(Core::InjectedFields<GoalDetailsOverlay>& fields) {
    fields.Inject("_ticworkService", &GoalDetailsOverlay::_ticworkService,
                  Engine::InjectOptions{.isPrivate = true, .optional = true});
}

void GoalDetailsOverlay::InitilizeGoal() { ShowGoal(GoalItem.Get(), ActiveGoal); }

void GoalDetailsOverlay::Activate() {
    Core::DiContainer::ResolveDependencies(this, false);
    OverlayBase::Activate();
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::ICurrency> gameCurrency =
        bridge != nullptr ? bridge->GetCurrencyFromTag(::Cindervale::CategoryEnums::eTagCategory::shrd_tag_currency_game) : nullptr;
    // Without the bridge or a tagged currency the hint is still set, with an empty name in its
    // placeholder.
    const std::string currencyName = gameCurrency ? ScriptLocalization::Get(gameCurrency->instanceId()) : std::string();
    RichTextExtension::SetLocalizedText(
        DescriptionRichText.Get(),
        Engine::TextFormat::Format(ScriptLocalization::Get("TXT_COLLECT_GOLD_GOAL_HINT"), {currencyName}));
}

void GoalDetailsOverlay::UpdateView() {
    OverlayBase::UpdateView();
    if (GoalListViewItem* card = GoalItem.Get()) card->UpdateItem();
}

// ---- NewGoalOverlay -------------------------------------------------------------

void NewGoalOverlay::DeclareInjectedFields(Core::InjectedFields<NewGoalOverlay>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_ticworkService", &NewGoalOverlay::_ticworkService, optional);
    fields.Inject("_imageService", &NewGoalOverlay::_imageService, optional);
}

void NewGoalOverlay::Initialize(const std::string& goalId) {
    Core::DiContainer::ResolveDependencies(this, false);
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    std::shared_ptr<Ticwork::IContent> content =
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    // A missing bridge, a missing content and a content without a stage all arrive here as a null
    // stage.
    if (!stage) {
        Engine::Log::Error("Valid stage not found");
        DismissSelected();
        return;
    }
    std::shared_ptr<Ticwork::IGoal> goal = stage->GetGoal(goalId);
    if (!goal) {
        std::shared_ptr<Ticwork::IStageData> data = stage->stageData();
        Engine::Log::Error("Couldn't find goal with id " + goalId + " in stage " + (data ? data->id() : std::string()));
        DismissSelected();
        return;
    }
    GoalListViewItem* card = GoalItem.Get();
    ShowGoal(card, goal);
    // The card settles HasDynamicCollect during its Initialize, so this has to follow ShowGoal. It
    // is true only when the goal collects the game currency and the target is either met or has a
    // projected time; a currency goal whose projection gives no time counts as not collecting
    // here.
    isCollectGoal = card != nullptr && card->HasDynamicCollect;
    for (const auto& object : EnableIfCollectGoal)
        if (Engine::GameObject* alive = object.Get()) alive->SetActive(isCollectGoal);
    for (const auto& object : EnableIfNotCollect)
        if (Engine::GameObject* alive = object.Get()) alive->SetActive(!isCollectGoal);
    if (FillableBar* bar = DynamicTimeRemainingProgressBar.Get(); bar != nullptr && isCollectGoal)
        bar->SetMaxValue(goal->targetProgression());
}

void NewGoalOverlay::SetGoalImage(const std::string& imageName) {
    Core::DiContainer::ResolveDependencies(this, false);
    Engine::Image* image = GoalImage.Get();
    if (image == nullptr) return;
    std::optional<Engine::Sprite> sprite;
    // An empty name skips the lookup and hides the picture without an error; a name that yields no
    // sprite, also for want of an image service, is logged first.
    if (!imageName.empty()) {
        sprite = _imageService ? _imageService->GetImage(imageName) : std::nullopt;
        if (!sprite) Engine::Log::Error("Unable to find image in atlases named " + imageName);
    }
    if (!sprite) {
        image->SetEnabled(false);
        return;
    }
    image->SetSprite(sprite->qualifiedName());
    image->SetEnabled(true);
}

void NewGoalOverlay::UpdateView() {
    OverlayBase::UpdateView();
    GoalListViewItem* card = GoalItem.Get();
    if (card == nullptr) return;
    card->UpdateItem();
    // The bar takes the live progression on each update, while the card's own progress bar is
    // drawn only when the card is bound, since this card follows no events.
    if (FillableBar* bar = DynamicTimeRemainingProgressBar.Get(); bar != nullptr && isCollectGoal)
        if (std::shared_ptr<Ticwork::IGoal> goal = card->Goal()) bar->SetCurrentValue(goal->currentProgression());
}

void NewGoalOverlay::DismissSelected() {
    OverlayBase::DismissSelected();
    // Clearing the card drops its goal, so an UpdateView that still runs afterwards gets a null
    // Goal() and leaves the bar alone.
    if (GoalListViewItem* card = GoalItem.Get()) card->ClearItem();
}

ENGINE_COMPONENT(GoalDetailsOverlay);
ENGINE_COMPONENT(NewGoalOverlay);

} // namespace Brasswick::UI

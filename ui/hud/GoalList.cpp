/*
 * Shows the stage's active goals as cards, follows their progress and carries out a claim.
 * GoalListView reads the goals from the stage, fills its list with them and refills it when a goal
 * is created or the language changes. A card resolves its services in Initialize, draws progress,
 * pictures and tints, and for a goal that collects the game currency counts down the projected
 * time left. Choosing a card starts ClaimGoalAsync, which plays the card's timeline behind an
 * input block and then claims on the stage. The list object must be set before a card's
 * Initialize, and ClearItem undoes the binding.
 */
#include "ui/hud/GoalList.h"

#include "ui/core/RichTextExtension.h"
#include "ui/core/UIBreadCrumbBase.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/GoalDialogs.h"
#include "ui/hud/UIObjectType.h"
#include "ui/widgets/FillableBar.h"
#include "ui/hud/StrokedImage.h"

#include "assets/AudioTypes.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "economy/CurrencyAmount.h"
#include "economy/ICurrency.h"
#include "economy/ICurrencyManager.h"
#include "economy/IProjection.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/Stage.h"
#include "idle/StaticDataExceptions.h"
#include "idle/TicworkLog.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "localization/ScriptLocalization.h"
#include "progression/goals/CurrencyGoals.h"
#include "progression/goals/DynamicGoals.h"
#include "progression/goals/GoalEvents.h"
#include "progression/rewards/CurrencyReward.h"
#include "progression/rewards/GachaReward.h"
#include "progression/rewards/IReward.h"
#include "stage/CindervaleLevelData.h"
#include "stage/VisitorRecords.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/text/Localization.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

namespace Brasswick::UI {

namespace {

constexpr const char* kGameCurrencyTag = "shrd_tag_currency_game";
constexpr const char* kStageNotOfTypeStage = "stage is not of type Stage";

std::shared_ptr<Ticwork::Cindervale::CindervaleContent> GameContent(::Cindervale::TicworkService* bridge) {
    if (bridge == nullptr) return nullptr;
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge->ResolveFromTicwork<Ticwork::IContent>());
}

// Null stands for no content, no current stage and a stage of another type alike; the callers
// report all of these with the one message above.
std::shared_ptr<Ticwork::Stage> StageOf(const std::shared_ptr<Ticwork::Cindervale::CindervaleContent>& content) {
    return content ? std::dynamic_pointer_cast<Ticwork::Stage>(content->currentStage()) : nullptr;
}

void SetActive(Engine::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// A timeline that can run: set and on an object that is active in the hierarchy.
bool CanPlay(const Engine::Timeline* timeline) {
    return timeline != nullptr && timeline->gameObject()->activeInHierarchy();
}

} // namespace

// ---- GoalListViewItem -----------------------------------------------------------

void GoalListViewItem::DeclareInjectedFields(Core::InjectedFields<GoalListViewItem>& fields) {
    // Every service is optional, so the methods below test each one for null before using it and
    // leave out the part that needed it.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_imageService", &GoalListViewItem::_imageService, optional);
    fields.Inject("_audioService", &GoalListViewItem::_audioService, optional);
    fields.Inject("_uiService", &GoalListViewItem::_uiService, optional);
    fields.Inject("_databaseService", &GoalListViewItem::_databaseService, optional);
    fields.Inject("_ticworkService", &GoalListViewItem::_ticworkService, optional);
}

// The list object is the only place the card keeps its goal as such, so this is null once
// ClearItem has emptied it.
std::shared_ptr<Ticwork::IGoal> GoalListViewItem::Goal() const {
    return ListObject().Shared<Ticwork::IGoal>();
}

bool GoalListViewItem::IsCollectGoal() const {
    return std::dynamic_pointer_cast<Ticwork::CollectCurrencyTypeGoal>(Goal()) != nullptr;
}

void GoalListViewItem::Initialize() {
    ComponentListItem::Initialize();
    // Reset before UpdateProgress runs below, so a card bound to a goal that is already claimable
    // plays its completion timeline as well.
    wasComplete = false;
    std::shared_ptr<Ticwork::IGoal> goal = Goal();
    // A card without a goal is hidden and left before any service is resolved or handler
    // registered.
    if (!goal) {
        Engine::Log::Error("Goal is null");
        gameObject()->SetActive(false);
        return;
    }
    if (Engine::Timeline* intro = InitializePlayable.Get()) intro->Play();
    Core::DiContainer::ResolveDependencies(this, false);
    if (Engine::Button* details = DetailsButton.Get()) {
        Engine::BindClick(details, this, &GoalListViewItem::ShowDetails);
    }

    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    _eventManager = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    _rewardManager = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IRewardManager>() : nullptr;
    _projectionService = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IProjectionService>() : nullptr;
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    gameCurrency.reset();
    if (currencies)
        for (const auto& currency : currencies->GetCurrenciesWithTag(kGameCurrencyTag))
            if (currency) {
                // The first non-null currency carrying the tag is taken as the game currency;
                // later ones are ignored. It stays null when there is none, which switches the
                // countdown off.
                gameCurrency = currency;
                break;
            }

    mContent = GameContent(bridge);
    _stage = StageOf(mContent);
    if (_stage) {
        // The object is activated before UpdateProgress because that may start the completion
        // timeline, and a timeline on an inactive object does not advance.
        gameObject()->SetActive(true);
        UpdateProgress();
        RichTextExtension::SetLocalizedText(GoalTitle.Get(), goal->ToString());
        SetGoalImage(*goal);
        SetRewardImage(*goal);
        Unsubscribe();
        if (SubscribeToEvents && _eventManager) {
            _eventManager->Subscribe<Ticwork::GeneratorPayoutChangedEvent>(
                Engine::MakeDelegate(this, &GoalListViewItem::OnGeneratorPayoutChanged));
            _eventManager->Subscribe<Ticwork::AutomateGeneratorPlayerEvent>(
                Engine::MakeDelegate(this, &GoalListViewItem::OnAutomateGenerator));
            _eventManager->Subscribe<Ticwork::ProgressGoalPlayerEvent>(
                Engine::MakeDelegate(this, &GoalListViewItem::OnProgressGoal), goal);
            // The goal is remembered because the progress subscription is made for this goal in
            // particular, and Unsubscribe has to name the same one even after the card has been
            // given another.
            _subscribedGoal = goal;
        }
    } else {
        // A missing stage is only logged: the naming, tinting and countdown set-up below still
        // run, but the card is neither activated nor filled nor subscribed.
        Ticwork::TicworkLog::LogException(Ticwork::DataException(kStageNotOfTypeStage));
    }

    if (Engine::GameObject* complete = GoalCompleteObject.Get())
        complete->SetName(std::string(kGoalCompletePrefix) + goal->staticDataId());
    gameObject()->SetName(kItemObjectName);
    ApplyColours();

    // Both casts have to precede CheckActivateDynamicGoal, which works from these two fields and
    // from the currency, content and projection service fetched above.
    dynamicCollectGoal = std::dynamic_pointer_cast<Ticwork::DynamicCollectCurrencyTypeGoal>(goal);
    collectGoal = std::dynamic_pointer_cast<Ticwork::CollectCurrencyTypeGoal>(goal);
    CheckActivateDynamicGoal();
}

void GoalListViewItem::SetGoalImage(const Ticwork::IGoal& goal) {
    std::optional<Engine::Sprite> sprite = _imageService ? _imageService->GetGoalImage(goal) : std::nullopt;
    for (const auto& image : GoalImages)
        if (Core::StrokedImage* alive = image.Get()) alive->SetImage(sprite, "");
}

// Finds the picture by the kind of reward: a currency reward is looked up by its currency id,
// while a gacha reward goes through the chest record stored under the goal's reward id and uses
// that record's icon name. The error is logged when no such record is found; a record that is
// found but has no sprite is not reported here. In either case the icons are still given the
// result, which may be no sprite.
void GoalListViewItem::SetRewardImage(const Ticwork::IGoal& goal) {
    std::shared_ptr<Ticwork::IGoalData> data = goal.goalData();
    const std::string rewardId = data ? data->rewardId() : std::string();
    std::shared_ptr<Ticwork::IReward> reward = _rewardManager ? _rewardManager->GetReward(rewardId) : nullptr;
    std::shared_ptr<Ticwork::IRewardData> rewardData = reward ? reward->rewardData() : nullptr;
    std::optional<Engine::Sprite> sprite;
    bool found = false;
    std::string currencyId;
    if (auto currencyReward = std::dynamic_pointer_cast<Ticwork::CurrencyRewardData>(rewardData)) {
        currencyId = currencyReward->currencyId();
        if (_imageService) sprite = _imageService->GetRewardImage(currencyId);
        found = true;
    } else if (std::dynamic_pointer_cast<Ticwork::GachaRewardData>(rewardData) && _databaseService &&
               _databaseService->GachaChests) {
        if (auto chest = std::dynamic_pointer_cast<::Cindervale::GachaChestData>(
                _databaseService->GachaChests->FetchObject(rewardId))) {
            if (_imageService) sprite = _imageService->GetGachaChestImage(chest->ChestIconName);
            found = true;
        }
    }
    if (!found)
        Engine::Log::Error("Unable to set reward image for goal " + goal.staticDataId() + ", reward id: " + rewardId +
                           ", reward image: " + currencyId);
    for (const auto& image : GoalRewardIcons)
        if (Core::StrokedImage* alive = image.Get()) alive->SetImage(sprite, "");
}

// The background and foreground tints are independent: a level that supplies only one of them
// recolours only its images, and the others keep the colour they had.
void GoalListViewItem::ApplyColours() {
    CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    using Tint = ::Cindervale::CindervaleLevelData::eTintableType;
    if (std::optional<Engine::Color> background = ui->LevelTint(static_cast<int>(Tint::BackgroundColor)))
        for (const auto& image : BackgroundColourImages)
            if (Engine::Image* alive = image.Get()) alive->SetColor(*background);
    if (std::optional<Engine::Color> foreground = ui->LevelTint(static_cast<int>(Tint::ForegroundColor)))
        for (const auto& image : ForegroundColourImages)
            if (Engine::Image* alive = image.Get()) alive->SetColor(*foreground);
}

// Draws the progress and detects the moment the goal becomes claimable. Comparing with wasComplete
// limits the timeline to the change: calls that see claimable as false, true, true start it once,
// on the second. The sound is not tied to the change and is requested on each call that finds the
// goal claimable.
void GoalListViewItem::UpdateProgress() {
    std::shared_ptr<Ticwork::IGoal> goal = Goal();
    if (!goal) return;
    const bool claimable = goal->canClaim();
    if (FillableBar* bar = ProgressBar.Get()) {
        bar->SetMaxValue(goal->targetProgression());
        bar->SetCurrentValue(goal->currentProgression());
        // The complete and incomplete objects are switched only together with a progress bar; a
        // card without one leaves both as they are.
        SetActive(GoalIncompleteObject.Get(), !claimable);
        SetActive(GoalCompleteObject.Get(), claimable);
    }
    if (claimable && !wasComplete)
        if (Engine::Timeline* complete = GoalCompletePlayable.Get()) complete->Play();
    wasComplete = claimable;
    if (claimable)
        if (auto* audio = _audioService.Get()) audio->PlaySFX(Ticwork::Cindervale::AudioTypes::eSFX::GoalReadyToCollect);
}

// The plain collect goal is asked first and the dynamic one second; both are expected to carry the
// same data type, and a goal of neither kind yields an empty id.
std::string GoalListViewItem::CollectCurrencyId() const {
    if (collectGoal && collectGoal->goalData())
        if (auto data = std::dynamic_pointer_cast<Ticwork::CollectCurrencyTypeGoalData>(collectGoal->goalData()))
            return data->currencyId();
    if (dynamicCollectGoal && dynamicCollectGoal->goalData())
        if (auto data = std::dynamic_pointer_cast<Ticwork::CollectCurrencyTypeGoalData>(dynamicCollectGoal->goalData()))
            return data->currencyId();
    return {};
}

void GoalListViewItem::CheckActivateDynamicGoal() {
    // The id has to be stored first, because UpdateDynamicCollectGoal compares it with the game
    // currency and would otherwise judge by the id of the goal bound before.
    collectGoalCurrencyId = CollectCurrencyId();
    HasDynamicCollect = UpdateDynamicCollectGoal() && gameCurrency &&
                        gameCurrency->staticDataId() == collectGoalCurrencyId;
    SetActive(DyanicCollectObject.Get(), HasDynamicCollect);
}

// Works out how many milliseconds are left until the goal's target is reached and returns whether
// there is such a time. The early return for a goal that does not collect the game currency leaves
// the stored time untouched; the later failures store infinity, which UpdateItem shows as the
// infinity text.
bool GoalListViewItem::UpdateDynamicCollectGoal() {
    if ((!collectGoal && !dynamicCollectGoal) || !mContent || !gameCurrency ||
        gameCurrency->staticDataId() != collectGoalCurrencyId)
        return false;
    std::shared_ptr<Ticwork::IGoal> goal = collectGoal ? std::static_pointer_cast<Ticwork::IGoal>(collectGoal)
                                                       : std::static_pointer_cast<Ticwork::IGoal>(dynamicCollectGoal);
    const double target = goal->targetProgression();
    const double current = goal->currentProgression();
    // A target already met needs no projection and counts as a known time of zero, so the
    // countdown object can still be shown.
    if (current >= target) {
        dynamicCollectTimeRemaining = 0;
        return true;
    }
    if (!_projectionService) {
        dynamicCollectTimeRemaining = std::numeric_limits<double>::infinity();
        return false;
    }
    // The projection is asked only for the missing amount: with a target of 1000 and 400 collected
    // it is asked for 600.
    const int64_t reached =
        _projectionService->GetTimeToTargetAmount(Ticwork::CurrencyAmount(gameCurrency->staticDataId(), target - current), true);
    // The largest int64 value is the projection's answer for a target it gives no time for. It has
    // to be caught before the subtraction below, which would turn it into a huge but finite
    // countdown.
    if (reached == std::numeric_limits<int64_t>::max()) {
        dynamicCollectTimeRemaining = std::numeric_limits<double>::infinity();
        return false;
    }
    // The result is a point in time, not a duration, so the present is taken off: an answer of
    // 1,090,000 at time 1,000,000 leaves 90,000 ms, or 90 seconds.
    dynamicCollectTimeRemaining = static_cast<double>(reached - Core::DateTimeUtility::TimeInMilliseconds());
    // The timeline is only requested here, as the card may still be inactive; UpdateItem starts it
    // on the first update that finds the card active in the hierarchy.
    if (ShowDynamicCollectPlayable) pendingCollectChoreo = true;
    return true;
}

// Advances the countdown by the frame's time, without asking the projection again; the stored time
// is corrected only when UpdateDynamicCollectGoal next runs. A card without a collect goal or
// without the text does nothing beyond the base update, and then a requested timeline is not
// started either.
void GoalListViewItem::UpdateItem() {
    ComponentListItem::UpdateItem();
    if ((!collectGoal && !dynamicCollectGoal) || !DynamicCollectTimeRemainingText) return;
    if (pendingCollectChoreo && gameObject()->activeInHierarchy()) {
        // The object is activated before its timeline is started, and the flag is cleared so that
        // one request plays it once.
        SetActive(DyanicCollectObject.Get(), true);
        pendingCollectChoreo = false;
        if (Engine::Timeline* show = ShowDynamicCollectPlayable.Get()) show->Play();
    }
    Engine::Label* text = DynamicCollectTimeRemainingText.Get();
    // Infinity has to be handled before the conversion to int64 below, which is undefined for a
    // value that does not fit.
    if (std::isinf(dynamicCollectTimeRemaining)) {
        RichTextExtension::SetLocalizedText(text, Core::Localization::ScriptLocalization::Get("TXT_INFINITY"));
        return;
    }
    // deltaTime is in seconds and the countdown in milliseconds, so a frame of 0.016 s takes off
    // 16. The field may run below zero, and only the displayed value is held at 0: with 10 ms left
    // that frame stores -6 and shows zero.
    dynamicCollectTimeRemaining -= static_cast<double>(Engine::Time::deltaTime() * 1000.0f);
    const auto remaining = static_cast<int64_t>(std::max(0.0, dynamicCollectTimeRemaining));
    RichTextExtension::SetLocalizedText(
        text, Core::DateTimeUtility::GetTwoValueTime(Engine::TimeSpan::FromMilliseconds(remaining), " "));
}

void GoalListViewItem::ShowDetails() {
    CindervaleUIService* ui = _uiService.Get();
    std::shared_ptr<Ticwork::IGoal> goal = Goal();
    if (ui == nullptr || !goal) return;
    auto* details = dynamic_cast<GoalDetailsOverlay*>(ui->ShowOverlay(
        CindervaleUIService::eOverlayTypes::OverlayGoalDetails, "", "", {}, false, false, UILayer::eUILayer::Overlay));
    // The cast gives null when no overlay came back or it is of another class; there is then
    // nothing to hand the goal to.
    if (details == nullptr) return;
    // InitilizeGoal binds the dialog's card to ActiveGoal, so the goal has to be assigned first.
    details->ActiveGoal = goal;
    details->InitilizeGoal();
}

// Runs when GoalClaimedPlayable stops, and sets the flag that ends the wait in
// PlayGoalClaimedAnim. The input block is dismissed only if this card put it up, so one opened by
// something else stays.
void GoalListViewItem::GoalCompletePlayableComplete(Engine::Timeline&) {
    if (CindervaleUIService* ui = _uiService.Get(); ui != nullptr && claimBlockerShown)
        ui->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
    claimBlockerShown = false;
    completePlayableFinished = true;
}

// Plays the claim timeline and completes once it has stopped or the card is gone. The Ref is held
// by value in the coroutine because the card can be destroyed between frames. If that happens the
// stop handler may not lift the input block, which is why ClaimGoalAsync dismisses it as well.
Engine::Task<void> GoalListViewItem::PlayGoalClaimedAnim(Engine::Ref<GoalListViewItem> item) {
    GoalListViewItem* card = item.Get();
    if (card == nullptr) co_return;
    Engine::Timeline* claimed = card->GoalClaimedPlayable.Get();
    // A timeline on an inactive object never advances: the claim does not wait for it.
    if (!CanPlay(claimed)) co_return;
    card->claimBlockerShown = false;
    // A block that is already open is reused and not counted as this card's own, so the stop
    // handler will not close it.
    if (CindervaleUIService* ui = card->_uiService.Get();
        ui != nullptr && ui->GetOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput) == nullptr)
        card->claimBlockerShown = ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput, "", "", {},
                                                  false, false, UILayer::eUILayer::Overlay) != nullptr;
    // Cleared before Play, so that a stop reported during the call to Play is not overwritten and
    // the loop below still ends.
    card->completePlayableFinished = false;
    const auto handler = Engine::MakeDelegate(card, &GoalListViewItem::GoalCompletePlayableComplete);
    // Removing the handler before adding it keeps it registered once when the same card plays a
    // claim again.
    claimed->stopped.RemoveListener(handler);
    claimed->stopped.AddListener(handler);
    claimed->Play();
    while (true) {
        // The pointer is fetched anew after every frame, since the one from before the wait may no
        // longer be valid.
        card = item.Get();
        if (card == nullptr || card->completePlayableFinished) break;
        Engine::Task<void> frame = Engine::NextFrame();
        co_await frame;
    }
}

void GoalListViewItem::OnProgressGoal(Ticwork::ProgressGoalPlayerEvent&) { UpdateProgress(); }

// A change in automation can give a time to a target that had none, or the reverse, so the
// visibility of the countdown is decided again and not just its value.
void GoalListViewItem::OnAutomateGenerator(Ticwork::AutomateGeneratorPlayerEvent&) { CheckActivateDynamicGoal(); }

// Only the remaining time is worked out again; HasDynamicCollect keeps its value.
void GoalListViewItem::OnGeneratorPayoutChanged(Ticwork::GeneratorPayoutChangedEvent&) { UpdateDynamicCollectGoal(); }

// Also called when nothing is subscribed, as on a card's first Initialize. The progress handler is
// removed for _subscribedGoal instead of Goal(), because the list object may already hold the next
// goal.
void GoalListViewItem::Unsubscribe() {
    if (!_eventManager) return;
    _eventManager->Unsubscribe<Ticwork::GeneratorPayoutChangedEvent>(
        Engine::MakeDelegate(this, &GoalListViewItem::OnGeneratorPayoutChanged));
    _eventManager->Unsubscribe<Ticwork::AutomateGeneratorPlayerEvent>(
        Engine::MakeDelegate(this, &GoalListViewItem::OnAutomateGenerator));
    if (_subscribedGoal)
        _eventManager->Unsubscribe<Ticwork::ProgressGoalPlayerEvent>(
            Engine::MakeDelegate(this, &GoalListViewItem::OnProgressGoal), _subscribedGoal);
    _subscribedGoal.reset();
}

void GoalListViewItem::ClearItem() {
    ComponentListItem::ClearItem();
    Unsubscribe();
    if (Engine::Button* details = DetailsButton.Get())
        details->onClick.RemoveListener(Engine::MakeDelegate(this, &GoalListViewItem::ShowDetails));
    mContent.reset();
    // Emptying the list object and the typed goal pointers makes Goal() null and lets UpdateItem
    // return early, so a cleared card neither counts down nor keeps its goal alive.
    SetListObject({});
    dynamicCollectGoal.reset();
    collectGoal.reset();
    gameCurrency.reset();
    HasDynamicCollect = false;
}

// ---- GoalListView ---------------------------------------------------------------

void GoalListView::DeclareInjectedFields(Core::InjectedFields<GoalListView>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_uiService", &GoalListView::_uiService, optional);
    fields.Inject("_ticworkService", &GoalListView::_ticworkService, optional);
}

void GoalListView::InitializeContent() {
    Core::DiContainer::ResolveDependencies(this, false);
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    // Has to run while _eventManager still points to the manager that holds the old subscription;
    // after the assignment below that one could no longer be reached.
    UnsubscribeEvents();
    _eventManager = bridge != nullptr ? bridge->ResolveFromTicwork<Ticwork::IEventManager>() : nullptr;
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = GameContent(bridge);
    _stage = StageOf(content);
    SetActive(EndGameObject.Get(), content && content->OnEndGameStage());
    if (!_stage) Ticwork::TicworkLog::LogException(Ticwork::DataException(kStageNotOfTypeStage));
    if (_eventManager)
        _eventManager->Subscribe<Ticwork::CreateGoalPlayerEvent>(Engine::MakeDelegate(this, &GoalListView::OnCreateGoal));
    // The earlier listener is removed first, so initializing the list again does not refill it
    // twice for each language change.
    RemoveLanguageListener();
    // The listener holds a Ref and not the bare pointer, so a language change after the list is
    // gone does nothing.
    Engine::Ref<GoalListView> self(this);
    _languageListener = Engine::LocalizationManager::Instance().AddLanguageChangedListener([self] {
        if (GoalListView* list = self.Get()) list->PopulateGoals();
    });
    PopulateGoals();
    OnListItemSelected = [this](GoalListViewItem& item) { ClaimGoal(item); };
}

// Rebuilds the list from the stage, which also renews the titles, since a card sets its localized
// title only when it is initialized. Null goals are dropped, and without a stage the list is
// filled with nothing.
void GoalListView::PopulateGoals() {
    std::vector<std::shared_ptr<Ticwork::IGoal>> goals;
    if (_stage)
        for (const auto& goal : _stage->activeGoals())
            if (goal) goals.push_back(goal);
    std::vector<ListObject> objects;
    objects.reserve(goals.size());
    for (const auto& goal : goals) objects.push_back(ListObject::Of<Ticwork::IGoal>(goal));
    FillList(objects, true, false);
    // Comes last because the visibility depends on the number of items just filled in.
    SetActiveState();
}

void GoalListView::OnCreateGoal(Ticwork::CreateGoalPlayerEvent&) { PopulateGoals(); }

// The list is shown only when the HUD set allows the goal button, the gameplay view is active and
// there is at least one item. This is tested only when called, so a later change of view or HUD
// set needs another call to take effect.
void GoalListView::SetActiveState() {
    CindervaleUIService* ui = _uiService.Get();
    const bool shown = ui != nullptr && ui->CanEnableObject(UIObjectType::CollectGoalBtn) &&
                       ui->UIService::IsViewActive(UIService::eBaseViewTypes::Gameplay) && Count() > 0;
    gameObject()->SetActive(shown);
}

void GoalListView::SetYOffset(bool isEvent) {
    // Replaces the whole local position: x and z become 0, whatever the layout had there.
    transform()->SetLocalPosition(Engine::Vector3(0, isEvent ? EventYOffset : MainGameYOffset, 0));
}

void GoalListView::UnsubscribeEvents() {
    if (_eventManager)
        _eventManager->Unsubscribe<Ticwork::CreateGoalPlayerEvent>(
            Engine::MakeDelegate(this, &GoalListView::OnCreateGoal));
}

void GoalListView::Clear() {
    UnsubscribeEvents();
    OnListItemSelected = nullptr;
    ClearList(true);
}

// The argument is ignored and the base gets false, so the true passed by Clear has no effect.
void GoalListView::ClearList(bool) { ComponentList<GoalListViewItem>::ClearList(false); }

void GoalListView::RemoveLanguageListener() {
    // Zero stands for no listener, which makes a second call harmless.
    if (_languageListener == 0) return;
    Engine::LocalizationManager::Instance().RemoveLanguageChangedListener(_languageListener);
    _languageListener = 0;
}

void GoalListView::OnDestroy() {
    // Both registrations live in objects outside the list, so they are withdrawn here to keep them
    // from calling back into a destroyed one.
    RemoveLanguageListener();
    UnsubscribeEvents();
}

void GoalListView::ClaimGoal(GoalListViewItem& item) {
    // The task is not awaited, so nobody up here would see an exception; ClaimGoalAsync catches
    // and logs those of the animation and of the claim itself.
    ClaimGoalAsync(Engine::Ref<GoalListView>(this), Engine::Ref<GoalListViewItem>(&item));
}

// Claims in three steps: play the card's animation, lift the input block, then claim on the stage.
// The list and the card are held as Refs and looked up again after the wait, as either may go
// while the timeline runs, whereas the goal is held by a shared pointer and survives the card
// being cleared.
Engine::Task<void> GoalListView::ClaimGoalAsync(Engine::Ref<GoalListView> list, Engine::Ref<GoalListViewItem> item) {
    GoalListViewItem* card = item.Get();
    std::shared_ptr<Ticwork::IGoal> goal = card != nullptr ? card->Goal() : nullptr;
    // Choosing a card whose goal is not yet claimable ends here without any effect.
    if (!goal || !goal->canClaim()) co_return;
    if (GoalListView* view = list.Get(); view != nullptr && !view->_uiService)
        Core::DiContainer::ResolveDependencies(view, false);
    Engine::Ref<CindervaleUIService> ui(list ? list->_uiService.Get() : nullptr);
    // The card's badge goes with the goal.
    if (CindervaleUIService* service = ui.Get())
        if (auto* badge = card->gameObject()->GetComponent<UIBreadCrumbBase>()) service->UnRegisterUIBreadCrumb(badge);
    constexpr auto kBlock = CindervaleUIService::eOverlayTypes::OverlayDisableUIInput;
    // Has to be noted before the animation, which may put up a block of its own; afterwards the
    // two cases could not be told apart.
    const bool blockedBefore = ui && ui->GetOverlay(kBlock) != nullptr;
    bool failed = false;
    try {
        Engine::Task<void> claimed = GoalListViewItem::PlayGoalClaimedAnim(item);
        co_await claimed;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GoalListView][ClaimGoal] ") + e.what());
        failed = true;
    }
    // A block the claim showed is lifted before the stage claims, whether the timeline stopped,
    // the card went or the animation failed; one that the claim found open, or that the claim
    // itself sets off (a cut-scene starting), is left to whoever showed it.
    if (CindervaleUIService* service = ui.Get(); service != nullptr && !blockedBefore) service->DismissOverlay(kBlock);
    // After a failed animation the goal is not claimed and its card stays visible.
    if (failed) co_return;
    try {
        if (GoalListViewItem* alive = item.Get()) alive->gameObject()->SetActive(false);
        GoalListView* view = list.Get();
        // The stage is reached through the list, so a list destroyed during the animation means
        // that the goal is logged and not claimed.
        std::shared_ptr<Ticwork::Stage> stage = view != nullptr ? view->_stage : nullptr;
        if (!stage) {
            Engine::Log::Error("[GoalListView][ClaimGoal] No stage to claim goal " + goal->staticDataId() + " on");
        } else {
            stage->ClaimGoal(goal);
            bool anyGoal = false;
            for (const auto& active : stage->activeGoals()) anyGoal = anyGoal || active != nullptr;
            // The list is refilled here only when the claim leaves no active goal, which empties
            // and hides it. While others remain, OnCreateGoal refills it once a new goal is
            // created. The list is looked up again because the claim may have run other code in
            // between.
            if (!anyGoal)
                if (GoalListView* alive = list.Get()) alive->PopulateGoals();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[GoalListView][ClaimGoal] ") + e.what());
    }
}

ENGINE_COMPONENT(GoalListViewItem);
ENGINE_COMPONENT(GoalListView);

} // namespace Brasswick::UI

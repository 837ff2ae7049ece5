/*
 * Drives the dialogs that end one day and start the next. The new-day dialog reads the current
 * game content through the Ticwork bridge, shows the day and a dragon card, and on the button
 * press blocks input, dismisses itself and hands over to BeginNewDay once the dismissal has
 * completed. The ascension dialog reads the current stage for its power, bonus, goals and a walk
 * over the coming stages' rewards, labels the reward cards by day, and starts the ascension from
 * its button. Both need their injected services before they can read the content: the first
 * resolves them in Activate, the second in Initialize, which therefore has to run before its
 * Activate.
 */
#include "ui/hud/DayDialogs.h"

#include "ui/core/RichTextExtension.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/RewardListViewItem.h"

#include "collection/DragonAttractionEntityPair.h"
#include "collection/DragonCardView.h"
#include "economy/ICharacter.h"
#include "device/AnalyticsService.h"

#include "economy/ICurrencyManager.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/StaticDataManager.h"
#include "kernel/DiContainer.h"
#include "kernel/RandomService.h"
#include "game/content/RewardData.h"
#include "progression/rewards/AscensionReward.h"
#include "progression/rewards/IReward.h"
#include "localization/ScriptLocalization.h"
#include "stage/IDayIntro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/RichText.h"

#include <algorithm>
#include <climits>
#include <exception>

namespace Brasswick::UI {

using Core::Localization::ScriptLocalization;
using Core::Localization::ScriptTerms;

// ---- RewardDayView ------------------------------------------------------------

void RewardDayView::Initialize(const Ticwork::IStageData& stageData,
                               const Ticwork::Cindervale::CindervaleContent& content) {
    // The end-game flag comes from the content's current state, not from stageData. While the game
    // is on an end-game stage, a label set through here reads "?" whichever stage it is given.
    Show(stageData.id(), content.OnEndGameStage());
}

void RewardDayView::Show(const std::string& stageId, bool onEndGameStage) {
    // The stage id itself serves as the localization term. On an end-game stage it is not looked
    // up at all.
    RichTextExtension::SetLocalizedText(StageName.Get(), onEndGameStage ? "?" : ScriptLocalization::Get(stageId));
}

// ---- NewDayOverlay ------------------------------------------------------------

void NewDayOverlay::DeclareInjectedFields(Core::InjectedFields<NewDayOverlay>& fields) {
    INJECT_PRIVATE_FIELD(fields, NewDayOverlay, _uiService);
    INJECT_PRIVATE_FIELD(fields, NewDayOverlay, _gameplayService);
    INJECT_PRIVATE_FIELD(fields, NewDayOverlay, _ticworkService);
    // Optional fields may stay null after injection, so ShowMascot tests the database and
    // BeginNewDay tests the analytics pointer before using them.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_databaseService", &NewDayOverlay::_databaseService, optional);
    fields.Inject("_analyticsService", &NewDayOverlay::_analyticsService, optional);
}

// Asks the bridge afresh on each call instead of caching, so callers see the content of the
// moment. The result is null without a bridge, and also when the resolved content is of another
// type, because the cast then fails. Callers must test it.
std::shared_ptr<Ticwork::Cindervale::CindervaleContent> NewDayOverlay::Content() const {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr) return nullptr;
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge->ResolveFromTicwork<Ticwork::IContent>());
}

void NewDayOverlay::Activate() {
    // Has to come first: Content, ShowMascot and the overlay dismissal below all read injected
    // fields.
    Core::DiContainer::ResolveDependencies(this, false);
    OverlayBase::Activate();
    if (Engine::Button* button = BeginButton.Get()) {
        Engine::BindClick(button, this, &NewDayOverlay::BeginSelected);
    }
    if (const auto content = Content())
        ShowDay(content->currentStageIndex(), content->OnEndGameStage());
    else
        Engine::Log::Error("[NewDayOverlay][Activate] No game content to name the day");
    // Runs whether or not content was found, so a failed lookup does not leave the begin button
    // behind an input block put up earlier.
    if (CindervaleUIService* ui = _uiService.Get())
        ui->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
    ShowMascot();
}

void NewDayOverlay::UpdateView() {
    OverlayBase::UpdateView();
    if (::Cindervale::DragonCardViewItem* card = ZurovCard.Get()) card->UpdateItem();
}

void NewDayOverlay::ShowMascot() {
    ::Cindervale::DragonCardViewItem* card = ZurovCard.Get();
    ::Cindervale::CindervaleDatabaseService* database = _databaseService.get();
    // The card is optional in the layout and the database is an optional service. Lacking either,
    // or the dragon table, the dialog still works, just without a mascot.
    if (card == nullptr || database == nullptr || !database->Dragons) return;
    std::shared_ptr<::Cindervale::DragonData> mascot;
    // The first primary dragon in table order wins if several are marked, and null entries are
    // skipped.
    for (const auto& dragon : database->Dragons->GetAllObjects())
        if (dragon && dragon->IsPrimaryDragon) {
            mascot = dragon;
            break;
        }
    if (!mascot) return;
    // The flag, the data and the list object are all set before card->Initialize() at the end, so
    // that call runs with the complete state. Keep it last.
    card->ShowDragonActorView = false;
    card->DragonData = mascot;
    // The stage's record of the dragon gives the card its level and rarity; a dragon the
    // stage does not hold is shown from its data alone.
    const auto pair = database->DragonIdToDragonAttractionEntityMap.find(mascot->MetadataId);
    // Three separate misses count as not held: no entry under the id, a null pair, and a pair
    // without a dragon.
    const bool held = pair != database->DragonIdToDragonAttractionEntityMap.end() && pair->second && pair->second->Dragon;
    // An empty list object is set on purpose when the dragon is not held. It replaces one given by
    // an earlier activation, which would otherwise stay on the card.
    card->SetListObject(held ? Brasswick::UI::ListObject::Of<Ticwork::ICharacterData>(pair->second->Dragon)
                             : Brasswick::UI::ListObject{});
    card->Initialize();
}

void NewDayOverlay::ShowDay(int stageIndex, bool onEndGameStage) {
    // Stage indices start at zero and day numbers at one, so stageIndex 0 is shown as day 1 and
    // stageIndex 6 as day 7.
    RichTextExtension::SetLocalizedText(
        DayNumber.Get(), Engine::TextFormat::Format(ScriptLocalization::Get("TXT_DAY_NUMBER"), {stageIndex + 1}));
    // The two containers get opposite states, so setting both on each call also undoes the choice
    // of an earlier one.
    if (Engine::GameObject* title = TitleContainer.Get()) title->SetActive(!onEndGameStage);
    if (Engine::GameObject* title = EndGameTitleContainer.Get()) title->SetActive(onEndGameStage);
}

void NewDayOverlay::BeginSelected() {
    // A second tap during the closing animation would otherwise add another listener and begin the
    // day twice.
    if (IsDismissing()) return;
    CindervaleUIService* ui = _uiService.Get();
    // The block goes up before the dismissal starts and outlives this dialog. BeginNewDay takes it
    // down, either when the intro ends or when the day cannot begin.
    if (ui != nullptr)
        ui->ShowOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput, "", "", {}, false, false,
                        UILayer::eUILayer::Overlay);
    if (::Cindervale::DragonCardViewItem* card = ZurovCard.Get())
        if (::Cindervale::DragonInstance* dragon = card->DragonModelInstance.Get())
            dragon->PlayAnimationFromAction(::Cindervale::ActionEnum::eAction::TakeOff);
    // The listener runs after the dialog has closed, so it captures references and copies of what
    // it needs and never touches this. The Ref objects are read again at that moment, and the
    // shared pointer keeps the analytics service alive until then.
    Engine::Ref<CindervaleUIService> uiRef(ui);
    Engine::Ref<Core::GameplayService> gameplay(_gameplayService.Get());
    std::shared_ptr<Core::CindervaleAnalyticsService> analytics = _analyticsService;
    // Copied at the press: assigning OnBeginDayComplete afterwards does not change what this day
    // start calls.
    std::function<void()> onComplete = OnBeginDayComplete;
    // Registered before DismissSelected, so that a dismissal completing at once still finds its
    // listener.
    OnDeactivationComplete.AddListener([uiRef, gameplay, analytics, onComplete](ViewBase&) {
        BeginNewDay(gameplay.Get(), uiRef.Get(), analytics.get(), onComplete);
    });
    DismissSelected();
}

void BeginNewDay(Core::GameplayService* gameplay, CindervaleUIService* ui, Core::CindervaleAnalyticsService* analytics,
                 std::function<void()> onBeginDayComplete) {
    Engine::Ref<CindervaleUIService> uiRef(ui);
    // The completion may run long after this function has returned, so the lambda holds a
    // reference by value and looks the service up again each time. If the service is gone by then,
    // it does nothing.
    auto unblock = [uiRef] {
        if (CindervaleUIService* service = uiRef.Get())
            service->DismissOverlay(CindervaleUIService::eOverlayTypes::OverlayDisableUIInput);
    };
    try {
        auto* choreographer = gameplay != nullptr ? gameplay->Choreographer.Get() : nullptr;
        // A dynamic_cast of a null pointer gives null, so a missing service, choreographer or
        // level and a level that has no day intro all end in the single test below.
        auto* intro = choreographer != nullptr ? dynamic_cast<::Cindervale::IDayIntro*>(choreographer->ActiveLevel.Get())
                                               : nullptr;
        if (intro == nullptr) {
            Engine::Log::Error("[NewDayOverlay][BeginSelected] No stage to begin the day on");
            unblock();
            return;
        }
        // Placed after the stage check, so a day is reported only when there is a stage to begin
        // it on, and before BeginDay, so the report precedes anything the intro does.
        if (analytics != nullptr) analytics->LogAscensionDayStart(intro->InstanceId());
        intro->BeginDay([unblock, onBeginDayComplete] {
            // The block is removed before the callback runs. In the other order, an input block
            // put up by the callback would be dismissed straight away.
            unblock();
            if (onBeginDayComplete) onBeginDayComplete();
        });
    } catch (const std::exception& e) {
        // Covers exceptions from the lookup, the analytics call and BeginDay itself. Without the
        // unblock here the player would be left with input disabled.
        Engine::Log::Error(std::string("[NewDayOverlay][BeginSelected] ") + e.what());
        unblock();
    }
}

// ---- BeginAscensionOverlay ----------------------------------------------------

void BeginAscensionOverlay::DeclareInjectedFields(Core::InjectedFields<BeginAscensionOverlay>& fields) {
    // Every service of this dialog is optional. The methods below substitute zero, an empty list
    // or a log entry for one that is absent.
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("_ascensionService", &BeginAscensionOverlay::_ascensionService, optional);
    fields.Inject("_gachaService", &BeginAscensionOverlay::_gachaService, optional);
    fields.Inject("_ticworkService", &BeginAscensionOverlay::_ticworkService, optional);
    fields.Inject("_randomService", &BeginAscensionOverlay::_randomService, optional);
    fields.Inject("_dragonSlotService", &BeginAscensionOverlay::_dragonSlotService, optional);
    fields.Inject("_databaseService", &BeginAscensionOverlay::_databaseService, optional);
}

std::shared_ptr<Ticwork::Cindervale::CindervaleContent> BeginAscensionOverlay::Content() const {
    ::Cindervale::TicworkService* bridge = _ticworkService.Get();
    if (bridge == nullptr) return nullptr;
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(
        bridge->ResolveFromTicwork<Ticwork::IContent>());
}

void BeginAscensionOverlay::Initialize() {
    OverlayBase::Initialize();
    Core::DiContainer::ResolveDependencies(this, false);
    // These managers come from the bridge rather than from the container, so they can be fetched
    // only after the injection above has set _ticworkService. Without a bridge they stay null.
    if (::Cindervale::TicworkService* bridge = _ticworkService.Get()) {
        _staticDataManager = bridge->ResolveFromTicwork<Ticwork::IStaticDataManager>();
        _rewardManager = bridge->ResolveFromTicwork<Ticwork::IRewardManager>();
        _currencyManager = bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    }
    if (Engine::Button* button = BeginButton.Get()) {
        Engine::BindClick(button, this, &BeginAscensionOverlay::BeginAscension);
    }
    const auto content = Content();
    // Missing content counts as a normal day, not as the end game. The title then falls back to
    // index 0 and names day 1.
    const bool endGame = content && content->OnEndGameStage();
    // The reward list and the end-game container take turns: one is shown exactly when the other
    // is hidden.
    if (CindervaleRewardListView* list = RewardList.Get()) list->gameObject()->SetActive(!endGame);
    if (Engine::GameObject* container = EndGameContainer.Get()) container->SetActive(endGame);
    // The day title names the day; an end-game stage has no day number, so its title is one
    // without a number rather than the day title with its placeholder left in.
    std::string title = endGame ? ScriptLocalization::OrKey(ScriptLocalization::TXT_BEGIN_ASCENSION_TITLE(),
                                                            ScriptTerms::TXT_BEGIN_ASCENSION_TITLE)
                                : Engine::TextFormat::Format(ScriptLocalization::Get("TXT_ENDGAME_BEGIN_ASCENSION_TITLE"),
                                                             {(content ? content->currentStageIndex() : 0) + 1});
    // Upper-casing follows the formatting, so it works on the finished title and cannot alter a
    // placeholder before it is filled.
    RichTextExtension::SetLocalizedText(TitleText.Get(), Engine::RichText::ToUpper(title));
}

void BeginAscensionOverlay::Activate() {
    OverlayBase::Activate();
    const auto content = Content();
    const std::shared_ptr<Ticwork::IStage> stage = content ? content->currentStage() : nullptr;
    // Without content or a stage the answer is no, which selects the deny timeline below.
    const bool canAscend = stage && stage->CanAscend();
    // Done before the power is read, so that the figure is taken with the slots already filled.
    if (_dragonSlotService) _dragonSlotService->FillEmptySlots();
    const double power = _ascensionService ? _ascensionService->GetAscensionPower(false) : 0.0;
    const double bonus = _gachaService ? _gachaService->GetTotalHardCurrencyBonus() : 0.0;
    if (Engine::Label* label = BitePowerText.Get()) label->SetText(Engine::TextFormat::Format("= {0:0}", {power}));
    if (Engine::Label* label = GemBonusText.Get()) label->SetText(Engine::TextFormat::Format("= {0:0}", {bonus}));
    // The conditional picks one of the two references, so one timeline at most is played for an
    // activation.
    if (Engine::Timeline* timeline = (canAscend ? AllowAscensionPlayable : DenyAscensionPlayable).Get())
        timeline->Play();
    // The power, the bonus and the timeline are already shown by now. Only the parts that need a
    // stage are left out.
    if (!stage || !content) {
        Engine::Log::Error("[BeginAscensionOverlay][Activate] No game content with a stage to preview");
        return;
    }
    PopulateRewards(*stage, *content);
    PopulateStageProgress(*stage);
}

// Walks up to kPreviewDays stages from the current one, gathering one amount per rewarded stage,
// then fills the list in one go and decorates the resulting cards. The stage records collected on
// the way are what PreviewStages returns.
void BeginAscensionOverlay::PopulateRewards(const Ticwork::IStage& stage,
                                            const Ticwork::Cindervale::CindervaleContent& content) {
    // The dialog can be activated more than once. Without the clear, the records of the previous
    // preview would stay in front and shift the day labels.
    _previewStages.clear();
    const std::vector<std::shared_ptr<Ticwork::IStageData>> stages =
        _staticDataManager ? _staticDataManager->GetAllData<Ticwork::IStageData>()
                           : std::vector<std::shared_ptr<Ticwork::IStageData>>{};
    std::vector<Ticwork::CurrencyAmount> amounts;
    std::string id = stage.staticDataId();
    for (int pass = 0; pass < kPreviewDays; ++pass) {
        // Null records are tolerated. An id without a record ends the walk, and the cards gathered
        // so far are still shown.
        auto found = std::find_if(stages.begin(), stages.end(),
                                  [&](const auto& data) { return data && data->id() == id; });
        if (found == stages.end()) {
            Engine::Log::Error("[BeginAscensionOverlay][PopulateRewards] No stage data for " + id);
            break;
        }
        const std::shared_ptr<Ticwork::IStageData>& data = *found;
        // The cast leaves null both for a missing manager or reward and for a reward of another
        // kind.
        auto reward = std::dynamic_pointer_cast<Ticwork::AscensionReward>(
            _rewardManager ? _rewardManager->GetReward(data->ascensionRewardId()) : nullptr);
        _previewStages.push_back(data);
        if (!reward) continue;
        const auto& record = reward->ascensionRewardData();
        const auto& groups = record ? record->ascensionRewardGroups() : std::vector<Ticwork::AscensionRewardGroup>{};
        // The reward is set up with the score the first group requires, so the preview is that of
        // the first tier. If the first group asks for 100, the reward is initialized with 100.
        // Without groups it gets 0.
        reward->Initialize(groups.empty() ? 0.0 : groups.front().ascensionScoreRequired());
        const int32_t seed = _randomService ? _randomService->Range(INT_MIN, INT_MAX) : 0;
        const std::vector<Ticwork::CurrencyAmount> results = reward->CalculateRewards(seed);
        // Only the first amount is kept, so a stage adds one card at most however many amounts its
        // reward yields.
        if (!results.empty()) amounts.push_back(results.front());
        // The || binds tighter than the ?:, so both tests together choose the branch. From an
        // ordinary stage the walk takes the next stage. From the last one, or from an end-game
        // stage, it takes the next end-game stage.
        id = content.IsLastStage(id) || content.IsEndGameStageId(id) ? content.GetNextEndGameStageId(id)
                                                                      : content.GetNextStageId(id);
    }
    CindervaleRewardListView* list = RewardList.Get();
    // Without a list the walk has still filled _previewStages, so PreviewStages remains usable.
    if (list == nullptr) return;
    list->FillList(::Cindervale::RewardData::FromTicworkRewardList(amounts, _currencyManager, _databaseService), true,
                   true);
    for (size_t k = 0; k < list->ListItems.size(); ++k) {
        RewardListViewItem* item = list->ListItems[k].Get();
        if (item == nullptr) continue;
        // Set before ShowReward, so the flag is already in place when the card draws itself.
        if (auto* dragon = dynamic_cast<DragonRewardListViewItem*>(item)) dragon->ShowDragonImageIfEgg = true;
        item->ShowReward();
        RewardDayView* day = item->gameObject()->GetComponentInChildren<RewardDayView>(true);
        // The index test guards _previewStages[k]: the list may hold more items than there are
        // stage records, and those keep their label untouched.
        if (day == nullptr || k >= _previewStages.size()) continue;
        day->gameObject()->SetActive(true);
        day->Initialize(*_previewStages[k], content);
        // The walk starts at the current stage, so card 0 is today. The others are switched off
        // explicitly in case an item was marked before.
        if (Engine::GameObject* marker = day->CurrentDayObject.Get()) marker->SetActive(k == 0);
    }
}

void BeginAscensionOverlay::PopulateStageProgress(const Ticwork::IStage& stage) {
    const std::shared_ptr<Ticwork::IStageData> data = stage.stageData();
    const std::shared_ptr<Ticwork::IStageSavedData> saved = stage.stageSavedData();
    // A missing stage record or save counts as 0, so the text and the marks still get defined
    // values.
    const int required = data ? data->numberOfGoalsRequired() : 0;
    const int done = saved ? saved->GetNumberOfCompletedGoals() : 0;
    auto* marks = dynamic_cast<IStageProgressMarks*>(ProgressList.Get());
    // The marks must exist before the loop below can set them, so the fill comes first.
    if (marks != nullptr) marks->FillMarks(required);
    RichTextExtension::SetLocalizedText(
        GoalProgressText.Get(),
        Engine::TextFormat::Format(ScriptLocalization::Get("TXT_TOTAL_NUMBER_GOALS_COMPLETE"), {done, required}));
    // The loop is bounded by the marks present, not by the goals done. With 5 marks and 3 goals
    // done, marks 0 to 2 are complete and 3 and 4 are not. With 7 done, all 5 are complete and no
    // index runs past the end.
    if (marks != nullptr)
        for (int i = 0; i < marks->MarkCount(); ++i) marks->SetMarkComplete(i, i < done);
}

void BeginAscensionOverlay::BeginAscension() {
    // Ignores taps while the dialog is closing, so one opening cannot start the ascension twice.
    if (IsDismissing()) return;
    // A missing service is logged, and the dialog closes all the same, so the player is not stuck
    // in it.
    if (_ascensionService) _ascensionService->BeginAscension();
    else Engine::Log::Error("[BeginAscensionOverlay][BeginAscension] No ascension service");
    DismissSelected();
}

ENGINE_COMPONENT(RewardDayView);
ENGINE_COMPONENT(NewDayOverlay);
ENGINE_COMPONENT(BeginAscensionOverlay);

} // namespace Brasswick::UI

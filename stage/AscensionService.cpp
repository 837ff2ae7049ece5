/*
 * Drives the end of a day as a chain of delayed steps: sky pan, night fade, hand-over to the
 * ascension level, intro, minigame end and score report. Choreographer countdowns and overlay
 * events link the steps, so the level can vanish between two of them and is checked again as they
 * run. Initialize and SetStage supply the economy objects and the stage that the power and reward
 * queries read. The score leaves through the ticwork bridge; granted rewards arrive by event, are
 * stored in the shared parameters, and are then announced by broadcast.
 */
#include "stage/AscensionService.h"

#include <algorithm>
#include <exception>

#include "collection/DragonAttractionEntityPair.h"
#include "economy/ICurrencyManager.h"
#include "economy/IEconomy.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageEvents.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DragonUserData.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "cutscenes/NISService.h"
#include "progression/rewards/AscensionReward.h"
#include "stage/AscensionChoreography.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionUiSteps.h"
#include "stage/AscensionViews.h"
#include "stage/DragonInstance.h"
#include "stage/GachaService.h"
#include "stage/HudGameplayView.h"
#include "stage/IStageChoreography.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::UI::CindervaleUIService;
using eOverlay = CindervaleUIService::eOverlayTypes;

namespace {

// Null both without a gameplay service and when the choreographer does not offer this interface,
// so callers test one pointer and skip their step.
IStageChoreography* StageChoreography(const CindervaleGameplayService* gameplay) {
    return gameplay ? dynamic_cast<IStageChoreography*>(gameplay->Choreographer.Get()) : nullptr;
}

IAscensionChoreography* DayEndChoreography(const CindervaleGameplayService* gameplay) {
    return gameplay ? dynamic_cast<IAscensionChoreography*>(gameplay->Choreographer.Get()) : nullptr;
}

} // namespace

void AscensionService::DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionService>& fields) {
    // An optional field may stay empty, which is why the methods below test each service before
    // using it.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("uiService", &AscensionService::uiService, optional);
    fields.Inject("gameplayService", &AscensionService::gameplayService, optional);
    fields.Inject("databaseService", &AscensionService::databaseService, optional);
    fields.Inject("nisService", &AscensionService::nisService, optional);
    fields.Inject("ticworkService", &AscensionService::ticworkService, optional);
    fields.Inject("userService", &AscensionService::userService, optional);
    fields.Inject("gachaService", &AscensionService::gachaService, optional);
    fields.Inject("dragonSlots", &AscensionService::dragonSlots, optional);
}

void AscensionService::Initialize(std::shared_ptr<Ticwork::IContent> newContent,
                                  std::shared_ptr<Ticwork::IDependencyContainer> dependencyContainer) {
    // Content of another kind becomes null here, and AfterNighttime then aborts at the hand-over.
    content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(newContent);
    // The handler has to leave the old event manager while eventManager still points to it; after
    // the reassignment below that manager could no longer be reached from here.
    if (eventManager)
        eventManager->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &AscensionService::OnMinigameRewardsGranted));
    eventManager = ::Ticwork::ResolveOrNull<Ticwork::IEventManager>(dependencyContainer);
    currencyManager = ::Ticwork::ResolveOrNull<Ticwork::ICurrencyManager>(dependencyContainer);
    rewardManager = ::Ticwork::ResolveOrNull<Ticwork::IRewardManager>(dependencyContainer);
    economy = ::Ticwork::ResolveOrNull<Ticwork::IEconomy>(dependencyContainer);
    if (eventManager) {
        const auto handler = Engine::MakeDelegate(this, &AscensionService::OnMinigameRewardsGranted);
        // Removing the handler before adding it keeps it subscribed once, even when the resolved
        // manager is the one used before. A double subscription would process each grant twice.
        eventManager->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(handler);
        eventManager->Subscribe<Ticwork::AscensionCompletePlayerEvent>(handler);
    }
}

// A new stage starts with a clean state, and clearing scoreRequested lets CompleteAscension work
// again.
void AscensionService::SetStage(std::shared_ptr<Ticwork::IStage> stage) {
    ActiveStage = std::move(stage);
    AscensionState = eAscensionState::None;
    scoreRequested = false;
}

void AscensionService::Dispose() {
    if (eventManager)
        eventManager->Unsubscribe<Ticwork::AscensionCompletePlayerEvent>(
            Engine::MakeDelegate(this, &AscensionService::OnMinigameRewardsGranted));
    // After the release a second Dispose finds no manager and does nothing.
    eventManager.reset();
}

// Null while the running level is of another kind, so callers can use it to ask whether an
// ascension is on.
AscensionInstance* AscensionService::ActiveAscensionLevel() const {
    const CindervaleGameplayService* gameplay = gameplayService.Get();
    return gameplay && gameplay->Choreographer ? dynamic_cast<AscensionInstance*>(gameplay->Choreographer->ActiveLevel.Get())
                                               : nullptr;
}

// ---- stage to sky ----------------------------------------------------------------------

void AscensionService::AbortDayEnd(const std::string& reason) {
    // Gives control back to the player. BeginAscension blocks input and scrolling, and a chain
    // that stopped without this release would leave the stage locked.
    Engine::Log::Error("[AscensionService] The day end stopped: " + reason);
    if (CindervaleUIService* ui = uiService.Get()) ui->DismissOverlay(eOverlay::OverlayDisableUIInput);
    if (IStageChoreography* choreography = StageChoreography(gameplayService.Get())) choreography->SetAllowScroll(true);
    if (NISService* nis = nisService.Get()) nis->AllowTriggerNIS = true;
    AscensionState = eAscensionState::None;
}

// Runs one link of the chain and turns a std::exception into an aborted day end. Timer and overlay
// callbacks run after the enclosing call has returned, outside its try block, so each of them
// wraps its own body in RunStep again.
void AscensionService::RunStep(const char* step, const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        AbortDayEnd(std::string(step) + " failed: " + e.what());
    }
}

void AscensionService::BeginAscension() {
    RunStep("BeginAscension", [this] {
        // Set first, so that the later calls in this step already see the day end as running.
        AscensionState = eAscensionState::SkyPan;
        CindervaleUIService* ui = uiService.Get();
        if (ui != nullptr)
            if (auto* hud = dynamic_cast<GameplayViewBase*>(ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay)))
                hud->OnLevelComplete();
        CindervaleGameplayService* gameplay = gameplayService.Get();
        if (IStageChoreography* choreography = StageChoreography(gameplay)) choreography->SetAllowScroll(false);
        AscensionUiSteps::TryShowOverlay(ui, CindervaleUIService::Name(eOverlay::OverlayDisableUIInput));
        if (IAscensionChoreography* choreography = DayEndChoreography(gameplay)) choreography->PanCameraToSky();
        // Input and scrolling are already locked at this point, so a missing level goes through
        // AbortDayEnd rather than a plain return.
        Brasswick::Core::GameplayChoreographerBase* runner = gameplay ? gameplay->Choreographer.Get() : nullptr;
        if (runner == nullptr || !runner->ActiveLevel) {
            AbortDayEnd("no level to end");
            return;
        }
        runner->ActiveLevel->PlayLevelComplete();
        // The rest waits for DayEndTimeDelay, which gives the level's completion time to play. The
        // callback captures no level, and AfterLevelComplete fetches it anew.
        runner->CreateCountdownTimer(LevelCompleteCountdownName, Brasswick::Core::GameplayTuning::Config().DayEndTimeDelay,
                                     [this] { RunStep("Level complete", [this] { AfterLevelComplete(); }); }, true);
    });
}

// Second link of the chain: it starts the night and waits as long as the fade to night is
// configured to last.
void AscensionService::AfterLevelComplete() {
    CindervaleGameplayService* gameplay = gameplayService.Get();
    Brasswick::Core::GameplayChoreographerBase* runner = gameplay ? gameplay->Choreographer.Get() : nullptr;
    // The level may have been unloaded during the countdown, so the test made in BeginAscension
    // does not hold here.
    if (runner == nullptr || !runner->ActiveLevel) {
        AbortDayEnd("the level was gone after the level complete");
        return;
    }
    if (IAscensionChoreography* choreography = DayEndChoreography(gameplay)) choreography->ActivateNighttime();
    runner->CreateCountdownTimer(NighttimeCountdownName,
                                 Brasswick::Core::GameplayTuning::Config().AscensionFadeToNightDuration,
                                 [this] { RunStep("Nighttime", [this] { AfterNighttime(); }); }, true);
}

// Third link: it lifts the locks of BeginAscension, puts up the loading overlay and leaves the
// actual change of level to the overlay's activation.
void AscensionService::AfterNighttime() {
    CindervaleGameplayService* gameplay = gameplayService.Get();
    if (IStageChoreography* choreography = StageChoreography(gameplay)) choreography->SetAllowScroll(true);
    Brasswick::Core::GameplayChoreographerBase* runner = gameplay ? gameplay->Choreographer.Get() : nullptr;
    if (runner == nullptr || !runner->ActiveLevel) {
        AbortDayEnd("the level was gone after the night fade");
        return;
    }
    CindervaleUIService* ui = uiService.Get();
    // The input blocker goes just before the loading overlay is requested, which covers the screen
    // for the hand-over.
    if (ui != nullptr) ui->DismissOverlay(eOverlay::OverlayDisableUIInput);
    Brasswick::UI::OverlayBase* loading = AscensionUiSteps::TryShowOverlay(ui, OverlayLoading);
    // Waiting for the overlay keeps the swap of view and level out of the player's sight. Inside,
    // the ascension view is activated and the old choreography ended before the content is told to
    // begin the ascension.
    AscensionUiSteps::WhenActivated(loading, [this] {
        RunStep("Ascension hand-over", [this] {
            if (CindervaleUIService* screens = uiService.Get())
                screens->ActivateView(CindervaleUIService::eViewTypes::AscensionView);
            if (CindervaleGameplayService* level = gameplayService.Get(); level && level->Choreographer)
                level->Choreographer->EndChoreography(false);
            if (!content) {
                AbortDayEnd("no game content to begin the ascension of");
                return;
            }
            content->BeginAscension();
        });
    });
}

// ---- ascension level -------------------------------------------------------------------

void AscensionService::OnAscensionLevelLoaded() {
    RunStep("OnAscensionLevelLoaded", [this] {
        // Each loaded ascension level may report one score of its own.
        scoreRequested = false;
        AscensionInstance* level = ActiveAscensionLevel();
        if (level != nullptr) {
            const auto units = level->AllSpawnedUnits();
            // The first spawned unit is taken as the dragon, and its model is put away until the
            // intro brings it in. A unit of another type is left alone.
            if (!units.empty())
                if (auto* dragon = dynamic_cast<DragonInstance*>(units.front().Get())) dragon->ShowModel(false, false);
        }
        CindervaleUIService* ui = uiService.Get();
        Brasswick::UI::OverlayBase* loading = ui ? ui->GetOverlay(OverlayLoading) : nullptr;
        // The listener is added before DismissSelected is called below; in the opposite order a
        // dismissal that completes at once would be missed and the intro would not start.
        if (loading != nullptr)
            loading->OnDismiss.AddListener([this](Brasswick::UI::OverlayBase&) {
                RunStep("Intro delay", [this] { BeginIntro(); });
            });
        // The camera is pointed at the first stack's pedestal while the loading overlay is still
        // up, so the player does not see the jump. The front entry and its pedestal are both
        // tested, as either reference may be empty.
        if (level != nullptr && !level->RichesInstances.empty() && level->RichesInstances.front() &&
            level->RichesInstances.front()->Pedestal)
            if (IStageChoreography* choreography = StageChoreography(gameplayService.Get()))
                choreography->FocusOnTransform(level->RichesInstances.front()->Pedestal->transform(), true, false, false,
                                               false);
        // Without an overlay there is no dismissal to wait for, so the intro is started directly.
        if (loading != nullptr)
            loading->DismissSelected();
        else
            BeginIntro();
        if (CindervaleGameplayService* gameplay = gameplayService.Get())
            gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::NIS);
    });
}

// Waits for TimeToStartIntroSec before the fly-in. A missing level ends the intro quietly here,
// without AbortDayEnd.
void AscensionService::BeginIntro() {
    CindervaleGameplayService* gameplay = gameplayService.Get();
    Brasswick::Core::GameplayChoreographerBase* runner = gameplay ? gameplay->Choreographer.Get() : nullptr;
    if (runner == nullptr || !runner->ActiveLevel) return;
    runner->CreateCountdownTimer(IntroDelayCountdownName, Brasswick::Core::GameplayTuning::Config().TimeToStartIntroSec,
                                 [this] {
                                     RunStep("Intro", [this] {
                                         AscensionInstance* level = ActiveAscensionLevel();
                                         // Looked up again because the level may have been
                                         // replaced during the delay.
                                         if (level == nullptr) return;
                                         // The fly-in is started before the state machine may
                                         // initialise, and the state turns to Intro last, once
                                         // both calls have gone through without an exception.
                                         level->FlyZurovIn();
                                         level->AllowInitializeStateMachine = true;
                                         AscensionState = eAscensionState::Intro;
                                     });
                                 },
                                 true);
}

// Holds or resumes both the countdown to the minigame's start and the minigame's own clock, so
// that a pause works in either phase. A timer that is not there is skipped.
void AscensionService::PauseAscensionGameplay(bool pause) {
    AscensionInstance* level = ActiveAscensionLevel();
    if (level == nullptr) return;
    if (Brasswick::UI::CountDownTimer* timer = level->AscensionCountdownTimer.Get()) timer->SetPause(pause);
    if (Brasswick::UI::CountDownTimer* timer = level->MiniGameStartCountdownTimer.Get()) timer->SetPause(pause);
}

// ---- minigame end ----------------------------------------------------------------------

void AscensionService::OnMinigameComplete() {
    // The view hears of the end first, then the state changes, and the level ends the minigame
    // last, so whatever EndMinigame sets off already finds the state Complete.
    if (CindervaleUIService* ui = uiService.Get())
        if (auto* view = dynamic_cast<AscensionView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionView)))
            view->OnMinigameComplete();
    AscensionState = eAscensionState::Complete;
    if (AscensionInstance* level = ActiveAscensionLevel()) level->EndMinigame();
}

void AscensionService::CompleteAscension() {
    // Repeated calls are dropped, so one ascension starts one countdown and reports one score.
    // SetStage and OnAscensionLevelLoaded clear the flag.
    if (scoreRequested) return;
    CindervaleGameplayService* gameplay = gameplayService.Get();
    Brasswick::Core::GameplayChoreographerBase* runner = gameplay ? gameplay->Choreographer.Get() : nullptr;
    // Held as a Ref and passed through the nested callbacks, so that ReportScore can tell whether
    // this very level still exists. A fresh lookup could find a different one.
    Engine::Ref<AscensionInstance> level(ActiveAscensionLevel());
    if (runner == nullptr || !level) {
        Engine::Log::Error("[AscensionService][CompleteAscension] No ascension level to complete");
        return;
    }
    // Set after the checks, so a call that found no level does not block a later one.
    scoreRequested = true;
    runner->CreateCountdownTimer(MinigameCompleteCountdownName,
                                 Brasswick::Core::GameplayTuning::Config().MinigameCompleteGachaDelaySec,
                                 [this, level] {
                                     RunStep("Ascension complete", [this, level] {
                                         Brasswick::UI::OverlayBase* loading =
                                             AscensionUiSteps::TryShowOverlay(uiService.Get(), OverlayLoading);
                                         // The score is reported once the loading overlay is
                                         // active, so what follows the report happens behind it.
                                         AscensionUiSteps::WhenActivated(loading, [this, level] {
                                             RunStep("Score", [this, level] { ReportScore(level); });
                                         });
                                     });
                                 },
                                 true);
}

// Last link of the minigame's end. It logs and returns if the level went away during the delay or
// while the overlay was opening.
void AscensionService::ReportScore(Engine::Ref<AscensionInstance> level) {
    if (!level) {
        Engine::Log::Error("[AscensionService][CompleteAscension] The ascension level is gone; no score is reported");
        return;
    }
    // The timer's completion mark is cleared before the score goes out, so it is not still set
    // while the bridge handles the report.
    level->AscensionTimerComplete = false;
    if (TicworkService* bridge = ticworkService.Get()) bridge->CompleteAscension(level->CalculateScore());
}

// Keeps the rewards where later levels can read them, marks the user's day as due to advance,
// saves, and only then broadcasts. Listeners can therefore rely on the record and the saved user
// data. Missing parameters are logged, but the rest still runs.
void AscensionService::OnMinigameRewardsGranted(Ticwork::AscensionCompletePlayerEvent& ascendEvent) {
    std::shared_ptr<AscensionInstanceParams> params = AscensionInstanceParams::Active(gameplayService.Get());
    if (params) {
        params->Rewards =
            RewardData::FromTicworkRewardList(ascendEvent.rewardResults(), currencyManager, databaseService, ActiveStage);
        // Stored beside the rewards because CompletedAllRewards compares the two: 3 rewards
        // against 5 groups is incomplete, 5 against 5 is complete.
        params->PossibleRewardCount = GetPotentialRewardCount();
    } else {
        Engine::Log::Error("[AscensionService][OnMinigameRewardsGranted] No level parameters to keep the rewards in");
    }
    if (userService) {
        if (std::shared_ptr<DragonUserData> user = userService->DragonUserData()) {
            user->AdvanceDayPending = true;
            // The gem bonus of this day end is still to be paid, and it is worked out now,
            // while the stage that carries its modifiers is loaded.
            user->AscensionGemBonusPaid = false;
            // Without a gacha service the tuned default bonus is used, so the user data still
            // receives a definite amount.
            user->AscensionGemBonus = gachaService ? gachaService->GetTotalHardCurrencyBonus()
                                                   : Brasswick::Core::GameplayTuning::Config().DefaultHardCurrencyGachaBonus;
        }
        // Saved after the fields above are set, so the pending day and its unpaid bonus reach the
        // saved data together.
        userService->SaveUser();
    }
    // The skip request holds for one grant. It is copied and cleared before the broadcast, so a
    // listener that starts something new does not inherit it.
    const bool skip = skipGachaRewardPresentation;
    skipGachaRewardPresentation = false;
    Brasswick::Core::Messenger::Broadcast<bool>(AscensionRewardReadyMessage, skip);
}

// ---- power and rewards -----------------------------------------------------------------

double AscensionService::GetAscensionPower(bool applyBaseBitePower) const {
    // Without an economy or a stage the power falls back to 1, which callers can still multiply
    // by.
    if (!economy || !ActiveStage) {
        Engine::Log::Error("Attempt to get ascension power failed");
        return 1.0;
    }
    // The economy is told which dragons to leave out, not which to count. With dragons A, B and C
    // known and B in a green slot, the list holds A and C. If dragonSlots is missing, no dragon
    // counts as slotted and each one that has a currency is excluded.
    const std::vector<std::string> slotted = dragonSlots ? dragonSlots->GreenSlotUpgradeableIds() : std::vector<std::string>{};
    Ticwork::ModifierList excluded;
    if (databaseService)
        for (const auto& [dragonId, pair] : databaseService->DragonIdToDragonAttractionEntityMap) {
            // Entries without a currency have nothing that could be put on the list.
            if (!pair || !pair->Currency) continue;
            if (std::find(slotted.begin(), slotted.end(), dragonId) != slotted.end()) continue;
            excluded.push_back(pair->Currency);
        }
    // The base bite power is a separate argument, so passing false gives the result with a base of
    // 0.
    const double base =
        applyBaseBitePower ? static_cast<double>(Brasswick::Core::GameplayTuning::Config().DefaultBaseBitePower) : 0.0;
    return economy->GetAscensionPower(*ActiveStage, true, base, excluded);
}

// Follows the stage's data to its ascension reward id and asks the reward manager for it. A
// missing link, an empty id or a reward of another type gives null, so callers have one case to
// test.
std::shared_ptr<Ticwork::AscensionReward> AscensionService::GetActiveStageAscensionReward() const {
    if (!rewardManager || !ActiveStage || !ActiveStage->stageData()) return nullptr;
    const std::string& id = ActiveStage->stageData()->ascensionRewardId();
    if (id.empty()) return nullptr;
    return std::dynamic_pointer_cast<Ticwork::AscensionReward>(rewardManager->GetReward(id));
}

// Counts the groups defined for the stage, not those reached. Without an ascension reward it is 0,
// and CompletedAllRewards then holds as soon as a reward list has been stored.
int32_t AscensionService::GetPotentialRewardCount() const {
    std::shared_ptr<Ticwork::AscensionReward> reward = GetActiveStageAscensionReward();
    return reward && reward->ascensionRewardData()
               ? static_cast<int32_t>(reward->ascensionRewardData()->ascensionRewardGroups().size())
               : 0;
}

void AscensionService::DebugSkipAscension() {
    std::shared_ptr<Ticwork::AscensionReward> reward = GetActiveStageAscensionReward();
    if (!reward || !reward->ascensionRewardData()) {
        Engine::Log::Error("Unable to find any ascension rewards");
        return;
    }
    // Adds up the thresholds of the groups: 100, 200 and 300 give 600, which is enough even if
    // each group uses up its own share of the score.
    double score = 0;
    for (const auto& group : reward->ascensionRewardData()->ascensionRewardGroups()) score += group.ascensionScoreRequired();
    // Raised before the score is sent, because the grant may arrive within that call and
    // OnMinigameRewardsGranted reads the flag there.
    skipGachaRewardPresentation = true;
    if (TicworkService* bridge = ticworkService.Get()) bridge->CompleteAscension(score);
}

} // namespace Cindervale

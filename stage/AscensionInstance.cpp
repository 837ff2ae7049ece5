/*
 * Runs the ascension minigame level from building its riches to scoring the result. Creation fills
 * the list of dragons and the ordered list of riches; the intro then picks the first dragon and
 * the first riches that still has piles, and starts a start countdown whose end starts the game
 * countdown. From then on a bite eats from the active riches, and an eaten pile pauses the
 * countdown until the hop to the next target lands. The active riches, the active dragon and the
 * completed-pile counter are the state these phases share, so the intro has to run before a bite
 * can do anything. Services, view and timers may be absent, and the steps that use them are
 * skipped then.
 */
#include "stage/AscensionInstance.h"

#include <algorithm>
#include <cmath>

#include "cutscenes/NISActorInstanceBase.h"
#include "device/AnalyticsService.h"
#include "engine/core/Awaiters.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/text/TextFormat.h"
#include "game/content/CindervaleContent.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/RenderingService.h"
#include "gameplay/SkeletonAnimatorBase.h"
#include "idle/IContent.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/Messenger.h"
#include "progression/rewards/AscensionReward.h"
#include "stage/AscensionChoreography.h"
#include "stage/AscensionService.h"
#include "stage/AscensionViews.h"
#include "stage/DragonInstance.h"
#include "stage/IStageChoreography.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::Core::Objects::CommanderInstanceBase;
using Brasswick::Core::Objects::CommanderInstanceParams;
using Brasswick::Core::Objects::GameplayInstanceParams;

namespace {
constexpr const char* kEnterAscensionGameplay = "EnterAscensionGameplay";
constexpr float kPileCompleteEffectSeconds = 3.0f;

// Gives null for a null dragon as well as for one that does not answer the interface, so callers
// need a single test.
IAscensionDragon* AsAscensionDragon(DragonInstance* dragon) { return dynamic_cast<IAscensionDragon*>(dragon); }

std::string UtcText() { return Engine::DateTime::UtcNow().ToIso(); }
} // namespace

// Walks from the dragon to its actor and on to the actor's animator, and quietly does nothing as
// soon as one of them is absent or the animator is of another kind.
void InitializeDragonActorAlpha(DragonInstance* dragon) {
    if (dragon == nullptr) return;
    auto* actor = dragon->gameObject()->GetComponentInChildren<Brasswick::Core::Objects::NISActorInstanceBase>(true);
    if (actor == nullptr) return;
    if (auto* animator = dynamic_cast<Brasswick::Core::Gameplay::SkeletonAnimatorBase*>(actor->SkeletonAnimator()))
        animator->InitializeAlpha();
}

// These injections are optional, so a service that cannot be found leaves its field null; that is
// why the methods below test each service before using it.
void AscensionInstance::DeclareInjectedFields(Brasswick::Core::InjectedFields<AscensionInstance>& fields) {
    const Engine::InjectOptions optional{.isPrivate = true, .optional = true};
    fields.Inject("renderingService", &AscensionInstance::renderingService, optional);
    fields.Inject("uiService", &AscensionInstance::uiService, optional);
    fields.Inject("ascensionService", &AscensionInstance::ascensionService, optional);
    fields.Inject("ticworkService", &AscensionInstance::ticworkService, optional);
    fields.Inject("analyticsService", &AscensionInstance::analyticsService, optional);
}

// Without a container the injected fields simply stay null and the level runs with its fallbacks,
// such as a power of 1.0 and no riches.
void AscensionInstance::Awake() {
    LevelInstanceBase::Awake();
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

// The state is set only when the target changes, so choosing the current riches again after a bite
// does not re-enter Active. Null just clears the target. The riches that was active before is left
// in whatever state it has.
void AscensionInstance::SetActiveRiches(RichesInstance* riches) {
    if (riches != nullptr && riches != activeRiches.Get()) riches->SetState(RichesInstance::eState::Active);
    activeRiches = Engine::Ref<RichesInstance>(riches);
}

// The result is cached only once the lookup succeeds, so a call made before the screen exists
// returns null and a later call tries again. Callers must expect null.
AscensionView* AscensionInstance::View() {
    if (!ascensionView && uiService)
        ascensionView = Engine::Ref<AscensionView>(dynamic_cast<AscensionView*>(
            uiService->GetView(Brasswick::UI::CindervaleUIService::eViewTypes::AscensionView)));
    return ascensionView.Get();
}

DragonInstance* AscensionInstance::FirstDragon() const {
    return Dragons.empty() ? nullptr : Dragons.front().Get();
}

// List order is the order of eating: after a bite empties one riches, this skips it and yields the
// next. With pile counts 0, 2 and 3 it returns the second. Null means nothing is left to eat.
RichesInstance* AscensionInstance::FirstRichesWithPiles() const {
    for (const auto& riches : RichesInstances)
        if (riches && !riches->Piles.empty()) return riches.Get();
    return nullptr;
}

// Falls back to the general content's index when the content is not a CindervaleContent, and to
// "0" when there is no content, so the analytics calls get a number either way.
std::string AscensionInstance::StageIndexText() const {
    auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(activeContent);
    return std::to_string(content ? content->currentStageIndex() : (activeContent ? activeContent->currentStageIndex() : 0));
}

double AscensionInstance::AscensionPower() const {
    return ascensionService ? ascensionService->GetAscensionPower(true) : 1.0;
}

void AscensionInstance::DismissFirstDragonView() {
    if (IAscensionDragon* dragon = AsAscensionDragon(FirstDragon())) dragon->DismissActorView();
}

// ---- creation --------------------------------------------------------------------------

Engine::Task<void> AscensionInstance::CreateLevel(std::shared_ptr<GameplayInstanceParams> initParams) {
    // The base level is awaited first; riches, content and the counter are set up on top of it.
    // Before this finishes, activeContent may be null and the stage index reads "0".
    co_await LevelInstanceBase::CreateLevel(std::move(initParams));
    CreateRiches();
    activeContent = ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IContent>() : nullptr;
    pilesCompleted = 0;
}

Engine::Task<void> AscensionInstance::CreateCommanders(std::shared_ptr<GameplayInstanceParams> initParams) {
    // Both lists are emptied before the checks, so a failed creation leaves no dragons from an
    // earlier level behind. FlyZurovIn then finds no active dragon and reports it.
    Commanders.clear();
    Dragons.clear();
    if (!initParams || initParams->CommanderInstanceParams.empty()) {
        Engine::Log::Error("[AscensionInstance][CreateCommanders] No commander parameters for the ascension nest");
        co_return;
    }
    // One nest is created, from the first parameter record; further records are ignored.
    Engine::Ref<CommanderInstanceBase> nest = co_await CreateCommander(0, initParams->CommanderInstanceParams.front());
    if (!nest) co_return;
    // Units of other kinds are skipped, and the order of spawning decides which dragon is the
    // first and therefore the one that plays.
    for (const auto& unit : nest->SpawnedUnits)
        if (auto* dragon = dynamic_cast<DragonInstance*>(unit.Get())) Dragons.emplace_back(dragon);
}

Engine::Task<Engine::Ref<CommanderInstanceBase>> AscensionInstance::CreateCommander(
    int index, std::shared_ptr<CommanderInstanceParams> commanderParams) {
    Engine::Ref<CommanderInstanceBase> commander =
        co_await LevelInstanceBase::CreateCommander(index, std::move(commanderParams));
    if (!commander) co_return commander;
    // The nest is moved only when the scene supplies a spawn point; otherwise it stays where the
    // base class put it.
    if (CommanderSpawnStart) commander->transform()->SetPosition(CommanderSpawnStart->position());
    for (const auto& unit : commander->SpawnedUnits)
        if (unit && unit->UnitModel) unit->UnitModel->SetActive(true);
    co_return commander;
}

// Builds one riches per reward group and may be called again: the old objects are destroyed and
// the list is emptied first, so a missing reward leaves the level without riches rather than with
// stale ones.
void AscensionInstance::CreateRiches() {
    for (const auto& riches : RichesInstances)
        if (riches) Engine::Object::Destroy(riches->gameObject());
    RichesInstances.clear();
    std::shared_ptr<Ticwork::AscensionReward> reward =
        ascensionService ? ascensionService->GetActiveStageAscensionReward() : nullptr;
    if (!reward || !reward->ascensionRewardData()) {
        Engine::Log::Error("Unable to find any ascension rewards");
        return;
    }
    const auto& tuning = Brasswick::Core::GameplayTuning::Config();
    const auto& groups = reward->ascensionRewardData()->ascensionRewardGroups();
    Engine::Transform* parent = RichesParent ? RichesParent.Get() : transform();
    for (size_t i = 0; i < groups.size(); ++i) {
        // Templates are matched to groups by index and are not reused. With 5 groups and 3
        // templates, groups 0 to 2 are built, the error is logged and the loop ends.
        if (i >= RichesTemplates.size()) {
            Engine::Log::Error(Engine::TextFormat::Format("Not enough riches prefabs on AscensionInstance, expected {0}, only have {1}",
                                              {static_cast<int64_t>(groups.size()),
                                               static_cast<int64_t>(RichesTemplates.size())}));
            break;
        }
        // An empty template slot skips its group but not its index. If slot 1 is empty,
        // RichesInstances holds the riches with RichesIndex 0 and 2, so a position in the list and
        // a RichesIndex are not interchangeable.
        if (!RichesTemplates[i]) continue;
        RichesInstance* riches = Engine::GameObject::Instantiate(*RichesTemplates[i], parent, false);
        if (riches == nullptr) continue;
        riches->gameObject()->SetActive(true);
        riches->RichesIndex = static_cast<int32_t>(i);
        // The offset grows with the group index, giving a staircase: index 0 sits at the parent's
        // origin and index 3 three steps along and three up. A skipped slot leaves its gap.
        riches->transform()->SetLocalPosition(Engine::Vector3(tuning.AscensionXDistanceBetweenPiles * static_cast<float>(i),
                                                              tuning.AscensionYDistanceBetweenPiles * static_cast<float>(i),
                                                              0.0f));
        // Caps, unlike templates, wrap around: with 2 caps the groups 0, 1, 2, 3 get caps 0, 1, 0,
        // 1. The empty check also keeps the modulo from dividing by zero.
        const Engine::GameObject* cap =
            RichesPileCaps.empty() ? nullptr : RichesPileCaps[i % RichesPileCaps.size()].Get();
        riches->Initialize(groups[i], cap);
        // They all start Inactive; SetActiveRiches later turns the chosen one Active.
        riches->SetState(RichesInstance::eState::Inactive);
        RichesInstances.emplace_back(riches);
    }
}

// ---- intro and start -------------------------------------------------------------------

void AscensionInstance::AssignActiveDragon() {
    RichesInstance* first = FirstRichesWithPiles();
    SetActiveRiches(first);
    // Cleared before the checks so that a failed assignment cannot leave the previous dragon
    // active.
    ActiveDragon = nullptr;
    if (first == nullptr || Dragons.empty() || !Dragons.front()) return;
    ActiveDragon = Dragons.front();
    if (gameplayService && gameplayService->Choreographer)
        if (auto* camera = dynamic_cast<CindervaleGameplayCamera*>(gameplayService->Choreographer->GameplayCamera.Get()))
            camera->SetDefaultTargetObject(Engine::Ref<Engine::Transform>(ActiveDragon->transform()));
}

void AscensionInstance::FlyZurovIn() {
    // Must come first: the alpha reset, the pedestal and the flight request below read the dragon
    // and riches it chooses.
    AssignActiveDragon();
    InitializeDragonActorAlpha(ActiveDragon.Get());
    // Started before the dragon is checked, so the start countdown runs even when there is no
    // dragon to fly in.
    BeginIntroTimer();
    if (AscensionView* view = View()) view->GetReadyToBeginAscension(this);
    DragonInstance* dragon = ActiveDragon.Get();
    if (dragon == nullptr) {
        Engine::Log::Error("[AscensionInstance][FlyZurovIn] No dragon to fly in");
        return;
    }
    // The dragon is hung on the active riches' pedestal before the flight is queued.
    if (RichesInstance* riches = activeRiches.Get(); riches != nullptr && riches->Pedestal) {
        dragon->PedestalParent = riches->Pedestal;
        dragon->transform()->SetParent(riches->Pedestal->transform(), false);
    }
    auto* choreography = gameplayService ? dynamic_cast<IStageChoreography*>(gameplayService->Choreographer.Get()) : nullptr;
    if (choreography == nullptr) {
        Engine::Log::Error("[AscensionInstance][FlyZurovIn] No stage choreographer to fly the dragon in");
        return;
    }
    PendingDragonChoreography request;
    request.DragonInstance = ActiveDragon;
    request.OverrideCamera = false;
    request.ShowGameplayView = false;
    choreography->QueuePendingDragonChoreo(std::move(request));
}

void AscensionInstance::BeginIntroTimer() {
    const double power = AscensionPower();
    if (analyticsService) analyticsService->LogAscensionEntry(StageIndexText(), power);
    // The power is read once here and kept, so a change of power during the minigame does not
    // alter the bites. Until this runs the strength is 0.
    biteStrength = power;
    // The timer can outlive the level, so its callback holds a Ref and tests it instead of
    // capturing the bare pointer. The other callbacks below do the same.
    Engine::Ref<AscensionInstance> self(this);
    if (gameplayService && gameplayService->Choreographer)
        MiniGameStartCountdownTimer = gameplayService->Choreographer->CreateCountdownTimer(
            MinigameStartCountdownName, Brasswick::Core::GameplayTuning::Config().TimeToStartMinigameSec,
            [self] {
                if (self) self->OnMinigameStartTimerComplete();
            },
            true);
    if (ascensionService) ascensionService->SetState(AscensionService::eAscensionState::Intro);
    Brasswick::Core::Messenger::Broadcast(kEnterAscensionGameplay);
}

void AscensionInstance::OnMinigameStartTimerComplete() {
    // The state has to be Gameplay before the tap hint's delay ends, because ShowTapHand checks it
    // then and shows no hand in another state.
    if (ascensionService) ascensionService->SetState(AscensionService::eAscensionState::Gameplay);
    Engine::Ref<AscensionInstance> self(this);
    if (gameplayService && gameplayService->Choreographer)
        AscensionCountdownTimer = gameplayService->Choreographer->CreateCountdownTimer(
            AscensionCountdownName, Brasswick::Core::GameplayTuning::Config().AscensionDurationSec,
            [self] {
                if (self) self->OnAscensionTimerComplete();
            },
            true);
    if (AscensionView* view = View()) view->SetState(AscensionView::eViewState::AllowTap);
    if (analyticsService) analyticsService->LogAscensionBegin(StageIndexText());
    // The cut-scene graphs read this flag; it is raised once the game countdown has been requested
    // and the view accepts taps.
    AllowBeginStateMachine = true;
    RestartTapHint();
}

// ---- tap hint --------------------------------------------------------------------------

void AscensionInstance::StopAllLevelRoutines() {
    // Stops whatever routine the level runs, not just the tap hint, so a new routine started on
    // this object would also be ended by the next bite.
    StopAllRoutines();
    Engine::Log::Info(Engine::TextFormat::Format("Stop all called at {0}", {UtcText()}));
}

// Stopping the old routine first restarts the wait. If the delay were 5 seconds, bites at 0 and 3
// seconds would bring the hand at 8, not at 5.
void AscensionInstance::RestartTapHint() {
    StopAllLevelRoutines();
    Engine::Log::Info(Engine::TextFormat::Format("Start Coutine called at {0}", {UtcText()}));
    StartRoutine(ShowTapHand());
}

Engine::Task<void> AscensionInstance::ShowTapHand() {
    // A hand that is already showing goes away at once, before the wait begins.
    DismissFirstDragonView();
    co_await Engine::Seconds(Brasswick::Core::GameplayTuning::Config().DelayBeforeShowingHandSeconds);
    Engine::Log::Info(Engine::TextFormat::Format("Executed ShowTapHand at {0}", {UtcText()}));
    // Checked after the wait, since the phase may have changed in the meantime.
    if (ascensionService && ascensionService->AscensionState == AscensionService::eAscensionState::Gameplay)
        if (IAscensionDragon* dragon = AsAscensionDragon(FirstDragon())) dragon->ShowActorViewScrim("", "", false);
}

// ---- bites -----------------------------------------------------------------------------

int32_t AscensionInstance::PilesRemaining() const {
    int32_t remaining = 0;
    for (const auto& riches : RichesInstances)
        if (riches) remaining += static_cast<int32_t>(riches->Piles.size());
    return remaining;
}

// Counts the filled slots only; a null entry in Commanders is not a nest.
int AscensionInstance::CommanderCount() const {
    return static_cast<int>(
        std::count_if(Commanders.begin(), Commanders.end(), [](const auto& nest) { return static_cast<bool>(nest); }));
}

// Returns 0 both for an emptied riches and when no riches is active, so the result alone does not
// tell the two apart.
int AscensionInstance::ActiveRichesPilesRemaining() const {
    const RichesInstance* riches = activeRiches.Get();
    return riches != nullptr ? static_cast<int>(riches->Piles.size()) : 0;
}

// A dragon in mid-hop is not on a pile, so taps during the flight do not bite, and neither do taps
// after EndMinigame. PerformBite does not repeat these checks, so whoever calls it must ask here
// first.
bool AscensionInstance::CanBite() const {
    const DragonInstance* dragon = ActiveDragon.Get();
    return dragon != nullptr && dragon->IsOnPile && !MinigameComplete;
}

void AscensionInstance::PerformBite() {
    if (PilesRemaining() < 1) return;
    DragonInstance* dragon = ActiveDragon.Get();
    // Kept apart because the active riches is replaced below, before the completion steps that
    // still need the bitten one.
    Engine::Ref<RichesInstance> bitten = activeRiches;
    if (dragon == nullptr || !bitten) return;
    dragon->PerformBite();
    RestartTapHint();
    const bool eaten = bitten->BiteRiches(static_cast<float>(biteStrength));
    // Chosen again after each bite: the same riches while it has piles, the next one once it is
    // empty, and null after the last pile.
    SetActiveRiches(FirstRichesWithPiles());
    if (eaten) {
        StartFlyToRiches();
        // Gets the bitten riches, not the new active one, so that the effect, the logged index and
        // the eaten marker belong to the pile just finished.
        PileComplete(*bitten);
        if (PilesRemaining() > 0) {
            Engine::Ref<AscensionInstance> self(this);
            if (IAscensionDragon* flyer = AsAscensionDragon(dragon); flyer != nullptr && activeRiches)
                flyer->FlyToRiches(*activeRiches, HopJumpHeight, false, [self] {
                    if (self) self->FlyToRichesComplete();
                });
        } else {
            if (IAscensionDragon* viewHolder = AsAscensionDragon(dragon)) viewHolder->DismissActorView();
            // Cancels the tap hint that this same bite restarted above; otherwise the hand could
            // appear with nothing left to tap.
            StopAllLevelRoutines();
            if (bitten->State == RichesInstance::eState::Complete)
                if (AscensionView* view = View()) view->SetState(AscensionView::eViewState::AllPilesComplete);
        }
    }
    // After the last pile there is no active riches, so the view is not told of a tap on top of
    // its completion state.
    if (activeRiches)
        if (AscensionView* view = View()) view->Tapped();
}

void AscensionInstance::StartFlyToRiches() {
    Engine::Log::Info("Start fly to riches");
    // The hop must not cost playing time. PerformBite also comes through here for the last pile,
    // where it starts no flight, so the countdown then stays paused.
    if (Brasswick::UI::CountDownTimer* timer = AscensionCountdownTimer.Get()) timer->SetPause(true);
    if (AscensionView* view = View()) view->BetweenTaps();
}

Engine::Transform* AscensionInstance::ActiveRichesTransform() {
    RichesInstance* riches = activeRiches.Get();
    return riches != nullptr ? riches->transform() : nullptr;
}

// Serves callers that know the target just by its transform, so the riches component is looked up
// there. When the dragon or the riches is missing, an error is logged and onArrived is not called.
void AscensionInstance::FlyDragonToRiches(DragonInstance* dragon, Engine::Transform* riches, float jumpHeight,
                                          bool resetProgress, std::function<void()> onArrived) {
    IAscensionDragon* flyer = AsAscensionDragon(dragon);
    RichesInstance* target = riches != nullptr ? riches->gameObject()->GetComponent<RichesInstance>() : nullptr;
    if (flyer == nullptr || target == nullptr) {
        Engine::Log::Error("[AscensionInstance] No dragon or riches to fly to");
        return;
    }
    flyer->FlyToRiches(*target, jumpHeight, resetProgress, std::move(onArrived));
}

void AscensionInstance::FlyToRichesComplete() {
    Engine::Log::Info("Fly to riches complete");
    if (Brasswick::UI::CountDownTimer* timer = AscensionCountdownTimer.Get()) {
        auto content = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(activeContent);
        // On absolute stage index 0 the countdown stays paused after a hop, so time no longer runs
        // out there. On other stages, or when the content is not a CindervaleContent, it resumes.
        timer->SetPause(content && content->absoluteStageIndex() == 0);
    }
    if (AscensionView* view = View()) view->AllowTap();
}

// Reports a finished pile to analytics, effects, dragon and view, and counts it. It does not
// change the state of the riches, which is the caller's part.
void AscensionInstance::PileComplete(RichesInstance& riches) {
    if (analyticsService)
        analyticsService->LogAscensionPileComplete(StageIndexText(), AscensionPower(), std::to_string(riches.RichesIndex));
    if (renderingService)
        renderingService->RequestSpawnParticle(riches.transform()->position(),
                                               Brasswick::Core::Rendering::RenderingService::eParticleType::FX_Twinkle_Burst,
                                               kPileCompleteEffectSeconds, riches.transform(), false);
    if (IAscensionDragon* dragon = AsAscensionDragon(ActiveDragon.Get())) dragon->CompletedPile(riches);
    if (AscensionView* view = View()) view->OnPileComplete();
    ++pilesCompleted;
}

// ---- end -------------------------------------------------------------------------------

void AscensionInstance::ForceCompleteFirstPile() {
    if (RichesInstances.empty() || !RichesInstances.front()) return;
    RichesInstance& first = *RichesInstances.front();
    // A riches already complete has been counted, so reporting it again would raise pilesCompleted
    // twice for it.
    if (first.State == RichesInstance::eState::Complete) return;
    PileComplete(first);
    first.ForceComplete();
}

void AscensionInstance::OnAscensionTimerComplete() {
    // Logged before the forced completion, so it carries the count reached by biting: a run
    // without a finished pile logs 0, although pilesCompleted is 1 afterwards.
    if (analyticsService) analyticsService->LogAscensionEnd(StageIndexText(), pilesCompleted);
    // Running out of time still leaves the first riches complete.
    ForceCompleteFirstPile();
    StopAllLevelRoutines();
    DismissFirstDragonView();
    if (AscensionView* view = View()) view->SetState(AscensionView::eViewState::TimeOver);
    // Raised last, so that a graph watching the flag finds the pile, the routines and the view
    // already settled.
    AscensionTimerComplete = true;
}

void AscensionInstance::EndMinigame() {
    if (analyticsService) analyticsService->LogAscensionEnd(StageIndexText(), pilesCompleted);
    AscensionTimerComplete = false;
    // From here CanBite answers false.
    MinigameComplete = true;
    if (Brasswick::UI::CountDownTimer* timer = AscensionCountdownTimer.Get()) {
        // The callback is removed before the timer stops, so that stopping it cannot run
        // OnAscensionTimerComplete on a minigame that has already ended.
        timer->CountdownComplete = nullptr;
        timer->StopTimer();
    }
}

void AscensionInstance::CompleteAscension() {
    if (analyticsService) analyticsService->LogAscensionExit(StageIndexText());
    if (DragonInstance* dragon = ActiveDragon.Get()) dragon->PlayAnimationFromAction(ActionEnum::eAction::TakeOff);
}

double AscensionInstance::CalculateScore() const {
    double score = 0;
    for (const auto& riches : RichesInstances)
        if (riches && riches->CurrNumBites >= riches->MaxNumBites) score = static_cast<double>(riches->MaxNumBites);
    // With no full riches the score is 1 and not 0; the small tolerance stands in for an exact
    // comparison of doubles.
    if (std::abs(score) < 0.0001) score = 1;
    return score;
}

void AscensionInstance::SetAllPilesComplete() {
    if (!Brasswick::Core::DevelopmentBuild::IsEnabled()) return;
    if (IAscensionDragon* dragon = AsAscensionDragon(ActiveDragon.Get())) dragon->DismissActorView();
    StopAllLevelRoutines();
    for (const auto& riches : RichesInstances) {
        if (!riches) continue;
        // Bites and piles are set together because they are read separately: CalculateScore looks
        // at the bites, while PilesRemaining and PerformBite go by the piles, so a later bite
        // returns at once.
        riches->CurrNumBites = riches->MaxNumBites;
        riches->Piles.clear();
        riches->SetState(RichesInstance::eState::Complete);
        ++pilesCompleted;
    }
}

ENGINE_COMPONENT(AscensionInstance);

} // namespace Cindervale

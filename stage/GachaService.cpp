/*
 * Drives the end of a day through countdown timers, view callbacks and the cut-scene graph.
 * OnLevelLoaded pays the bonus and starts a countdown to BeginCameraMovement, which starts two
 * more: one begins the graph, the other sends the dragon to its pedestal. OnGachaComplete then
 * leads, directly or by way of the gem pan, to GemBonusChorographyComplete, AdvanceStage and
 * EndDay. The flags gachaCompleted and dayAdvanceStarted let repeated calls fall through, and
 * SetStage rearms both, so it has to run for each new day. What must outlast the process, the
 * pending advance and the paid mark, is kept in the user record.
 */
#include "stage/GachaService.h"

#include <cmath>
#include <exception>

#include "assets/AssetBundleLoaderSimulator.h"
#include "assets/AssetBundleService.h"
#include "cutscenes/NISService.h"
#include "device/AnalyticsService.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifier.h"
#include "economy/IModifierManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "economy/ModifierCategoryData.h"
#include "engine/core/Log.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/IStage.h"
#include "kernel/CategoryEnums.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/GamePlayFlow.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/Messenger.h"
#include "stage/AscensionChoreography.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionService.h"
#include "stage/AscensionUiSteps.h"
#include "stage/AscensionViews.h"
#include "stage/DragonInstance.h"
#include "stage/GachaLevelInstance.h"
#include "stage/IStageChoreography.h"
#include "ui/hud/CindervaleUIService.h"

namespace Cindervale {

using Brasswick::UI::CindervaleUIService;
using eOverlay = CindervaleUIService::eOverlayTypes;

namespace {

// Bonus totals are results of double arithmetic, so comparing them with the default for exact
// equality could fail on rounding alone.
constexpr double kBonusTolerance = 0.0001;

// Accepts a modifier in either of two ways: by the runtime type of its category data or, failing
// that, by its category id. An id that does not parse gives an empty optional and counts as no gem
// bonus.
bool IsGemBonusCategory(const Ticwork::IModifierData& data) {
    if (std::dynamic_pointer_cast<Ticwork::AscensionHardCurrencyModifierCategoryData>(data.modifierCategoryData()))
        return true;
    using Category = CategoryEnums::eModifierCategory;
    std::optional<Category> category = CategoryEnums::TryParseModifier(data.modifierCategoryId());
    return category && (*category == Category::shrd_category_ascension_hard_currency_bonus_multiplicative ||
                        *category == Category::shrd_category_ascension_hard_currency_bonus_additive);
}

// A failure of the gacha's steps: logged, and the HUD is given back.
void Recover(CindervaleUIService* ui, CindervaleGameplayService* gameplay, NISService* nis, const std::exception& e) {
    // Runs from catch blocks, where some services may be missing, so each is tested on its own and
    // a null one does not keep the others from being released. Input, scrolling and cut-scene
    // triggers are given back here because the steps that would normally do so may never be
    // reached after the exception.
    Engine::Log::Exception(e);
    if (ui != nullptr) ui->DismissOverlay(eOverlay::OverlayDisableUIInput);
    if (gameplay != nullptr)
        if (auto* choreography = dynamic_cast<IStageChoreography*>(gameplay->Choreographer.Get()))
            choreography->SetAllowScroll(true);
    if (nis != nullptr) nis->AllowTriggerNIS = true;
}

} // namespace

void GachaService::DeclareInjectedFields(Brasswick::Core::InjectedFields<GachaService>& fields) {
    // Injection may leave these null, which is why the methods below test a service before calling
    // into it and fall back to a default or do nothing.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("uiService", &GachaService::uiService, optional);
    fields.Inject("ticworkService", &GachaService::ticworkService, optional);
    fields.Inject("gameplayService", &GachaService::gameplayService, optional);
    fields.Inject("nisService", &GachaService::nisService, optional);
    fields.Inject("userService", &GachaService::userService, optional);
    fields.Inject("analyticsService", &GachaService::analyticsService, optional);
    fields.Inject("configService", &GachaService::configService, optional);
    fields.Inject("assetBundleService", &GachaService::assetBundleService, optional);
}

void GachaService::Awake() {
    if (Brasswick::Core::DiContainer::Instance() != nullptr)
        Brasswick::Core::DiContainer::ResolveDependencies(this, false);
}

void GachaService::SetStage(std::shared_ptr<Ticwork::IStage> stage) {
    // The modifier manager is looked up again with each stage. dayAdvanceStarted is set back
    // nowhere else: without this call AdvanceStage would return at once on the following day.
    activeStage = std::move(stage);
    modifierManager = ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::IModifierManager>() : nullptr;
    dayAdvanceStarted = false;
    gachaCompleted = false;
}

GachaLevelInstance* GachaService::ActiveGachaLevel() const {
    // Looked up on each call instead of cached, because the timers ask for the level some time
    // after they were started and another level, or none, may be active by then.
    const CindervaleGameplayService* gameplay = gameplayService.Get();
    return gameplay && gameplay->Choreographer ? dynamic_cast<GachaLevelInstance*>(gameplay->Choreographer->ActiveLevel.Get())
                                               : nullptr;
}

AscensionRewardView* GachaService::RewardView() const {
    CindervaleUIService* ui = uiService.Get();
    return ui ? dynamic_cast<AscensionRewardView*>(ui->GetView(CindervaleUIService::eViewTypes::AscensionRewardView))
              : nullptr;
}

bool GachaService::IsDefaultBonus(double total) const {
    // A total 0.00005 away from the configured default still counts as the default; one 0.001 away
    // is a real bonus and gets paid and shown.
    return std::abs(total - static_cast<double>(Brasswick::Core::GameplayTuning::Config().DefaultHardCurrencyGachaBonus)) <
           kBonusTolerance;
}

bool GachaService::ArchivesSimulated() const {
    // Either sign is enough: the global editor switch, or a service whose loader is the simulator.
    // AdvanceStage then goes on to the next day without the restart, whatever the day index.
    if (Brasswick::Core::AssetBundles::AssetBundleService::SimulateAssetBundleInEditor) return true;
    auto* service = dynamic_cast<Brasswick::Core::AssetBundles::AssetBundleService*>(assetBundleService.get());
    return service != nullptr &&
           dynamic_cast<Brasswick::Core::AssetBundles::AssetBundleLoaderSimulator*>(service->Loader()) != nullptr;
}

// ---- the level -------------------------------------------------------------------------

void GachaService::OnLevelLoaded() {
    try {
        // A freshly loaded level may complete again; dayAdvanceStarted is left alone here, as it
        // belongs to the stage and not to the level.
        gachaCompleted = false;
        if (GachaLevelInstance* level = ActiveGachaLevel()) level->Initialize();
        CindervaleUIService* ui = uiService.Get();
        if (ui != nullptr) ui->ActivateView(CindervaleUIService::eViewTypes::AscensionRewardView);
        ApplyCurrencyBonus();
        Engine::Ref<GachaService> self(this);
        // Until the gacha is over, the next button finishes it. OnGachaComplete can therefore be
        // reached from the button as well as from the graph.
        if (AscensionRewardView* view = RewardView())
            view->OnNextRequested = [self] {
                if (self) self->OnGachaComplete();
            };
        CindervaleGameplayService* gameplay = gameplayService.Get();
        if (auto* choreography = gameplay ? dynamic_cast<IAscensionChoreography*>(gameplay->Choreographer.Get()) : nullptr)
            choreography->BeginAscensionGachaChoreography();
        // The establishing shot is held for the configured time, then the camera starts to move.
        // The callback tests its reference first, as the service may be gone when the timer fires.
        if (gameplay != nullptr && gameplay->Choreographer)
            gameplay->Choreographer->CreateCountdownTimer(
                CameraMovementCountdownName, Brasswick::Core::GameplayTuning::Config().AscensionGachaEstablishingShotDuration,
                [self] {
                    if (self) self->BeginCameraMovement();
                },
                true);
        // The loading overlay goes only after the level, the reward view and the first timer have
        // been set up, so the half-prepared stage stays covered.
        if (ui != nullptr) ui->DismissOverlay(AscensionService::OverlayLoading);
        if (gameplay != nullptr) gameplay->SetGameplayState(Brasswick::Core::GameplayService::eGameplayState::NIS);
    } catch (const std::exception& e) {
        Recover(uiService.Get(), gameplayService.Get(), nisService.Get(), e);
    }
}

void GachaService::BeginCameraMovement() {
    try {
        CindervaleGameplayService* gameplay = gameplayService.Get();
        Brasswick::Core::GameplayChoreographerBase* runner = gameplay ? gameplay->Choreographer.Get() : nullptr;
        if (runner == nullptr) return;
        auto* camera = dynamic_cast<CindervaleGameplayCamera*>(runner->GameplayCamera.Get());
        GachaLevelInstance* level = ActiveGachaLevel();
        const auto& tuning = Brasswick::Core::GameplayTuning::Config();
        if (camera != nullptr && level != nullptr && level->ActiveDragon) {
            const Engine::Vector3 at = level->ActiveDragon->transform()->position();
            // The target takes its height and depth from the dragon but keeps x at 0. With the
            // dragon at (3, 2, 5) and an offset of 1.5, the camera heads for (0, 3.5, 5).
            camera->MoveDefaultTargetObject(Engine::Vector3(0.0f, at.y + tuning.ZurovRewardPositionY, at.z));
            camera->ResetToDefaultMoveTarget();
        }
        // Read after the new target is set, so that the countdown lasts as long as this move.
        // Without a camera the time is 0 and the gacha begins without waiting for one.
        const float travel = camera != nullptr ? camera->GetTimeToMoveTarget() : 0.0f;
        Engine::Ref<GachaService> self(this);
        Engine::Ref<CindervaleGameplayCamera> cameraRef(camera);
        // When the travel time is up, the message goes out before the graph begins, so its
        // listeners have been told by the time the first graph step runs.
        runner->CreateCountdownTimer(GachaCountdownName, travel,
                                     [self, cameraRef] {
                                         if (!self) return;
                                         Brasswick::Core::Messenger::Broadcast(BeginGachaGameplayMessage);
                                         if (NISService* nis = self->nisService.Get()) {
                                             if (self->GachaFSM)
                                                 nis->BeginStateMachine(self->GachaFSM.shared(), nullptr);
                                             else
                                                 Engine::Log::Error("[GachaService] No gacha graph to begin");
                                         }
                                         // The speed changes only after the countdown, so it does
                                         // not alter the move whose duration was measured above.
                                         if (CindervaleGameplayCamera* moving = cameraRef.Get())
                                             moving->SetMoveSpeed(
                                                 Brasswick::Core::GameplayTuning::Config().AscensionGachaIntroCameraMoveSpeed);
                                     },
                                     true);
        // Runs beside the camera countdown, not after it: with a travel time of 3 seconds and a
        // delay of 2, the dragon is sent off one second before the graph begins.
        runner->CreateCountdownTimer(FlyToPedestalCountdownName, tuning.ZurovGachaEntraceDelaySeconds,
                                     [self] {
                                         if (!self) return;
                                         if (GachaLevelInstance* gacha = self->ActiveGachaLevel()) gacha->FlyZurovToPedestal();
                                     },
                                     true);
    } catch (const std::exception& e) {
        Recover(uiService.Get(), gameplayService.Get(), nisService.Get(), e);
    }
}

// ---- the bonus -------------------------------------------------------------------------

double GachaService::GetTotalHardCurrencyBonus() const {
    // Starting from the default means that without a manager or a stage the result equals the
    // default, which IsDefaultBonus then reports as nothing to pay.
    double total = static_cast<double>(Brasswick::Core::GameplayTuning::Config().DefaultHardCurrencyGachaBonus);
    if (modifierManager && activeStage)
        modifierManager->ApplyModifiers<Ticwork::AscensionHardCurrencyModifierCategoryData>(*activeStage, total);
    return total;
}

double GachaService::GetHardCurrencyBonusForDragon(const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency) const {
    // 1.0 is the neutral value: a missing currency or modifier collection leaves the dragon
    // without a bonus of its own.
    if (!currency) return 1.0;
    double bonus = 1.0;
    std::shared_ptr<Ticwork::IModifierDataCollection> collection = currency->modifierDataCollection();
    if (!collection) return bonus;
    for (const std::shared_ptr<Ticwork::IModifierData>& data : collection->modifierDatas())
        if (data && IsGemBonusCategory(*data) && !data->amounts().empty())
            bonus += data->GetAmount(std::max(currency->modifierDataIndex(), 0)) - 1.0;
    return bonus;
}

double GachaService::GemBonusOf(const DragonInstance& dragon) const { return GetHardCurrencyBonusForDragon(dragon.Card()); }

bool GachaService::PayHardCurrency(double amount) const {
    std::shared_ptr<Ticwork::ICurrencyManager> currencies =
        ticworkService ? ticworkService->ResolveFromTicwork<Ticwork::ICurrencyManager>() : nullptr;
    // The false result tells both callers to leave the bonus unmarked, so that it can still be
    // paid at a later attempt.
    if (!currencies) {
        Engine::Log::Error("[GachaService] No currency manager to pay the gem bonus");
        return false;
    }
    currencies->AddCurrencyAmount(TicworkService::kHardCurrencyId, amount);
    return true;
}

void GachaService::ApplyCurrencyBonus() {
    const double total = GetTotalHardCurrencyBonus();
    skipGemBonus = IsDefaultBonus(total);
    std::shared_ptr<DragonUserData> user = userService ? userService->DragonUserData() : nullptr;
    // Payment is skipped only when both flags are set; a paid mark without a pending day advance
    // does not count.
    if (user && user->AdvanceDayPending && user->AscensionGemBonusPaid) return;
    // The whole total is added, not its distance from the default: if the default were 1 and the
    // total 25, the player would get 25. A default total adds nothing, yet the bonus is still
    // marked as settled below.
    if (!skipGemBonus && !PayHardCurrency(total)) return;
    if (user) {
        // Marked only after the payment went through, and saved at once so that the next start-up
        // finds the mark.
        user->AscensionGemBonusPaid = true;
        userService->SaveUser();
    }
}

void GachaService::PayPendingCurrencyBonus() {
    std::shared_ptr<DragonUserData> user = userService ? userService->DragonUserData() : nullptr;
    if (!user || !user->AdvanceDayPending || user->AscensionGemBonusPaid) return;
    // Pays the amount stored in the user record instead of working it out again, so this needs
    // neither a stage nor its modifiers, which a start-up may not have yet.
    if (!IsDefaultBonus(user->AscensionGemBonus) && !PayHardCurrency(user->AscensionGemBonus)) return;
    user->AscensionGemBonusPaid = true;
    userService->SaveUser();
}

// ---- the end ---------------------------------------------------------------------------

void GachaService::OnGachaComplete() {
    // The button and the graph can both arrive here; the second arrival must not log the end again
    // or start a second pan.
    if (gachaCompleted) return;
    gachaCompleted = true;
    if (analyticsService) analyticsService->LogAscensionRewardEnd();
    skipGemBonus = IsDefaultBonus(GetTotalHardCurrencyBonus());
    CindervaleUIService* ui = uiService.Get();
    // Finishing with the next button can leave a reward dialog open, which would otherwise stay
    // above the final list.
    if (ui != nullptr && ui->GetOverlay(eOverlay::OverlayAscensionRewards) != nullptr)
        ui->DismissOverlay(eOverlay::OverlayAscensionRewards);
    AscensionRewardView* view = RewardView();
    Engine::Ref<GachaService> self(this);
    auto endDay = [self] {
        if (self) self->GemBonusChorographyComplete();
    };
    if (skipGemBonus) {
        // Replaces the handler set in OnLevelLoaded. With that one still in place, next would call
        // OnGachaComplete again and return at its guard, and the day would not end.
        if (view != nullptr) view->OnNextRequested = endDay;
    } else {
        BeginGemBonus();
    }
    if (view != nullptr) {
        view->GachaComplete(!skipGemBonus);
        std::shared_ptr<AscensionInstanceParams> params = AscensionInstanceParams::Active(gameplayService.Get());
        // The list comes from the ascension's parameters, because the dragons' own lists shrink
        // with each dismissed dialog and may be empty by now. BeginGacha copied the entries, so
        // this one is still complete.
        view->ShowGachaRewards(params ? params->RewardList() : std::vector<std::shared_ptr<RewardData>>{});
    }
}

void GachaService::BeginGemBonus() {
    // Nothing is paid here: ApplyCurrencyBonus dealt with that when the level loaded. This step
    // reports the bonus and shows it.
    if (analyticsService) analyticsService->LogAscensionGemBegin(GetTotalHardCurrencyBonus());
    CindervaleGameplayService* gameplay = gameplayService.Get();
    if (auto* choreography = gameplay ? dynamic_cast<IAscensionChoreography*>(gameplay->Choreographer.Get()) : nullptr) {
        choreography->BeginGemBonusChoreography();
        return;
    }
    // Without the pan the bonus is only shown, and next ends the day.
    Engine::Log::Error("[GachaService][BeginGemBonus] No choreographer to pan over the gem dragons");
    if (AscensionRewardView* view = RewardView()) view->ShowCurrencyRewards();
}

void GachaService::GemBonusChorographyComplete() {
    // Tested before logging, so that pressing next repeatedly does not report the gem end more
    // than once. AdvanceStage keeps its own guard because it can also be called directly.
    if (dayAdvanceStarted) return;
    if (analyticsService) analyticsService->LogAscensionGemEnd();
    AdvanceStage();
}

void GachaService::AdvanceStage() {
    if (dayAdvanceStarted) return;
    dayAdvanceStarted = true;
    try {
        std::shared_ptr<DragonUserData> user = userService ? userService->DragonUserData() : nullptr;
        const int dayIndex = ticworkService ? ticworkService->CurrentDayIndex() : 0;
        const int downloadDay = Brasswick::Core::GameplayTuning::Config().StageToBeginDownloadingAssetBundles;
        // The day being entered is the current index plus one. If the download day were 5, index 3
        // gives 4 < 5 and advances, while index 4 gives 5 < 5 and restarts, unless archives are
        // simulated or the user record already has downloads on.
        const bool advance = dayIndex + 1 < downloadDay || ArchivesSimulated() || (user && user->DownloadAssetBundles);
        if (!advance) {
            EndDay(true);
            return;
        }
        Brasswick::UI::OverlayBase* overlay = AscensionUiSteps::TryShowOverlay(
            uiService.Get(), CindervaleUIService::Name(eOverlay::OverlayGachaComplete));
        Engine::Ref<GachaService> self(this);
        // EndDay waits until the dialog is active, so the reward view is cleaned up and the stage
        // changed while the dialog is up.
        AscensionUiSteps::WhenActivated(overlay, [self] {
            if (self) self->EndDay(false);
        });
    } catch (const std::exception& e) {
        Recover(uiService.Get(), gameplayService.Get(), nisService.Get(), e);
    }
}

void GachaService::EndDay(bool restartForDownloads) {
    // The view and the choreography are wound down on both paths, before the restart or the stage
    // change takes away what they work on.
    if (AscensionRewardView* view = RewardView()) view->Cleanup();
    if (CindervaleGameplayService* gameplay = gameplayService.Get(); gameplay && gameplay->Choreographer)
        gameplay->Choreographer->EndChoreography(false);
    std::shared_ptr<DragonUserData> user = userService ? userService->DragonUserData() : nullptr;
    if (restartForDownloads) {
        if (user) {
            // AdvanceStage tests this same flag, so once it is stored later days advance without
            // another restart. AdvanceDayPending is not touched on this path, as the stage has not
            // advanced yet.
            user->DownloadAssetBundles = true;
            user->FirstTimeDownloadingBundles = true;
        }
        // Saved before the broadcast, because the restarted app learns of the download and the
        // pending day from the stored record.
        if (userService) userService->SaveUser();
        Brasswick::Core::Messenger::Broadcast<Brasswick::Core::GamePlayFlow::RestartInfo>(
            RestartAppMessage, Brasswick::Core::GamePlayFlow::RestartInfo{false, false});
        return;
    }
    // This path carries out the advance itself. Were the flag left set, the next start-up would
    // advance the day a second time.
    if (user) user->AdvanceDayPending = false;
    if (userService) userService->SaveUser();
    if (TicworkService* bridge = ticworkService.Get()) bridge->AdvanceStage();
}

ENGINE_COMPONENT(GachaService);

} // namespace Cindervale

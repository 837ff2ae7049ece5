// The day cycle of the game's main object: what happens once a content and its current stage
// are loaded, from the day's start through the ascension and gacha levels to the next day.
//
// The per-frame waits are made from named predicates before they are awaited: g++ 12 releases
// the captures of a lambda written inside a co_await expression once too often.
#include <algorithm>
#include <exception>
#include <functional>

#include "assets/AssetBundleService.h"
#include "assets/RigsService.h"
#include "backend/IPlayerInfo.h"
#include "cutscenes/NISService.h"
#include "device/AchievementService.h"
#include "device/GameNotification.h"
#include "device/GameNotificationService.h"
#include "economy/IProjection.h"
#include "engine/core/Awaiters.h"
#include "events/CindervaleLiveEventService.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Log.h"
#include "events/spellbook/SeasonSpellBook.h"
#include "events/spellbook/SpellBookEvents.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleMain.h"
#include "game/main/DayCycleInterfaces.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "idle/Context.h"
#include "idle/ContentEvents.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiContainer.h"
#include "kernel/DragonUserData.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/Messenger.h"
#include "game/content/RewardData.h"
#include "localization/ScriptLocalization.h"
#include "stage/AscensionService.h"
#include "stage/AscensionUiSteps.h"
#include "stage/AscensionViews.h"
#include "stage/DragonInstance.h"
#include "stage/GachaService.h"
#include "store/promotions/CindervalePromoService.h"
#include "stage/HudGameplayView.h"
#include "store/CindervaleStoreService.h"
#include "collection/DragonSlotService.h"
#include "stage/IStageChoreography.h"
#include "stage/StageInstance.h"
#include "ui/hud/CindervaleUIService.h"
#include "ui/hud/DayDialogs.h"
#include "ui/hud/NavigationBars.h"
#include "ui/hud/RewardOverlay.h"
#include "ui/hud/UIObjectType.h"

namespace Cindervale {

using Brasswick::Core::Messenger;
using Brasswick::UI::CindervaleUIService;
using eOverlay = CindervaleUIService::eOverlayTypes;
using eView = CindervaleUIService::eViewTypes;
using ePhase = CindervaleGameplayService::eCindervaleGameplayState;

// One list shared by all instances, because it is static. SyncRivers empties and refills it, so
// between calls it can hold references to objects that are already gone, and readers have to test
// each entry.
std::vector<Engine::Ref<Engine::GameObject>> CindervaleMain::rivers;

namespace {

// The same constant serves AddListener and RemoveListener, so the two cannot drift apart and leave
// a listener behind.
constexpr const char* kAscensionRewardReady = AscensionService::AscensionRewardReadyMessage;
constexpr const char* kOverlayLoading = AscensionService::OverlayLoading;
// These two views are looked up by string name, while the other stage views go through enum
// values. A renamed view shows up only as an "Unable to find" error in the log.
constexpr const char* kLeaderBoardView = "LeaderBoard";
constexpr const char* kStoreView = "Store";

// Gives null without a gameplay service, without a choreographer, or when the choreographer does
// not implement IStageChoreography, so callers test the one result instead of three conditions.
IStageChoreography* StageChoreography(const CindervaleGameplayService* gameplay) {
    return gameplay ? dynamic_cast<IStageChoreography*>(gameplay->Choreographer.Get()) : nullptr;
}

// Runs the step, logging a failure; false when it failed.
bool Guarded(const char* step, const std::function<void()>& body) {
    // Only exceptions derived from std::exception are turned into a logged false; anything else
    // passes through. BuildUIFromStage uses this so that a bar that fails to initialise does not
    // keep the next one from being set up.
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleMain][") + step + "] " + e.what());
        Engine::Log::Exception(e);
        return false;
    }
}

} // namespace

// Null has three causes: no gameplay service, no choreographer, or an active level that is not a
// StageInstance. Call it again after every wait rather than keeping the pointer, since entering
// gameplay replaces the active level.
StageInstance* CindervaleMain::ActiveStageInstance() const {
    const CindervaleGameplayService* gameplay = _gameplayService.Get();
    return gameplay && gameplay->Choreographer ? dynamic_cast<StageInstance*>(gameplay->Choreographer->ActiveLevel.Get())
                                               : nullptr;
}

// The stage belongs to the loaded content, so a content switch changes the result; null before a
// content is loaded.
std::shared_ptr<Ticwork::IStage> CindervaleMain::CurrentStage() const {
    return _content ? _content->currentStage() : nullptr;
}

// The three parts are independent and each is skipped when its service is not bound, so a missing
// UI does not keep scrolling or cut scenes switched off.
void CindervaleMain::ReleaseHud() {
    if (CindervaleUIService* ui = _uiService.Get()) ui->DismissOverlay(eOverlay::OverlayDisableUIInput);
    if (IStageChoreography* choreography = StageChoreography(_gameplayService.Get())) choreography->SetAllowScroll(true);
    if (NISService* nis = _nisService.Get()) nis->AllowTriggerNIS = true;
}

// ---- listeners -------------------------------------------------------------------------

void CindervaleMain::RegisterDayListeners() {
    // Registering twice would otherwise run each handler twice, and after a content switch the old
    // event manager would still hold this object's delegates.
    UnregisterDayListeners();
    // The manager is kept because the later unsubscribe must reach the one subscribed to here,
    // even if eventManager() returns a different one by then.
    _dayEventManager = eventManager();
    if (_dayEventManager) {
        _dayEventManager->Subscribe<Ticwork::AscensionStartEvent>(Engine::MakeDelegate(this, &CindervaleMain::AscensionStart));
        _dayEventManager->Subscribe<Ticwork::Cindervale::SeasonSpellBookStartEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::OnSeasonSpellBookStartEvent));
        _dayEventManager->Subscribe<Ticwork::Cindervale::SeasonSpellBookEndEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::OnSeasonSpellBookEndEvent));
        _dayEventManager->Subscribe<Ticwork::Cindervale::SeasonSpellBookFinishEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::OnSeasonSpellBookFinishEvent));
    }
    // Kept outside the test above: this message travels through the global Messenger, so the gacha
    // start is heard even when there is no event manager.
    Messenger::AddListener<bool>(kAscensionRewardReady, Engine::MakeDelegate(this, &CindervaleMain::GachaStart));
}

void CindervaleMain::UnregisterDayListeners() {
    // The delegates are built afresh, so each one has to name the same object and method as its
    // Subscribe call in RegisterDayListeners. A listener added there needs its counterpart here.
    if (_dayEventManager) {
        _dayEventManager->Unsubscribe<Ticwork::AscensionStartEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::AscensionStart));
        _dayEventManager->Unsubscribe<Ticwork::Cindervale::SeasonSpellBookStartEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::OnSeasonSpellBookStartEvent));
        _dayEventManager->Unsubscribe<Ticwork::Cindervale::SeasonSpellBookEndEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::OnSeasonSpellBookEndEvent));
        _dayEventManager->Unsubscribe<Ticwork::Cindervale::SeasonSpellBookFinishEvent>(
            Engine::MakeDelegate(this, &CindervaleMain::OnSeasonSpellBookFinishEvent));
    }
    // Dropping the manager makes a second call skip the block above, and stops this object from
    // keeping the manager of an unloaded content alive.
    _dayEventManager.reset();
    Messenger::RemoveListener<bool>(kAscensionRewardReady, Engine::MakeDelegate(this, &CindervaleMain::GachaStart));
}

// ---- loading a stage's gameplay --------------------------------------------------------

Engine::Task<void> CindervaleMain::LoadStageGameplay(bool fromBoot) {
    // The first load runs without an input block and without the level comparison below; a failure
    // goes straight to the awaiting caller.
    if (fromBoot) {
        co_await ShowStageGameplay(true);
        co_return;
    }
    // Every later load replaces a phase still on screen (the first day's intro, whose nests
    // have no panels, the gacha level, the other world) and takes frames: the database, the
    // rigs read again, the level. Nothing of the old phase takes a tap meanwhile; the day's
    // start lifts the block with the rest of the HUD.
    AscensionUiSteps::TryShowOverlay(_uiService.Get(), CindervaleUIService::Name(eOverlay::OverlayDisableUIInput));
    // Taken before the first wait, because the main object can be destroyed while the load runs.
    // After the wait, members may be touched only once this reference has been tested.
    Engine::Ref<CindervaleMain> self(this);
    // Looks the level up anew on each call, so that calling it before and after the load compares
    // two moments rather than one cached pointer.
    auto activeLevel = [this]() -> Brasswick::Core::Objects::LevelInstanceBase* {
        CindervaleGameplayService* gameplay = _gameplayService.Get();
        return gameplay != nullptr && gameplay->Choreographer ? gameplay->Choreographer->ActiveLevel.Get() : nullptr;
    };
    // Comparing the level before and after shows whether a new day came. If level A was active and
    // A is still active afterwards, nothing will start a day, so the block is removed below; if B
    // is active, the block stays for B's day start to lift.
    const Engine::Ref<Brasswick::Core::Objects::LevelInstanceBase> before(activeLevel());
    std::exception_ptr failure;
    try {
        co_await ShowStageGameplay(false);
    } catch (...) {
        // Kept instead of handled on the spot, so that the failed load and the load that brought
        // no level share the clean-up below.
        failure = std::current_exception();
    }
    // A day that did not come (no level data, a failed load) leaves no block behind.
    if (self && (failure || activeLevel() == before.Get()))
        if (CindervaleUIService* ui = _uiService.Get()) ui->DismissOverlay(eOverlay::OverlayDisableUIInput);
    // Rethrown after the clean-up, so the task of the load still faults and the caller learns of
    // it.
    if (failure) std::rethrow_exception(failure);
}

// Works in a fixed order: load the databases, hand the stage to the services, fill the dragon
// slots, then enter the intro or the regular day. Each step relies on the one before, for example
// the level parameters built in SetIntro and SetStage read the database given its stage here.
Engine::Task<void> CindervaleMain::ShowStageGameplay(bool fromBoot) {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    std::string eventBundle;
    if (_eventSettings && _eventSettings->cindervaleEventSettingsData())
        eventBundle = _eventSettings->cindervaleEventSettingsData()->levelData();
    // Both loads are optional and are awaited together, so the list holds zero, one or two tasks.
    // Everything below waits for the slower one.
    std::vector<Engine::Task<void>> loads;
    if (_databaseService && _content) loads.push_back(_databaseService->Load(_content->instanceId(), eventBundle));
    if (auto liveEvents = Brasswick::Core::DiContainer::Resolve<CindervaleLiveEventService>(false))
        loads.push_back(liveEvents->InitializeEventMap());
    co_await Engine::WhenAll(std::move(loads));

    // Either sign marks an event world: live-event settings set on this object, or a content that
    // calls itself an event.
    const bool eventContent = _eventSettings != nullptr || (content && content->IsEvent());
    std::shared_ptr<DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr;
    // All conditions must hold. A boot into the main world with DayOneIntro not completed gives
    // the intro; the same boot without a user record, or into an event world, gives the regular
    // day.
    const bool intro = !eventContent && fromBoot && user && !user->CompletedFTUEStep(FTUEType::eType::DayOneIntro);

    // Read once, after the loads, so that all services below receive the same stage. It can be
    // null when no content is loaded, and is passed on as such.
    std::shared_ptr<Ticwork::IStage> stage = CurrentStage();
    if (_databaseService) _databaseService->SetStage(stage);
    if (NISService* nis = _nisService.Get()) nis->SetStage(stage);
    if (CindervaleUIService* ui = _uiService.Get()) {
        // The two overloads are called in this order: the container first, then the stage itself.
        ui->SetStage(dependencyContainer());
        ui->SetStage(stage);
    }
    if (_ascensionService) _ascensionService->SetStage(stage);
    if (GachaService* gacha = _gachaService.Get()) gacha->SetStage(stage);
    if (Ticwork::Cindervale::CindervalePromoService* promos = _promoService.Get()) promos->SetStage(stage);
    // The green and royal slots of the stage, filled before its nests seat their dragons.
    if (auto slots = Brasswick::Core::DiContainer::Resolve<Ticwork::Cindervale::DragonSlotService>(false)) {
        // The object may be gone when the slots are filled, and the phase methods below use its
        // members.
        Engine::Ref<CindervaleMain> self(this);
        co_await slots->SetStage();
        if (!self) co_return;
    }
    CheckSetAssetBundleFlag();
    if (intro)
        co_await SetIntro();
    else
        co_await SetStage(fromBoot);
}

// Raises the download flag in the user record once the player has come far enough. It only ever
// sets the flag, so going back to an earlier stage does not clear it.
void CindervaleMain::CheckSetAssetBundleFlag() {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    std::shared_ptr<DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr;
    if (!content || !user) return;
    // The threshold stage itself counts: with a setting of 3, indices 0 to 2 return here and index
    // 3 goes on.
    if (content->absoluteStageIndex() < Brasswick::Core::GameplayTuning::Config().StageToBeginDownloadingAssetBundles) return;
    user->DownloadAssetBundles = true;
    // The record is saved on each pass that reaches this point, also when the flag was already
    // set.
    _userService->SaveUser();
}

Engine::Task<void> CindervaleMain::SetIntro() {
    // The parameters have to be built before EnterGameplay, which loads the level they describe.
    // Without level data the method ends before anything on screen has changed.
    if (!BuildIntroLevelData()) co_return;
    Engine::Ref<CindervaleMain> self(this);
    CindervaleGameplayService* gameplay = _gameplayService.Get();
    if (gameplay == nullptr) co_return;
    if (_rigsService) {
        // The rigs must be loaded before the level is entered. The wait can outlast this object,
        // hence the test after it.
        co_await _rigsService->Load();
        if (!self) co_return;
    }
    co_await gameplay->EnterGameplay({});
    if (!self) co_return;
    // Set only once the level is in. SetStage reads this state at the next day to tell where the
    // player came from.
    gameplay->ActiveState = ePhase::MainStage;
    if (StageInstance* stage = ActiveStageInstance()) {
        stage->SetCameraToIntroStart();
        // The callback holds a weak-style reference instead of the bare pointer, so an intro that
        // ends after the main object was destroyed does nothing.
        stage->BeginIntro([self] {
            if (self) self->DayIntroComplete();
        });
    }
    // Cut scenes may trigger during the intro; DayIntroComplete switches them off again while its
    // dialogs are shown.
    if (NISService* nis = _nisService.Get()) nis->AllowTriggerNIS = true;
    // Sent as soon as the intro level stands. DayIntroComplete broadcasts the same message again,
    // so listeners must cope with receiving it twice on the first day.
    Messenger::Broadcast(StageInitializedAndLoadedMessage);
    if (CindervaleUIService* ui = _uiService.Get()) ui->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
    // The regular day gets this through InitializeSpellBooks, which the intro does not run.
    SyncRivers();
}

Engine::Task<void> CindervaleMain::SetStage(bool fromBoot) {
    // Checked before anything is unloaded: if the level record is missing, the phase on screen
    // keeps its rigs and animations.
    if (!BuildStageLevelData()) co_return;
    if (!fromBoot) {
        // The rigs and dragon animations of the day before are let go.
        if (_rigsService) _rigsService->Unload();
        // The unload by partial name is reached through the concrete service class; with another
        // implementation of the interface the cast gives null and the animations stay loaded.
        if (auto* bundles = dynamic_cast<Brasswick::Core::AssetBundles::AssetBundleService*>(_assetBundleService.get()))
            bundles->UnloadBundlesWithContainName("dragon_anims", true);
    }
    CindervaleGameplayService* gameplay = _gameplayService.Get();
    if (gameplay == nullptr) co_return;
    // Read before the stage's level replaces the gacha level.
    comingFromGacha = gameplay->ActiveState == ePhase::Gacha;
    Engine::Ref<CindervaleMain> self(this);
    if (_rigsService) {
        co_await _rigsService->Load();
        if (!self) co_return;
    }
    // Everything that touches the new level comes after this wait, and only while the main object
    // still exists.
    co_await gameplay->EnterGameplay({});
    if (!self) co_return;
    gameplay->ActiveState = ePhase::MainStage;
    StageInstance* stage = ActiveStageInstance();
    if (stage != nullptr) stage->SetCameraToDayStart();
    CindervaleUIService* ui = _uiService.Get();
    if (ui != nullptr)
        if (Brasswick::UI::OverlayBase* loading = ui->GetOverlay(kOverlayLoading)) loading->DismissSelected();
    // Two ways lead to DayIntroComplete. After the gacha level it is the new-day dialog's
    // completion callback; otherwise a countdown runs first, then the stage's own BeginDay
    // sequence, whose end calls it.
    if (comingFromGacha) {
        auto* newDay = dynamic_cast<Brasswick::UI::NewDayOverlay*>(
            AscensionUiSteps::TryShowOverlay(ui, CindervaleUIService::Name(eOverlay::OverlayNewDayStart)));
        if (newDay != nullptr) {
            std::function<void()> earlier = std::move(newDay->OnBeginDayComplete);
            // The handler the dialog already had runs first, then the day's dialogs follow. The
            // reference is tested because the player may close the dialog much later.
            newDay->OnBeginDayComplete = [earlier, self] {
                if (earlier) earlier();
                if (self) self->DayIntroComplete();
            };
        }
        // Closed after the new-day dialog has been shown, so the two overlap rather than leave the
        // new stage uncovered between them.
        if (ui != nullptr) ui->DismissOverlay(eOverlay::OverlayGachaComplete);
    } else if (gameplay->Choreographer) {
        // The timer fires some time later, when the stage may have been replaced, so it gets a
        // reference that can be tested instead of the raw pointer.
        Engine::Ref<StageInstance> stageRef(stage);
        gameplay->Choreographer->CreateCountdownTimer(
            DayStartTimerName, Brasswick::Core::GameplayTuning::Config().DayStartTimeDelay,
            [self, stageRef] {
                if (!self) return;
                if (!stageRef) {
                    Engine::Log::Error("[CindervaleMain][SetStage] The stage was gone when its day was to begin");
                    // BeginDay cannot run without a stage, so DayIntroComplete would not follow
                    // and lift the input block; it is lifted here instead.
                    self->ReleaseHud();
                    return;
                }
                stageRef->BeginDay([self] {
                    if (self) self->DayIntroComplete();
                });
            },
            true);
    }
    // Nothing here waits for the dialog or the countdown: the screens are bound to the new stage
    // while the day's opening is still running.
    if (ui != nullptr) ui->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
    // Each of these methods logs a missing view and returns, so one absent screen does not keep
    // the others from being bound.
    BuildUIFromStage();
    InitializeGameplay();
    InitializeAttractionCollection();
    InitilializeDragonCollection();
    InitializeStore();
    InitializeSpellBooks();
}

// ---- the start of the day --------------------------------------------------------------

void CindervaleMain::DayIntroComplete() { StartRoutine(DayIntroCompleteAsync()); }

// The input block changes twice on the way: off so the dialogs can be tapped, on again while the
// stage is made ready, and off for good in ReleaseHud.
Engine::Task<void> CindervaleMain::DayIntroCompleteAsync() {
    try {
        if (NISService* nis = _nisService.Get()) nis->AllowTriggerNIS = false;
        // Null for a content of another kind, which keeps the ascension message below from being
        // sent.
        std::shared_ptr<Ticwork::IStage> stage = CindervaleContent() ? CurrentStage() : nullptr;
        std::shared_ptr<DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr;
        // A tutorial step still recorded as active is triggered directly, although general
        // triggering was switched off just above.
        if (user && user->ActiveFTUEStep != FTUEType::eType::None)
            if (NISService* nis = _nisService.Get()) nis->ForceTriggerFromFTUEStep(user->ActiveFTUEStep);
        if (CindervaleUIService* ui = _uiService.Get()) ui->DismissOverlay(eOverlay::OverlayDisableUIInput);
        co_await ShowIntroOverlays();
        // Covers the delay in EnableGameplay, so no tap reaches the stage before its dragons and
        // panels are switched on.
        AscensionUiSteps::TryShowOverlay(_uiService.Get(), CindervaleUIService::Name(eOverlay::OverlayDisableUIInput));
        Messenger::Broadcast(StageInitializedAndLoadedMessage);
        // Sent after the stage-loaded message, so listeners that set themselves up on the first
        // one are ready for this one.
        if (stage && stage->CanAscend()) Messenger::Broadcast(AscensionAvailableMessage);
        co_await EnableGameplay();
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled routine is not a failure: the exception goes on unlogged to whatever runs
        // the routine.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleMain][DayIntroComplete] ") + e.what());
        Engine::Log::Exception(e);
    }
    // Reached after success and after a logged failure alike, so a broken dialog does not leave
    // the player with blocked input.
    ReleaseHud();
}

// Strictly one after another: each wait ends only when that step's dialogs are closed, so they do
// not pile up. FinishSeasonSpellBook gets true here, which makes it return to the gameplay view
// when it has finished a season.
Engine::Task<void> CindervaleMain::ShowIntroOverlays() {
    co_await ShowCompensations();
    co_await ShowNews();
    co_await UnlockAchievement();
    co_await FinishSeasonSpellBook(true);
    // Sampled after the dialogs above rather than at the start, since a cut scene may have begun
    // in the meantime.
    const bool cutscene = _nisService && _nisService->IsActive();
    TicworkService* bridge = _ticworkService.Get();
    // The welcome-back dialog is left out during a cut scene and on a day reached through the
    // gacha level.
    if (!cutscene && !comingFromGacha && bridge != nullptr) {
        bridge->ShowWelcomeBack();
        Engine::Ref<TicworkService> bridgeRef(bridge);
        // If the bridge disappears while its dialog is pending, the predicate turns false and the
        // wait ends instead of hanging.
        std::function<bool()> pending = [bridgeRef] { return bridgeRef && bridgeRef->PendingWelcomeBackComplete(); };
        Engine::Task<void> closed = Engine::WaitWhile(std::move(pending));
        co_await closed;
    }
}

Engine::Task<void> CindervaleMain::ShowCompensations() {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    // The game's own content counts by its absolute stage index, another kind of content by its
    // current index, and no content at all counts as day 0.
    const int32_t day = content ? content->absoluteStageIndex() : (_content ? _content->currentStageIndex() : 0);
    // The limit is inclusive: with a minimum of 2, day 1 shows nothing and day 2 does.
    if (day < Brasswick::Core::GameplayTuning::Config().MinDayIndexForShowCompensations) co_return;
    if (content && content->IsEvent()) co_return;
    if (!_playerInfo) co_return;
    // A local copy, so the list cannot change under the loop while a dialog is waiting for the
    // player.
    const auto compensations = _playerInfo->Compensations();
    for (const auto& compensation : compensations) {
        Brasswick::UI::OverlayBase* overlay =
            AscensionUiSteps::TryShowOverlay(_uiService.Get(), CindervaleUIService::Name(eOverlay::OverlayCompensation));
        auto* dialog = dynamic_cast<ICompensationDialog*>(overlay);
        // An overlay that is missing or of another kind costs only this one entry; the loop goes
        // on with the next compensation.
        if (dialog == nullptr) continue;
        dialog->Initialize(dependencyContainer(), compensation);
        // The next compensation uses the same overlay name, so it has to wait until this one is
        // closed.
        co_await overlay->WaitUntilClose();
    }
}

Engine::Task<void> CindervaleMain::ShowNews() {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    if (!content || content->IsEvent() || content->OnEndGameStage()) co_return;
    // Compares the content's current stage index, whereas ShowCompensations takes the absolute
    // one, so the two settings are not measured by the same counter.
    if (content->currentStageIndex() < Brasswick::Core::GameplayTuning::Config().MinDayIndexForShowNews) co_return;
    if (!_playerInfo) co_return;
    std::vector<std::shared_ptr<Brasswick::Core::Backend::NewsInfo>> news = _playerInfo->News();
    // Null entries go first, because the comparison below dereferences every item.
    std::erase_if(news, [](const auto& item) { return !item; });
    if (news.empty()) co_return;
    // The list is not empty here, so the result can be dereferenced. With equal times the earlier
    // entry wins: for ticks 100, 300, 300 the second item is taken.
    std::shared_ptr<Brasswick::Core::Backend::NewsInfo> newest = *std::max_element(
        news.begin(), news.end(), [](const auto& a, const auto& b) { return a->Created.UtcTicks() < b->Created.UtcTicks(); });
    // Only the newest item decides. Once it has been seen, older unseen items are not brought up.
    if (newest->HaveSeen()) co_return;
    Brasswick::UI::OverlayBase* overlay =
        AscensionUiSteps::TryShowOverlay(_uiService.Get(), CindervaleUIService::Name(eOverlay::OverlayNews));
    auto* dialog = dynamic_cast<INewsDialog*>(overlay);
    if (dialog == nullptr) co_return;
    dialog->Initialize(newest);
    co_await overlay->WaitUntilClose();
}

Engine::Task<void> CindervaleMain::UnlockAchievement() {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    // The end-of-game stage is left out, as it is for the news.
    if (!content || content->OnEndGameStage() || !_achievementService) co_return;
    co_await _achievementService->UnlockAchievements(content);
}

Engine::Task<void> CindervaleMain::EnableGameplay() {
    // Gives the opening choreography time to settle. The caller's input block is still up during
    // the delay.
    co_await Engine::Seconds(Brasswick::Core::GameplayTuning::Config().DayStartChoreoCompleteInputDelay);
    // Looked up after the delay, so the dragons switched on belong to the level active now. Units
    // that are not dragons are passed over.
    if (StageInstance* stage = ActiveStageInstance())
        for (const auto& unit : stage->AllSpawnedUnits())
            if (auto* dragon = dynamic_cast<DragonInstance*>(unit.Get())) dragon->AllowTap = true;
    if (IStageChoreography* choreography = StageChoreography(_gameplayService.Get())) {
        choreography->ShowAttractionUI(true);
        choreography->SetAllowScroll(true);
    }
    // The buttons and goal markers are refreshed last, when the stage behind them already accepts
    // input.
    if (CindervaleUIService* ui = _uiService.Get()) {
        ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
        ui->CheckGoalUIActivators();
    }
}

// ---- the end of the day ----------------------------------------------------------------

void CindervaleMain::AscensionStart(Ticwork::AscensionStartEvent&) { StartRoutine(AscensionStartAsync()); }

Engine::Task<void> CindervaleMain::AscensionStartAsync() {
    try {
        CindervaleGameplayService* gameplay = _gameplayService.Get();
        // The service is tested first, so no parameters are built when there is nothing to enter
        // the level with.
        if (gameplay != nullptr && BuildAscensionLevelData()) {
            if (_rigsService) {
                // The rigs are dropped and read again before the level is entered, which replaces
                // the set the day's stage was using.
                _rigsService->Unload();
                co_await _rigsService->Load();
            }
            co_await gameplay->EnterGameplay({});
            // The phase is recorded before the ascension service is told, so code run by
            // OnAscensionLevelLoaded already sees the Ascension state.
            gameplay->ActiveState = ePhase::Ascension;
            if (_ascensionService) _ascensionService->OnAscensionLevelLoaded();
        }
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleMain][AscensionStart] ") + e.what());
        Engine::Log::Exception(e);
    }
    // Also reached when no level could be built: scrolling and input come back on the stage still
    // shown.
    ReleaseHud();
}

void CindervaleMain::GachaStart(bool skip) { StartRoutine(GachaStartAsync(skip)); }

// Has two separate outcomes. With skip no level is loaded and the stage advances at once;
// otherwise the gacha level is entered and its service takes over from OnLevelLoaded.
Engine::Task<void> CindervaleMain::GachaStartAsync(bool skip) {
    try {
        GachaService* gacha = _gachaService.Get();
        CindervaleGameplayService* gameplay = _gameplayService.Get();
        if (skip) {
            if (gacha != nullptr) {
                // The bonus comes before the advance, so it is applied while the finished stage is
                // still the current one.
                gacha->ApplyCurrencyBonus();
                gacha->AdvanceStage();
            }
        } else if (gameplay != nullptr && BuildGachaLevelData()) {
            co_await gameplay->EnterGameplay({});
            // This value is what makes the next SetStage set comingFromGacha and choose the
            // new-day dialog over the countdown.
            gameplay->ActiveState = ePhase::Gacha;
            // Fetched again after the wait, because the reference may have emptied while the level
            // loaded; the pointer taken at the top is not reused.
            if (GachaService* loaded = _gachaService.Get()) loaded->OnLevelLoaded();
        }
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleMain][GachaStart] ") + e.what());
        Engine::Log::Exception(e);
    }
    ReleaseHud();
}

// ---- screens of the stage --------------------------------------------------------------

void CindervaleMain::BuildUIFromStage() {
    CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return;
    // The cast checks presence and type together, so an overlay of the wrong class is reported
    // like a missing one.
    auto* freemium = dynamic_cast<Brasswick::UI::CindervaleFreemiumBar*>(ui->GetOverlay("OverlayFreemiumBar"));
    if (freemium == nullptr) {
        Engine::Log::Error("Unable to find Overlay Freemium bar");
    } else {
        // Initialize binds the content and container that SetupStage then works with, so the order
        // matters. A failure in either is logged and the navigation bar is still set up.
        Guarded("BuildUIFromStage", [&] {
            freemium->Initialize(_content, dependencyContainer());
            freemium->SetupStage();
        });
    }
    auto* navigation = dynamic_cast<Brasswick::UI::CindervaleNavigationBar*>(ui->GetOverlay("OverlayNavigation"));
    if (navigation == nullptr)
        Engine::Log::Error("Unable to find Overlay Navigation Bar");
    else
        Guarded("BuildUIFromStage", [&] { navigation->Initialize(_content, dependencyContainer()); });
    // The ascension service is initialised only when its view exists. Without the view the method
    // ends here, so the leaderboard below is not bound either.
    if (dynamic_cast<AscensionView*>(ui->GetView(eView::AscensionView)) == nullptr) {
        Engine::Log::Error("Unable to find Ascension view");
        return;
    }
    if (_ascensionService) _ascensionService->Initialize(_content, dependencyContainer());
    auto* leaderBoard = dynamic_cast<IContainerBoundView*>(ui->GetView(kLeaderBoardView));
    if (leaderBoard == nullptr)
        Engine::Log::Error("Unable to find LeaderBoard view");
    else
        leaderBoard->Initialize(dependencyContainer());
}

void CindervaleMain::InitializeGameplay() {
    CindervaleUIService* ui = _uiService.Get();
    // A missing UI service and a missing view end in the same null, and so in the same single
    // error message.
    auto* view = ui ? dynamic_cast<CindervaleGameplayView*>(ui->GetView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay))
                    : nullptr;
    if (view == nullptr) {
        Engine::Log::Error("Unable to find gameplay view");
        return;
    }
    view->Initialize(dependencyContainer());
}

void CindervaleMain::InitializeAttractionCollection() {
    CindervaleUIService* ui = _uiService.Get();
    auto* view = ui ? dynamic_cast<IStageBoundView*>(ui->GetView(eView::AttractionCollection)) : nullptr;
    if (view == nullptr) {
        Engine::Log::Error("Unable to find attraction view");
        return;
    }
    // The view gets the stage of this moment, which is why SetStage runs this again for each new
    // day.
    view->Initialize(CurrentStage(), dependencyContainer());
}

void CindervaleMain::InitilializeDragonCollection() {
    CindervaleUIService* ui = _uiService.Get();
    auto* view = ui ? dynamic_cast<IStageBoundView*>(ui->GetView(eView::DragonCollection)) : nullptr;
    if (view == nullptr) {
        Engine::Log::Error("Unable to find dragon view");
        return;
    }
    // Bound to stage and container like the attraction collection, and likewise renewed with each
    // day.
    view->Initialize(CurrentStage(), dependencyContainer());
}

void CindervaleMain::InitializeStore() {
    // The store's offers follow the stage, whether or not its screen is there.
    if (auto store = Brasswick::Core::DiContainer::Resolve<Brasswick::Services::CindervaleStoreService>(false))
        store->Initialize(CurrentStage());
    CindervaleUIService* ui = _uiService.Get();
    auto* view = ui ? dynamic_cast<IStageBoundView*>(ui->GetView(kStoreView)) : nullptr;
    if (view == nullptr) {
        Engine::Log::Error("Unable to find store view");
        return;
    }
    // The store service has already been given the stage above, so the view opens on offers that
    // match it.
    view->Initialize(CurrentStage(), dependencyContainer());
}

void CindervaleMain::InitializeSpellBooks() {
    CindervaleUIService* ui = _uiService.Get();
    auto* view = ui ? dynamic_cast<IContainerBoundView*>(ui->GetView(eView::SeasonSpellbookView)) : nullptr;
    if (view == nullptr) {
        Engine::Log::Error("Unable to find the season spell book view");
        return;
    }
    // This view takes the container alone: the season's books are not tied to one stage.
    view->Initialize(dependencyContainer());
    // The last step of the day's set-up, run when the level is in and the views are bound.
    SyncRivers();
}

void CindervaleMain::SyncRivers() {
    // Starts from empty, so objects of the level before do not stay in the list.
    rivers.clear();
    for (Engine::GameObject* river : Engine::GameObject::FindGameObjectsWithTag(RiverTag)) rivers.emplace_back(river);
    for (const auto& river : rivers) {
        if (!river) continue;
        // Off and on follow directly, with no frame between them, so a river ends up active
        // whatever its state was before.
        river->SetActive(false);
        river->SetActive(true);
    }
}

// ---- season spell books ----------------------------------------------------------------

std::shared_ptr<ISeasonSpellBooks> CindervaleMain::SpellBooks() { return FromFramework<ISeasonSpellBooks>(); }

void CindervaleMain::OnSeasonSpellBookStartEvent(Ticwork::Cindervale::SeasonSpellBookStartEvent&) {
    SeasonSpellBookStart();
}

void CindervaleMain::OnSeasonSpellBookEndEvent(Ticwork::Cindervale::SeasonSpellBookEndEvent&) { SeasonSpellBookEnd(); }

void CindervaleMain::OnSeasonSpellBookFinishEvent(Ticwork::Cindervale::SeasonSpellBookFinishEvent& event) {
    // Copied: the event goes back to its pool when the handlers return.
    SeasonSpellBookFinish finish;
    finish.rewardResults = event.rewardResults();
    // Null prizes are dropped here, so the finish dialog receives only real entries.
    for (const std::shared_ptr<Ticwork::Cindervale::SpellBookPrize>& prize : event.grantedPrizes())
        if (prize)
            finish.unclaimedRewards.push_back(prize);
    OnSeasonSpellBookFinish(std::move(finish));
}

void CindervaleMain::SeasonSpellBookStart() {
    // The selection comes before the UI refresh, so the buttons are enabled according to the newly
    // started book.
    if (std::shared_ptr<ISeasonSpellBooks> books = SpellBooks()) books->SelectActiveSpellBook();
    if (CindervaleUIService* ui = _uiService.Get()) ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
}

void CindervaleMain::SeasonSpellBookEnd() {
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    // Season ends are played out in the main world only; in an event world the notice is ignored.
    if (_eventSettings || (content && content->IsEvent())) return;
    StartRoutine(SeasonSpellBookEndAsync());
}

Engine::Task<void> CindervaleMain::SeasonSpellBookEndAsync() {
    try {
        co_await FinishSeasonSpellBook(false);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleMain][SeasonSpellBookEnd] ") + e.what());
        // Only the failure path touches the HUD. After a normal finish its state is left as
        // FinishSeasonSpellBook put it.
        ReleaseHud();
    }
}

Engine::Task<void> CindervaleMain::FinishSeasonSpellBook(bool fromBoot) {
    std::shared_ptr<ISeasonSpellBooks> books = SpellBooks();
    // Nothing to do without the service, without an active season, or while the season is still
    // running.
    if (!books || !books->HasActiveSeason() || !books->IsActiveSeasonEnded()) co_return;
    CindervaleUIService* ui = _uiService.Get();
    // A season already finished needs no dialogs: the next book is selected and the buttons
    // refreshed.
    if (books->IsActiveSeasonFinished()) {
        books->SelectActiveSpellBook();
        if (ui != nullptr) ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
        co_return;
    }
    // Cleared before FinishSeason, not after: if the finish notice arrives during that call and is
    // handled at once, a later clear would wipe out the signal and the wait below would not end.
    showingEndOfSeasonSpellBook = false;
    books->FinishSeason();
    Engine::Ref<CindervaleMain> self(this);
    // Ends when OnSeasonSpellBookFinishAsync sets the flag again after its dialogs, or when this
    // object is gone.
    std::function<bool()> shown = [self] { return !self || self->showingEndOfSeasonSpellBook; };
    Engine::Task<void> finished = Engine::WaitUntil(std::move(shown));
    co_await finished;
    // In mid-day, a new season taking over only needs its buttons refreshed and the current view
    // stays. At the day's start this is passed over and the gameplay view is brought back.
    if (!fromBoot && books->HasActiveSeason()) {
        if (ui != nullptr) ui->CheckEnableUIObjects(Brasswick::UI::UIObjectType::All);
        co_return;
    }
    if (ui == nullptr) co_return;
    ui->ActivateView(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
    Engine::Ref<CindervaleUIService> uiRef(ui);
    // The view change is not immediate, so the following dialogs wait until the gameplay view is
    // really active. A vanished UI service ends the wait too.
    std::function<bool()> active = [uiRef] {
        return !uiRef || uiRef->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay);
    };
    Engine::Task<void> switched = Engine::WaitUntil(std::move(active));
    co_await switched;
}

// The gate for the season's finish dialogs, asked again and again by the wait in
// OnSeasonSpellBookFinishAsync.
bool CindervaleMain::canShowFinish() const {
    const CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) return false;
    const bool screen =
        ui->IsViewActive(Brasswick::UI::UIService::eBaseViewTypes::Gameplay) || ui->IsViewActive(eView::SeasonSpellbookView);
    // The right view is not enough: an open overlay or a running cut scene holds the dialogs back.
    // Without a cut-scene service that last condition counts as met.
    return screen && !ui->AnyActiveOverlays() && !(_nisService && _nisService->IsActive());
}

void CindervaleMain::OnSeasonSpellBookFinish(SeasonSpellBookFinish finish) {
    // Moved into a by-value parameter, so the coroutine owns the rewards and they outlive this
    // call.
    StartRoutine(OnSeasonSpellBookFinishAsync(std::move(finish)));
}

Engine::Task<void> CindervaleMain::OnSeasonSpellBookFinishAsync(SeasonSpellBookFinish finish) {
    try {
        std::shared_ptr<ISeasonSpellBooks> books = SpellBooks();
        // Without rewards no dialog appears; the method goes straight to selecting the book and
        // raising the flag.
        if (!finish.rewardResults.empty()) {
            Engine::Ref<CindervaleMain> self(this);
            std::function<bool()> free = [self] { return !self || self->canShowFinish(); };
            Engine::Task<void> ready = Engine::WaitUntil(std::move(free));
            co_await ready;
            CindervaleUIService* ui = _uiService.Get();
            if (ui != nullptr) {
                ui->ActivateView(eView::SeasonSpellbookView);
                Engine::Ref<CindervaleUIService> uiRef(ui);
                // The finish dialog belongs on top of the spell-book view, so it is held back
                // until the view has actually switched.
                std::function<bool()> shown = [uiRef] { return !uiRef || uiRef->IsViewActive(eView::SeasonSpellbookView); };
                Engine::Task<void> switched = Engine::WaitUntil(std::move(shown));
                co_await switched;
                // Shared between this coroutine and the overlay's listener, because the listener
                // can stay attached after the coroutine has ended and must still write to valid
                // memory.
                auto waiting = std::make_shared<bool>(true);
                Brasswick::UI::OverlayBase* overlay = AscensionUiSteps::TryShowOverlay(
                    ui, CindervaleUIService::Name(eOverlay::OverlaySeasonSpellBookFinish));
                if (auto* dialog = dynamic_cast<ISeasonSpellBookFinishDialog*>(overlay)) {
                    dialog->Initialize(finish.unclaimedRewards);
                    // Added only when the dialog was found. Otherwise there would be nobody to
                    // clear the flag, so the wait is skipped with it.
                    overlay->OnDeactivationComplete.AddListener([waiting](Brasswick::UI::ViewBase&) { *waiting = false; });
                    std::function<bool()> open = [waiting] { return *waiting; };
                    Engine::Task<void> closed = Engine::WaitWhile(std::move(open));
                    co_await closed;
                }
                const std::string title =
                    Brasswick::Core::Localization::ScriptLocalization::Get("TXT_SEASON_SPELLBOOK_FINISH_REWARDS_TITLE");
                auto* rewards = dynamic_cast<Brasswick::UI::RewardOverlay*>(
                    ui->ShowOverlay(Brasswick::UI::RewardOverlay::kOverlayRewards, title, ""));
                if (rewards != nullptr) {
                    // The currency amounts are turned into displayable rewards with the help of
                    // the currency manager and the database service.
                    rewards->PopulateRewards(RewardData::FromTicworkRewardList(
                        finish.rewardResults, FromFramework<Ticwork::ICurrencyManager>(), _databaseService, nullptr));
                    rewards->SetTitle(title);  // filling the dialog puts the generic title back
                    co_await rewards->WaitUntilClose();
                }
            }
        }
        // Comes after the dialogs, so the view shows the ended book until the player has closed
        // them; also done when there were no rewards.
        if (books) books->SelectActiveSpellBook();
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("[CindervaleMain][OnSeasonSpellBookFinish] ") + e.what());
        ReleaseHud();
    }
    // Releases the wait in FinishSeasonSpellBook, after a logged failure as well, so the day's
    // start goes on even if a dialog broke.
    showingEndOfSeasonSpellBook = true;
}

// ---- notifications ---------------------------------------------------------------------

void CindervaleMain::ScheduleNotifications() {
    // Both the service and the game's own content are needed, since the reminders are worked out
    // from the content's state.
    if (!_notificationService) return;
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
    if (!content) return;
    const int64_t now =
        Brasswick::Core::DateTimeUtility::ConvertToUnixTime(Brasswick::Core::DateTimeUtility::GetUtcTime());
    _notificationService->ScheduleStoredNotifications(content->staticDataId(), now);
    // A reminder without a value is simply skipped: if only the ad boost is running, one of the
    // three is scheduled.
    for (const std::optional<GameNotification>& reminder :
         {content->GetTimerTrunkNotification(), content->GetTimerTrunkForgotNotification(),
          content->GetAdBoostFinishNotification()})
        if (reminder) _notificationService->ScheduleNotification(*reminder);
    // The projection service may be missing from the framework container, in which case null is
    // passed on.
    _notificationService->ScheduleGoalNotifications(content, FromFramework<Ticwork::IProjectionService>());
    // Live events are optional; without the service the other reminders are still scheduled.
    if (auto liveEvents = Brasswick::Core::DiContainer::Resolve<CindervaleLiveEventService>(false))
        _notificationService->ScheduleEventNotification(liveEvents->GetRelevantEvents());
}

void CindervaleMain::OnApplicationFocus(bool focused) {
    // The reminders are scheduled before the notification service hears of the lost focus. Gaining
    // focus schedules nothing.
    if (!focused) ScheduleNotifications();
    if (_notificationService) _notificationService->OnApplicationFocus(focused);
}

} // namespace Cindervale

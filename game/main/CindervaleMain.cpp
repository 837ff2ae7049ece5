/*
 * Drives a content from start-up to teardown and turns its current state into the parameter record
 * a level is played from. InitializeContent resolves services, registers listeners and loads the
 * entity databases before it starts the game; the overridden load steps wrap the framework's own
 * with work on the game's services. LoadStage settles a pending day advance before it loads, and
 * ClearContent detaches the services before Cleanup drops the content. The level builders fill the
 * record held by the gameplay service with one entry per attraction, whose units come from the
 * database, the characters and the player's currencies.
 */
#include "game/main/CindervaleMain.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/backend/CindervaleBackendClientService.h"
#include "engine/core/Awaiters.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "events/CindervaleLiveEventService.h"
#include "economy/ICharacter.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifier.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "game/main/TicworkService.h"
#include "idle/EntitiesDatabase.h"
#include "gameplay/GameplayService.h"
#include "idle/Context.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/LoaderService.h"
#include "idle/StaticDataManager.h"
#include "progression/events/IEventSettings.h"
#include "kernel/Benchmarker.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DateTimeUtility.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameplayConfig.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"
#include "backend/IPlayerInfo.h"
#include "kernel/AudioService.h"
#include "assets/CindervaleImageService.h"
#include "assets/ObjectImageMap.h"
#include "cutscenes/NISService.h"
#include "device/AchievementService.h"
#include "device/AnalyticsService.h"
#include "device/GameNotification.h"
#include "device/GameNotificationService.h"
#include "device/VantoraService.h"
#include "kernel/DiContainer.h"
#include "store/CindervaleStoreService.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionService.h"
#include "stage/CindervaleLevelData.h"
#include "stage/GachaService.h"
#include "store/promotions/CindervalePromoService.h"
#include "game/content/CindervaleTradeService.h"
#include "collection/DragonSlotService.h"
#include "assets/RigsService.h"
#include "stage/HudGoalService.h"
#include "stage/DragonData.h"
#include "stage/StageInstanceParams.h"

namespace Cindervale {

using Brasswick::Core::Benchmarker;

namespace {
constexpr const char* kForceSetStage = "ForceSetStage";
}

// Both ids are static, so they outlive a single component and can be set before one exists. The
// code here reads them only while SimulationMode() holds; an empty id means no override.
std::string CindervaleMain::ContentId;
std::string CindervaleMain::EventSettingsId;

// Only the base is copied. The members get their default initialisation, so a copy does not take
// over the services, content or listener state of its source and has to go through its own
// start-up.
CindervaleMain::CindervaleMain(const CindervaleMain& other) : ComponentImpl(other) {}

void CindervaleMain::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleMain>& fields) {
    INJECT_FIELD(fields, CindervaleMain, _userService);
    INJECT_FIELD(fields, CindervaleMain, _ticworkService);
    INJECT_FIELD(fields, CindervaleMain, _assetBundleService);
    INJECT_FIELD(fields, CindervaleMain, _discStorageService);
    // An optional service stays empty when the container has none. Code that uses one of the
    // fields below therefore tests it first and skips that service's step.
    const Engine::InjectOptions optional{.optional = true};
    fields.Inject("_gameplayService", &CindervaleMain::_gameplayService, optional);
    fields.Inject("_databaseService", &CindervaleMain::_databaseService, optional);
    fields.Inject("_backendClientService", &CindervaleMain::_backendClientService, optional);
    fields.Inject("_uiService", &CindervaleMain::_uiService, optional);
    fields.Inject("_nisService", &CindervaleMain::_nisService, optional);
    fields.Inject("_ascensionService", &CindervaleMain::_ascensionService, optional);
    fields.Inject("_gachaService", &CindervaleMain::_gachaService, optional);
    fields.Inject("_promoService", &CindervaleMain::_promoService, optional);
    fields.Inject("_tradeService", &CindervaleMain::_tradeService, optional);
    fields.Inject("_goalService", &CindervaleMain::_goalService, optional);
    fields.Inject("_achievementService", &CindervaleMain::_achievementService, optional);
    fields.Inject("_notificationService", &CindervaleMain::_notificationService, optional);
    fields.Inject("_analyticsService", &CindervaleMain::_analyticsService, optional);
    fields.Inject("_playerInfo", &CindervaleMain::_playerInfo, optional);
    fields.Inject("_slotService", &CindervaleMain::_slotService, optional);
    fields.Inject("_vantoraService", &CindervaleMain::_vantoraService, optional);
    fields.Inject("_rigsService", &CindervaleMain::_rigsService, optional);
}

// Does nothing without a benchmark key. Otherwise the step is timed as a child of that key, so
// EndBench has to be called with the same step key to close it.
void CindervaleMain::BeginBench(const char* key) const {
    if (!_benchmarkKey.empty())
        Benchmarker::BeginTreeChild(key, _benchmarkKey);
}

void CindervaleMain::EndBench(const char* key) const {
    if (!_benchmarkKey.empty())
        Benchmarker::EndTreeChild(key, _benchmarkKey);
}

// The event's instance id wins over the content's. With neither event settings nor a content the
// result is an empty string.
std::string CindervaleMain::CurrentContentId() const {
    if (_eventSettings && !_eventSettings->instanceId().empty())
        return _eventSettings->instanceId();
    return _content ? _content->instanceId() : std::string();
}

// Gives the id under which the level is looked up. An event names its own level data; without
// event data the content id doubles as the level id.
std::string CindervaleMain::CurrentLevelData() const {
    if (_eventSettings && _eventSettings->cindervaleEventSettingsData())
        return _eventSettings->cindervaleEventSettingsData()->levelData();
    return _contentId;
}

// Null when no content is loaded and also when the loaded one is of another type, so callers test
// the result.
std::shared_ptr<Ticwork::Cindervale::CindervaleContent> CindervaleMain::CindervaleContent() const {
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(_content);
}

// Runs the start-up once. The order matters: the services are resolved before any step uses them,
// and the databases are loaded before StartGame needs them.
Engine::Task<void> CindervaleMain::InitializeContent() {
    if (_initialized)
        co_return;
    // Strict: a kernel service the container lacks fails the start-up.
    Brasswick::Core::Utilities::ResolveDependencies(this, true);
    // A developer launcher's simulated run may start in another content.
    const std::string contentId =
        Brasswick::Core::GameplayService::SimulationMode() && !ContentId.empty() ? ContentId : _defaultContentId;
    Init();
    SetUser();
    co_await LoadEntities(contentId);
    co_await StartGame(contentId);
    // Set last, so a start that threw part-way does not count as done: a further call runs the
    // steps again, and Terminate skips its own unhooking for it.
    _initialized = true;
}

void CindervaleMain::Init() {
    BeginBench(kInitBench);
    Main::Init();
    RegisterEventListeners();
    EndBench(kInitBench);
}

void CindervaleMain::RegisterEventListeners() {
    // Removed first, so a second registration leaves one listener.
    Brasswick::Core::Messenger::RemoveListener(kForceSetStage, Engine::MakeDelegate(this, &CindervaleMain::OnForceSetStage));
    // Removal works by an equal delegate, so the add and both removals must name the same object
    // and method.
    Brasswick::Core::Messenger::AddListener(kForceSetStage, Engine::MakeDelegate(this, &CindervaleMain::OnForceSetStage));
    _listenersRegistered = true;
}

void CindervaleMain::UnregisterEventListeners() {
    if (!_listenersRegistered)
        return;
    // Cleared before the removal, which makes a second call, such as OnDestroy after Terminate,
    // return at once.
    _listenersRegistered = false;
    Brasswick::Core::Messenger::RemoveListener(kForceSetStage, Engine::MakeDelegate(this, &CindervaleMain::OnForceSetStage));
}

// A forced stage takes the same path as a finished stage load, including the start of the stage's
// gameplay.
void CindervaleMain::OnForceSetStage() { OnStageLoadComplete(); }

// The name is taken by value because the coroutine still needs it after it suspends. The output
// vector is a reference and has to outlive the await; LoadEntities keeps both of its vectors in
// its own frame while it waits.
Engine::Task<void> CindervaleMain::FetchDatabases(std::string bundleName, const char* kind,
                                                  std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>>& into) {
    if (!_assetBundleService)
        throw std::logic_error("[CindervaleMain][LoadEntities] No asset archive service to read " + bundleName + " from.");
    // A missing archive is only warned about. The fetch below still runs with the same name, and a
    // fetch that finds nothing leaves the output empty for the caller to judge.
    if (!_assetBundleService->DoesAssetBundleExist(bundleName))
        Engine::Log::Warning("[CindervaleMain][LoadEntities] Couldn't find " + bundleName + " " + kind +
                             " bundle, loading default");
    auto found = co_await _assetBundleService->GetAllAssetsAsync<Ticwork::EntitiesDatabase>(bundleName);
    into = found ? std::move(*found) : std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>>{};
}

// Loads into locals and assigns the members at the end, so a failed fetch or an empty global
// archive leaves the databases held before in place.
Engine::Task<void> CindervaleMain::LoadEntities(std::string contentId) {
    std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>> global;
    std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>> content;
    co_await FetchDatabases(std::string(kGlobalBundle), "global", global);
    co_await FetchDatabases(contentId, "content", content);
    // Only the global archive must hold a database. An empty content list is accepted and stored
    // as it is.
    if (global.empty())
        throw std::out_of_range("[CindervaleMain][LoadEntities] The archive \"" + std::string(kGlobalBundle) +
                                "\" holds no entities database.");
    // One global database is used: with three in the archive, the first is kept and the other two
    // are dropped.
    _globalEntitiesDatabase = global.front();
    _entitiesDatabases = std::move(content);
}

// The framework's load runs first; the event settings are then loaded through the loader found in
// the dependency container.
Engine::Task<void> CindervaleMain::LoadData() {
    BeginBench(kLoadDataBench);
    co_await Main::LoadData();
    // A launcher's event run plays the event's content as the first world, with its settings.
    if (Brasswick::Core::GameplayService::SimulationMode() && !EventSettingsId.empty()) {
        std::shared_ptr<Ticwork::IDependencyContainer> container = dependencyContainer();
        std::shared_ptr<Ticwork::ILoaderService> loader = ::Ticwork::ResolveOrNull<Ticwork::ILoaderService>(container);
        if (!loader)
            throw std::logic_error("[CindervaleMain][LoadData] No loader service to load the event settings " +
                                   EventSettingsId);
        auto load = loader->LoadEntity<Ticwork::IEventSettings, Ticwork::IEventSettingsData>(EventSettingsId);
        // Settings of another type become null here. LoadContent then skips their initialisation,
        // and CurrentLevelData falls back to the content id.
        _eventSettings = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleEventSettings>(co_await load);
    }
    EndBench(kLoadDataBench);
}

Engine::Task<void> CindervaleMain::InitializeUI() {
    BeginBench(kInitializeUIBench);
    co_await CanvasMain::InitializeUI();
    // Registered once the UI has been initialised, so a day event cannot reach its handlers
    // through this registration before the canvas is there.
    RegisterDayListeners();
    EndBench(kInitializeUIBench);
}

Engine::Task<void> CindervaleMain::SetupContent() {
    BeginBench(kSetupContentBench);
    if (TicworkService* bridge = _ticworkService.Get()) {
        // The bridge is given this content's container before it is asked for the saved data
        // manager just below.
        bridge->InitializeContent(dependencyContainer());
        // Every content-specific record of this content is keyed by the prefix from here on.
        auto savedData = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleSavedDataManager>(
            bridge->ResolveFromTicwork<Ticwork::ISavedDataManager>());
        // An event adds its static data id to the prefix, while a plain content passes an empty
        // second part. Event settings therefore have to be loaded by LoadData before this step.
        if (savedData)
            savedData->SetSaveKeyPrefix(_contentId, _eventSettings ? _eventSettings->staticDataId() : std::string());
    }
    // Runs after the prefix is set, so records the framework touches during its setup already go
    // under this content's keys.
    co_await Main::SetupContent();
    EndBench(kSetupContentBench);
}

Engine::Task<void> CindervaleMain::LoadContent() {
    BeginBench(kLoadContentBench);
    // The claim handler of the content before goes before the new content's goals exist.
    if (_goalService)
        _goalService->Shutdown();
    // Everything below depends on this call: the cast of _content, the currencies and the services
    // all work on the content it has loaded.
    co_await Main::LoadContent();
    // Repeats the condition of LoadData and adds the settings themselves, which are null when the
    // load gave another type.
    if (Brasswick::Core::GameplayService::SimulationMode() && !EventSettingsId.empty() && _eventSettings) {
        auto initialize = _eventSettings->Initialize(nullptr);
        co_await initialize;
    }
    // The content is playing again, so the reminders that ClearContent stored under the same
    // static data id are dropped.
    if (std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
        content && _notificationService)
        _notificationService->DropContentNotifications(content->staticDataId());
    if (TicworkService* bridge = _ticworkService.Get())
        bridge->InitializeCurrencies();
    std::vector<std::string> currencyAssets{std::string(kCurrencyAssetsBundle)};
    // Awaited before the services start, so the currency assets are already loaded when a service
    // asks for them.
    co_await _assetBundleService->LoadBundles(std::move(currencyAssets));

    // The content's services start one after the other and are awaited together. The store,
    // image, audio and platform services have no field of their own here: the kernel container
    // hands them out.
    using Brasswick::Core::DiContainer;
    std::shared_ptr<Ticwork::IDependencyContainer> container = dependencyContainer();
    // Each service that is present adds one task and an absent one adds nothing, so the length of
    // the list varies with the container.
    std::vector<Engine::Task<void>> initialisations;
    // The content's cut-scene triggers, which the stage's gameplay then tracks.
    if (NISService* nis = _nisService.Get())
        initialisations.push_back(nis->InitializeTicwork(container));
    if (auto store = DiContainer::Resolve<Brasswick::Services::CindervaleStoreService>(false))
        initialisations.push_back(store->InitializeTicwork(container));
    if (Ticwork::Cindervale::CindervalePromoService* promos = _promoService.Get())
        initialisations.push_back(promos->InitializeContent(container));
    // The merchant's trades and their rates.
    if (_tradeService)
        initialisations.push_back(_tradeService->InitializeContent(container));
    // Kept in a variable because the image map further down is reached through the same service.
    std::shared_ptr<CindervaleImageService> images = DiContainer::Resolve<CindervaleImageService>(false);
    if (images)
        initialisations.push_back(images->InitializeContent(_content));
    if (_achievementService)
        initialisations.push_back(_achievementService->InitializeTicwork(container));
    if (_backendClientService)
        initialisations.push_back(_backendClientService->InitializeTicwork(container));
    if (_analyticsService)
        initialisations.push_back(_analyticsService->InitializeTicwork(container));
    // This call is not put in the list, so WhenAll does not wait for it. The image service's
    // InitializeContent has been called by now but not yet awaited.
    if (images && images->ActiveObjectImageMap)
        images->ActiveObjectImageMap->InitializeTicwork(container);
    if (_goalService)
        initialisations.push_back(_goalService->InitializeTicwork(container));
    if (auto vantora = DiContainer::Resolve<Brasswick::Core::VantoraService>(false))
        initialisations.push_back(vantora->InitializeTicwork(container));
    if (_discStorageService)
        initialisations.push_back(_discStorageService->InitializeTicwork(container));
    if (auto audio = DiContainer::Resolve<Brasswick::Core::AudioService>(false))
        initialisations.push_back(audio->InitializeTicwork(container));
    if (_notificationService)
        initialisations.push_back(_notificationService->InitializeTicwork(container));
    if (auto liveEvents = DiContainer::Resolve<CindervaleLiveEventService>(false))
        initialisations.push_back(liveEvents->InitializeContent(_content, container));
    // The content counts as loaded once all collected tasks have finished. A new service that must
    // be ready before the stage loads belongs in the list above this line.
    co_await Engine::WhenAll(std::move(initialisations));
    EndBench(kLoadContentBench);
}

namespace {
// Set while a stage load carries out a pending day advance: the advance's own handler then
// loads nothing (one main object loads a stage at a time, on the main thread).
bool advancingInLoad = false;
} // namespace

// Carries out a day advance that was left pending, then loads whichever stage is current after it.
// With no user record the advance is skipped and the stage loads as usual.
Engine::Task<void> CindervaleMain::LoadStage() {
    std::shared_ptr<Cindervale::DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr;
    if (user && user->AdvanceDayPending) {
        // The ascension's rewards were granted but the day never ended: the
        // day is advanced first. A gem bonus the day end never paid is paid first.
        if (GachaService* gacha = _gachaService.Get())
            gacha->PayPendingCurrencyBonus();
        // Cleared and saved before the advance, so the next stage load does not move the day on a
        // second time.
        user->AdvanceDayPending = false;
        _userService->SaveUser();
        // The advance moves the content on to the next stage, which is loaded here as the
        // current stage would be; its gameplay is shown once, by whoever loads the stage's
        // gameplay after the start (the boot, the restart), not by the advance's own handler.
        if (TicworkService* bridge = _ticworkService.Get()) {
            // Covers just the handlers that run inside AdvanceStage. The path is LoadStage,
            // AdvanceStage, OnAdvanceStage, which returns without loading, and then the single
            // Main::LoadStage below.
            advancingInLoad = true;
            bridge->AdvanceStage();
            advancingInLoad = false;
        }
    }
    BeginBench(kLoadStageBench);
    co_await Main::LoadStage();
    EndBench(kLoadStageBench);
}

// Passes the event on only when automatic loading is on and no stage load is already carrying out
// the advance. Without the second test the new stage would be loaded by this handler and again by
// LoadStage.
void CindervaleMain::OnAdvanceStage(Ticwork::AdvanceStagePlayerEvent& advanceStagePlayerEvent) {
    if (_autoLoadStage && !advancingInLoad)
        Main::OnAdvanceStage(advanceStagePlayerEvent);
}

void CindervaleMain::OnStageLoadComplete() {
    Main::OnStageLoadComplete();
    // Dropped at once: a failure is reported as an unobserved task failure.
    LoadStageGameplayAsync();
}

// Exists so that OnStageLoadComplete, which is no coroutine, can start the gameplay load without
// waiting for it.
Engine::Task<void> CindervaleMain::LoadStageGameplayAsync() { co_await LoadStageGameplay(false); }

// Needs _content to be still set, because the reminders are read from it. Cleanup therefore calls
// this before it resets the pointer.
void CindervaleMain::ClearContent() {
    // The reminders of the content that goes are kept for the focus losses while another plays.
    if (std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent();
        content && _notificationService) {
        std::vector<Cindervale::GameNotification> reminders;
        // Either reminder may be absent. With a trunk timer running and no ad boost the list holds
        // one entry; with neither, the empty list is still handed over below.
        for (std::optional<Cindervale::GameNotification> reminder :
             {content->GetTimerTrunkNotification(), content->GetAdBoostFinishNotification()})
            if (reminder) reminders.push_back(std::move(*reminder));
        // The current time goes along as a Unix time, so the stored reminders can be related to
        // the moment the content was left.
        _notificationService->StoreContentNotifications(
            content->staticDataId(), reminders,
            Brasswick::Core::DateTimeUtility::ConvertToUnixTime(Brasswick::Core::DateTimeUtility::GetUtcTime()));
    }
    // Comes after the reminders are collected, since they are read from a content that has not
    // been cleared yet.
    Main::ClearContent();
    // The game's services let go of the content in a fixed order; the gameplay service ends
    // the choreography, so no nest of the old day stays live on the cleared generators.
    if (_databaseService)
        _databaseService->ClearContent();
    if (Brasswick::UI::CindervaleUIService* ui = _uiService.Get())
        ui->ClearContent();
    if (NISService* nis = _nisService.Get())
        nis->ClearContent();
    if (CindervaleGameplayService* gameplay = _gameplayService.Get())
        gameplay->ClearContent();
    if (auto liveEvents = Brasswick::Core::DiContainer::Resolve<CindervaleLiveEventService>(false))
        liveEvents->ClearContent();
    if (Ticwork::Cindervale::CindervalePromoService* promos = _promoService.Get())
        promos->ClearContent();
    if (_goalService)
        _goalService->ClearContent();
    if (_slotService)
        _slotService->ClearContent();
    // The bridge goes after the UI, gameplay and goal services, so it still holds the content
    // while they let go of theirs.
    if (TicworkService* bridge = _ticworkService.Get())
        bridge->ClearContent();
    if (_vantoraService)
        _vantoraService->ClearContent();
    if (_discStorageService)
        _discStorageService->ClearContent();
}

// The UI is cleaned before the content it shows, and the pointer is reset last. With no content
// only the database references are released, so a second call does no harm.
void CindervaleMain::Cleanup() {
    if (_content) {
        CleanupUI();
        ClearContent();
    }
    _content.reset();
    _globalEntitiesDatabase.reset();
    _entitiesDatabases.clear();
}

void CindervaleMain::Terminate() {
    // After a start-up that never finished, only the framework's own termination runs here;
    // OnDestroy takes care of the listeners in that case.
    if (_initialized) {
        UnregisterEventListeners();
        UnregisterDayListeners();
        // The goal service is shut down before the content, so its claim handler is gone when the
        // content's own shutdown runs.
        if (_goalService)
            _goalService->Shutdown();
        if (std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent())
            content->Shutdown();
    }
    Main::Terminate();
}

void CindervaleMain::OnApplicationQuit() {
    // The ids are static and would otherwise survive into another run in the same process, which
    // would then start with the old override.
    ContentId.clear();
    EventSettingsId.clear();
    CanvasMain::OnApplicationQuit();
}

void CindervaleMain::OnDestroy() {
    // Also unhooks the listeners of a start-up that failed half-way.
    UnregisterEventListeners();
    UnregisterDayListeners();
    Main::OnDestroy();
}

// ---- level parameters of the day's phases ----

namespace {
using Category = CategoryEnums::eModifierCategory;
using AttractionType = AttractionData::eAttractionType;
} // namespace

// Built once, on the first call, and returned by reference, so callers can keep the reference. A
// card counts for the ascension attraction when one of its untargeted modifiers has a category
// from this list.
const std::vector<Category>& CindervaleMain::AscensionCategories() {
    static const std::vector<Category> categories{
        Category::shrd_category_ascension_power_additive,
        Category::shrd_category_ascension_power_multiplicative,
        Category::shrd_category_ascension_hard_currency_bonus_multiplicative,
        Category::shrd_category_ascension_hard_currency_bonus_additive,
    };
    return categories;
}

// The same kind of list for the royal attraction: additive and multiplicative forms of payout,
// speed and unit cost.
const std::vector<Category>& CindervaleMain::RoyalCategories() {
    static const std::vector<Category> categories{
        Category::shrd_category_generator_payout_additive,   Category::shrd_category_generator_payout_multiplicative,
        Category::shrd_category_generator_speed_additive,    Category::shrd_category_generator_speed_multiplicative,
        Category::shrd_category_generator_unit_cost_additive, Category::shrd_category_generator_unit_cost_multiplicative,
    };
    return categories;
}

// Null for an empty id, an absent database service or level table, and a found object of another
// type. SetGameplayInitParams turns that null into the logged error.
std::shared_ptr<CindervaleLevelData> CindervaleMain::LevelDataById(const std::string& id) const {
    if (!_databaseService || !_databaseService->Levels || id.empty())
        return nullptr;
    return std::dynamic_pointer_cast<CindervaleLevelData>(_databaseService->Levels->FetchObject(id));
}

std::shared_ptr<CindervaleLevelData> CindervaleMain::CurrentCindervaleLevelData() const {
    return LevelDataById(CurrentLevelData());
}

// Null when there is no gameplay service, no active record, or a record that is not a stage
// record.
std::shared_ptr<StageInstanceParams> CindervaleMain::ActiveStageParams() const {
    Brasswick::Core::GameplayService* gameplay = _gameplayService.Get();
    return gameplay ? std::dynamic_pointer_cast<StageInstanceParams>(gameplay->ActiveInitParams) : nullptr;
}

// Puts the level into the gameplay service's active record and returns that same record, so what a
// builder writes afterwards is seen by the service without another hand-over. Null means nothing
// was changed, and the builders then return false.
std::shared_ptr<StageInstanceParams> CindervaleMain::SetGameplayInitParams(std::shared_ptr<CindervaleLevelData> levelData) {
    if (!levelData) {
        const std::string contentId = _content ? _content->staticDataId() : _contentId;
        Engine::Log::Error("[CindervaleMain][SetGameplayInitParams] Unable to load level data for content id " +
                           contentId);
        return nullptr;
    }
    Brasswick::Core::GameplayService* gameplay = _gameplayService.Get();
    if (!gameplay) {
        Engine::Log::Error("[CindervaleMain][SetGameplayInitParams] No gameplay service to hand the level " +
                           levelData->Name + " to.");
        return nullptr;
    }
    // Asks for the more specific ascension record: a plain stage record does not pass the cast and
    // is replaced below, while a matching one is reused with its contents.
    std::shared_ptr<StageInstanceParams> params =
        std::dynamic_pointer_cast<AscensionInstanceParams>(gameplay->ActiveInitParams);
    if (!params) {
        // The levels read the game's record, which also carries the ascension's
        // rewards from level to level: the shared settings move over.
        params = std::make_shared<AscensionInstanceParams>();
        // These four settings are all that moves over. The attraction list, the active stage and
        // the regular count start afresh in the new record.
        if (const std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams>& old = gameplay->ActiveInitParams) {
            params->PreviousSceneName = old->PreviousSceneName;
            params->RoundLength = old->RoundLength;
            params->RunsWithoutInterstitial = old->RunsWithoutInterstitial;
            params->loadFromAssetBundle = old->loadFromAssetBundle;
        }
        gameplay->ActiveInitParams = params;
    }
    params->LevelData = std::move(levelData);
    return params;
}

// Builds the record for the current stage, one entry per generator followed by the ascension and
// the royal one. With 4 generators they take the indices 0 to 3, 4 and 5.
bool CindervaleMain::BuildStageLevelData() {
    std::shared_ptr<StageInstanceParams> params = SetGameplayInitParams(CurrentCindervaleLevelData());
    if (!params)
        return false;
    // Without a content the stage is null and the generator list empty. The two irregular
    // attractions are still added, and the method returns true.
    params->ActiveStage = _content ? _content->currentStage() : nullptr;
    params->CommanderInstanceParams.clear();
    const std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>> generators =
        params->ActiveStage ? params->ActiveStage->generatorEntities()
                            : std::vector<std::shared_ptr<Ticwork::IGeneratorEntity>>{};
    // Has to be set before the loop, because AddAttractionInitData reads it from the record to
    // choose each attraction's side.
    params->RegularAttractionCount = static_cast<int32_t>(generators.size());
    for (size_t i = 0; i < generators.size(); ++i)
        AddAttractionInitData(generators[i], params, static_cast<int32_t>(i), AttractionType::Regular, true, false,
                              nullptr);
    AddIrregularAttractions(nullptr, params, static_cast<int32_t>(params->CommanderInstanceParams.size()), true, false,
                            nullptr);
    return true;
}

// Takes its attractions from the database instead of a stage's generators and ignores whether
// cards are obtained, so the result does not depend on the player's progress.
bool CindervaleMain::BuildIntroLevelData() {
    std::shared_ptr<StageInstanceParams> params = SetGameplayInitParams(CurrentCindervaleLevelData());
    if (!params)
        return false;
    params->CommanderInstanceParams.clear();
    std::vector<std::shared_ptr<AttractionData>> attractions;
    if (_databaseService && _databaseService->Attractions)
        for (const std::shared_ptr<AttractionData>& attraction : _databaseService->Attractions->GetAllObjects())
            if (attraction && attraction->IsMainGameAttraction)
                attractions.push_back(attraction);
    params->RegularAttractionCount = static_cast<int32_t>(attractions.size());
    const Brasswick::Core::GameplayService* gameplay = _gameplayService.Get();
    std::shared_ptr<const Brasswick::Core::GameplayConfig> config = gameplay ? gameplay->Config() : nullptr;
    // Without a config the default member value of GameplayConfig serves as the limit.
    const int32_t limit = config ? config->MaxNumAttractionsForIntro
                                 : Brasswick::Core::GameplayConfig().MaxNumAttractionsForIntro;
    // The first one always comes, whatever the limit.
    for (int32_t i = 0; i < static_cast<int32_t>(attractions.size());) {
        // With 5 attractions and a limit of 3, the indices 0, 1 and 2 are added and the loop stops
        // when i reaches 3. With a limit of 0, index 0 is added and the loop stops at 1.
        AddAttractionInitData(nullptr, params, i, AttractionType::Regular, true, true,
                              attractions[static_cast<size_t>(i)]);
        if (++i >= limit)
            break;
    }
    AddAttractionInitData(nullptr, params, static_cast<int32_t>(params->CommanderInstanceParams.size()),
                          AttractionType::Ascension, true, true, nullptr);
    return true;
}

// Shared by the ascension and gacha levels, which differ only in the level id. An id without level
// data gives false and leaves the active record as it was.
bool CindervaleMain::BuildSpecialLevelData(const char* levelId) {
    if (!SetGameplayInitParams(LevelDataById(levelId)))
        return false;
    // Finds its record again through ActiveStageParams, so it must follow the successful
    // SetGameplayInitParams above.
    BuildAscensionAttractionInitData(_content ? _content->currentStage() : nullptr);
    return true;
}

bool CindervaleMain::BuildAscensionLevelData() { return BuildSpecialLevelData(kAscensionLevelId); }

bool CindervaleMain::BuildGachaLevelData() { return BuildSpecialLevelData(kGachaLevelId); }

void CindervaleMain::BuildAscensionAttractionInitData(std::shared_ptr<Ticwork::IStage> stage) {
    std::shared_ptr<StageInstanceParams> params = ActiveStageParams();
    if (!params)
        return;
    params->CommanderInstanceParams.clear();
    params->ActiveStage = std::move(stage);
    // Both flags are false here, so only cards that are obtained and have a level other than 0
    // bring a unit.
    AddAttractionInitData(nullptr, params, 0, AttractionType::Ascension, false, false, nullptr);
}

// The generator, index, level-zero flag and attraction data are ignored. Each index is taken from
// the list's current size, so the second call counts the entry the first one added.
void CindervaleMain::AddIrregularAttractions(std::shared_ptr<Ticwork::IGeneratorEntity>,
                                             const std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams>& initParams,
                                             int32_t, bool, bool ignoreObtained, std::shared_ptr<AttractionData>) {
    if (!initParams)
        return;
    AddAttractionInitData(nullptr, initParams, static_cast<int32_t>(initParams->CommanderInstanceParams.size()),
                          AttractionType::Ascension, true, ignoreObtained, nullptr);
    AddAttractionInitData(nullptr, initParams, static_cast<int32_t>(initParams->CommanderInstanceParams.size()),
                          AttractionType::Royal, true, ignoreObtained, nullptr);
}

// Appends one entry to the record's list. An entry is added even if no unit is found for it, so
// list positions keep matching the indices the builders pass.
void CindervaleMain::AddAttractionInitData(std::shared_ptr<Ticwork::IGeneratorEntity> generator,
                                           const std::shared_ptr<Brasswick::Core::Objects::GameplayInstanceParams>& initParams,
                                           int32_t index, AttractionData::eAttractionType attractionType,
                                           bool addLevelZeroDragons, bool ignoreObtained,
                                           std::shared_ptr<AttractionData> attractionData) {
    if (!initParams)
        return;
    auto attraction = std::make_shared<AttractionInstanceParams>();
    attraction->CommanderIndex = index;
    attraction->ControlType = Brasswick::Core::Objects::eControlType::CPU;
    // A record that is not a stage record has no regular count; 0 is used, and the side then
    // depends on the index alone.
    const auto* stageParams = dynamic_cast<const StageInstanceParams*>(initParams.get());
    const int32_t regularCount = stageParams ? stageParams->RegularAttractionCount : 0;
    // Left when index and count differ in parity, so sides alternate and the last regular one is
    // always left. With 5 regular attractions index 4 is left (4 ^ 5 = 1) and index 5 is right (5
    // ^ 5 = 0); with 4, index 0 is right and index 3 is left.
    attraction->IsLeft = ((index ^ regularCount) & 1) != 0;
    // Must come before the next line, which moves the generator away and leaves the parameter
    // null.
    attraction->GeneratorData = generator ? generator->generatorData() : nullptr;
    attraction->Generator = std::move(generator);
    attraction->AttractionType = attractionType;
    // Judged by what the caller passed. The Regular case below may fill attractionData from the
    // database, so testing it later would give another answer.
    attraction->SpawnUI = attractionData == nullptr;
    if (auto level = std::dynamic_pointer_cast<CindervaleLevelData>(initParams->LevelData)) {
        attraction->BackgroundTemplateLeft = level->AttractionBackgroundLeft;
        attraction->BackgroundTemplateRight = level->AttractionBackgroundRight;
    }

    std::shared_ptr<Ticwork::IStaticDataManager> staticData = FromFramework<Ticwork::IStaticDataManager>();
    std::shared_ptr<Ticwork::ICurrencyManager> currencies = FromFramework<Ticwork::ICurrencyManager>();
    switch (attractionType) {
    case AttractionType::Regular: {
        std::string currencyId;
        // Attraction data given by the caller decides the card. Otherwise the generator's first
        // associated card is used, and its id finds the attraction in the database. With neither,
        // the id stays empty and no currency is looked up.
        if (attractionData) {
            currencyId = attractionData->CurrencyId();
        } else if (attraction->GeneratorData) {
            const std::vector<std::string>& cards = attraction->GeneratorData->associatedUpgradeableCurrencyIds();
            currencyId = cards.empty() ? std::string() : cards.front();
            if (_databaseService && _databaseService->Attractions)
                attractionData = _databaseService->Attractions->FetchObject(attraction->GeneratorData->id());
        }
        // The parameter is moved from here on. BuildDragonInitData reads the attraction's own
        // field, so this has to happen before that call.
        attraction->AttractionData = std::move(attractionData);
        attraction->UpgradeableCurrency = currencies && !currencyId.empty()
                                              ? currencies->GetCurrency<Ticwork::IUpgradeableCurrency>(currencyId)
                                              : nullptr;
        BuildDragonInitData(staticData, currencies, attraction);
        break;
    }
    case AttractionType::Ascension:
        // The ascension and royal cases have no generator or attraction data to go by; their units
        // are picked by the modifier categories of the cards.
        BuildCustomAttractionInitData(attraction, AscensionCategories(), addLevelZeroDragons, ignoreObtained);
        break;
    case AttractionType::Royal:
        BuildCustomAttractionInitData(attraction, RoyalCategories(), addLevelZeroDragons, ignoreObtained);
        break;
    default:
        break;
    }
    initParams->CommanderInstanceParams.push_back(std::move(attraction));
}

void CindervaleMain::BuildDragonInitData(const std::shared_ptr<Ticwork::IStaticDataManager>& staticDataManager,
                                         const std::shared_ptr<Ticwork::ICurrencyManager>& currencyManager,
                                         const std::shared_ptr<AttractionInstanceParams>& attraction) {
    if (!attraction)
        return;
    // Cleared before the data test, so an attraction without data ends up with no units rather
    // than with old ones.
    attraction->UnitSpawnParams.clear();
    if (!attraction->AttractionData)
        return;
    for (const std::string& dragonId : attraction->AttractionData->AssociatedDragons) {
        std::shared_ptr<DragonData> dragon = _databaseService ? _databaseService->DragonDataFromId(dragonId) : nullptr;
        // An unknown id costs only its own unit: with three associated ids and one of them
        // unknown, an error is logged and two units are added.
        if (!dragon) {
            Engine::Log::Error("[CindervaleMain][BuildDragonInitData] Failed to find DragonData for " + dragonId);
            continue;
        }
        auto unit = std::make_shared<DragonInstanceParams>();
        unit->UnitData = dragon;
        // The character data and the currency may each be null while the unit is still added, so
        // readers of the unit have to test both.
        unit->CharacterData = staticDataManager ? staticDataManager->GetData<Ticwork::ICharacterData>(dragonId) : nullptr;
        unit->UpgradeableCurrency = currencyManager && !dragon->CurrencyId().empty()
                                        ? currencyManager->GetCurrency<Ticwork::IUpgradeableCurrency>(dragon->CurrencyId())
                                        : nullptr;
        attraction->UnitSpawnParams.push_back(std::move(unit));
    }
}

// Fills the attraction with one unit per card that has an untargeted modifier in one of the given
// categories and that belongs to a character.
void CindervaleMain::BuildCustomAttractionInitData(const std::shared_ptr<AttractionInstanceParams>& attraction,
                                                   const std::vector<CategoryEnums::eModifierCategory>& modifierCategories,
                                                   bool addLevelZeroDragons, bool ignoreObtained) {
    if (!attraction)
        return;
    attraction->UnitSpawnParams.clear();
    std::shared_ptr<Ticwork::ICurrencyManager> currencies = FromFramework<Ticwork::ICurrencyManager>();
    std::shared_ptr<Ticwork::IStaticDataManager> staticData = FromFramework<Ticwork::IStaticDataManager>();
    // The list is already cleared at this point, so without a currency manager the attraction
    // simply has no units.
    if (!currencies)
        return;
    const std::vector<std::shared_ptr<Ticwork::ICharacterData>> characters =
        staticData ? staticData->GetAllData<Ticwork::ICharacterData>()
                   : std::vector<std::shared_ptr<Ticwork::ICharacterData>>{};
    for (const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency :
         currencies->GetAllCurrencies<Ticwork::IUpgradeableCurrency>()) {
        // ignoreObtained lets every card through. Otherwise the card must be obtained, and one at
        // level 0 also needs addLevelZeroDragons: obtained at level 0 passes with the flag set and
        // fails without it, while obtained at level 2 passes either way.
        const bool considered =
            ignoreObtained || (currency->obtained() && (addLevelZeroDragons || currency->level() != 0));
        std::shared_ptr<Ticwork::IModifierDataCollection> modifiers = currency->modifierDataCollection();
        if (!considered || !modifiers)
            continue;
        for (const std::shared_ptr<Ticwork::IModifierData>& modifier : modifiers->modifierDatas()) {
            // A modifier with a modifiable id is aimed at one particular target and does not
            // count; only those with an empty id are looked at further.
            if (!modifier || !modifier->modifiableId().empty())
                continue;
            std::optional<Category> category = CategoryEnums::TryParseModifier(modifier->modifierCategoryId());
            // An unreadable category or one outside the list moves on to the card's next modifier;
            // it does not rule out the card.
            if (!category ||
                std::find(modifierCategories.begin(), modifierCategories.end(), *category) == modifierCategories.end())
                continue;
            // Every counting modifier of the card would get the same answer: one ask is enough.
            if (std::shared_ptr<DragonInstanceParams> dragon = GetDragonFromCurrency(currency, characters))
                attraction->UnitSpawnParams.push_back(std::move(dragon));
            // Leaves the modifier loop only. A card with a targeted modifier followed by two
            // counting ones is added once, at the first counting one, and the next card follows.
            break;
        }
    }
}

// Searches the characters in order for one that lists the card. The first match wins, so a card
// shared by two characters gives the earlier one; null means no character has it, and the caller
// adds nothing.
std::shared_ptr<DragonInstanceParams> CindervaleMain::GetDragonFromCurrency(
    const std::shared_ptr<Ticwork::IUpgradeableCurrency>& currency,
    const std::vector<std::shared_ptr<Ticwork::ICharacterData>>& characters) const {
    if (!currency)
        return nullptr;
    // The static data id is what the characters' card lists are compared with.
    const std::string currencyId = currency->staticDataId();
    for (const std::shared_ptr<Ticwork::ICharacterData>& character : characters) {
        if (!character)
            continue;
        const std::vector<std::string>& cards = character->associatedUpgradeableCurrencyIds();
        if (std::find(cards.begin(), cards.end(), currencyId) == cards.end())
            continue;
        auto unit = std::make_shared<DragonInstanceParams>();
        // Null without a database service; the unit is returned all the same, with its character
        // and currency set.
        unit->UnitData = _databaseService ? _databaseService->DragonDataFromId(character->id()) : nullptr;
        unit->CharacterData = character;
        unit->UpgradeableCurrency = currency;
        return unit;
    }
    return nullptr;
}

// Created from the bridge's template.
ENGINE_COMPONENT(CindervaleMain);

} // namespace Cindervale

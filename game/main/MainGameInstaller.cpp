#include "game/main/MainGameInstaller.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "assets/AssetBundleService.h"
#include "assets/BackendContentCatalogue.h"
#include "assets/CindervaleAudioService.h"
#include "assets/CindervaleImageService.h"
#include "assets/ImageService.h"
#include "assets/RigsService.h"
#include "game/backend/CindervaleBackendClientService.h"
#include "backend/CindervaleBackendCloudCodeService.h"
#include "backend/HalvixClientApiFactory.h"
#include "backend/HalvixClientApiSimulator.h"
#include "backend/PlayerInfo.h"
#include "backend/TitleInfo.h"
#include "collection/DragonSlotService.h"
#include "cutscenes/NISService.h"
#include "device/AchievementService.h"
#include "device/AdService.h"
#include "device/AnalyticsService.h"
#include "device/CrashLogService.h"
#include "device/GameNotificationService.h"
#include "device/RateAppService.h"
#include "device/VantoraService.h"
#include "ui/core/UIPlayableDirector.h"
#include "engine/core/Awaiters.h"
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/platform/Application.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/StartUpMemory.h"
#include "events/CindervaleLiveEventService.h"
#include "events/SimulatedEventRewards.h"
#include "events/leaderboard/LeaderBoardApi.h"
#include "events/leaderboard/LeaderBoardService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "gameplay/RenderingService.h"
#include "device/BWDebug.h"
#include "kernel/Benchmarker.h"
#include "kernel/BuildInfo.h"
#include "kernel/CameraService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameStateService.h"
#include "kernel/GameplayConfigBase.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/NetworkService.h"
#include "kernel/ObjectPoolService.h"
#include "kernel/PlatformServices.h"
#include "kernel/RandomService.h"
#include "kernel/ResourceService.h"
#include "kernel/SystemService.h"
#include "localization/ScriptLocalization.h"
#include "stage/AscensionService.h"
#include "stage/GachaService.h"
#include "store/promotions/CindervalePromoService.h"
#include "game/content/CindervaleTradeService.h"
#include "stage/HudGoalService.h"
#include "store/CindervaleStoreService.h"
#include "store/StoreApi.h"
#include "ui/core/NavigationService.h"
#include "ui/hud/GameShellOverlays.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

namespace Brasswick::Core {

namespace {

constexpr const char* kRestartApp = "RestartApp";

std::string Term(const char* key) { return Localization::ScriptLocalization::Get(key); }

// Once the game is playable, the pages only its start needed go back to the system.
void ReleaseStartUpMemory() {
    const Engine::ReleasedStartUpMemory released = Engine::ReleaseStartUpMemory();
    if (released.residentBefore == 0) return;
    char line[128];
    std::snprintf(line, sizeof line, "[MainGameInstaller] Start-up pages released: resident %.1f MiB, now %.1f MiB",
                  static_cast<double>(released.residentBefore) / (1024 * 1024),
                  static_cast<double>(released.residentAfter) / (1024 * 1024));
    Engine::Log::Info(line);
}

// Plain functions, not coroutines: g++ 12 mishandles lambdas captured inside co_await
// expressions of coroutines.
Engine::Task<void> WaitForFirstProfile(std::shared_ptr<VantoraService> service) {
    return Engine::WaitUntil([service] { return service->currentProfile().has_value() || service->restarting(); });
}

Engine::Task<void> WaitForActivation(UI::ViewBase& view) {
    Engine::TaskCompletionSource<void> activated;
    view.OnActivationComplete.AddListener([activated](UI::ViewBase&) { activated.TrySetResult(); });
    return activated.Task();
}

Engine::Task<void> WaitForSceneLoad(std::shared_ptr<Engine::AsyncOperation> operation) {
    // Checked once a frame: the load completes in a later frame's continuation phase.
    return Engine::WaitUntil([operation] { return operation->isDone(); });
}

// The opening timeline of a view is still running.
bool StillOpening(const UI::ViewBase& view) {
    const UI::UIPlayableDirector* opening = view.activateDirector.Get();
    return opening != nullptr && opening->Director && opening->Director->IsPlaying();
}

} // namespace

// ---- ComponentInstaller -------------------------------------------------------

void ComponentInstaller::DestroyStrayCanvas() {
    if (UI::UICanvas* stray = Engine::GameObject::FindObjectOfType<UI::UICanvas>(true))
        Engine::Object::DestroyImmediate(stray->gameObject());
}

void ComponentInstaller::Awake() {
    BaseBehaviour::Awake();
    Engine::Object::DontDestroyOnLoad(gameObject());
    Container = gameObject()->AddComponent<DiContainer>();
    ShowSplashScreen();
}

void ComponentInstaller::InstallBindings() { throw std::logic_error("ComponentInstaller::InstallBindings is not implemented"); }

Engine::Task<void> ComponentInstaller::Run(std::string) {
    throw std::logic_error("ComponentInstaller::Run is not implemented");
}

Engine::Task<void> ComponentInstaller::Restart(GamePlayFlow::RestartInfo) {
    throw std::logic_error("ComponentInstaller::Restart is not implemented");
}

void ComponentInstaller::OnRestartApp(GamePlayFlow::RestartInfo restartInfo) { _restarting = Restart(restartInfo); }

namespace {

void LogFailure(const std::exception_ptr& failure, const char* otherwise) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
    } catch (...) {
        Engine::Log::Error(otherwise);
    }
}

} // namespace

void ComponentInstaller::BindingFailed(std::exception_ptr failure) {
    LogFailure(failure, "[ComponentInstaller] The bind list failed");
}

void ComponentInstaller::InitializationFailed(std::exception_ptr failure) {
    LogFailure(failure, "[ComponentInstaller] The container's initialisation failed");
}

void ComponentInstaller::OnFirstFrame() {
    BaseBehaviour::OnFirstFrame();
    _startup = StartUp();
}

Engine::Task<void> ComponentInstaller::StartUp() {
    Benchmarker::SetEnabled(DevelopmentBuild::IsEnabled());
    Benchmarker::Begin("Installer");
    if (std::exception_ptr failure = BindAndInject()) {
        BindingFailed(failure);
        Benchmarker::End("Installer");
        Benchmarker::PrintAndClear();
        co_return;
    }
    Benchmarker::BeginTree("Installer_InitializeDependencies", "Installer");
    // Every initialisation completes at once: ticking starts with the next frame.
    Engine::Task<void> initialized = Container->Initialize();
    Benchmarker::EndTree("Installer_InitializeDependencies");
    if (initialized.IsFaulted()) {
        // Booting on a half-initialised container would fail later, somewhere less clear.
        InitializationFailed(initialized.Exception());
        Benchmarker::End("Installer");
        Benchmarker::PrintAndClear();
        co_return;
    }
    Benchmarker::BeginTree("Installer_Run", "Installer");
    co_await Run("Installer_Run");
    Benchmarker::EndTree("Installer_Run");
    Benchmarker::End("Installer");
    Benchmarker::PrintAndClear();
}

std::exception_ptr ComponentInstaller::BindAndInject() {
    const char* section = "Installer_Bind";
    try {
        Benchmarker::BeginTree(section, "Installer");
        InstallBindings();
        Benchmarker::EndTree(section);
        section = "Installer_ResolveDependencies";
        Benchmarker::BeginTree(section, "Installer");
        Container->ResolveDependencies(LogDependencyErrors);
        Benchmarker::EndTree(section);
    } catch (...) {
        Benchmarker::EndTree(section);
        return std::current_exception();
    }
    return nullptr;
}

void ComponentInstaller::OnTeardown() {
    BaseBehaviour::OnTeardown();
    Messenger::RemoveListener<GamePlayFlow::RestartInfo>(kRestartApp,
                                                         Engine::MakeDelegate(this, &ComponentInstaller::OnRestartApp));
}

// ---- MainGameInstaller: the bind list -----------------------------------------

const std::vector<std::string>& MainGameInstaller::BootViews() {
    static const std::vector<std::string> views = {"Boot",        "Gameplay",         "Settings",      "Store",
                                                   "LeaderBoard", "AttractionCollection", "DragonCollection",
                                                   "AscensionView", "AscensionRewardView", "SeasonSpellbookView"};
    return views;
}

namespace {

// Download mode's collaborators: the catalogue from the backend client, the content version the
// login gave, and the download-size dialog ("OverlayOk"; its dismissal accepts, since it has no
// other button). The fetch runs under the boot or reboot screen, which covers the overlay layer,
// so the dialog goes on the top layer, where the start-up failures show too, to be seen and tapped.
void ConnectArchiveDownloads(AssetBundles::AssetBundleService& archives,
                             const std::shared_ptr<Backend::BackendClientService>& backend,
                             const std::shared_ptr<Backend::PlayerInfo>& player,
                             Engine::Ref<UI::CindervaleUIService> ui) {
    AssetBundles::AssetBundleLoaderRemote::Services remote;
    remote.catalogue = std::make_shared<AssetBundles::BackendContentCatalogue>(backend);
    std::weak_ptr<Backend::PlayerInfo> session = player;
    remote.contentVersion = [session]() -> std::optional<std::string> {
        auto info = session.lock();
        return info ? info->ContentVersion() : std::nullopt;
    };
    remote.developmentBuild = DevelopmentBuild::IsEnabled();
    archives.SetRemoteServices(std::move(remote));
    archives.SetConfirmationDialog([ui](const std::string& title, const std::string& description) {
        Engine::TaskCompletionSource<void> accepted;
        UI::CindervaleUIService* service = ui.Get();
        UI::OverlayBase* shown =
            service == nullptr
                ? nullptr
                : service->ShowOverlay(UI::UIService::eBaseOverlayTypes::OverlayOk, title, description,
                                       [accepted](UI::OverlayBase&) { accepted.TrySetResult(); }, false, false,
                                       UI::UILayer::eUILayer::Boot);
        if (shown == nullptr) {
            Engine::Log::Warning("[MainGameInstaller] The download-size dialog cannot be shown; downloading");
            accepted.TrySetResult();
        }
        return accepted.Task();
    });
}

} // namespace

void MainGameInstaller::InstallBindings() {
    if (!_settings) throw std::runtime_error("[MainGameInstaller] Setup the settings before initialize the game");
    DestroyStrayCanvas();

    DiContainer& c = *Container;

    std::shared_ptr<Backend::PlayerInfo> player = c.Bind<Backend::PlayerInfo>(true);
    c.Bind<Backend::TitleInfo>();
    c.Bind<BuildInfo>();
    std::shared_ptr<Halvix::IHalvixClientApi> api = Halvix::HalvixClientApiFactory::Bind(c);
    _systemService = c.Bind<SystemService>();
    _crashLogService = c.Bind<CrashLogService>();
    _networkService = c.Bind<NetworkService>();
    _assetBundleService = c.Bind<AssetBundles::AssetBundleService>(true);
    _configService = c.Bind<ConfigService>();
    _gameStateService = c.Bind<GameStateService>();
    _imageService = c.Bind<::Cindervale::CindervaleImageService>(true, true);
    _userService = c.Bind<::Cindervale::CindervaleUserService>(false, true);
    // Also under the chest-badge interface the content asks.
    _uiService = BindFromSlot<UI::CindervaleUIService>(_settings->UIServiceTemplate, true, true);
    c.Bind<AnalyticsSdkService>();
    _vantoraService = c.Bind<VantoraService>(true);
    _backendClientService = c.Bind<Backend::CindervaleBackendClientService>(true, true);
    _ticworkService =
        BindFromSlot<::Cindervale::TicworkService>(_settings->TicworkServiceTemplate, false, false);
    _databaseService = c.Bind<::Cindervale::CindervaleDatabaseService>(false, true);
    c.Bind<BWDebug>();
    // Also under the interfaces the cut-scene graphs reach these services by.
    c.Bind<RateAppService>(true);
    c.Bind<CindervaleGameNotificationService>(false, true);
    BindFromSlot<Engine::NotificationsManager>(_settings->NotificationsManagerTemplate, false, false);
    BindFromSlot<UI::UICanvas>(_settings->UITemplate, true, false);
    BindFromSlot<InputService>(_settings->InputServiceTemplate, false, false);
    c.Bind<ResourceService>();
    // Also under the store-products interface the arcade's stage reads.
    c.Bind<Services::CindervaleStoreService>(true, true);
    c.Bind<DiscStorageService>();
    BindFromSlot<::Cindervale::CindervaleGameplayService>(_settings->GameplayServiceTemplate, true,
                                                                             true);
    c.Bind<RandomService>();
    c.Bind<CameraService>();
    c.Bind<Rendering::RenderingService>();
    BindFromSlot<AdService>(_settings->AdServiceTemplate, true, false);
    c.Bind<UI::NavigationService>();
    c.BindFromNewObject<ObjectPoolService>();
    // Bound after the backend client in the fixed order, so it is handed over as its social login.
    _backendClientService->SetSocialLogin(c.Bind<FacebookService>(true));
    BindFromSlot<::Cindervale::NISService>(_settings->NISTemplate, true, false);
    BindFromSlot<::Ticwork::Cindervale::CindervaleAudioService>(_settings->AudioServiceTemplate,
                                                                                    false, true);
    c.Bind<Backend::LeaderBoardApi>(true);
    c.Bind<Metadata::StoreApi>(true);
    c.Bind<Services::CindervaleBackendCloudCodeService>();
    // Also under the stage-statistic interface the game content sends the day reached by.
    c.Bind<Services::CindervaleLeaderBoardService>(true);
    c.Bind<::Cindervale::AscensionService>(true);
    BindFromSlot<::Cindervale::GachaService>(_settings->GachaServiceTemplate, true, false);
    // Also under the deal interfaces the gameplay screen and the cut-scene actions ask.
    BindFromSlot<::Ticwork::Cindervale::CindervalePromoService>(_settings->PromoServiceTemplate,
                                                                                    true, false);
    c.Bind<::Cindervale::GoalService>(true);
    c.Bind<CindervaleAnalyticsService>(true, true);
    c.Bind<::Ticwork::Cindervale::CindervaleTradeService>();
    // Also under the slot interface the green nest asks.
    c.Bind<::Ticwork::Cindervale::DragonSlotService>(true);
    // Also under the interfaces the event settings and the gameplay screen ask.
    std::shared_ptr<::Cindervale::CindervaleLiveEventService> liveEvents =
        c.Bind<::Cindervale::CindervaleLiveEventService>(true);
    // The built-in backend computes an event's end rewards itself.
    if (auto simulator = std::dynamic_pointer_cast<Halvix::HalvixClientApiSimulator>(api))
        ::Cindervale::SimulatedEventRewards::Register(simulator, liveEvents);
    c.Bind<AchievementService>();
    // Also under IRigsService, the key cut-scene actors load their rigs by.
    c.Bind<RigsService>(true);
    c.Bind<AndroidPlatformService>(true);
    ConnectArchiveDownloads(*_assetBundleService, _backendClientService, player, _uiService);
}

// ---- MainGameInstaller: the boot ------------------------------------------------

namespace {

// The status line of a loading overlay (none: only logged).
void ShowStatus(UI::LoadingOverlay* overlay, const std::string& term) {
    const std::string text = Term(term.c_str());
    if (overlay != nullptr) overlay->UpdateStatusText(text);
    Engine::Log::Info("[MainGameInstaller][Status] " + text);
}

} // namespace

void MainGameInstaller::SetStatus(const std::string& term) {
    UI::BootViewBase* boot = _bootView.Get();
    ShowStatus(boot ? boot->LoadingOverlay.Get() : nullptr, term);
}

void MainGameInstaller::SetRebootStatus(const std::string& term) { ShowStatus(_rebootOverlay.Get(), term); }

void MainGameInstaller::QuitBecauseTheGameCannotStart(const std::string& why) {
    Engine::Log::Error("[MainGameInstaller] " + why + ": the game cannot start");
    Engine::Application::SetExitCode(1);
    Engine::Application::Quit();
}

void MainGameInstaller::BindingFailed(std::exception_ptr failure) {
    ComponentInstaller::BindingFailed(failure);
    // Half a container: no dialog can be trusted to show, nor a tap to reach it.
    QuitBecauseTheGameCannotStart("The services could not be bound");
}

void MainGameInstaller::HandleFailure(std::exception_ptr failure) {
    // Whatever the dialog's dismissal does, the game did not start.
    Engine::Application::SetExitCode(1);
    try {
        std::rethrow_exception(failure);
    } catch (const InitializeOperationCanceledException& e) {
        InitializeOperationCanceledExceptionHandle(e);
    } catch (const Engine::OperationCanceledException& e) {
        OperationCanceledExceptionHandle(e);
    } catch (const std::exception& e) {
        ExceptionHandle(e);
    } catch (...) {
        ExceptionHandle(std::runtime_error("[MainGameInstaller] An unknown exception ended the start-up"));
    }
}

void MainGameInstaller::InitializationFailed(std::exception_ptr failure) { HandleFailure(std::move(failure)); }

void MainGameInstaller::ListenForRestarts() {
    Messenger::AddListener<GamePlayFlow::RestartInfo>(kRestartApp,
                                                      Engine::MakeDelegate<ComponentInstaller>(this, &ComponentInstaller::OnRestartApp));
}

Engine::Task<void> MainGameInstaller::Guarded(Engine::Task<void> steps) {
    std::exception_ptr failure;
    try {
        co_await steps;
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure only ends the sequence: nothing awaits it further up.
    if (failure) HandleFailure(failure);
}

Engine::Task<void> MainGameInstaller::Run(std::string benchKey) { return Guarded(RunSteps(std::move(benchKey))); }

Engine::Task<void> MainGameInstaller::InitializePlatformProfile() {
    if (!_vantoraService) co_return;
    _vantoraService->InitializeVantora();
    // The SDK answers in a later frame; the login and the preference keys need the id.
    co_await WaitForFirstProfile(_vantoraService);
}

Engine::Task<void> MainGameInstaller::InitializeBundles() {
    const std::string skipped =
        ImageService::DefinitionSuffix() == ImageService::hightDefinitionSuffix
            ? ImageService::lowDefinitionSuffix
            : ImageService::hightDefinitionSuffix;
    co_await _assetBundleService->InitializeBundles(false, skipped + "/");
}

Engine::Task<void> MainGameInstaller::RunSteps(std::string benchKey) {
    auto step = [&benchKey](const char* name) {
        Engine::Log::Info(std::string("[MainGameInstaller][Run] ") + name);
        Benchmarker::BeginTreeChild(name, benchKey);
    };
    auto stepEnd = [&benchKey](const char* name) { Benchmarker::EndTreeChild(name, benchKey); };
    UI::CindervaleUIService* ui = _uiService.Get();
    if (ui == nullptr) throw std::runtime_error("[MainGameInstaller] The UI service template is missing");

    // The platform profile first: its id names the player everywhere from here on.
    step("VantoraService_InitializeVantora");
    co_await InitializePlatformProfile();
    stepEnd("VantoraService_InitializeVantora");

    // 1. The load's frames run back to back: a frame spent waiting for the next one to be due
    // is time the player waits for nothing. Pacing is back once the boot ends, however it ends
    // (finished, failed or stopped by a reboot).
    struct PacedAgain {
        std::shared_ptr<SystemService> system;
        ~PacedAgain() {
            if (system) system->SetUnpaced(false);
        }
    } pacedAgain{_systemService};
    _systemService->SetUnpaced(true);

    // 2, 3. The screens, the boot screen first.
    step("UIService_PreLoadViews");
    ui->PreLoadViews(BootViews());
    stepEnd("UIService_PreLoadViews");
    ui->ActivateView(UI::UIService::eBaseViewTypes::Boot);
    _bootView = ui->GetView<UI::BootViewBase>();

    // 4. The bar counts the server sync's steps.
    Engine::Log::Info("[Loading] Bar Reset, Server");
    Messenger::Broadcast<std::string, int>(MessageConstants::Name(MessageConstants::eMessageConstant::BeginLoading),
                                           Localization::ScriptLocalization::Get("TXT_SYNCING_SERVER", true), 40);

    // 5. Backend login.
    step("BackendClientService_Login");
    _backendClientService->SetBenchmarkKey(benchKey);
    co_await _backendClientService->Login();
    stepEnd("BackendClientService_Login");

    // 6. The user record.
    step("UserService_InitializeUser");
    co_await InitializeUser();
    stepEnd("UserService_InitializeUser");

    // 7, 8. Archives and configuration overrides; the other picture definition is skipped.
    SetStatus("TXT_FETCHING_DATABASE");
    step("AssetBundleService_InitializeBundles");
    co_await InitializeBundles();
    co_await _configService->LoadBundledOverrides();
    _configService->RemoteConfigOverwrites();
    stepEnd("AssetBundleService_InitializeBundles");

    // 9, 10. Permanent HUD and sprite atlases.
    SetStatus("TXT_BUILDING_IMAGE_DB");
    step("Async_Initialize");
    ui->LoadPermanentOverlays();
    co_await _imageService->LoadSpriteAtlases();
    stepEnd("Async_Initialize");

    // 11. Hand-over to the idle framework. A pending day advance is carried out by the stage
    // load; the gameplay below then shows the new day.
    ::Cindervale::TicworkService* ticwork = _ticworkService.Get();
    if (ticwork == nullptr) throw std::runtime_error("[MainGameInstaller] The framework bridge template is missing");
    step("TicworkService_Initialize");
    co_await ticwork->InitializeTicwork(benchKey);
    stepEnd("TicworkService_Initialize");

    // 12.
    _imageService->InitalizeTicwork();
    _userService->AddInitialValues();
    _gameStateService->SetState(GameStateService::eState::Gameplay);
    _systemService->SetTargetFrameRateToDefault();
    SetStatus("TXT_LOADING_GAMEPLAY");

    // 13.
    step("TicworkService_LoadGameplay");
    co_await ticwork->LoadGamePlay(true, std::string());
    stepEnd("TicworkService_LoadGameplay");

    // 14.
    ListenForRestarts();
    Engine::Log::Info("[MainGameInstaller][Run] Boot complete");
    Engine::Log::Info("[MainGameInstaller] Playable " +
                      std::to_string(std::lround(Engine::Time::realtimeSinceStartup() * 1000.0)) +
                      " ms after the first frame");
    ReleaseStartUpMemory();
}

// ---- MainGameInstaller: restart and reboot ---------------------------------------

const std::vector<std::string>& MainGameInstaller::RestartViews() {
    static const std::vector<std::string> views(BootViews().begin() + 1, BootViews().end());
    return views;
}

Engine::Task<void> MainGameInstaller::Restart(GamePlayFlow::RestartInfo restartInfo) {
    Engine::Log::Info(std::string("[MainGameInstaller][Restart] ") + (restartInfo.Reboot ? "Reboot" : "In place") +
                      (restartInfo.LoginToBackend && !restartInfo.Reboot ? ", logging in again" : ""));
    // Runs here, inside the broadcast that asked, up to its first wait. A reboot that succeeded
    // leaves nothing to handle; one that failed did so before this installer was torn down.
    return Guarded(RestartSteps(restartInfo));
}

Engine::Task<void> MainGameInstaller::RestartSteps(GamePlayFlow::RestartInfo restartInfo) {
    UI::CindervaleUIService* ui = _uiService.Get();
    ::Cindervale::TicworkService* ticwork = _ticworkService.Get();
    if (ui == nullptr) throw std::runtime_error("[MainGameInstaller] The UI service template is missing");
    if (ticwork == nullptr) throw std::runtime_error("[MainGameInstaller] The framework bridge template is missing");

    // 1 to 4, inside the broadcast that asked: with the bus emptied, this handler is gone too,
    // so further requests reach nobody until the restart listens again.
    _gameStateService->SetState(GameStateService::eState::Boot);
    ticwork->Cleanup();
    _imageService->Cleanup();
    ui->Reset();

    if (restartInfo.Reboot) {
        co_await Reboot();
        co_return;
    }

    co_await ShowRebootOverlay();
    co_await LoadRebootScene();
    SetRebootStatus("TXT_FETCHING_DATABASE");
    if (restartInfo.LoginToBackend) co_await _backendClientService->Login();
    co_await _assetBundleService->UnloadAllBundles(true);
    co_await InitializeBundles();
    co_await _imageService->LoadSpriteAtlases();
    ui->PreLoadViews(RestartViews());
    SetRebootStatus("TXT_BUILDING_IMAGE_DB");
    ui->LoadPermanentOverlays();
    _databaseService->Reload();
    SetRebootStatus("TXT_LOADING_GAMEPLAY");
    co_await ticwork->InitializeTicwork(std::string());
    co_await ticwork->LoadGamePlay(false, std::string());

    // The stage is playable: the overlay goes, and the next request restarts again.
    if (UI::LoadingOverlay* overlay = _rebootOverlay.Get()) overlay->DismissSelected();
    _rebootOverlay = nullptr;
    _rebootSceneOperation.reset();
    ListenForRestarts();
    Engine::Log::Info("[MainGameInstaller][Restart] Restart complete");
    ReleaseStartUpMemory();
}

Engine::Task<void> MainGameInstaller::ShowRebootOverlay() {
    UI::OverlayBase* shown = _uiService->ShowOverlay(RebootOverlay);
    _rebootOverlay = dynamic_cast<UI::LoadingOverlay*>(shown);
    if (shown == nullptr || !StillOpening(*shown)) co_return;
    // An overlay without an opening finished inside ShowOverlay: waiting for it would never end.
    co_await WaitForActivation(*shown);
}

Engine::Task<void> MainGameInstaller::LoadRebootScene() {
    _rebootSceneOperation = Engine::SceneManager::LoadSceneAsync(RebootScene, Engine::LoadSceneMode::Single);
    co_await WaitForSceneLoad(_rebootSceneOperation);
}

void MainGameInstaller::SaveUnsentUserData() {
    if (_userService) _userService->SaveUser();
    if (_backendClientService) _backendClientService->SaveDirtyDataToLocalSave();
}

Engine::Task<void> MainGameInstaller::Reboot() {
    for (Engine::Camera* camera : Engine::Camera::allCameras()) {
        camera->backgroundColor = Engine::Color(0, 0, 0, 1);
        camera->SetEnabled(false);
    }
    co_await Engine::Seconds(0.5f);
    co_await _assetBundleService->UnloadAllBundles(true);
    // The container's disposal writes the record into the backend's cache, which goes with it:
    // what was not sent yet goes where a quit puts it, before anything is torn down.
    SaveUnsentUserData();
    Engine::Log::Info("[MainGameInstaller][Reboot] Back to the splash scene");
    // The installer's object ("Installer"), with the container and every engine-component service.
    Engine::Object::Destroy(gameObject());
    // This installer goes at the end of the frame: nothing below may touch it.
    Engine::SceneManager::LoadScene(SplashScene, Engine::LoadSceneMode::Single);
    co_await Engine::EndOfFrame();
}

Engine::Task<void> MainGameInstaller::InitializeUser() {
    _userService->InitializeUser();
    _userData = std::dynamic_pointer_cast<::Cindervale::DragonUserData>(_userService->UserData);
    if (_userService->UserData && !_userService->UserData->AcceptedTermsAndPrivacy) {
        // The terms are accepted on the player's behalf.
        _userService->UserData->AcceptedTermsAndPrivacy = true;
        _userService->SaveUser();
    }
    co_return;
}

void MainGameInstaller::ExitApplication() { Engine::Application::Quit(); }

// ---- MainGameInstaller: failures ------------------------------------------------

void MainGameInstaller::ShowFailure(const std::string& title, const std::string& text, const std::exception& e,
                                    std::function<void()> onDismissed) {
    UI::CindervaleUIService* ui = _uiService.Get();
    UI::UIService::DismissCallback dismissed;
    if (onDismissed) dismissed = [onDismissed = std::move(onDismissed)](UI::OverlayBase&) { onDismissed(); };
    if (ui == nullptr || ui->ShowFailure(title, text, e, std::move(dismissed)) == nullptr)
        QuitBecauseTheGameCannotStart("No dialog can show why the start-up failed");
}

void MainGameInstaller::InitializeOperationCanceledExceptionHandle(const InitializeOperationCanceledException& e) {
    Engine::Log::Exception(e);
    using Source = InitializeOperationCanceledException::CancelSource;
    switch (e.Source()) {
    case Source::Loading:
    case Source::BackendLoginFail:
        ShowFailure(Term("TXT_SERVER_ERROR"), Term("TXT_CANT_CONNECT_SERVER"), e, ExitApplication);
        return;
    case Source::AppForceUpdate: {
        std::shared_ptr<NetworkService> network = _networkService;
        ShowFailure(Term("TXT_FORCE_UPDATE_TITLE"), Term("TXT_FORCE_UPDATE_MESSAGE"), e, [network] {
            if (network) Engine::Application::OpenUrl(network->StoreUrl());
        });
        return;
    }
    case Source::AssetBundles:
        ShowFailure(Term("TXT_FAILED_ASSET_BUNDLES_TITLE"), Term("TXT_FAILED_ASSET_BUNDLES_MESSAGE"), e,
                    ExitApplication);
        return;
    }
    ShowFailure("", "", e, {});
}

void MainGameInstaller::OperationCanceledExceptionHandle(const std::exception& e) {
    Engine::Log::Exception(e);
    if (_crashLogService) _crashLogService->LogException(e);
    ShowFailure(Term("TXT_SERVER_ERROR"), Term("TXT_CANT_CONNECT_SERVER"), e, ExitApplication);
}

void MainGameInstaller::ExceptionHandle(const std::exception& e) {
    Engine::Log::Exception(e);
    if (_crashLogService) _crashLogService->LogException(e);
    ShowFailure(Term("TXT_ERROR_LOADING_GAMEPLAY_TITLE"), Term("TXT_ERROR_LOADING_GAMEPLAY_DESCRIPTION"), e,
                ExitApplication);
}

ENGINE_COMPONENT(ComponentInstaller);
ENGINE_COMPONENT(MainGameInstaller);

} // namespace Brasswick::Core

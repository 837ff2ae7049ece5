#include "game/main/CindervaleMain.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Awaiters.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventSettings.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "game/main/TicworkService.h"
#include "idle/EntitiesDatabase.h"
#include "idle/IContent.h"
#include "kernel/Benchmarker.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/Messenger.h"
#include "kernel/Utilities.h"

namespace Cindervale {

using Brasswick::Core::Benchmarker;

namespace {
constexpr const char* kForceSetStage = "ForceSetStage";
}

std::string CindervaleMain::ContentId;
std::string CindervaleMain::EventSettingsId;

CindervaleMain::CindervaleMain(const CindervaleMain& other) : ComponentImpl(other) {}

void CindervaleMain::DeclareInjectedFields(Brasswick::Core::InjectedFields<CindervaleMain>& fields) {
    INJECT_FIELD(fields, CindervaleMain, _userService);
    INJECT_FIELD(fields, CindervaleMain, _ticworkService);
    INJECT_FIELD(fields, CindervaleMain, _assetBundleService);
    INJECT_FIELD(fields, CindervaleMain, _discStorageService);
}

void CindervaleMain::BeginBench(const char* key) const {
    if (!_benchmarkKey.empty())
        Benchmarker::BeginTreeChild(key, _benchmarkKey);
}

void CindervaleMain::EndBench(const char* key) const {
    if (!_benchmarkKey.empty())
        Benchmarker::EndTreeChild(key, _benchmarkKey);
}

std::string CindervaleMain::CurrentContentId() const {
    if (_eventSettings && !_eventSettings->instanceId().empty())
        return _eventSettings->instanceId();
    return _content ? _content->instanceId() : std::string();
}

std::string CindervaleMain::CurrentLevelData() const {
    if (_eventSettings && _eventSettings->cindervaleEventSettingsData())
        return _eventSettings->cindervaleEventSettingsData()->levelData();
    return _contentId;
}

std::shared_ptr<Ticwork::Cindervale::CindervaleContent> CindervaleMain::CindervaleContent() const {
    return std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleContent>(_content);
}

Engine::Task<void> CindervaleMain::InitializeContent() {
    if (_initialized)
        co_return;
    // Strict: a kernel service the container lacks fails the start-up.
    Brasswick::Core::Utilities::ResolveDependencies(this, true);
    const std::string contentId = _defaultContentId;
    Init();
    SetUser();
    co_await LoadEntities(contentId);
    co_await StartGame(contentId);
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
    Brasswick::Core::Messenger::AddListener(kForceSetStage, Engine::MakeDelegate(this, &CindervaleMain::OnForceSetStage));
    _listenersRegistered = true;
}

void CindervaleMain::UnregisterEventListeners() {
    if (!_listenersRegistered)
        return;
    _listenersRegistered = false;
    Brasswick::Core::Messenger::RemoveListener(kForceSetStage, Engine::MakeDelegate(this, &CindervaleMain::OnForceSetStage));
}

void CindervaleMain::OnForceSetStage() { OnStageLoadComplete(); }

Engine::Task<void> CindervaleMain::FetchDatabases(std::string bundleName, const char* kind,
                                                  std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>>& into) {
    if (!_assetBundleService)
        throw std::logic_error("[CindervaleMain][LoadEntities] No asset archive service to read " + bundleName + " from.");
    if (!_assetBundleService->DoesAssetBundleExist(bundleName))
        Engine::Log::Warning("[CindervaleMain][LoadEntities] Couldn't find " + bundleName + " " + kind +
                             " bundle, loading default");
    auto found = co_await _assetBundleService->GetAllAssetsAsync<Ticwork::EntitiesDatabase>(bundleName);
    into = found ? std::move(*found) : std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>>{};
}

Engine::Task<void> CindervaleMain::LoadEntities(std::string contentId) {
    std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>> global;
    std::vector<std::shared_ptr<Ticwork::EntitiesDatabase>> content;
    co_await FetchDatabases(std::string(kGlobalBundle), "global", global);
    co_await FetchDatabases(contentId, "content", content);
    if (global.empty())
        throw std::out_of_range("[CindervaleMain][LoadEntities] The archive \"" + std::string(kGlobalBundle) +
                                "\" holds no entities database.");
    _globalEntitiesDatabase = global.front();
    _entitiesDatabases = std::move(content);
}

Engine::Task<void> CindervaleMain::LoadData() {
    BeginBench(kLoadDataBench);
    co_await Main::LoadData();
    EndBench(kLoadDataBench);
}

Engine::Task<void> CindervaleMain::InitializeUI() {
    BeginBench(kInitializeUIBench);
    co_await Main::InitializeUI();
    // Not awaited: the front-end fills itself from the content's events.
    if (Ticwork::Tools::Common::CanvasUI* frontEnd = _canvasUI.Get())
        frontEnd->Initialize(dependencyContainer(), this, _defaultContentId);
    EndBench(kInitializeUIBench);
}

Engine::Task<void> CindervaleMain::SetupContent() {
    BeginBench(kSetupContentBench);
    if (TicworkService* bridge = _ticworkService.Get()) {
        bridge->InitializeContent(dependencyContainer());
        // Every content-specific record of this content is keyed by the prefix from here on.
        auto savedData = std::dynamic_pointer_cast<Ticwork::Cindervale::CindervaleSavedDataManager>(
            bridge->ResolveFromTicwork<Ticwork::ISavedDataManager>());
        if (savedData)
            savedData->SetSaveKeyPrefix(_contentId, _eventSettings ? _eventSettings->staticDataId() : std::string());
    }
    co_await Main::SetupContent();
    EndBench(kSetupContentBench);
}

Engine::Task<void> CindervaleMain::LoadContent() {
    BeginBench(kLoadContentBench);
    co_await Main::LoadContent();
    if (TicworkService* bridge = _ticworkService.Get())
        bridge->InitializeCurrencies();
    std::vector<std::string> currencyAssets{std::string(kCurrencyAssetsBundle)};
    co_await _assetBundleService->LoadBundles(std::move(currencyAssets));

    // The content's services start one after the other and are awaited together.
    std::shared_ptr<Ticwork::IDependencyContainer> container = dependencyContainer();
    std::vector<Engine::Task<void>> initialisations;
    if (_discStorageService)
        initialisations.push_back(_discStorageService->InitializeTicwork(container));
    co_await Engine::WhenAll(std::move(initialisations));
    EndBench(kLoadContentBench);
}

Engine::Task<void> CindervaleMain::LoadStage() {
    std::shared_ptr<Cindervale::DragonUserData> user = _userService ? _userService->DragonUserData() : nullptr;
    if (user && user->AdvanceDayPending) {
        // The ascension's rewards were granted but the day never ended: the
        // advance loads the next stage itself.
        user->AdvanceDayPending = false;
        _userService->SaveUser();
        if (TicworkService* bridge = _ticworkService.Get())
            bridge->AdvanceStage();
        co_return;
    }
    BeginBench(kLoadStageBench);
    co_await Main::LoadStage();
    EndBench(kLoadStageBench);
}

void CindervaleMain::OnAdvanceStage(Ticwork::AdvanceStagePlayerEvent& advanceStagePlayerEvent) {
    if (_autoLoadStage)
        Main::OnAdvanceStage(advanceStagePlayerEvent);
}

void CindervaleMain::OnStageLoadComplete() {
    Main::OnStageLoadComplete();
    // Dropped at once: a failure is reported as an unobserved task failure.
    LoadStageGameplayAsync();
}

Engine::Task<void> CindervaleMain::LoadStageGameplayAsync() { co_await LoadStageGameplay(false); }

Engine::Task<void> CindervaleMain::LoadStageGameplay(bool) { return Engine::Task<void>::CompletedTask(); }

void CindervaleMain::CleanupUI() {
    Main::CleanupUI();
    if (Ticwork::Tools::Common::CanvasUI* frontEnd = _canvasUI.Get())
        frontEnd->Cleanup();
}

void CindervaleMain::ClearContent() {
    Main::ClearContent();
    if (_discStorageService)
        _discStorageService->ClearContent();
    if (TicworkService* bridge = _ticworkService.Get())
        bridge->ClearContent();
}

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
    if (_initialized) {
        UnregisterEventListeners();
        if (std::shared_ptr<Ticwork::Cindervale::CindervaleContent> content = CindervaleContent())
            content->Shutdown();
    }
    Main::Terminate();
}

void CindervaleMain::OnDestroy() {
    ContentId.clear();
    EventSettingsId.clear();
    // Also unhooks the listeners of a start-up that failed half-way.
    UnregisterEventListeners();
    Main::OnDestroy();
}

// Created from the bridge's template.
ENGINE_COMPONENT(CindervaleMain);

} // namespace Cindervale

#include "game/main/ShowcaseContext.h"

#include <string>

#include "backend/BackendClientService.h"
#include "device/CrashLogService.h"
#include "economy/Economy.h"
#include "economy/ModifierCache.h"
#include "economy/ModifierManager.h"
#include "economy/ProjectionCalculator.h"
#include "economy/ProjectionService.h"
#include "economy/TradeService.h"
#include "collection/ShowcaseUpgradeableCurrency.h"
#include "economy/UpgradeableCurrencyManager.h"
#include "events/spellbook/SeasonSpellBookService.h"
#include "events/spellbook/SpellBookEvents.h"
#include "engine/core/Awaiters.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
#include "engine/core/Log.h"
#include "idle/SavedDataManager.h"
#include "engine/platform/Application.h"
#include "game/main/AutoUnlockBuyGeneratorPlayerEvent.h"
#include "game/main/CindervaleAdvanceStagePlayerEvent.h"
#include "game/main/CindervaleProductionLogger.h"
#include "game/main/CindervaleSavedDataManager.h"
#include "game/main/CindervaleSerializer.h"
#include "game/main/CindervaleTimerService.h"
#include "idle/EngineEventListener.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/LoaderService.h"
#include "idle/OfflineActivityTracker.h"
#include "idle/StaticDataManager.h"
#include "idle/TagService.h"
#include "idle/UserSavedData.h"
#include "kernel/DiContainer.h"
#include "kernel/IPlatformService.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"
#include "progression/events/EventContentService.h"
#include "progression/rewards/RewardManager.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "store/promotions/PromoDealEvents.h"
#include "ui/core/UIService.h"

namespace Ticwork::Cindervale {

namespace {

// The kernel's crash reports when the kernel has them; the framework log
// drops exceptions without.
std::shared_ptr<Brasswick::Core::CrashLogService> KernelCrashLog() {
    Brasswick::Core::DiContainer* kernel = Brasswick::Core::DiContainer::Instance();
    if (!kernel || !kernel->IsBound(Engine::Types::Of<Brasswick::Core::CrashLogService>()))
        return nullptr;
    return Brasswick::Core::DiContainer::Resolve<Brasswick::Core::CrashLogService>(false);
}

} // namespace

ShowcaseContext::~ShowcaseContext() {
    // A context destroyed while bound unbinds here, where the game's own steps still run.
    if (_plotPointManager)
        UnBind();
    if (_instance == this)
        _instance = nullptr;
}

void ShowcaseContext::DeclareInjectedFields(Brasswick::Core::InjectedFields<ShowcaseContext>& fields) {
    INJECT_FIELD(fields, ShowcaseContext, _backendClientService);
    INJECT_FIELD(fields, ShowcaseContext, _platformService);
    fields.Inject("_uiService", &ShowcaseContext::_uiService, Engine::InjectOptions{.optional = true});
}

void ShowcaseContext::Bind() {
    _instance = this;
    // Strict: a kernel service the container lacks fails the bind.
    Brasswick::Core::Utilities::ResolveDependencies(this, true);
    Context::Bind();
}

std::shared_ptr<ISerializer> ShowcaseContext::CreateSerializer() {
    return std::make_shared<CindervaleSerializer>(saveFolder(), _backendClientService);
}

std::shared_ptr<ITimerService> ShowcaseContext::CreateTimerService() {
    return std::make_shared<CindervaleTimerService>(_engineEventListener);
}

std::shared_ptr<ISavedDataManager> ShowcaseContext::CreateSavedDataManager(
    const std::shared_ptr<IDependencyContainer>& container) {
    return std::make_shared<CindervaleSavedDataManager>(container, _backendClientService);
}

std::shared_ptr<IPriorityLogger> ShowcaseContext::CreateLogger() {
    return std::make_shared<CindervaleProductionLogger>(KernelCrashLog());
}

void ShowcaseContext::CreateServices() {
    PlotPointContext::CreateServices();
    _seasonSpellBookService = std::make_shared<SeasonSpellBookService>(
        std::string(SeasonSpellBookService::SavedId), dependencyContainer(), _serializer, _timerService, _eventManager,
        _loaderService);
    OnServiceStep(ServiceStep::Create, "season spell-book service");
}

void ShowcaseContext::BindServices() {
    PlotPointContext::BindServices();
    IDependencyContainer& container = *dependencyContainer();
    container.Bind<SeasonSpellBookService>(_seasonSpellBookService);
    container.Bind<::Cindervale::ISeasonSpellBooks>(_seasonSpellBookService);
    OnServiceStep(ServiceStep::Bind, "season spell-book service");
}

void ShowcaseContext::LoadServices() {
    PlotPointContext::LoadServices();
    if (_seasonSpellBookService)
        _seasonSpellBookService->Load({});
    OnServiceStep(ServiceStep::Load, "season spell-book service");
}

void ShowcaseContext::UnbindServices() {
    PlotPointContext::UnbindServices();
    IDependencyContainer& container = *dependencyContainer();
    container.UnBind<SeasonSpellBookService>();
    container.UnBind<::Cindervale::ISeasonSpellBooks>();
    OnServiceStep(ServiceStep::Unbind, "season spell-book service");
}

void ShowcaseContext::CleanupServices() {
    if (_clean)
        return;
    // Before the framework's: the books leave the timer service and the bus while both live.
    if (_seasonSpellBookService)
        _seasonSpellBookService->Cleanup();
    OnServiceStep(ServiceStep::Cleanup, "season spell-book service");
    Context::CleanupServices();
}

void ShowcaseContext::DestroyServices() {
    _seasonSpellBookService.reset();
    OnServiceStep(ServiceStep::Destroy, "season spell-book service");
    PlotPointContext::DestroyServices();
    _blueprintOwner.reset();
    if (_instance == this)
        _instance = nullptr;
}

void ShowcaseContext::BindEvents() {
    PlotPointContext::BindEvents();
    IEventPools& pools = *_eventPools;

    if (!_blueprintOwner)
        _blueprintOwner = std::make_shared<ShowcaseContext*>(this);
    std::weak_ptr<ShowcaseContext*> owner = _blueprintOwner;
    // Replaces the framework's blueprint: the services are read when an event is made.
    pools.AddEventToPool(Engine::Types::Of<BuyGeneratorPlayerEvent>(),
                         IEventPools::Blueprint([owner]() -> std::shared_ptr<IEvent> {
                             std::shared_ptr<ShowcaseContext*> alive = owner.lock();
                             ShowcaseContext* self = alive ? *alive : nullptr;
                             return MakePooledEvent<AutoUnlockBuyGeneratorPlayerEvent>(
                                 self ? self->_currencyManager : nullptr, self ? self->_timerService : nullptr);
                         }));
    Register<ShowcaseTimerTrunkUnlockedPlayerEvent>(pools);
    Register<TogglePromoDealPlayerEvent>(pools);
    // Replaces the framework's blueprint: a stage advance walks the end-game stages too.
    pools.AddEventToPool(Engine::Types::Of<AdvanceStagePlayerEvent>(), IEventPools::Blueprint([]() -> std::shared_ptr<IEvent> {
                             return MakePooledEvent<CindervaleAdvanceStagePlayerEvent>();
                         }));
    Register<CindervaleContentCardSelectedEvent>(pools);

    Register<SpellBookInitializeEvent>(pools);
    Register<SpellBookProgressUpdateEvent>(pools);
    Register<SpellBookCompletePriceEvent>(pools);
    Register<SeasonSpellBookCompleteEvent>(pools);
    Register<SpellBookMainPrizeCompleteEvent>(pools);
    Register<SeasonSpellBookStartEvent>(pools);
    Register<SeasonSpellBookEndEvent>(pools);
    Register<SeasonSpellBookResetEvent>(pools);
    Register<SpellBookPrizeCollectRewardEvent>(pools, &ShowcaseContext::_rewardManager, &ShowcaseContext::_currencyManager,
                                               &ShowcaseContext::_eventManager);
    Register<SeasonSpellBookFinishEvent>(pools, &ShowcaseContext::_rewardManager, &ShowcaseContext::_currencyManager,
                                         &ShowcaseContext::_eventManager);
}

std::shared_ptr<ICurrencyManager> ShowcaseContext::CreateCurrencyManager() {
    return std::make_shared<ShowcaseUpgradeableCurrencyManager>(_eventManager, _loaderService, _tagService);
}

std::shared_ptr<IEventContentService> ShowcaseContext::CreateEventContentService() {
    return std::make_shared<CindervaleEventContentService>(_eventManager, _entityCache, _loaderService,
                                                           _projectionService, _timerService, _engineEventListener);
}

void ShowcaseContext::ResetUser(std::function<void()> onCleared) {
    // Dropped at once: the reset goes on after each wait on the main thread.
    ResetUserAsync(std::move(onCleared));
}

Engine::Task<void> ShowcaseContext::ResetUserAsync(std::function<void()> onCleared) {
    Engine::Ref<ShowcaseContext> context(_instance);
    if (!context.Get()) {
        Engine::Log::Error("[ShowcaseContext][ResetUser] No context is bound to reset the user of.");
        co_return;
    }
    // Kept here: the context may go while the reset waits. A failure on the
    // way ends the task, and the engine log reports it as unobserved.
    std::shared_ptr<Brasswick::Core::Backend::BackendClientService> backend = context->_backendClientService;
    std::shared_ptr<Brasswick::Core::IPlatformService> platform = context->_platformService;
    const Engine::Ref<Brasswick::UI::UIService> ui = context->_uiService;
    std::shared_ptr<ISavedDataManager> saved = context->_savedDataManager;
    // Every service stays as it is until the backend confirms, so after a refusal the game plays
    // and saves on. Meanwhile the periodic flush writes nothing, and the half second lets one in
    // flight land first: the clear then takes every record.
    if (saved)
        saved->SetPeriodicFlushPaused(true);
    co_await Engine::Seconds(0.5f);

    bool cleared = false;
    if (backend)
        cleared = co_await backend->ClearAllUserData();
    if (!cleared) {
        // The player's data is still there: quitting would only hide that.
        Engine::Log::Error("[ShowcaseContext][ResetUser] The backend did not clear the user data.");
        if (saved)
            saved->SetPeriodicFlushPaused(false);
        if (Brasswick::UI::UIService* dialogs = ui.Get())
            dialogs->ShowOverlay(kResetFailedOverlay, "",
                                 Brasswick::Core::Localization::ScriptLocalization::Get("TXT_SERVER_ERROR"));
        co_return;
    }
    if (onCleared)
        onCleared();
    if (ShowcaseContext* alive = context.Get()) {
        alive->CleanupServices();
        // The cleanup that comes with the app's end must not clean them again.
        alive->_clean = true;
    }
    // Whether the platform reset its achievements changes nothing here.
    if (platform)
        co_await platform->ResetAllAchievements();
    Engine::Application::Quit();
}

// Created from the bridge's template.
ENGINE_COMPONENT(ShowcaseContext);

} // namespace Ticwork::Cindervale

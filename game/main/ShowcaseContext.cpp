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
#include "economy/UpgradeableCurrencyManager.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/main/AutoUnlockBuyGeneratorPlayerEvent.h"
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
#include "progression/events/EventContentService.h"
#include "progression/rewards/RewardManager.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "store/PromoDealEvents.h"

namespace Ticwork::Cindervale {

namespace {

// Two events per type are made up front.
constexpr int kEventPoolSize = 2;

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
    if (_instance == this)
        _instance = nullptr;
}

void ShowcaseContext::DeclareInjectedFields(Brasswick::Core::InjectedFields<ShowcaseContext>& fields) {
    INJECT_FIELD(fields, ShowcaseContext, _backendClientService);
    INJECT_FIELD(fields, ShowcaseContext, _platformService);
}

void ShowcaseContext::Bind() {
    _instance = this;
    // Strict: a kernel service the container lacks fails the bind.
    Brasswick::Core::Utilities::ResolveDependencies(this, true);
    Context::Bind();
}

void ShowcaseContext::CreateServices() {
    std::shared_ptr<IDependencyContainer> container = dependencyContainer();
    auto step = [this](std::string_view service) { OnServiceStep(ServiceStep::Create, service); };

    Engine::GameObject* host = gameObject();
    EngineEventListener* listener = host ? host->GetComponent<EngineEventListener>() : nullptr;
    _engineEventListener = listener ? listener->events() : nullptr;
    step("engine event listener");
    _serializer = std::make_shared<CindervaleSerializer>(saveFolder(), _backendClientService);
    step("serializer");
    _eventPools = std::make_shared<EventPools>(kEventPoolSize);
    step("event pools");
    _eventManager = std::make_shared<EventManager>(_eventPools);
    step("event manager");
    _timerService = std::make_shared<CindervaleTimerService>(_engineEventListener);
    step("timer service");
    _userSavedData = std::make_shared<UserSavedData>(std::string(USER_SAVED_DATA_ID), _serializer, _timerService);
    _userSavedData->Load();
    step("user saved data");
    _savedDataManager = std::make_shared<CindervaleSavedDataManager>(container, _backendClientService);
    step("saved-data manager");
    _staticDataManager = std::make_shared<StaticDataManager>(_eventManager);
    step("static-data manager");
    _entityCache = std::make_shared<EntityCache>(_eventManager);
    step("entity cache");
    _loaderService = std::make_shared<LoaderService>(container);
    step("loader service");
    _modifierCache = std::make_shared<ModifierCache>(_staticDataManager);
    step("modifier cache");
    _modifierManager = std::make_shared<ModifierManager>(container);
    step("modifier manager");
    _tagService = std::make_shared<TagService>(_entityCache, _staticDataManager);
    step("tag service");
    _currencyManager = std::make_shared<UpgradeableCurrencyManager>(_eventManager, _loaderService, _tagService);
    step("currency manager");
    _rewardManager = std::make_shared<RewardManager>(_eventManager, _loaderService);
    step("reward manager");
    _economy = std::make_shared<Economy>(_currencyManager, _modifierManager);
    step("economy");
    // The tracker moves the clock, which only the concrete service can do.
    _offlineActivityTracker = std::make_shared<OfflineActivityTracker>(
        _eventManager, std::dynamic_pointer_cast<TimerService>(_timerService), _engineEventListener);
    step("offline activity tracker");
    _tradeService = std::make_shared<TradeService>(_eventManager, _tagService);
    step("trade service");
    _projectionCalculator = std::make_shared<ProjectionCalculator>();
    step("projection calculator");
    _projectionService =
        std::make_shared<ProjectionService>(_economy, _entityCache, _projectionCalculator, _timerService);
    step("projection service");
    _eventContentService = std::make_shared<EventContentService>(
        _eventManager, _entityCache, _loaderService, _projectionService, _timerService, _engineEventListener);
    step("event content service");
    _logger = std::make_shared<CindervaleProductionLogger>(KernelCrashLog());
    step("logger");
}

void ShowcaseContext::CleanupServices() {
    if (_clean)
        return;
    Context::CleanupServices();
}

void ShowcaseContext::DestroyServices() {
    Context::DestroyServices();
    _blueprintOwner.reset();
    if (_instance == this)
        _instance = nullptr;
}

void ShowcaseContext::BindEvents() {
    Context::BindEvents();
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
}

// Created from the bridge's template.
ENGINE_COMPONENT(ShowcaseContext);

} // namespace Ticwork::Cindervale

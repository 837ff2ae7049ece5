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
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleEventContent.h"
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
#include "progression/events/EventContentService.h"
#include "progression/rewards/RewardManager.h"
#include "progression/rewards/TimerTrunkEvents.h"
#include "store/PromoDealEvents.h"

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
    // Replaces the framework's blueprint: a stage advance walks the end-game stages too.
    pools.AddEventToPool(Engine::Types::Of<AdvanceStagePlayerEvent>(), IEventPools::Blueprint([]() -> std::shared_ptr<IEvent> {
                             return MakePooledEvent<CindervaleAdvanceStagePlayerEvent>();
                         }));
    Register<CindervaleContentCardSelectedEvent>(pools);
}

std::shared_ptr<IEventContentService> ShowcaseContext::CreateEventContentService() {
    return std::make_shared<CindervaleEventContentService>(_eventManager, _entityCache, _loaderService,
                                                           _projectionService, _timerService, _engineEventListener);
}

// Created from the bridge's template.
ENGINE_COMPONENT(ShowcaseContext);

} // namespace Ticwork::Cindervale

/*
 * Owns the game's services and takes them through their life: create, bind in the container, load,
 * register the events, and on the way out reset the events, clean up, unbind and drop. The service
 * slots are the shared state: CreateServices fills them, the phases after it read them, and
 * DestroyServices empties them. Order matters inside CreateServices, since a constructor receives
 * whatever its slots hold at that moment. A service added here needs its line in the create, bind,
 * unbind and destroy lists, and in load and cleanup if it has such steps. OnServiceStep reports
 * each step after it is done.
 */
#include "idle/Context.h"

#include "engine/core/ComponentRegistry.h"

#include "economy/BoostEvents.h"
#include "economy/CurrencyEvents.h"
#include "economy/Economy.h"
#include "economy/ExchangeEvents.h"
#include "economy/GeneratorUnitTargetEvents.h"
#include "economy/ModifierCache.h"
#include "economy/ModifierEvents.h"
#include "economy/ModifierManager.h"
#include "economy/ProducerEvents.h"
#include "economy/ProducerPlayerEvents.h"
#include "economy/ProjectionCalculator.h"
#include "economy/ProjectionService.h"
#include "economy/TradeService.h"
#include "economy/UpgradeCurrencyPlayerEvent.h"
#include "economy/UpgradeableCurrencyManager.h"
#include "engine/io/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/ContentInitializedEvent.h"
#include "idle/EngineEventListener.h"
#include "idle/EntityCache.h"
#include "idle/EntityEvent.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/JsonSerializer.h"
#include "idle/LoaderService.h"
#include "idle/MainEvents.h"
#include "idle/OfflineActivityTracker.h"
#include "idle/OfflineEvents.h"
#include "idle/PriorityLogger.h"
#include "idle/SavedDataManager.h"
#include "idle/SerializationEvents.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataAddedEvent.h"
#include "idle/StaticDataManager.h"
#include "idle/TagService.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"
#include "progression/events/EventContentEvents.h"
#include "progression/events/EventContentService.h"
#include "progression/events/EventSettingsEvents.h"
#include "progression/goals/GoalEvents.h"
#include "progression/rewards/RewardEvents.h"
#include "progression/rewards/RewardManager.h"
#include "progression/rewards/TimerTrunkEvents.h"

namespace Ticwork {

namespace {

// One path for the whole process, shared by all contexts; an empty path means it has not been
// worked out yet.
std::filesystem::path& SavePrefixCache() {
    static std::filesystem::path cache;
    return cache;
}

} // namespace

// In a destructor virtual calls no longer reach a derived class, so a subclass that relies on its
// overrides during teardown has to call UnBind before it is destroyed.
Context::~Context() {
    // A context destroyed while bound still lets go of its services in order.
    if (_bound)
        UnBind();
}

const std::filesystem::path& Context::SAVE_FOLDER_PREFIX() {
    std::filesystem::path& cache = SavePrefixCache();
    if (cache.empty())
        cache = Engine::Paths::PersistentDataPath() / "_gamesave";
    return cache;
}

// Keeps the name as given; saveFolder escapes it on each call. The serializer receives its folder
// when it is created, so a new name takes effect at the next Bind. An empty name selects the
// prefix folder itself.
void Context::SetSaveFolder(std::string saveFolder) {
    if (!saveFolder.empty() && !Engine::Files::SanitizeFileName(saveFolder)) {
        // Only the first 64 characters are logged, since the name is refused for its length.
        Engine::Log::Error("[Context] The save folder name \"" + saveFolder.substr(0, 64) +
                           "...\" is too long for a folder; the save folder stays \"" + _saveFolder + "\"");
        return;
    }
    _saveFolder = std::move(saveFolder);
}

// SetSaveFolder has already refused names that cannot be escaped, so the empty fallback is there
// for the optional's sake.
std::filesystem::path Context::saveFolder() const {
    if (_saveFolder.empty())
        return SAVE_FOLDER_PREFIX();
    // Escaped one to one: distinct names keep distinct folders, none outside the prefix.
    return SAVE_FOLDER_PREFIX() / Engine::Files::SanitizeFileName(_saveFolder).value_or(std::string());
}

// Created on first use and kept through UnBind, so a later Bind fills the same container again.
std::shared_ptr<IDependencyContainer> Context::dependencyContainer() {
    if (!_container)
        _container = std::make_shared<DependencyContainer>();
    return _container;
}

void Context::Bind() {
    // Set before the first step: if a step throws, the destructor still calls UnBind and releases
    // what was already set up. Bind expects an unbound context, as it overwrites the slots without
    // cleaning up what they held.
    _bound = true;
    CreateServices();
    // Binding comes before loading, so a service can resolve any other from the container during
    // its Load, whatever their order.
    BindServices();
    LoadServices();
    BindEvents();
}

void Context::UnBind() {
    // Has to run while the pools slot is still filled; after DestroyServices there would be
    // nothing left to reset. Pooled commands can own services too: ClearContentPlayerEvent holds
    // the user record by shared_ptr.
    UnbindEvents();
    CleanupServices();
    UnbindServices();
    DestroyServices();
    _bound = false;
}

// Null without a host object or without the component on it. CreateServices passes the null on to
// the timer service, the offline activity tracker and the event content service.
std::shared_ptr<IEngineEventListener> Context::FindEngineEventListener() const {
    Engine::GameObject* host = gameObject();
    EngineEventListener* listener = host ? host->GetComponent<EngineEventListener>() : nullptr;
    return listener ? listener->events() : nullptr;
}

void Context::CreateServices() {
    // This round's services are bound only after all are created, so a constructor given the
    // container cannot yet resolve them from it and has to leave that for later.
    std::shared_ptr<IDependencyContainer> container = dependencyContainer();
    auto step = [this](std::string_view service) { OnServiceStep(ServiceStep::Create, service); };

    _engineEventListener = FindEngineEventListener();
    step("engine event listener");
    _serializer = CreateSerializer();
    step("serializer");
    _eventPools = std::make_shared<EventPools>(EventPools::DEFAULT_POOL_SIZE);
    step("event pools");
    // Built around the pools made just before; BindEvents later registers the event types in those
    // same pools, which is how the manager comes to have them.
    _eventManager = std::make_shared<EventManager>(_eventPools);
    step("event manager");
    _timerService = CreateTimerService();
    step("timer service");
    // Takes the serializer and the timer service directly, so both slots must be filled by now.
    _userSavedData = std::make_shared<UserSavedData>(std::string(USER_SAVED_DATA_ID), _serializer, _timerService);
    // Loaded here and not in LoadServices, so the record has been read before any service's Load
    // runs.
    _userSavedData->Load();
    step("user saved data");
    _savedDataManager = CreateSavedDataManager(container);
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
    // Comes after the event manager, loader service and tag service, because CreateCurrencyManager
    // passes those three slots on.
    _currencyManager = CreateCurrencyManager();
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
    // Nearly last because it takes the projection service, which itself needs the economy, the
    // entity cache, the calculator and the timer service.
    _eventContentService = CreateEventContentService();
    step("event content service");
    // Creating the logger does not put it to use; it is registered with TicworkLog at the end of
    // LoadServices.
    _logger = CreateLogger();
    step("logger");
}

std::shared_ptr<ISerializer> Context::CreateSerializer() {
    return std::make_shared<JsonSerializer>(saveFolder(), JsonSerializer::Writes::Background);
}

// Whatever is returned here is cast to TimerService for the offline activity tracker, so another
// implementation of the interface leaves the tracker with a null clock.
std::shared_ptr<ITimerService> Context::CreateTimerService() {
    return std::make_shared<TimerService>(_engineEventListener);
}

std::shared_ptr<ISavedDataManager> Context::CreateSavedDataManager(const std::shared_ptr<IDependencyContainer>& container) {
    return std::make_shared<SavedDataManager>(container);
}

std::shared_ptr<IPriorityLogger> Context::CreateLogger() { return std::make_shared<ExceptionLogger>(); }

std::shared_ptr<ICurrencyManager> Context::CreateCurrencyManager() {
    return std::make_shared<UpgradeableCurrencyManager>(_eventManager, _loaderService, _tagService);
}

void Context::BindServices() {
    IDependencyContainer& container = *dependencyContainer();
    // T is deduced from the slot, so the declared type of the member is the key the service is
    // found under. Changing that type changes the key, and the matching line in UnbindServices has
    // to follow.
    auto bind = [&]<class T>(const std::shared_ptr<T>& slot, std::string_view service) {
        container.Bind<T>(slot);
        OnServiceStep(ServiceStep::Bind, service);
    };
    bind(_engineEventListener, "engine event listener");
    bind(_eventPools, "event pools");
    bind(_entityCache, "entity cache");
    bind(_modifierCache, "modifier cache");
    bind(_logger, "logger");
    bind(_serializer, "serializer");
    bind(_userSavedData, "user saved data");
    bind(_projectionCalculator, "projection calculator");
    bind(_eventManager, "event manager");
    bind(_staticDataManager, "static-data manager");
    bind(_loaderService, "loader service");
    bind(_timerService, "timer service");
    bind(_savedDataManager, "saved-data manager");
    bind(_modifierManager, "modifier manager");
    bind(_currencyManager, "currency manager");
    bind(_rewardManager, "reward manager");
    bind(_eventContentService, "event content service");
    bind(_economy, "economy");
    bind(_tagService, "tag service");
    bind(_tradeService, "trade service");
    bind(_projectionService, "projection service");
    bind(_offlineActivityTracker, "offline activity tracker");
}

std::shared_ptr<IEventContentService> Context::CreateEventContentService() {
    return std::make_shared<EventContentService>(_eventManager, _entityCache, _loaderService, _projectionService,
                                                 _timerService, _engineEventListener);
}

void Context::LoadServices() {
    auto load = [this](const std::shared_ptr<IService>& service, std::string_view name) {
        // An empty slot stops the whole Bind: the services after it are not loaded and no events
        // are registered.
        if (!service)
            throw NullReferenceException("The " + std::string(name) + " slot is empty; it cannot be loaded.");
        service->Load({});
        OnServiceStep(ServiceStep::Load, name);
    };
    // Only services with a Load step are listed; the serializer, the caches and the user record,
    // for example, are ready once created.
    load(_savedDataManager, "saved-data manager");
    load(_timerService, "timer service");
    load(_eventManager, "event manager");
    load(_staticDataManager, "static-data manager");
    load(_modifierManager, "modifier manager");
    load(_currencyManager, "currency manager");
    load(_economy, "economy");
    load(_rewardManager, "reward manager");
    load(_eventContentService, "event content service");
    load(_loaderService, "loader service");
    load(_tradeService, "trade service");
    load(_tagService, "tag service");
    load(_projectionService, "projection service");
    load(_offlineActivityTracker, "offline activity tracker");
    // Comes last, so what is logged while the services load does not reach this logger.
    TicworkLog::RegisterLogger(_logger);
}

// Runs in the same order as LoadServices, not in reverse. The event manager, for instance, is
// already cleaned up when the currency manager's turn comes, so a Cleanup must not count on
// services listed before it.
void Context::CleanupServices() {
    auto cleanup = [this](const std::shared_ptr<IService>& service, std::string_view name) {
        // Unlike loading, this accepts an empty slot, because UnBind may follow a Bind that threw
        // halfway. The step is reported either way.
        if (service)
            service->Cleanup();
        OnServiceStep(ServiceStep::Cleanup, name);
    };
    cleanup(_savedDataManager, "saved-data manager");
    cleanup(_timerService, "timer service");
    cleanup(_eventManager, "event manager");
    cleanup(_staticDataManager, "static-data manager");
    cleanup(_modifierManager, "modifier manager");
    cleanup(_currencyManager, "currency manager");
    cleanup(_economy, "economy");
    cleanup(_rewardManager, "reward manager");
    cleanup(_eventContentService, "event content service");
    cleanup(_loaderService, "loader service");
    cleanup(_tradeService, "trade service");
    cleanup(_tagService, "tag service");
    cleanup(_projectionService, "projection service");
    cleanup(_offlineActivityTracker, "offline activity tracker");
    // Last, so that the logger is still registered while the services clean up.
    TicworkLog::Cleanup();
}

void Context::UnbindServices() {
    IDependencyContainer& container = *dependencyContainer();
    // No argument carries the type, so it cannot be deduced and each call below names it through
    // operator(). The types have to be the same keys that BindServices used.
    auto unbind = [&]<class T>(std::string_view service) {
        container.UnBind<T>();
        OnServiceStep(ServiceStep::Unbind, service);
    };
    unbind.operator()<IEngineEventListener>("engine event listener");
    unbind.operator()<IEventPools>("event pools");
    unbind.operator()<IEntityCache>("entity cache");
    unbind.operator()<IModifierCache>("modifier cache");
    unbind.operator()<IPriorityLogger>("logger");
    unbind.operator()<ISerializer>("serializer");
    unbind.operator()<IUserSavedData>("user saved data");
    unbind.operator()<IProjectionCalculator>("projection calculator");
    unbind.operator()<IEventManager>("event manager");
    unbind.operator()<IStaticDataManager>("static-data manager");
    unbind.operator()<ILoaderService>("loader service");
    unbind.operator()<ITimerService>("timer service");
    unbind.operator()<ISavedDataManager>("saved-data manager");
    unbind.operator()<IModifierManager>("modifier manager");
    unbind.operator()<ICurrencyManager>("currency manager");
    unbind.operator()<IRewardManager>("reward manager");
    unbind.operator()<IEventContentService>("event content service");
    unbind.operator()<IEconomy>("economy");
    unbind.operator()<ITagService>("tag service");
    unbind.operator()<ITradeService>("trade service");
    unbind.operator()<IProjectionService>("projection service");
    // Named by its class, not by an interface, because that is the type of its slot.
    unbind.operator()<OfflineActivityTracker>("offline activity tracker");
}

// Lets go of the context's own references, in the order of creation. A service is destroyed only
// when its last shared_ptr goes, so one still held by another service lives until that one is
// gone.
void Context::DestroyServices() {
    auto drop = [this]<class T>(std::shared_ptr<T>& slot, std::string_view service) {
        slot.reset();
        OnServiceStep(ServiceStep::Destroy, service);
    };
    drop(_engineEventListener, "engine event listener");
    drop(_serializer, "serializer");
    drop(_eventPools, "event pools");
    drop(_eventManager, "event manager");
    drop(_timerService, "timer service");
    drop(_userSavedData, "user saved data");
    drop(_savedDataManager, "saved-data manager");
    drop(_staticDataManager, "static-data manager");
    drop(_entityCache, "entity cache");
    drop(_loaderService, "loader service");
    drop(_modifierCache, "modifier cache");
    drop(_modifierManager, "modifier manager");
    drop(_tagService, "tag service");
    drop(_currencyManager, "currency manager");
    drop(_rewardManager, "reward manager");
    drop(_economy, "economy");
    drop(_offlineActivityTracker, "offline activity tracker");
    drop(_tradeService, "trade service");
    drop(_projectionCalculator, "projection calculator");
    drop(_projectionService, "projection service");
    drop(_eventContentService, "event content service");
    drop(_logger, "logger");
}

void Context::BindEvents() {
    // The slot is empty until CreateServices has run, so events cannot be registered before it.
    if (!_eventPools)
        throw NullReferenceException("The context has no event pools to register its events with.");
    IEventPools& pools = *_eventPools;

    // Player-state commands.
    Register<AscensionCompletePlayerEvent>(pools, &Context::_rewardManager, &Context::_currencyManager,
                                           &Context::_eventManager);
    // Needs no service: the command works on the content it receives through Initialize.
    Register<AdvanceStagePlayerEvent>(pools);
    Register<AutomateGeneratorPlayerEvent>(pools, &Context::_currencyManager);
    // The slots listed after the pools supply the event's constructor arguments, so they have to
    // match its parameters in type and order; this command takes just the currency manager.
    Register<NewContentPlayerEvent>(pools, &Context::_currencyManager);
    Register<NewStagePlayerEvent>(pools, &Context::_currencyManager);
    Register<BuyGeneratorPlayerEvent>(pools, &Context::_currencyManager, &Context::_timerService);
    Register<BuyCollectorPlayerEvent>(pools, &Context::_currencyManager, &Context::_timerService);
    Register<ClaimGoalPlayerEvent>(pools, &Context::_rewardManager, &Context::_currencyManager,
                                   &Context::_eventManager);
    Register<CollectFromGeneratorPlayerEvent>(pools, &Context::_currencyManager, &Context::_timerService);
    Register<CollectFromCollectorPlayerEvent>(pools, &Context::_currencyManager, &Context::_timerService);
    Register<CreateGoalPlayerEvent>(pools);
    Register<IncrementGeneratorUnitPlayerEvent>(pools, &Context::_currencyManager, &Context::_economy,
                                                &Context::_rewardManager, &Context::_eventManager);
    Register<NewUserPlayerEvent>(pools, &Context::_userSavedData);
    Register<SetContentPlayerEvent>(pools, &Context::_userSavedData);
    Register<ClearContentPlayerEvent>(pools, &Context::_userSavedData);
    Register<UpgradeCurrencyPlayerEvent>(pools, &Context::_currencyManager);
    Register<ToggleBoostPlayerEvent>(pools);
    Register<ToggleTimedBoostPlayerEvent>(pools, &Context::_timerService);
    Register<MakeExchangePlayerEvent>(pools, &Context::_currencyManager);
    Register<ToggleAvailablePlayerEvent>(pools);
    Register<OpenTimerTrunkPlayerEvent>(pools, &Context::_rewardManager, &Context::_currencyManager,
                                        &Context::_eventManager);
    Register<SetGoalProgressPlayerEvent>(pools);
    Register<ProgressGoalPlayerEvent>(pools);
    Register<LogLastActiveTimePlayerEvent>(pools);
    Register<TimerTrunkInitializePlayerEvent>(pools, &Context::_timerService);
    Register<MilestoneCompletedPlayerEvent>(pools);
    Register<ClaimEventRewardsPlayerEvent>(pools, &Context::_rewardManager, &Context::_currencyManager,
                                           &Context::_eventManager);

    // Notifications.
    Register<EntityAddedEvent>(pools);
    Register<EntityRemovedEvent>(pools);
    // Each type that Content sends needs its line here. Without this one, BeginStage would log
    // that the pool is missing and still initialise the stage, but no listener would hear of the
    // selection.
    Register<StageSelectedEvent>(pools);
    Register<CollectorStateChangedEvent>(pools);
    Register<CollectorInitializedEvent>(pools);
    Register<CollectorPayoutChangedEvent>(pools);
    Register<CollectorSpeedChangedEvent>(pools);
    Register<CurrencyChangedEvent>(pools);
    Register<CurrencyObtainedEvent>(pools);
    Register<GeneratorStateChangedEvent>(pools);
    Register<GeneratorInitializedEvent>(pools);
    Register<GeneratorPayoutChangedEvent>(pools);
    Register<GeneratorSpeedChangedEvent>(pools);
    Register<ModifierRegisteredEvent>(pools);
    Register<ModifierUnregisteredEvent>(pools);
    Register<ModifierIndexChangedEvent>(pools);
    Register<GeneratorUnitTargetHitEvent>(pools);
    Register<AscensionAvailableEvent>(pools);
    Register<AscensionStartEvent>(pools);
    // Registered under its own type: TakeEvent asks for exactly this class, and a pool for its
    // base ContentEvent would not stand in for it.
    Register<ContentInitializedEvent>(pools);
    Register<StageInitializedEvent>(pools);
    Register<StaticDataAddedEvent>(pools);
    Register<TimerTrunkAvailableEvent>(pools);
    Register<PreSerializationEvent>(pools);
    Register<PostSerializationEvent>(pools);
    Register<OfflineProgressEvent>(pools);
    Register<TimerTrunkStartEvent>(pools);
    Register<RewardGrantedEvent>(pools);
    Register<MilestoneProgressEvent>(pools);
    Register<PreClearContentEvent>(pools);
    Register<EventStartedEvent>(pools);
    Register<EventEndedEvent>(pools);
    Register<OfflineProgressEndEvent>(pools);
    Register<TicworkInitializedEvent>(pools);
}

void Context::UnbindEvents() {
    // The slot is empty when Bind failed before the pools were made or when UnBind has already
    // run; there is then nothing to reset.
    if (_eventPools)
        _eventPools->ResetPools();
}

// Placed on a scene's framework object by name.
ENGINE_COMPONENT(Context);

} // namespace Ticwork

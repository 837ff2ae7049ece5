#pragma once
// The composition root of the idle framework: an engine component on the
// framework's scene object, next to the main object and the engine event
// listener. Bind creates the 22 framework services in a fixed order, registers
// them in the service container, loads them one after the other and registers
// the blueprints of the pooled bus events; UnBind undoes it in four mirrored
// steps. Every step is virtual: a derived context adds services after the
// base step, or fills the protected slots with its own implementations in
// CreateServices (the game's context replaces the serializer, the saved-data
// manager, the timer service, the currency manager, the event content service
// and the logger), after which the base's bind, load, clean-up, unbind and
// destroy steps apply to the replacements unchanged.
//
// The context owns the services from creation until DestroyServices; the
// container only references them. Blueprints read the slots each time they
// make an event (late binding), so events made after a slot was replaced get
// the replacement. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "idle/DependencyContainer.h"
#include "idle/EventPools.h"

namespace Ticwork {

class IEngineEventListener;
class IEventPools;
class ISerializer;
class IEntityCache;
class IModifierCache;
class IPriorityLogger;
class IUserSavedData;
class IProjectionCalculator;
class IEventManager;
class IStaticDataManager;
class ISavedDataManager;
class ITimerService;
class IModifierManager;
class ICurrencyManager;
class IEconomy;
class IRewardManager;
class IEventContentService;
class ILoaderService;
class ITagService;
class ITradeService;
class IProjectionService;
class OfflineActivityTracker;

class IContext {
public:
    virtual ~IContext() = default;
    virtual std::shared_ptr<IDependencyContainer> dependencyContainer() = 0;
    virtual void Bind() = 0;
    virtual void UnBind() = 0;
};
ENGINE_INTERFACE(IContext);

class Context : public Engine::ComponentImpl<Context>, public IContext {
public:
    // The saved id of the user record read at creation.
    static constexpr std::string_view USER_SAVED_DATA_ID = "user_saved_data";

    Context() = default;
    // A copy is a fresh, unbound context with the same save folder.
    Context(const Context& other) : ComponentImpl(other), _saveFolder(other._saveFolder) {}
    ~Context() override;

    // The persistent data folder joined with "_gamesave"; computed on first use.
    static const std::filesystem::path& SAVE_FOLDER_PREFIX();

    // Created on first use; the same container lives as long as the component.
    std::shared_ptr<IDependencyContainer> dependencyContainer() override;
    // CreateServices, BindServices, LoadServices, BindEvents.
    void Bind() override;
    // UnbindEvents, CleanupServices, UnbindServices, DestroyServices. Not
    // overridable: a derived context changes the steps, not their order.
    void UnBind() final;

    virtual void CreateServices();
    // The services a game replaces with its own classes; CreateServices calls these where
    // their slots are made, in its order, and makes every other service itself.
    virtual std::shared_ptr<ISerializer> CreateSerializer();
    virtual std::shared_ptr<ITimerService> CreateTimerService();
    virtual std::shared_ptr<ISavedDataManager> CreateSavedDataManager(const std::shared_ptr<IDependencyContainer>& container);
    virtual std::shared_ptr<IPriorityLogger> CreateLogger();
    // The currency manager, made from the bus, the loader and the tag service.
    virtual std::shared_ptr<ICurrencyManager> CreateCurrencyManager();
    // Given the services made before it, in the constructor's order.
    virtual std::shared_ptr<IEventContentService> CreateEventContentService();
    virtual void BindServices();
    // Ends by making the logger slot the framework logger.
    virtual void LoadServices();
    // Ends by clearing the framework logger.
    virtual void CleanupServices();
    // Removes the 22 registrations; others (main object, content) stay.
    virtual void UnbindServices();
    // Drops the 22 slots; the container and the save folder stay.
    virtual void DestroyServices();
    // The blueprints of the 61 framework event types.
    virtual void BindEvents();
    // Refills every pool from its blueprint while the services still live.
    virtual void UnbindEvents();

    const std::string& saveFolderName() const { return _saveFolder; }
    // The name is one folder below SAVE_FOLDER_PREFIX, escaped as file names are
    // (Engine::Files::SanitizeFileName), so "..", "a/b" or "/x" never leave it.
    // A name too long for a folder is refused with an error; the old one stays.
    void SetSaveFolder(std::string saveFolder);

protected:
    // SAVE_FOLDER_PREFIX joined with the designer-set sub-folder.
    virtual std::filesystem::path saveFolder() const;

    // Called by every step for each service it handles, in order: a derived
    // context can follow the start-up (the base does nothing).
    enum class ServiceStep { Create, Bind, Load, Cleanup, Unbind, Destroy };
    virtual void OnServiceStep(ServiceStep step, std::string_view service) {
        (void)step;
        (void)service;
    }

    std::string _saveFolder;
    std::shared_ptr<IDependencyContainer> _container;
    std::shared_ptr<IEventPools> _eventPools;
    std::shared_ptr<ISerializer> _serializer;
    std::shared_ptr<IEntityCache> _entityCache;
    std::shared_ptr<IModifierCache> _modifierCache;
    std::shared_ptr<IEngineEventListener> _engineEventListener;
    std::shared_ptr<IPriorityLogger> _logger;
    std::shared_ptr<IUserSavedData> _userSavedData;
    std::shared_ptr<IProjectionCalculator> _projectionCalculator;
    std::shared_ptr<IEventManager> _eventManager;
    std::shared_ptr<IStaticDataManager> _staticDataManager;
    std::shared_ptr<ISavedDataManager> _savedDataManager;
    std::shared_ptr<ITimerService> _timerService;
    std::shared_ptr<IModifierManager> _modifierManager;
    std::shared_ptr<ICurrencyManager> _currencyManager;
    std::shared_ptr<IEconomy> _economy;
    std::shared_ptr<IRewardManager> _rewardManager;
    std::shared_ptr<IEventContentService> _eventContentService;
    std::shared_ptr<ILoaderService> _loaderService;
    std::shared_ptr<ITagService> _tagService;
    std::shared_ptr<ITradeService> _tradeService;
    std::shared_ptr<IProjectionService> _projectionService;
    std::shared_ptr<OfflineActivityTracker> _offlineActivityTracker;

    // Registers the blueprint of T: a new T made with the given slots as they
    // are when it runs (late binding); once the context is gone they read as
    // empty. A derived context's BindEvents uses it for its own types.
    template <class T, class... Slot>
    void Register(IEventPools& pools, std::shared_ptr<Slot> Context::*... slots) {
        if constexpr (sizeof...(Slot) == 0) {
            pools.AddEventToPool<T>();
        } else {
            if (!_blueprintOwner)
                _blueprintOwner = std::make_shared<Context*>(this);
            std::weak_ptr<Context*> owner = _blueprintOwner;
            pools.AddEventToPool(Engine::Types::Of<T>(),
                                 IEventPools::Blueprint([owner, slots...]() -> std::shared_ptr<IEvent> {
                                     std::shared_ptr<Context*> alive = owner.lock();
                                     Context* self = alive ? *alive : nullptr;
                                     return MakePooledEvent<T>((self ? self->*slots : std::shared_ptr<Slot>())...);
                                 }));
        }
    }

private:
    // The engine event listener component on this context's object (its
    // handler lists, which outlive the component); none without one.
    std::shared_ptr<IEngineEventListener> FindEngineEventListener() const;

    bool _bound = false;
    // What the blueprints hold to reach this context.
    std::shared_ptr<Context*> _blueprintOwner;
};
ENGINE_CLASS(Context, IContext);

} // namespace Ticwork

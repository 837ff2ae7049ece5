#pragma once
// The idle framework's entry object: an engine component on the framework's
// scene object, next to its context and the engine event listener. It binds
// the context, announces a new user and starts a game on one content: the
// content's static data, the user interface hook, the content id recorded in
// the user record, the content entity loaded and initialised, its current
// stage loaded and begun, TicworkInitializedEvent, then the timers. It loads
// the next stage on every stage advance and clears the content before another
// one starts. Every step is virtual; a derived main object adds its work
// around the base steps and calls StartGame itself to switch contents.
//
// Nothing here catches: a failing step ends StartGame's task with that
// failure and the steps after it do not run. Initialize and the stage-advance
// handler return nothing to wait on; their failures reach the engine log as
// unobserved task failures. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/core/TypeRegistry.h"
#include "idle/Context.h"

namespace Ticwork {

class AdvanceStagePlayerEvent;
class AscensionCompletePlayerEvent;
class EntitiesDatabase;
class IContent;
class IEventManager;
class ILoaderService;
class ITimerService;
class IUserSavedData;

class Main : public Engine::ComponentImpl<Main> {
public:
    Main() = default;
    // A copy keeps the designer-set fields only: it is unbound and has no content.
    Main(const Main& other);

    // The content id of every database, in array order ("" for one without content data).
    std::vector<std::string> contentIds() const;
    // The IContext component of this object, looked up on first use.
    IContext* context();
    std::shared_ptr<IDependencyContainer> dependencyContainer();
    // Resolved from the container on every read.
    std::shared_ptr<IEventManager> eventManager();
    std::shared_ptr<ILoaderService> loaderService();
    std::shared_ptr<IUserSavedData> userSavedData();
    std::shared_ptr<ITimerService> timerService();

    // The loaded content; still the last one after it was cleared.
    const std::shared_ptr<IContent>& content() const { return _content; }
    const std::string& contentId() const { return _contentId; }

    // Designer-set fields.
    const std::string& defaultContentId() const { return _defaultContentId; }
    void SetDefaultContentId(std::string contentId) { _defaultContentId = std::move(contentId); }
    const std::vector<std::shared_ptr<EntitiesDatabase>>& entitiesDatabases() const { return _entitiesDatabases; }
    void SetEntitiesDatabases(std::vector<std::shared_ptr<EntitiesDatabase>> databases) {
        _entitiesDatabases = std::move(databases);
    }
    const std::shared_ptr<EntitiesDatabase>& globalEntitiesDatabase() const { return _globalEntitiesDatabase; }
    void SetGlobalEntitiesDatabase(std::shared_ptr<EntitiesDatabase> database) {
        _globalEntitiesDatabase = std::move(database);
    }

    // Init, SetUser, then StartGame with the user record's content id (the
    // default content when it names none). Nothing to wait on.
    virtual void Initialize();
    // Clears a loaded content (CleanupUI, ClearContent), then LoadData,
    // InitializeUI, SetupContent, LoadContent, LoadStage, TicworkInitializedEvent
    // and the timers' frame updates, each awaited before the next.
    virtual Engine::Task<void> StartGame(std::string contentId);
    // Hooks for a front-end; the base does nothing.
    virtual void CleanupUI() {}
    virtual void OnStageLoadComplete() {}

    // Terminates, then removes this object's registration under Main.
    void OnDestroy() override;

protected:
    // Binds the context, then registers this object under Main.
    virtual void Init();
    // Unbinds the context (when Init bound it).
    virtual void Terminate();
    // A new user gets one NewUserPlayerEvent.
    virtual void SetUser();
    virtual void ClearContent();
    // The global database (when set) and the first database of the content.
    virtual Engine::Task<void> LoadData();
    virtual Engine::Task<void> SetupContent();
    virtual Engine::Task<void> LoadContent();
    virtual Engine::Task<void> LoadStage();
    virtual Engine::Task<void> InitializeUI();
    // The AdvanceStagePlayerEvent handler: loads and begins the new current
    // stage, then OnStageLoadComplete. Nothing to wait on.
    virtual void OnAdvanceStage(AdvanceStagePlayerEvent& advanceStagePlayerEvent);
    // Not subscribed by the base; raises NotImplementedException.
    virtual void OnAscensionComplete(AscensionCompletePlayerEvent& playerEvent);

    std::string _defaultContentId;
    std::vector<std::shared_ptr<EntitiesDatabase>> _entitiesDatabases;
    std::shared_ptr<EntitiesDatabase> _globalEntitiesDatabase;
    std::shared_ptr<IContent> _content;
    std::string _contentId;

private:
    Engine::Task<void> InitializeAsync();
    Engine::Task<void> AdvanceStageAsync();

    // Drops the registration Init made, when it still names this object.
    void Unregister();

    IContext* _context = nullptr;
    Engine::Ref<Engine::Component> _contextComponent;
    bool _contextBound = false;
    // Where Init registered this object; the container may outlive the context.
    std::weak_ptr<IDependencyContainer> _registeredIn;
};
ENGINE_CLASS(Main);

} // namespace Ticwork

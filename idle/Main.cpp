/*
 * Runs the start of a game as a chain of awaited steps and takes its bindings back when the
 * component is destroyed. Initialize binds the context first, since the later steps resolve their
 * services from its container, then hands the chosen content id to StartGame. That id is kept in
 * _contentId, which the data, setup and content steps read, while _content carries the loaded
 * entity on to the stage step. Stage advances arrive as events and reuse LoadStage.
 */
#include "idle/Main.h"

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "idle/ClearContentPlayerEvent.h"
#include "idle/ContentEvents.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntityCache.h"
#include "idle/EventManager.h"
#include "idle/Exceptions.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/IStageData.h"
#include "idle/LoaderService.h"
#include "idle/MainEvents.h"
#include "idle/SetContentPlayerEvent.h"
#include "idle/StageEvents.h"
#include "idle/StaticDataManager.h"
#include "idle/TicworkInitializedEvent.h"
#include "idle/TimerService.h"
#include "idle/UserSavedData.h"

namespace Ticwork {

// A missing record is logged and nothing is marked. Once the flag is cleared, SetUser returns
// early for this user.
void NewUserPlayerEvent::Apply() {
    if (!_userSavedData) {
        TicworkLog::LogException(NullReferenceException("NewUserPlayerEvent has no user saved data to mark."));
        return;
    }
    _userSavedData->SetIsNew(false);
}

// The context pointer, the bound flag and the registration keep their defaults, so the copy looks
// up its own context and destroying it does not unbind the original's. The databases themselves
// are shared, not cloned.
Main::Main(const Main& other)
    : ComponentImpl(other), _defaultContentId(other._defaultContentId), _entitiesDatabases(other._entitiesDatabases),
      _globalEntitiesDatabase(other._globalEntitiesDatabase) {}

std::vector<std::string> Main::contentIds() const {
    std::vector<std::string> ids;
    ids.reserve(_entitiesDatabases.size());
    for (const std::shared_ptr<EntitiesDatabase>& database : _entitiesDatabases) {
        const auto& asset = database ? database->contentData() : nullptr;
        // An empty string holds the place of a null database or one without content data, so
        // indexes match _entitiesDatabases: with a null second entry the result is "a", "", "c".
        ids.push_back(asset ? asset->id() : std::string());
    }
    return ids;
}

IContext* Main::context() {
    // The handle notices a context component destroyed before this one.
    if (!_contextComponent.Get())
        _context = nullptr;
    // A failed lookup is not remembered, so a context component added later is found by the next
    // call.
    if (!_context && gameObject()) {
        _context = gameObject()->GetComponent<IContext>();
        _contextComponent = Engine::Ref<Engine::Component>(dynamic_cast<Engine::Component*>(_context));
    }
    return _context;
}

std::shared_ptr<IDependencyContainer> Main::dependencyContainer() {
    IContext* owner = context();
    if (!owner)
        throw NullReferenceException("The main object has no context on its scene object.");
    return owner->dependencyContainer();
}

std::shared_ptr<IEventManager> Main::eventManager() { return dependencyContainer()->Resolve<IEventManager>(); }
std::shared_ptr<ILoaderService> Main::loaderService() { return dependencyContainer()->Resolve<ILoaderService>(); }
std::shared_ptr<IUserSavedData> Main::userSavedData() { return dependencyContainer()->Resolve<IUserSavedData>(); }
std::shared_ptr<ITimerService> Main::timerService() { return dependencyContainer()->Resolve<ITimerService>(); }

void Main::Initialize() {
    // Dropped at once: a failure is reported as an unobserved task failure.
    InitializeAsync();
}

Engine::Task<void> Main::InitializeAsync() {
    Init();
    SetUser();
    // The saved id is read after SetUser, so what the new-user event changed in the record by then
    // is seen here.
    std::string contentId = userSavedData()->contentId();
    if (contentId.empty())
        contentId = _defaultContentId;
    co_await StartGame(std::move(contentId));
}

void Main::Init() {
    IContext* owner = context();
    if (!owner)
        throw NullReferenceException("The main object has no context on its scene object.");
    // Set before Bind, so that Terminate still unbinds when Bind throws partway.
    _contextBound = true;
    owner->Bind();
    // Not owned: the component lives with its scene object, and OnDestroy
    // takes the registration back.
    std::shared_ptr<IDependencyContainer> container = dependencyContainer();
    // The aliasing constructor with an empty owner gives a pointer that has no reference count, so
    // dropping it never deletes this component.
    container->Bind<Main>(std::shared_ptr<Main>(std::shared_ptr<Main>(), this));
    _registeredIn = container;
}

// Works from the stored container, not the context, because OnDestroy has already unbound that.
// The weak pointer is reset first, so a second call does nothing, and the comparison with this
// spares a registration that another Main has made since.
void Main::Unregister() {
    std::shared_ptr<IDependencyContainer> container = _registeredIn.lock();
    _registeredIn.reset();
    if (container && container->IsBound<Main>() && container->Resolve<Main>().get() == this)
        container->UnBind<Main>();
}

void Main::Terminate() {
    if (!_contextBound)
        return;
    // Lowered before UnBind, so a repeated Terminate returns early.
    _contextBound = false;
    // A context destroyed first has unbound itself.
    if (IContext* owner = context())
        owner->UnBind();
}

void Main::OnDestroy() {
    Terminate();
    Unregister();
}

void Main::SetUser() {
    if (!userSavedData()->isNew())
        return;
    std::shared_ptr<IEventManager> events = eventManager();
    events->Dispatch(events->Get<NewUserPlayerEvent>());
}

Engine::Task<void> Main::StartGame(std::string contentId) {
    _contentId = std::move(contentId);
    // A content left from an earlier start is cleared before new data loads; on the first start
    // _content is null and this is skipped.
    if (_content) {
        CleanupUI();
        ClearContent();
    }
    co_await LoadData();
    co_await InitializeUI();
    co_await SetupContent();
    co_await LoadContent();
    co_await LoadStage();
    std::shared_ptr<IEventManager> events = eventManager();
    events->Dispatch(events->Get<TicworkInitializedEvent>());
    timerService()->BeginUpdates();
}

// Needs a loaded _content, which StartGame checks. Unsubscribing comes first so that no stage
// advance is handled during the clearing. PreClearContentEvent goes out before
// ClearContentPlayerEvent, on which LoaderService empties the entity cache, so its listeners are
// told of the content ahead of that.
void Main::ClearContent() {
    std::shared_ptr<IEventManager> events = eventManager();
    events->Unsubscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &Main::OnAdvanceStage));

    auto preClear = events->Get<PreClearContentEvent>();
    preClear->SetContent(_content);
    events->Dispatch(preClear);
    events->Dispatch(events->Get<ClearContentPlayerEvent>());

    _content->Cleanup(dependencyContainer()->Resolve<IEntityCache>());
}

Engine::Task<void> Main::LoadData() {
    std::shared_ptr<IStaticDataManager> staticData = dependencyContainer()->Resolve<IStaticDataManager>();
    std::vector<Engine::Task<void>> loads;
    if (_globalEntitiesDatabase)
        loads.push_back(_globalEntitiesDatabase->Load(staticData));
    for (const std::shared_ptr<EntitiesDatabase>& database : _entitiesDatabases) {
        const auto& asset = database ? database->contentData() : nullptr;
        // The first match wins: with ids "a", "b", "b" and content "b", the second database is
        // loaded and the third is not. When none matches, this step does not fail by itself.
        if (asset && asset->id() == _contentId) {
            loads.push_back(database->Load(staticData));
            break;
        }
    }
    co_await Engine::WhenAll(std::move(loads));
}

Engine::Task<void> Main::InitializeUI() { return Engine::Task<void>::CompletedTask(); }

// Not a coroutine: the work is done during the call and a failure is thrown straight to the
// caller. StartGame is one, so its task still ends with that failure.
Engine::Task<void> Main::SetupContent() {
    std::shared_ptr<IEventManager> events = eventManager();
    auto setContent = events->Get<SetContentPlayerEvent>();
    setContent->Initialize(_contentId);
    events->Dispatch(setContent);
    return Engine::Task<void>::CompletedTask();
}

Engine::Task<void> Main::LoadContent() {
    _content = co_await loaderService()->LoadEntity<IContent, IContentData>(_contentId);
    // Bound before Initialize, so code reached from there can already resolve IContent. The
    // subscription comes last, so an advance is not handled before the content is initialised.
    dependencyContainer()->Bind<IContent>(_content);
    _content->Initialize();
    eventManager()->Subscribe<AdvanceStagePlayerEvent>(Engine::MakeDelegate(this, &Main::OnAdvanceStage));
}

// The stage id is read from the content on each call, which lets the first load and every advance
// share this step. A stage that is still cached is begun again without being created anew.
Engine::Task<void> Main::LoadStage() {
    std::shared_ptr<IStage> stage = co_await loaderService()->LoadEntity<IStage, IStageData>(_content->currentStageId());
    _content->BeginStage(std::move(stage));
}

void Main::OnAdvanceStage(AdvanceStagePlayerEvent&) {
    // Dropped at once: a failure is reported as an unobserved task failure.
    AdvanceStageAsync();
}

Engine::Task<void> Main::AdvanceStageAsync() {
    co_await LoadStage();
    // Reached after an advance; the first stage, loaded by StartGame, does not pass through here.
    OnStageLoadComplete();
}

void Main::OnAscensionComplete(AscensionCompletePlayerEvent&) {
    throw NotImplementedException("Main does not handle AscensionCompletePlayerEvent.");
}

} // namespace Ticwork

/*
 * Owns the scenes and takes them through building, activation and unloading. Callers hold integer
 * handles that are looked up on each use, so a Scene whose data is gone reads as invalid instead
 * of dangling. Loads and unloads asked for inside a hook or a builder go into a pending list,
 * which RunPendingLoads works off; otherwise they run at once through Build and UnloadNow. Both
 * call user code that can change the scene list, which is why they look scenes up again by handle
 * afterwards.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <exception>
#include <map>

namespace Engine {

namespace {

constexpr const char* KeptSceneName = "DontDestroyOnLoad";

// Names its scene by handle, so an operation whose scene has meanwhile gone can be recognised and
// skipped. The mode matters only for loads.
struct PendingOperation {
    bool load = true;
    int handle = 0;
    LoadSceneMode mode = LoadSceneMode::Single;
};

template <class F>
struct Listener {
    int id;
    F call;
};

struct ManagerState {
    std::map<std::string, SceneManager::Builder, std::less<>> registry;
    // In load order; the kept scene among them once it exists.
    std::vector<std::unique_ptr<SceneData>> scenes;
    // Starts at 1 because 0 stands for no scene. Reset leaves it alone, so a Scene kept from
    // before cannot match a newer one.
    int nextHandle = 1;
    int activeHandle = 0;
    // A stack of the scenes whose builders are running, innermost last. While it is not empty,
    // loads and unloads are queued.
    std::vector<int> building;
    std::vector<PendingOperation> pending;
    int nextListenerId = 1;
    std::vector<Listener<SceneManager::LoadedListener>> loaded;
    std::vector<Listener<SceneManager::UnloadedListener>> unloaded;
    std::vector<Listener<SceneManager::ActiveChangedListener>> activeChanged;
};

ManagerState& M() {
    // Never deleted, so the state stays usable while other static objects are destroyed at exit.
    static ManagerState* state = new ManagerState;
    return *state;
}

template <class F>
void Guarded(const F& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Error("Unknown exception in a scene listener or builder");
    }
}

// Copies first: listeners may add or remove listeners.
template <class L, class... Args>
void Notify(const std::vector<L>& listeners, Args... args) {
    const std::vector<L> snapshot = listeners;
    // Each call is guarded by itself, so a throwing listener does not silence the rest. One
    // removed during the round is still called from the snapshot.
    for (const auto& l : snapshot) Guarded([&] { l.call(args...); });
}

SceneData* NewScene(const std::string& name) {
    auto& m = M();
    auto data = std::make_unique<SceneData>();
    data->handle = m.nextHandle++;
    data->name = name;
    // The scene lives on the heap, so this pointer survives growth of the vector and ends only
    // when the scene is erased.
    SceneData* raw = data.get();
    m.scenes.push_back(std::move(data));
    return raw;
}

// Leaves out the kept scene and those still waiting to be built; counting, unloading by name and
// choosing a new active scene go by this.
bool IsOrdinary(const SceneData& d) { return !d.kept && !d.queued; }

} // namespace

// Defined where GameObject is a complete type, which destroying the owned roots requires.
SceneData::SceneData() = default;
SceneData::~SceneData() = default;

// ---- Scene -------------------------------------------------------------------

SceneData* Scene::Data() const { return _handle != 0 ? SceneManager::Find(_handle) : nullptr; }

bool Scene::IsValid() const { return Data() != nullptr; }

const std::string& Scene::name() const {
    // Gives an invalid scene something to return a reference to. For a valid one the reference
    // points into the scene's data and lasts only as long as that.
    static const std::string empty;
    const SceneData* d = Data();
    return d != nullptr ? d->name : empty;
}

bool Scene::isLoaded() const {
    const SceneData* d = Data();
    return d != nullptr && d->loaded;
}

int Scene::rootCount() const {
    const SceneData* d = Data();
    return d != nullptr ? static_cast<int>(d->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (const SceneData* d = Data())
        for (const auto& root : d->roots) out.push_back(root.get());
    return out;
}

GameObject* Scene::CreateGameObject(std::string name) const {
    SceneData* d = Data();
    if (d == nullptr) {
        Log::Error("Scene.CreateGameObject: the scene is no longer loaded");
        return nullptr;
    }
    return SceneManager::CreateIn(d, std::move(name));
}

// ---- AsyncOperation ------------------------------------------------------------

void AsyncOperation::AddCompletedListener(Completed listener) {
    if (!listener) return;
    // A listener that comes after completion is called at once and not stored.
    if (_done)
        Guarded([&] { listener(*this); });
    else
        _listeners.push_back(std::move(listener));
}

void AsyncOperation::Complete(Scene scene) {
    // Both fields are set before any listener runs, so listeners see the finished result, and one
    // added from inside a listener is called straight away.
    _done = true;
    _scene = scene;
    std::vector<Completed> listeners;
    listeners.swap(_listeners);
    for (auto& l : listeners) Guarded([&] { l(*this); });
}

// ---- SceneManager ----------------------------------------------------------------

SceneData* SceneManager::Find(int handle) {
    for (const auto& d : M().scenes)
        if (d->handle == handle) return d.get();
    return nullptr;
}

GameObject* SceneManager::CreateIn(SceneData* scene, std::string name) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), nullptr));
    GameObject* go = owned.get();
    // The scene takes ownership and the object learns its scene before RefreshHierarchy runs, so
    // whatever that sets off finds the object in place.
    scene->roots.push_back(std::move(owned));
    go->_scene = scene;
    go->RefreshHierarchy();
    return go;
}

SceneData* SceneManager::CreationTarget() {
    auto& m = M();
    // Objects made without naming a scene go to the innermost scene being built, even while
    // another is active. Otherwise the active scene takes them, and GetActiveScene makes one if
    // there is none.
    if (!m.building.empty())
        if (SceneData* d = Find(m.building.back())) return d;
    return Find(GetActiveScene()._handle);
}

// Creates the scene on first use, which appends to the scene list, so it must not be called while
// iterating over that list.
SceneData* SceneManager::KeptScene() {
    for (const auto& d : M().scenes)
        if (d->kept) return d.get();
    SceneData* d = NewScene(KeptSceneName);
    d->kept = true;
    d->loaded = true;
    return d;
}

// Queued scenes are left out and the kept scene comes last, wherever it stands in load order. The
// pointers hold only until a scene is unloaded.
std::vector<SceneData*> SceneManager::AllScenes() {
    std::vector<SceneData*> out;
    SceneData* kept = nullptr;
    for (const auto& d : M().scenes) {
        if (d->queued) continue;
        if (d->kept)
            kept = d.get();
        else
            out.push_back(d.get());
    }
    if (kept != nullptr) out.push_back(kept);
    return out;
}

void SceneManager::SetActiveHandle(int handle) {
    auto& m = M();
    const int previous = m.activeHandle;
    m.activeHandle = handle;
    // Setting the same scene again or clearing to 0 notifies nobody. The previous scene may
    // already be gone, in which case listeners get an invalid Scene.
    if (previous != handle && handle != 0) Notify(m.activeChanged, Scene(previous), Scene(handle));
}

void SceneManager::Register(std::string name, Builder builder) {
    if (name.empty() || !builder) {
        Log::Error("SceneManager.Register: a scene needs a name and a builder");
        return;
    }
    // Registering a name again replaces its builder.
    M().registry[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) { return M().registry.find(name) != M().registry.end(); }

void SceneManager::UnloadNow(int handle, bool pickNewActive) {
    auto& m = M();
    // OnDestroy hooks may make objects here again; a few rounds catch them.
    for (int round = 0; round < 8; ++round) {
        SceneData* d = Find(handle);
        if (d == nullptr || d->roots.empty()) break;
        // Destroying one root can run hooks that destroy another or change the root list, so the
        // loop goes over weak handles; a dead one yields null, which DestroyImmediate ignores.
        std::vector<Ref<GameObject>> roots;
        for (const auto& root : d->roots) roots.emplace_back(root.get());
        for (const Ref<GameObject>& root : roots) Object::DestroyImmediate(root.Get());
    }
    SceneData* d = Find(handle);
    if (d == nullptr) return;
    d->loaded = false;
    // Listeners can still look up the scene's name here, though it no longer counts as loaded. The
    // data is erased only afterwards.
    Notify(m.unloaded, Scene(handle));
    // Searched for after the notification, because listeners may have changed the vector and
    // invalidated earlier iterators.
    auto it = std::find_if(m.scenes.begin(), m.scenes.end(), [handle](const auto& s) { return s->handle == handle; });
    if (it != m.scenes.end()) m.scenes.erase(it);
    if (m.activeHandle == handle) {
        m.activeHandle = 0;
        if (pickNewActive)
            for (const auto& other : m.scenes)
                if (IsOrdinary(*other) && other->loaded) {
                    SetActiveHandle(other->handle);
                    // Leaving at once is required: the active-changed listeners may have altered
                    // m.scenes, which would invalidate this loop.
                    break;
                }
    }
}

Scene SceneManager::Build(SceneData* scene, LoadSceneMode mode) {
    auto& m = M();
    const int handle = scene->handle;
    auto it = m.registry.find(scene->name);
    // A copy: the builder may register scenes.
    const Builder builder = it != m.registry.end() ? it->second : Builder();
    if (mode == LoadSceneMode::Single) {
        // Handles are collected first because UnloadNow erases from m.scenes. No new active scene
        // is picked in between, since the scene being built takes over below.
        std::vector<int> others;
        for (const auto& d : m.scenes)
            if (d->handle != handle && IsOrdinary(*d)) others.push_back(d->handle);
        for (int other : others) UnloadNow(other, false);
    }
    // From here until the pop, objects created without a scene land in this one, and loads or
    // unloads requested by the builder are postponed.
    m.building.push_back(handle);
    if (builder) Guarded([&] { builder(Scene(handle)); });
    m.building.pop_back();
    // User code has run since the pointer was taken, so the scene is looked up afresh and may be
    // gone.
    scene = Find(handle);
    if (scene == nullptr) return Scene();
    scene->loaded = true;
    // The first hooks, once the whole scene exists.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : scene->roots) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots)
        if (GameObject* go = root.Get()) go->RefreshHierarchy();
    if (Find(handle) == nullptr) return Scene();
    // An additive scene becomes active only if no existing scene is. Activation comes before the
    // loaded notice, so loaded listeners already see the new active scene.
    if (mode == LoadSceneMode::Single || Find(m.activeHandle) == nullptr) SetActiveHandle(handle);
    Notify(m.loaded, Scene(handle), mode);
    return Scene(handle);
}

Scene SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto& m = M();
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\" is registered");
        return Scene();
    }
    // The scene gets its handle even if building has to wait, so the caller has something to hold;
    // isLoaded turns true only once Build has run.
    SceneData* scene = NewScene(name);
    // Tearing objects down under a running hook (or builder) is not safe: wait for the frame's end.
    if (LifeCycle::InsideHook() || !m.building.empty()) {
        // Hides the scene from name lookups, counts and Single-mode unloading until its turn
        // comes.
        scene->queued = true;
        m.pending.push_back({true, scene->handle, mode});
        return Scene(scene->handle);
    }
    return Build(scene, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Error("LoadSceneAsync: no scene named \"" + name + "\" is registered");
        operation->Complete(Scene());
        return operation;
    }
    // The name is captured by value because the caller's string may be gone by the next frame; the
    // shared pointer keeps the operation alive until then.
    MainThread::PostNextFrame([operation, name, mode] { operation->Complete(LoadScene(name, mode)); });
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    MainThread::PostNextFrame([operation, name] {
        UnloadScene(name);
        // Completes with an empty Scene whether or not the unload succeeded; a failure shows only
        // in the log.
        operation->Complete(Scene());
    });
    return operation;
}

// Among scenes of the same name the one loaded first is taken. Returning straight from the loop
// matters, because the unload erases from the vector being walked.
bool SceneManager::UnloadScene(const std::string& name) {
    for (const auto& d : M().scenes)
        if (d->name == name && IsOrdinary(*d)) return UnloadScene(Scene(d->handle));
    Log::Error("UnloadScene: no loaded scene named \"" + name + "\"");
    return false;
}

bool SceneManager::UnloadScene(Scene scene) {
    SceneData* d = Find(scene._handle);
    if (d == nullptr || d->kept) {
        Log::Error(d == nullptr ? "UnloadScene: the scene is not loaded"
                                : "UnloadScene: the scene of kept objects cannot be unloaded");
        return false;
    }
    auto& m = M();
    if (d->queued || LifeCycle::InsideHook() || !m.building.empty()) {
        // True here means accepted, not yet done. For a scene still queued, the unload lands
        // behind its load, so it is built first and then torn down.
        m.pending.push_back({false, d->handle, LoadSceneMode::Single});
        return true;
    }
    UnloadNow(d->handle, true);
    return true;
}

Scene SceneManager::CreateScene(const std::string& name) {
    if (name.empty()) {
        Log::Error("CreateScene: a scene needs a name");
        return Scene();
    }
    // Makes an empty scene without a builder and without telling the loaded listeners; it becomes
    // active only if no other scene is.
    SceneData* d = NewScene(name);
    d->loaded = true;
    if (Find(M().activeHandle) == nullptr) SetActiveHandle(d->handle);
    return Scene(d->handle);
}

// Asking can change state: without an active scene, one is created, activated and announced to the
// active-changed listeners.
Scene SceneManager::GetActiveScene() {
    if (SceneData* d = Find(M().activeHandle)) return Scene(d->handle);
    // There is always somewhere to put a new object.
    SceneData* d = NewScene("Untitled");
    d->loaded = true;
    SetActiveHandle(d->handle);
    return Scene(d->handle);
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* d = Find(scene._handle);
    if (d == nullptr || !d->loaded || !IsOrdinary(*d)) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    SetActiveHandle(d->handle);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& d : M().scenes)
        if (d->name == name && !d->queued) return Scene(d->handle);
    return Scene();
}

int SceneManager::sceneCount() {
    int count = 0;
    for (const auto& d : M().scenes)
        if (IsOrdinary(*d)) ++count;
    return count;
}

Scene SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (const auto& d : M().scenes) {
        if (!IsOrdinary(*d)) continue;
        // Only ordinary scenes advance the index, in step with sceneCount. A negative index
        // matches nothing and ends in the error below.
        if (i++ == index) return Scene(d->handle);
    }
    Log::Error("GetSceneAt: index " + std::to_string(index) + " out of range");
    return Scene();
}

bool SceneManager::MoveGameObjectToScene(GameObject* object, Scene scene) {
    SceneData* target = Find(scene._handle);
    if (object == nullptr || object->IsBeingDestroyed() || target == nullptr || target->queued) {
        Log::Error("MoveGameObjectToScene: needs a live object and a loaded scene");
        return false;
    }
    if (object->ParentObject() != nullptr || object->_scene == nullptr) {
        Log::Error("MoveGameObjectToScene: \"" + object->name() + "\" is not a root object of a scene");
        return false;
    }
    if (object->_scene == target) return true;
    // Ownership passes from the old scene to the new one through this pointer; dropping it before
    // the push would destroy the object. The scene pointers of the whole tree follow before the
    // hierarchy is refreshed.
    std::unique_ptr<GameObject> owned = object->ReleaseFromOwner();
    if (!owned) return false;
    target->roots.push_back(std::move(owned));
    object->SetSceneRecursive(target);
    object->RefreshHierarchy();
    return true;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    auto& m = M();
    // The three lists draw ids from one counter, so an id is unique across them and RemoveListener
    // needs no kind.
    m.loaded.push_back({m.nextListenerId, std::move(listener)});
    return m.nextListenerId++;
}

int SceneManager::AddSceneUnloadedListener(UnloadedListener listener) {
    auto& m = M();
    m.unloaded.push_back({m.nextListenerId, std::move(listener)});
    return m.nextListenerId++;
}

int SceneManager::AddActiveSceneChangedListener(ActiveChangedListener listener) {
    auto& m = M();
    m.activeChanged.push_back({m.nextListenerId, std::move(listener)});
    return m.nextListenerId++;
}

void SceneManager::RemoveListener(int id) {
    auto& m = M();
    auto drop = [id](auto& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& l) { return l.id == id; }), list.end());
    };
    drop(m.loaded);
    drop(m.unloaded);
    drop(m.activeChanged);
}

void SceneManager::RunPendingLoads() {
    auto& m = M();
    // Loads asked for by these loads' hooks run in the next rounds.
    for (int round = 0; round < 4 && !m.pending.empty(); ++round) {
        std::vector<PendingOperation> batch;
        // Swapping leaves the list free for requests made while this batch runs. What is left
        // after four rounds waits for the next call, so scenes that keep loading each other cannot
        // hang the frame. Two Single loads, A then B, build A first and then unload it for B.
        batch.swap(m.pending);
        for (const PendingOperation& op : batch) {
            SceneData* d = Find(op.handle);
            // An earlier operation may have removed the scene, for example when its unload was
            // requested twice.
            if (d == nullptr) continue;
            if (op.load) {
                d->queued = false;
                Build(d, op.mode);
            } else {
                UnloadNow(op.handle, true);
            }
        }
    }
}

void SceneManager::Reset() {
    auto& m = M();
    // Pending work and listeners go first, so the teardown below notifies nobody. Registered
    // builders are kept.
    m.pending.clear();
    m.loaded.clear();
    m.unloaded.clear();
    m.activeChanged.clear();
    m.activeHandle = 0;
    // OnDestroy hooks may create objects, even in a new scene, so the roots are gathered again
    // each round, up to eight times.
    for (int round = 0; round < 8 && !m.scenes.empty(); ++round) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& d : m.scenes)
            for (const auto& root : d->roots) roots.emplace_back(root.get());
        if (roots.empty()) break;
        for (const Ref<GameObject>& root : roots) Object::DestroyImmediate(root.Get());
    }
    m.scenes.clear();
    m.building.clear();
    // Cleared a second time, because a hook during the teardown may have made another scene
    // active.
    m.activeHandle = 0;
}

} // namespace Engine

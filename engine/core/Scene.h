#pragma once
// Scenes: named sets of root objects. A scene is registered once with a
// builder that populates it; LoadScene runs the builder (single mode first
// destroys every object not kept with DontDestroyOnLoad). Objects made while a
// builder runs get their first hooks once the whole scene is built.
// Scene is a small handle: it reads as invalid once its scene is unloaded.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Storage behind a Scene handle (engine-internal: game code uses Scene).
struct SceneData {
    int handle = 0;
    std::string name;
    // False while the builder runs: its objects get no hooks yet.
    bool loaded = false;
    // The scene of objects kept across loads.
    bool kept = false;
    // A load asked for from inside a hook, waiting for the end of the frame.
    bool queued = false;
    std::vector<std::unique_ptr<GameObject>> roots;

    SceneData();
    ~SceneData();
};

class Scene {
public:
    Scene() = default;

    bool IsValid() const;
    // Empty for an invalid scene.
    const std::string& name() const;
    bool isLoaded() const;
    int handle() const { return _handle; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    // A new root object of this scene; null (logged) when the scene is gone.
    GameObject* CreateGameObject(std::string name = "GameObject") const;

    bool operator==(const Scene& other) const { return _handle == other._handle; }

private:
    friend class SceneManager;
    friend class GameObject;
    explicit Scene(int handle) : _handle(handle) {}
    SceneData* Data() const;

    int _handle = 0;
};

// A scene load or unload that finishes in a later frame.
class AsyncOperation {
public:
    using Completed = std::function<void(AsyncOperation&)>;

    bool isDone() const { return _done; }
    float progress() const { return _done ? 1.0f : 0.0f; }
    // The loaded scene once done; invalid when the load failed, and after an unload.
    Scene scene() const { return _scene; }
    // Runs when the operation completes, or now if it already has.
    void AddCompletedListener(Completed listener);

private:
    friend class SceneManager;
    void Complete(Scene scene);

    bool _done = false;
    Scene _scene;
    std::vector<Completed> _listeners;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;
    using LoadedListener = std::function<void(Scene scene, LoadSceneMode mode)>;
    using UnloadedListener = std::function<void(Scene scene)>;
    using ActiveChangedListener = std::function<void(Scene previous, Scene next)>;

    // Registering a name again replaces its builder. Registrations survive Shutdown.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Loads a registered scene now and answers it; from inside a component hook
    // or a builder the load happens at the end of the frame (the answer is valid
    // but not yet loaded). An unknown name logs an error and answers an invalid scene.
    static Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads in the next frame's continuation phase.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                           LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and forgets it; false (logged) when not loaded.
    static bool UnloadScene(const std::string& name);
    static bool UnloadScene(Scene scene);
    // Unloads in the next frame's continuation phase; completes then, also when
    // no such scene is loaded (logged).
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // An empty loaded scene (no builder).
    static Scene CreateScene(const std::string& name);

    // The scene new objects go to.
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(std::string_view name);
    // Loaded scenes, not counting the one of objects kept across loads.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // Moves a root object (and its tree) to another loaded scene.
    static bool MoveGameObjectToScene(GameObject* object, Scene scene);

    static int AddSceneLoadedListener(LoadedListener listener);
    static int AddSceneUnloadedListener(UnloadedListener listener);
    static int AddActiveSceneChangedListener(ActiveChangedListener listener);
    static void RemoveListener(int id);

    // Called by the frame loop at the end of a frame: loads requested from hooks.
    static void RunPendingLoads();
    // Destroys every object of every scene (kept ones too), forgets the scenes,
    // pending loads and listeners. Registrations stay.
    static void Reset();

private:
    friend class GameObject;
    friend class Transform;
    friend class Scene;

    static SceneData* Find(int handle);
    static GameObject* CreateIn(SceneData* scene, std::string name);
    // The building scene, else the active one (made on demand).
    static SceneData* CreationTarget();
    static SceneData* KeptScene();
    static std::vector<SceneData*> AllScenes();
    static Scene Build(SceneData* scene, LoadSceneMode mode);
    static void UnloadNow(int handle, bool pickNewActive);
    static void SetActiveHandle(int handle);
};

} // namespace Engine

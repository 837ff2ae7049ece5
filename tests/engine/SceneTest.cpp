// Scenes: registration, single and additive loads, kept objects, async loads,
// loads asked for from inside hooks, and unloading.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Writes its hooks as "label.Hook" into a journal it does not own. Several probes share the
// fixture's journal, so the order of entries across objects can be compared, and the journal has
// to outlive them because OnDestroy writes to it too.
class Probe : public ComponentImpl<Probe> {
public:
    Probe(Journal* journal, std::string label) : _journal(journal), _label(std::move(label)) {}
    int configured = 0;
    // -1 means Awake has not run; 0 would mean it ran before the builder set configured.
    int seenInAwake = -1;
    std::function<void(Probe&)> onUpdate;

    void Awake() override {
        seenInAwake = configured;
        Note("Awake");
    }
    void Start() override { Note("Start"); }
    void Update() override {
        // Empty unless a test sets it, and calling an empty std::function would throw
        // std::bad_function_call.
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { _journal->push_back(_label + "." + hook); }
    Journal* _journal;
    std::string _label;
};

class SceneTest : public ::testing::Test {
protected:
    // The tests provoke errors on purpose, so stderr is switched off and the listener gathers the
    // messages instead. Anything below Error is left out, which keeps the exact error counts in
    // the tests meaningful.
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        // Each scene has one root with a probe named after the scene, and a child.
        for (const char* name : {"Menu", "Level", "Overlay"}) {
            // The builder runs later, on load, so it takes name by value: a pointer to a string
            // literal, valid for the whole program. It also holds this, so it may run only while
            // the fixture lives.
            SceneManager::Register(name, [this, name](Scene scene) {
                GameObject* root = scene.CreateGameObject(std::string(name) + "Root");
                Probe* probe = root->AddComponent<Probe>(&journal, name);
                probe->configured = 7; // set after AddComponent: Awake must still see it
                GameObject::Create(std::string(name) + "Child", root->transform());
            });
        }
    }
    // Shutdown comes first, while the journal and the error listener still exist, since objects
    // destroyed by it can write to both.
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    static std::vector<std::string> RootNames(Scene scene) {
        std::vector<std::string> names;
        for (GameObject* go : scene.GetRootGameObjects()) names.push_back(go->name());
        return names;
    }

    Journal journal;
    std::vector<std::string> errors;

private:
    int _logId = 0;
};

using Names = std::vector<std::string>;

TEST_F(SceneTest, BuilderObjectsAwakeOnceTheSceneIsBuilt) {
    Scene menu = SceneManager::LoadScene("Menu");
    ASSERT_TRUE(menu.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), menu);
    EXPECT_EQ(RootNames(menu), (Names{"MenuRoot"}));
    Probe* probe = GameObject::FindObjectOfType<Probe>();
    ASSERT_NE(probe, nullptr);
    // 7 shows that Awake waited until the builder had set the field. An Awake run inside
    // AddComponent would have seen 0, and one that never ran would leave -1.
    EXPECT_EQ(probe->seenInAwake, 7);
    EXPECT_EQ(GameObject::Find("MenuRoot/MenuChild")->scene(), menu);
}

TEST_F(SceneTest, SingleLoadDestroysAllButKeptObjects) {
    Scene menu = SceneManager::LoadScene("Menu");
    GameObject* kept = GameObject::Create("Services");
    // Held by Ref because a Ref turns false once its object is destroyed, which a raw pointer
    // cannot show. These are read after the load.
    Ref<Probe> keptProbe = kept->AddComponent<Probe>(&journal, "Services");
    Object::DontDestroyOnLoad(kept);
    Ref<GameObject> menuRoot = GameObject::Find("MenuRoot");
    Ref<GameObject> menuChild = GameObject::Find("MenuChild");
    // Lets the pending Start calls of Menu and Services run before the journal is cleared;
    // otherwise "Services.Start" would turn up in the exact lists below.
    Runtime::Instance().Step(10);
    journal.clear();

    Scene level = SceneManager::LoadScene("Level");

    // The old scene is torn down before the new one wakes. There is no "Services.OnDestroy"
    // because that object was kept, and no "Level.Start" because Start waits for the next frame.
    EXPECT_EQ(journal, (Journal{"Menu.OnDestroy", "Level.Awake"}));
    EXPECT_FALSE(menuRoot);
    EXPECT_FALSE(menuChild);
    EXPECT_FALSE(menu.IsValid()) << "an unloaded scene's handle reads as invalid";
    EXPECT_TRUE(menu.name().empty());
    EXPECT_TRUE(keptProbe);
    EXPECT_EQ(SceneManager::GetActiveScene(), level);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("Services"), nullptr) << "kept objects are still found";

    Runtime::Instance().Step(10);
    // The journal was not cleared after the load, so this is the earlier list with Start added.
    EXPECT_EQ(journal, (Journal{"Menu.OnDestroy", "Level.Awake", "Level.Start"}));
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveSceneAndUnloadsSeparately) {
    Scene level = SceneManager::LoadScene("Level");
    Scene overlay = SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene(), level);
    // The index follows load order: Level is 0 and Overlay is 1.
    EXPECT_EQ(SceneManager::GetSceneAt(1), overlay);
    EXPECT_EQ(SceneManager::GetSceneByName("Overlay"), overlay);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    EXPECT_NE(GameObject::Find("OverlayRoot"), nullptr);
    EXPECT_EQ(GameObject::Create("Loose")->scene(), level) << "new objects go to the active scene";

    EXPECT_TRUE(SceneManager::UnloadScene("Overlay"));
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    EXPECT_TRUE(SceneManager::UnloadScene(level));
    EXPECT_EQ(SceneManager::sceneCount(), 0);
    // Level is already gone. The refused unload answers false and logs the one error counted
    // below, so the two good unloads must have logged none.
    EXPECT_FALSE(SceneManager::UnloadScene("Level"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SceneTest, ListenersHearLoadsUnloadsAndActiveChanges) {
    std::vector<std::string> heard;
    SceneManager::AddSceneLoadedListener([&](Scene s, LoadSceneMode mode) {
        heard.push_back("loaded " + s.name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
    });
    SceneManager::AddSceneUnloadedListener([&](Scene s) { heard.push_back("unloaded " + s.name()); });
    // This id is kept because the listener is removed half way through the test.
    const int active = SceneManager::AddActiveSceneChangedListener(
        [&](Scene, Scene next) { heard.push_back("active " + next.name()); });

    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    SceneManager::RemoveListener(active);
    SceneManager::LoadScene("Level");

    // A single load reports the active change before the load itself. Loading Level unloads both
    // scenes in load order and then reports the load; "active Level" is missing because that
    // listener was removed. The unload listener can still read the scene's name, although a handle
    // read after the unload gives an empty one.
    EXPECT_EQ(heard, (Names{"active Menu", "loaded Menu single", "loaded Overlay additive", "unloaded Menu",
                            "unloaded Overlay", "loaded Level single"}));
}

TEST_F(SceneTest, AsyncLoadCompletesOnTheNextFrame) {
    SceneManager::LoadScene("Menu");
    auto operation = SceneManager::LoadSceneAsync("Level");
    bool completed = false;
    // Turns true only if the listener ran and the operation already knew the loaded scene, so one
    // flag checks both.
    operation->AddCompletedListener([&](AsyncOperation& op) { completed = op.scene().name() == "Level"; });
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(GameObject::Find("LevelRoot"), nullptr);

    Runtime::Instance().Step(10);

    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(completed);
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("LevelRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, AsyncUnloadTakesTheSceneAwayOnTheNextFrame) {
    SceneManager::LoadScene("Menu");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    bool goneWhenHeard = false;
    auto operation = SceneManager::UnloadSceneAsync("Overlay");
    // Looks at the state from inside the listener: when completion is announced, the operation's
    // handle and a lookup by name must both be invalid already.
    operation->AddCompletedListener([&](AsyncOperation& op) {
        goneWhenHeard = !op.scene().IsValid() && !SceneManager::GetSceneByName("Overlay").IsValid();
    });
    EXPECT_FALSE(operation->isDone());
    EXPECT_NE(GameObject::Find("OverlayRoot"), nullptr);

    Runtime::Instance().Step(10);

    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(goneWhenHeard);
    EXPECT_EQ(GameObject::Find("OverlayRoot"), nullptr);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(errors.empty());

    // A scene no longer loaded: logged, and the operation still completes.
    auto again = SceneManager::UnloadSceneAsync("Overlay");
    Runtime::Instance().Step(10);
    EXPECT_TRUE(again->isDone());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SceneTest, LoadFromInsideAHookWaitsForTheEndOfTheFrame) {
    SceneManager::LoadScene("Menu");
    Probe* menuProbe = GameObject::FindObjectOfType<Probe>();
    // The step below destroys the probe, so the raw pointer must not be used after it; the Ref is
    // what can still be asked.
    Ref<Probe> menuRef = menuProbe;
    bool stillAliveAfterCall = false;
    // Starts as an invalid handle. The hook fills it with what LoadScene answers at once, and that
    // same handle must read as loaded after the step.
    Scene requested;
    menuProbe->onUpdate = [&](Probe& self) {
        requested = SceneManager::LoadScene("Level");
        stillAliveAfterCall = self.gameObject() != nullptr && menuRef;
        // Keeps a later Update from asking again. It comes last because clearing the function
        // destroys this closure together with its captures.
        self.onUpdate = nullptr;
    };

    Runtime::Instance().Step(10);

    EXPECT_TRUE(stillAliveAfterCall) << "the caller is not torn down under its own Update";
    EXPECT_FALSE(menuRef);
    EXPECT_TRUE(requested.isLoaded());
    EXPECT_EQ(SceneManager::GetActiveScene(), requested);
}

TEST_F(SceneTest, BadRequestsAreLoggedAndAnswerNeutralValues) {
    Scene missing = SceneManager::LoadScene("Nowhere");
    EXPECT_FALSE(missing.IsValid());
    // An unknown scene still gives an operation, already done, so a caller waiting on it needs
    // neither a null check nor a step.
    EXPECT_TRUE(SceneManager::LoadSceneAsync("Nowhere")->isDone());
    EXPECT_EQ(missing.CreateGameObject("X"), nullptr);
    EXPECT_FALSE(SceneManager::SetActiveScene(missing));
    EXPECT_EQ(SceneManager::GetSceneAt(5), Scene());
    // Five bad calls, five errors: the load, the async load, creating in an invalid scene, making
    // it active, and an index past the end.
    EXPECT_EQ(errors.size(), 5u);
}

TEST_F(SceneTest, ObjectsMoveBetweenScenes) {
    Scene level = SceneManager::LoadScene("Level");
    Scene extra = SceneManager::CreateScene("Extra");
    GameObject* root = GameObject::Find("LevelRoot");
    ASSERT_TRUE(SceneManager::MoveGameObjectToScene(root, extra));
    EXPECT_EQ(root->scene(), extra);
    EXPECT_EQ(GameObject::Find("LevelChild")->scene(), extra) << "children follow";
    // LevelRoot was the scene's only root. The emptied scene stays usable, as creating Other in it
    // shows.
    EXPECT_EQ(level.rootCount(), 0);
    EXPECT_FALSE(SceneManager::MoveGameObjectToScene(GameObject::Find("LevelChild"), level)) << "roots only";

    GameObject* other = level.CreateGameObject("Other");
    // LevelChild is in Extra by now, under LevelRoot. Its new parent lives in Level, so this
    // change of parent also crosses scenes.
    GameObject::Find("LevelChild")->transform()->SetParent(other->transform());
    EXPECT_EQ(GameObject::Find("LevelChild")->scene(), level) << "reparenting moves the scene too";
}

} // namespace

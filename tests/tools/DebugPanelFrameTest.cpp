// The developer panels' frame: the many-panel host finds its panels (inactive
// ones too), initialises them shown or hidden, flips them with its button and
// cleans them up; the one-panel front-end initialises its panel shown after
// itself; the collection texts of debug messages.
#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "idle/DependencyContainer.h"
#include "idle/EventManager.h"
#include "idle/EventPools.h"
#include "idle/TicworkLog.h"
#include "tools/debug/CanvasDebugUI.h"
#include "tools/debug/DebugUtils.h"

namespace {

using namespace Ticwork;
using Ticwork::Tools::Common::Debug::CanvasDebugHost;
using Ticwork::Tools::Common::Debug::CanvasDebugTool;
using Ticwork::Tools::Common::Debug::CanvasDebugUI;

// Writes what it was asked into a shared journal; `empty` makes it a panel
// with nothing to offer, which stays hidden.
class JournalPanel : public Engine::ComponentImpl<JournalPanel, CanvasDebugTool> {
public:
    // Not owned and may be null, in which case nothing is noted. The fixture points all its panels
    // at one journal, so the order of calls across panels can be compared.
    std::vector<std::string>* journal = nullptr;
    bool empty = false;
    // Held from Initialize to Cleanup, so a test can see both that the host passed its container
    // on and that the panel let it go.
    std::shared_ptr<IDependencyContainer> container;

    // Notes the state that was asked for, before Toggle applies it. An empty panel asked to show
    // would note "init shown" and yet stay hidden.
    void Initialize(std::shared_ptr<IDependencyContainer> dependencyContainer, bool active) override {
        container = dependencyContainer;
        Note("init " + std::string(active ? "shown" : "hidden"));
        Toggle(active);
    }
    // Filters the request instead of the host doing so: the host asks every panel alike, and an
    // empty one turns a show into a hide.
    void Toggle(bool active) override { CanvasDebugTool::Toggle(active && !empty); }
    void Cleanup() override {
        container.reset();
        Note("cleanup");
    }

private:
    // Puts the object's name first, as in "First init hidden", so that entries of different panels
    // can be told apart.
    void Note(const std::string& what) {
        if (journal != nullptr) journal->push_back(gameObject()->name() + " " + what);
    }
};
ENGINE_CLASS(JournalPanel, CanvasDebugTool);

// Lets a test set the panel reference in code, where a scene would otherwise fill it in.
class SinglePanelUI : public Engine::ComponentImpl<SinglePanelUI, CanvasDebugUI<JournalPanel>> {
public:
    void SetPanel(JournalPanel* panel) { _canvasDebugTool = Engine::Ref<JournalPanel>(panel); }
};
// The front-end's template over a test panel is a class of its own, so it is registered too and
// the chain from SinglePanelUI up to CanvasUI has no gap.
ENGINE_CLASS(CanvasDebugUI<JournalPanel>, Ticwork::Tools::Common::CanvasUI);
ENGINE_CLASS(SinglePanelUI, CanvasDebugUI<JournalPanel>);

// The least a panel needs to be initialised: a container with an event manager bound. The members
// are built before the constructor body, so the bus exists when it is bound.
struct Framework {
    std::shared_ptr<EventManager> bus = std::make_shared<EventManager>(std::make_shared<EventPools>(2));
    std::shared_ptr<DependencyContainer> container = std::make_shared<DependencyContainer>();
    Framework() { container->Bind<IEventManager>(bus); }
};

// Builds a small tree of panels under one root object, without a scene or the game, and collects
// what the panels were asked in one journal.
class DebugPanelFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Log::SetStderrEnabled(false);
        root = Engine::GameObject::Create("Debug");
    }
    void TearDown() override {
        // The root takes its children and their components with it, and goes while the runtime
        // still stands.
        if (root) Engine::Object::DestroyImmediate(root);
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Log::SetStderrEnabled(true);
    }
    JournalPanel* Panel(const std::string& name, Engine::GameObject* parent) {
        Engine::GameObject* object = Engine::GameObject::Create(name, parent->transform());
        auto* panel = object->AddComponent<JournalPanel>();
        panel->journal = &journal;
        return panel;
    }
    // A host on the root with its toggle button and `enabled` as the scene's value.
    CanvasDebugHost* Host(bool enabled) {
        // The name and the parent matter: the reference "Debug/Toggle#Button" below is looked up
        // by this path.
        button = Engine::GameObject::Create("Toggle", root->transform())->AddComponent<Engine::Button>();
        auto* host = root->AddComponent<CanvasDebugHost>();
        Engine::Json::Value fields = {{"_toggleButton", {{"ref", "Debug/Toggle#Button"}}}, {"_debugEnabled", enabled}};
        // The scope gives the reference its root to search from, so it must be alive while the
        // fields are read.
        Engine::Serialized::ReferenceScope scope(std::vector<Engine::GameObject*>{root});
        EXPECT_TRUE(Engine::ComponentRegistry::FieldsFromJson(*host, fields).ok);
        // Called by hand after the fields are filled, so that it runs with the button reference in
        // place.
        host->Awake();
        return host;
    }
    // Reads the panel's own flag, not whether its parents are active. Inner can count as shown
    // while the Folded object above it stays inactive.
    static bool Shown(JournalPanel* panel) { return panel->gameObject()->activeSelf(); }

    Engine::GameObject* root = nullptr;
    Engine::Button* button = nullptr;
    std::vector<std::string> journal;
    Framework framework;
};

} // namespace

TEST_F(DebugPanelFrame, TheHostFindsEveryPanelBelowItAndShowsOrHidesThemAll) {
    JournalPanel* first = Panel("First", root);
    Engine::GameObject* folded = Engine::GameObject::Create("Folded", root->transform());
    JournalPanel* inner = Panel("Inner", folded);
    JournalPanel* boosts = Panel("Boosts", root);
    boosts->empty = true;
    // Switched off before the host searches, so a search that skipped inactive objects would miss
    // Inner.
    folded->SetActive(false);
    CanvasDebugHost* host = Host(false);

    host->Initialize(framework.container);
    // Hierarchy order, the panel on the inactive object included, each hidden as the scene says.
    EXPECT_EQ(journal, (std::vector<std::string>{"First init hidden", "Inner init hidden", "Boosts init hidden"}));
    ASSERT_EQ(host->tools().size(), 3u);
    EXPECT_EQ(inner->container, framework.container);
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(Shown(inner));

    // A click shows them, but a panel with nothing to offer stays hidden; a second click
    // restores the state before the first.
    ASSERT_TRUE(button->Press());
    EXPECT_TRUE(host->debugEnabled());
    EXPECT_TRUE(Shown(first));
    EXPECT_TRUE(Shown(inner));
    EXPECT_FALSE(Shown(boosts));
    // The flag goes from false to true and back to false, and the panels follow it each time.
    ASSERT_TRUE(button->Press());
    EXPECT_FALSE(Shown(first));
    EXPECT_FALSE(Shown(inner));

    // Cleanup reaches every panel; a later Initialize searches again and finds a new one.
    journal.clear();
    host->Cleanup();
    EXPECT_EQ(journal, (std::vector<std::string>{"First cleanup", "Inner cleanup", "Boosts cleanup"}));
    EXPECT_EQ(first->container, nullptr);
    // Added below Folded rather than at the root, so its place in the next search, after Inner and
    // before Boosts, shows that a branch is walked to its end before the next sibling.
    Panel("Late", folded);
    journal.clear();
    host->Initialize(framework.container);
    EXPECT_EQ(journal, (std::vector<std::string>{"First init hidden", "Inner init hidden", "Late init hidden",
                                                 "Boosts init hidden"}));
    EXPECT_EQ(first->container, framework.container) << "a panel works again after its cleanup";
}

TEST_F(DebugPanelFrame, AHostWithoutPanelsFindsNoneAndItsClicksAndCleanupDoNothing) {
    CanvasDebugHost* host = Host(true);
    host->Initialize(framework.container);
    EXPECT_TRUE(host->tools().empty());
    // The click still flips the flag, from true to false, although there is no panel to tell.
    ASSERT_TRUE(button->Press());
    EXPECT_FALSE(host->debugEnabled());
    host->Cleanup();
    EXPECT_TRUE(journal.empty());
}

TEST_F(DebugPanelFrame, TheOnePanelFrontEndInitialisesItsPanelShownAfterItselfAndCleansItUpAfterIt) {
    JournalPanel* panel = Panel("Panel", root);
    // Starts inactive, so that being shown afterwards can only come from the initialisation.
    panel->gameObject()->SetActive(false);
    auto* ui = root->AddComponent<SinglePanelUI>();
    ui->SetPanel(panel);
    Engine::Task<void> start = ui->Initialize(framework.container, nullptr, "main");
    // The start must have finished when the call returns, since no frame is stepped here.
    ASSERT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel init shown"}));
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(ui->canvasDebugTool(), panel);
    ui->Cleanup();
    // The whole journal is compared, so a second initialisation or a repeated cleanup would fail
    // too.
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel init shown", "Panel cleanup"}));
}

TEST(DebugUtils, CollectionsReadAsTheirElementsBetweenBraces) {
    using Ticwork::Tools::Common::Debug::DebugUtils::ToString;
    // Typed null pointers, because the overload is chosen by the collection's type. A missing
    // collection reads "null", which keeps it apart from an empty one, "{}".
    const std::vector<int>* none = nullptr;
    const std::map<std::string, int>* noMap = nullptr;
    const std::vector<int> empty;
    const std::array<int, 3> three{1, 2, 3};
    const std::list<std::string> words{"fire", "ash"};
    // Entries read as key:value in the map's own order, which is sorted by key: a before b.
    const std::map<std::string, int> map{{"a", 1}, {"b", 2}};
    const std::map<int, double> numbers;
    EXPECT_EQ(ToString(none), "null");
    EXPECT_EQ(ToString(noMap), "null");
    EXPECT_EQ(ToString(&empty), "{}");
    EXPECT_EQ(ToString(&three), "{1, 2, 3}");
    EXPECT_EQ(ToString(&words), "{fire, ash}");
    EXPECT_EQ(ToString(&map), "{a:1, b:2}");
    EXPECT_EQ(ToString(&numbers), "{}");
}

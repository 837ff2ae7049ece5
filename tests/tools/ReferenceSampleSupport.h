#pragma once
// The reference sample (data/Resources/Databases/Reference*.json) on the
// plain framework, shared by the sample and front-end tests: a framework
// context and the front-end's main object on the stepped runtime, saving
// into a folder of their own, with or without the front-end scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "economy/IBoost.h"
#include "economy/ICurrencyManager.h"
#include "economy/IModifierManager.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiInput.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EntitiesDatabaseValidator.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/StageTestSupport.h"
#include "idle/TicworkLog.h"
#include "idle/TimerService.h"
#include "progression/IGoal.h"
#include "progression/events/IEventContent.h"
#include "progression/events/IEventSettings.h"
#include "tests/support/engine/TestPaths.h"
#include "reference/CanvasGeneratorView.h"
#include "reference/CanvasMain.h"
#include "reference/CanvasMilestoneView.h"


namespace ReferenceSampleSupport {

using namespace Ticwork;
using Ticwork::Tools::Common::CanvasMain;
namespace fs = std::filesystem;

inline constexpr const char* MAIN_CONTENT = "reference_content";
inline constexpr const char* EVENT_CONTENT = "reference_event";

inline std::shared_ptr<EntitiesDatabase> Database(const char* name) {
    return EntitiesDatabase::FromResource(std::string("Databases/") + name);
}

// The framework's scene object as the app builds it for the sample: engine
// event listener, a plain context (saving into the test's folder) and the
// front-end's main object with the three sample databases.
class ReferenceSampleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetStderrEnabled(false);
        _logId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level >= Engine::LogLevel::Error)
                engineErrors.push_back(text);
        });
        Engine::Paths::SetDataRoot(TestSupport::SourceDir() / "data");
        Engine::Runtime::Instance().UseSteppedClock(ProgressionTestSupport::T0);
        folder = FrameworkSceneSupport::MakeTempFolder("reference");
        global = Database("ReferenceGlobalDatabase");
        sample = Database("ReferenceSampleDatabase");
        event = Database("ReferenceEventDatabase");
        ASSERT_TRUE(global && sample && event) << "a sample database could not be read";
        MakeFramework();
        ASSERT_NE(main, nullptr);
        // What the app sets before it starts the sample: the databases, the global one apart.
        main->SetEntitiesDatabases({sample, event});
        main->SetGlobalEntitiesDatabase(global);
    }
    void TearDown() override {
        if (host)
            Engine::Object::DestroyImmediate(host);
        TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Paths::SetDataRoot("");
        Engine::Log::RemoveListener(_logId);
        Engine::Log::SetStderrEnabled(true);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The framework's scene object, built by hand: listener, context, main object.
    virtual void MakeFramework() {
        host = Engine::GameObject::Create("Ticwork");
        host->AddComponent<EngineEventListener>();
        AddContext(*host);
        main = host->AddComponent<CanvasMain>();
        main->SetDefaultContentId(MAIN_CONTENT);
    }
    // The plain context, saving into the test's folder.
    void AddContext(Engine::GameObject& object) {
        auto* context = object.AddComponent<StageTestSupport::StageContext>();
        context->folder = folder;
        context->log = log;
    }

    // The app's start: Initialize (the scene's starter runs it itself on the first frame),
    // then frames until the default content's stage is begun.
    void Start() {
        if (!startsItself)
            main->Initialize();
        Engine::Runtime::Instance().RunUntil([&] { return content() && content()->currentStage(); }, 2000);
        ASSERT_TRUE(content() && content()->currentStage())
            << "the sample did not start: " << (engineErrors.empty() ? "no error logged" : engineErrors.front());
    }
    // StartGame to its end on the stepped runtime.
    void Switch(const std::string& contentId) {
        Engine::Task<void> start = main->StartGame(contentId);
        Engine::Runtime::Instance().RunUntil([&] { return start.IsCompleted(); }, 2000);
        ASSERT_TRUE(start.IsCompletedSuccessfully()) << "switching to " << contentId;
        ASSERT_EQ(content()->staticDataId(), contentId);
    }

    std::shared_ptr<IContent> content() const { return main->content(); }
    std::shared_ptr<IStage> stage() const { return content()->currentStage(); }
    template <class T>
    std::shared_ptr<T> Resolve() {
        return main->dependencyContainer()->Resolve<T>();
    }
    std::shared_ptr<ICurrencyManager> currencies() { return Resolve<ICurrencyManager>(); }
    double Amount(const std::string& id) { return currencies()->GetCurrencyAmount(id); }
    std::shared_ptr<IUpgradeableCurrency> Card(const std::string& id) {
        return currencies()->GetCurrency<IUpgradeableCurrency>(id);
    }
    int64_t Now() { return Resolve<ITimerService>()->timestamp(); }

    std::shared_ptr<IGeneratorEntity> Generator(const std::string& id) {
        std::shared_ptr<IGeneratorEntity> generator = stage()->GetGenerator(id);
        EXPECT_NE(generator, nullptr) << id;
        return generator;
    }
    // Frames until the producer waits to be collected, then one collection.
    void Harvest(const std::shared_ptr<IBaseCollectorEntity>& producer) {
        ASSERT_EQ(producer->generatorStateType(), GeneratorStateType::Produce) << producer->instanceId();
        Engine::Runtime::Instance().RunUntil(
            [&] { return producer->generatorStateType() == GeneratorStateType::WaitToCollect; }, 10000);
        ASSERT_EQ(producer->generatorStateType(), GeneratorStateType::WaitToCollect) << producer->instanceId();
        ASSERT_TRUE(producer->Collect(1)) << producer->instanceId();
    }
    // Harvests until the currency reaches the amount (a hundred harvests at most).
    void HarvestUntil(const std::shared_ptr<IBaseCollectorEntity>& producer, const std::string& currency, double amount) {
        for (int i = 0; i < 100 && Amount(currency) < amount; ++i) {
            Harvest(producer);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        ASSERT_GE(Amount(currency), amount) << "after a hundred harvests of " << producer->instanceId();
    }
    std::shared_ptr<IGoal> Goal(int32_t slot, const std::string& id) {
        std::shared_ptr<IGoal> goal = stage()->GetActiveGoal(slot);
        EXPECT_TRUE(goal && goal->staticDataId() == id) << "slot " << slot << " shows " << (goal ? goal->staticDataId() : "none");
        return goal;
    }

    fs::path folder;
    std::shared_ptr<ProgressionTestSupport::RecordingLogger> log =
        std::make_shared<ProgressionTestSupport::RecordingLogger>();
    std::vector<std::string> engineErrors;
    std::shared_ptr<EntitiesDatabase> global, sample, event;
    Engine::GameObject* host = nullptr;
    CanvasMain* main = nullptr;
    // The scene's starter runs Initialize itself.
    bool startsItself = false;

private:
    int _logId = 0;
};

// The front-end scene "ReferenceFrontEnd" headless on the sample: the panels fill from
// the framework's events, the rows act on the entities, and entering the event's world
// and coming back repopulates them. The scene's plain context is swapped for one saving
// into the test's folder before the start.
class ReferenceFrontEndScene : public ReferenceSampleWorld {
protected:
    // The scroll list's content, below the canvas and as a scene path.
    static constexpr const char* CONTENT = "List/Viewport/Content/";
    static constexpr const char* LIST = "ReferenceCanvas/List/Viewport/Content/";

    void MakeFramework() override {
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        if (auto* headless = dynamic_cast<Engine::HeadlessRenderer*>(&Engine::RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        if (!Engine::SceneManager::IsRegistered("ReferenceFrontEnd"))
            Engine::SceneLoader::Register("ReferenceFrontEnd", "Scenes/ReferenceFrontEnd");
        Engine::SceneManager::LoadScene("ReferenceFrontEnd");
        host = Engine::GameObject::Find("Ticwork");
        ASSERT_NE(host, nullptr) << "the scene did not load: " << (engineErrors.empty() ? "" : engineErrors.front());
        Context* sceneContext = host->GetComponent<Context>();
        ASSERT_NE(sceneContext, nullptr);
        ASSERT_EQ(typeid(*sceneContext), typeid(Context)) << "the scene's context is the plain framework context";
        Engine::Object::DestroyImmediate(sceneContext);
        AddContext(*host);
        main = host->GetComponent<CanvasMain>();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->canvasUI(), nullptr);
        startsItself = true;
        EXPECT_EQ(main->defaultContentId(), MAIN_CONTENT);
    }
    void TearDown() override {
        ReferenceSampleWorld::TearDown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
    }

    // An object below the scroll list's content, hidden ones included.
    Engine::GameObject* Object(const std::string& path) {
        Engine::GameObject* canvas = Engine::GameObject::Find("ReferenceCanvas");
        Engine::Transform* found = canvas ? canvas->transform()->Find(std::string(CONTENT) + path) : nullptr;
        EXPECT_NE(found, nullptr) << path;
        return found ? found->gameObject() : nullptr;
    }
    // The texts of the shown labels below an object, in hierarchy order.
    std::vector<std::string> ShownTexts(const std::string& path) {
        std::vector<std::string> texts;
        if (Engine::GameObject* object = Object(path))
            for (Engine::Label* text : object->GetComponentsInChildren<Engine::Label>())
                texts.push_back(text->text());
        return texts;
    }
    std::string Text(const std::string& path) {
        Engine::GameObject* object = Object(path);
        Engine::Label* text = object ? object->GetComponent<Engine::Label>() : nullptr;
        return text ? text->text() : "<no label at " + path + ">";
    }
    bool Shown(const std::string& path) {
        Engine::GameObject* object = Object(path);
        return object && object->activeInHierarchy();
    }
    void Press(const std::string& path) {
        Engine::GameObject* object = Object(path);
        Engine::Button* button = object ? object->GetComponent<Engine::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->Press()) << path << " is not interactable";
    }
    template <class T>
    int ShownRows(const std::string& path) {
        int shown = 0;
        if (Engine::GameObject* object = Object(path))
            for (T* row : object->GetComponentsInChildren<T>(true))
                shown += row->gameObject()->activeInHierarchy() ? 1 : 0;
        return shown;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Engine::Runtime::Instance().Step(16);
    }
};

} // namespace ReferenceSampleSupport

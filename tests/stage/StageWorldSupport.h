/*
 * Brings up the whole game in memory and drives it frame by frame. SetUp binds the services, fills
 * the bundle service with content and registers a scene builder, but opens no level. EnterStage
 * then starts the framework, loads the records and enters gameplay; the accessors for nests,
 * panels, generators and currencies rely on it having succeeded. Tests act through UI taps and
 * drags, then step frames to let the effects happen. Derived fixtures change the platform,
 * services or database text through virtual hooks that SetUp calls. TearDown resets the state
 * shared by the process.
 */
#pragma once
// A day's stage as the game builds it, on the stepped runtime: the kernel's
// services in a container, the framework started by the game's main object on
// a one-day content of three nests (tests/stage/data), the content database
// with the nests' and dragons' records, and a level scene whose stage creates
// its nests from the shipped nest, panel and model templates. The stage is
// entered through the gameplay service with the game's choreographer from its
// shipped template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "engine/text/Localization.h"
#include "economy/IProducerEntities.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/UiInput.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "gameplay/RenderingService.h"
#include "gameplay/UnitAnimatorBase.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/TicworkLog.h"
#include "kernel/CameraService.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameStateService.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/Messenger.h"
#include "kernel/ObjectPoolService.h"
#include "stage/AttractionInstance.h"
#include "stage/AttractionListViewItem.h"
#include "stage/CindervaleChoreographer.h"
#include "stage/CindervaleLevelData.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/StageInstance.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/core/NavigationService.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

namespace StageWorld {

namespace fs = std::filesystem;

// A file that does not open gives an empty text and no error here, so a wrong path shows up later,
// in whatever parses the result.
inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The nests of the test content, bottom first.
inline const char* const kGenerators[] = {"mg01_generator01", "mg01_generator02", "mg01_generator03"};
// Paired with kGenerators by index: the dragon at i belongs to the nest at i. Both lists need
// three entries, because the loops below run to 3.
inline const char* const kDragons[] = {"mg01_character01", "mg01_character02", "mg01_character03"};

// The content database of tests/stage/data as JSON, without its comment lines.
inline Engine::Json::Value ContentDatabase() {
    // The file is JSON with whole-line comments, which the lines below drop before parsing. A line
    // such as "  // note" goes, while a comment after a value would stay. Only spaces count as
    // indentation.
    std::string json;
    std::istringstream lines(ReadText(TestSupport::SourceDir() / "tests/stage/data/StageWorldDatabase.json"));
    // The npos test comes first because substr would throw on a line that is empty or all spaces;
    // such lines are kept.
    for (std::string line; std::getline(lines, line);)
        if (line.find_first_not_of(" ") == std::string::npos || line.substr(line.find_first_not_of(" "), 2) != "//")
            json += line + "\n";
    return Engine::Json::Value::parse(json);
}

// A test that needs the stage calls EnterStage itself, so it can still change the content, the
// user data or obtainedAtStart between SetUp and entry.
class World : public ::testing::Test {
protected:
    // The scene's name ties three places together: the level record, the scene bundle and the
    // registered builder. They all take it from here.
    static constexpr const char* kScene = "Stage_Test";
    // 50 frames make one second; the frame limits in the waiting helpers are easiest to read with
    // this in mind.
    static constexpr int64_t kFrameMs = 20;

    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        // Virtual, so a derived fixture can put a window here. It runs before anything is loaded
        // or created.
        UsePlatform();
        Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
        Engine::Resources::ClearCache();
        // Templates loaded by an earlier test in the same process are dropped, so this test reads
        // its own from the root set above.
        Engine::Template::ClearCache();
        // A temporary folder for this test, handed to the framework below and deleted in TearDown.
        folder = FrameworkSceneSupport::MakeTempFolder("stage-world");

        installer = Engine::GameObject::Create("Installer");
        Engine::Object::DontDestroyOnLoad(installer);
        container = installer->AddComponent<Brasswick::Core::DiContainer>();
        store = container->Bind<Brasswick::Core::InMemoryUserDataStore>(true);
        users = container->Bind<Cindervale::CindervaleUserService>(false, true);
        bundles = container->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
        container->Bind<Brasswick::Core::DiscStorageService>();
        bridge = container->BindFromNewObject<Cindervale::TicworkService>();
        container->Bind<Brasswick::Core::ConfigService>();
        gameState = container->Bind<Brasswick::Core::GameStateService>();
        input = container->BindFromNewObject<Brasswick::Core::InputService>();
        database = container->Bind<Cindervale::CindervaleDatabaseService>(false, true);
        container->Bind<Brasswick::Core::CameraService>();
        pools = container->BindFromNewObject<Brasswick::Core::ObjectPoolService>();
        container->Bind<Brasswick::Core::Rendering::RenderingService>();
        // The template is kept in a member so that it stays loaded for the life of the fixture,
        // not just for this call.
        canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
        canvas = container->BindFromTemplate(canvasTemplate->root()->GetComponent<Brasswick::UI::UICanvas>(), nullptr,
                                             false, true, false);
        container->Bind<Brasswick::UI::NavigationService>();
        uiTemplate = Engine::GameObject::CreateDetached("UIService");
        ui = container->BindFromTemplate(uiTemplate->AddComponent<Brasswick::UI::CindervaleUIService>(), nullptr,
                                         false, false, true);
        gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplay = container->BindFromTemplate(gameplayTemplate->AddComponent<Cindervale::CindervaleGameplayService>(),
                                               nullptr, false, false, true);
        // Fresh user data for each test; EnterStage later writes the dragon intros already seen
        // into it.
        users->UserData = std::make_shared<Cindervale::DragonUserData>();
        // Comes after the standard services and ahead of the resolve at the end, so an added
        // service can depend on any of those above and be injected like them.
        BindMoreServices();

        // Needs bundles from above. The level, nest and dragon records must be in place before
        // EnterStage asks for them.
        AddContent();
        framework = Engine::GameObject::Create("Ticwork");
        Engine::Object::DontDestroyOnLoad(framework);
        framework->AddComponent<Ticwork::EngineEventListener>();
        // The folder is set before the main component is added below, so the context is complete
        // by the time main exists.
        framework->AddComponent<FrameworkSceneSupport::FolderContext>()->folder = folder;
        main = framework->AddComponent<Cindervale::CindervaleMain>();
        // The content id under which AddContent files its records and EnterStage loads the
        // database.
        main->SetDefaultContentId("mg01_content");
        // Connects the two halves: the container's bridge service gets the main object that lives
        // outside the container.
        bridge->SetCindervaleMainInstance(main);
        RegisterScene();

        // Last, when the bindings are complete. Resolving comes before initialising, so that a
        // service finds its dependencies set when it starts, and the first frame follows only
        // then.
        container->ResolveDependencies(false);
        container->Initialize();
        Step();
    }

    void TearDown() override {
        Engine::LocalizationManager::Instance().Clear();
        // The framework object goes first, while the container and its services still exist. The
        // pointer is null until SetUp has reached its creation.
        if (framework) Engine::Object::DestroyImmediate(framework);
        // Destroyed explicitly, since the installer was marked to survive scene changes.
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Ticwork::TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Engine::Time::SetTimeScale(1.0f);
        // With an error code remove_all reports a file system error instead of throwing, so a
        // folder that cannot be deleted does not fail the test.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The headless platform unless a test draws in a window.
    virtual void UsePlatform() { Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>()); }
    // Services a test adds to the kernel's, bound before the container resolves.
    virtual void BindMoreServices() {}
    // The content database's text as the test's stage reads it.
    virtual std::string EditDatabase(std::string text) const { return text; }

    // The content's databases, the game records of its nests and dragons, the level, the nest
    // models and the dragons' rig.
    void AddContent() {
        const fs::path source = TestSupport::SourceDir();
        // The global database is shared with the idle tests' data; only the content database
        // belongs to the stage tests.
        bundles->AddAsset("global", "GlobalDatabase",
                          Ticwork::EntitiesDatabase::FromText(
                              ReadText(source / "tests/idle/data/Resources/Databases/GlobalDatabase.json"), "global"));
        // The raw text goes through EditDatabase before it is parsed, so an override sees the file
        // with its comment lines still in it.
        bundles->AddAsset("mg01_content", "ContentDatabase",
                          Ticwork::EntitiesDatabase::FromText(
                              EditDatabase(ReadText(source / "tests/stage/data/StageWorldDatabase.json")), "mg01_content"));
        // One nest, one dragon and one model per round. For i = 0 these are mg01_generator01,
        // mg01_character01 and NestModel_01, with dragon index 1: the arrays count from 0, the
        // names and the index from 1.
        for (int i = 0; i < 3; ++i) {
            auto nest = std::make_shared<Cindervale::AttractionData>();
            nest->MetadataId = kGenerators[i];
            // Ties the dragon to its nest; the id has to match the MetadataId of the dragon record
            // made below.
            nest->AssociatedDragons = {kDragons[i]};
            nest->ModelData = std::make_shared<Cindervale::AttractionModelData>();
            nest->ModelData->TemplateName = "NestModel_0" + std::to_string(i + 1);
            nest->ModelData->NameLocId = "Nest " + std::to_string(i + 1);
            // Record names are a prefix plus the id, for example "Attraction_mg01_generator01".
            // ReplaceContentDatabase builds the same names again, so the prefixes must agree.
            bundles->AddAsset("mg01_content", std::string("Attraction_") + kGenerators[i], nest);
            auto dragon = std::make_shared<Cindervale::DragonData>();
            dragon->MetadataId = kDragons[i];
            dragon->ModelData = std::make_shared<Cindervale::DragonModelData>();
            // The three dragons share one rig, added after the loop under this same name.
            dragon->ModelData->TemplateName = "rig_test";
            dragon->ModelData->DragonIndex = i + 1;
            bundles->AddAsset("mg01_content", std::string("Dragon_") + kDragons[i], dragon);

            // Has to come out equal to the nest record's TemplateName above, since it is the key
            // of the model in its archive as well as its file name.
            const std::string model = "NestModel_0" + std::to_string(i + 1);
            const auto json = Engine::Json::Value::parse(ReadText(source / "data/Archives/attraction_models" / (model + ".json")));
            std::unique_ptr<Engine::GameObject> tree = Engine::Template::FromJson(json, model, model);
            bundles->AddAsset("attraction_models", model, std::shared_ptr<Engine::GameObject>(tree.release()));
        }
        // The GUID is the content id and SceneName the registered scene, which is how entering
        // this content leads to the builder in RegisterScene.
        auto level = std::make_shared<Cindervale::CindervaleLevelData>();
        level->GUID = "mg01_content";
        level->SceneName = kScene;
        level->AttractionBackgroundLeft = Engine::AssetRef<Engine::Template>(
            "Prefabs/Gameplay/Attractions/AttractionBackgroundLeft",
            Engine::Template::Load("Prefabs/Gameplay/Attractions/AttractionBackgroundLeft"));
        level->AttractionBackgroundRight = Engine::AssetRef<Engine::Template>(
            "Prefabs/Gameplay/Attractions/AttractionBackgroundRight",
            Engine::Template::Load("Prefabs/Gameplay/Attractions/AttractionBackgroundRight"));
        bundles->AddAsset("mg01_content", "Level_mg01", level);
        // A rig with nothing but an animator is enough here: the dragons need a model to load, not
        // a picture.
        auto rig = Engine::GameObject::CreateDetached("Rig");
        rig->AddComponent<Brasswick::Core::Gameplay::UnitAnimatorBase>();
        bundles->AddAsset("dragon_models", "rig_test", std::shared_ptr<Engine::GameObject>(rig.release()));
        // The bundle name is derived by the gameplay service's own function, so the scene is filed
        // where that service looks for it.
        bundles->AddScene(Brasswick::Core::GameplayService::LevelBundleName(kScene), kScene);
    }

    // The level scene: the stage with its markers and the shipped nest templates.
    static void RegisterScene() {
        // Registers a builder for the scene and creates nothing yet. The function captures
        // nothing, so it does not depend on the fixture that registered it.
        Engine::SceneManager::Register(kScene, [](Engine::Scene) {
            Engine::GameObject* holder = Engine::GameObject::Create("StageTemplates");
            // The holder is switched off before the templates are placed under it, so the
            // originals are never active in the scene and do not act as nests of their own.
            holder->SetActive(false);
            auto nestTemplate = [holder](const char* path) {
                Engine::GameObject* made = Engine::Template::Instantiate(path, holder->transform());
                return made;
            };
            Engine::GameObject* regular = nestTemplate("Prefabs/Gameplay/Attractions/AttractionInstance");
            Engine::GameObject* green = nestTemplate("Prefabs/Gameplay/Attractions/AttractionInstanceAscension");
            Engine::GameObject* lagoon = nestTemplate("Prefabs/Gameplay/Attractions/AttractionInstanceLagoon");

            Engine::GameObject* root = Engine::GameObject::Create("Stage");
            auto* stage = root->AddComponent<Cindervale::StageInstance>();
            // Places a named child of the stage at a world height and returns its transform for
            // the stage's fields.
            auto marker = [root](const char* name, float y) {
                Engine::GameObject* made = Engine::GameObject::Create(name, root->transform());
                made->transform()->SetPosition({0.0f, y, 0.0f});
                return Engine::Ref<Engine::Transform>(made->transform());
            };
            // The heights rise in the order swamp bound -4, lagoon nest -3, lower bound 0, intro
            // start 6, main area bound 9, stage top bound 14. Keep that order when moving a
            // marker, so the lower bounds stay below the upper ones.
            stage->SwampLowerBound = marker("SwampLowerBound", -4.0f);
            stage->LowerBound = marker("LowerBound", 0.0f);
            stage->CommanderSpawnStart = marker("CommanderSpawnStart", 0.0f);
            stage->LagoonCommanderSpawn = marker("LagoonCommanderSpawn", -3.0f);
            stage->IntroCameraStart = marker("IntroCameraStart", 6.0f);
            stage->MainAreaUpperBound = marker("MainAreaUpperBound", 9.0f);
            stage->StageTopUpperBound = marker("StageTopUpperBound", 14.0f);
            // The 0 is only a starting value: the stage moves this object above its nests when it
            // creates the level.
            stage->StageTopObject = Engine::Ref<Engine::GameObject>(marker("StageTop", 0.0f)->gameObject());
            stage->RiverBottomLeft = Engine::Ref<Engine::GameObject>(marker("RiverBottomLeft", -2.5f)->gameObject());
            stage->RiverBottomRight = Engine::Ref<Engine::GameObject>(marker("RiverBottomRight", -2.5f)->gameObject());
            Engine::GameObject* commanders = Engine::GameObject::Create("Commanders", root->transform());
            // Gives the created nests a parent of their own, apart from the markers.
            stage->CommanderParent = Engine::Ref<Engine::Transform>(commanders->transform());
            stage->CommanderTemplate = Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>(
                regular->GetComponent<Cindervale::AttractionInstance>());
            stage->AscensionTemplate = Engine::Ref<Cindervale::AttractionInstanceAscension>(
                green->GetComponent<Cindervale::AttractionInstanceAscension>());
            stage->LagoonTemplate =
                Engine::Ref<Cindervale::AttractionInstanceLagoon>(lagoon->GetComponent<Cindervale::AttractionInstanceLagoon>());
        });
    }

    // The runtime's clock is stepped, so game time passes only through calls like this one.
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(kFrameMs);
    }
    // Rounds to the nearest frame: 0.25 s is 12.5 frames, and with 0.5 added the cast gives 13.
    // Less than half a frame, under 10 ms, steps nothing.
    static void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 1000.0f / kFrameMs + 0.5f)); }
    template <class T>
    static void Finish(Engine::Task<T>& task, int frames = 600) {
        // The default limit of 600 frames is 12 s of stepped time. Completion is checked apart
        // from success, so a task that hangs and a task that fails are told apart by the line that
        // reports them.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) Step();
        ASSERT_TRUE(task.IsCompleted());
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }

    // A record of the content archive.
    template <class T>
    std::shared_ptr<T> Take(const std::string& name) {
        // The in-memory archive is expected to answer at once, so no frames are stepped here; a
        // fetch still pending counts as a failure.
        auto fetch = bundles->GetAsset<T>("mg01_content", name, true);
        EXPECT_TRUE(fetch.IsCompletedSuccessfully()) << name;
        // Result is read only after success. Otherwise the caller gets null, and the failure is
        // already recorded with the record's name.
        auto record = fetch.IsCompletedSuccessfully() ? fetch.Result() : nullptr;
        EXPECT_NE(record, nullptr) << name;
        return record;
    }
    // The content archive again with another database and the same level, nest and dragon records.
    void ReplaceContentDatabase(const std::string& database) {
        // Everything worth keeping is taken out before the bundle is removed, because that removal
        // drops the whole archive and not just the database. For a test to call before EnterStage,
        // where the content database is loaded.
        auto level = Take<Cindervale::CindervaleLevelData>("Level_mg01");
        std::vector<std::pair<std::string, std::shared_ptr<Cindervale::AttractionData>>> nests;
        std::vector<std::pair<std::string, std::shared_ptr<Cindervale::DragonData>>> dragonRecords;
        for (int i = 0; i < 3; ++i) {
            const std::string nest = std::string("Attraction_") + kGenerators[i];
            const std::string dragon = std::string("Dragon_") + kDragons[i];
            nests.emplace_back(nest, Take<Cindervale::AttractionData>(nest));
            dragonRecords.emplace_back(dragon, Take<Cindervale::DragonData>(dragon));
        }
        // From here until the records are added again, only the shared pointers above hold on to
        // them.
        bundles->RemoveBundle("mg01_content");
        // The text is used as given; EditDatabase is not applied to it.
        bundles->AddAsset("mg01_content", "ContentDatabase", Ticwork::EntitiesDatabase::FromText(database, "mg01_content"));
        bundles->AddAsset("mg01_content", "Level_mg01", level);
        for (const auto& [name, record] : nests) bundles->AddAsset("mg01_content", name, record);
        for (const auto& [name, record] : dragonRecords) bundles->AddAsset("mg01_content", name, record);
    }
    // The game's English texts (cleared again at the end of the test).
    static void UseEnglishTexts() {
        // The localization manager is shared by the process, so leftovers are cleared before
        // loading, and TearDown clears it again.
        auto& texts = Engine::LocalizationManager::Instance();
        texts.Clear();
        ASSERT_TRUE(texts.LoadFromFolder(TestSupport::SourceDir() / "data/Localization"));
        ASSERT_TRUE(texts.SetCurrentLanguage("en"));
    }

    // Starts the framework on the content, loads the content database and enters the stage.
    void EnterStage() {
        // The framework starts first, because Stage() and the currencies used below come from it.
        // A failed ASSERT leaves only this method, which is why the bot test checks Level() right
        // after the call.
        Engine::Task<void> start = bridge->InitializeTicwork("");
        Finish(start);
        Engine::Task<void> records = database->Load("mg01_content", "");
        Finish(records);
        // Needs both steps above: the records are loaded, and main has a content whose current
        // stage can be handed over.
        database->SetStage(Stage());
        // The dragons' cards were obtained on an earlier day (one card each), and the nests' first
        // eggs have made their entrance already.
        for (const std::string& dragon : obtainedAtStart) SetAmount(database->CurrencyIdFromUpgradeableId(dragon), 1);
        // Without this list the first eggs would make their entrance at the start of the day, and
        // a test would have to sit through it before it could play.
        users->ViewedDragonIntros.assign(std::begin(kDragons), std::end(kDragons));
        ASSERT_TRUE(main->BuildStageLevelData());
        // The scene and level exist only in the in-memory bundles, so entry has to be told to load
        // from there.
        gameplay->ActiveInitParams->loadFromAssetBundle = true;
        Engine::Task<void> entry = gameplay->EnterGameplay();
        Finish(entry);
        // Sent by hand once the level is in place, followed by a frame in which listeners can
        // react.
        Brasswick::Core::Messenger::Broadcast<std::string>(Brasswick::Core::MessageConstants::ViewActivated, "Gameplay");
        Step();
    }

    // Null until the framework has its content, so it is useful only after InitializeTicwork.
    std::shared_ptr<Ticwork::IStage> Stage() const {
        return main->content() ? main->content()->currentStage() : nullptr;
    }
    // Null when no choreographer is set yet or when it is of another kind; Level() passes that
    // null on.
    Cindervale::CindervaleChoreographer* Choreographer() const {
        return dynamic_cast<Cindervale::CindervaleChoreographer*>(gameplay->Choreographer.Get());
    }
    Cindervale::StageInstance* Level() const { return Choreographer() ? Choreographer()->StageLevel() : nullptr; }
    // Regular nest `i`, bottom first.
    Cindervale::AttractionInstance* Nest(size_t i) const {
        // Requires a level, so call it after EnterStage. An index past the last nest gives null,
        // but Panel, Generator and DragonOf use the result directly and therefore take only
        // indices of existing nests, 0 to 2 here.
        auto nests = Level()->NestAttractions();
        return i < nests.size() ? nests[i].Get() : nullptr;
    }
    Cindervale::AttractionListViewItemGameplay* Panel(size_t i) const { return Nest(i)->UIInstance.Get(); }
    std::shared_ptr<Ticwork::IGeneratorEntity> Generator(size_t i) const { return Nest(i)->Generator(); }
    // Looked up in the framework on each call and not stored, so it works only once the framework
    // is running.
    std::shared_ptr<Ticwork::ICurrencyManager> Currencies() const {
        return bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    }
    double Amount(const std::string& currencyId) const { return Currencies()->GetCurrencyAmount(currencyId); }
    // There is no direct setter in use: the difference is added. From 30 to 100 that is +70, from
    // 100 down to 1 it is -99.
    void SetAmount(const std::string& currencyId, double amount) {
        Currencies()->AddCurrencyAmount(currencyId, amount - Amount(currencyId));
    }
    std::shared_ptr<Ticwork::IUpgradeableCurrency> Card(const std::string& id) const {
        return Currencies()->GetCurrency<Ticwork::IUpgradeableCurrency>(id);
    }
    Cindervale::DragonInstance* DragonOf(size_t nest) const { return Nest(nest)->GetCommonDragon(); }

    // The new-dragon presentation a purchase opened, played to its end as a player does it:
    // the take-off control is tapped once it shows, then the dialog goes. False when the
    // dialog is not open or never ends.
    bool TakeOffFromPresentation() {
        // The dialog must be open already when this is called: the first round returns false if it
        // is not there, without waiting for it.
        const std::string name = "OverlayNewDragonPresentation";
        // Up to 300 frames, or 6 s, for the control to appear; the wait for the dialog to close
        // has a limit of the same length.
        for (int frame = 0; frame < 300; ++frame) {
            Brasswick::UI::OverlayBase* shown = ui->GetOverlay(name);
            if (shown == nullptr) return false;
            Engine::Transform* control = shown->transform()->Find("Presentation/HatchUIElements/PerformTakeoffButton");
            // The control may be in the tree long before it can be used, so finding it is not
            // enough; it must be active together with its parents.
            if (control != nullptr && control->gameObject()->activeInHierarchy()) {
                if (!Engine::UiInput::TapObject(PathOf(control->gameObject()))) return false;
                for (int after = 0; after < 300 && ui->GetOverlay(name) != nullptr; ++after) Step();
                // True only if the dialog really went away, not merely because the tap was
                // accepted.
                return ui->GetOverlay(name) == nullptr;
            }
            Step();
        }
        return false;
    }

    // The path from a root to the object, for UiInput::TapObject.
    static std::string PathOf(const Engine::GameObject* object) {
        // Walks from the object up to its root and puts each name in front, so a button "Buy"
        // under "Panel" under "Canvas" becomes "/Canvas/Panel/Buy".
        std::string path;
        for (const Engine::Transform* node = object->transform(); node != nullptr; node = node->parent())
            path = "/" + node->gameObject()->name() + path;
        return path;
    }
    // Null counts as not shown, and so does an active object under an inactive parent. Tests can
    // pass a panel's reference straight in.
    static bool Shown(const Engine::Component* component) {
        return component != nullptr && component->gameObject()->activeInHierarchy();
    }
    // Steps until the stage camera has stopped (at most `frames` frames).
    void SettleCamera(int frames = 1500) {
        // Two frames go by first, so that a move caused by the last action has begun before the
        // motion is asked about; otherwise the loop could end before the camera starts.
        Step(2);
        // Reaching the limit, 1500 frames or 30 s, is not reported: the method simply returns, and
        // the test's own checks show whether the view is right.
        for (int i = 0; i < frames && Choreographer()->CameraInMotion(); ++i) Step();
    }

    // The dragons whose card the player holds when the stage is entered.
    std::vector<std::string> obtainedAtStart{std::begin(kDragons), std::end(kDragons)};

    TestSupport::LogLines log;
    fs::path folder;
    // The raw pointers below refer to objects that belong to the engine world or the container.
    // They are valid until TearDown, which destroys the installer and the framework object itself.
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    Brasswick::Core::DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::Core::InMemoryUserDataStore> store;
    std::shared_ptr<Cindervale::CindervaleUserService> users;
    // Holds the content of the test's archives: AddContent fills it, and Take and
    // ReplaceContentDatabase read and rebuild it.
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> bundles;
    Cindervale::TicworkService* bridge = nullptr;
    std::shared_ptr<Brasswick::Core::GameStateService> gameState;
    Brasswick::Core::InputService* input = nullptr;
    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    Brasswick::Core::ObjectPoolService* pools = nullptr;
    std::shared_ptr<const Engine::Template> canvasTemplate;
    Brasswick::UI::UICanvas* canvas = nullptr;
    // The detached UI and gameplay templates belong to the fixture, since they are in no scene
    // that would clean them up; the services made from them are the raw pointers beside them.
    std::unique_ptr<Engine::GameObject> uiTemplate;
    Brasswick::UI::CindervaleUIService* ui = nullptr;
    std::unique_ptr<Engine::GameObject> gameplayTemplate;
    Cindervale::CindervaleGameplayService* gameplay = nullptr;
    Cindervale::CindervaleMain* main = nullptr;
};

} // namespace StageWorld

/*
 * Builds a game world around each test and drives it frame by frame on a simulated clock. SetUp
 * makes the prototypes, registers scene builders that refer to them, binds the services, fills the
 * archives, and only then injects, initializes and swaps in the test choreographer. Boot starts
 * the framework and the first day; other helpers push the content onward and poll until the new
 * level stands. Tests read results from the doubles' counters and from the level the gameplay
 * service's choreographer holds. TearDown takes the world apart in the opposite direction and
 * resets process-wide state.
 */
#pragma once
// A day of the game on the stepped runtime, wired by hand: the kernel services the day's
// phases use (user record, in-memory archives, the game's UI service with the shipped views
// and dialogs, input, gameplay with a choreographer double, the ascension, gacha and goal
// services), the framework object with the game's main object, and three level scenes built
// in code: the day's stage, the ascension minigame and the gacha level. The content is the
// two-day database of tests/game/data. Flights land on the next frame; the choreographer turns
// a completed tap into a bite in the minigame, as the game's choreographer does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "economy/ICurrencyManager.h"
#include "economy/IUpgradeableCurrency.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/text/Localization.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/input/InputEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/content/CindervaleContent.h"
#include "game/content/CindervaleDatabaseService.h"
#include "game/main/CindervaleMain.h"
#include "game/main/TicworkService.h"
#include "gameplay/GameplayCameraBase.h"
#include "gameplay/GameplayChoreographerBase.h"
#include "gameplay/GameplayService.h"
#include "gameplay/InputService.h"
#include "idle/EngineEventListener.h"
#include "idle/EntitiesDatabase.h"
#include "idle/EventManager.h"
#include "idle/FrameworkSceneSupport.h"
#include "idle/IContent.h"
#include "idle/IStage.h"
#include "idle/TicworkLog.h"
#include "kernel/CindervaleUserService.h"
#include "kernel/ConfigService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/DiContainer.h"
#include "kernel/DiscStorageService.h"
#include "kernel/DragonUserData.h"
#include "kernel/GameStateService.h"
#include "kernel/InMemoryUserDataStore.h"
#include "kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "progression/IGoal.h"
#include "stage/AscensionChoreography.h"
#include "stage/AscensionInstance.h"
#include "stage/AscensionInstanceParams.h"
#include "stage/AscensionRichesInstance.h"
#include "stage/AscensionService.h"
#include "stage/AttractionInstance.h"
#include "stage/CindervaleLevelData.h"
#include "stage/DragonData.h"
#include "stage/DragonInstance.h"
#include "stage/GachaLevelInstance.h"
#include "stage/GachaChestInstance.h"
#include "stage/GachaService.h"
#include "stage/HudGoalService.h"
#include "stage/IStageChoreography.h"
#include "stage/StageInstance.h"
#include "stage/VisitorRecords.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/core/NavigationService.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"

namespace DayWorld {

using namespace Cindervale;
using Brasswick::Core::DiContainer;

// A dragon of the day's levels: hops between riches at once and keeps what its actor view
// was asked to do.
class DayDragon : public Engine::ComponentImpl<DayDragon, DragonInstance> {
public:
    // Answers HasActorView; a test clears it to play a dragon without a view.
    bool HasView = true;
    int Hops = 0;
    int ViewDismissals = 0;
    int Scrims = 0;
    int PukedItems = 0;
    // The RichesIndex of each completed pile, in order of completion; a repeated index is kept.
    std::vector<int32_t> CompletedPiles;

    // The whole flight happens inside the call, so the completion callback has already run when it
    // returns. A caller must finish its own preparation before calling.
    void FlyToRiches(RichesInstance& riches, float, bool, std::function<void()> onFlightComplete) override {
        ++Hops;
        // Off the pile until the move is done: DayChoreographer::UpdateInput ignores taps while
        // this is false.
        IsOnPile = false;
        PedestalParent = riches.Pedestal;
        // Riches without a pedestal leave the dragon under its old parent, yet the flight still
        // counts and completes.
        if (riches.Pedestal) transform()->SetParent(riches.Pedestal->transform(), true);
        IsOnPile = true;
        // Last, so that the callback finds the dragon already on its new parent with IsOnPile set.
        if (onFlightComplete) onFlightComplete();
    }
    void CompletedPile(RichesInstance& riches) override { CompletedPiles.push_back(riches.RichesIndex); }
    bool HasActorView() const override { return HasView; }
    void DismissActorView() override { ++ViewDismissals; }
    void ShowActorViewScrim(const std::string&, const std::string&, bool) override { ++Scrims; }
    void PukeRewardItem(Brasswick::UI::RewardListViewItem&) override { ++PukedItems; }

    ENGINE_JSON_FIELDS(DayDragon, DragonInstance)
};
ENGINE_CLASS(DayDragon, DragonInstance);

// The game's choreographer as the day's phases use it.
class DayChoreographer : public Engine::ComponentImpl<DayChoreographer, Brasswick::Core::GameplayChoreographerBase>,
                         public IStageChoreography,
                         public IAscensionChoreography {
public:
    // Names of the calls in order, without their arguments, so a test can check the sequence of a
    // phase.
    std::vector<std::string> Calls;
    bool ScrollAllowed = true;
    int Flights = 0;
    int Bites = 0;
    // Flights asked for and not yet landed; UpdateChoreographer empties it.
    std::vector<PendingDragonChoreography> Pending;

    void QueuePendingDragonChoreo(PendingDragonChoreography request) override { Pending.push_back(std::move(request)); }
    void FocusOnTransform(Engine::Transform*, bool, bool, bool, bool) override { Calls.emplace_back("Focus"); }
    void SetAllowScroll(bool allow) override { ScrollAllowed = allow; }
    void ShowAttractionUI(bool show) override { Calls.emplace_back(show ? "ShowPanels" : "HidePanels"); }
    void ResetCameraMoveTarget() override {}
    float GetTimeToMoveTarget() const override { return 0.5f; }
    bool AllowGameplayButtons() const override { return true; }
    void PurchaseAttraction(Cindervale::AttractionInstance&) override {}
    void UpgradeAttraction(Cindervale::AttractionInstance&) override {}
    void AutomateAttraction(Cindervale::AttractionInstance&) override {}
    void PanCameraToSky() override { Calls.emplace_back("PanCameraToSky"); }
    void ActivateNighttime() override { Calls.emplace_back("ActivateNighttime"); }
    void BeginAscensionGachaChoreography() override { Calls.emplace_back("BeginAscensionGachaChoreography"); }
    void BeginGemBonusChoreography() override { Calls.emplace_back("BeginGemBonusChoreography"); }
    std::shared_ptr<AscensionInstanceParams> SharedAscensionParams() override { return nullptr; }

    // Flights land one frame after they were asked for.
    void UpdateChoreographer() override {
        GameplayChoreographerBase::UpdateChoreographer();
        // The queue is moved out before any callback runs. A callback that asks for another flight
        // then adds to the emptied Pending, not to the vector being walked. With two requests
        // waiting and one of them queuing a third, Flights grows by 2 in this update and by 1 in
        // the next.
        std::vector<PendingDragonChoreography> landing = std::move(Pending);
        Pending.clear();
        for (PendingDragonChoreography& request : landing) {
            DragonInstance* dragon = request.DragonInstance.Get();
            // A dragon destroyed since the request is dropped: neither callback runs and Flights
            // does not count it.
            if (dragon == nullptr) continue;
            ++Flights;
            // Set before the callbacks, which may look at whether the dragon stands on its
            // pedestal.
            dragon->IsOnPedestal = true;
            // Landing is reported before the landing's choreography is reported complete; both
            // callbacks are optional and come in the same frame.
            if (request.OnLanded) request.OnLanded(*dragon);
            if (request.OnLandingChoreoComplete) request.OnLandingChoreoComplete(*dragon);
        }
    }
    // A completed tap bites in the minigame while the dragon stands on its riches.
    void UpdateInput() override {
        // In the stage or gacha level the cast gives null, so taps there never become bites.
        auto* level = dynamic_cast<AscensionInstance*>(ActiveLevel.Get());
        if (level == nullptr || !inputService) return;
        if (!inputService->HasInput<Brasswick::Core::GestureTap>()) return;
        DragonInstance* dragon = level->ActiveDragon.Get();
        // A tap that comes while the dragon is between piles, or after the minigame is complete,
        // is dropped and not kept for later. Bites therefore counts just the taps that reached
        // PerformBite.
        if (dragon == nullptr || !dragon->IsOnPile || level->MinigameComplete) return;
        ++Bites;
        level->PerformBite();
    }

    ENGINE_JSON_FIELDS(DayChoreographer, Brasswick::Core::GameplayChoreographerBase)
};
ENGINE_CLASS(DayChoreographer, Brasswick::Core::GameplayChoreographerBase, IStageChoreography, IAscensionChoreography);

// A file that cannot be opened gives an empty string, with no error of its own.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DayWorldTest : public ::testing::Test {
protected:
    // Simulated milliseconds per frame: 50 frames make one second, so the default limit of 600
    // frames in StepUntil and Finish is 12 seconds of game time.
    static constexpr int64_t kFrameMs = 20;
    static constexpr const char* kStageScene = "DayStage";
    static constexpr const char* kAscensionScene = "DayAscension";
    static constexpr const char* kGachaScene = "DayGacha";
    static constexpr const char* kDragonId = "mg01_character01";
    // The currency id under which Boot grants and upgrades the dragon's card.
    static constexpr const char* kCardId = "mg01_card_character01";

    // The stage ids of the content; the tests that play further days list more.
    virtual std::vector<std::string> StageIds() const { return {"day1", "day2"}; }
    // The first boot shows the intro unless the user record says it was seen.
    virtual bool IntroSeen() const { return true; }
    // Extra kernel bindings, before the injection.
    virtual void BindMore() {}
    // Templates only these tests use ("Prefabs/UI/Overlays/X" -> JSON); with any, the
    // shipped resources are read from a copy that holds them too.
    virtual std::map<std::string, std::string> ExtraTemplates() const { return {}; }
    // The content's database text, for tests that change a record.
    virtual std::string EditDatabase(std::string text) const { return text; }
    // The gacha service bound (a test may bind a subclass).
    virtual GachaService* BindGacha() { return container->BindFromNewObject<GachaService>(); }

    // The order matters: prototypes before the scenes that refer to them, bindings before
    // injection, user record and archives before Initialize, and the choreographer swap once
    // gameplay exists.
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        Engine::Runtime::Instance().SetPlatform(std::make_shared<Engine::HeadlessPlatform>());
        Brasswick::Core::DevelopmentBuild::Set(true);
        folder = FrameworkSceneSupport::MakeTempFolder("day-phases");
        std::filesystem::path root = TestSupport::SourceDir() / "data";
        const std::map<std::string, std::string> extra = ExtraTemplates();
        // The copy is made only when a test brings templates of its own; otherwise the shipped
        // data folder is read in place and nothing is written to it.
        if (!extra.empty()) {
            resources = FrameworkSceneSupport::MakeTempFolder("day-phases-data");
            std::filesystem::create_directories(resources);
            std::filesystem::copy(root / "Resources", resources / "Resources", std::filesystem::copy_options::recursive);
            for (const auto& [path, json] : extra) {
                const std::filesystem::path file = resources / "Resources" / (path + ".json");
                // A template path may name folders that the shipped resources lack.
                std::filesystem::create_directories(file.parent_path());
                // The temporary stream closes at the end of this statement, so the file is fully
                // written before anything loads it.
                std::ofstream(file) << json;
            }
            root = resources;
        }
        Engine::Resources::SetRoot(root);
        // Both caches are static and may hold entries read under an earlier test's root, which
        // could hide this test's templates.
        Engine::Resources::ClearCache();
        Engine::Template::ClearCache();
        // Must precede RegisterScenes, which takes its references from the prototype pointers set
        // here.
        BuildPrototypes();
        RegisterScenes();

        installer = Engine::GameObject::Create("Installer");
        Engine::Object::DontDestroyOnLoad(installer);
        container = installer->AddComponent<DiContainer>();
        store = container->Bind<Brasswick::Core::InMemoryUserDataStore>(true);
        users = container->Bind<CindervaleUserService>(false, true);
        bundles = container->Bind<Brasswick::Core::InMemoryAssetBundleService>(true);
        container->Bind<Brasswick::Core::DiscStorageService>();
        container->Bind<Brasswick::Core::ConfigService>();
        gameState = container->Bind<Brasswick::Core::GameStateService>();
        bridge = container->BindFromNewObject<TicworkService>();
        database = container->Bind<CindervaleDatabaseService>();
        auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
        // Without a usable canvas template nothing is bound here and canvas stays null.
        if (canvasTemplate && canvasTemplate->root())
            canvas = container->BindFromTemplate(canvasTemplate->root()->GetComponent<Brasswick::UI::UICanvas>(),
                                                 installer->transform(), false, true, false);
        container->Bind<Brasswick::UI::NavigationService>();
        // This template is a local that dies when SetUp returns; ui points to what the binding
        // returned, not to the template's component.
        auto uiTemplate = Engine::GameObject::CreateDetached("UIService");
        ui = container->BindFromTemplate(uiTemplate->AddComponent<Brasswick::UI::CindervaleUIService>(),
                                         installer->transform(), false, false, true);
        input = container->BindFromNewObject<Brasswick::Core::InputService>();
        auto gameplayTemplate = Engine::GameObject::CreateDetached("Gameplay");
        gameplay = container->BindFromTemplate(gameplayTemplate->AddComponent<CindervaleGameplayService>(),
                                               installer->transform(), false, true, true);
        ascension = container->Bind<AscensionService>();
        // Goes through the virtual so that a subclass can put its own gacha service in this place
        // of the binding order.
        gacha = BindGacha();
        goals = container->Bind<GoalService>();
        BindMore();

        // The record is put in place by hand before Initialize, so the services start with a fresh
        // user whose intro step is already set or left out.
        users->UserData = std::make_shared<DragonUserData>();
        if (IntroSeen())
            users->UserData->CompletedFTUESteps.push_back(Brasswick::Core::UserBaseData::FTUEStep::DayOneIntro);
        // Needs bundles, bound above, and the rig and chest templates from BuildPrototypes.
        AddArchives();

        framework = Engine::GameObject::Create("Ticwork");
        Engine::Object::DontDestroyOnLoad(framework);
        framework->AddComponent<Ticwork::EngineEventListener>();
        auto* context = framework->AddComponent<FrameworkSceneSupport::FolderContext>();
        // The same temporary folder that TearDown deletes, new for each test.
        context->folder = folder;
        main = framework->AddComponent<CindervaleMain>();
        // The id is also the archive name that AddArchives fills with the content's database and
        // levels; the two must stay equal.
        main->SetDefaultContentId("mg01_content");
        // Links the bridge to the main object by hand, before injection and before Boot calls into
        // the bridge.
        bridge->SetCindervaleMainInstance(main);

        // Injection comes before Initialize so that services find their dependencies when they
        // start.
        container->ResolveDependencies(false);
        container->Initialize();
        Step(2);
        // After the first two frames, so that a choreographer made by the gameplay service during
        // start-up is replaced as well.
        ReplaceChoreographer();
        ui->PreLoadViews();
        ui->LoadPermanentOverlays();
    }

    // Installer and framework are skipped in the sweep over the scene's roots, so that they can be
    // destroyed afterwards in a fixed order.
    void TearDown() override {
        // The level scene goes first: its objects refer to the services.
        for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (root != installer && root != framework) Engine::Object::DestroyImmediate(root);
        // The framework object carries the game's main object, which works with the services; it
        // goes while the installer and its container still stand.
        if (framework) Engine::Object::DestroyImmediate(framework);
        if (installer) Engine::Object::DestroyImmediate(installer);
        // From here on the state is process-wide. Listeners, caches, resource root, time scale and
        // language would otherwise carry over into the next test.
        Brasswick::Core::Messenger::Cleanup();
        Ticwork::TicworkLog::Cleanup();
        Engine::Runtime::Instance().Shutdown();
        Engine::Template::ClearCache();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        Engine::Time::SetTimeScale(1.0f);
        Brasswick::Core::DevelopmentBuild::Reset();
        Engine::LocalizationManager::Instance().Clear();
        // With an error code, remove_all reports a failed deletion instead of throwing, so a
        // leftover temporary folder cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        // The path is empty unless ExtraTemplates returned something.
        if (!resources.empty()) std::filesystem::remove_all(resources, ignored);
    }

    // ---- the world's pieces ----------------------------------------------------------------

    void BuildPrototypes() {
        dragonTemplate = Engine::GameObject::CreateDetached("Dragon");
        dragonPrototype = dragonTemplate->AddComponent<DayDragon>();
        // Completes a nest prototype: the dragon as its unit, and the given number of pedestals as
        // children.
        auto pedestalNest = [this](const std::string& name, AttractionInstance* nest, int pedestals) {
            nest->UnitTemplate = Engine::Ref<Brasswick::Core::Objects::UnitInstanceBase>(dragonPrototype);
            for (int i = 0; i < pedestals; ++i) {
                auto* spot = Engine::GameObject::Create(name + "Pedestal", nest->transform());
                // Even indexes stand at x = -1 and odd ones at x = 1, so two pedestals lie on
                // either side of the nest; a third would share the first one's place.
                spot->transform()->SetLocalPosition(Engine::Vector3(i % 2 == 0 ? -1.0f : 1.0f, 0.5f, 0.0f));
                nest->Pedestals.emplace_back(spot->AddComponent<PedestalInstance>());
            }
        };
        nestTemplate = Engine::GameObject::CreateDetached("Nest");
        nestPrototype = nestTemplate->AddComponent<AttractionInstance>();
        pedestalNest("Nest", nestPrototype, 2);
        greenTemplate = Engine::GameObject::CreateDetached("Green");
        greenPrototype = greenTemplate->AddComponent<AttractionInstanceAscension>();
        pedestalNest("Green", greenPrototype, 2);
        lagoonTemplate = Engine::GameObject::CreateDetached("Lagoon");
        lagoonPrototype = lagoonTemplate->AddComponent<AttractionInstanceLagoon>();
        pedestalNest("Lagoon", lagoonPrototype, 1);

        pileTemplate = Engine::GameObject::CreateDetached("Pile");
        pilePrototype = pileTemplate->AddComponent<RichesPileInstance>();
        capTemplate = Engine::GameObject::CreateDetached("Cap");
        // Three prototypes, each with its own pile parent, pedestal and base objects, so that no
        // two riches share a child.
        for (int i = 0; i < 3; ++i) {
            auto riches = Engine::GameObject::CreateDetached("Riches" + std::to_string(i));
            auto* component = riches->AddComponent<RichesInstance>();
            // All three riches take the same pile prototype, made just above.
            component->PileTemplate = Engine::Ref<RichesPileInstance>(pilePrototype);
            component->PileParent = Engine::Ref<Engine::Transform>(Engine::GameObject::Create("Piles", riches->transform())->transform());
            component->Pedestal = Engine::Ref<PedestalInstance>(
                Engine::GameObject::Create("Pedestal", riches->transform())->AddComponent<PedestalInstance>());
            component->PileIncompleteBase = Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("Incomplete", riches->transform()));
            component->PileCompleteBase = Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("Complete", riches->transform()));
            richesPrototypes.push_back(component);
            // Moving the unique_ptr hands over ownership without moving the object, so the pointer
            // stored one line earlier stays valid. Entry i of richesTemplates owns entry i of
            // richesPrototypes.
            richesTemplates.push_back(std::move(riches));
        }
        auto rig = Engine::GameObject::CreateDetached("Rig");
        rig->AddComponent<Brasswick::Core::Gameplay::UnitAnimatorBase>();
        // AddAsset is given rigs and chests as shared_ptr, so ownership passes from the unique_ptr
        // here; release keeps the object from being deleted twice.
        rigTemplate = std::shared_ptr<Engine::GameObject>(rig.release());
        auto chest = Engine::GameObject::CreateDetached("Chest_Gold");
        chest->AddComponent<Engine::RectTransform>();
        chest->AddComponent<Engine::SkeletonGraphic>()->_skeletonData = "Skeletons/gacha_chests/Chest_Gold";
        chestTemplate = std::shared_ptr<Engine::GameObject>(chest.release());
    }

    // Makes an empty child that a level uses as a position; just the height differs between
    // markers.
    static Engine::Ref<Engine::Transform> Marker(Engine::Transform* parent, const std::string& name, float y) {
        auto* marker = Engine::GameObject::Create(name, parent);
        marker->transform()->SetPosition(Engine::Vector3(0.0f, y, 0.0f));
        return Engine::Ref<Engine::Transform>(marker->transform());
    }

    // Registers one builder per scene name. A builder runs when its scene is loaded and makes a
    // new level object each time, so two days in a row do not share a stage. The lambdas hold
    // their own copies of the references and do not capture the fixture.
    void RegisterScenes() {
        Engine::Ref<AttractionInstance> nest(nestPrototype);
        Engine::Ref<AttractionInstanceAscension> green(greenPrototype);
        Engine::Ref<AttractionInstanceLagoon> lagoon(lagoonPrototype);
        Engine::SceneManager::Register(kStageScene, [nest, green, lagoon](Engine::Scene) {
            auto* level = Engine::GameObject::Create("Stage");
            auto* stage = level->AddComponent<StageInstance>();
            // The field refers to the commander base type, so the reference is made anew from the
            // nest's pointer.
            stage->CommanderTemplate = Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>(nest.Get());
            stage->AscensionTemplate = green;
            stage->LagoonTemplate = lagoon;
            stage->CommanderSpawnStart = Marker(level->transform(), "SpawnStart", 0.0f);
            // Four units below the ordinary spawn start, so the lagoon has a place of its own.
            stage->LagoonCommanderSpawn = Marker(level->transform(), "LagoonSpawn", -4.0f);
        });
        std::vector<Engine::Ref<RichesInstance>> riches;
        for (RichesInstance* prototype : richesPrototypes) riches.emplace_back(prototype);
        Engine::Ref<Engine::GameObject> cap(capTemplate.get());
        Engine::SceneManager::Register(kAscensionScene, [green, riches, cap](Engine::Scene) {
            auto* level = Engine::GameObject::Create("Ascension");
            auto* minigame = level->AddComponent<AscensionInstance>();
            minigame->CommanderTemplate = Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>(green.Get());
            minigame->CommanderSpawnStart = Marker(level->transform(), "SpawnStart", 0.0f);
            minigame->RichesParent = Marker(level->transform(), "Riches", 0.0f);
            // All three riches prototypes, in the order in which BuildPrototypes made them.
            minigame->RichesTemplates = riches;
            minigame->RichesPileCaps = {cap};
        });
        Engine::SceneManager::Register(kGachaScene, [green](Engine::Scene) {
            auto* level = Engine::GameObject::Create("Gacha");
            auto* gachaLevel = level->AddComponent<GachaLevelInstance>();
            gachaLevel->CommanderTemplate = Engine::Ref<Brasswick::Core::Objects::CommanderInstanceBase>(green.Get());
            gachaLevel->UpperRightCameraBound = Marker(level->transform(), "UpperRight", 10.0f);
        });
    }

    // Describes a level for the archive. The scene must be one of the names given to
    // RegisterScenes, because that name selects the builder.
    static std::shared_ptr<CindervaleLevelData> Level(const std::string& id, const std::string& scene) {
        auto level = std::make_shared<CindervaleLevelData>();
        level->GUID = id;
        level->Name = id;
        level->SceneName = scene;
        return level;
    }

    // Fills the in-memory bundles with databases, level descriptions, assets and scenes. Names
    // that occur on both sides, such as a rig's template name and its asset name, have to match
    // exactly.
    void AddArchives() {
        // The test's edit runs before the stage list is swapped, so it must leave the _stageIds
        // text as it stands in the file.
        std::string text = EditDatabase(ReadFile(TestSupport::SourceDir() / "tests/game/data/DayPhasesDatabase.json"));
        std::string ids = "[";
        // Only the opening bracket is present before the first id, so size is 1 and no comma is
        // written. The ids day1, day2 and day3 give ["day1", "day2", "day3"]; an empty list gives
        // []. The ids are not escaped.
        for (const std::string& id : StageIds()) ids += (ids.size() > 1 ? ", \"" : "\"") + id + "\"";
        ids += "]";
        const std::string from = "\"_stageIds\": [\"day1\", \"day2\"]";
        // The spelling searched for, spaces included, must occur in the text: if find returns
        // npos, replace throws std::out_of_range and SetUp fails.
        text.replace(text.find(from), from.size(), "\"_stageIds\": " + ids);
        bundles->AddAsset("global", "GlobalDatabase",
                          Ticwork::EntitiesDatabase::FromText(
                              ReadFile(TestSupport::SourceDir() / "tests/idle/data/Resources/Databases/GlobalDatabase.json"),
                              "global"));
        bundles->AddAsset("mg01_content", "ContentDatabase", Ticwork::EntitiesDatabase::FromText(text, "mg01_content"));
        // The stage level carries the content's id as its GUID, while the ascension and gacha
        // levels carry ids defined by CindervaleMain.
        bundles->AddAsset("mg01_content", "StageLevel", Level("mg01_content", kStageScene));
        bundles->AddAsset("mg01_content", "AscensionLevel", Level(CindervaleMain::kAscensionLevelId, kAscensionScene));
        bundles->AddAsset("mg01_content", "GachaLevel", Level(CindervaleMain::kGachaLevelId, kGachaScene));
        auto dragon = std::make_shared<DragonData>();
        dragon->MetadataId = kDragonId;
        dragon->ModelData = std::make_shared<DragonModelData>();
        // Must equal the asset name under which the rig is added to the dragon_models bundle
        // below.
        dragon->ModelData->TemplateName = "rig_a";
        bundles->AddAsset("mg01_content", "Dragon01", dragon);
        auto chest = std::make_shared<GachaChestData>();
        chest->GUID = "gacha_gold";
        chest->Name = "Gold";
        // Names the chest asset added to ChestBundle below.
        chest->ChestTemplateName = "Chest_Gold";
        bundles->AddAsset("mg01_content", "GoldChest", chest);
        bundles->AddAsset<Engine::GameObject>("dragon_models", "rig_a", rigTemplate);
        bundles->AddAsset<Engine::GameObject>(GachaChestInstance::ChestBundle, "Chest_Gold", chestTemplate);
        // A scene needs both parts: the builder registered under its name and a bundle, named by
        // LevelBundleName, that lists it.
        for (const char* scene : {kStageScene, kAscensionScene, kGachaScene})
            bundles->AddScene(Brasswick::Core::GameplayService::LevelBundleName(scene), scene);
    }

    // Puts the test double in the place of gameplay's own choreographer. The old one is destroyed
    // at once, so the two never exist side by side.
    void ReplaceChoreographer() {
        if (gameplay->Choreographer) Engine::Object::DestroyImmediate(gameplay->Choreographer->gameObject());
        auto* object = Engine::GameObject::Create("Choreographer", gameplay->transform());
        choreographer = object->AddComponent<DayChoreographer>();
        // The double is created after the container's own pass over its bindings, so it is
        // injected and initialized by hand, in the same order as in SetUp.
        DiContainer::ResolveDependencies(choreographer, false);
        choreographer->Initialize();
        // Assigned last, so that gameplay receives a choreographer that is ready; ActiveLevel
        // reads through this field.
        gameplay->Choreographer = Engine::Ref<Brasswick::Core::GameplayChoreographerBase>(choreographer);
    }

    // ---- driving it ----------------------------------------------------------------------

    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Runtime::Instance().Step(kFrameMs);
    }
    // Steps until the condition holds (at most `frames` frames); false when it never did.
    static bool StepUntil(const std::function<bool()>& condition, int frames = 600) {
        // The condition is tested before each step and once more after the last. With frames = 2
        // that is test, step, test, step, test; a condition that already holds costs no frame.
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
    template <class T>
    static void Finish(Engine::Task<T>& task, int frames = 600) {
        // Waits for the end of the task, not for success, so callers check IsCompletedSuccessfully
        // themselves. A failed assertion here leaves only this function; the caller goes on.
        for (int i = 0; i < frames && !task.IsCompleted(); ++i) Step();
        ASSERT_TRUE(task.IsCompleted());
    }

    // The start-up: the framework, then the first day's gameplay (from boot).
    void Boot() {
        // The framework has to be up first, because the currencies used below are resolved from
        // it.
        Engine::Task<void> start = bridge->InitializeTicwork("");
        Finish(start);
        ASSERT_TRUE(start.IsCompletedSuccessfully());
        // The green dragon: an obtained card above level 0.
        if (auto card = Card()) {
            // One card is added before the upgrade, and both come before LoadGamePlay so that the
            // first level is built with the dragon obtained. If the content has no such card, the
            // step is skipped without a failure.
            Currencies()->AddCurrencyAmount(kCardId, 1);
            card->Upgrade();
        }
        Engine::Task<void> show = bridge->LoadGamePlay(true, "");
        Finish(show);
        ASSERT_TRUE(show.IsCompletedSuccessfully());
    }

    std::shared_ptr<Ticwork::ICurrencyManager> Currencies() const {
        return bridge->ResolveFromTicwork<Ticwork::ICurrencyManager>();
    }
    std::shared_ptr<Ticwork::IUpgradeableCurrency> Card() const {
        auto currencies = Currencies();
        return currencies ? currencies->GetCurrency<Ticwork::IUpgradeableCurrency>(kCardId) : nullptr;
    }
    std::shared_ptr<Ticwork::Cindervale::CindervaleContent> Content() const { return main->CindervaleContent(); }
    // Null while there is no content; StageId turns that into a printable text, so that a
    // comparison fails with a message instead of reading through null.
    std::shared_ptr<Ticwork::IStage> Stage() const { return main->content() ? main->content()->currentStage() : nullptr; }
    std::string StageId() const { return Stage() ? Stage()->instanceId() : std::string("<none>"); }
    int DayIndex() const { return bridge->CurrentDayIndex(); }
    std::shared_ptr<DragonUserData> User() const { return users->DragonUserData(); }
    bool Open(const std::string& overlay) const { return ui->GetOverlay(overlay) != nullptr; }
    // The level that gameplay currently plays, or null between levels. The casts below return null
    // when a level of another type is active, so they also tell which phase is running.
    Brasswick::Core::Objects::LevelInstanceBase* ActiveLevel() const {
        return gameplay->Choreographer ? gameplay->Choreographer->ActiveLevel.Get() : nullptr;
    }
    AscensionInstance* Minigame() const { return dynamic_cast<AscensionInstance*>(ActiveLevel()); }
    GachaLevelInstance* GachaLevel() const { return dynamic_cast<GachaLevelInstance*>(ActiveLevel()); }
    StageInstance* StageLevel() const { return dynamic_cast<StageInstance*>(ActiveLevel()); }

    // Collects enough coins for the stage's active goal and claims it.
    void ClaimNextGoal() {
        // Needs a running stage, so Boot comes first.
        auto stage = Stage();
        ASSERT_NE(stage, nullptr);
        std::shared_ptr<Ticwork::IGoal> goal;
        // There is no break, so the last non-null entry wins: from A, null, B it takes B.
        for (const auto& active : stage->activeGoals())
            if (active) goal = active;
        ASSERT_NE(goal, nullptr) << "no goal left to claim";
        // Ten coins must be enough for the chosen goal, otherwise the canClaim assertion stops the
        // test before the claim.
        Currencies()->AddCurrencyAmount("coins", 10);
        ASSERT_TRUE(goal->canClaim());
        stage->ClaimGoal(goal);
    }
    // The ascension level, loaded as the content's ascension start has it loaded, up to the
    // running game countdown; null when it never got there.
    AscensionInstance* EnterMinigame() {
        Content()->BeginAscension();
        // The level appears some frames before its countdown, so both are awaited, for at most 500
        // frames or 10 seconds of game time. The level is looked up anew on each check.
        if (!StepUntil([&] { return Minigame() != nullptr && Minigame()->AscensionCountdownTimer.Get() != nullptr; }, 500))
            return nullptr;
        return Minigame();
    }
    // The minigame graph's first step: the dragon onto the active riches.
    static void FlyToActiveRiches(AscensionInstance& level) {
        auto* dragon = dynamic_cast<IAscensionDragon*>(level.ActiveDragon.Get());
        ASSERT_NE(dragon, nullptr);
        ASSERT_NE(level.ActiveRiches(), nullptr);
        // Has to come before the flight: DayDragon completes inside FlyToRiches, so
        // FlyToRichesComplete runs before that call returns.
        level.StartFlyToRiches();
        // The callback holds a reference it can test, not the bare level, so a completion that
        // arrives after the level is destroyed does nothing.
        Engine::Ref<AscensionInstance> self(&level);
        dragon->FlyToRiches(*level.ActiveRiches(), 0.75f, true, [self] {
            if (self) self->FlyToRichesComplete();
        });
    }
    // Taps, one every three frames.
    static void Taps(int count) {
        // Input is read during frames, so each tap gets frames of its own. Five taps take 15
        // frames, or 300 ms of game time.
        for (int i = 0; i < count; ++i) {
            Tap();
            Step(3);
        }
    }
    // The countdown of that name among the running level's, or null.
    Brasswick::UI::CountDownTimer* Countdown(const std::string& name) const {
        // Matches the name of the timer's object and returns the first hit; references to
        // destroyed timers are skipped.
        Brasswick::Core::Objects::LevelInstanceBase* level = ActiveLevel();
        if (level == nullptr) return nullptr;
        for (const auto& timer : level->ActiveTimers)
            if (timer && timer->gameObject()->name() == name) return timer.Get();
        return nullptr;
    }
    // Advances the content stage by stage until the day index is reached.
    void AdvanceToDay(int dayIndex) {
        // Goes one day at a time and waits until the index has risen by exactly one and a stage
        // level is active again. From day 0 to 2 it advances twice; at or beyond the target it
        // does nothing. A failed wait leaves the loop through the assertion.
        while (DayIndex() < dayIndex) {
            const int before = DayIndex();
            bridge->AdvanceStage();
            ASSERT_TRUE(StepUntil([&] { return DayIndex() == before + 1 && StageLevel() != nullptr; }, 200));
        }
    }

    // Loads the terms as the only localisation, in English.
    static void UseTerms(const char* json) {
        // Cleared first so that terms loaded earlier cannot answer for a key missing from the
        // test's own text.
        Engine::LocalizationManager::Instance().Clear();
        ASSERT_TRUE(Engine::LocalizationManager::Instance().LoadFromJsonText(json, "day-terms.json"));
        ASSERT_TRUE(Engine::LocalizationManager::Instance().SetCurrentLanguage("en"));
    }
    // Notes the flag of every "AscensionRewardReady".
    void RecordRewardReady() {
        // The listener captures the fixture, so it must not outlive it; TearDown calls
        // Messenger::Cleanup.
        Brasswick::Core::Messenger::AddListener<bool>(AscensionService::AscensionRewardReadyMessage,
                                                      [this](bool skip) { rewardReady.push_back(skip); });
    }

    // A tap in the middle of the screen.
    static void Tap() { Engine::UiInput::Tap({270, 480}); }

    // Declared first, so it is constructed before the other members, and before SetUp runs, and
    // destroyed after them.
    KernelServicesTest::LogRecorder log;
    std::vector<bool> rewardReady;
    std::filesystem::path folder;
    std::filesystem::path resources;
    // The raw pointers in this group own nothing: they refer to objects in the installer's or
    // framework's world and are not to be used after TearDown.
    Engine::GameObject* installer = nullptr;
    Engine::GameObject* framework = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<Brasswick::Core::InMemoryUserDataStore> store;
    std::shared_ptr<CindervaleUserService> users;
    std::shared_ptr<Brasswick::Core::InMemoryAssetBundleService> bundles;
    std::shared_ptr<Brasswick::Core::GameStateService> gameState;
    std::shared_ptr<CindervaleDatabaseService> database;
    TicworkService* bridge = nullptr;
    Brasswick::UI::UICanvas* canvas = nullptr;
    Brasswick::UI::CindervaleUIService* ui = nullptr;
    Brasswick::Core::InputService* input = nullptr;
    CindervaleGameplayService* gameplay = nullptr;
    std::shared_ptr<AscensionService> ascension;
    GachaService* gacha = nullptr;
    std::shared_ptr<GoalService> goals;
    CindervaleMain* main = nullptr;
    // The same object as gameplay->Choreographer, kept under its own type so that tests reach its
    // counters.
    DayChoreographer* choreographer = nullptr;

    // Each unique_ptr owns the detached object on which the prototype pointer below it is a
    // component. They are members so that they last as long as the scene builders may refer to
    // them.
    std::unique_ptr<Engine::GameObject> dragonTemplate;
    DayDragon* dragonPrototype = nullptr;
    std::unique_ptr<Engine::GameObject> nestTemplate;
    AttractionInstance* nestPrototype = nullptr;
    std::unique_ptr<Engine::GameObject> greenTemplate;
    AttractionInstanceAscension* greenPrototype = nullptr;
    std::unique_ptr<Engine::GameObject> lagoonTemplate;
    AttractionInstanceLagoon* lagoonPrototype = nullptr;
    std::unique_ptr<Engine::GameObject> pileTemplate;
    RichesPileInstance* pilePrototype = nullptr;
    std::unique_ptr<Engine::GameObject> capTemplate;
    std::vector<std::unique_ptr<Engine::GameObject>> richesTemplates;
    std::vector<RichesInstance*> richesPrototypes;
    std::shared_ptr<Engine::GameObject> rigTemplate;
    std::shared_ptr<Engine::GameObject> chestTemplate;
};

} // namespace DayWorld

// The tutorials' call-out scrim and the loading overlay with dragon portraits from their
// shipped templates, and the timed highlight scrim.
#include "ui/hud/GameShellOverlays.h"
#include "ui/core/UICanvas.h"
#include "ui/hud/CindervaleUIService.h"
#include "tests/ui/UiTestSupport.h"

#include "assets/CindervaleImageService.h"
#include "cutscenes/IRigsService.h"
#include "game/content/CindervaleDatabaseService.h"
#include "kernel/DiContainer.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "kernel/Messenger.h"
#include "stage/DragonData.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"

#include "engine/animation/Timeline.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

using namespace Brasswick::UI;
using Brasswick::Core::DiContainer;
namespace fs = std::filesystem;

// Drives overlays through a UI service that a dependency container builds from a throwaway
// template. Each test starts from a private copy of the shipped templates in a temporary folder,
// which becomes the resource root, and tears that world down again afterwards. ShowScrim opens a
// scrim by template name and steps the runtime, so that its start-up can run before a test looks
// at it. Fades, timelines and dismissals advance as the tests step frames, so the frame counts are
// part of what is checked. The loading overlay also needs the image service and the database
// filled before it opens.
class ScrimUIService : public Engine::ComponentImpl<ScrimUIService, CindervaleUIService> {
protected:
    void AddToDictionary(ViewBase*) override {}
};
ENGINE_CLASS(ScrimUIService, Brasswick::UI::CindervaleUIService);

// Rigs by name: "Guide" is a small object, anything else fails to load.
class Rigs : public Brasswick::Core::IRigsService {
public:
    // The rig stays inactive and is handed out by pointer on each successful load, so what appears
    // under a scrim is expected to be found by name and not by identity.
    Rigs() : _guide(Engine::GameObject::Create("GuideRig")) {
        _guide->SetActive(false);
    }
    Engine::Task<const Engine::GameObject*> LoadRig(std::string name) override {
        if (name != "Guide") co_await FailTask(name);
        co_return _guide;
    }

private:
    // The co_return is not reached, but it makes this function a coroutine: the exception is kept
    // in the task and comes out at the co_await in LoadRig. Without it the throw would leave the
    // plain call before there was a task.
    static Engine::Task<void> FailTask(std::string name) {
        throw std::runtime_error("no rig " + name);
        co_return;
    }
    Engine::GameObject* _guide;
};
ENGINE_CLASS(Rigs, Brasswick::Core::IRigsService);

// A 64 by 32 sheet whose only sprite fills the left half. The atlas takes its name from the image
// service's own constant, so the name it is stored under and the name inside it agree.
std::shared_ptr<Engine::SpriteAtlas> DragonAtlas() {
    return Engine::SpriteRegistry::ParseAtlas(
        "dragons.json", std::string(R"({"name": ")") + Cindervale::CindervaleImageService::kDragonsUIAtlasName +
                            R"(", "size": [64, 32], "sprites": [{"name": "dragon_full_portrait_002", "x": 0, "y": 0,)"
                            R"( "w": 32, "h": 32}]})");
}

class ScrimAndLoading : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SpriteRegistry::Clear();
        // The process id keeps test processes that run side by side out of each other's folders;
        // the removal clears what an earlier run with the same id may have left behind.
        root = fs::temp_directory_path() / ("cindervale-scrims-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* shipped : {"UICanvas.json", "Overlays/OverlayScrim.json", "Overlays/OverlayScrimNoBG.json",
                                    "Overlays/OverlayLoading.json"}) {
            const fs::path target = root / "Resources/Prefabs/UI" / shipped;
            fs::create_directories(target.parent_path());
            fs::copy_file(TestSupport::SourceDir() / "data/Resources/Prefabs/UI" / shipped, target);
        }
        // Two scrims with a character rig, one that loads and one that does not.
        for (const char* rig : {"Guide", "Missing"}) {
            // Each variant is derived from the copied OverlayScrim.json, so this has to come after
            // the copying loop. Only the template name and the RigModelName field change, giving
            // OverlayScrimGuide and OverlayScrimMissing.
            nlohmann::json scrim = nlohmann::json::parse(
                std::ifstream(root / "Resources/Prefabs/UI/Overlays/OverlayScrim.json"));
            scrim["name"] = std::string("OverlayScrim") + rig;
            for (auto& component : scrim["components"])
                if (component["type"] == "ScrimOverlay") component["fields"]["RigModelName"] = rig;
            std::ofstream(root / "Resources/Prefabs/UI/Overlays" / (std::string("OverlayScrim") + rig + ".json"))
                << scrim.dump();
        }
        // The root must point at the copies, and results cached by an earlier test must be gone,
        // before the first template is loaded below.
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();

        installer = Engine::GameObject::Create("Installer");
        container = installer->AddComponent<DiContainer>();
        container->Bind<Rigs>(true);
        database = container->Bind<Cindervale::CindervaleDatabaseService>();
        images = container->Bind<Cindervale::CindervaleImageService>();
        auto* uiTemplate = Engine::GameObject::Create("UITemplate");
        // The template object is needed only during the binding; the service used from here on is
        // a separate instance, which is why the template can be destroyed on the next line.
        ui = container->BindFromTemplate(uiTemplate->AddComponent<ScrimUIService>(), nullptr, false, false, true);
        Engine::Object::DestroyImmediate(uiTemplate);
        container->ResolveDependencies(false);
        auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null canvas.
        ASSERT_TRUE(canvasTemplate);
        canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<UICanvas>();
        ui->SetDependencies(canvas, nullptr);
    }
    // Objects go first, while the messenger and the caches still exist; the shared state is then
    // reset for the next test. The folder is removed last, with an error code, so a failed removal
    // does not throw.
    void TearDown() override {
        Engine::Object::DestroyImmediate(installer);
        Brasswick::Core::Messenger::Cleanup();
        Engine::SpriteRegistry::Clear();
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot({});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Returns null both when no overlay came up and when it has another type. A fatal assertion is
    // not possible in a function that returns a value, so callers check the pointer themselves.
    ScrimOverlay* ShowScrim(const std::string& name = "OverlayScrim") {
        auto* scrim = dynamic_cast<ScrimOverlay*>(ui->ShowOverlay(name, "", "", {}, false, true));
        EXPECT_NE(scrim, nullptr);
        runtime.Frames(2);
        return scrim;
    }

    // Declared first and therefore destroyed last, after the services held by the shared pointers
    // below.
    UiTests::SteppedRuntime runtime;
    KernelServicesTest::LogRecorder log;
    fs::path root;
    Engine::GameObject* installer = nullptr;
    DiContainer* container = nullptr;
    std::shared_ptr<Cindervale::CindervaleDatabaseService> database;
    std::shared_ptr<Cindervale::CindervaleImageService> images;
    ScrimUIService* ui = nullptr;
    UICanvas* canvas = nullptr;
};

TEST_F(ScrimAndLoading, ACallOutIsTurnedPlacedAndFlippedBackByASecondFlip) {
    ScrimOverlay* scrim = ShowScrim();
    ASSERT_NE(scrim, nullptr);
    ASSERT_TRUE(scrim->StartUp().IsCompletedSuccessfully());
    Engine::RectTransform* arrow = scrim->CallOutArrow.Get();
    ASSERT_NE(arrow, nullptr);
    // The last argument flips relative to the current scale and does not set a fixed side: x goes
    // from 1 to -1 here and back to 1 with the same call below. The angle of 30 is applied as -30,
    // which reads back as 360 - 30 = 330.
    scrim->PlaceCallOut(30, {40, -120}, {0, 160}, true);
    EXPECT_FLOAT_EQ(arrow->localScale().x, -1);
    EXPECT_NEAR(arrow->localEulerAngles().z, 330, 0.01) << "turned clockwise off the y axis";
    EXPECT_EQ(arrow->anchoredPosition(), Engine::Vector2(40, -120)) << "no rendering service: no aspect conversion";
    EXPECT_EQ(scrim->MessageContainer->anchoredPosition(), Engine::Vector2(0, 160));
    scrim->PlaceCallOut(30, {40, -120}, {0, 160}, true);
    EXPECT_FLOAT_EQ(arrow->localScale().x, 1) << "a second flip restores the arrow";

    scrim->SetBGAlpha(0.25f);
    EXPECT_FLOAT_EQ(scrim->BackGroundImage->color().a, 0.25f);
}

TEST_F(ScrimAndLoading, TheOutroFadesAndGrowsTheGroupThenCallsBackOnce) {
    ScrimOverlay* scrim = ShowScrim();
    ASSERT_NE(scrim, nullptr);
    int completed = 0;
    scrim->PerformFade([&] { ++completed; });
    // The fade has to be under way but unfinished after 20 frames and over by frame 60. The
    // counter would also show a callback that came early or ran twice.
    runtime.Frames(20);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(scrim->CanvasGroup->alpha(), 0.0f);
    runtime.Frames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(scrim->CanvasGroup->alpha(), 0);
    EXPECT_EQ(scrim->CanvasGroup->transform()->localScale(), scrim->OutroTargetScale);
}

TEST_F(ScrimAndLoading, ANewScrimTakesOverAndTheOlderOneLeavesWithItsCallOut) {
    ScrimOverlay* first = ShowScrim();
    ASSERT_NE(first, nullptr);
    // A cut-scene moved the first scrim's call-out elsewhere.
    first->ReparentChildren(first->SelectableParent.Get(), true);
    ASSERT_EQ(first->CallOutArrow->parent(), first->SelectableParent.Get());
    // The reference turns false once its object is destroyed, whereas the raw pointer would
    // dangle. After the second scrim has opened, only this reference may be used to ask about the
    // first.
    Engine::Ref<ScrimOverlay> old(first);

    ScrimOverlay* second = ShowScrim("OverlayScrimNoBG");
    ASSERT_NE(second, nullptr);
    runtime.Frames(2);
    EXPECT_FALSE(old) << "the older scrim is dismissed";
    EXPECT_FALSE(ui->CheckOverlay("OverlayScrim"));
    EXPECT_TRUE(ui->CheckOverlay("OverlayScrimNoBG"));
    EXPECT_TRUE(second->gameObject()->activeSelf());
}

TEST_F(ScrimAndLoading, AScrimShowsItsRigUnderTheGroupOrLogsAndGoesOnWithoutIt) {
    struct Case {
        const char* rig;
        bool shown;
    };
    // The order matters: the log recorder is not cleared between the cases, so once Missing has
    // logged its error, the Guide case could no longer expect the log to be without it.
    for (const Case& c : {Case{"Guide", true}, Case{"Missing", false}}) {
        SCOPED_TRACE(c.rig);
        ScrimOverlay* scrim = ShowScrim(std::string("OverlayScrim") + c.rig);
        ASSERT_NE(scrim, nullptr);
        ASSERT_TRUE(scrim->StartUp().IsCompleted());
        Engine::Transform* group = scrim->CanvasGroup->transform();
        bool hasRig = false;
        // Only direct children of the group count. The name is searched for and not compared
        // whole, so an instance may carry a longer name than the rig it came from.
        for (int i = 0; i < group->childCount(); ++i)
            hasRig = hasRig || group->GetChild(i)->gameObject()->name().find("GuideRig") != std::string::npos;
        EXPECT_EQ(hasRig, c.shown);
        EXPECT_EQ(log.Has(Engine::LogLevel::Error, "[NISActorInstanceBase][Initialize] Impossible to get model Missing"),
                  !c.shown);
        EXPECT_TRUE(scrim->gameObject()->activeSelf()) << "the scrim works with or without its rig";
    }
}

TEST_F(ScrimAndLoading, TheUpgradeScrimShutsItselfDownAfterItsDurationAndHidesWhenTheOutroStops) {
    Engine::GameObject* object = Engine::GameObject::Create("UpgradeScrim");
    auto* scrim = object->AddComponent<UpgradeScrimOverlay>();
    // Intro and outro each get their own half-second timeline, so the times below can be worked
    // out.
    for (auto* playable : {&scrim->IntroPlayable, &scrim->OutroPlayable}) {
        auto* timeline = Engine::GameObject::Create("Timeline", object->transform())->AddComponent<Engine::Timeline>();
        timeline->SetDuration(0.5f);
        *playable = timeline;
    }
    scrim->Initialize(true);
    EXPECT_TRUE(scrim->IntroPlayable->IsPlaying());
    // 100 frames of 20 ms make 2 s, short of the 3 s duration. The next 60 bring it to 3.2 s, when
    // the outro is running or already over, and 40 more to 4 s, well past its half second.
    runtime.Frames(100, 20);
    EXPECT_TRUE(object->activeSelf()) << "2 of the 3 seconds";
    EXPECT_FALSE(scrim->OutroPlayable->IsPlaying());
    runtime.Frames(60, 20);
    EXPECT_TRUE(scrim->OutroPlayable->IsPlaying() || !object->activeSelf());
    runtime.Frames(40, 20);
    EXPECT_FALSE(object->activeSelf()) << "hidden once the outro has stopped";

    object->SetActive(true);
    scrim->Initialize(false);
    // 300 frames of 20 ms are 6 s, twice the duration that closed the scrim in the first half of
    // the test.
    runtime.Frames(300, 20);
    EXPECT_TRUE(object->activeSelf()) << "without a duration the scrim stays until shut down";
    scrim->Shutdown();
    runtime.Frames(40, 20);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(ScrimAndLoading, TheLoadingOverlayShowsThePortraitOfEachConfiguredDragonThatHasARecord) {
    auto archives = std::make_shared<Brasswick::Core::InMemoryAssetBundleService>();
    archives->AddAsset("hd/bundled_atlases", Cindervale::CindervaleImageService::kDragonsUIAtlasName, DragonAtlas());
    images->SetAssetBundleService(archives);
    images->SetDatabaseService(database);
    ASSERT_TRUE(images->Initialize().IsCompleted());
    Engine::Task<void> atlases = images->LoadSpriteAtlases();
    // Loading may need some frames; the loop stops as soon as it is done and gives up after 20,
    // which the assertion below then reports.
    for (int i = 0; i < 20 && !atlases.IsCompleted(); ++i) runtime.Frames(1);
    ASSERT_TRUE(atlases.IsCompleted());

    // A new table with a single record: index 2 leads to dragon_full_portrait_002, while
    // mg01_character03 has no entry. It must be in place before the overlay opens, because the
    // portraits are checked with no frame in between.
    database->Dragons = std::make_shared<Brasswick::Core::ObjectDatabase<Cindervale::DragonData>>();
    auto dragon = std::make_shared<Cindervale::DragonData>();
    dragon->MetadataId = "mg01_character02";
    dragon->ModelData = std::make_shared<Cindervale::DragonModelData>();
    dragon->ModelData->DragonIndex = 2;
    database->Dragons->AddObject(dragon->MetadataId, dragon);

    auto* loading = dynamic_cast<DreamlandLoadingOverlay*>(ui->ShowOverlay("OverlayLoading"));
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->GreenDragonOne.Get(), nullptr);
    ASSERT_NE(loading->GreenDragonTwo.Get(), nullptr);
    EXPECT_NE(loading->GreenDragonOne->sprite().find("dragon_full_portrait_002"), std::string::npos);
    EXPECT_TRUE(loading->GreenDragonTwo->sprite().empty()) << "no record for mg01_character03: left as it was";
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, "No dragon record for mg01_character03"));
    EXPECT_NE(loading->ProgressBar.Get(), nullptr) << "still the loading overlay underneath";
}

} // namespace

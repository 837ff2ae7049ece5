// The start-up in a real 540x960 window. The test starts this executable again under Xvfb,
// limited to the inner cases; those open the window on the virtual display with the frame loop
// stepped and read screenshots: the boot screen with its version line and a loading bar that
// fills through the boot's steps, and an image whose atlas comes late, drawn as its placeholder
// until the image service hands the atlas over, then as the sprite. Skipped where Xvfb is
// missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/CindervaleImageService.h"
#include "assets/ImageService.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Preferences.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/kernel/BootTestSupport.h"
#include "tests/kernel/KernelServicesTestSupport.h"
#include "game/main/MainGameInstaller.h"
#include "kernel/Messenger.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/ProcessSupport.h"
#include "tests/support/engine/TestPaths.h"
#include "tests/support/kernel/InMemoryAssetBundleService.h"
#include "ui/core/UICanvas.h"

namespace BootWindowTest {

namespace fs = std::filesystem;
using AppTests::PixelBox;
using AppTests::Screenshot;
using Brasswick::Core::MainGameInstaller;

constexpr const char* InnerRun = "CINDERVALE_BOOT_WINDOW_INNER";

// The boot screen's layout in canvas pixels (origin bottom left), as in its templates.
constexpr PixelBox VersionLine{20, 12, 500, 30};
constexpr PixelBox Bar{54, 118, 432, 36};
constexpr uint32_t BarFill = 0xFFB24A;

int CountColour(const Screenshot& shot, const PixelBox& box, uint32_t colour) {
    int n = 0;
    for (int y = shot.h - box.y - box.h; y < shot.h - box.y; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) n += shot.At(x, y) == colour ? 1 : 0;
    return n;
}

// A real window on the virtual display, torn down with the fixture.
class InnerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(InnerRun) == nullptr) GTEST_SKIP() << "runs inside BootWindow's own Xvfb run";
        _shots = fs::temp_directory_path() / ("cindervale-boot-window-" + std::to_string(::getpid()));
        fs::create_directories(_shots);
        Engine::WindowOptions options;
        options.dataDirectory = (TestSupport::SourceDir() / "data").string();
        options.softwareRenderer = true;
        std::string error;
        _platform = Engine::SdlPlatform::Create(options, &error);
        ASSERT_TRUE(_platform) << error;
        ASSERT_EQ(_platform->WindowSize(), (Engine::ScreenPoint{540, 960}));
        Engine::Runtime::Instance().SetPlatform(_platform);
    }
    void TearDown() override {
        Engine::Runtime::Instance().Shutdown();
        Engine::Runtime::Instance().SetPlatform(nullptr);
        _platform.reset();
        if (!_shots.empty()) fs::remove_all(_shots);
    }

    Screenshot Shot(const std::string& name) {
        const fs::path file = _shots / (name + ".png");
        EXPECT_TRUE(_platform->GetRenderer()->Screenshot(file.string()));
        return Screenshot::Load(file);
    }

    KernelServicesTest::SteppedRuntime runtime;
    KernelServicesTest::RepositoryData data;
    std::shared_ptr<Engine::SdlPlatform> _platform;
    fs::path _shots;
};

TEST_F(InnerWindow, TheBootScreenShowsTheVersionLineAndABarFillingThroughTheSteps) {
    ASSERT_TRUE(KernelServicesTest::BootFiles::Available());
    KernelServicesTest::BootFiles files("boot-window");
    KernelServicesTest::LogRecorder log;

    Engine::SceneManager::LoadScene("Splash");
    // From the bar's reset on, the bar's fill in every frame's screenshot, until the boot ends.
    std::vector<int> filled;
    std::vector<Screenshot> shots;
    MainGameInstaller* installer = nullptr;
    for (int frame = 0; frame < 600 && !(installer && installer->Startup().IsCompleted()); ++frame) {
        runtime.Step(33);
        if (installer == nullptr) installer = Engine::GameObject::FindObjectOfType<MainGameInstaller>();
        if (!log.Has(Engine::LogLevel::Log, "[Loading] Bar Reset, Server")) continue;
        const Screenshot shot = Shot("frame");
        filled.push_back(CountColour(shot, Bar, BarFill));
        shots.push_back(shot);
    }
    ASSERT_NE(installer, nullptr);
    ASSERT_TRUE(installer->Startup().IsCompletedSuccessfully());
    // The server sync's steps fill the bar from where the reset left it.
    ASSERT_GE(filled.size(), 3u);
    const size_t fullest = static_cast<size_t>(std::max_element(filled.begin(), filled.end()) - filled.begin());
    const Screenshot& full = shots[fullest];
    ASSERT_EQ(full.w, 540) << IMG_GetError();
    ASSERT_EQ(full.h, 960);
    const uint32_t background = full.At(2, full.h / 2);
    EXPECT_GT(full.CountDiffering(VersionLine, background), 100) << "the boot screen's version line is drawn";
    EXPECT_GT(filled[fullest], Bar.w * Bar.h / 2) << "more than half full at its fullest";
    EXPECT_LT(filled.front(), filled[fullest] / 2) << "nearly empty at the reset";
    for (size_t i = 1; i <= fullest; ++i) EXPECT_GE(filled[i], filled[i - 1]) << "it only fills on the way, frame " << i;

}

TEST_F(InnerWindow, AnImageWhoseAtlasComesLateShowsItsPlaceholderThenTheSprite) {
    using Brasswick::Core::ImageService;
    Engine::SpriteRegistry::Clear();
    ImageService::DefinitionSuffix().clear();
    // The late atlas has pixels: the showcase sheet's texture under another name.
    auto archives = std::make_shared<Brasswick::Core::InMemoryAssetBundleService>();
    const std::string sheet = R"({"name": "LateIcons", "texture": "Showcase.png", "size": [128, 64],
        "sprites": [{"name": "Gem", "x": 0, "y": 0, "w": 32, "h": 32}]})";
    std::string error;
    auto late = Engine::SpriteRegistry::ParseAtlas("Atlases/LateIcons.json", sheet, &error);
    ASSERT_TRUE(late) << error;
    archives->AddAsset("hd/bundled_atlases", "LateIcons", late);
    auto images = std::make_shared<Cindervale::CindervaleImageService>();
    images->SetAssetBundleService(archives);
    ASSERT_TRUE(images->Initialize().IsCompleted());

    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    auto* canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<Brasswick::UI::UICanvas>();
    Engine::GameObject* object = Engine::GameObject::Create("Gem");
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetParent(canvas->FindLayer(Brasswick::UI::UILayer::eUILayer::Main)->transform(), false);
    rect->SetSizeDelta({128, 128});
    object->AddComponent<Engine::Image>()->SetSprite("LateIcons:Gem");
    const int cx = 270, cy = 480;

    // Named before the atlas archive is loaded: the request waits, the placeholder shows.
    runtime.Step(16);
    images->Tick();
    runtime.Step(16);
    const Screenshot before = Shot("before");
    EXPECT_EQ(Engine::SpriteRegistry::FindAtlas("LateIcons"), nullptr);

    Engine::Task<void> loaded = images->LoadSpriteAtlases();
    for (int frame = 0; frame < 10 && !loaded.IsCompleted(); ++frame) runtime.Step(16);
    ASSERT_TRUE(loaded.IsCompletedSuccessfully());
    for (int frame = 0; frame < 10 && !Engine::SpriteRegistry::FindAtlas("LateIcons"); ++frame) {
        images->Tick();
        runtime.Step(16);
    }
    ASSERT_NE(Engine::SpriteRegistry::FindAtlas("LateIcons"), nullptr) << "the service handed the atlas over";
    runtime.Step(16);
    const Screenshot after = Shot("after");

    const Screenshot texture = Screenshot::Load(TestSupport::SourceDir() / "data/Resources/Atlases/Showcase.png");
    ASSERT_GT(texture.w, 0);
    const uint32_t gem = texture.At(16, 16);
    EXPECT_NE(before.At(cx, cy), gem) << "the placeholder, not the sprite";
    EXPECT_EQ(after.At(cx, cy), gem) << "the sprite's own pixels";
    const PixelBox box{cx - 64, cy - 64, 128, 128};
    EXPECT_GT(after.CountDiffering(box, 0, &before), 1000) << "the whole image changed";

    images.reset();
    Engine::SpriteRegistry::Clear();
    ImageService::DefinitionSuffix().clear();
    Engine::Template::ClearCache();
}

TEST(BootWindow, TheWindowShowsTheBootScreenAndLateAtlases) {
    if (std::getenv(InnerRun) != nullptr) GTEST_SKIP() << "the inner run itself";
    if (!TestSupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    if (TestSupport::AppPath().empty()) GTEST_SKIP() << "no app in this build, so no packed archives";
    std::string output;
    EXPECT_EQ(TestSupport::RunSelfUnderXvfb(InnerRun, "InnerWindow.*", output), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests"), std::string::npos) << output;
}

} // namespace BootWindowTest

// Dragons on a test stage. Headless, a bot taps a hatched dragon's view the way a finger would
// and the dragon talks, voiced once at its pitch. In a real 540x960 window (this executable
// again under Xvfb, skipped where it is missing) three dragons stand on their pedestals:
// two placeholder rigs with their name labels above them and an egg tinted by its nest's colour.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Placeholder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "stage/DragonSkeletonAnimator.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/stage/DragonTestSupport.h"
#include "tests/support/engine/ProcessSupport.h"

using namespace Cindervale;
using DragonTest::DragonStage;
using eAction = ActionEnum::eAction;
namespace fs = std::filesystem;

namespace {

constexpr const char* InnerRun = "CINDERVALE_DRAGON_STAGE_INNER";

class DragonStageBot : public DragonStage {
protected:
    void Stage() {
        RunGameplay();
        // This stage's own camera, in place of any the gameplay service made.
        for (Engine::Camera* other : Engine::Camera::allCameras()) other->SetEnabled(false);
        auto* camera = Engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 1.2f, -10});
        auto* lens = camera->AddComponent<Engine::Camera>();
        lens->SetOrthographic(true);
        lens->SetOrthographicSize(2.5f);
        lens->backgroundColor = Engine::Color(0.1f, 0.3f, 0.6f, 1);
        ASSERT_NE(Engine::Template::Instantiate("Prefabs/UI/UICanvas"), nullptr);
    }
    // A dragon of `o` on a pedestal at x, shown as its owner shows it.
    DragonInstance* OnPedestal(std::shared_ptr<StageTest::Card> card, const Options& o, float x) {
        DragonInstance* dragon = Spawn(std::move(card), o);
        if (dragon == nullptr) return nullptr;
        dragon->ShowModel(true, false);
        dragon->PedestalParent = Engine::Ref<PedestalInstance>(Pedestal(("Pedestal_" + o.id).c_str(), {x, 0, 0}));
        dragon->WarpToPedestal();
        dragon->IsOnPedestal = true;
        dragon->SetFacing(x < 0 ? ActionEnum::eFacing::Right : ActionEnum::eFacing::Left);
        return dragon;
    }
    void Frames(const std::vector<DragonInstance*>& dragons, int frames, int64_t ms = kFrameMs) {
        for (int i = 0; i < frames; ++i) {
            for (DragonInstance* dragon : dragons) dragon->UpdateUnit({});
            Engine::Runtime::Instance().Step(ms);
        }
    }
    static std::string TapAreaOf(const std::string& id) {
        return "DragonInstance_" + id + "/ActorCanvas/DragonActorView(Clone)/TapArea";
    }
};

TEST_F(DragonStageBot, ABotTapsAHatchedDragonAndItTalksOnceAtItsPitch) {
    Stage();
    DragonInstance* dragon = OnPedestal(CardOf(2, true), {.vocalPitch = 1.2f, .name = "Ember"}, 0.7f);
    ASSERT_NE(dragon, nullptr);
    Frames({dragon}, 5);
    EXPECT_EQ(dragon->SkeletonAnimator()->GetActiveAction(), eAction::Idle);
    Engine::AudioSystem::Recording().ClearRecords();

    ASSERT_TRUE(Engine::UiInput::TapObject(TapAreaOf(kDragonId)));
    Frames({dragon}, 4);
    EXPECT_EQ(dragon->SkeletonAnimator()->GetActiveAction(), eAction::Talking);
    std::vector<float> talks;
    for (const auto& record : Engine::AudioSystem::Recording().Records())
        if (record.kind == Engine::RecordingAudioBackend::Kind::Play && record.clip == "Talking")
            talks.push_back(record.pitch);
    EXPECT_EQ(talks, std::vector<float>{1.2f});
    EXPECT_TRUE(dragon->DragonActorView->dismissed());
}

// ---- in a window ------------------------------------------------------------------------

// Pixels of the box around a screen point (y up) that differ from `background`.
int InkAround(const AppTests::Screenshot& shot, Engine::Vector2 centre, int halfWidth, int halfHeight,
              uint32_t background) {
    return shot.CountDiffering({static_cast<int>(centre.x) - halfWidth, static_cast<int>(centre.y) - halfHeight,
                                2 * halfWidth, 2 * halfHeight},
                               background);
}

TEST_F(DragonStageBot, DragonsStandOnTheirPedestalsInAWindow) {
    if (std::getenv(InnerRun) == nullptr) {
        if (!TestSupport::XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
        std::string output;
        EXPECT_EQ(TestSupport::RunSelfUnderXvfb(InnerRun, "DragonStageBot.DragonsStandOnTheirPedestalsInAWindow", output), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    Engine::WindowOptions options;
    options.dataDirectory = (TestSupport::SourceDir() / "data").string();
    options.softwareRenderer = true;
    std::string error;
    std::shared_ptr<Engine::SdlPlatform> platform = Engine::SdlPlatform::Create(options, &error);
    ASSERT_TRUE(platform) << error;
    ASSERT_EQ(platform->WindowSize(), (Engine::ScreenPoint{540, 960}));
    Engine::Runtime::Instance().SetPlatform(platform);
    Stage();
    DragonInstance* ember = OnPedestal(nullptr, {.id = "mg01_character01", .name = "Ember"}, -1.2f);
    DragonInstance* ash = OnPedestal(CardOf(2, true), {.rig = "Dragon_002", .id = "mg01_character02", .dragonIndex = 2,
                                                       .name = "Ash"},
                                     0);
    DragonInstance* egg = OnPedestal(CardOf(0, true), {.id = "mg01_character03", .name = "Cinder"}, 1.2f);
    ASSERT_TRUE(ember && ash && egg);
    Frames({ember, ash, egg}, 70, 16); // past the fade-in

    const fs::path file = fs::temp_directory_path() / ("cindervale-dragon-stage-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(platform->GetRenderer()->Screenshot(file.string()));
    const AppTests::Screenshot shot = AppTests::Screenshot::Load(file);
    fs::remove(file);
    ASSERT_EQ(shot.w, 540);
    const uint32_t backdrop = shot.At(4, 4);
    const Engine::Camera* camera = Engine::Camera::main();
    auto screen = [&](Engine::Vector3 world) { return Engine::Vector2(camera->WorldToScreenPoint(world)); };

    for (DragonInstance* dragon : {ember, ash}) {
        SCOPED_TRACE(dragon->gameObject()->name());
        const Engine::Vector3 feet = dragon->transform()->position();
        EXPECT_GT(InkAround(shot, screen(feet + Engine::Vector3(0, 0.4f, 0)), 40, 40, backdrop), 1500)
            << "the placeholder rig";
        // The name label sits above the rig, clear of its head.
        const auto* name = dragon->DragonActorView->Name.Get();
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(name->text().empty());
        Engine::Vector2 centre;
        ASSERT_TRUE(Engine::UiInput::ScreenCenterOf(dynamic_cast<const Engine::RectTransform*>(name->transform()), centre));
        EXPECT_GT(centre.y, screen(feet + Engine::Vector3(0, 0.8f, 0)).y);
        EXPECT_GT(InkAround(shot, centre, 40, 10, backdrop), 60) << "the name is drawn";
    }
    // The egg shows in its nest's obtained colour (the placeholder's own colour times the tint,
    // sampled above its label); no rig stands there.
    const Engine::Vector2 eggCentre = screen(egg->EggModel()->EggRenderer->transform()->position());
    const uint32_t eggColour =
        shot.At(static_cast<int>(eggCentre.x), shot.h - static_cast<int>(eggCentre.y) - 35);
    const Engine::Rgba base = Engine::Placeholder::NameColor("dragon_egg");
    const Engine::Color tint(0.85f, 0.35f, 0.2f, 1);
    auto channel = [](uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); };
    EXPECT_NEAR(channel(eggColour, 16), base.r * tint.r, 3) << std::hex << eggColour;
    EXPECT_NEAR(channel(eggColour, 8), base.g * tint.g, 3) << std::hex << eggColour;
    EXPECT_NEAR(channel(eggColour, 0), base.b * tint.b, 3) << std::hex << eggColour;
    EXPECT_FALSE(egg->UnitModel->activeSelf());

    Engine::Runtime::Instance().SetPlatform(nullptr);
    platform.reset();
}

} // namespace

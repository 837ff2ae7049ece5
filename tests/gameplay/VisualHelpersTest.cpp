// The small look components: the camera-facing billboard, the screen-wide sprite, the
// scrolling texture and the letter-by-letter reveal on real time.
#include "engine/assets/Resources.h"
#include "gameplay/ObjectWithEnumFlags.h"
#include "gameplay/RollingTextFade.h"
#include "tests/support/engine/LogLines.h"
#include "tests/support/engine/TestPaths.h"
#include "gameplay/VisualHelpers.h"

#include "tests/gameplay/MotionTestSupport.h"

#include "kernel/CameraService.h"
#include "kernel/GameStateService.h"
#include "ui/core/UICanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

#include <memory>

using namespace Brasswick::Core;
using Rendering::BillboardToCamera;
using Rendering::ResizeSpriteToPctOfScreen;
using Rendering::RollingTextFade;
using Rendering::TileTexture;

namespace {

class Visuals : public SteppedWorld {};

// One distance covers all three components, so a single EXPECT_NEAR against 0 compares two
// vectors.
float Gap(const Engine::Vector3& a, const Engine::Vector3& b) { return Engine::Vector3::Distance(a, b); }

} // namespace

TEST_F(Visuals, TheSampleFlagsAssetLoadsAndLogsEachFlagSetAsSixBits) {
    using Sample = Brasswick::Core::Samples::ObjectWithEnumFlags;
    Sample fresh;
    EXPECT_EQ(fresh.DisplayName, "Unnamed");
    EXPECT_EQ(fresh.Health, 100);
    EXPECT_EQ(fresh.BoosterPower, 100);
    EXPECT_EQ(Sample::SixBits(Sample::Apple | Sample::Cherry), "000101");
    // Minus one has every bit of the integer set, so a result of six characters shows that the
    // higher bits are dropped, not printed.
    EXPECT_EQ(Sample::SixBits(-1), "111111") << "only the six flags";

    // Load resolves its name against this root. It is set through a static call, so the test ends
    // by putting an empty path back for the tests that follow.
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    auto sample = Engine::DataAsset::Load<Sample>("Samples/ObjectWithEnumFlags");
    ASSERT_TRUE(sample);
    TestSupport::LogLines log(true);
    sample->LogFlags();
    // Order counts as well as text. The Allergy label comes twice with different bits, so five
    // lines are expected.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Fruits: 000101", "Proficiencies: 100010", "Factions: 111111",
                                                   "Allergy: 000010", "Allergy: 100000"}));
    Engine::Resources::SetRoot({});
}

TEST_F(Visuals, ABillboardTakesTheCamerasForwardAndUp) {
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    auto* billboard = Engine::GameObject::Create("Sign")->AddComponent<BillboardToCamera>();
    // The sign stands away from the camera, so turning towards the camera's position would give
    // another forward than copying the camera's own.
    billboard->transform()->SetPosition({4, -1, 2});
    billboard->BillboardCamera = Engine::Ref<Engine::Camera>(camera);
    // The cases mix pitch, yaw and roll. Forward alone leaves the roll around it open, which is
    // why up is compared too.
    for (const Engine::Vector3& euler : {Engine::Vector3(0, 0, 0), Engine::Vector3(20, 35, 0),
                                         Engine::Vector3(0, 180, 10), Engine::Vector3(-40, 0, 75)}) {
        camera->transform()->SetRotation(Engine::Quaternion::Euler(euler));
        Step();
        EXPECT_NEAR(Gap(billboard->transform()->forward(), camera->transform()->forward()), 0, 1e-4) << euler.y;
        EXPECT_NEAR(Gap(billboard->transform()->up(), camera->transform()->up()), 0, 1e-4) << euler.y;
    }
}

TEST_F(Visuals, ASpriteIsScaledToSpanTheVisibleWidth) {
    // The active camera of the main menu is the root canvas's camera.
    auto* canvasObject = Engine::GameObject::Create("Canvas");
    auto* camera = Engine::GameObject::Create("UICamera", canvasObject->transform())->AddComponent<Engine::Camera>();
    camera->SetOrthographicSize(4);
    auto* canvas = canvasObject->AddComponent<Brasswick::UI::UICanvas>();
    auto cameras = std::make_shared<CameraService>();
    auto states = std::make_shared<GameStateService>();
    states->ActiveState = GameStateService::eState::MainMenu;
    cameras->SetSources(Engine::Ref<IUICanvasCameras>(canvas, *canvas), {}, states);

    auto* object = Engine::GameObject::Create("Backdrop");
    // A start scale of 7 on each axis shows that the old scale is replaced: the z expected below
    // is 1, and x and y do not carry a factor of 7.
    object->transform()->SetLocalScale({7, 7, 7});
    object->AddComponent<Engine::SpriteRenderer>()->SetSize({2, 5});
    auto* resize = object->AddComponent<ResizeSpriteToPctOfScreen>();
    resize->SetCameraService(cameras);
    Step();
    const Engine::Vector2 screen = Engine::Camera::ScreenSize();
    ASSERT_GT(screen.y, 0);
    // The orthographic size is half the visible height, so 4 means 8 units from bottom to top, and
    // the screen's aspect turns that into a width. On a 1920 by 1080 screen this is 8 / 1080 *
    // 1920, about 14.22.
    const float visibleWidth = 2 * 4 / screen.y * screen.x;
    // Both axes are fitted to the visible width, each by its own sprite side: at a width of 14.22
    // the 2 by 5 sprite gets about 7.11 and 2.84, which makes it square in the world.
    EXPECT_NEAR(Gap(object->transform()->localScale(), {visibleWidth / 2, visibleWidth / 5, 1}), 0, 1e-4);
    EXPECT_NEAR(camera->VisibleWorldRect().width, visibleWidth, 1e-3) << "the sprite's width is the camera's";
}

TEST_F(Visuals, ATiledTextureScrollsWithGameTime) {
    auto* object = Engine::GameObject::Create("Water");
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    auto* tile = object->AddComponent<TileTexture>();
    // Only the vertical rate is set. The horizontal one keeps its default, which the x check below
    // expects to be 0.5 per second.
    tile->ScrollY = -2;
    for (int i = 0; i < 50; ++i) Step(20);
    // Fifty steps of 20 ms make one second. The offsets are compared with the clock's own reading,
    // so rounding in the steps does not count against them.
    const auto t = static_cast<float>(Engine::Time::time());
    EXPECT_NEAR(t, 1.0f, 1e-3);
    EXPECT_NEAR(sprite->textureOffset().x, 0.5f * t, 1e-4);
    EXPECT_NEAR(sprite->textureOffset().y, -2 * t, 1e-4);
    // At half speed the offset grows half as fast.
    Engine::Time::SetTimeScale(0.5f);
    // One more second of steps adds only 0.5 s of game time, 1.5 s in all, so x ends at 0.5 * 1.5
    // = 0.75.
    for (int i = 0; i < 50; ++i) Step(20);
    EXPECT_NEAR(sprite->textureOffset().x, 0.5f * 1.5f, 1e-3);
}

TEST_F(Visuals, TextIsRevealedByCodePointOnRealTimeAndForceCompleteShowsItAll) {
    struct Case {
        const char* letter; // forty of them make the text
        float timeScale;
    };
    // The letters take one, two and three bytes, so the texts are 40, 80 and 120 bytes long but
    // must each count as 40 characters. The last case stops game time, and its letters must still
    // appear at the same pace.
    for (const Case& c : {Case{"a", 1.0f}, Case{"\xC3\xA9", 1.0f}, Case{"\xE6\x97\xA5", 0.0f}}) {
        SCOPED_TRACE(c.letter);
        Engine::Time::SetTimeScale(c.timeScale);
        std::string text;
        for (int i = 0; i < 40; ++i) text += c.letter;
        auto* object = Engine::GameObject::Create("Caption");
        auto* label = object->AddComponent<Engine::Label>();
        auto* fade = object->AddComponent<RollingTextFade>();
        fade->StartFadeOnStartBehaviour = false;
        fade->BeginFade(text, false);
        // The label holds the whole text from the start; only the number of visible characters
        // grows.
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->characterCount(), 40);
        EXPECT_FALSE(fade->FadeComplete);
        // 40 letters at 0.025 s: half of them after half a second of real time.
        for (int i = 0; i < 25; ++i) Step(20);
        // 25 steps of 20 ms are 0.5 s, and 0.5 / 0.025 gives 20 letters. The margin of one allows
        // for the frame on which a letter falls due.
        EXPECT_NEAR(label->maxVisibleCharacters(), 20, 1);
        EXPECT_FALSE(fade->FadeComplete);
        // 48 steps are now 0.96 s, enough for 38 letters, so the reveal cannot be complete yet.
        for (int i = 0; i < 23; ++i) Step(20);
        EXPECT_FALSE(fade->FadeComplete) << "not before a second";
        // The last letters show within the frames that pass the second.
        for (int i = 0; i < 5; ++i) Step(20);
        EXPECT_TRUE(fade->FadeComplete);
        EXPECT_EQ(label->maxVisibleCharacters(), 40);

        // Starting again on a finished label must hide the text once more. After 20 ms not even
        // one letter is due by the clock, against the 40 left visible by the first run.
        fade->BeginFade(text, false);
        Step(20);
        EXPECT_LT(label->maxVisibleCharacters(), 5);
        fade->ForceComplete();
        Step(20);
        EXPECT_EQ(label->maxVisibleCharacters(), 40);
        EXPECT_TRUE(fade->FadeComplete);
        // The step after Destroy gives the frame loop a turn before the next case creates its own
        // caption.
        Engine::Object::Destroy(object);
        Step(20);
    }
}

// The test level in a real 540x960 window under Xvfb, as a player sees it: the units are
// drawn through the gameplay camera where the camera puts them, and a zoom shot of 0.5 doubles
// them on screen. Skipped where Xvfb is missing.
#include "tests/gameplay/GameplayTestSupport.h"

#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"

#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "kernel/ChoreographyEvent.h"
#include "gameplay/GameplayCameraBase.h"

namespace GameplayTest {
namespace {

constexpr uint32_t UnitColour = 0xE02020;

// A unit whose model is a plain red square one world unit wide.
class SquareUnit : public Engine::ComponentImpl<SquareUnit, UnitInstanceBase> {
public:
    Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel() override {
        Engine::GameObject* model = Engine::GameObject::Create("Square");
        auto* sprite = model->AddComponent<Engine::SpriteRenderer>();
        sprite->SetSize({1, 1});
        sprite->SetColor(Engine::Color(0xE0 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f, 1));
        co_return Engine::Ref<Engine::GameObject>(model);
    }
};

// Pixels of the unit colour, and their bounding box in window pixels (y down).
struct Ink {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

Ink InkOf(const AppTests::Screenshot& shot) {
    Ink ink;
    for (int y = 0; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x)
            if (shot.At(x, y) == UnitColour) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

class GameplayWindowTest : public GameplayWorld {};

TEST_F(GameplayWindowTest, TheLevelsUnitsShowThroughTheGameplayCameraAndAHalfZoomDoublesThem) {
    TestSupport::RunUnderXvfb([this] {
        TestSupport::TestWindow window;
        ASSERT_TRUE(window.ok()) << window.error();
        auto unitObject = Engine::GameObject::CreateDetached("Unit");
        commanderPrototype->UnitTemplate = Engine::Ref<UnitInstanceBase>(unitObject->AddComponent<SquareUnit>());
        Describe(1, 1);
        ASSERT_TRUE(Enter().IsCompletedSuccessfully());
        Step(3);

        GameplayCameraBase* camera = Choreo().GameplayCamera.Get();
        ASSERT_NE(camera, nullptr);
        ASSERT_TRUE(camera->Camera && camera->CinematicCamera);
        // The base choreographer leaves switching cameras to the game's; the player looks
        // through the gameplay camera alone.
        if (Choreo().NISCamera) Choreo().NISCamera->gameObject()->SetActive(false);
        Step();
        ASSERT_EQ(camera->TrackedUnits.size(), 1u);
        const Engine::Vector3 world = camera->TrackedUnits.front()->transform()->position();
        const Engine::Vector3 screen = camera->Camera->WorldToScreenPoint(world);

        const AppTests::Screenshot before = AppTests::Screenshot::Load(window.Screenshot("before"));
        ASSERT_EQ(before.w, 540);
        const Ink plain = InkOf(before);
        ASSERT_GT(plain.count, 100) << "the unit is drawn";
        // Where the camera puts it (screen y up, window rows down).
        const int row = before.h - static_cast<int>(screen.y);
        EXPECT_LE(plain.left, static_cast<int>(screen.x));
        EXPECT_GE(plain.right, static_cast<int>(screen.x));
        EXPECT_LE(plain.top, row);
        EXPECT_GE(plain.bottom, row);

        auto shot = std::make_shared<ChoreographyEvent>();
        shot->InfiniteDuration = true;
        shot->UseZoom = true;
        shot->LerpZoom = false;
        shot->CameraZoom = 0.5f;
        shot->MoveType = ChoreographyEvent::eMoveSpeedType::Warp;
        Choreo().QueueEvent(shot);
        Step(3);
        const Ink zoomed = InkOf(AppTests::Screenshot::Load(window.Screenshot("zoomed")));
        const float widthRatio =
            static_cast<float>(zoomed.right - zoomed.left + 1) / static_cast<float>(plain.right - plain.left + 1);
        const float heightRatio =
            static_cast<float>(zoomed.bottom - zoomed.top + 1) / static_cast<float>(plain.bottom - plain.top + 1);
        EXPECT_NEAR(widthRatio, 2.0f, 0.1f);
        EXPECT_NEAR(heightRatio, 2.0f, 0.1f);
        EXPECT_NEAR(static_cast<float>(zoomed.count) / static_cast<float>(plain.count), 4.0f, 0.4f);
    });
}

} // namespace
} // namespace GameplayTest

// A coin icon flying to its counter in a real 540x960 window under Xvfb: the run launches
// the pooled coin icon from the bottom of the screen at a counter in the top bar, follows it
// frame by frame and reads screenshots: the coin is drawn on the way, leaves the straight line
// sideways, fades, and is gone once it reaches the counter. Skipped where Xvfb is missing.
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "ui/core/UICanvas.h"

#include "tests/ui/UiTestSupport.h"
#include "tests/support/engine/Screenshot.h"
#include "tests/support/engine/XvfbSupport.h"

#include "kernel/ObjectPoolService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace Brasswick::UI;
namespace fs = std::filesystem;

Engine::Vector2 CentreOf(const Engine::GameObject* object) {
    const Engine::Rect r = object->GetComponent<Engine::RectTransform>()->GetScreenRect();
    return {r.xMin() + r.width / 2, r.yMin() + r.height / 2};
}

// Pixels of the box around a screen point (y up) that differ from `background`.
int InkAround(const AppTests::Screenshot& shot, Engine::Vector2 centre, int half, uint32_t background) {
    return shot.CountDiffering({static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half, 2 * half, 2 * half},
                               background);
}

Engine::GameObject* Panel(const char* name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                          Engine::Vector2 anchorMax, Engine::Vector2 size, Engine::Color colour) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetParent(parent, false);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    object->AddComponent<Engine::Image>()->SetColor(colour);
    return object;
}

void FlyACoinToTheTopBar() {
    TestSupport::DataRoot data;
    UiTests::SteppedRuntime runtime;
    TestSupport::TestWindow window;
    ASSERT_TRUE(window.ok()) << window.error();
    ASSERT_EQ(window.platform().WindowSize(), (Engine::ScreenPoint{540, 960}));

    auto canvasTemplate = Engine::Template::Load("Prefabs/UI/UICanvas");
    ASSERT_TRUE(canvasTemplate);
    auto* canvas = canvasTemplate->Instantiate(nullptr)->GetComponent<UICanvas>();
    ASSERT_NE(canvas, nullptr);
    Engine::Transform* main = canvas->FindLayer(UILayer::eUILayer::Main)->transform();
    Panel("Backdrop", main, {0, 0}, {1, 1}, {0, 0}, Engine::Color(0.1f, 0.3f, 0.6f, 1));
    Engine::GameObject* bar = Panel("TopBar", main, {0, 1}, {1, 1}, {0, 80}, Engine::Color(0.2f, 0.2f, 0.2f, 1));
    bar->GetComponent<Engine::RectTransform>()->SetPivot({0.5f, 1});
    Engine::GameObject* counter =
        Panel("CoinCounter", bar->transform(), {1, 0.5f}, {1, 0.5f}, {48, 48}, Engine::Color(0.9f, 0.1f, 0.1f, 1));
    counter->GetComponent<Engine::RectTransform>()->SetAnchoredPosition({-60, 0});
    counter->AddComponent<Cindervale::CindervaleLaunchAtTargetUIRecipient>();

    auto* pools = Engine::GameObject::Create("Pools")->AddComponent<Brasswick::Core::ObjectPoolService>();
    auto iconTemplate = Engine::Template::Load("Prefabs/UI/LaunchIcons/LaunchIcon_GameCurrency");
    ASSERT_TRUE(iconTemplate);
    Engine::GameObject* icon = pools->Instantiate(const_cast<Engine::GameObject*>(iconTemplate->root()));
    ASSERT_NE(icon, nullptr);
    auto* iconRect = icon->GetComponent<Engine::RectTransform>();
    iconRect->SetParent(canvas->FindLayer(UILayer::eUILayer::Overlay)->transform(), false);
    iconRect->SetAnchoredPosition({-120, -330});
    runtime.Frames(2);

    const Engine::Vector2 start = CentreOf(icon);
    const Engine::Vector2 goal = CentreOf(counter);
    auto* instance = icon->GetComponent<Cindervale::LaunchAtTargetUIInstance>();
    int arrivals = 0;
    instance->Launcher->OnTargetReached += [&arrivals](Engine::GameObject*) { ++arrivals; };
    // The canvas measures in pixels: an arc height for this screen size.
    instance->Launcher->LaunchHeight = 120;
    instance->Initialize("+5", "", canvas->UICamera(), counter->transform(), true);
    runtime.Step(1);

    const fs::path before = window.Screenshot("before");
    ASSERT_FALSE(before.empty());
    const AppTests::Screenshot still = AppTests::Screenshot::Load(before);
    const uint32_t backdrop = still.At(2, still.h / 2);
    EXPECT_GT(InkAround(still, CentreOf(icon), 20, backdrop), 1000) << "the coin is drawn as it leaves";

    // Follow it: its distance from the straight line and its opacity, frame by frame.
    const Engine::Vector2 line = goal - start;
    const float length = line.magnitude();
    float widest = 0, lastAlpha = 1;
    bool fading = true;
    int frames = 0, midShots = 0;
    while (icon->activeSelf() && frames < 120) {
        runtime.Step(16);
        ++frames;
        if (!icon->activeSelf()) break;
        const Engine::Vector2 at = CentreOf(icon);
        const Engine::Vector2 from = at - start;
        widest = std::max(widest, std::fabs(from.x * line.y - from.y * line.x) / length);
        const float alpha = instance->CanvasGroup->alpha();
        fading = fading && alpha <= lastAlpha + 1e-6f;
        lastAlpha = alpha;
        if (frames == 20) {
            // Half way: the coin is on screen, half transparent over the backdrop.
            const fs::path mid = window.Screenshot("mid");
            ASSERT_FALSE(mid.empty());
            const AppTests::Screenshot shot = AppTests::Screenshot::Load(mid);
            EXPECT_GT(InkAround(shot, at, 16, backdrop), 300) << "the coin is drawn on its way";
            EXPECT_GT(alpha, 0.2f);
            EXPECT_LT(alpha, 0.8f);
            ++midShots;
        }
    }
    EXPECT_EQ(midShots, 1);
    EXPECT_FALSE(icon->activeSelf()) << "gone on arrival, back in the pool";
    EXPECT_EQ(arrivals, 1);
    EXPECT_GE(frames, 45) << "the 0.8 s flight";
    EXPECT_LE(frames, 60);
    EXPECT_GT(widest, 40) << "a sideways arc, not a straight line";
    EXPECT_TRUE(fading);
    EXPECT_LT(lastAlpha, 0.1f);

    runtime.Frames(2);
    const fs::path after = window.Screenshot("after");
    ASSERT_FALSE(after.empty());
    const AppTests::Screenshot done = AppTests::Screenshot::Load(after);
    EXPECT_LT(InkAround(done, start, 20, backdrop), 10) << "nothing left where it started";
    // The counter shows in its own colour, with no coin over it.
    const uint32_t counterColour = done.At(static_cast<int>(goal.x), done.h - static_cast<int>(goal.y));
    const AppTests::PixelBox counterBox{static_cast<int>(goal.x) - 18, static_cast<int>(goal.y) - 18, 36, 36};
    EXPECT_EQ(done.CountDiffering(counterBox, counterColour), 0);

}

TEST(CoinFlightWindow, ACoinIconFliesOnAnArcToItsCounterFadingAndIsGoneOnArrival) {
    TestSupport::RunUnderXvfb(FlyACoinToTheTopBar);
}

} // namespace

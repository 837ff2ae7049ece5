// The engine demo scene headless: it loads from the game's data folder, a tap on
// its button, through the injected input path, hatches the label, and a recorded
// frame holds every part of the showcase where the scene places it.
#include "samples/DemoScene.h"
#include "tests/support/engine/TestPaths.h"

#include "engine/input/InputEvents.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetDataRoot(TestSupport::SourceDir() / "data");
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            headless->SetOutputSize({540, 960});
        InputEvents::Clear();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
    }
    void TearDown() override {
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current())) headless->SetRecording(false);
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Template::ClearCache();
        InputEvents::Clear();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
        Paths::SetDataRoot("");
    }

    std::vector<std::string> errors;

private:
    int _logId = 0;
};

TEST_F(DemoSceneTest, TappingTheButtonHatchesTheLabel) {
    ASSERT_TRUE(Samples::DemoScene::Load()) << (errors.empty() ? "" : errors.front());
    Runtime::Instance().Step(16);
    auto* label = Samples::DemoScene::FindLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Tap the egg");

    // A tap beside the button leaves the label alone.
    UiInput::Tap({20, 20});
    Runtime::Instance().Step(16);
    EXPECT_EQ(label->text(), "Tap the egg");
    EXPECT_EQ(Samples::DemoScene::FindButton()->clickCount(), 0);

    ASSERT_TRUE(UiInput::TapObject(Samples::DemoScene::ButtonPath));
    Runtime::Instance().Step(16);
    EXPECT_EQ(Samples::DemoScene::FindButton()->clickCount(), 1);
    EXPECT_EQ(label->text(), Samples::DemoScene::HatchedText);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Steps the scene for `ms` milliseconds of 16 ms frames, then draws one frame on the
// recording headless device and answers it.
const DrawList& StepAndRecord(int ms) {
    for (int t = 0; t < ms; t += 16) Runtime::Instance().Step(16);
    auto& device = dynamic_cast<HeadlessRenderer&>(RenderDevice::Current());
    device.SetRecording(true);
    RenderDevice::DrawFrame(device);
    return device.LastFrame();
}

std::vector<DrawCommand> Drawn(const DrawList& frame, const std::string& sprite) {
    std::vector<DrawCommand> out;
    for (const DrawCommand& c : frame) {
        if ((c.kind == DrawCommand::Kind::Sprite || c.kind == DrawCommand::Kind::Geometry) && c.text == sprite)
            out.push_back(c);
    }
    return out;
}

const DrawCommand* TextCommand(const DrawList& frame, const std::string& text) {
    for (const DrawCommand& c : frame) {
        if (c.kind == DrawCommand::Kind::Text && c.text == text) return &c;
    }
    return nullptr;
}

// The area of a geometry command's triangles in window pixels.
float TriangleArea(const DrawCommand& c) {
    float area = 0;
    for (size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
        const ScreenPoint a = c.vertices[i].position, b = c.vertices[i + 1].position, d = c.vertices[i + 2].position;
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// Window rects (y down) on the 540x960 output, as laid out in EngineDemo.json.
constexpr ScreenRect GemRect{40, 238, 100, 100};
constexpr ScreenRect RadialRect{420, 238, 100, 100};
constexpr ScreenRect ListRect{20, 410, 230, 220};
constexpr ScreenRect PanelRect{20, 800, 500, 140};

TEST_F(DemoSceneTest, TheShowcaseDrawsEachOfItsParts) {
    ASSERT_TRUE(Samples::DemoScene::Load()) << (errors.empty() ? "" : errors.front());
    const DrawList& frame = StepAndRecord(800);

    const auto gem = Drawn(frame, "Atlases/Showcase:Gem");
    ASSERT_FALSE(gem.empty());
    EXPECT_EQ(gem.front().rect, GemRect);
    EXPECT_EQ(gem.front().source, (ScreenRect{0, 0, 32, 32})) << "the atlas region of the gem";

    // One flag turned a quarter clockwise, one mirrored and upright.
    const auto flags = Drawn(frame, "Atlases/Showcase:Flag");
    ASSERT_EQ(flags.size(), 2u);
    int turned = 0, flipped = 0;
    for (const DrawCommand& f : flags) {
        const float quarterTurns = std::fmod(f.rotation + 720.0f, 360.0f);
        if (!f.flipX && std::fabs(quarterTurns - 90) < 0.01f) ++turned;
        if (f.flipX && std::fabs(quarterTurns) < 0.01f) ++flipped;
    }
    EXPECT_EQ(turned, 1);
    EXPECT_EQ(flipped, 1);

    // A quarter of the disc, the upper-right one (the sweep starts at the top, clockwise).
    const auto radial = Drawn(frame, "Atlases/Showcase:Disc");
    ASSERT_EQ(radial.size(), 1u);
    EXPECT_NEAR(TriangleArea(radial.front()), RadialRect.w * RadialRect.h / 4, 1.0f);
    for (const DrawVertex& v : radial.front().vertices) {
        EXPECT_GE(v.position.x, RadialRect.x + RadialRect.w / 2 - 0.01f);
        EXPECT_LE(v.position.y, RadialRect.y + RadialRect.h / 2 + 0.01f);
    }

    // The list's items are cut to the mask, and they reach past both of its edges.
    const auto items = Drawn(frame, "Atlases/Showcase:Item");
    ASSERT_FALSE(items.empty());
    float top = 1e9f, bottom = -1e9f;
    for (const DrawCommand& item : items) {
        ASSERT_TRUE(item.clipped);
        EXPECT_EQ(item.clip, ListRect);
        EXPECT_GE(item.rect.y, ListRect.y - 0.01f);
        EXPECT_LE(item.rect.y + item.rect.h, ListRect.y + ListRect.h + 0.01f);
        top = std::min(top, item.rect.y);
        bottom = std::max(bottom, item.rect.y + item.rect.h);
    }
    EXPECT_NEAR(top, ListRect.y, 0.01f) << "an item is cut at the mask's top";
    EXPECT_NEAR(bottom, ListRect.y + ListRect.h, 0.01f) << "an item is cut at the mask's bottom";

    const DrawCommand* serif = TextCommand(frame, "Serif text");
    ASSERT_NE(serif, nullptr);
    EXPECT_EQ(serif->font, std::string(Samples::DemoScene::SerifFont));
    // Shown with its code points reversed, not its bytes.
    EXPECT_NE(TextCommand(frame, "בהז ןוקרד"), nullptr);

    const auto bones = Drawn(frame, "Atlases/Showcase:Bone");
    EXPECT_GE(bones.size(), 3u) << "the skeleton's body, neck and tail";
    // Drawn in its own rect (as laid out by its anchors in the file), not around the canvas centre.
    Engine::GameObject* dragon = Engine::GameObject::Find(Samples::DemoScene::SkeletonPath);
    ASSERT_NE(dragon, nullptr);
    const Rect area = dragon->GetComponent<Engine::RectTransform>()->GetScreenRect();
    float cx = 0, cy = 0;
    for (const DrawCommand& bone : bones) {
        cx += (bone.rect.x + bone.rect.w / 2) / bones.size();
        cy += (bone.rect.y + bone.rect.h / 2) / bones.size();
    }
    EXPECT_TRUE(area.Contains({cx, 960 - cy})) << "the bones' centre " << cx << "," << cy << " (window) lies outside "
                                               << area.x << "," << area.y << " " << area.width << "x" << area.height;
    EXPECT_FALSE(Drawn(frame, "Atlases/Showcase:Spark").empty()) << "the particle burst";

    // The panel has arrived and is opaque.
    const auto panel = Drawn(frame, "Atlases/Showcase:Panel");
    ASSERT_FALSE(panel.empty());
    EXPECT_FLOAT_EQ(panel.front().rect.y, PanelRect.y);
    EXPECT_FLOAT_EQ(panel.back().rect.y + panel.back().rect.h, PanelRect.y + PanelRect.h);
    EXPECT_FLOAT_EQ(panel.front().alpha, 1.0f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The timeline brings the panel up from below the screen while fading it in, and the
// skeleton's animation moves its head from frame to frame.
TEST_F(DemoSceneTest, ThePanelSlidesInAndTheSkeletonMoves) {
    ASSERT_TRUE(Samples::DemoScene::Load()) << (errors.empty() ? "" : errors.front());
    const DrawList& early = StepAndRecord(96);
    const auto panelEarly = Drawn(early, "Atlases/Showcase:Panel");
    ASSERT_FALSE(panelEarly.empty());
    const float earlyY = panelEarly.front().rect.y, earlyAlpha = panelEarly.front().alpha;
    const auto headEarly = Drawn(early, "Atlases/Showcase:Gem");
    ASSERT_EQ(headEarly.size(), 2u) << "the gem image and the skeleton's head";

    const DrawList& later = StepAndRecord(320);
    const auto panelLater = Drawn(later, "Atlases/Showcase:Panel");
    ASSERT_FALSE(panelLater.empty());
    EXPECT_GT(earlyY, panelLater.front().rect.y) << "the panel rises";
    EXPECT_LT(earlyAlpha, panelLater.front().alpha) << "the panel fades in";
    EXPECT_GT(earlyAlpha, 0.0f);
    const auto headLater = Drawn(later, "Atlases/Showcase:Gem");
    ASSERT_EQ(headLater.size(), 2u);
    EXPECT_NE(headEarly.back().rect, headLater.back().rect) << "the head sways";
    EXPECT_EQ(headEarly.front().rect, headLater.front().rect) << "the gem image stays put";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DemoSceneTest, AMissingSceneFileIsAnErrorNotACrash) {
    Paths::SetDataRoot(TestSupport::SourceDir() / "tests/engine/data");
    EXPECT_FALSE(Samples::DemoScene::Load());
    EXPECT_FALSE(errors.empty());
}

} // namespace

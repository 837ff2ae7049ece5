// RawImage: its texture rectangle read from a template, and the pieces a
// shifted (wrapping) rectangle hands the device.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Engine;

namespace {

// A 100x50 stripes image at the bottom-left corner of a full-screen canvas.
constexpr const char* StripesView = R"({
  "name": "Canvas",
  "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
  "children": [{
    "name": "Stripes",
    "components": [
      {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
                                           "_sizeDelta": [100, 50], "_anchoredPosition": [0, 0]}},
      {"type": "RawImage", "fields": {"_texture": "Test/Stripes", "_uvRect": [-0.25, 0, 1, 0.5]}}
    ]
  }]
})";

class RawImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Runtime::Instance().SetPlatform(std::make_shared<HeadlessPlatform>());
        Log::SetStderrEnabled(false);
        SpriteRegistry::Clear();
        // A 64x32 texture region inside a larger atlas, so the source is offset.
        SpriteRegistry::BindAtlas(SpriteRegistry::ParseAtlas(
            "Test/Stripes.json", R"({"texture": "Stripes.png", "size": [128, 64],
                                     "sprites": [{"name": "Test/Stripes", "x": 64, "y": 0, "w": 64, "h": 32}]})"));
        if (auto* current = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current()))
            current->SetOutputSize({540, 960});
        headless.SetOutputSize({540, 960});
        headless.SetRecording(true);
    }
    void TearDown() override {
        SpriteRegistry::Clear();
        Runtime::Instance().Shutdown();
        Runtime::Instance().SetPlatform(nullptr);
        Log::SetStderrEnabled(true);
    }

    RawImage* MakeView() {
        _prototype = Template::FromJson(Json::Value::parse(StripesView), "StripesView.json");
        if (!_prototype) return nullptr;
        GameObject* view = GameObject::Instantiate(*_prototype);
        return view->transform()->Find("Stripes")->gameObject()->GetComponent<RawImage>();
    }
    std::vector<DrawCommand> Draw() {
        headless.BeginFrame();
        UiRenderer::DrawAll(headless);
        std::vector<DrawCommand> sprites;
        for (const DrawCommand& command : headless.Commands())
            if (command.kind == DrawCommand::Kind::Sprite) sprites.push_back(command);
        return sprites;
    }

    HeadlessRenderer headless;

private:
    std::unique_ptr<GameObject> _prototype;
};

TEST_F(RawImageTest, TheRectReadsFromJsonAndAShiftedRectWrapsTheTexture) {
    RawImage* stripes = MakeView();
    ASSERT_NE(stripes, nullptr);
    EXPECT_EQ(stripes->texture(), "Test/Stripes");
    EXPECT_EQ(stripes->uvRect().x, -0.25f);
    EXPECT_EQ(stripes->uvRect().width, 1.0f);
    EXPECT_EQ(stripes->uvRect().height, 0.5f);

    // u from -0.25 to 0.75 over the lower half of the texture: the last quarter of the
    // texture fills the left quarter of the image, its first three quarters the rest.
    const std::vector<DrawCommand> pieces = Draw();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].text, "Test/Stripes");
    EXPECT_EQ(pieces[0].rect, (ScreenRect{0, 910, 25, 50}));
    EXPECT_EQ(pieces[0].source, (ScreenRect{112, 16, 16, 16}));
    EXPECT_EQ(pieces[1].rect, (ScreenRect{25, 910, 75, 50}));
    EXPECT_EQ(pieces[1].source, (ScreenRect{64, 16, 48, 16}));
}

TEST_F(RawImageTest, AnUnshiftedRectIsOneDrawAndAnEmptyRectNone) {
    RawImage* stripes = MakeView();
    ASSERT_NE(stripes, nullptr);
    stripes->SetUVRect(Rect(0, 0, 1, 1));
    std::vector<DrawCommand> pieces = Draw();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, (ScreenRect{0, 910, 100, 50}));
    EXPECT_EQ(pieces[0].source, (ScreenRect{64, 0, 64, 32}));

    // Two whole repeats side by side, each into half of the image.
    stripes->SetUVRect(Rect(3, 0, 2, 1));
    pieces = Draw();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].rect, (ScreenRect{0, 910, 50, 50}));
    EXPECT_EQ(pieces[1].rect, (ScreenRect{50, 910, 50, 50}));
    EXPECT_EQ(pieces[1].source, (ScreenRect{64, 0, 64, 32}));

    stripes->SetUVRect(Rect(0, 0, 0, 1));
    EXPECT_TRUE(Draw().empty());
}

} // namespace

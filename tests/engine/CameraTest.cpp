// Cameras: world/viewport/screen/canvas conversions, the main camera, culling, and the
// world sprites they draw.
#include "engine/assets/EngineSettings.h"
#include "engine/render/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Keeps what was drawn, so a test can read a frame without a window.
class RecordingRenderer final : public RenderDevice {
public:
    bool IsHeadless() const override { return true; }
    // The size SetUp gives the headless device, so the cameras' pixel positions and the recorded
    // rectangles agree.
    ScreenPoint OutputSize() const override { return {540, 960}; }
    // The list holds a single frame: a second DrawFrame on the same renderer starts from nothing.
    void BeginFrame() override { commands.clear(); }
    void Clear(Rgba color) override { Add(DrawCommand::Kind::Clear, {}, color, ""); }
    void FillRect(const ScreenRect& rect, Rgba color, float) override { Add(DrawCommand::Kind::FillRect, rect, color, ""); }
    // Outlines, text, measuring and screenshots are stubs, as the tests that use this class read
    // clears and sprites.
    void DrawRectOutline(const ScreenRect&, Rgba, float, float) override {}
    void DrawText(std::string_view, ScreenPoint, float, Rgba, TextAlign, bool) override {}
    void DrawText(std::string_view, const ScreenRect&, float, Rgba, TextAlign, bool) override {}
    void DrawSprite(const SpriteDraw& d) override {
        // Add returns a reference to the element it has just appended, so the remaining fields are
        // filled in before anything else is added. The name is copied out of the draw call, so the
        // record can be read after the frame.
        auto& c = Add(DrawCommand::Kind::Sprite, d.dest, d.tint, std::string(d.sprite));
        c.alpha = d.alpha;
        c.flipX = d.flipX;
        c.flipY = d.flipY;
        c.rotation = d.rotation;
    }
    ScreenPoint MeasureText(std::string_view, float, bool) override { return {0, 0}; }
    void Present() override {}
    bool Screenshot(const std::string&) override { return false; }

    // Names in drawing order, which is how the tests check both sorting and culling.
    std::vector<std::string> SpriteNames() const {
        std::vector<std::string> out;
        for (const auto& c : commands)
            if (c.kind == DrawCommand::Kind::Sprite) out.push_back(c.text);
        return out;
    }
    DrawList commands;

private:
    DrawCommand& Add(DrawCommand::Kind kind, ScreenRect rect, Rgba color, std::string text) {
        DrawCommand c;
        c.kind = kind;
        c.rect = rect;
        c.color = color;
        c.text = std::move(text);
        commands.push_back(std::move(c));
        return commands.back();
    }
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        // Sets the portrait size that the expected numbers rest on, an aspect of 0.5625. A current
        // device of another type is left as it is.
        if (auto* headless = dynamic_cast<HeadlessRenderer*>(&RenderDevice::Current())) headless->SetOutputSize({540, 960});
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Warning) warnings.push_back(text);
        });
    }
    void TearDown() override {
        Runtime::Instance().Shutdown();
        // The world projection is static, so it is reset to keep later tests from converting
        // through this test's setup.
        Canvas::ResetWorldProjection();
        // The listener captures this, so it must be gone before the fixture is.
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // Leaves size, viewport and aspect at their defaults. Pass false for main to get a camera
    // without the tag that Camera::main looks for.
    static Camera* MakeCamera(const std::string& name, float depth, bool main = true) {
        GameObject* go = GameObject::Create(name);
        if (main) go->SetTag("MainCamera");
        // Ten units in front of the z = 0 plane, which is why points on that plane come back with
        // a depth of 10.
        go->transform()->SetPosition({0, 0, -10});
        auto* camera = go->AddComponent<Camera>();
        camera->SetDepth(depth);
        return camera;
    }

    std::vector<std::string> warnings;

private:
    int _logId = 0;
};

// Checks the axes one by one without stopping, so a failure shows each one that is off, labelled
// with what.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, KnownPointsOnAPortraitScreen) {
    Camera* camera = MakeCamera("Main", 0);
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
    // Size 5: ten units tall, 5.625 wide; y up with the origin bottom left.
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {270, 480, 10}, 1e-3f, "centre");
    // Half the height is 5 and half the width is 5 * 540 / 960 = 2.8125, so this is the very
    // corner of the view.
    ExpectNear(camera->WorldToScreenPoint({2.8125f, 5, 0}), {540, 960, 10}, 1e-3f, "top right");
    ExpectNear(camera->WorldToScreenPoint({-2.8125f, -5, 0}), {0, 0, 10}, 1e-3f, "bottom left");
    // Viewport coordinates run from 0 to 1 from the bottom: (2.5 + 5) / 10 = 0.75.
    ExpectNear(camera->WorldToViewportPoint({0, 2.5f, 0}), {0.5f, 0.75f, 10}, 1e-5f, "viewport");
    // Window y runs down and screen y runs up, so the two conversions mirror y on the height: 960
    // - 900 = 60, and back.
    EXPECT_EQ(Camera::ScreenToWindowPoint({100, 900}), Vector2(100, 60));
    EXPECT_EQ(Camera::WindowToScreenPoint({100, 60}), Vector2(100, 900));
}

TEST_F(CameraTest, WorldScreenAndViewportConversionsRoundTrip) {
    struct Setup {
        const char* name;
        Vector3 position;
        float size;
        float rotationZ;
        Rect viewport;
        float aspect; // 0: from the screen
    };
    const std::vector<Setup> setups{
        {"plain", {0, 0, -10}, 5, 0, {0, 0, 1, 1}, 0},
        {"moved and zoomed", {12.5f, -3, -20}, 2.5f, 0, {0, 0, 1, 1}, 0},
        {"rolled", {1, 2, -10}, 8, 30, {0, 0, 1, 1}, 0},
        {"split screen", {0, 0, -10}, 5, 0, {0.5f, 0.25f, 0.5f, 0.5f}, 0},
        {"fixed aspect", {0, 0, -10}, 5, 0, {0, 0, 1, 1}, 16.0f / 9.0f},
    };
    // Some points lie off the screen and one off the z = 0 plane, so the conversions must neither
    // clamp nor lose the depth.
    const std::vector<Vector3> points{{0, 0, 0}, {3, 4, 0}, {-7.25f, 1.5f, 2}, {100, -50, 0}};
    for (const Setup& s : setups) {
        Camera* camera = MakeCamera(s.name, 0);
        camera->transform()->SetPosition(s.position);
        camera->transform()->SetEulerAngles({0, 0, s.rotationZ});
        camera->SetOrthographicSize(s.size);
        camera->SetRect(s.viewport);
        // Zero leaves the aspect to follow the screen.
        if (s.aspect > 0) camera->SetAspect(s.aspect);
        for (const Vector3& p : points) {
            const std::string what = std::string(s.name) + " at " + p.ToString();
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 2e-3f, what);
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 2e-3f, what);
            // The other direction, from the screen to the world and back. The third number is the
            // distance from the camera and must survive as well.
            const Vector3 screen{123, 456, 7};
            ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 2e-3f, what + " (screen)");
        }
        // Destroyed at once, so each setup runs with a single camera.
        Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(CameraTest, CanvasPointsRoundTripThroughTheCamera) {
    Camera* camera = MakeCamera("Main", 0);
    RectTransform* rect = RectTransform::Create("Canvas");
    Canvas* canvas = rect->gameObject()->AddComponent<Canvas>();
    canvas->SetScaleFactor(2);
    // No frame is drawn in this test, so the canvas gets its size and position from this call.
    canvas->ApplyScreenGeometry();

    // The screen-space canvas is centred on the screen, in units of half a pixel.
    const Vector2 topRight = camera->WorldToCanvasPoint({2.8125f, 5, 0}, *canvas);
    // At a scale of 2 the 540 by 960 pixels make 270 by 480 canvas units. Measured from the
    // centre, the top right corner is at (135, 240).
    EXPECT_NEAR(topRight.x, 135, 1e-2f);
    EXPECT_NEAR(topRight.y, 240, 1e-2f);
    for (const Vector3& p : std::vector<Vector3>{{0, 0, 0}, {1.5f, -2, 0}, {-2.5f, 4.75f, 0}}) {
        ExpectNear(camera->CanvasToWorldPoint(camera->WorldToCanvasPoint(p, *canvas), *canvas), p, 2e-3f, p.ToString());
    }

    // World-space canvases reach the screen through the main camera.
    canvas->SetRenderMode(RenderMode::WorldSpace);
    const Vector2 screen = canvas->WorldToScreenPoint({1, 1, 0});
    // The canvas gives a point without depth, so the camera's depth is dropped through Vector2
    // before comparing.
    ExpectNear(Vector3(screen), Vector3(Vector2(camera->WorldToScreenPoint({1, 1, 0}))), 1e-3f, "world canvas");
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraWithTheLowestDepth) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* back = MakeCamera("Back", 5);
    Camera* front = MakeCamera("Front", -1);
    // Has the lowest depth of the three but no tag, so it leads the list of cameras and still must
    // not become the main one.
    Camera* untagged = MakeCamera("Overlay", -10, false);
    EXPECT_EQ(Camera::main(), front);
    // Sorted by rising depth: -10, -1, 5.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged, front, back}));

    front->SetEnabled(false);
    EXPECT_EQ(Camera::main(), back);
    // A disabled camera leaves the list as well; Overlay and Back remain.
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    back->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never main";
    // Enabled again before it is destroyed, so that the null below comes from the destruction and
    // not from the camera being disabled.
    front->SetEnabled(true);
    Object::DestroyImmediate(front->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, SettersRefuseBadValues) {
    Camera* camera = MakeCamera("Main", 0);
    camera->SetOrthographicSize(-1);
    camera->SetAspect(0);
    camera->SetOrthographic(false);
    // One warning for each refused call. The checks below show that the earlier values stay in
    // force, with the aspect still taken from the screen.
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 5);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_FLOAT_EQ(camera->aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, CamerasDrawVisibleSpritesInSortingOrderAndCullLayers) {
    // The order of the names is the drawing order, back to front. The setting is static, so the
    // test puts the plain list back at its end.
    EngineSettings::SetSortingLayers({"Background", "Default", "Foreground"});
    Camera* camera = MakeCamera("Main", 0);
    camera->backgroundColor = Color(0, 0, 1, 1);
    // Every bit but the one for layer 5, the layer given to Hidden below.
    camera->SetCullingMask(~(1 << 5));

    // Names the object and its sprite alike, so the recorded sprite names tell which objects were
    // drawn. Returns the renderer so a single property can be changed afterwards.
    auto sprite = [](const std::string& name, const Vector3& at, const std::string& layer, int order) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<SpriteRenderer>();
        s->SetSprite(name);
        s->SetSortingLayerName(layer);
        s->SetSortingOrder(order);
        return s;
    };
    // Created out of drawing order, so the expected list can't come from the order of creation.
    SpriteRenderer* hero = sprite("Hero", {0, 0, 0}, "Default", 2);
    sprite("Sky", {0, 0, 0}, "Background", 10);
    sprite("Coin", {1, 1, 0}, "Default", 1);
    sprite("Spark", {0, 0, 0}, "Foreground", -5);
    sprite("Offscreen", {50, 0, 0}, "Foreground", 0);
    sprite("Hidden", {0, 0, 0}, "Foreground", 1)->gameObject()->SetLayer(5);
    sprite("Faded", {0, 0, 0}, "Foreground", 2)->SetAlpha(0);
    hero->transform()->SetLocalScale({2, 2, 1});
    hero->SetColor(Color(1, 0, 0, 0.5f));

    RecordingRenderer renderer;
    RenderDevice::DrawFrame(renderer);
    ASSERT_FALSE(renderer.commands.empty());
    EXPECT_EQ(renderer.commands.front().kind, DrawCommand::Kind::Clear);
    EXPECT_EQ(renderer.commands.front().color, (Rgba{0, 0, 255, 255}));
    // The layer counts before the order: Sky with 10 still comes first and Spark with -5 last,
    // while within Default Coin (1) precedes Hero (2). Offscreen lies outside the view, Hidden is
    // masked out and Faded has no alpha, so none of these is drawn.
    EXPECT_EQ(renderer.SpriteNames(), (std::vector<std::string>{"Sky", "Coin", "Hero", "Spark"}));

    // Two world units wide at 96 pixels per unit, centred, in window pixels (y down).
    for (const DrawCommand& c : renderer.commands) {
        // If Hero were missing, this loop would check nothing, but the list of names above has
        // already made sure of it.
        if (c.text != "Hero") continue;
        EXPECT_NEAR(c.rect.x, 270 - 96, 1e-2f);
        EXPECT_NEAR(c.rect.y, 480 - 96, 1e-2f);
        EXPECT_NEAR(c.rect.w, 192, 1e-2f);
        EXPECT_NEAR(c.rect.h, 192, 1e-2f);
        // Alpha travels apart from the tint: the colour arrives opaque and the 0.5 is in the alpha
        // field, so it isn't applied twice.
        EXPECT_EQ(c.color, (Rgba{255, 0, 0, 255}));
        EXPECT_FLOAT_EQ(c.alpha, 0.5f);
    }
    Object::DestroyImmediate(camera->gameObject());
    // The same renderer can be used again because BeginFrame empties its list.
    RenderDevice::DrawFrame(renderer);
    EXPECT_TRUE(renderer.SpriteNames().empty()) << "no camera, no world";
    EngineSettings::SetSortingLayers({"Default"});
}

TEST_F(CameraTest, ARotatedCameraBoundsEveryCornerAndKeepsCornerSprites) {
    Camera* camera = MakeCamera("Main", 0);
    camera->transform()->SetEulerAngles({0, 0, 45});
    // An upright rectangle around the rolled view. At 45 degrees it must reach (2.8125 + 5) /
    // 1.414, about 5.52 units, to each side, well over the 2.8125 of the unrolled view.
    const Rect visible = camera->VisibleWorldRect();
    // The depth of 10 puts the corners on the z = 0 plane, where the sprite below stands too.
    for (const Vector3& corner : std::vector<Vector3>{{0, 0, 10}, {1, 0, 10}, {0, 1, 10}, {1, 1, 10}}) {
        const Vector3 world = camera->ViewportToWorldPoint(corner);
        const std::string what = "viewport corner " + corner.ToString() + " at " + world.ToString();
        EXPECT_GE(world.x, visible.xMin() - 1e-3f) << what;
        EXPECT_LE(world.x, visible.xMax() + 1e-3f) << what;
        EXPECT_GE(world.y, visible.yMin() - 1e-3f) << what;
        EXPECT_LE(world.y, visible.yMax() + 1e-3f) << what;
    }

    // Just inside the bottom right corner of the view, which lies far right once rolled.
    GameObject* go = GameObject::Create("Corner");
    // Comes out at about (4.97, -1.39). Culling against the unrolled width of 2.8125 would drop
    // this sprite although the camera sees it.
    go->transform()->SetPosition(camera->ViewportToWorldPoint({0.95f, 0.05f, 10}));
    go->AddComponent<SpriteRenderer>()->SetSprite("Corner");
    RecordingRenderer renderer;
    RenderDevice::DrawFrame(renderer);
    EXPECT_EQ(renderer.SpriteNames(), (std::vector<std::string>{"Corner"}));
}

TEST_F(CameraTest, RegisteredComponentsReadTheirFieldsFromData) {
    struct Case {
        const char* type;
        const char* fields;
    };
    // The fractions used here, such as 0.5, are exact in a float, so the values written back can
    // be compared for equality.
    const std::vector<Case> cases{
        {"Camera", R"({"_orthographicSize": 7, "_depth": 2, "_cullingMask": 5})"},
        {"SpriteRenderer", R"({"_sprite": "Egg", "_color": [1.0, 0.0, 0.0, 0.5], "_sortingOrder": 3})"},
        {"Timeline", R"({"_duration": 4, "_markers": [{"_time": 1, "_name": "roar"}]})"},
        {"Animator", R"({"_speed": 2})"},
        {"SkeletonAnimation", R"({"_animationName": "idle", "_flipX": true})"},
        {"BoneFollower", R"({"_boneName": "hand"})"},
        {"ParticleSystem", R"({"_burstCount": 12, "_loop": false})"},
        {"AudioSource", R"({"_clip": "Tap", "_outputGroup": "Music"})"},
        {"Rigidbody2D", R"({"_gravityScale": 0, "_freezeRotation": true})"},
        {"CircleCollider2D", R"({"_radius": 2, "_isTrigger": true})"},
        {"BoxCollider2D", R"({"_width": 3, "_offsetY": 1})"},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.type);
        // Adds the component by its registered name, as data does, without the C++ type.
        Component* component = ComponentRegistry::Add(*go, c.type);
        ASSERT_NE(component, nullptr) << c.type;
        const Json::Value fields = Json::Value::parse(c.fields);
        const auto result = ComponentRegistry::FieldsFromJson(*component, fields);
        EXPECT_TRUE(result.ok) << c.type << ": " << result.error;
        const Json::Value written = ComponentRegistry::FieldsToJson(*component);
        // Goes through the given fields alone; the component may write others with their defaults.
        for (const auto& [key, value] : fields.items())
            EXPECT_EQ(written.at(key), value) << c.type << "." << key;
    }
    // Each object was named after its component type, so it can be found by that name.
    auto* sprite = GameObject::Find("SpriteRenderer")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 0.5f));
    ASSERT_TRUE(ComponentRegistry::FieldsFromJson(*sprite, Json::Value::parse(R"({"_color": "#FF000080"})")).ok)
        << "colours may also be given as hex text";
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255 and not exactly 0.5.
    EXPECT_EQ(sprite->color(), Color(1, 0, 0, 128.0f / 255.0f));
    // In turn: an unknown field name, text that isn't a hex colour, and a list with too few
    // channels. Each must fail rather than be skipped or filled in.
    for (const char* bad : {R"({"_colour": "red"})", R"({"_color": "red"})", R"({"_color": [1, 0]})"})
        EXPECT_FALSE(ComponentRegistry::FieldsFromJson(*sprite, Json::Value::parse(bad)).ok) << bad;
}

} // namespace

TEST_F(CameraTest, ACameraThatClearsTheWholeWindowHidesTheCamerasBelowIt) {
    MakeCamera("Below", 0);
    // Drawn after Below because of its greater depth. It doesn't need the tag, as untagged cameras
    // draw too.
    Camera* above = MakeCamera("Above", 1, false);
    above->backgroundColor = Color(0, 1, 0, 1);
    GameObject* sky = GameObject::Create("Sky");
    sky->AddComponent<SpriteRenderer>()->SetSprite("Sky");
    HeadlessRenderer device;
    device.SetRecording(true);
    // The frame's clears and fills, and "Sky" for each run of the sky's draws (its stand-in
    // picture takes several).
    const auto kinds = [&] {
        std::vector<std::string> out;
        for (const DrawCommand& c : device.LastFrame()) {
            // Goes by the object that issued the draw, so the sky's draws count as "Sky" whatever
            // kind of command they are.
            const std::string kind = c.sourceId == sky->GetInstanceID()        ? "Sky"
                                     : c.kind == DrawCommand::Kind::Clear    ? "clear"
                                     : c.kind == DrawCommand::Kind::FillRect ? "fill"
                                                                             : "other";
            // Merges neighbouring sky draws and keeps the rest: clear, Sky, Sky, Sky becomes
            // clear, Sky. The sky drawn by two cameras still counts twice when a fill lies
            // between.
            if (out.empty() || kind != "Sky" || out.back() != "Sky") out.push_back(kind);
        }
        return out;
    };

    // Both see the whole window: what the lower one drew is painted over, so only the upper
    // camera's picture is drawn.
    RenderDevice::DrawFrame(device);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"clear", "Sky"}));
    ASSERT_FALSE(device.LastFrame().empty());
    // Green is the upper camera's background, so the one clear left is its own and not that of the
    // camera below.
    EXPECT_EQ(device.LastFrame().front().color, (Rgba{0, 255, 0, 255}));

    // An upper camera over part of the window fills only its viewport: the lower picture stays.
    above->SetRect({0, 0, 0.5f, 1});
    RenderDevice::DrawFrame(device);
    // Clear covers the whole window, so the upper camera now fills a rectangle instead. Both
    // pictures of the sky stay, one on each side of that fill.
    EXPECT_EQ(kinds(), (std::vector<std::string>{"clear", "Sky", "fill", "Sky"}));

    // Nor does a clear under a clip drop anything.
    device.BeginFrame();
    device.FillRect({0, 0, 10, 10}, Rgba{1, 2, 3, 255});
    // The clip even covers the whole rectangle filled before. The clear must still keep that fill,
    // because what counts is that a clip is active, not how large it is.
    device.PushClip({0, 0, 100, 100});
    device.Clear(Rgba{0, 0, 0, 255});
    device.PopClip();
    // Ends the hand-built frame before kinds reads it through LastFrame.
    device.Present();
    EXPECT_EQ(kinds(), (std::vector<std::string>{"fill", "clear"}));
}

// What cameras and canvases draw: skeleton quads following their bones, the shared renderer
// order, the engine settings asset, particle bursts and live particles, world-space canvases.
#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonGraphic.h"
#include "engine/assets/EngineSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

// Two bones: "arm" turns a quarter in one second, "hand" sits 2 units along it.
constexpr const char* ArmSkeleton = R"({
  "_name": "arm",
  "_bones": [{"_name": "arm"}, {"_name": "hand", "_parent": "arm", "_x": 2, "_scaleX": 2}],
  "_animations": [{"_name": "swing", "_duration": 1, "_events": [{"_name": "grab", "_time": 0.5}],
                   "_timelines": [{"_bone": "arm", "_keys": [{"_time": 0, "_rotation": 0}, {"_time": 1, "_rotation": 90}]}]}],
  "_slots": [{"_name": "upper", "_bone": "arm", "_attachment": "sleeve"},
             {"_name": "glove", "_bone": "hand", "_attachment": "glove"},
             {"_name": "bare", "_bone": "hand", "_attachment": "missing"}],
  "_skins": [{"_name": "default", "_attachments": [
                {"_slot": "upper", "_name": "sleeve", "_sprite": "Atlases/Arm:Sleeve", "_x": 1, "_width": 2, "_height": 0.5},
                {"_slot": "glove", "_name": "glove", "_sprite": "Atlases/Arm:Glove"}]},
             {"_name": "gold", "_attachments": [
                {"_slot": "glove", "_name": "glove", "_sprite": "Atlases/Arm:GoldGlove", "_width": 0.5}]}]
})";

// One recorded draw in window pixels, with y running down. cx and cy are the centre rather than
// the corner, so a turned quad can be compared by the point it is placed at.
struct Draw {
    std::string sprite;
    float cx, cy, w, h, rotation, alpha;
};

// Keeps each sprite draw as asked (name, place, turn, alpha), before any placeholder is made.
class SpriteRecorder final : public RenderDevice {
public:
    bool IsHeadless() const override { return true; }
    // The same size as the current device gets in SetUp. The expected positions rest on it: half
    // of it is the window's middle, (270, 480).
    ScreenPoint OutputSize() const override { return {540, 960}; }
    // Starting each frame empty means draws holds the last frame only, so a test can change
    // something and compare the next frame by itself.
    void BeginFrame() override { draws.clear(); }
    void Clear(Rgba) override {}
    // Plain fills are kept under an empty name, so they count in draws.size() and an unexpected
    // fill shows up in the exact counts. The colour's alpha goes from 0..255 to 0..1 to match that
    // of sprites.
    void FillRect(const ScreenRect& r, Rgba color, float) override {
        draws.push_back({"", r.x + r.w / 2, r.y + r.h / 2, r.w, r.h, 0, color.a / 255.0f});
    }
    void DrawRectOutline(const ScreenRect&, Rgba, float, float) override {}
    void DrawText(std::string_view, ScreenPoint, float, Rgba, TextAlign, bool) override {}
    void DrawText(std::string_view, const ScreenRect&, float, Rgba, TextAlign, bool) override {}
    // The destination gives the top left corner, so half the size is added: a quad at x 270 that
    // is 192 wide is kept with cx 366.
    void DrawSprite(const SpriteDraw& d) override {
        draws.push_back({std::string(d.sprite), d.dest.x + d.dest.w / 2, d.dest.y + d.dest.h / 2, d.dest.w, d.dest.h,
                         d.rotation, d.alpha});
    }
    ScreenPoint MeasureText(std::string_view, float, bool) override { return {0, 0}; }
    void Present() override {}
    bool Screenshot(const std::string&) override { return false; }

    std::vector<Draw> draws;
};

// Works with two devices: the headless renderer is the engine's current one, while Frame() hands
// the recorder to DrawFrame directly and reads back what was asked of it.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        // A copy taken before the test changes the settings. They are global state, so TearDown
        // puts this copy back for the tests that follow.
        _saved = EngineSettings::Current();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            if (level >= LogLevel::Error) errors.push_back(text);
        });
        headless = std::make_shared<HeadlessRenderer>();
        headless->SetOutputSize({540, 960});
        RenderDevice::SetCurrent(headless);
    }
    // The engine is shut down first, while its render device, settings and log listener are still
    // in place; only then is the global state put back.
    void TearDown() override {
        Runtime::Instance().Shutdown();
        RenderDevice::SetCurrent(nullptr);
        Canvas::ResetWorldProjection();
        EngineSettings::SetCurrent(_saved);
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    // A main camera at the origin: 96 pixels per unit, the world origin at window (270, 480).
    static Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Camera");
        go->SetTag("MainCamera");
        // With 96 pixels per unit, the 960 pixel window shows 10 units from bottom to top. World
        // (1, 2) lands at 270 + 96 = 366 across and 480 - 192 = 288 down.
        go->transform()->SetPosition({0, 0, -10});
        return go->AddComponent<Camera>();
    }
    // Returns a copy, so draws saved from an earlier frame stay valid when the next one clears the
    // recorder.
    std::vector<Draw> Frame() {
        RenderDevice::DrawFrame(recorder);
        return recorder.draws;
    }
    // Gives the first match, or null. The pointer leads into the vector passed in: with a
    // temporary, as in Find(Frame(), ...), it may be compared with null in the same expression but
    // not kept.
    static const Draw* Find(const std::vector<Draw>& draws, const std::string& sprite) {
        for (const Draw& d : draws)
            if (d.sprite == sprite) return &d;
        return nullptr;
    }

    std::shared_ptr<HeadlessRenderer> headless;
    SpriteRecorder recorder;
    std::vector<std::string> errors;

private:
    EngineSettings _saved;
    int _logId = 0;
};

using SkeletonRenderTest = RenderTest;

TEST_F(SkeletonRenderTest, QuadsFollowTheBonesOnTheSteppedClockAndASkinSwapsInTheSameFrame) {
    MakeCamera();
    auto data = SkeletonData::FromJson(Json::Value::parse(ArmSkeleton), "arm");
    ASSERT_NE(data, nullptr);
    auto* arm = GameObject::Create("Arm")->AddComponent<SkeletonAnimation>();
    arm->SetSkeletonData(data);
    arm->state().SetAnimation(0, "swing", false);
    bool grabbed = false;
    // Once true it stays true, so a later event with another name cannot undo it.
    arm->state().event += [&](TrackEntry&, const SkeletonEventData& e) { grabbed = grabbed || e._name == "grab"; };

    // Setup pose: the sleeve 1 unit right of the origin, the glove at (2, 0), scaled 2 wide.
    std::vector<Draw> draws = Frame();
    // One draw for each slot, in the order the skeleton lists them; the slot whose attachment is
    // missing counts too.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].sprite, "Atlases/Arm:Sleeve");
    EXPECT_NEAR(draws[0].cx, 270 + 96, 0.5f);
    EXPECT_NEAR(draws[0].cy, 480, 0.5f);
    // The sleeve's 2 by 0.5 units at 96 pixels each make 192 by 48.
    EXPECT_NEAR(draws[0].w, 192, 0.5f);
    EXPECT_NEAR(draws[0].h, 48, 0.5f);
    EXPECT_EQ(draws[1].sprite, "Atlases/Arm:Glove");
    // The hand bone lies 2 units along the arm, which is 192 pixels. The glove gives no width and
    // comes out at 192 as well: one unit, doubled by the bone's scale of 2.
    EXPECT_NEAR(draws[1].cx, 270 + 192, 0.5f);
    EXPECT_NEAR(draws[1].w, 192, 0.5f) << "the hand bone's scale reaches the quad";
    EXPECT_EQ(draws[2].sprite, "bare") << "an attachment no skin has draws as a placeholder named after its slot";

    // At the event (half way) the arm has turned by 90 degrees times the track time.
    ASSERT_TRUE(Runtime::Instance().RunUntil([&] { return grabbed; }, 2000, 16));
    // Read back rather than taken as 0.5, because steps of 16 ms miss the event's exact time: they
    // land on 0.496 and 0.512. The positions below are worked out from the time actually reached.
    const float t = arm->state().GetCurrent(0)->TrackTime();
    EXPECT_NEAR(t, 0.5f, 0.02f);
    const float angle = 90 * t * Mathf::Deg2Rad;
    draws = Frame();
    EXPECT_NEAR(draws[0].cx, 270 + 96 * std::cos(angle), 0.5f);
    // World y runs up and window y runs down, so the sine is subtracted.
    EXPECT_NEAR(draws[0].cy, 480 - 96 * std::sin(angle), 0.5f);
    // The sign flips for the same reason: a turn of 46.08 degrees in the world, at t = 0.512, is
    // drawn as -46.08.
    EXPECT_NEAR(draws[0].rotation, -90 * t, 0.1f);
    EXPECT_NEAR(draws[1].cx, 270 + 192 * std::cos(angle), 0.5f);
    EXPECT_NEAR(draws[1].cy, 480 - 192 * std::sin(angle), 0.5f);

    // A skin change and a material override show in the very next draw.
    arm->SetSkin("gold");
    // Replaces the part of the sprite name before the colon and leaves the part after it, so
    // "Atlases/Arm:Sleeve" is drawn as "Atlases/ArmNight:Sleeve".
    arm->skeleton().SetMaterialOverride("Atlases/Arm", "Atlases/ArmNight");
    draws = Frame();
    EXPECT_EQ(draws[0].sprite, "Atlases/ArmNight:Sleeve") << "the default skin fills what the skin lacks";
    EXPECT_EQ(draws[1].sprite, "Atlases/ArmNight:GoldGlove");
    // The gold glove is 0.5 units wide; times the bone's scale of 2 and 96 pixels that makes 96.
    EXPECT_NEAR(draws[1].w, 96, 0.5f);

    // Attachments by name, and the setup pose brings the slots back.
    EXPECT_TRUE(arm->SetAttachment("bare", ""));
    // An empty attachment name empties the slot, which then draws nothing at all. That differs
    // from a name no skin has, which draws a placeholder.
    EXPECT_EQ(Frame().size(), 2u);
    arm->SetToSetupPose();
    EXPECT_EQ(Frame().size(), 3u);
    // A skin or slot the skeleton does not have is refused with false.
    EXPECT_FALSE(arm->SetSkin("silver"));
    EXPECT_FALSE(arm->SetAttachment("nope", "x"));
}

TEST_F(SkeletonRenderTest, AttachmentKeysSwapWhatASlotDrawsWhileTheirAnimationPlays) {
    MakeCamera();
    // "blink" shows the closed eye from 0.4 s to 0.5 s of each 1 s loop; "squint" keys it on a
    // higher track from 0.2 s; "wink" hides the eye at once.
    auto data = SkeletonData::FromJson(Json::Value::parse(R"({
      "_bones": [{"_name": "head"}],
      "_slots": [{"_name": "eye", "_bone": "head", "_attachment": "open"}],
      "_skins": [{"_name": "default", "_attachments": [
                   {"_slot": "eye", "_name": "open", "_sprite": "Face:Open"},
                   {"_slot": "eye", "_name": "shut", "_sprite": "Face:Shut"},
                   {"_slot": "eye", "_name": "star", "_sprite": "Face:Star"}]}],
      "_animations": [
        {"_name": "blink", "_duration": 1, "_attachments": [{"_slot": "eye", "_keys": [
           {"_time": 0.4, "_name": "shut"}, {"_time": 0.5, "_name": "open"}]}]},
        {"_name": "squint", "_duration": 1, "_attachments": [{"_slot": "eye", "_keys": [{"_time": 0.2, "_name": "shut"}]}]},
        {"_name": "wink", "_duration": 1, "_attachments": [{"_slot": "eye", "_keys": [{"_time": 0, "_name": ""}]}]},
        {"_name": "still", "_duration": 1}]
    })"), "face");
    ASSERT_NE(data, nullptr);
    auto* face = GameObject::Create("Face")->AddComponent<SkeletonAnimation>();
    face->SetSkeletonData(data);
    // Sets the track time by hand and poses at once, so no clock step is involved and a time can
    // be hit exactly. An empty frame reads as "nothing", which matches no sprite name used here.
    auto eyeAt = [&](float seconds) {
        face->state().GetCurrent(0)->SetTrackTime(seconds);
        face->UpdatePose();
        const std::vector<Draw> draws = Frame();
        return draws.empty() ? std::string("nothing") : draws[0].sprite;
    };
    face->state().SetAnimation(0, "blink", true);
    struct Case {
        float seconds;
        const char* eye;
    };
    // A key holds from its own time on, so 0.4 already shows the shut eye and 0.5 the open one.
    // Times past the first second wrap: 1.42 is read as 0.42 (shut) and 1.7 as 0.7 (open).
    for (const Case& c : {Case{0, "Face:Open"}, Case{0.39f, "Face:Open"}, Case{0.4f, "Face:Shut"}, Case{0.45f, "Face:Shut"},
                          Case{0.5f, "Face:Open"}, Case{1.42f, "Face:Shut"}, Case{1.7f, "Face:Open"}})
        EXPECT_EQ(eyeAt(c.seconds), c.eye) << c.seconds << " s into the loop";

    // Before its first key a timeline leaves the slot as the code set it; a higher track wins.
    face->SetAttachment("eye", "star");
    face->state().SetAnimation(0, "squint", true);
    // The first key of "squint" is at 0.2, so at 0.1 the star set by SetAttachment still shows; at
    // 0.3 the key has taken over.
    EXPECT_EQ(eyeAt(0.1f), "Face:Star");
    EXPECT_EQ(eyeAt(0.3f), "Face:Shut");
    // Track 0 still stands at 0.3 and asks for the shut eye, so an empty frame proves that the key
    // on track 1 wins.
    face->state().SetAnimation(1, "wink", true);
    face->UpdatePose();
    EXPECT_EQ(Frame().size(), 0u) << "an empty key shows nothing";
    // Removes the hiding key, so the checks after this depend on track 0 alone.
    face->state().ClearTrack(1);

    // An animation without keys gives the slot back its own attachment, even half way through the mix.
    face->state().SetAnimation(0, "still", true);
    face->UpdatePose();
    // The slot's own attachment is the one last set by code, here the star, not the one from the
    // setup pose. Only SetToSetupPose brings back "open". Using at(0) makes an empty frame throw
    // instead of reading past the end.
    EXPECT_EQ(Frame().at(0).sprite, "Face:Star");
    face->SetToSetupPose();
    EXPECT_EQ(Frame().at(0).sprite, "Face:Open");

    // A UI graphic shows the same keys.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<RectTransform>()->SetParent(canvasObject->transform(), false);
    auto* graphic = holder->AddComponent<SkeletonGraphic>();
    graphic->SetSkeletonData(data);
    // SetAnimation returns the track entry, so the time can be set in the same statement; 0.45
    // lies between the keys for shut and open.
    graphic->state().SetAnimation(0, "blink", true)->SetTrackTime(0.45f);
    graphic->UpdatePose();
    // With the first face switched off, a shut eye found in the frame can only come from the UI
    // graphic.
    face->gameObject()->SetActive(false);
    EXPECT_NE(Find(Frame(), "Face:Shut"), nullptr);
}

TEST_F(SkeletonRenderTest, SlotAndSkeletonAlphaReachTheDraw) {
    MakeCamera();
    auto* arm = GameObject::Create("Arm")->AddComponent<SkeletonAnimation>();
    arm->SetSkeletonData(SkeletonData::FromJson(Json::Value::parse(ArmSkeleton), "arm"));
    arm->skeleton().SetSlotAlpha("glove", 0.5f);
    arm->SetAlpha(0.5f);
    const std::vector<Draw> draws = Frame();
    ASSERT_NE(Find(draws, "Atlases/Arm:Glove"), nullptr);
    // Slot and skeleton alpha are multiplied: 0.5 * 0.5 = 0.25 for the glove. The sleeve keeps a
    // full slot alpha and shows just the skeleton's 0.5.
    EXPECT_NEAR(Find(draws, "Atlases/Arm:Glove")->alpha, 0.25f, 1e-3f);
    EXPECT_NEAR(Find(draws, "Atlases/Arm:Sleeve")->alpha, 0.5f, 1e-3f);
    // Slots at zero alpha are left out of the frame, not drawn with alpha 0, and that includes the
    // placeholder for the missing attachment.
    arm->skeleton().SetAllSlotsAlpha(0);
    EXPECT_TRUE(Frame().empty()) << "invisible slots draw nothing";
}

// No camera is made here: the canvas places the graphic on the screen by itself.
TEST_F(SkeletonRenderTest, TheSameSkeletonDrawsAsAUiGraphic) {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    GameObject* holder = GameObject::Create("Holder");
    auto* rect = holder->AddComponent<RectTransform>();
    rect->SetParent(canvasObject->transform(), false);
    // Anchored off the centre: the graphic follows its rect's anchors from the first frame,
    // as when loaded from a template, with nothing asking for the rect's placement first.
    rect->SetAnchors({0.25f, 0.75f}, {0.25f, 0.75f});
    auto* graphic = holder->AddComponent<SkeletonGraphic>();
    // One skeleton unit becomes 10 canvas units, in place of the camera's 96 pixels.
    graphic->_scale = 10;
    graphic->SetSkeletonData(SkeletonData::FromJson(Json::Value::parse(ArmSkeleton), "arm"));
    const std::vector<Draw> draws = Frame();
    const Draw* glove = Find(draws, "Atlases/Arm:Glove");
    ASSERT_NE(glove, nullptr);
    // The holder sits a quarter across and three quarters up the 540x960 screen (240 pixels
    // down the window); the glove 2 units (20 canvas units) right of it.
    EXPECT_NEAR(glove->cx, 135 + 20, 0.5f);
    EXPECT_NEAR(glove->cy, 240, 0.5f);
    // One unit wide, doubled by the hand bone's scale, times 10.
    EXPECT_NEAR(glove->w, 20, 0.5f);
    graphic->SetSkin("gold");
    EXPECT_NE(Find(Frame(), "Atlases/Arm:GoldGlove"), nullptr);
}

using RendererOrderTest = RenderTest;

TEST_F(RendererOrderTest, EveryKindOfRendererDrawsInOneSortingOrder) {
    // Layers draw in the order of this list. It replaces global settings, which TearDown restores.
    EngineSettings::SetSortingLayers({"Back", "Default", "Front"});
    MakeCamera();
    struct Case {
        const char* name;
        const char* layer;
        int order;
        bool particles;
    };
    // Created out of order; equal layer and order fall back to hierarchy order.
    const Case cases[] = {{"F0", "Front", 0, false}, {"D1", "Default", 1, false}, {"B5", "Back", 5, false},
                          {"Dm1", "Default", -1, true}, {"D1b", "Default", 1, false}, {"Bm3", "Back", -3, false},
                          {"Unknown", "NoSuchLayer", 0, false}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        Renderer* r = nullptr;
        if (c.particles) {
            auto* p = go->AddComponent<ParticleSystem>();
            // Playing on its own is off and the speed is 0, so the single particle from Emit is
            // the system's only draw and stays where it was put.
            p->_playOnAwake = false;
            p->_sprite = c.name;
            p->_startSpeed = 0;
            p->Emit(1);
            r = p;
        } else {
            auto* s = go->AddComponent<SpriteRenderer>();
            s->SetSprite(c.name);
            r = s;
        }
        // Set through the shared base class, so sprites and particles take part in the sort by the
        // same two values.
        r->SetSortingLayerName(c.layer);
        r->SetSortingOrder(c.order);
    }
    std::vector<std::string> names;
    for (const Draw& d : Frame()) names.push_back(d.sprite);
    // The layer decides first, then the order: Back holds -3 and 5, Default holds -1, 0, 1 and 1,
    // Front comes last. "Unknown" names a layer that is not in the list and sorts as Default with
    // order 0. D1 and D1b tie, so the one created first is drawn first.
    EXPECT_EQ(names, (std::vector<std::string>{"Bm3", "B5", "Dm1", "Unknown", "D1", "D1b", "F0"}));
}

TEST_F(RendererOrderTest, AWorldSpaceCanvasDrawsWhereItsCameraProjectsItAmongRenderers) {
    EngineSettings::SetSortingLayers({"Default", "Front"});
    MakeCamera();
    auto sprite = [](const char* name, const char* layer) {
        auto* s = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        s->SetSprite(name);
        s->SetSortingLayerName(layer);
    };
    sprite("Behind", "Default");
    sprite("Ahead", "Front");
    GameObject* canvasObject = GameObject::Create("WorldCanvas");
    auto* canvasRect = canvasObject->AddComponent<RectTransform>();
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    canvas->SetSortingLayerName("Default");
    // Panel and "Behind" share a layer, and the order of 5 puts the panel after it. "Ahead" still
    // covers both, because its layer comes later in the list.
    canvas->SetSortingOrder(5);
    canvasRect->SetPosition({1, 2, 0});
    canvasRect->SetSizeDelta({2, 1});
    // The image sits on the canvas object itself, so its draw shows the canvas's own rect.
    auto* image = canvasObject->AddComponent<Image>();
    image->SetSprite("Panel");

    const std::vector<Draw> draws = Frame();
    std::vector<std::string> names;
    for (const Draw& d : draws) names.push_back(d.sprite);
    EXPECT_EQ(names, (std::vector<std::string>{"Behind", "Panel", "Ahead"}));
    const Draw* panel = Find(draws, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->cx, 270 + 96, 0.5f);
    EXPECT_NEAR(panel->cy, 480 - 192, 0.5f);
    // In world space one canvas unit is one world unit, so a rect of 2 by 1 at 96 pixels per unit
    // is 192 by 96.
    EXPECT_NEAR(panel->w, 192, 0.5f);
    EXPECT_NEAR(panel->h, 96, 0.5f);
}

using ParticleRenderTest = RenderTest;

TEST_F(ParticleRenderTest, BurstsStayInTheirRangeAndRepeatWithTheSeed) {
    // Each call makes a new system with the given seed, so two calls share nothing but the seed,
    // and equal lists show that it alone fixes the sequence.
    auto bursts = [](int seed) {
        auto* p = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        p->_seed = seed;
        // The seed is set after AddComponent, so Awake is called by hand to run with it in place.
        p->Awake();
        p->_burstCount = 3;
        p->_burstCountMax = 6;
        std::vector<int> counts;
        for (int i = 0; i < 200; ++i) counts.push_back(p->NextBurstCount());
        return counts;
    };
    const std::vector<int> counts = bursts(42);
    EXPECT_EQ(counts, bursts(42));
    // Both ends of the range are included: 3, 4, 5 and 6 must each turn up among the 200 counts.
    // The fixed seed makes the outcome the same on each run.
    for (int v = 3; v <= 6; ++v) EXPECT_NE(std::count(counts.begin(), counts.end(), v), 0) << v;
    for (int c : counts) EXPECT_TRUE(c >= 3 && c <= 6) << c;

    auto* p = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    p->_seed = 7;
    p->Awake();
    p->_burstCount = 2;
    p->_burstCountMax = 4;
    // Without steady emission the particles alive come from the burst, so their number can be held
    // against its range of 2 to 4.
    p->_emissionRate = 0;
    p->Play();
    Runtime::Instance().Step(16);
    Runtime::Instance().Step(16);
    EXPECT_GE(p->particleCount(), 2);
    EXPECT_LE(p->particleCount(), 4);
}

TEST_F(ParticleRenderTest, MovingALiveParticleMovesItsDraw) {
    MakeCamera();
    auto* p = GameObject::Create("Embers")->AddComponent<ParticleSystem>();
    p->_playOnAwake = false;
    p->_startSpeed = 0;
    p->_startSize = 0.5f;
    p->_sprite = "Ember";
    p->Emit(1);
    ASSERT_EQ(p->liveParticles().size(), 1u);
    // liveParticles() gives access to the particles themselves, so writing the position here
    // changes what the next frame draws.
    p->liveParticles()[0].position = {1, -1, 0};
    const std::vector<Draw> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].cx, 270 + 96, 0.5f);
    // One unit below the origin is 96 pixels further down the window.
    EXPECT_NEAR(draws[0].cy, 480 + 96, 0.5f);
    EXPECT_NEAR(draws[0].w, 48, 0.5f);
}

class EngineSettingsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder.
        _dir = std::filesystem::temp_directory_path() / ("cv-settings-" + std::to_string(::getpid()));
        // Removes leftovers of an earlier process with the same id. The folder is not created
        // again here, since the case of a missing file needs it absent.
        std::filesystem::remove_all(_dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(_dir);
        RenderTest::TearDown();
    }
    void Write(const std::string& text) {
        std::filesystem::create_directories(EngineSettings::PathUnder(_dir).parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before anyone reads it. Opening it also drops what an earlier call wrote.
        std::ofstream(EngineSettings::PathUnder(_dir)) << text;
    }
    std::filesystem::path _dir;
};

TEST_F(EngineSettingsTest, MissingGivesDefaultsBadGivesAnErrorAndDefaultsValidIsUsed) {
    std::string error;
    // Nothing has been written yet, so the file does not exist. That is a normal case: defaults
    // come back, with no message in error and nothing in the log.
    EngineSettings missing = EngineSettings::Read(EngineSettings::PathUnder(_dir), &error);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_FLOAT_EQ(missing._fixedStep, 0.02f);
    EXPECT_EQ(missing._targetFrameRate, 60);
    EXPECT_EQ(missing._sortingLayers, (std::vector<std::string>{"Default"}));

    // One fault per text: broken syntax, a wrong type, a zero step, a zero frame rate, a repeated
    // layer name, a layer index of 40, a zero width, and an array where an object is expected.
    const char* bad[] = {
        "{not json",
        R"({"_fixedStep": "fast"})",
        R"({"_fixedStep": 0})",
        R"({"_targetFrameRate": 0})",
        R"({"_sortingLayers": ["A", "A"]})",
        R"({"_layers": [{"_name": "Water", "_index": 40}]})",
        R"({"_referenceResolution": [0, 960]})",
        R"([1, 2])",
    };
    for (const char* text : bad) {
        Write(text);
        // Both are emptied so that each text has to produce its own message and exactly one log
        // entry.
        errors.clear();
        error.clear();
        const EngineSettings read = EngineSettings::Read(EngineSettings::PathUnder(_dir), &error);
        EXPECT_FALSE(error.empty()) << text;
        // An ASSERT, because errors[0] is read next and would not exist in an empty list.
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("EngineSettings.json"), std::string::npos) << errors[0];
        EXPECT_FLOAT_EQ(read._fixedStep, 0.02f) << text;
        EXPECT_EQ(read._sortingLayers, (std::vector<std::string>{"Default"})) << text;
    }

    Write(R"({"_sortingLayers": ["Sky", "Default", "Hud"], "_layers": [{"_name": "Gameplay", "_index": 8}],
              "_fixedStep": 0.05, "_targetFrameRate": 30, "_referenceResolution": [720, 1280]})");
    // Load takes the file from the data root, so the root points at the test folder for that one
    // call and is put back straight after.
    const std::filesystem::path root = Paths::DataRoot();
    Paths::SetDataRoot(_dir);
    EngineSettings::Load();
    Paths::SetDataRoot(root);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);
    EXPECT_EQ(Runtime::Instance().TargetFrameRate(), 30);
    EXPECT_EQ(EngineSettings::SortingLayerValue("Hud"), 2);
    // A name not in the list gets the place of "Default", which is 1 here because "Sky" comes
    // before it.
    EXPECT_EQ(EngineSettings::SortingLayerValue("Nope"), 1);
    EXPECT_EQ(EngineSettings::LayerIndex("Gameplay"), 8);
    EXPECT_EQ(EngineSettings::LayerName(8), "Gameplay");
    EXPECT_FLOAT_EQ(EngineSettings::Current()._referenceResolution.x, 720);
    // The fixed step drives the frame loop: a 100 ms frame runs two 50 ms steps.
    Runtime::Instance().Step(100);
    EXPECT_EQ(Runtime::Instance().FixedStepsLastFrame(), 2);
    // Shutdown keeps the settings' timing.
    Runtime::Instance().Shutdown();
    // TearDown calls Shutdown once more after this, so a second call in a row has to be harmless.
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.05f);
    EXPECT_EQ(Runtime::Instance().TargetFrameRate(), 30);
}

} // namespace

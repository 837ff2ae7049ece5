// Timeline property tracks: values of a view and its children moved and faded from data,
// wrap modes, broken tracks, and stopping part-way. All time comes from the stepped runtime.
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// A view whose panel slides up from y=-100 (eased OutQuad) and fades in along a curve with a
// steep start, while its title grows, all over half a second.
constexpr const char* ShopView = R"({
  "name": "ShopView",
  "components": [
    {"type": "RectTransform"},
    {"type": "Timeline", "fields": {"_duration": 0.5, "_tracks": [
      {"_target": "Panel", "_property": "anchoredPosition.y", "_ease": "OutQuad",
       "_keys": [{"_time": 0, "_value": -100}, {"_time": 0.5, "_value": 0}]},
      {"_target": "Panel", "_property": "alpha",
       "_curve": {"_keys": [{"_time": 0, "_value": 0, "_outTangent": 4}, {"_time": 0.5, "_value": 1}]}},
      {"_target": "Panel/Title", "_property": "localScale.x",
       "_keys": [{"_time": 0.5, "_value": 2}, {"_time": 0, "_value": 1}]}
    ]}}
  ],
  "children": [{
    "name": "Panel",
    "components": [{"type": "RectTransform", "fields": {"_anchoredPosition": [30, 400]}},
                   {"type": "CanvasGroup", "fields": {"_alpha": 0.3}}],
    "children": [{"name": "Title", "components": [{"type": "RectTransform"}]}]
  }]
})";

// Holds one live view at a time with pointers to the parts its tracks drive. A test calls
// MakeView, plays the timeline, moves the clock with Step and reads the values back from the
// objects.
class TimelineTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            // Warnings are kept as well as errors, so a test that expects an empty list also rules
            // out warnings.
            if (level >= LogLevel::Warning) errors.push_back(text);
        });
    }
    void TearDown() override {
        Runtime::Instance().Shutdown();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }
    // Nothing advances by itself on the stepped clock: timeline time passes only through these
    // calls.
    static void Step(int64_t ms) { Runtime::Instance().Step(ms); }

    // A live copy of the view (the copy binds its own objects, not the prototype's).
    GameObject* MakeView() {
        // A second call replaces the prototype, which frees the previous one, and points the
        // members below at the new copy. Views made earlier are left alive, so tests that loop
        // destroy theirs.
        _prototype = Template::FromJson(Json::Value::parse(ShopView), "ShopView.json");
        if (!_prototype) return nullptr;
        GameObject* view = GameObject::Instantiate(*_prototype);
        timeline = view->GetComponent<Timeline>();
        // A missing panel gives null here and for the group, so a test can assert on the pointers
        // instead of crashing inside this method.
        panel = dynamic_cast<RectTransform*>(view->transform()->Find("Panel"));
        group = panel != nullptr ? panel->gameObject()->GetComponent<CanvasGroup>() : nullptr;
        title = view->transform()->Find("Panel/Title");
        // The counters belong to the fixture and run on across views; MakeView does not reset
        // them.
        timeline->played += [this](Timeline&) { ++played; };
        timeline->stopped += [this](Timeline&) { ++stopped; };
        return view;
    }

    std::vector<std::string> errors;
    Timeline* timeline = nullptr;
    RectTransform* panel = nullptr;
    CanvasGroup* group = nullptr;
    Transform* title = nullptr;
    int played = 0, stopped = 0;

private:
    // Owned here because the live view is a separate object made from it.
    std::unique_ptr<GameObject> _prototype;
    int _logId = 0;
};

TEST_F(TimelineTrackTest, ViewTimelineMovesAndFadesItsPanel) {
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(panel && group && title);
    ASSERT_EQ(timeline->tracks().size(), 3u);

    // stepMs is the time added since the row before, not the time since the start.
    struct Row {
        int64_t stepMs;
        float y, alpha, scale;
    };
    // OutQuad at half time is 0.75; the curve's steep start puts it at 0.75 too, past linear.
    const std::vector<Row> rows{{0, -100, 0, 1}, {250, -25, 0.75f, 1.5f}, {250, 0, 1, 2}};
    timeline->Play();
    for (const Row& row : rows) {
        // The first row takes no step, so it checks that Play() itself applies the values at time
        // 0: y jumps from the 400 in the data to -100.
        if (row.stepMs > 0) Step(row.stepMs);
        SCOPED_TRACE("at " + std::to_string(timeline->time()) + " s, frame " + std::to_string(Time::frameCount()));
        // Half way, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, and -100 + 0.75 * 100 = -25.
        EXPECT_NEAR(panel->anchoredPosition().y, row.y, 1e-3f);
        // With an out tangent of 4 over 0.5 s and a flat end, a cubic Hermite segment gives 0.5 +
        // 0.125 * (4 * 0.5) = 0.75 at its middle.
        EXPECT_NEAR(group->alpha(), row.alpha, 1e-4f);
        // This track lists its later key first; 1.5 half way shows that the order in the data does
        // not matter.
        EXPECT_NEAR(title->localScale().x, row.scale, 1e-4f);
        EXPECT_FLOAT_EQ(panel->anchoredPosition().x, 30) << "the other axis is left alone";
    }
    EXPECT_EQ(timeline->state(), TimelineState::Stopped) << "the end shows the last values, then stops";
    EXPECT_EQ(played, 1);
    EXPECT_EQ(stopped, 1);
    // A frame after the stop changes nothing: the panel stays at the last key and does not go back
    // to its authored 400.
    Step(250);
    EXPECT_NEAR(panel->anchoredPosition().y, 0, 1e-4f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TimelineTrackTest, WrapModesDecideWhatFollowsTheEnd) {
    struct Case {
        TimelineWrapMode mode;
        float y;
        bool playing;
        double time;
    };
    // 750 ms into a 500 ms timeline, in 250 ms frames.
    const std::vector<Case> cases{
        {TimelineWrapMode::None, 0, false, 0},
        {TimelineWrapMode::Hold, 0, true, 0.5},
        {TimelineWrapMode::Loop, -25, true, 0.25},
    };
    // None stops at the end and resets the time to 0, though the panel keeps its last value. Hold
    // stays at 0.5 s and still counts as playing. Loop wraps 0.75 s to 0.25 s, where y is -25 as
    // in the first pass.
    for (const Case& c : cases) {
        SCOPED_TRACE("wrap mode " + std::to_string(static_cast<int>(c.mode)));
        ASSERT_TRUE(MakeView());
        timeline->SetWrapMode(c.mode);
        timeline->Play();
        for (int i = 0; i < 3; ++i) Step(250);
        EXPECT_NEAR(panel->anchoredPosition().y, c.y, 1e-3f);
        EXPECT_EQ(timeline->IsPlaying(), c.playing);
        EXPECT_NEAR(timeline->time(), c.time, 1e-6);
        // Removes this view before the next case makes its own, so no old timeline keeps running
        // beside it.
        Object::DestroyImmediate(timeline->gameObject());
    }
}

TEST_F(TimelineTrackTest, StoppingPartWayLeavesTheValuesWhereTheyWere) {
    // The lambdas read the timeline member when they are called, so the same table works for the
    // view made anew in each round.
    const std::vector<std::pair<const char*, std::function<void()>>> stops{
        {"Stop()", [this] { timeline->Stop(); }},
        {"object disabled", [this] { timeline->gameObject()->SetActive(false); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        // The counts of the previous round would otherwise add to this one.
        played = stopped = 0;
        ASSERT_TRUE(MakeView());
        timeline->Play();
        Step(250);
        stop();
        // Disabling the object has to raise the stopped event and reset the time just as Stop()
        // does.
        EXPECT_EQ(stopped, 1);
        EXPECT_DOUBLE_EQ(timeline->time(), 0);
        // One more frame shows that neither way of stopping lets the values run on or snap back.
        Step(250);
        EXPECT_NEAR(panel->anchoredPosition().y, -25, 1e-3f);
        EXPECT_NEAR(group->alpha(), 0.75f, 1e-4f);

        // Playing again starts from the first key.
        timeline->gameObject()->SetActive(true);
        // The object has to be active again first, which matters in the disabled case. The first
        // key shows at once, without a step.
        timeline->Play();
        EXPECT_NEAR(panel->anchoredPosition().y, -100, 1e-3f);
        EXPECT_EQ(played, 2);
        Object::DestroyImmediate(timeline->gameObject());
    }
}

TEST_F(TimelineTrackTest, EveryPropertyFollowsItsKeys) {
    struct Case {
        const char* property;
        float end;
        // Reads the property back from the component or transform that owns it, so the check does
        // not go through the timeline.
        std::function<float(GameObject&)> read;
        // Mid-way, for the stepped active track.
        float middle;
    };
    // The numeric tracks run from 0 to end over one second, so half way is half of end: 40 gives
    // 20 and 0.8 gives 0.4. The active track is stepped and stays 0 until its last key.
    const std::vector<Case> cases{
        {"anchoredPosition.x", 40, [](GameObject& g) { return RectTransform::Require(&g)->anchoredPosition().x; }, 20},
        {"anchoredPosition.y", 40, [](GameObject& g) { return RectTransform::Require(&g)->anchoredPosition().y; }, 20},
        {"localPosition.x", 4, [](GameObject& g) { return g.transform()->localPosition().x; }, 2},
        {"localPosition.y", 4, [](GameObject& g) { return g.transform()->localPosition().y; }, 2},
        {"localPosition.z", 4, [](GameObject& g) { return g.transform()->localPosition().z; }, 2},
        {"localScale.x", 3, [](GameObject& g) { return g.transform()->localScale().x; }, 1.5f},
        {"localScale.y", 3, [](GameObject& g) { return g.transform()->localScale().y; }, 1.5f},
        {"localScale.z", 3, [](GameObject& g) { return g.transform()->localScale().z; }, 1.5f},
        {"localEulerAngles.z", 90, [](GameObject& g) { return g.transform()->localEulerAngles().z; }, 45},
        {"alpha", 0.8f, [](GameObject& g) { return g.GetComponent<CanvasGroup>()->alpha(); }, 0.4f},
        {"color.r", 0.8f, [](GameObject& g) { return g.GetComponent<Image>()->color().r; }, 0.4f},
        {"color.g", 0.8f, [](GameObject& g) { return g.GetComponent<Image>()->color().g; }, 0.4f},
        {"color.b", 0.8f, [](GameObject& g) { return g.GetComponent<Image>()->color().b; }, 0.4f},
        {"color.a", 0.8f, [](GameObject& g) { return g.GetComponent<Image>()->color().a; }, 0.4f},
        {"active", 1, [](GameObject& g) { return g.activeSelf() ? 1.0f : 0.0f; }, 0},
    };
    GameObject* root = GameObject::Create("Cutscene");
    auto* t = root->AddComponent<Timeline>();
    t->SetDuration(1);
    std::vector<GameObject*> targets;
    for (const Case& c : cases) {
        // Each property gets its own child, named after it, so the tracks cannot disturb one
        // another and the property name serves as the target path too.
        RectTransform* rect = RectTransform::Create(c.property, root->transform());
        // Every child carries both components, so alpha and colour tracks find what they need
        // whichever property is tested.
        rect->gameObject()->AddComponent<CanvasGroup>();
        rect->gameObject()->AddComponent<Image>();
        targets.push_back(rect->gameObject());
        TimelineTrack track;
        track._target = c.property;
        track._property = c.property;
        track._keys = {{0, 0}, {1, c.end}};
        t->AddTrack(track);
    }
    // A sprite takes colour tracks too.
    GameObject* sprite = GameObject::Create("Sprite");
    // Has to be a child of the root, since the track looks for "Sprite" from the timeline's
    // object.
    sprite->transform()->SetParent(root->transform());
    sprite->AddComponent<SpriteRenderer>();
    t->AddTrack(TimelineTrack{"Sprite", "color.g", {{0, 1}, {1, 0}}, "Linear", std::nullopt});

    for (const float at : {0.5f, 1.0f}) {
        // Setting the time applies the tracks at once, without Play() or a frame. At 0.5 the
        // active track switches its child off, and at 1 it must still find that child to switch it
        // on.
        t->SetTime(at);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            EXPECT_NEAR(c.read(*targets[i]), at < 1 ? c.middle : c.end, 1e-3f) << c.property << " at " << at;
        }
        // This track runs down from 1 to 0, so the value is 1 minus the time.
        EXPECT_NEAR(sprite->GetComponent<SpriteRenderer>()->color().g, 1 - at, 1e-5f);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TimelineTrackTest, BrokenTracksAreReportedOnceAndTheOthersPlay) {
    // Pairs a track that cannot play with a piece of text its report must contain.
    struct Bad {
        TimelineTrack track;
        const char* says;
    };
    // Each row breaks one thing: path, property, component, ease, keys or curve. An empty curve is
    // reported in other words than an empty key list.
    const std::vector<Bad> bad{
        {{"Panel/Nope", "alpha", {{0, 0}, {1, 1}}, "Linear", std::nullopt}, "no object at that path"},
        {{"Panel", "wobble", {{0, 0}, {1, 1}}, "Linear", std::nullopt}, "unknown property"},
        {{"Panel/Title", "alpha", {{0, 0}, {1, 1}}, "Linear", std::nullopt}, "no CanvasGroup"},
        {{"Panel", "localScale.y", {{0, 0}, {1, 1}}, "Wobbly", std::nullopt}, "unknown ease 'Wobbly'"},
        {{"Panel", "localScale.y", {}, "Linear", std::nullopt}, "no keys"},
        {{"", "localScale.x", {}, "Linear", AnimationCurve()}, "the curve has no keys"},
    };
    ASSERT_TRUE(MakeView());
    // These follow the three good tracks of the view, so they get the indexes 3 to 8.
    for (const Bad& b : bad) timeline->AddTrack(b.track);

    // The second round plays the same timeline again after it has run to its end, to show that a
    // new Play() does not repeat the reports.
    for (int round = 0; round < 2; ++round) {
        timeline->Play();
        Step(250);
        EXPECT_NEAR(panel->anchoredPosition().y, -25, 1e-3f) << "good tracks still play";
        EXPECT_NEAR(group->alpha(), 0.75f, 1e-4f);
        Step(250);
        EXPECT_NEAR(panel->anchoredPosition().y, 0, 1e-3f);
    }
    // Has to stop on a mismatch, since the loop pairs report i with broken track i; the reports
    // come in track order.
    ASSERT_EQ(errors.size(), bad.size()) << "each broken track is reported once, not per frame or play";
    for (size_t i = 0; i < bad.size(); ++i) {
        const std::string& e = errors[i];
        SCOPED_TRACE(e);
        EXPECT_NE(e.find("ShopView"), std::string::npos) << "names the timeline's object";
        EXPECT_NE(e.find("track " + std::to_string(3 + i)), std::string::npos) << "names the track";
        EXPECT_NE(e.find(bad[i].track._property), std::string::npos);
        EXPECT_NE(e.find(bad[i].says), std::string::npos);
    }
    // Two broken tracks aim at this scale. Had the one with the unknown ease been played as
    // linear, its keys would have left 0.5 at the end of the timeline.
    EXPECT_FLOAT_EQ(panel->localScale().y, 1) << "a skipped track touches nothing";
}

TEST_F(TimelineTrackTest, TracksWrittenOutReadBackTheSame) {
    ASSERT_TRUE(MakeView());
    // The round trip is compared as JSON, which covers the saved fields without naming them one by
    // one.
    const Json::Value written = ComponentRegistry::FieldsToJson(*timeline);
    GameObject* other = GameObject::Create("Other");
    auto* copy = other->AddComponent<Timeline>();
    const auto result = ComponentRegistry::FieldsFromJson(*copy, written);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ComponentRegistry::FieldsToJson(*copy), written);
    ASSERT_EQ(copy->tracks().size(), 3u);
    // An absent curve must come back absent and not as an empty one, because a track with an empty
    // curve is reported as broken.
    EXPECT_FALSE(copy->tracks()[0]._curve.has_value());
    ASSERT_TRUE(copy->tracks()[1]._curve.has_value());
    // The tangent is checked by itself, since the fade's shape depends on it.
    EXPECT_FLOAT_EQ(copy->tracks()[1]._curve->keys()[0]._outTangent, 4);
}

} // namespace

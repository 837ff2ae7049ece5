// The 2D skeleton stand-in: tracks, queues, mixing, events and bones on the stepped clock.
#include "engine/animation/AnimationState.h"
#include "engine/animation/BoneFollower.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/assets/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace Engine;

namespace {

// The poses expected below come from these numbers. At rest the hand sits at (2, 1) in skeleton
// space: body at y 1, then 2 along x. A key's _y adds to the setup value, so fly lifts the body to
// y 2, and wave turns the body by 90 degrees over one second. Idle and attack move no bone, and
// idle to fly is the one pair with a mix time, so the other changes switch at once unless a test
// asks for a mix.
constexpr const char* DragonSkeleton = R"({
  "_name": "dragon",
  "_bones": [{"_name": "root"},
             {"_name": "body", "_parent": "root", "_x": 0, "_y": 1},
             {"_name": "hand", "_parent": "body", "_x": 2, "_y": 0}],
  "_animations": [
    {"_name": "idle", "_duration": 1, "_events": [{"_name": "blink", "_time": 0.5, "_int": 7, "_string": "left"}]},
    {"_name": "attack", "_duration": 0.5, "_events": [{"_name": "hit", "_time": 0.3}]},
    {"_name": "fly", "_duration": 2,
     "_timelines": [{"_bone": "body", "_keys": [{"_time": 0, "_y": 1}, {"_time": 2, "_y": 1}]}]},
    {"_name": "wave", "_duration": 1,
     "_timelines": [{"_bone": "body", "_keys": [{"_time": 0, "_rotation": 0}, {"_time": 1, "_rotation": 90}]}]}],
  "_mixes": [{"_from": "idle", "_to": "fly", "_duration": 0.2}]
})";

// Gives each test a runtime on the stepped clock, the parsed dragon data and a record of logged
// problems. Time advances through Step and RunFor, so the notifications and poses can be checked
// frame by frame.
class SkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Instance().UseSteppedClock();
        Log::SetStderrEnabled(false);
        // The listener captures this fixture, so TearDown has to remove it before the fixture goes
        // away. The returned id is the handle for that.
        _logId = Log::AddListener([this](const std::string& text, const std::string&, LogLevel level) {
            // Lower levels are dropped, so tests can count problems without ordinary messages
            // changing the number.
            if (level >= LogLevel::Warning) problems.push_back(text);
        });
        data = SkeletonData::FromJson(Json::Value::parse(DragonSkeleton), "dragon");
        // A fatal failure in SetUp keeps the test body from running, so no test has to handle null
        // data itself.
        ASSERT_NE(data, nullptr);
    }
    void TearDown() override {
        // The runtime is shut down while the listener is still registered, so warnings logged
        // during shutdown still land in a live vector.
        Runtime::Instance().Shutdown();
        Log::RemoveListener(_logId);
        Log::SetStderrEnabled(true);
    }

    static void Step(int64_t ms) { Runtime::Instance().Step(ms); }

    // The data is handed over in code, so a test can use the state and read bones right away,
    // without a resource file or a first step. Skeletons made by one test share the same immutable
    // data.
    SkeletonAnimation* Make(const std::string& name = "Dragon") {
        auto* skeleton = GameObject::Create(name)->AddComponent<SkeletonAnimation>();
        skeleton->SetSkeletonData(data);
        return skeleton;
    }
    // Journals every notification of the state as "<kind> <animation>".
    void Watch(AnimationState& state) {
        // A factory for listeners: each call returns a closure holding its own label. The label is
        // kept as a bare pointer, which works because the callers pass string literals.
        auto note = [this](const char* kind) {
            return [this, kind](TrackEntry& e) { journal.push_back(std::string(kind) + " " + e.AnimationName()); };
        };
        state.start += note("start");
        state.interrupt += note("interrupt");
        state.end += note("end");
        state.complete += note("complete");
        // Events also carry the frame number, so a test can check in which step one fired: "event
        // hit@3 in attack" means the third step.
        state.event += [this](TrackEntry& e, const SkeletonEventData& ev) {
            journal.push_back("event " + ev._name + "@" + std::to_string(Time::frameCount()) + " in " + e.AnimationName());
        };
    }

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::string> journal;
    std::vector<std::string> problems;

private:
    int _logId = 0;
};

using Journal = std::vector<std::string>;

TEST_F(SkeletonTest, NamedEventFiresAtItsTimeAndOncePerLoop) {
    SkeletonAnimation* skeleton = Make();
    Watch(skeleton->state());
    skeleton->state().SetAnimation(0, "idle", true);
    int ints = 0;
    std::string text;
    // This listener sits on the entry, while Watch listens on the whole state; the same event must
    // reach both. Adding up the ints would also expose a double delivery, as 14 instead of 7.
    skeleton->state().GetCurrent(0)->event += [&](TrackEntry&, const SkeletonEventData& e) {
        ints += e._int;
        text = e._string;
    };

    // Four steps of 100 ms bring the track to 0.4 s, just short of the blink at 0.5 s.
    Runtime::Instance().RunFor(400, 100);
    EXPECT_EQ(journal, (Journal{"start idle"}));
    Step(100);
    EXPECT_EQ(journal.back(), "event blink@5 in idle") << "frame 5 reaches 0.5 s";
    EXPECT_EQ(ints, 7);
    EXPECT_EQ(text, "left");

    // The track runs from 0.5 s to 2.6 s, passing the loop ends at 1 s and 2 s. That gives two
    // completes and two more blinks on top of the first.
    Runtime::Instance().RunFor(2100, 100);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete idle"), 2);
    int blinks = 0;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // its bool result adds 0 or 1.
    for (const auto& j : journal) blinks += j.rfind("event blink", 0) == 0;
    EXPECT_EQ(blinks, 3) << "at 0.5, 1.5 and 2.5 s";
}

TEST_F(SkeletonTest, QueuedAnimationFollowsOnCompleteWithNotificationsInOrder) {
    SkeletonAnimation* skeleton = Make();
    Watch(skeleton->state());
    skeleton->state().SetAnimation(0, "attack", false);
    // A delay of 0 asks for the start to be worked out from the entry before it, here the 0.5 s
    // length of attack.
    auto idle = skeleton->state().AddAnimation(0, "idle", true, 0);
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->Delay(), 0.5f) << "after the attack's length";

    Runtime::Instance().RunFor(400, 100);
    EXPECT_EQ(journal, (Journal{"start attack", "event hit@3 in attack"}));
    Step(100);
    // The whole hand-over happens in the step that reaches 0.5 s. Attack and idle have no mix, so
    // attack ends at once, before idle starts; with a mix its end would come later.
    EXPECT_EQ(journal, (Journal{"start attack", "event hit@3 in attack", "complete attack", "interrupt attack",
                                "end attack", "start idle"}));
    EXPECT_EQ(skeleton->state().GetCurrent(0), idle);
}

TEST_F(SkeletonTest, QueuedAfterALoopWaitsForTheLoopInProgress) {
    SkeletonAnimation* skeleton = Make();
    skeleton->state().SetAnimation(0, "idle", true);
    Runtime::Instance().RunFor(1300, 100);
    // At 1.3 s the second pass of the one-second loop is under way, so the derived delay is that
    // pass's end, 2.0 s, counted from the start of the idle entry.
    auto attack = skeleton->state().AddAnimation(0, "attack", false, 0);
    EXPECT_FLOAT_EQ(attack->Delay(), 2.0f);
    // This reaches 1.9 s, still inside the second pass. The 150 ms step after it goes to 2.05 s
    // and crosses the hand-over point.
    Runtime::Instance().RunFor(600, 100);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->AnimationName(), "idle");
    Step(150);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->AnimationName(), "attack");
}

TEST_F(SkeletonTest, SetAnimationMixesBonesAndEndsTheOldEntryAfterTheMix) {
    SkeletonAnimation* skeleton = Make();
    Watch(skeleton->state());
    skeleton->state().SetAnimation(0, "idle", true);
    Step(300);
    EXPECT_NEAR(skeleton->BoneSkeletonPosition("hand").y, 1, 1e-5f);

    auto fly = skeleton->state().SetAnimation(0, "fly", true);
    // The duration comes from the data's _mixes list, as nothing sets it on the entry.
    EXPECT_FLOAT_EQ(fly->MixDuration(), 0.2f);
    ASSERT_NE(fly->MixingFrom(), nullptr);
    Step(100);
    // After 0.1 s of a 0.2 s mix the weight is 0.5, so half of fly's lift of 1 is applied: 1 + 0.5
    // = 1.5.
    EXPECT_NEAR(skeleton->BoneSkeletonPosition("hand").y, 1.5f, 1e-4f) << "halfway through the mix";
    // With fly's start still the latest note, the old entry has been interrupted but not ended; it
    // stays alive as MixingFrom until the mix is over.
    EXPECT_EQ(journal.back(), "start fly");
    Step(100);
    EXPECT_EQ(fly->MixingFrom(), nullptr);
    EXPECT_EQ(journal.back(), "end idle");
    EXPECT_NEAR(skeleton->BoneSkeletonPosition("hand").y, 2, 1e-4f);
}

TEST_F(SkeletonTest, TimeScalesSpeedUpTheClock) {
    SkeletonAnimation* skeleton = Make();
    Watch(skeleton->state());
    skeleton->SetTimeScale(2);
    auto entry = skeleton->state().SetAnimation(0, "attack", false);
    entry->SetTimeScale(0.5f);
    skeleton->state().SetTimeScale(2);
    // 2 * 0.5 * 2 = twice real time: the event at 0.3 s comes after 150 ms.
    Step(100);
    // The first 100 ms move the track by 0.2 s, short of the hit. The next 50 ms add 0.1 s and
    // reach it in the second frame, hence @2 below.
    EXPECT_EQ(journal, (Journal{"start attack"}));
    Step(50);
    EXPECT_EQ(journal.back(), "event hit@2 in attack");
    EXPECT_NEAR(entry->TrackTime(), 0.3f, 1e-5f);
}

TEST_F(SkeletonTest, EmptyAnimationMixesOutAndClearsTheTrack) {
    SkeletonAnimation* skeleton = Make();
    Watch(skeleton->state());
    // Track 1 is used with track 0 left empty, so once it clears no other track poses the body.
    skeleton->state().SetAnimation(1, "fly", true);
    Step(100);
    skeleton->state().SetEmptyAnimation(1, 0.2f);
    // The mix takes two of these three steps. The last leaves room for the empty entry itself to
    // end and the track to become null.
    Runtime::Instance().RunFor(300, 100);
    EXPECT_EQ(skeleton->state().GetCurrent(1), nullptr);
    EXPECT_EQ(journal.back(), "end <empty>");
    EXPECT_NEAR(skeleton->BoneSkeletonPosition("hand").y, 1, 1e-5f) << "back to the setup pose";
}

TEST_F(SkeletonTest, BoneWorldPositionsFlipAndFollowers) {
    SkeletonAnimation* skeleton = Make();
    skeleton->transform()->SetPosition({10, 0, 0});
    EXPECT_EQ(skeleton->BoneWorldPosition("hand"), Vector3(12, 1, 0));
    skeleton->SetFlipX(true);
    // The flip mirrors the bone's x about the object's own position, 10 - 2 = 8, and leaves y
    // alone.
    EXPECT_EQ(skeleton->BoneWorldPosition("hand"), Vector3(8, 1, 0));

    auto* follower = GameObject::Create("Flame")->AddComponent<BoneFollower>();
    follower->transform()->SetPosition({0, 0, -1});
    follower->_followFlip = true;
    // SetBone places the follower at once: the checks below run without a step in between.
    follower->SetBone(skeleton, "hand");
    EXPECT_TRUE(follower->IsValid());
    EXPECT_EQ(follower->transform()->position(), Vector3(8, 1, -1)) << "its own z stays";
    EXPECT_LT(follower->transform()->localScale().x, 0);

    skeleton->SetFlipX(false);
    skeleton->state().SetAnimation(0, "wave", false);
    // This plays wave to its end. It does not loop, so its last pose, a turn of 90 degrees, stays
    // on show in the later steps.
    Step(1000);
    // The body turned 90 degrees: the hand, 2 along it, is now above it.
    EXPECT_NEAR(follower->transform()->position().x, 10, 1e-4f);
    EXPECT_NEAR(follower->transform()->position().y, 3, 1e-4f);

    // An offset rides with the bone; its z is not used.
    follower->_positionOffset = {0.5f, -2, 7};
    Step(100);
    // The offset is added along the unturned axes, although the body has turned by 90 degrees:
    // (10, 3) + (0.5, -2) = (10.5, 1).
    EXPECT_NEAR(follower->transform()->position().x, 10.5f, 1e-4f);
    EXPECT_NEAR(follower->transform()->position().y, 1, 1e-4f);
    EXPECT_EQ(follower->transform()->position().z, -1);
    // The offset is taken back and a step run so that the follower stands at y 3 again before its
    // skeleton is destroyed; the last check relies on that position.
    follower->_positionOffset = {};
    Step(100);

    Object::DestroyImmediate(skeleton->gameObject());
    Step(100);
    EXPECT_FALSE(follower->IsValid());
    EXPECT_NEAR(follower->transform()->position().y, 3, 1e-4f) << "a lost skeleton leaves it in place";
}

TEST_F(SkeletonTest, APoseReadLateIsTheSameAsOneReadEveryFrame) {
    // One skeleton read every frame, one read only at the end: both are posed from the state
    // as it stands when read.
    SkeletonAnimation* watched = Make("Watched");
    SkeletonAnimation* unwatched = Make("Unwatched");
    for (SkeletonAnimation* s : {watched, unwatched}) s->state().SetAnimation(0, "wave", false);
    for (int frame = 1; frame <= 4; ++frame) {
        // A quarter second of wave is 22.5 degrees, so the hand circles the body at radius 2. In
        // frame 2 the turn is 45 degrees and the hand is near (1.41, 2.41).
        Step(250);
        const float turn = 22.5f * static_cast<float>(frame) * 3.14159265f / 180.0f;
        const Vector2 hand = watched->BoneSkeletonPosition("hand");
        EXPECT_NEAR(hand.x, 2 * std::cos(turn), 1e-3f) << "frame " << frame;
        EXPECT_NEAR(hand.y, 1 + 2 * std::sin(turn), 1e-3f) << "frame " << frame;
    }
    // This is the first read of the unwatched skeleton. The comparison is exact because a pose
    // must depend on the state alone, not on how many reads came before.
    EXPECT_EQ(unwatched->BoneSkeletonPosition("hand"), watched->BoneSkeletonPosition("hand"));
    EXPECT_NEAR(unwatched->BoneWorldRotation("body"), 90, 1e-3f);
    // Posing by hand gives what a read gave.
    const Vector2 read = unwatched->BoneSkeletonPosition("hand");
    unwatched->UpdatePose();
    EXPECT_EQ(unwatched->BoneSkeletonPosition("hand"), read);
    // The setup pose shows until the animation moves again.
    unwatched->SetToSetupPose();
    // The read must not pose the skeleton again from the unchanged state, or the hand would jump
    // back to the end of wave at (0, 3).
    EXPECT_EQ(unwatched->BoneSkeletonPosition("hand"), Vector2(2, 1));
}

TEST_F(SkeletonTest, BadDataAndNamesAreRefusedWithAClearError) {
    // Pairs data that is valid JSON but breaks a rule of the skeleton format with a fragment its
    // error message must contain, so a refusal for another reason does not pass.
    struct Case {
        const char* json;
        const char* says;
    };
    const std::vector<Case> cases{
        {R"({"_bones": [{"_name": "a", "_parent": "b"}, {"_name": "b"}]})", "listed before"},
        {R"({"_animations": [{"_name": "x", "_duration": 1, "_events": [{"_name": "e", "_time": 2}]}]})", "outside"},
        {R"({"_animations": [{"_name": "x", "_duration": -1}]})", "invalid duration"},
        {R"({"_animations": [{"_name": "x", "_timelines": [{"_bone": "ghost"}]}]})", "ghost"},
        {R"({"_bones": "many"})", "_bones"},
        {R"({"_animations": [{"_name": "x", "_attachments": [{"_slot": "ghost"}]}]})", "no slot 'ghost'"},
        {R"({"_bones": [{"_name": "a"}], "_slots": [{"_name": "s", "_bone": "a"}],
             "_skins": [{"_name": "default", "_attachments": [{"_slot": "s", "_name": "open"}]}],
             "_animations": [{"_name": "x", "_attachments": [{"_slot": "s", "_keys": [{"_name": "shut"}]}]}]})",
         "names 'shut', which no skin has"},
        {R"({"_bones": [{"_name": "a"}], "_slots": [{"_name": "s", "_bone": "a"}],
             "_animations": [{"_name": "x", "_attachments": [{"_slot": "s", "_keys": [{"_time": 1}, {"_time": 0.5}]}]}]})",
         "out of order"},
    };
    for (const Case& c : cases) {
        problems.clear();
        EXPECT_EQ(SkeletonData::FromJson(Json::Value::parse(c.json), "bad"), nullptr) << c.json;
        // Exactly one problem per bad input: a refusal must be reported, and not twice. The fatal
        // check also guards the access to problems[0] below.
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }

    SkeletonAnimation* skeleton = Make();
    problems.clear();
    // Three misuses, each logging one problem: an unknown animation and a negative track give a
    // null entry, while an unknown bone falls back to the object's own position.
    EXPECT_EQ(skeleton->state().SetAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(skeleton->state().AddAnimation(-1, "idle", true, 0), nullptr);
    EXPECT_EQ(skeleton->BoneWorldPosition("tail"), skeleton->transform()->position());
    EXPECT_EQ(problems.size(), 3u);
}

TEST_F(SkeletonTest, ListenersMaySetAnimationsFromNotifications) {
    SkeletonAnimation* skeleton = Make();
    Watch(skeleton->state());
    auto attack = skeleton->state().SetAnimation(0, "attack", false);
    // The track is replaced while its own entry is still sending complete, so the state has to
    // cope with being changed in the middle of a notification.
    attack->complete += [skeleton](TrackEntry&) { skeleton->state().SetAnimation(0, "idle", true); };
    // Attack completes in the fifth step. The sixth would reveal a second start of idle, which the
    // count below rules out.
    Runtime::Instance().RunFor(600, 100);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->AnimationName(), "idle");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "start idle"), 1);
}

TEST_F(SkeletonTest, DataFromAResourceFilePlaysWhenTheComponentWakes) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running side by side, and the counter separates
    // repeated runs within one process.
    const auto root = std::filesystem::temp_directory_path() /
                      ("cindervale-skeleton-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(root / "Resources" / "Skeletons");
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before anything loads it.
    std::ofstream(root / "Resources" / "Skeletons" / "Dragon.json") << DragonSkeleton;
    Resources::SetRoot(root);
    // Data cached under the same path earlier would otherwise be returned without reading the new
    // file.
    SkeletonData::ClearCache();

    GameObject* go = GameObject::Create("Dragon");
    // The object is inactive while the component is added and its fields are filled in, so waking
    // happens at SetActive(true) with the fields ready. On an active object it could wake before
    // they are set.
    go->SetActive(false);
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->_skeletonData = "Skeletons/Dragon";
    skeleton->_animationName = "idle";
    skeleton->_loop = true;
    go->SetActive(true);
    ASSERT_NE(skeleton->skeletonData(), nullptr);
    ASSERT_NE(skeleton->state().GetCurrent(0), nullptr);
    Step(1500);
    // AnimationTime is the position within the loop: 1.5 s into a one-second animation gives 0.5.
    EXPECT_NEAR(skeleton->state().GetCurrent(0)->AnimationTime(), 0.5f, 1e-5f);

    problems.clear();
    EXPECT_EQ(SkeletonData::Load("Skeletons/Missing"), nullptr);
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("Skeletons/Missing") != std::string::npos; }));

    // The cache and the root outlast this test, so both are reset to keep later tests from seeing
    // the dragon file or a deleted folder.
    SkeletonData::ClearCache();
    Resources::SetRoot({});
    std::error_code ec;
    // With the error code passed in, a failed removal is reported there instead of throwing a
    // filesystem error.
    std::filesystem::remove_all(root, ec);
}

} // namespace

// A frozen entry shows the pose of the chosen moment at once, unmixed, and holds it.
TEST_F(SkeletonTest, TrackTimeAndMixTimeFreezeAnEntryAtAChosenMoment) {
    SkeletonAnimation* s = Make();
    s->state().SetAnimation(0, "idle", true);
    Step(100);
    auto wave = s->state().SetAnimation(0, "wave", false);
    ASSERT_NE(wave, nullptr);
    wave->SetMixDuration(0.4f);
    wave->SetMixTime(0);
    // The zero duration replaces the 0.4 s set above, so idle has no share left in the pose.
    wave->SetMixDuration(0);
    wave->SetTrackTime(0.5f);
    // A time scale of 0 stops this entry's clock, while the state and its other entries keep
    // running.
    wave->SetTimeScale(0);
    s->UpdatePose();
    // Half of wave's second gives half of its 90 degrees. UpdatePose applied the new track time
    // without a step.
    EXPECT_NEAR(s->BoneWorldRotation("body"), 45.0f, 1e-3);
    journal.clear();
    Watch(s->state());
    // These steps add 1.25 s, longer than wave itself, so an entry that was not frozen would have
    // completed.
    for (int i = 0; i < 5; ++i) Step(250);
    EXPECT_NEAR(s->BoneWorldRotation("body"), 45.0f, 1e-3);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.5f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "complete wave"), 0);

    // Bad values clamp instead of running the clock backwards.
    wave->SetTrackTime(-3);
    EXPECT_FLOAT_EQ(wave->TrackTime(), 0.0f);
    wave->SetMixTime(std::nanf(""));
    // NaN compares false with every number, so a plain range check could let it through; here it
    // has to come out as 0.
    EXPECT_FLOAT_EQ(wave->MixTime(), 0.0f);

    // The next entry plays on normally.
    auto idle = s->state().SetAnimation(0, "idle", true);
    Step(300);
    // The zero time scale belonged to the wave entry and does not carry over to the new one.
    EXPECT_GT(idle->TrackTime(), 0.2f);
}

TEST_F(SkeletonTest, SkeletonColourTintsEverySlotAndSurvivesTheSetupPose) {
    auto slotted = SkeletonData::FromJson(Json::Value::parse(R"({
      "_name": "two", "_bones": [{"_name": "root"}],
      "_slots": [{"_name": "a", "_bone": "root", "_attachment": "a", "_color": [1, 0.5, 1, 1]},
                 {"_name": "b", "_bone": "root", "_attachment": "b"}]})"), "two");
    ASSERT_NE(slotted, nullptr);
    Skeleton skeleton;
    skeleton.SetData(slotted);
    skeleton.SetColor({0.5f, 1, 1, 1});
    skeleton.SetAlpha(0.25f);
    // Quads takes one transform per bone, and this skeleton has just the root, so a single default
    // transform is enough.
    const std::vector<BoneTransform> bones(1);
    std::vector<SkeletonQuad> quads;
    skeleton.Quads(bones, quads);
    ASSERT_EQ(quads.size(), 2u);
    // Slot and skeleton colours multiply per channel: red 1 * 0.5 and green 0.5 * 1 both give 0.5.
    // Slot b names no colour and counts as opaque, so its alpha is the skeleton's 0.25.
    EXPECT_FLOAT_EQ(quads[0].color.r, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.25f);
    skeleton.SetSlotsToSetupPose();
    skeleton.SetAlpha(7);
    // Alpha is held to the range 0 to 1, so 7 becomes 1; NaN, set next, becomes 0.
    EXPECT_FLOAT_EQ(skeleton.color().a, 1.0f);
    skeleton.SetAlpha(std::nanf(""));
    // The same vector is passed again, and index 1 then shows the new alpha: Quads replaces the
    // old contents instead of appending to them.
    skeleton.Quads(bones, quads);
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.0f);
}

// A skin shown with ShowSkin brings its own parts into the slots the setup pose leaves empty and
// takes those of the skin before away; the slots the setup pose fills keep their attachment.
TEST_F(SkeletonTest, ShowSkinAddsTheSkinsOwnPartsAndDropsThoseOfTheSkinBefore) {
    auto nest = SkeletonData::FromJson(Json::Value::parse(R"({
      "_name": "nest", "_bones": [{"_name": "root"}],
      "_slots": [{"_name": "glow", "_bone": "root"}, {"_name": "bowl", "_bone": "root", "_attachment": "bowl"},
                 {"_name": "lock", "_bone": "root"}],
      "_skins": [{"_name": "default", "_attachments": [{"_slot": "bowl", "_name": "bowl", "_sprite": "bowl"}]},
                 {"_name": "locked", "_attachments": [{"_slot": "bowl", "_name": "bowl", "_sprite": "grey_bowl"},
                                                      {"_slot": "lock", "_name": "chain", "_sprite": "chain"}]},
                 {"_name": "lit", "_attachments": [{"_slot": "glow", "_name": "glow", "_sprite": "glow"}]}]})"),
                                       "nest");
    ASSERT_NE(nest, nullptr);
    Skeleton skeleton;
    skeleton.SetData(nest);
    const std::vector<BoneTransform> bones(1);
    // Lists the sprites in slot order: glow, bowl, lock. A slot without an attachment yields no
    // quad and so leaves no gap in the list.
    auto drawn = [&] {
        std::vector<SkeletonQuad> quads;
        skeleton.Quads(bones, quads);
        std::vector<std::string> sprites;
        for (const SkeletonQuad& q : quads) sprites.push_back(q.sprite);
        return sprites;
    };
    using Sprites = std::vector<std::string>;
    // Within this test the name hides the fixture's Step function, which is not needed here
    // because no time passes.
    struct Step {
        const char* skin;
        bool shown;
        Sprites sprites;
    };
    // The steps build on each other. Locked swaps the bowl's sprite and fills the lock slot. Lit
    // has no bowl of its own, so the default skin's returns, the chain goes and the glow appears.
    // An unknown skin is refused and leaves the picture as it was.
    for (const Step& step : {Step{"locked", true, {"grey_bowl", "chain"}}, Step{"lit", true, {"glow", "bowl"}},
                             Step{"missing", false, {"glow", "bowl"}}, Step{"", true, {"bowl"}}}) {
        EXPECT_EQ(skeleton.ShowSkin(step.skin), step.shown) << step.skin;
        EXPECT_EQ(drawn(), step.sprites) << "after " << step.skin;
    }
}

// Effects from the shipped templates through the pool, the delayed and launched placer, and
// skeletal animation by actor state with interrupt priorities, freezing, facing and effects.
#include "gameplay/InstantiatedObject.h"
#include "gameplay/RenderingService.h"
#include "gameplay/SkeletonAnimatorBase.h"

#include "tests/gameplay/MotionTestSupport.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/ObjectPoolService.h"

#include "gameplay/UnitAnimatorBase.h"
#include "kernel/DiContainer.h"
#include "ui/core/UICanvas.h"

#include "engine/animation/Animator.h"
#include "engine/animation/BoneFollower.h"
#include "engine/animation/SkeletonData.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <memory>

using namespace Brasswick::Core;
using Rendering::RenderingService;
using P = RenderingService::eParticleType;
using Objects::InstantiatedObject;
using Gameplay::SkeletonAnimatorBase;
using S = Cindervale::ActionEnum::eActorState;

namespace {

// Fixture with a rendering service wired by hand over a real pool instead of being resolved by a
// container. The setup steps depend on each other: the pool component must exist before
// SetDependencies can refer to it, and the service needs the pool before PreWarm.
class Effects : public SteppedWorld {
protected:
    void SetUp() override {
        SteppedWorld::SetUp();
        pools = Engine::GameObject::Create("Pools")->AddComponent<ObjectPoolService>();
        rendering = std::make_shared<RenderingService>();
        rendering->SetDependencies(Engine::Ref<ObjectPoolService>(pools), {});
        rendering->PreWarm();
        // Placers made by the static Instantiate call receive nothing but their parameters, so
        // this fallback is where they find a service to request effects from.
        InstantiatedObject::SetFallbackRenderingService(rendering);
    }
    ObjectPoolService* pools = nullptr;
    std::shared_ptr<RenderingService> rendering;
};

} // namespace

TEST_F(Effects, EveryTypeHasItsTemplateAndLifetimesReturnEffectsToThePool) {
    EXPECT_EQ(rendering->PreWarmedCount(), 22u);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Engine::GameObject* hearts = rendering->RequestSpawnParticle({1, 2, 0}, P::FX_Hearts, 2);
    // A lifetime of 0 sets no limit: this effect must outlast the one above, which gets 2 s.
    Engine::GameObject* forever = rendering->RequestSpawnParticle({0, 0, 0}, P::FX_Heart, 0);
    ASSERT_NE(hearts, nullptr);
    ASSERT_NE(forever, nullptr);
    EXPECT_EQ(hearts->transform()->position(), Engine::Vector3(1, 2, 0));
    // 95 steps of 20 ms are 1.9 s, just short of the 2 s lifetime, and the 10 steps after them
    // reach 2.1 s. The margin of 0.1 s on both sides keeps the check independent of the exact step
    // in which the effect is returned.
    for (int i = 0; i < 95; ++i) Step(20);
    EXPECT_TRUE(hearts->activeSelf());
    for (int i = 0; i < 10; ++i) Step(20);
    EXPECT_FALSE(hearts->activeSelf()); // parked in the pool after 2 s
    for (int i = 0; i < 100; ++i) Step(20);
    EXPECT_TRUE(forever->activeSelf());

    // None is a value of the enum with no template behind it. Its name still goes into the path,
    // so the request ends in a failed lookup, a logged message and null.
    EXPECT_EQ(rendering->RequestSpawnParticle({0, 0, 0}, P::None, 1), nullptr);
    EXPECT_TRUE(Logged("Unable to find particle Prefabs/Gameplay/Effects/None"));
}

TEST_F(Effects, AMissingTemplateIsLoggedAndGivesNothing) {
    Engine::Paths::SetDataRoot(TestSupport::SourceDir() / "tests/gameplay");
    // Templates loaded before the root moved could still be served from the cache, and the missing
    // files would go unnoticed.
    Engine::Template::ClearCache();
    RenderingService empty;
    empty.SetDependencies(Engine::Ref<ObjectPoolService>(pools), {});
    empty.PreWarm();
    EXPECT_EQ(empty.PreWarmedCount(), 0u);
    // Drops whatever PreWarm logged about the missing templates, so that the single error counted
    // below comes from the request.
    errors.clear();
    EXPECT_EQ(empty.RequestSpawnParticle({0, 0, 0}, P::FX_Hearts, 1), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Unable to find particle Prefabs/Gameplay/Effects/FX_Hearts");
}

TEST_F(Effects, ADelayedPlacerCountsUnscaledTimeAndCompletesOnce) {
    // With a time scale of 0 the scaled clock stands still, so the second pass can only complete
    // if the delay is counted in unscaled time.
    for (float scale : {1.0f, 0.0f}) {
        Engine::Time::SetTimeScale(scale);
        int completions = 0;
        InstantiatedObject::InstantiateObjectParams params;
        params.ParticleType = P::FX_Twinkle_Burst;
        params.StartDelay = 0.5f;
        // The callback refers to a counter that lives for one pass of the loop, so the placer has
        // to be destroyed before the pass ends.
        params.OnComplete = [&] { ++completions; };
        InstantiatedObject* placer = InstantiatedObject::Instantiate(params);
        // The Ref turns false once the object is destroyed, which lets the test ask about the
        // holder afterwards. The raw placer pointer must not be used from then on.
        Engine::Ref<Engine::GameObject> holder(placer->gameObject());
        // The delay of 0.5 s is 25 steps of 20 ms: after 24 steps, at 0.48 s, the placer must
        // still wait, and the 25th step completes it.
        for (int i = 0; i < 24; ++i) Step(20);
        EXPECT_FALSE(placer->PlayComplete()) << scale;
        Step(20);
        EXPECT_TRUE(placer->PlayComplete()) << scale;
        EXPECT_EQ(completions, 1);
        ASSERT_TRUE(placer->Instantiated() != nullptr);
        EXPECT_EQ(holder->name(), "FX_Twinkle_Burst(Clone)_parent");
        // Destroying it hands the effect back without completing a second time.
        Engine::Object::Destroy(holder.Get());
        // Destroy is deferred, so the holder is gone only after another step has run.
        Step(20);
        EXPECT_FALSE(holder);
        EXPECT_EQ(completions, 1) << scale;
    }
}

TEST_F(Effects, APlacerLetsGoOfAnEffectItsPoolHandedToSomeoneElse) {
    InstantiatedObject::InstantiateObjectParams params;
    params.ParticleType = P::FX_Hearts;
    InstantiatedObject* placer = InstantiatedObject::Instantiate(params);
    Engine::Ref<Engine::GameObject> holder(placer->gameObject());
    Engine::GameObject* effect = placer->Instantiated();
    ASSERT_NE(effect, nullptr);

    // The pool takes the effect back and hands the same instance to a new user.
    pools->Destroy(effect);
    EXPECT_EQ(placer->Instantiated(), nullptr);
    Engine::GameObject* reused = rendering->RequestSpawnParticle({3, 0, 0}, P::FX_Hearts, -1);
    ASSERT_EQ(reused, effect);
    ASSERT_TRUE(reused->activeSelf());
    // The pointer matches again and the object is active, so neither fact tells the placer that
    // its own use is over. It has to tell one use of an instance from the next.
    EXPECT_EQ(placer->Instantiated(), nullptr) << "another use of the instance";

    // Destroying a holder normally hands its effect back to the pool; done here, that would switch
    // off an effect that now belongs to the second request.
    Engine::Object::Destroy(holder.Get());
    Step(20);
    EXPECT_FALSE(holder);
    EXPECT_TRUE(reused->activeSelf()) << "the new user keeps its effect";
}

// The flight is 5 units long and lasts 1 s, which makes 50 fixed steps of 0.1 units. The effect is
// a child of the target, so its local x runs from -5 at the source to 0 at the target.
TEST_F(Effects, TheLaunchModeCoversTheDistanceInFixedSteps) {
    auto* source = Engine::GameObject::Create("Nest");
    auto* goal = Engine::GameObject::Create("Counter");
    goal->transform()->SetPosition({5, 0, 0});
    int completions = 0;
    InstantiatedObject::InstantiateObjectParams params;
    params.ParticleType = P::FX_CollectFlyToTarget;
    params.InstantiateLocation = InstantiatedObject::eInstantiateLocation::LaunchAtTarget;
    params.ParentObjectName = "Nest";
    params.LaunchTowardsObjectName = "Counter";
    params.Lifetime = 1.0f;
    params.OnComplete = [&] { ++completions; };
    InstantiatedObject* placer = InstantiatedObject::Instantiate(params);
    ASSERT_TRUE(placer->Instantiated() != nullptr);
    Engine::Transform* flying = placer->Instantiated()->transform();
    EXPECT_EQ(flying->parent(), goal->transform());
    EXPECT_NEAR(flying->localPosition().x, -4.9f, 1e-4); // the first step at once
    Step(20);
    EXPECT_NEAR(flying->localPosition().x, -4.8f, 1e-4);
    // One move came with the launch and one with the first step; these 48 bring the total to 50,
    // and 50 x 0.1 covers the distance. Arriving does not complete the placer yet: that happens in
    // the step after.
    for (int i = 0; i < 48; ++i) Step(20);
    EXPECT_NEAR(flying->localPosition().x, 0, 1e-3);
    EXPECT_EQ(completions, 0);
    Step(20);
    EXPECT_EQ(completions, 1); // the lifetime of 1 s, 50 fixed steps, has run out
    (void)source;
}

// The cases fit a reference size of 1080 x 1920. Each axis is scaled on its own by the smaller
// over the larger of canvas and reference, so a factor never exceeds 1: a height of 2400 gives
// 1920 / 2400 = 0.8, a width of 540 gives 540 / 1080 = 0.5, and a width of 2160 also gives 0.5.
TEST_F(Effects, ConvertAspectRatioScalesByTheSmallerOverTheLargerSize) {
    EXPECT_EQ(rendering->ConvertAspectRatio({10, 10}), Engine::Vector2(10, 10)); // no canvas: unchanged
    struct Case {
        Engine::Vector2 canvas;
        Engine::Vector2 scale;
    };
    for (const Case& c : {Case{{1080, 2400}, {1, 0.8f}}, Case{{1080, 1920}, {1, 1}}, Case{{540, 960}, {0.5f, 0.5f}},
                          Case{{2160, 1920}, {0.5f, 1}}}) {
        auto* object = Engine::GameObject::Create("UICanvas");
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta(c.canvas);
        auto* canvas = object->AddComponent<Brasswick::UI::UICanvas>();
        // Setting the dependencies again replaces the canvas, so one service can run through the
        // whole table.
        rendering->SetDependencies(Engine::Ref<ObjectPoolService>(pools), Engine::Ref<Brasswick::UI::UICanvas>(canvas));
        const Engine::Vector2 converted = rendering->ConvertAspectRatio({100, 50});
        EXPECT_NEAR(converted.x, 100 * c.scale.x, 1e-3) << c.canvas.x << "x" << c.canvas.y;
        EXPECT_NEAR(converted.y, 50 * c.scale.y, 1e-3) << c.canvas.x << "x" << c.canvas.y;
        // No step runs between the cases, so a deferred Destroy would leave the old canvas around
        // while the next one is made.
        Engine::Object::DestroyImmediate(object);
    }
}

// Here the container supplies the canvas: 10 x 1920 / 2400 = 8. A service left without a canvas
// would return 10 unchanged, so the result proves the injection.
TEST_F(Effects, TheRootCanvasIsInjected) {
    auto* installer = Engine::GameObject::Create("Installer");
    auto* container = installer->AddComponent<DiContainer>();
    container->BindFromNewObject<ObjectPoolService>();
    std::unique_ptr<Engine::GameObject> canvasTemplate = Engine::GameObject::CreateDetached("UICanvas");
    // The size has to be on the template before it is bound, because the canvas that the service
    // receives is made from it.
    canvasTemplate->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 2400});
    ASSERT_NE(container->BindFromTemplate(canvasTemplate->AddComponent<Brasswick::UI::UICanvas>()), nullptr);
    auto service = container->Bind<RenderingService>();
    container->ResolveDependencies(true);
    EXPECT_NEAR(service->ConvertAspectRatio({10, 10}).y, 8, 1e-4);
}

namespace {

// The tests rely on these numbers. Wave turns the body evenly from 0 to 90 degrees in 1 s, so at
// 0.5 s it stands at 45. The hand sits at (1, 2) from the root. Idle exists only under its
// front-facing name, so that state has an animation to play only when requested with the
// FaceCamera pose.
constexpr const char* ActorSkeleton = R"({
  "_name": "actor",
  "_bones": [{"_name": "root"}, {"_name": "body", "_parent": "root"},
             {"_name": "hand", "_parent": "root", "_x": 1, "_y": 2}],
  "_animations": [
    {"_name": "Front_Idle", "_duration": 1},
    {"_name": "Angry", "_duration": 1},
    {"_name": "Sad", "_duration": 0.5},
    {"_name": "Joy", "_duration": 1},
    {"_name": "Jump", "_duration": 0.4},
    {"_name": "Wave", "_duration": 1,
     "_timelines": [{"_bone": "body", "_keys": [{"_time": 0, "_rotation": 0}, {"_time": 1, "_rotation": 90}]}]}]
})";

// Adds an actor with a skeleton and a table of animations by state to the pooled effects. Tests
// that add or change records afterwards call Initialize again before requesting the state.
class Animation : public Effects {
protected:
    void SetUp() override {
        Effects::SetUp();
        auto* object = Engine::GameObject::Create("Actor");
        skeleton = object->AddComponent<Engine::SkeletonAnimation>();
        skeleton->SetSkeletonData(Engine::SkeletonData::FromJson(Engine::Json::Value::parse(ActorSkeleton), "actor"));
        animator = object->AddComponent<SkeletonAnimatorBase>();
        animator->SetRenderingService(rendering);
        Add(S::Idle, "Idle", 0, false, true);
        Add(S::Angry, "Angry", 2, false, true);
        Add(S::Sad, "Sad", 1, false, false);
        Add(S::Joy, "Joy", 3, false, false);
        Add(S::Exit, "Wave", 0, false, false);
        animator->Initialize();
        Step(20);
        // Subscribed last, so the list starts empty in each test. A name followed by "+" stands
        // for a message with the entrance flag set, "-" for one without it.
        Brasswick::Core::Messenger::AddListener<Gameplay::INISActor*, S, bool>(
            "ActorStateChanged", Engine::Delegate<void(Gameplay::INISActor*, S, bool)>(
                                     [this](Gameplay::INISActor*, S state, bool entrance) {
                                         messages.push_back(Cindervale::ActionEnum::Name(state) +
                                                            (entrance ? "+" : "-"));
                                     }));
    }
    // Stores a record for the state, replacing an earlier one, and returns the same shared object.
    // A test can therefore go on to set an intro or an effect on it after the call.
    std::shared_ptr<SkeletonAnimatorBase::AnimationParameters> Add(S state, const char* name, int priority,
                                                                   bool allow, bool loop) {
        auto record = std::make_shared<SkeletonAnimatorBase::AnimationParameters>();
        record->AnimationName = name;
        record->InterruptPriority = priority;
        record->AllowInterrupt = allow;
        record->Loop = loop;
        animator->ActorStateAnimParamsMap[state] = record;
        return record;
    }
    S Active() const { return animator->GetActiveActorState(); }

    Engine::SkeletonAnimation* skeleton = nullptr;
    SkeletonAnimatorBase* animator = nullptr;
    std::vector<std::string> messages;
};

} // namespace

TEST_F(Animation, RequestsCompeteByInterruptPriority) {
    animator->SetState(S::Angry, Cindervale::ActionEnum::ePose::None);
    ASSERT_EQ(Active(), S::Angry);
    struct Request {
        S state;
        S expected;
    };
    // Priority 2 without interrupts: 1 and 2 are dropped, 3 plays.
    auto twin = Add(S::Stern, "Angry", 2, false, true);
    // Initializing again takes in the new record without stopping Angry, which the requests below
    // still have to compete with.
    animator->Initialize();
    // The rows share one animator and depend on their order: each request meets the state left by
    // the row before. Joy comes last because it replaces Angry.
    for (const Request& r : {Request{S::Sad, S::Angry}, Request{S::Stern, S::Angry}, Request{S::Joy, S::Joy}})
    {
        animator->SetState(r.state, Cindervale::ActionEnum::ePose::None);
        EXPECT_EQ(Active(), r.expected);
    }
    // A forced request of any priority plays, once.
    animator->ForceInterrupt();
    animator->SetState(S::Sad, Cindervale::ActionEnum::ePose::None);
    EXPECT_EQ(Active(), S::Sad);
    // Sad has priority 1 and Idle 0, so this request is refused. Had the forced interrupt still
    // been in effect, Idle would have played.
    animator->SetState(S::Idle, Cindervale::ActionEnum::ePose::None);
    EXPECT_EQ(Active(), S::Sad);
    // A finished non-looping main animation clears the record: anything plays after it.
    for (int i = 0; i < 30; ++i) Step(20);
    EXPECT_EQ(Active(), S::None);
    animator->SetState(S::Idle, Cindervale::ActionEnum::ePose::FaceCamera);
    EXPECT_EQ(Active(), S::Idle);
    EXPECT_EQ(skeleton->state().GetCurrent(0)->AnimationName(), "Front_Idle");
    // Priority 0 yields to anything.
    animator->SetState(S::Sad, Cindervale::ActionEnum::ePose::None);
    EXPECT_EQ(Active(), S::Sad);
    (void)twin;
}

// The intro fills the first 0.4 s, or 20 steps, so 25 steps end shortly after Joy has started.
// Another 50 steps reach 1.5 s; Joy lasts 1 s and wraps around once, at about 1.4 s, which gives
// exactly one loop message.
TEST_F(Animation, TheMainAnimationAnnouncesItsStartAndEachLoopButTheIntroDoesNot) {
    auto record = Add(S::Happy, "Joy", 0, false, false);
    record->IntroAnimationName = "Jump";
    animator->Initialize();
    animator->SetState(S::Happy, Cindervale::ActionEnum::ePose::None);
    EXPECT_TRUE(messages.empty());
    for (int i = 0; i < 25; ++i) Step(20); // the 0.4 s intro, then the main animation starts
    EXPECT_EQ(messages, (std::vector<std::string>{"Happy+"}));
    for (int i = 0; i < 50; ++i) Step(20); // a loop of the main animation (queued looping)
    EXPECT_EQ(messages, (std::vector<std::string>{"Happy+", "Happy-"}));
}

// A track is the active animation's when its name is the pose's precursor and the animation's
// name, whole.
TEST(AnimationParameters, ATrackNameMatchesThePosesPrecursorAndTheNameWhole) {
    using Pose = Cindervale::ActionEnum::ePose;
    struct Case {
        Pose pose;
        const char* track;
        bool matches;
    };
    // "Joy2" and "Jo" catch a comparison that stops at the shorter of the two names. The other
    // rows pair a name with the wrong precursor, or with none, and an empty track name matches
    // nothing.
    for (const Case& c : {Case{Pose::None, "Joy", true}, Case{Pose::None, "Joy2", false}, Case{Pose::None, "Jo", false},
                          Case{Pose::FaceCamera, "Front_Joy", true}, Case{Pose::FaceCamera, "Joy", false},
                          Case{Pose::FaceCamera, "3Quarter_Joy", false}, Case{Pose::ThreeQuarters, "3Quarter_Joy", true},
                          Case{Pose::ThreeQuarters, "3Quarter_Jo", false}, Case{Pose::ThreeQuarters, "", false}}) {
        SkeletonAnimatorBase::AnimationParameters record;
        record.AnimationName = "Joy";
        record.Pose = c.pose;
        EXPECT_EQ(record.IsAnimNameWithPrecursor(c.track), c.matches) << c.track;
    }
}

TEST_F(Animation, AFrozenChangeShowsItsMomentStillAndTheNextPlaysOn) {
    // The freeze is requested before the state, since it applies to the next change of animation
    // and is used up by it.
    animator->FreezeAnimationAtTime(0.5f);
    animator->SetState(S::Exit, Cindervale::ActionEnum::ePose::None);
    Step(20);
    EXPECT_NEAR(skeleton->BoneWorldRotation("body"), 45, 1e-3);
    // If the track were still running, these 0.4 s would turn the body by another 36 degrees.
    for (int i = 0; i < 20; ++i) Step(20);
    EXPECT_NEAR(skeleton->BoneWorldRotation("body"), 45, 1e-3);
    // Without a mix time the frozen pose appears at once and unblended.
    EXPECT_FLOAT_EQ(animator->ActiveAnimationParams()->ActiveTrack->MixDuration(), 0);
    animator->ForceInterrupt();
    // The new track has to be back at normal speed and with its usual mix time, or the freeze
    // would leak into later animations.
    animator->SetState(S::Idle, Cindervale::ActionEnum::ePose::FaceCamera);
    ASSERT_NE(animator->ActiveAnimationParams()->ActiveTrack, nullptr);
    EXPECT_FLOAT_EQ(animator->ActiveAnimationParams()->ActiveTrack->TimeScale(), 1);
    EXPECT_FLOAT_EQ(animator->ActiveAnimationParams()->ActiveTrack->MixDuration(), 0.2f);
}

// The actor stands at x = 3 with an effect offset of 1. Facing left turns the offset around, so
// the effect appears at 3 - 1 = 2 instead of 4.
TEST_F(Animation, FacingLeftMirrorsTheEffectOffsetAndTheEffectSpawnsOnce) {
    auto record = Add(S::Curious, "Wave", 0, false, true);
    record->AnimationVFX = P::FX_Hearts;
    record->VFXTriggerTime = 0.1f;
    record->VFXParentOffset = {1, 0, 0};
    animator->Initialize();
    animator->transform()->SetPosition({3, 0, 0});
    animator->SetFacing(Cindervale::ActionEnum::eFacing::Left);
    EXPECT_TRUE(animator->FacingBackwards());
    animator->SetState(S::Curious, Cindervale::ActionEnum::ePose::None);
    // The trigger time of 0.1 s is 5 steps, so it has passed after 10. The 20 steps of this test
    // add up to 0.4 s and stay within the first run of the 1 s animation.
    for (int i = 0; i < 10; ++i) Step(20);
    const auto spawned = animator->transform()->childCount();
    ASSERT_EQ(spawned, 1);
    EXPECT_NEAR(animator->transform()->GetChild(0)->position().x, 2, 1e-4);
    for (int i = 0; i < 10; ++i) Step(20);
    EXPECT_EQ(animator->transform()->childCount(), 1);
}

TEST_F(Animation, InitializeAlphaHidesTheSkeletonForTwoFrames) {
    animator->InitializeAlpha();
    EXPECT_FLOAT_EQ(skeleton->skeleton().color().a, 0);
    Step(20);
    EXPECT_FLOAT_EQ(skeleton->skeleton().color().a, 0);
    Step(20);
    EXPECT_FLOAT_EQ(skeleton->skeleton().color().a, 1);

    // Asked while its object is hidden, the skeleton shows two frames after the object does.
    animator->gameObject()->SetActive(false);
    animator->InitializeAlpha();
    // Three steps are more than the two frames of the countdown, so it would have ended here if it
    // ran while the object is hidden.
    for (int i = 0; i < 3; ++i) Step(20);
    EXPECT_FLOAT_EQ(skeleton->skeleton().color().a, 0);
    animator->gameObject()->SetActive(true);
    Step(20);
    EXPECT_FLOAT_EQ(skeleton->skeleton().color().a, 0);
    Step(20);
    EXPECT_FLOAT_EQ(skeleton->skeleton().color().a, 1);
}

// The expected positions are the actor's position plus the hand's offset of (1, 2): (3, 0) gives
// (4, 2), and after the move (-2, 1) gives (-1, 3). The second pair shows that the prop keeps
// following instead of being placed once.
TEST_F(Animation, ABoneFollowerHoldsAPropOnTheNamedBone) {
    animator->transform()->SetPosition({3, 0, 0});
    auto* prop = Engine::GameObject::Create("Torch");
    animator->SetupBoneFollower("hand", prop->transform());
    animator->SetupBoneFollower("hand", prop->transform()); // the same follower is pointed again
    EXPECT_EQ(prop->GetComponents<Engine::BoneFollower>().size(), 1u);
    Step(20);
    EXPECT_NEAR(Engine::Vector3::Distance(prop->transform()->position(), skeleton->BoneWorldPosition("hand")), 0, 1e-4);
    EXPECT_NEAR(prop->transform()->position().x, 4, 1e-4);
    EXPECT_NEAR(prop->transform()->position().y, 2, 1e-4);
    animator->transform()->SetPosition({-2, 1, 0});
    Step(20);
    EXPECT_NEAR(prop->transform()->position().x, -1, 1e-4);
    EXPECT_NEAR(prop->transform()->position().y, 3, 1e-4);
    animator->SetupBoneFollower("hand", nullptr); // nothing to hold
}

namespace {

// Triggers and bools lead out of Idle; a float is there to stay untouched.
constexpr const char* ActionController = R"({
  "_parameters": [{"_name": "Fly", "_type": "Trigger"}, {"_name": "Eat", "_type": "Trigger"},
                  {"_name": "Grounded", "_type": "Bool"}, {"_name": "Speed", "_type": "Float"}],
  "_states": [{"_name": "Idle", "_loop": true}, {"_name": "Flying", "_loop": true},
              {"_name": "Eating", "_loop": true}, {"_name": "Landed", "_loop": true}],
  "_defaultState": "Idle",
  "_transitions": [{"_from": "Idle", "_to": "Flying", "_conditions": [{"_parameter": "Fly", "_mode": "If"}]},
                   {"_from": "Idle", "_to": "Eating", "_conditions": [{"_parameter": "Eat", "_mode": "If"}]},
                   {"_from": "Idle", "_to": "Landed", "_conditions": [{"_parameter": "Grounded", "_mode": "If"}]}]
})";

} // namespace

// Each parameter that leads out of Idle is set beforehand, so one left standing could carry the
// animator into the wrong state. For None nothing may remain set, and the animator has to stay in
// Idle.
TEST_F(Effects, SettingAnActionResetsEveryTriggerAndBoolFirst) {
    struct Case {
        Cindervale::ActionEnum::eAction action;
        const char* reached;
    };
    for (const Case& c : {Case{Cindervale::ActionEnum::eAction::None, "Idle"},
                          Case{Cindervale::ActionEnum::eAction::Fly, "Flying"},
                          Case{Cindervale::ActionEnum::eAction::Eat, "Eating"}}) {
        SCOPED_TRACE(c.reached);
        auto* unit = Engine::GameObject::Create("Unit");
        auto* unitAnimator = unit->AddComponent<Gameplay::UnitAnimatorBase>();
        // Two animators, one on an inactive child: both are driven.
        std::vector<Engine::Animator*> animators;
        for (Engine::GameObject* holder : {Engine::GameObject::Create("Body", unit->transform()),
                                           Engine::GameObject::Create("Shadow", unit->transform())}) {
            auto* engineAnimator = holder->AddComponent<Engine::Animator>();
            Engine::AnimatorControllerData data;
            ASSERT_TRUE(Engine::Json::FromJson(data, Engine::Json::Value::parse(ActionController)));
            ASSERT_TRUE(engineAnimator->SetController(data));
            animators.push_back(engineAnimator);
        }
        // Hidden before Initialize, so the list of two animators proves that the search includes
        // inactive children.
        unit->transform()->GetChild(1)->gameObject()->SetActive(false);
        unitAnimator->Initialize();
        ASSERT_EQ(unitAnimator->AnimatorList.size(), 2u);
        // No step runs between these calls and SetState, so the animators have not yet acted on
        // the parameters when the reset comes.
        for (Engine::Animator* a : animators) {
            a->SetTrigger("Fly");
            a->SetTrigger("Eat");
            a->SetBool("Grounded", true);
            a->SetFloat("Speed", 3);
        }
        unitAnimator->SetState(c.action);
        // The child is shown again so that the step advances its animator too; its state then
        // tells whether the action reached it while hidden.
        unit->transform()->GetChild(1)->gameObject()->SetActive(true);
        Step(20);
        for (Engine::Animator* a : animators) {
            EXPECT_EQ(a->currentState(), c.reached);
            EXPECT_FALSE(a->GetBool("Grounded"));
            EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 3);
        }
        Engine::Object::DestroyImmediate(unit);
    }
}

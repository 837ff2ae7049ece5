// The dragon's skeletal animator, voice and renderer on the shipped rig: animations by action
// (none for an action without an entry, no change for the same action), the announcements of
// the main animation around the base's handlers, the voice's mute and pitches, the material
// archive and its override, the renderer's fades and particle speed, and the take-off trail.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/animation/ParticleSystem.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/audio/AudioBackend.h"
#include "engine/io/Preferences.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/SkeletonAnimatorBase.h"
#include "gameplay/UnitRendererBase.h"
#include "kernel/DiscStorageService.h"
#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "stage/DragonRainbowTrail.h"
#include "stage/DragonSkeletonAnimator.h"
#include "stage/DragonUnitAudio.h"
#include "tests/stage/DragonTestSupport.h"

using namespace Cindervale;
using DragonTest::DragonStage;
using eAction = ActionEnum::eAction;
using Brasswick::Core::Messenger;
using Brasswick::Core::Gameplay::INISActor;

namespace {

// One started clip as the recording backend logged it. The time can be compared with
// Engine::Time::unscaledTime(), which the voice test subtracts from it.
struct Play {
    std::string clip;
    float pitch;
    double time;
};

// Fixture for the tests that need a living dragon: Hatched() spawns it, Frames() drives it, and
// Active() and Plays() read back what it shows and what it voices.
class DragonAnimator : public DragonStage {
protected:
    // Brings the stage into running gameplay before the spawn and hands out a dragon without a
    // card. The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
    DragonInstance* Hatched(const Options& o = {}) {
        RunGameplay();
        DragonInstance* dragon = Spawn(nullptr, o);
        EXPECT_NE(dragon, nullptr);
        EXPECT_NE(dragon->SkeletonAnimator(), nullptr);
        // Sounds made while spawning are dropped here, so the counts in a test start from its own
        // first request.
        Engine::AudioSystem::Recording().ClearRecords();
        return dragon;
    }
    static std::vector<Play> Plays() {
        std::vector<Play> plays;
        // Keeps the order of recording and skips the other kinds of record. A test that must see
        // no contact with a source at all reads Records() itself.
        for (const auto& record : Engine::AudioSystem::Recording().Records())
            if (record.kind == Engine::RecordingAudioBackend::Kind::Play) plays.push_back({record.clip, record.pitch, record.time});
        return plays;
    }
    // The action whose animation is running. It can differ from the dragon's LastPlayedAction(),
    // which also changes for an action the rig has no entry for.
    static eAction Active(DragonInstance& dragon) { return dragon.SkeletonAnimator()->GetActiveAction(); }
    // Frames of the dragon's update and the engine's together.
    void Frames(DragonInstance& dragon, int frames) {
        // The dragon's update comes first, so an action it picks is already set when the engine
        // step of the same frame advances the animation. One step is 0.02 s, so 10 frames are 0.2
        // s.
        for (int i = 0; i < frames; ++i) {
            dragon.UpdateUnit({});
            Step();
        }
    }
};

TEST_F(DragonAnimator, AnActionWithoutEntryKeepsTheAnimationAndTheSameActionChangesNothing) {
    DragonInstance* dragon = Hatched();
    // The spawn alone starts no animation; the loop is first asked for by the dragon's update.
    EXPECT_EQ(Active(*dragon), eAction::None);
    Frames(*dragon, 2);
    EXPECT_EQ(Active(*dragon), eAction::Idle);
    auto* skeleton = dragon->SkeletonAnimator()->SkeletonAnimationInstance.Get();
    // The track entry itself is kept, not its name: a restarted Idle would have the same name but
    // another entry.
    const auto idleTrack = skeleton->state().GetCurrent(0);

    // Sleeping has no entry in the rig: Idle goes on and nothing is voiced.
    dragon->PlayAnimationFromAction(eAction::Sleeping);
    Frames(*dragon, 3);
    // Request and animation part ways here: the dragon remembers Sleeping while the animator stays
    // on Idle.
    EXPECT_EQ(dragon->LastPlayedAction(), eAction::Sleeping);
    EXPECT_EQ(Active(*dragon), eAction::Idle);
    EXPECT_EQ(skeleton->state().GetCurrent(0), idleTrack);
    EXPECT_TRUE(Plays().empty());

    // The same looping action frame after frame starts it once.
    dragon->PlayAnimationFromAction(eAction::Full);
    Frames(*dragon, 1);
    const auto fullTrack = skeleton->state().GetCurrent(0);
    EXPECT_EQ(Active(*dragon), eAction::Full);
    EXPECT_EQ(fullTrack->AnimationName(), "Full");
    // Full is a looping action, so it is asked for again in these five frames. An unchanged track
    // entry shows that the repeats did not restart it.
    Frames(*dragon, 5);
    EXPECT_EQ(skeleton->state().GetCurrent(0), fullTrack);
}

TEST_F(DragonAnimator, TheMainAnimationIsAnnouncedAroundTheBaseHandlers) {
    using Heard = std::tuple<std::string, int, bool>;
    // Both messages go into one list, because the test is about the order between them. The two
    // enums are cast to int so that they fit the same tuple.
    std::vector<Heard> heard;
    std::vector<CindervaleNISActorInstance*> actors;
    // The delegates are named variables because RemoveListener at the end must be given the same
    // ones that were added.
    auto onActor = Engine::Delegate<void(INISActor*, ActionEnum::eActorState, bool)>(
        [&](INISActor*, ActionEnum::eActorState state, bool entered) {
            heard.emplace_back("actor", static_cast<int>(state), entered);
        });
    auto onDragon = Engine::Delegate<void(CindervaleNISActorInstance*, eAction, bool)>(
        [&](CindervaleNISActorInstance* actor, eAction action, bool started) {
            heard.emplace_back("dragon", static_cast<int>(action), started);
            // Filled by the dragon's message alone, so back() is the sender of the latest one.
            actors.push_back(actor);
        });
    Messenger::AddListener<INISActor*, ActionEnum::eActorState, bool>("ActorStateChanged", onActor);
    Messenger::AddListener<CindervaleNISActorInstance*, eAction, bool>("DragonAnimationStateChanged", onDragon);
    const int idleState = static_cast<int>(ActionEnum::eActorState::Idle);
    const int talkState = static_cast<int>(ActionEnum::eActorState::Talking);

    // A bite: its start after the base's, its completion before the base's, then Idle again.
    DragonInstance* dragon = Hatched();
    // Two frames take the dragon from None to Idle. What that start announces is cleared, so the
    // bite begins with an empty list.
    Frames(*dragon, 2);
    heard.clear();
    dragon->PerformBite();
    Frames(*dragon, 2);
    // Eat reports the actor state Idle to the base, so the first entry is Idle entered and just
    // the second one names the bite.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (Heard{"actor", idleState, true}));
    EXPECT_EQ(heard[1], (Heard{"dragon", static_cast<int>(eAction::Eat), true}));
    EXPECT_EQ(actors.back(), dragon->DragonActor.Get());
    heard.clear();
    // 42 frames are 0.84 s, and with the two before 0.88 s. The end of the bite and the start of
    // the Idle that follows therefore both fall into this stretch.
    Frames(*dragon, 42); // past its 0.8 s
    // The middle pair leaves and enters the same actor state, since Eat and Idle both count as
    // Idle there. A listener to the actor message alone cannot tell the two actions apart.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0], (Heard{"dragon", static_cast<int>(eAction::Eat), false}));
    EXPECT_EQ(heard[1], (Heard{"actor", idleState, false}));
    EXPECT_EQ(heard[2], (Heard{"actor", idleState, true}));
    EXPECT_EQ(heard[3], (Heard{"dragon", static_cast<int>(eAction::Idle), true}));
    // The messenger is static and not tied to one dragon, so the first one must be gone before the
    // talker's messages are counted.
    Engine::Object::DestroyImmediate(dragon->gameObject());

    // An intro before the talk is not the main animation: only the talk is announced.
    DragonInstance* talker = Hatched({.registerInstance = false});
    Frames(*talker, 2);
    // The entry is changed on the spawned animator before Talking is asked for. The Land animation
    // is borrowed as an intro because its length is known.
    talker->SkeletonAnimator()->ActionAnimParamsMap[eAction::Talking]->IntroAnimationName = "Land";
    heard.clear();
    talker->PlayAnimationFromAction(eAction::Talking);
    // 10 frames are 0.2 s, still inside the intro. The 20 after them bring the total to 0.6 s,
    // past its 0.5 s, and the talk has started.
    Frames(*talker, 10);
    EXPECT_TRUE(heard.empty()) << "the 0.5 s intro plays first";
    Frames(*talker, 20);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], (Heard{"actor", talkState, true}));
    EXPECT_EQ(heard[1], (Heard{"dragon", static_cast<int>(eAction::Talking), true}));

    // The lambdas hold references to this test's local lists. Left registered, they would be
    // called after those lists are gone.
    Messenger::RemoveListener<INISActor*, ActionEnum::eActorState, bool>("ActorStateChanged", onActor);
    Messenger::RemoveListener<CindervaleNISActorInstance*, eAction, bool>("DragonAnimationStateChanged", onDragon);
}

TEST_F(DragonAnimator, TheVoiceFollowsTheActionTableAndTheDragonsPitch) {
    // vocalPitch goes into the spawn; pitch and delay are what the recorded play must show.
    struct Case {
        const char* name;
        float vocalPitch;
        eAction action;
        float pitch;
        double delay;
    };
    // The tuning's range is 0.5 to 1.5, so 3.0 comes out as 1.5 and 0.1 as 0.5. Land has no entry
    // in the voice's table: it is still played, but the dragon's 3.0 is ignored and the pitch is
    // 1.
    const std::vector<Case> cases = {
        {"talk at its pitch", 1.2f, eAction::Talking, 1.2f, 0},
        {"held to the tuning's highest", 3.0f, eAction::Talking, 1.5f, 0},
        {"held to the tuning's lowest", 0.1f, eAction::Talking, 0.5f, 0},
        {"delayed bite", 1.2f, eAction::Eat, 1.2f, 0.1},
        {"no entry: pitch 1", 3.0f, eAction::Land, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The vocal pitch is a spawn option, so each case needs its own dragon. They stay
        // unregistered, as they all share one id.
        DragonInstance* dragon = Hatched({.vocalPitch = c.vocalPitch, .registerInstance = false});
        // Read after the spawn and right before the request, so the difference below is the
        // voice's own delay.
        const double start = Engine::Time::unscaledTime();
        dragon->PlayAnimationFromAction(c.action);
        // Ten frames are 0.2 s, enough for the bite's 0.1 s delay to run out.
        Frames(*dragon, 10);
        const std::vector<Play> plays = Plays();
        // Exactly one: Talking spans several of these frames and must be voiced at its start, not
        // in each of them.
        ASSERT_EQ(plays.size(), 1u);
        // The clip is looked up under the action's name, so renaming an action also changes which
        // clip it plays.
        EXPECT_EQ(plays[0].clip, ActionEnum::Name(c.action));
        EXPECT_FLOAT_EQ(plays[0].pitch, c.pitch);
        // A play can be recorded up to one 0.02 s frame off its exact time; the tolerance is that
        // frame and a little for rounding.
        EXPECT_NEAR(plays[0].time - start, c.delay, 0.021);
        Engine::Object::DestroyImmediate(dragon->gameObject());
    }
}

TEST_F(DragonAnimator, MutedSoundEffectsTouchNoSource) {
    // Process id and counter together keep the file name unique, both between test processes
    // running side by side and between repeats within one process.
    static std::atomic<int> counter{0};
    const auto path = std::filesystem::temp_directory_path() /
                      ("cindervale-dragon-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".json");
    {
        Engine::Preferences store(path);
        auto storage = std::make_shared<Brasswick::Core::DiscStorageService>(store);
        // The mute is read from the stored preferences; 1 means that sound effects are off.
        storage->SetInt(Brasswick::Core::ePlayerPref::MuteSFX, 1);
        DragonInstance* dragon = Hatched();
        auto* voice = dragon->GetComponent<DragonUnitAudio>();
        ASSERT_NE(voice, nullptr);
        voice->SetDiscStorageService(storage);
        auto* source = voice->audioSources()[0].Get();
        // A marker: playing a clip resets the loop flag, as the next test shows. If it is still
        // set at the end, the voice did not get as far as preparing the source.
        source->SetLoop(true);
        dragon->PlayAnimationFromAction(eAction::Talking);
        Frames(*dragon, 5);
        // The mute concerns the voice alone; the animation still changes to Talking.
        EXPECT_EQ(Active(*dragon), eAction::Talking);
        // The second way to a sound: a clip asked for directly, not through an action. It has to
        // respect the mute as well.
        voice->PlayVocalClip(DragonUnitAudio::eSFX::CollectAttraction, 0, 0.05f, DragonUnitAudio::eAudioSourceIndex::Dummy);
        // All kinds of record are checked, not just plays, so a stop or a change sent to a source
        // would fail here too.
        EXPECT_TRUE(Engine::AudioSystem::Recording().Records().empty());
        EXPECT_TRUE(source->loop());
    }
    // Removed after the inner block has ended the preferences store that was opened on this path.
    std::filesystem::remove(path);
}

TEST_F(DragonAnimator, VocalClipsPlayOnTopOfTheSourcesPitch) {
    DragonInstance* dragon = Hatched();
    auto* voice = dragon->GetComponent<DragonUnitAudio>();
    auto* source = voice->audioSources()[0].Get();
    struct Case {
        float sourcePitch;
        float addition;
        float pitch;
    };
    // The addition is put on top of the source's current pitch: 1.2 + 0.05 gives 1.25. 1.4 + 0.5
    // would be 1.9 and is held to 1.5, while 0.6 with nothing added comes out as 1, not 0.6.
    for (const Case& c : {Case{1.2f, 0.05f, 1.25f}, Case{1.4f, 0.5f, 1.5f}, Case{0.6f, 0, 1.0f}}) {
        // Cleared in each round, so the count of one below belongs to this case.
        Engine::AudioSystem::Recording().ClearRecords();
        source->SetPitch(c.sourcePitch);
        // Set so that the false expected after the call proves that the play itself turned looping
        // off.
        source->SetLoop(true);
        voice->PlayVocalClip(DragonUnitAudio::eSFX::CollectAttraction, 0.25f, c.addition,
                             DragonUnitAudio::eAudioSourceIndex::Dummy);
        EXPECT_FALSE(source->loop());
        // Read without a step in between: the play is recorded within the call.
        const std::vector<Play> plays = Plays();
        ASSERT_EQ(plays.size(), 1u) << c.sourcePitch;
        EXPECT_EQ(plays[0].clip, "CollectAttraction");
        EXPECT_NEAR(plays[0].pitch, c.pitch, 1e-5) << c.sourcePitch;
    }
}

TEST_F(DragonAnimator, TheDragonsMaterialArchiveReplacesTheRigsAtlas) {
    DragonInstance* first = Hatched();
    EXPECT_EQ(first->SkeletonAnimator()->AssetBundleName(), "hd/dragon_anims/dragon_anim_001");
    const Engine::Skeleton& skeleton = first->SkeletonAnimator()->SkeletonAnimationInstance->skeleton();
    // The rig's data names its sprites by the rig's atlas. The override swaps the part before the
    // colon and keeps the region name, so an archive has to use the rig's region names.
    EXPECT_EQ(skeleton.ResolveSprite("DragonRig:Body"), "dragon_anim_001:Body");
    EXPECT_TRUE(Engine::SpriteRegistry::FindAtlas("dragon_anim_001"));
    // Every part the dragon draws is a region of its own atlas, none a placeholder.
    std::vector<Engine::SkeletonQuad> quads;
    first->SkeletonAnimator()->SkeletonAnimationInstance->WorldQuads(quads);
    // One quad for each slot: a slot that drew nothing would otherwise slip through the loop
    // below.
    EXPECT_EQ(quads.size(), skeleton.data()->_slots.size());
    for (const Engine::SkeletonQuad& q : quads) {
        const auto sprite = Engine::SpriteRegistry::Find(q.sprite);
        // ASSERT, because the next line reads through the optional.
        ASSERT_TRUE(sprite.has_value()) << q.slot << " draws " << q.sprite;
        EXPECT_EQ(sprite->atlas, "dragon_anim_001") << q.slot;
    }

    // Index 7 names its archive even where there is none (logged by the archive service).
    DragonInstance* seventh = Hatched({.dragonIndex = 7, .registerInstance = false});
    // The index is padded to three digits, 7 to 007. The bundle name is set even if loading fails,
    // and sprites then keep resolving to the rig's own atlas.
    EXPECT_EQ(seventh->SkeletonAnimator()->AssetBundleName(), "hd/dragon_anims/dragon_anim_007");
    EXPECT_EQ(seventh->SkeletonAnimator()->SkeletonAnimationInstance->skeleton().ResolveSprite("DragonRig:Body"),
              "DragonRig:Body");
}

TEST_F(DragonAnimator, IdleBlinksForAFewFramesAndAnotherActionOpensTheEyes) {
    DragonInstance* dragon = Hatched();
    Frames(*dragon, 2);
    ASSERT_EQ(Active(*dragon), eAction::Idle);
    auto* skeleton = dragon->SkeletonAnimator()->SkeletonAnimationInstance.Get();
    // The sprite now drawn in the slot "eye". If the slot draws nothing the text returned matches
    // neither eye sprite, so the check in the loop below fails and prints it.
    auto eye = [&] {
        std::vector<Engine::SkeletonQuad> quads;
        skeleton->WorldQuads(quads);
        for (const auto& q : quads)
            if (q.slot == "eye") return q.sprite;
        return std::string("no eye");
    };
    // Two loops of Idle: the eye closes once a loop, for a few frames in a row, in the dragon's own atlas.
    std::vector<std::string> seen;
    // Derived from the length of the running track, so the test follows a change of the animation.
    // A loop of 2 s would give 2 * 2 / 0.02 = 200 frames.
    const int frames = static_cast<int>(2 * skeleton->state().GetCurrent(0)->Duration() / 0.02f);
    for (int i = 0; i < frames; ++i) {
        // One frame at a time: a blink is a few frames long and could be missed in bigger steps.
        Frames(*dragon, 1);
        seen.push_back(eye());
    }
    int closed = 0, blinks = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_TRUE(seen[i] == "dragon_anim_001:EyeOpen" || seen[i] == "dragon_anim_001:EyeClosed") << seen[i];
        const bool shut = seen[i] == "dragon_anim_001:EyeClosed";
        closed += shut;
        // Counts the beginnings of blinks: a shut frame whose predecessor was open, or the very
        // first frame. Open, closed, closed, open adds 2 to closed and 1 to blinks.
        blinks += shut && (i == 0 || seen[i - 1] != seen[i]);
    }
    EXPECT_EQ(blinks, 2);
    // Three to ten frames a blink on average, which is 0.06 to 0.2 s. The bounds hold for both
    // blinks together.
    EXPECT_GE(closed, 2 * 3);
    EXPECT_LE(closed, 2 * 10);

    // Caught mid-blink by a bite, the dragon opens its eyes at once.
    for (int i = 0; i < frames && eye() != "dragon_anim_001:EyeClosed"; ++i) Frames(*dragon, 1);
    // The search above stops after two loops' worth of frames, so an eye that stays open fails
    // here instead of hanging the test.
    ASSERT_EQ(eye(), "dragon_anim_001:EyeClosed");
    dragon->PerformBite();
    // A single frame: the bite has to start and the eye has to open in the same one, without
    // waiting for Idle's next key.
    Frames(*dragon, 1);
    EXPECT_EQ(Active(*dragon), eAction::Eat);
    EXPECT_EQ(eye(), "dragon_anim_001:EyeOpen");
}

// ---- the renderer ----------------------------------------------------------------------

class UnitLook : public StageTest::SteppedStage {};

TEST_F(UnitLook, FadesReachTheirAlphaInTheirDurationAndAZeroOneCompletesAtOnce) {
    auto* unit = Engine::GameObject::Create("Unit");
    auto* sprite = Engine::GameObject::Create("Body", unit->transform())->AddComponent<Engine::SpriteRenderer>();
    auto* look = unit->AddComponent<Brasswick::Core::Objects::UnitRenderer>();
    // The three colour channels differ, so the check on green below would notice a fade that
    // touched more than the alpha.
    look->PrimaryColour = Engine::Color(1, 0.5f, 0.25f, 1);
    look->Initialize(false);
    // The test assigned no material: Initialize found the sprite renderer on the child object.
    EXPECT_EQ(look->PrimaryMaterial.Get(), sprite);

    int completed = 0;
    look->FadeIn([&](Brasswick::Core::Objects::UnitRendererBase&) { ++completed; });
    // No step has run yet. The call itself applies the first 0.02 of the one second fade, so the
    // unit does not stay at its old alpha for a frame.
    EXPECT_NEAR(sprite->color().a, 0.02f, 1e-4);
    EXPECT_FLOAT_EQ(sprite->color().g, 0.5f);
    // The call counts as one frame: 1 + 24 frames are 0.5 s and alpha 0.5, and 25 more reach alpha
    // 1.
    Step(24); // 0.5 s
    EXPECT_NEAR(sprite->color().a, 0.5f, 1e-4);
    EXPECT_EQ(completed, 0);
    Step(25);
    EXPECT_NEAR(sprite->color().a, 1.0f, 1e-4);
    // The completion may come a little after full alpha, so up to three frames are allowed; the
    // loop ends at the first call.
    for (int i = 0; i < 3 && completed == 0; ++i) Step();
    EXPECT_EQ(completed, 1);

    // With no duration the callback runs inside FadeOut, without a step, and the alpha is left at
    // 1.
    look->FadeOutDuration = 0;
    look->FadeOut([&](Brasswick::Core::Objects::UnitRendererBase&) { ++completed; });
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(sprite->color().a, 1.0f);

    // Nothing to fade: no completion either; an inactive unit does not fade.
    auto* empty = Engine::GameObject::Create("Empty")->AddComponent<Brasswick::Core::Objects::UnitRenderer>();
    empty->Initialize(false);
    empty->FadeIn([&](Brasswick::Core::Objects::UnitRendererBase&) { ++completed; });
    unit->SetActive(false);
    look->FadeIn([&](Brasswick::Core::Objects::UnitRendererBase&) { ++completed; });
    // 60 steps are 1.2 s, longer than the one second fade, so a late completion would show in the
    // count.
    Step(60);
    EXPECT_EQ(completed, 2);
    // Without anything to colour, the unit's colour reads as white.
    EXPECT_EQ(empty->UnitColor(), Engine::Color::white());
}

TEST_F(UnitLook, ParticleSpeedCompoundsAndAPreviewHidesTheRootEffect) {
    auto* unit = Engine::GameObject::Create("Unit");
    auto* effect = Engine::GameObject::Create("Root", unit->transform())->AddComponent<Engine::ParticleSystem>();
    effect->_startSpeed = 5;
    auto* look = unit->AddComponent<Brasswick::Core::Objects::UnitRenderer>();
    look->RootParticleSystem = Engine::Ref<Engine::ParticleSystem>(effect);
    look->Initialize(false);
    look->UpdateParticleSpeed(1);
    look->UpdateParticleSpeed(1);
    // Two calls with 1 take the speed from 5 to 10 to 20. Each builds on what the last one left,
    // not on the starting value, so calling it once too often changes the result.
    EXPECT_FLOAT_EQ(effect->_startSpeed, 20);
    EXPECT_FLOAT_EQ(look->ParticleEmitSpeed(), 20);
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    // The argument marks a preview. Initialize can run again on the same renderer, and it switches
    // off the effect's whole object, not just its emission.
    look->Initialize(true);
    EXPECT_FALSE(effect->gameObject()->activeSelf());

    // The colours come as a list; a single entry becomes the primary colour.
    look->AssignUnitColor({Engine::Color(0, 1, 0, 1)});
    EXPECT_EQ(look->PrimaryColour, Engine::Color(0, 1, 0, 1));
}

TEST_F(UnitLook, TheTakeOffTrailShowsATenthOfASecondLater) {
    // Set before the trail is enabled, because the skeleton's data is named by a path relative to
    // this root.
    Engine::Resources::SetRoot(TestSupport::SourceDir() / "data");
    auto* trail = Engine::GameObject::Create("Trail");
    // Built while inactive, so that both components and the data path are in place at the first
    // enable, from which the delay counts.
    trail->SetActive(false);
    auto* skeleton = trail->AddComponent<Engine::SkeletonAnimation>();
    skeleton->_skeletonData = "Skeletons/Dragons/DragonRig";
    auto* rainbow = trail->AddComponent<RainbowTrailSkeleton>();
    trail->SetActive(true);
    EXPECT_FALSE(rainbow->Showing());
    // Still short of the 0.1 s; two more steps make it 0.12 s.
    Step(4); // 0.08 s
    EXPECT_FALSE(rainbow->Showing());
    Step(2);
    EXPECT_TRUE(rainbow->Showing());
    // Each enable starts hidden again.
    trail->SetActive(false);
    trail->SetActive(true);
    EXPECT_FALSE(rainbow->Showing());
}

} // namespace

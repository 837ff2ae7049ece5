// The action vocabulary's names, the fusion burst table, the recipients' bus messages and the
// pooled reward icon.
#include "gameplay/ActionEnum.h"
#include "stage/CindervaleLaunchAtTargetUIRecipient.h"
#include "stage/ItemFusionEffect.h"
#include "stage/LaunchAtTargetUIInstance.h"
#include "stage/ParticleSCurve.h"

#include "kernel/MessageConstants.h"
#include "kernel/Messenger.h"
#include "kernel/ObjectPoolService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "tests/support/engine/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Cindervale;
using Brasswick::Core::Messenger;
using Recipient = Brasswick::UI::LaunchAtTargetUIRecipient;

namespace {

// Runs the engine on a stepped clock, so time moves only when a test calls Step and the outcome
// does not depend on the machine's speed.
class StageMotion : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Instance().UseSteppedClock();
        // Saved before it is replaced, so TearDown can put back the root that other tests in the
        // process rely on.
        _oldRoot = Engine::Paths::DataRoot();
        Engine::Paths::SetDataRoot(TestSupport::SourceDir() / "data");
    }
    void TearDown() override {
        Engine::Runtime::Instance().Shutdown();
        // Cached templates were loaded from this fixture's data root, so they are dropped before
        // the root changes back.
        Engine::Template::ClearCache();
        Engine::Paths::SetDataRoot(_oldRoot);
        // Listeners would otherwise carry over into the next test, holding references to this
        // one's local variables.
        Messenger::Cleanup();
    }
    static void Step(int64_t ms = 20) { Engine::Runtime::Instance().Step(ms); }

private:
    std::filesystem::path _oldRoot;
};

} // namespace

TEST_F(StageMotion, VocabularyValuesAndTheirNames) {
    using A = ActionEnum::eAction;
    // 528 is 512 + 16, so the combined value has exactly two bits set.
    EXPECT_EQ(static_cast<int>(A::Eat | A::Full), 528);
    EXPECT_NE((A::Eat | A::Full) & A::Full, A::None);
    struct PoseCase {
        ActionEnum::ePose pose;
        const char* prefix;
    };
    // The pose 7 is none of the named ones and gets the empty prefix, just as None does.
    for (const PoseCase& c : {PoseCase{ActionEnum::ePose::FaceCamera, "Front_"},
                              PoseCase{ActionEnum::ePose::ThreeQuarters, "3Quarter_"},
                              PoseCase{ActionEnum::ePose::None, ""}, PoseCase{static_cast<ActionEnum::ePose>(7), ""}})
        EXPECT_EQ(ActionEnum::PrecursorFromPose(c.pose), c.prefix);
    EXPECT_EQ(ActionEnum::ActionTypeToParameterType(A::None), ActionEnum::eParameterType::Trigger);
    // With None at -1, a value initialised to zero is not None.
    EXPECT_EQ(static_cast<int>(ActionEnum::eActorState::None), -1);
    EXPECT_EQ(static_cast<int>(ActionEnum::ePose::None), -1);
    EXPECT_EQ(ActionEnum::Name(A::HatchFromEgg), "HatchFromEgg");
    // A combination has no name of its own and comes back as its number in decimal.
    EXPECT_EQ(ActionEnum::Name(A::Eat | A::Full), "528");
    EXPECT_EQ(ActionEnum::Name(ActionEnum::eActorState::Sly), "Sly");
    EXPECT_EQ(ActionEnum::ParseActorState("Pissed"), ActionEnum::eActorState::Pissed);
    // An unknown name gives an empty optional, which a caller can tell apart from the state None.
    EXPECT_FALSE(ActionEnum::ParseActorState("Bored").has_value());
}

TEST_F(StageMotion, TheFusionBurstFollowsTheItemValue) {
    using Part = ItemFusionEffect::ePart;
    struct Case {
        int value;
        std::vector<Part> shown;
        int sparkles;
    };
    // Parts and sparkles are looked up separately: 11 shows no part yet still has 6 sparkles,
    // while 1 has neither. The parts are compared in order, so a reordered list fails too.
    for (const Case& c : {Case{1, {}, 0}, Case{5, {Part::FlareTiny}, 3},
                          Case{7, {Part::Flare, Part::FlareSmall, Part::StarburstSmall}, 6},
                          Case{10, {Part::FlareSmall, Part::FlareBig, Part::StarburstBig}, 6}, Case{11, {}, 6}}) {
        const auto look = ItemFusionEffect::LookFor(c.value);
        EXPECT_EQ(look.shown, c.shown) << c.value;
        EXPECT_EQ(look.sparkles, c.sparkles) << c.value;
    }
    auto* root = Engine::GameObject::Create("Fusion");
    auto* effect = root->AddComponent<ItemFusionEffect>();
    // Only some of the parts are wired up. Value 5 calls for the tiny flare, and the big one is
    // there to be found switched off.
    effect->_flareTiny = Engine::GameObject::Create("Tiny", root->transform());
    effect->_flareBig = Engine::GameObject::Create("Big", root->transform());
    effect->_sparkles = Engine::Ref<Engine::ParticleSystem>(
        Engine::GameObject::Create("Sparkles", root->transform())->AddComponent<Engine::ParticleSystem>());
    effect->Initialize(5);
    EXPECT_TRUE(effect->_flareTiny->activeSelf());
    EXPECT_FALSE(effect->_flareBig->activeSelf());
    // Lower and upper count are both 3, so the burst has no spread.
    EXPECT_EQ(effect->_sparkles->_burstCount, 3);
    EXPECT_EQ(effect->_sparkles->_burstCountMax, 3);
}

TEST_F(StageMotion, RecipientsAnnounceThemselvesOnCreationTypeChangeAndDestruction) {
    std::vector<std::string> heard;
    const auto awake = Engine::Delegate<void(Recipient*)>(
        [&](Recipient* r) { heard.push_back("awake " + std::to_string(static_cast<int>(r->TargetType))); });
    const auto gone = Engine::Delegate<void(Recipient*)>([&](Recipient*) { heard.push_back("gone"); });
    // Registered before the component is added, because the first awake message is sent during its
    // creation.
    Messenger::AddListener<Recipient*>("LaunchAtTargetRecipientAwake", awake);
    Messenger::AddListener<Recipient*>("LaunchAtTargetRecipientDestroyed", gone);
    auto* object = Engine::GameObject::Create("CoinCounter");
    auto* recipient = object->AddComponent<CindervaleLaunchAtTargetUIRecipient>();
    // Sends the awake message a second time, now with type 4; the first one carried -1, the type
    // before any was set.
    recipient->SetType(Recipient::eTargetType::GameCurrency);
    Engine::Object::Destroy(object);
    // Gives the destruction a frame to take effect before the messages are compared.
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"awake -1", "awake 4", "gone"}));
}

TEST_F(StageMotion, AnIconFlownWithoutASpriteShowsItsTemplatesIcon) {
    auto* pools = Engine::GameObject::Create("Pools")->AddComponent<Brasswick::Core::ObjectPoolService>();
    auto iconTemplate = Engine::Template::Load("Prefabs/UI/LaunchIcons/LaunchIcon_GameCurrency");
    ASSERT_TRUE(iconTemplate);
    // The template hands out a const root while the pool takes a mutable pointer. The template has
    // to stay alive as long as its prototype is in use.
    auto* prototype = const_cast<Engine::GameObject*>(iconTemplate->root());
    const std::string templateSprite = prototype->GetComponent<LaunchAtTargetUIInstance>()->ObjectIcon->sprite();
    // If the template had no icon, the flights that expect it would compare empty with empty and
    // prove nothing.
    ASSERT_FALSE(templateSprite.empty()) << "the shipped template has its icon";
    // The same pooled icon flies each time, with or without a sprite of its own.
    const std::pair<const char*, std::string> flights[] = {
        {"", templateSprite}, {"ui_icon_currency_hard", "ui_icon_currency_hard"}, {"", templateSprite}};
    // The third flight matters most: the second has left its own sprite on the pooled icon, and
    // the template's has to come back.
    for (const auto& [sprite, shown] : flights) {
        SCOPED_TRACE(std::string("flown with '") + sprite + "'");
        Engine::GameObject* taken = pools->Instantiate(prototype);
        auto* instance = taken->GetComponent<LaunchAtTargetUIInstance>();
        ASSERT_NE(instance, nullptr);
        instance->Initialize("1", sprite, nullptr, nullptr, true);
        EXPECT_EQ(instance->ObjectIcon->sprite(), shown);
        Step();
    }
}

TEST_F(StageMotion, APooledIconReturnsOncePerFlightAndWithoutACameraArrivesAtOnce) {
    auto* pools = Engine::GameObject::Create("Pools")->AddComponent<Brasswick::Core::ObjectPoolService>();
    auto iconTemplate = Engine::Template::Load("Prefabs/UI/LaunchIcons/LaunchIcon_GameCurrency");
    ASSERT_TRUE(iconTemplate);
    auto* prototype = const_cast<Engine::GameObject*>(iconTemplate->root());
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    auto* counter = Engine::GameObject::Create("Counter");
    counter->transform()->SetPosition({2, 3, 0});

    Engine::GameObject* icon = nullptr;
    int arrivals = 0;
    for (int flight = 0; flight < 10; ++flight) {
        Engine::GameObject* taken = pools->Instantiate(prototype);
        // The first flight has no earlier icon to compare with.
        if (icon != nullptr) {
            EXPECT_EQ(taken, icon) << flight; // the same pooled icon every time
        }
        icon = taken;
        // Set for each flight, so a reused icon does not start from where the last one ended.
        taken->transform()->SetPosition({-2, 0, 0});
        auto* instance = taken->GetComponent<LaunchAtTargetUIInstance>();
        ASSERT_NE(instance, nullptr);
        // Subscribed once, because the same icon comes back and keeps its handler. Subscribing on
        // each flight would count the second arrival twice, giving 3 where 2 is expected.
        if (flight == 0) instance->Launcher->OnTargetReached += [&](Engine::GameObject*) { ++arrivals; };
        instance->Initialize("+5", "Sprites/Coin", camera, counter->transform(), true);
        EXPECT_FLOAT_EQ(instance->CanvasGroup->alpha(), 1);
        // Waits at most 30 steps of 50 ms, 1.5 s in all, and stops as soon as the icon is switched
        // off.
        for (int i = 0; i < 30 && taken->activeSelf(); ++i) Step(50);
        EXPECT_FALSE(taken->activeSelf()) << flight;
        // Exactly one arrival per flight: 1 after flight 0, 10 after flight 9. A second return of
        // the same icon would push the count ahead.
        EXPECT_EQ(arrivals, flight + 1);
    }
    // No camera: it counts as arrived at once and goes back to the pool.
    Engine::GameObject* taken = pools->Instantiate(prototype);
    auto* instance = taken->GetComponent<LaunchAtTargetUIInstance>();
    instance->Initialize("+5", "Sprites/Coin", nullptr, counter->transform(), true);
    // No Step comes before this, so the arrival and the return both happen inside Initialize,
    // making the eleventh arrival after the ten flights above.
    EXPECT_FALSE(taken->activeSelf());
    EXPECT_EQ(arrivals, 11);
}

TEST_F(StageMotion, WeavingParticlesSwingSidewaysByTheirMagnitudeAndComeBackEachPeriod) {
    auto* object = Engine::GameObject::Create("Sparkles");
    auto* system = object->AddComponent<Engine::ParticleSystem>();
    // The budget equals the number emitted, so each slot holds a live particle and the positions
    // can be compared by index.
    system->_maxParticles = 4;
    system->Emit(4);
    ASSERT_EQ(system->particleCount(), 4);
    auto* weave = object->AddComponent<ParticleSCurve>();
    weave->_magnitude = 0.5f;
    weave->_frequency = 10;
    std::vector<float> start, low, high;
    for (const auto& p : system->particles()) start.push_back(p.position.x);
    // The extremes begin at the starting positions, so they cover the whole swing including the
    // start.
    low = high = start;
    // One period (2 pi / frequency) in 100 steps.
    const float dt = 6.2831855f / 10 / 100;
    for (int i = 0; i < 100; ++i) {
        // Weave is called directly and the runtime is not stepped, so nothing but the weave moves
        // the particles and they can end where they began.
        weave->Weave(dt);
        for (size_t k = 0; k < start.size(); ++k) {
            low[k] = std::min(low[k], system->particles()[k].position.x);
            high[k] = std::max(high[k], system->particles()[k].position.x);
        }
    }
    ASSERT_EQ(weave->Phases().size(), 4u);
    for (size_t k = 0; k < start.size(); ++k) {
        EXPECT_NEAR(system->particles()[k].position.x, start[k], 1e-4) << k;
        // The full swing is 2 * 0.5 = 1. A sine sampled 100 times per period can miss each peak by
        // about 0.00025, or 0.0005 for both, well inside the tolerance.
        EXPECT_NEAR(high[k] - low[k], 2 * weave->_magnitude, 2e-3) << k;
        EXPECT_GE(weave->Phases()[k], 0) << k;
    }
    // Slots start at their own phases, so they do not all swing alike.
    EXPECT_FALSE(std::all_of(weave->Phases().begin(), weave->Phases().end(),
                             [&](float phase) { return phase == weave->Phases().front(); }));

    // A larger particle budget gets new phases for every slot.
    const std::vector<float> before = weave->Phases();
    system->_maxParticles = 8;
    // A time step of zero advances nothing, so any change in the phases comes from the larger
    // budget alone.
    weave->Weave(0);
    ASSERT_EQ(weave->Phases().size(), 8u);
    int same = 0;
    for (size_t k = 0; k < before.size(); ++k) same += weave->Phases()[k] == before[k] ? 1 : 0;
    // None of the four old slots may keep its phase, so adding four new ones behind them would
    // fail.
    EXPECT_EQ(same, 0);
    for (float phase : weave->Phases()) {
        EXPECT_GE(phase, 0);
        // The small margin lets a phase that rounds to 2 pi itself still pass.
        EXPECT_LT(phase, 6.2831855f + 1e-6f);
    }
}

// A unit's parts in a running game: the module its control type makes, the animator found on
// an inactive child and awaited, the movement, the per-frame hand-over of the module's
// request to the animator under the gameplay-state gate, and the looping transform that stands
// still while gameplay is paused.
#include "tests/gameplay/GameplayTestSupport.h"

#include "gameplay/ActionModuleCPU.h"
#include "gameplay/ActionModuleNetwork.h"
#include "gameplay/ActionModuleUser.h"
#include "gameplay/LoopingTransformAnimation.h"
#include "gameplay/UnitAnimatorBase.h"
#include "gameplay/UnitMovementBase.h"

#include "engine/core/Awaiters.h"

#include <cmath>
#include <functional>
#include <typeinfo>

using namespace GameplayTest;
using Brasswick::Core::Gameplay::ActionModuleBase;
using Brasswick::Core::Gameplay::UnitAnimatorBase;
using Brasswick::Core::Gameplay::UnitMovementBase;
using A = Cindervale::ActionEnum::eAction;
using eGameplayState = GameplayService::eGameplayState;

namespace {

// An animator whose initialisation takes two frames and which records every state it is given.
class RecordingAnimator : public Engine::ComponentImpl<RecordingAnimator, UnitAnimatorBase> {
public:
    std::vector<A> states;
    bool initialised = false;
    Engine::Task<void> Initialize() override {
        co_await Engine::Frames(2);
        initialised = true;
    }
    void SetState(eAction newAction, std::function<void()> aOnStateComplete) override {
        states.push_back(newAction);
        UnitAnimatorBase::SetState(newAction, std::move(aOnStateComplete));
    }
};

// The base's choice of module, with its model made in place.
class PlainUnit : public Engine::ComponentImpl<PlainUnit, UnitInstanceBase> {
public:
    Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel() override {
        co_return Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("Model"));
    }
};

// A module that always asks for one action.
class InsistingModule : public ActionModuleBase {
public:
    explicit InsistingModule(A action) : action(action) {}
    A action;
    void UpdateModule(ActionModuleUpdateParams& updateParams) override {
        ActionModuleBase::UpdateModule(updateParams);
        RequestedAction = action;
    }
};

struct UnitWithParts {
    PlainUnit* unit = nullptr;
    RecordingAnimator* animator = nullptr;
    UnitMovementBase* movement = nullptr;
};

// A unit whose animator hangs on an inactive child and whose movement on an active one.
UnitWithParts MakeUnit() {
    UnitWithParts parts;
    Engine::GameObject* object = Engine::GameObject::Create("Unit");
    parts.unit = object->AddComponent<PlainUnit>();
    Engine::GameObject* body = Engine::GameObject::Create("Body", object->transform());
    body->SetActive(false);
    parts.animator = body->AddComponent<RecordingAnimator>();
    parts.movement = Engine::GameObject::Create("Legs", object->transform())->AddComponent<UnitMovementBase>();
    parts.unit->UnitSpawnParams = std::make_shared<UnitSpawnParams>();
    parts.unit->UnitSpawnParams->UnitData = std::make_shared<UnitBaseData>();
    parts.unit->UnitSpawnParams->UnitData->Name = "Ember";
    return parts;
}

} // namespace

TEST_F(GameplayWorld, AUnitMakesItsControlTypesModuleAndAwaitsItsHiddenAnimator) {
    struct Case {
        eControlType control;
        const std::type_info* module;
    };
    for (const Case& c : {Case{eControlType::User, &typeid(Brasswick::Core::Gameplay::ActionModuleUser)},
                          Case{eControlType::CPU, &typeid(Brasswick::Core::Gameplay::ActionModuleCPU)},
                          Case{eControlType::Remote, &typeid(Brasswick::Core::Gameplay::ActionModuleNetwork)},
                          Case{eControlType::None, nullptr}}) {
        SCOPED_TRACE(static_cast<int>(c.control));
        UnitWithParts parts = MakeUnit();
        Engine::Task<Engine::Ref<UnitInstanceBase>> initialising = parts.unit->Initialize(c.control);
        EXPECT_FALSE(initialising.IsCompleted()) << "the animator's initialisation is awaited";
        Step(3);
        ASSERT_TRUE(initialising.IsCompletedSuccessfully());
        EXPECT_TRUE(parts.animator->initialised);
        EXPECT_EQ(parts.unit->UnitAnimator.Get(), parts.animator);
        EXPECT_EQ(parts.animator->UnitData, parts.unit->UnitData);
        if (c.module == nullptr) {
            EXPECT_EQ(parts.unit->ActionModule, nullptr);
        } else {
            ASSERT_NE(parts.unit->ActionModule, nullptr);
            EXPECT_EQ(typeid(*parts.unit->ActionModule), *c.module);
            EXPECT_EQ(parts.unit->ActionModule->Unit(), parts.unit);
            EXPECT_FLOAT_EQ(parts.unit->ActionModule->ActiveDamageOutput, 1);
        }
        // The movement is initialised with the unit: standing, and with equal minimum and
        // maximum speeds its share of the maximum is 0 whatever its velocity.
        EXPECT_EQ(parts.movement->Unit.Get(), parts.unit);
        EXPECT_TRUE(parts.movement->IsStopped());
        parts.movement->CurrentVelocity = {3, 0, 0};
        EXPECT_FALSE(parts.movement->IsStopped());
        EXPECT_FLOAT_EQ(parts.movement->SpeedPctOfMax(), 0);
        Engine::Object::Destroy(parts.unit->gameObject());
        Step();
    }
}

TEST_F(GameplayWorld, EachFrameTheAnimatorPlaysTheModulesRequestOnlyWhileGameplayRunsUnits) {
    UnitWithParts parts = MakeUnit();
    Engine::Task<Engine::Ref<UnitInstanceBase>> initialising = parts.unit->Initialize(eControlType::CPU);
    Step(3);
    ASSERT_TRUE(initialising.IsCompletedSuccessfully());
    parts.unit->ActionModule = std::make_shared<InsistingModule>(A::Fly);

    struct Case {
        eGameplayState state;
        A played;
    };
    for (const Case& c : {Case{eGameplayState::Active, A::Fly}, Case{eGameplayState::Start, A::None},
                          Case{eGameplayState::LevelComplete, A::Fly}, Case{eGameplayState::End, A::None},
                          Case{eGameplayState::NIS, A::Fly}}) {
        gameplay->SetGameplayState(c.state);
        parts.animator->states.clear();
        parts.unit->UpdateUnit({});
        EXPECT_EQ(parts.animator->states, std::vector<A>{c.played}) << static_cast<int>(c.state);
        EXPECT_EQ(parts.unit->ActionModule->RequestedAction, c.played) << static_cast<int>(c.state);
    }
    // Without a module the animator is told None; an inactive unit is not updated at all.
    parts.unit->ActionModule = nullptr;
    parts.animator->states.clear();
    parts.unit->UpdateUnit({});
    EXPECT_EQ(parts.animator->states, std::vector<A>{A::None});
    parts.unit->gameObject()->SetActive(false);
    parts.unit->UpdateUnit({});
    EXPECT_EQ(parts.animator->states.size(), 1u);
}

TEST_F(GameplayWorld, ALoopingTransformBobsAroundItsStartAndStandsStillWhilePaused) {
    auto* object = Engine::GameObject::Create("Lantern");
    object->transform()->SetPosition({1, 2, 5});
    auto* loop = object->AddComponent<Brasswick::Core::Gameplay::LoopingTransformAnimation>();
    loop->SetGameplayService(Engine::Ref<GameplayService>(gameplay));
    loop->UsePosition = true;
    loop->TargetOffset = {0, 1, 0};
    float low = 10, high = -10;
    for (int frame = 1; frame <= 60; ++frame) {
        Step();
        const float phase = loop->AnimationSpeed * (kFrameMs / 1000.0f) * static_cast<float>(frame);
        ASSERT_NEAR(object->transform()->position().y, 2 + std::sin(phase), 1e-3) << frame;
        low = std::min(low, object->transform()->position().y);
        high = std::max(high, object->transform()->position().y);
    }
    EXPECT_NEAR(low, 1, 0.02);
    EXPECT_NEAR(high, 3, 0.02);
    EXPECT_FLOAT_EQ(object->transform()->position().x, 1);
    EXPECT_FLOAT_EQ(object->transform()->position().z, 5);

    gameplay->SetGameplayState(eGameplayState::Pause);
    const Engine::Vector3 still = object->transform()->position();
    Step(10);
    EXPECT_EQ(object->transform()->position(), still);
}

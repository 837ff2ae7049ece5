#pragma once
// An arcade level for collision and pick-up tests: the running game of GameplayWorld with a
// level scene that holds a collision manager, a collectable manager, a two-part rock prop
// above the start and a tutorial marker below it. Two commanders (user, CPU) with one unit
// each; every unit has a kinematic body with a react collider, a claw (attack collider)
// that overlaps its own body, and an animator whose "Hit" state counts the hit reactions.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/CollectableManager.h"
#include "gameplay/CollisionResolutionManager.h"
#include "gameplay/LevelInstanceBase.h"
#include "gameplay/ReactColliderBase.h"
#include "gameplay/ScoreManagerBase.h"
#include "gameplay/UnitAnimatorBase.h"
#include "tests/gameplay/GameplayTestSupport.h"

namespace GameplayTest {

// A unit that keeps still between reactions: its frame does nothing, so the animator's
// reaction triggers wait for the animator instead of being cleared by the unit's next state.
class ArcadeUnit : public Engine::ComponentImpl<ArcadeUnit, UnitInstanceBase> {
public:
    Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel() override {
        co_return Engine::Ref<Engine::GameObject>(Engine::GameObject::Create("Model"));
    }
    void UpdateUnit(const std::vector<Engine::Ref<UnitInstanceBase>>&) override {}
    // The combo flag of every pick-up, in order.
    void OnCollectableAcquired(Gameplay::CollectableInstanceBase& collectable, bool isCombo) override {
        combos.push_back(isCombo);
        UnitInstanceBase::OnCollectableAcquired(collectable, isCombo);
    }
    std::vector<bool> combos;
};

inline constexpr const char* HitController = R"({
  "_parameters": [{"_name": "Hit", "_type": "Trigger"}, {"_name": "Stay", "_type": "Bool"}],
  "_states": [{"_name": "Idle", "_loop": true}, {"_name": "Hit", "_loop": true}],
  "_defaultState": "Idle",
  "_transitions": [{"_from": "Idle", "_to": "Hit", "_conditions": [{"_parameter": "Hit", "_mode": "If"}]},
                   {"_from": "Hit", "_to": "Idle", "_conditions": [{"_parameter": "Stay", "_mode": "IfNot"}]}]
})";

class ArcadeWorld : public GameplayWorld {
protected:
    static constexpr const char* kArcade = "Level_Arcade";

    void SetUp() override {
        GameplayWorld::SetUp();
        arcadeTemplate = Engine::GameObject::CreateDetached("ArcadeUnit");
        arcadeTemplate->AddComponent<ArcadeUnit>();
        Engine::GameObject* body = Engine::GameObject::Create("Body", arcadeTemplate->transform());
        auto* rigidbody = body->AddComponent<Engine::Rigidbody2D>();
        rigidbody->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        rigidbody->SetGravityScale(0);
        body->AddComponent<Engine::BoxCollider2D>();
        body->AddComponent<Gameplay::ReactCollider>();
        Engine::GameObject* claw = Engine::GameObject::Create("Claw", arcadeTemplate->transform());
        claw->transform()->SetLocalPosition({0.6f, 0});
        claw->AddComponent<Engine::CircleCollider2D>()->SetRadius(0.3f);
        claw->AddComponent<Gameplay::AttackCollider>();
        Engine::GameObject* rig = Engine::GameObject::Create("Rig", arcadeTemplate->transform());
        rig->AddComponent<Engine::Animator>();
        rig->AddComponent<Gameplay::UnitAnimatorBase>();
        commanderPrototype->UnitTemplate = Engine::Ref<UnitInstanceBase>(arcadeTemplate->GetComponent<ArcadeUnit>());

        Engine::Ref<CommanderInstanceBase> commander(commanderPrototype);
        Engine::SceneManager::Register(kArcade, [this, commander](Engine::Scene) { BuildScene(commander); });
        bundles->AddScene(GameplayService::LevelBundleName(kArcade), kArcade);
        infoId = Engine::Log::AddListener([this](const std::string& text, const std::string&, Engine::LogLevel level) {
            if (level == Engine::LogLevel::Log) infos.push_back(text);
        });
    }

    void TearDown() override {
        Engine::Log::RemoveListener(infoId);
        GameplayWorld::TearDown();
    }

    void BuildScene(const Engine::Ref<CommanderInstanceBase>& commander) {
        Engine::GameObject* levelObject = Engine::GameObject::Create("Level");
        auto* level = levelObject->AddComponent<LevelInstanceBase>();
        level->CommanderTemplate = commander;
        level->CollisionManager = Engine::Ref<Gameplay::CollisionResolutionManager>(
            Engine::GameObject::Create("Collisions")->AddComponent<Gameplay::CollisionResolutionManager>());
        level->CollectableManager = Engine::Ref<Gameplay::CollectableManager>(
            Engine::GameObject::Create("Collectables")->AddComponent<Gameplay::CollectableManager>());

        Engine::GameObject* rock = Engine::GameObject::Create("Rock");
        rock->transform()->SetPosition({0, 5});
        rock->AddComponent<PropInstanceBase>();
        for (float y : {0.25f, -0.25f}) {
            Engine::GameObject* part = Engine::GameObject::Create(y > 0 ? "RockTop" : "RockBase", rock->transform());
            part->transform()->SetLocalPosition({0, y});
            part->AddComponent<Engine::BoxCollider2D>()->SetSize({1, 0.5f});
        }
        Engine::GameObject* marker = Engine::GameObject::Create("Marker");
        marker->transform()->SetPosition({0, -5});
        marker->AddComponent<Engine::BoxCollider2D>();
        marker->AddComponent<Gameplay::TutorialColliderBase>()->TutorialState =
            Gameplay::TutorialStateItem::eTutorialStateType::CollectGems;
    }

    // Enters the arcade level with a user and a CPU commander of one unit each, the units
    // placed apart, and gameplay Active.
    void EnterArcade() {
        Describe(2, 1);
        gameplay->ActiveInitParams->LevelData->SceneName = kArcade;
        gameplay->ActiveInitParams->CommanderInstanceParams[0]->ControlType = eControlType::User;
        gameplay->ActiveInitParams->CommanderInstanceParams[1]->ControlType = eControlType::CPU;
        Enter();
        ASSERT_NE(Level(), nullptr);
        ASSERT_TRUE(gameplay->IsActive());
        victim = Level()->Commanders[0]->SpawnedUnits.at(0).Get();
        attacker = Level()->Commanders[1]->SpawnedUnits.at(0).Get();
        Engine::AnimatorControllerData data;
        ASSERT_TRUE(Engine::Json::FromJson(data, Engine::Json::Value::parse(HitController)));
        Engine::Animator* animator = victim->GetComponentInChildren<Engine::Animator>();
        ASSERT_TRUE(animator->SetController(data));
        animator->stateChanged.AddListener([this](Engine::Animator&, const std::string&, const std::string& to) {
            if (to == "Hit") ++hits;
        });
        Place(*victim, {0, 0});
        Place(*attacker, {20, 0});
        Step(2);
    }

    static void Place(UnitInstanceBase& unit, const Engine::Vector2& at) { unit.transform()->SetPosition(at); }

    Gameplay::ReactColliderBase& VictimReacts() const { return *victim->GetComponentInChildren<Gameplay::ReactColliderBase>(); }
    ScoreManagerBase& Scores() const { return *Choreo().ScoreManager(); }
    int Score(UnitInstanceBase& unit) const { return Scores().GetScore(unit.Commander.Get()); }
    size_t InfoCount(const std::string& part) const {
        return static_cast<size_t>(std::count_if(infos.begin(), infos.end(),
                                                 [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    std::unique_ptr<Engine::GameObject> arcadeTemplate;
    UnitInstanceBase* victim = nullptr;
    UnitInstanceBase* attacker = nullptr;
    int hits = 0;
    std::vector<std::string> infos;
    int infoId = 0;
};

} // namespace GameplayTest

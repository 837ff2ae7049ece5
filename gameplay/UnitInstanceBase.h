#pragma once
// A unit: a world object spawned by a commander from its unit template, with
// a model from the asset archives, props, and per-unit parts: the action
// module made for its control type, the renderer, the animator, the audio and
// the movement (found among its descendants or set on the template). Updated
// every frame by its commander while its object is active: the module decides
// (only while gameplay runs units), the animator plays the module's request,
// then the audio and the renderer take their frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "gameplay/ActionModuleBase.h"
#include "gameplay/GameplayInstanceParams.h"
#include "gameplay/UnitAnimatorBase.h"
#include "gameplay/UnitAudioBase.h"
#include "gameplay/UnitMovementBase.h"
#include "gameplay/UnitRendererBase.h"
#include "kernel/IAssetBundleService.h"
#include "kernel/InjectAttribute.h"
#include "kernel/PropInstanceBase.h"

namespace Brasswick::Core {
class GameplayService;
class DatabaseService;
class GameplayChoreographerBase;
namespace Rendering {
class RenderingService;
}
namespace Gameplay {
class CollectableInstanceBase;
struct ColliderReaction;
} // namespace Gameplay
} // namespace Brasswick::Core

namespace Brasswick::Core::Objects {

class CommanderInstanceBase;

class UnitInstanceBase : public Engine::ComponentImpl<UnitInstanceBase, ObjectInstance>, public Gameplay::IActionUnit {
public:
    // The archive the base takes unit models from.
    static constexpr const char* ModelBundleName = "dragon_models";

    std::shared_ptr<Objects::UnitSpawnParams> UnitSpawnParams;
    Engine::Ref<Engine::GameObject> UnitModel;
    // Where the model hangs; the unit's own transform when not set.
    Engine::Ref<Engine::Transform> ModelParent;
    std::vector<Engine::Ref<PropInstanceBase>> Props;
    HeadingData::eCompassHeading Heading = HeadingData::eCompassHeading::None;
    std::shared_ptr<UnitBaseData> UnitData;
    Engine::Ref<CommanderInstanceBase> Commander;
    int32_t HealthCurrent = 0;
    Engine::Ref<Engine::Transform> ParticleParent;
    Engine::Ref<UnitRendererBase> UnitRenderer;
    Engine::Ref<Gameplay::UnitAnimatorBase> UnitAnimator;
    Engine::Ref<UnitAudioBase> UnitAudio;
    Engine::Ref<Gameplay::UnitMovementBase> UnitMovement;
    // Made by SetupActionModule for the control type; none for None.
    std::shared_ptr<Gameplay::ActionModuleBase> ActionModule;
    // The collision being resolved (arcade levels); none between collisions.
    std::shared_ptr<Gameplay::ColliderReaction> ActiveCollision;
    static constexpr float CrashParticleLifetime = 5.0f;
    static constexpr float ComboPitchAddition = 0.05f;

    // A new unit from `unitTemplate` with its spawn parameters and model. The
    // control type is accepted for the callers' sake and not used.
    static Engine::Task<Engine::Ref<UnitInstanceBase>> SpawnUnit(std::shared_ptr<Objects::UnitSpawnParams> spawnParams,
                                                                eControlType controlType,
                                                                Engine::Ref<UnitInstanceBase> unitTemplate);

    virtual Engine::Task<Engine::Ref<UnitInstanceBase>> Initialize(eControlType controlType);
    virtual void UpdateActionModule(const std::vector<Engine::Ref<UnitInstanceBase>>& opponents);
    virtual void UpdateUnit(const std::vector<Engine::Ref<UnitInstanceBase>>& opponents);
    // The model object: the base instantiates the archive's template named by the unit data.
    virtual Engine::Task<Engine::Ref<Engine::GameObject>> SpawnModel();
    virtual void DestroyModel();
    // User makes a user module, CPU a CPU module, Remote a network module, None none; a
    // module made is initialised with the unit.
    virtual void SetupActionModule(eControlType controlType);
    virtual void FixedUpdateUnit() {}
    virtual void UpdateMovement() {}
    // The animator's own per-state update, from the animation states.
    void UpdateAnimation();

    // What the action module sees of its unit.
    Engine::Vector3 ActionPosition() const override;
    Gameplay::ActionModuleBase* UnitActionModule() const override { return ActionModule.get(); }
    HeadingData::eCompassHeading ActionHeading() const override { return Heading; }

    Engine::Task<void> CreateProps(std::vector<std::string> propIds);

    // The arcade levels' hooks, from the collision and collectable managers.
    // Health falls by the damage (not below 0); the attacker's commander scores a point.
    virtual void ApplyDamage(const Engine::Vector3& collisionPoint, int damageOutput, UnitInstanceBase* attacker);
    // The collectable's points go to this unit's commander; the pick-up sound, higher for a combo.
    virtual void OnCollectableAcquired(Gameplay::CollectableInstanceBase& collectable, bool isCombo);
    // A crash: the crash effect at the active collision, all health lost, and the body falls
    // on at the movement's velocity with its height held.
    virtual void CollidedWithProp();
    // No active collision; the body is held in place.
    virtual void ResetCollisions();

    // Both the tuning asset's base speed times the unit data's multiplier.
    float MaxSpeed() const;
    float MinSpeed() const { return MaxSpeed(); }

    static void DeclareInjectedFields(InjectedFields<UnitInstanceBase>& fields);

    ENGINE_JSON_BASE(UnitInstanceBase, ModelParent, ParticleParent, UnitRenderer, UnitAnimator, UnitAudio, UnitMovement)

protected:
    void Awake() override;

    // Whether the gameplay state lets the action module act (Active, LevelComplete, NIS).
    bool ModuleMayAct() const;
    // The parts not set on the template, from the active descendants.
    void FindParts();
    // The running level's choreographer; null outside gameplay.
    GameplayChoreographerBase* Choreographer() const;

    // Refilled every frame for the module.
    Gameplay::ActionModuleBase::ActionModuleUpdateParams actionUpdateParams;
    Engine::Ref<GameplayService> gameplayService;
    std::shared_ptr<IAssetBundleService> assetBundleService;
    std::shared_ptr<DatabaseService> databaseService;
    std::shared_ptr<Rendering::RenderingService> renderingService;
};
ENGINE_CLASS(UnitInstanceBase, ObjectInstance, Gameplay::IActionUnit);

} // namespace Brasswick::Core::Objects

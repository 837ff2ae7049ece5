// The level, commander and unit bases.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Awaiters.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "gameplay/ActionModuleCPU.h"
#include "gameplay/ActionModuleNetwork.h"
#include "gameplay/ActionModuleUser.h"
#include "gameplay/CollectableInstanceBase.h"
#include "gameplay/CollectableManager.h"
#include "gameplay/CollisionResolutionManager.h"
#include "gameplay/RenderingService.h"
#include "gameplay/GameplayService.h"
#include "gameplay/GameplayTuning.h"
#include "gameplay/LevelInstanceBase.h"
#include "gameplay/ParallaxObject.h"
#include "kernel/DatabaseService.h"
#include "kernel/DevelopmentBuild.h"
#include "kernel/Messenger.h"
#include "kernel/SceneObjectUtility.h"
#include "kernel/Utilities.h"
#include "localization/ScriptLocalization.h"

namespace Brasswick::Core::Objects {

namespace {

// Calls `visit` on each entry of a copy of `list` taken first, so entries added or removed
// meanwhile do not disturb the walk, as iterating a fresh copy would, but without allocating
// once warm: the copies live in reused buffers, one per level of nesting.
template <class T, class F>
void ForEachOfCopy(const std::vector<T>& list, F&& visit) {
    // Statics belong to one instantiation, and every lambda has its own type, so each call site
    // keeps its own buffers and depth. The buffers sit behind unique_ptr because a nested call may
    // grow the outer vector, and the list an outer walk is still reading must not move. Nothing
    // here locks, so calls must stay on one thread.
    static std::vector<std::unique_ptr<std::vector<T>>> buffers;
    static size_t depth = 0;
    // The first walk at a call site uses buffer 0; if a visit re-enters the same site, depth is 1
    // and a second buffer is added once, then reused.
    if (buffers.size() <= depth) buffers.push_back(std::make_unique<std::vector<T>>());
    std::vector<T>& copy = *buffers[depth];
    copy.assign(list.begin(), list.end());
    // Runs on every way out, including an exception from visit: it drops the copied references but
    // keeps the capacity, and gives the buffer back to the next walk.
    struct Level {
        std::vector<T>& copy;
        ~Level() {
            copy.clear();
            --depth;
        }
    } level{copy};
    ++depth;
    // An object may be destroyed by an earlier visit in the same walk, so the visitors test each
    // entry before using it.
    for (const T& entry : copy) visit(entry);
}

void InjectQuietly(auto* object) {
    // World objects made outside a running game (previews, tests) have no container.
    if (DiContainer::Instance() != nullptr) Utilities::ResolveDependencies(object, false);
}

// One step of the loading bar: the unit's name in development builds, else the localised text.
void BroadcastUnitLoaded(const UnitSpawnParams& entry) {
    std::string text = DevelopmentBuild::IsEnabled() && entry.UnitData
                           ? entry.UnitData->Name
                           : Localization::ScriptLocalization::Get("TXT_LOADING_GAMEPLAY");
    Messenger::Broadcast<std::string>("LoadingProgress", text);
}

} // namespace

// ---- level -----------------------------------------------------------------------------

void LevelInstanceBase::DeclareInjectedFields(InjectedFields<LevelInstanceBase>& fields) {
    // Optional, so the level also works without the service; UpdateLevel and ResetLeveComplete
    // test the pointer first.
    fields.Inject("gameplayService", &LevelInstanceBase::gameplayService, {.optional = true});
}

void LevelInstanceBase::Awake() { InjectQuietly(this); }

// Parameters are taken by value because the coroutine suspends while units load, and a reference
// to the caller's pointer might not outlive that.
Engine::Task<void> LevelInstanceBase::CreateLevel(std::shared_ptr<GameplayInstanceParams> initParams) {
    if (AudioSource) AudioSource->Initialize();
    // Must come before CreateCommanders, which empties the commander list: afterwards the old
    // units could no longer be reached through it to be destroyed.
    ClearAll();
    LevelData = initParams ? initParams->LevelData : nullptr;
    co_await CreateCommanders(initParams);
    if (CollisionManager) {
        // The units exist now: their colliders are among the scene's.
        CollisionManager->Initialize();
        CollisionManager->ResetCollisions();
    }
    // Reset last, so time that UpdateLevel may have added while the units were loading does not
    // count.
    ActiveDuration = 0.0f;
}

Engine::Task<void> LevelInstanceBase::CreateCommanders(std::shared_ptr<GameplayInstanceParams> initParams) {
    // Commanders of an earlier creation are dropped from the list, not destroyed.
    Commanders.clear();
    if (initParams) {
        // A copy, so changes to the parameters during a suspension cannot invalidate the loop.
        // Commanders are created one after another, which keeps them in the order of the entries.
        const auto entries = initParams->CommanderInstanceParams;
        for (size_t i = 0; i < entries.size(); ++i) co_await CreateCommander(static_cast<int>(i), entries[i]);
    }
    // Links every commander with every other in both directions: three commanders give six
    // AddOpponent calls. This has to wait until all are created, because AddOpponent copies the
    // opponent's unit list as it stands, and units spawned later would not be in it.
    for (const auto& commander : Commanders) {
        if (!commander) continue;
        for (const auto& opponent : Commanders)
            if (opponent && opponent.Get() != commander.Get()) commander->AddOpponent(*opponent);
    }
}

// The result is empty when there is no template or the instantiation fails, and then nothing is
// added to Commanders.
Engine::Task<Engine::Ref<CommanderInstanceBase>> LevelInstanceBase::CreateCommander(
    int index, std::shared_ptr<Objects::CommanderInstanceParams> commanderParams) {
    if (!CommanderTemplate) co_return Engine::Ref<CommanderInstanceBase>();
    Engine::Ref<CommanderInstanceBase> commander =
        Engine::GameObject::Instantiate(*CommanderTemplate, CommanderParent ? CommanderParent.Get() : transform(), false);
    if (!commander) co_return Engine::Ref<CommanderInstanceBase>();
    // Set before Initialize, which spawns units from these parameters and returns without spawning
    // any if they are null.
    commander->InstanceParams = std::move(commanderParams);
    // A provisional name from the list position; Initialize ends with SetName, which replaces it
    // with the CommanderIndex of the parameters.
    commander->gameObject()->SetName("Commander_" + std::to_string(index));
    // Listed before its units are loaded, so an UpdateLevel during loading already updates the
    // units that are ready.
    Commanders.push_back(commander);
    co_await commander->Initialize();
    co_return commander;
}

void LevelInstanceBase::UpdateLevel() {
    ForEachOfCopy(Commanders, [](const auto& commander) {
        if (commander) commander->UpdateCommander();
    });
    // Only the play time and the collision reactions depend on the service being active.
    // Commanders and parallax layers are updated regardless, so units can still animate before
    // play starts or after it ends.
    if (gameplayService && gameplayService->IsActive()) {
        ActiveDuration += Engine::Time::deltaTime();
        if (CollisionManager) CollisionManager->UpdateReactions();
    }
    ForEachOfCopy(parallaxObjects, [](const auto& layer) {
        if (layer) layer->UpdateObject();
    });
}

// Registering the same layer again changes nothing; a second entry would update it twice a frame.
void LevelInstanceBase::RegisterParallaxObject(Rendering::ParallaxObject& aObject) {
    for (const auto& existing : parallaxObjects)
        if (existing.Get() == &aObject) return;
    parallaxObjects.emplace_back(&aObject);
}

void LevelInstanceBase::FixedUpdateLevel() {
    ForEachOfCopy(Commanders, [](const auto& commander) {
        if (commander) commander->FixedUpdateCommander();
    });
}

// Destroys the units but keeps the commanders themselves in the list; only CreateCommanders
// empties it.
void LevelInstanceBase::ClearAll() {
    if (CollisionManager) CollisionManager->ResetCollisions();
    for (const auto& commander : std::vector(Commanders))
        if (commander) commander->DestoryUnits();
}

// Deactivated units stay in their commander's list, but UpdateUnit returns early for them, so
// hiding also stops their actions, audio and rendering updates.
void LevelInstanceBase::HideAllUnits() {
    for (const auto& unit : AllSpawnedUnits())
        if (unit) SceneObjectUtility::SetActiveSafe(unit->gameObject(), false);
}

void LevelInstanceBase::AddTimer(UI::CountDownTimer& timer) {
    ActiveTimers.emplace_back(&timer);
    timer.transform()->SetParent(TimerParent ? TimerParent.Get() : transform(), false);
}

// Timers destroyed since AddTimer remain as empty entries and are skipped.
void LevelInstanceBase::ToggleTimers(bool paused) {
    for (const auto& timer : ActiveTimers)
        if (timer) timer->SetPause(paused);
}

// Swaps the level data only: commanders, units, collisions and ActiveDuration stay as they are,
// unlike in CreateLevel.
void LevelInstanceBase::ResetLevel(std::shared_ptr<GameplayInstanceParams> initParams, float) {
    LevelData = initParams ? initParams->LevelData : nullptr;
}

void LevelInstanceBase::PlayLevelComplete() {
    if (CollisionManager) CollisionManager->ResetCollisions();
}

void LevelInstanceBase::ResetLeveComplete() {
    if (CollectableManager) CollectableManager->ResetLevel();
    // The index advances only if the service reports the level complete at this moment: 3 becomes
    // 4 after a completed level, and stays 3 when the reset comes earlier.
    if (gameplayService && gameplayService->IsLevelComplete()) ++LevelIndex;
}

// Gives the first existing unit of the first user-controlled commander. If that commander has
// none, the result is null and later commanders are not searched.
UnitInstanceBase* LevelInstanceBase::UserUnit() const {
    for (const auto& commander : Commanders) {
        if (!commander || !commander->InstanceParams || commander->InstanceParams->ControlType != eControlType::User)
            continue;
        for (const auto& unit : commander->SpawnedUnits)
            if (unit) return unit.Get();
        return nullptr;
    }
    return nullptr;
}

// A fresh list in commander order, so callers may change the commanders' lists while walking it.
// Entries can be empty and need a test.
std::vector<Engine::Ref<UnitInstanceBase>> LevelInstanceBase::AllSpawnedUnits() const {
    std::vector<Engine::Ref<UnitInstanceBase>> units;
    for (const auto& commander : Commanders)
        if (commander) units.insert(units.end(), commander->SpawnedUnits.begin(), commander->SpawnedUnits.end());
    return units;
}

// ---- commander -------------------------------------------------------------------------

Engine::Task<void> CommanderInstanceBase::Initialize() {
    // Looked up before spawning, so activeLevel is in place while units are created. Without a
    // container or a choreographer it keeps its previous value.
    if (std::shared_ptr<GameplayService> service = DiContainer::Instance() ? DiContainer::Resolve<GameplayService>(false) : nullptr)
        if (service->Choreographer) activeLevel = service->Choreographer->ActiveLevel;
    co_await SpawnUnits();
    SetName();
}

Engine::Task<void> CommanderInstanceBase::SpawnUnits() {
    if (!InstanceParams) co_return;
    const auto entries = InstanceParams->UnitSpawnParams;
    for (const auto& entry : entries) {
        if (!entry) continue;
        // The unit copies this reference from its spawn parameters in Initialize, so it has to be
        // set before then.
        entry->Commander = Engine::Ref<CommanderInstanceBase>(this);
        Engine::Task<Engine::Ref<UnitInstanceBase>> spawning = UnitInstanceBase::SpawnUnit(entry, eControlType::User, UnitTemplate);
        // Frame by frame, so the loading screen redraws between units.
        while (!spawning.IsCompleted()) co_await Engine::EndOfFrame();
        // The task has already completed, so this only collects its result.
        Engine::Ref<UnitInstanceBase> unit = co_await spawning;
        // Sent even when the spawn failed. A unit that initialises sends a second message below,
        // so three successful units give six messages, and a failed spawn gives one.
        BroadcastUnitLoaded(*entry);
        if (!unit) continue;
        // The control type passed here is the one that picks the unit's action module.
        Engine::Task<Engine::Ref<UnitInstanceBase>> initialising = unit->Initialize(InstanceParams->ControlType);
        while (!initialising.IsCompleted()) co_await Engine::EndOfFrame();
        co_await initialising;
        BroadcastUnitLoaded(*entry);
        // Initialize spans several frames, and the unit may have been destroyed meanwhile.
        if (!unit) continue;
        // Added only once initialised, so UpdateCommander does not reach a unit whose parts are
        // still being set up.
        AddUnit(*unit);
        ParentUnit(*unit);
    }
}

void CommanderInstanceBase::UpdateCommander() {
    ForEachOfCopy(SpawnedUnits, [this](const auto& unit) {
        if (unit) unit->UpdateUnit(opponentUnits);
    });
}

void CommanderInstanceBase::FixedUpdateCommander() {
    ForEachOfCopy(SpawnedUnits, [](const auto& unit) {
        if (unit) unit->FixedUpdateUnit();
    });
}

void CommanderInstanceBase::ParentUnit(UnitInstanceBase& unit) {
    unit.transform()->SetParent(UnitParent ? UnitParent.Get() : transform(), false);
}

void CommanderInstanceBase::AddUnit(UnitInstanceBase& unit) {
    for (const auto& existing : SpawnedUnits)
        if (existing.Get() == &unit) return;
    SpawnedUnits.emplace_back(&unit);
}

void CommanderInstanceBase::AddOpponent(CommanderInstanceBase& opponent) {
    const bool known = std::any_of(opponents.begin(), opponents.end(),
                                   [&](const auto& existing) { return existing.Get() == &opponent; });
    if (!known) opponents.emplace_back(&opponent);
    opponentUnits.insert(opponentUnits.end(), opponent.SpawnedUnits.begin(), opponent.SpawnedUnits.end());
}

// Other commanders may still hold references to these units in opponentUnits; UpdateActionModule
// filters out the empty ones.
void CommanderInstanceBase::DestoryUnits() {
    for (auto it = SpawnedUnits.rbegin(); it != SpawnedUnits.rend(); ++it)
        if (*it) Engine::Object::Destroy((*it)->gameObject());
    SpawnedUnits.clear();
}

void CommanderInstanceBase::SetName() {
    gameObject()->SetName("Commander_" + std::to_string(InstanceParams ? InstanceParams->CommanderIndex : 0));
}

// ---- unit ------------------------------------------------------------------------------

void UnitInstanceBase::DeclareInjectedFields(InjectedFields<UnitInstanceBase>& fields) {
    fields.Inject("gameplayService", &UnitInstanceBase::gameplayService, {.optional = true});
    fields.Inject("assetBundleService", &UnitInstanceBase::assetBundleService, {.optional = true});
    fields.Inject("databaseService", &UnitInstanceBase::databaseService, {.optional = true});
    fields.Inject("renderingService", &UnitInstanceBase::renderingService, {.optional = true});
}

void UnitInstanceBase::Awake() {
    InjectQuietly(this);
    FindParts();
}

// Fills only the parts that are still empty, so references set on the template win over the
// search. Safe to repeat, and Initialize does so once the model exists.
void UnitInstanceBase::FindParts() {
    if (!UnitRenderer) UnitRenderer = Engine::Ref<UnitRendererBase>(GetComponentInChildren<UnitRendererBase>());
    if (!UnitAudio) UnitAudio = Engine::Ref<UnitAudioBase>(GetComponentInChildren<UnitAudioBase>());
    if (!UnitAnimator) UnitAnimator = Engine::Ref<Gameplay::UnitAnimatorBase>(GetComponentInChildren<Gameplay::UnitAnimatorBase>());
    if (!UnitMovement) UnitMovement = Engine::Ref<Gameplay::UnitMovementBase>(GetComponentInChildren<Gameplay::UnitMovementBase>());
}

Engine::Task<Engine::Ref<UnitInstanceBase>> UnitInstanceBase::SpawnUnit(
    std::shared_ptr<Objects::UnitSpawnParams> spawnParams, eControlType, Engine::Ref<UnitInstanceBase> unitTemplate) {
    if (!unitTemplate) {
        Engine::Log::Error("[UnitInstanceBase][SpawnUnit] No unit template to spawn from");
        co_return Engine::Ref<UnitInstanceBase>();
    }
    Engine::Ref<UnitInstanceBase> unit = Engine::GameObject::Instantiate(*unitTemplate);
    if (!unit) co_return Engine::Ref<UnitInstanceBase>();
    // SpawnModel takes the model's name from these parameters, so they must be stored first.
    unit->UnitSpawnParams = std::move(spawnParams);
    Engine::Ref<Engine::GameObject> model = co_await unit->SpawnModel();
    // The unit may have been destroyed while its model was loading. A missing model, by contrast,
    // is not a failure: the unit is returned without one.
    if (!unit) co_return Engine::Ref<UnitInstanceBase>();
    unit->UnitModel = model;
    if (model) model->transform()->SetParent(unit->ModelParent ? unit->ModelParent.Get() : unit->transform(), false);
    co_return unit;
}

Engine::Task<Engine::Ref<Engine::GameObject>> UnitInstanceBase::SpawnModel() {
    const std::string name = UnitSpawnParams && UnitSpawnParams->UnitData ? UnitSpawnParams->UnitData->Name : std::string();
    if (!assetBundleService) {
        Engine::Log::Error("[UnitInstanceBase][SpawnModel] No asset bundle service to load model " + name);
        co_return Engine::Ref<Engine::GameObject>();
    }
    std::shared_ptr<Engine::GameObject> modelTemplate =
        co_await assetBundleService->GetAsset<Engine::GameObject>(ModelBundleName, name, true);
    if (!modelTemplate) co_return Engine::Ref<Engine::GameObject>();
    co_return Engine::Ref<Engine::GameObject>(Engine::GameObject::Instantiate(*modelTemplate, transform(), false));
}

void UnitInstanceBase::DestroyModel() {
    if (UnitModel) Engine::Object::DestroyImmediate(UnitModel.Get());
    UnitModel = nullptr;
}

// Completes the unit in dependency order: spawn data first, then the action module, the parts,
// health and props. Returns an empty reference if the unit is destroyed while its animator
// initialises.
Engine::Task<Engine::Ref<UnitInstanceBase>> UnitInstanceBase::Initialize(eControlType controlType) {
    if (UnitSpawnParams) {
        Commander = UnitSpawnParams->Commander;
        Heading = UnitSpawnParams->Heading;
        UnitData = UnitSpawnParams->UnitData;
    }
    SetupActionModule(controlType);
    // Awake ran before the model was attached, so parts that belong to the model can only be found
    // now.
    if (!UnitRenderer || !UnitAudio || !UnitMovement) FindParts();
    if (UnitRenderer) {
        UnitRenderer->Unit = Engine::Ref<UnitInstanceBase>(this);
        UnitRenderer->Initialize(UnitSpawnParams && UnitSpawnParams->IsPreview);
        UnitRenderer->FadeIn();
    }
    if (UnitAudio) {
        UnitAudio->Unit = Engine::Ref<UnitInstanceBase>(this);
        UnitAudio->Initialize();
    }
    if (UnitMovement) UnitMovement->Initialize(this);
    // The animator may sit on an inactive object (shown later); look there too.
    if (!UnitAnimator)
        UnitAnimator = Engine::Ref<Gameplay::UnitAnimatorBase>(GetComponentInChildren<Gameplay::UnitAnimatorBase>(true));
    if (UnitAnimator) {
        // Tracks whether this object survives the wait; after the await no member may be touched
        // until the reference has been tested.
        Engine::Ref<UnitInstanceBase> self(this);
        UnitAnimator->UnitData = UnitData;
        co_await UnitAnimator->Initialize();
        if (!self) co_return Engine::Ref<UnitInstanceBase>();
    }
    HealthCurrent = UnitData ? UnitData->HealthMax : 0;
    // Empties the list without destroying the props that were in it.
    Props.clear();
    co_await CreateProps(UnitData ? UnitData->PropIds : std::vector<std::string>{});
    co_return Engine::Ref<UnitInstanceBase>(this);
}

// Always builds a new module, so any state of the former one is dropped. An unlisted control type
// leaves no module, and UpdateUnit then requests the None action.
void UnitInstanceBase::SetupActionModule(eControlType controlType) {
    switch (controlType) {
    case eControlType::User: ActionModule = std::make_shared<Gameplay::ActionModuleUser>(); break;
    case eControlType::CPU: ActionModule = std::make_shared<Gameplay::ActionModuleCPU>(); break;
    case eControlType::Remote: ActionModule = std::make_shared<Gameplay::ActionModuleNetwork>(); break;
    default: ActionModule = nullptr; break;
    }
    if (ActionModule) ActionModule->Initialize(this);
}

Engine::Vector3 UnitInstanceBase::ActionPosition() const { return transform()->position(); }

void UnitInstanceBase::UpdateAnimation() {
    if (UnitAnimator) UnitAnimator->UpdateAnimator();
}

// Loads the props one at a time, so Props keeps the order of the ids, with props that could not be
// fetched left out. The ids are passed by value to outlive the suspensions.
Engine::Task<void> UnitInstanceBase::CreateProps(std::vector<std::string> propIds) {
    for (const std::string& id : propIds) {
        if (!databaseService) {
            Engine::Log::Error("Unable to fetch prop with id " + id);
            continue;
        }
        Engine::Ref<PropInstanceBase> prop = co_await databaseService->GetProp(id);
        if (!prop) continue;
        Props.push_back(prop);
        // A prop without data keeps the transform it came with.
        if (std::shared_ptr<Cindervale::PropData> data = prop->PropData()) {
            prop->transform()->SetLocalPosition(data->PositionOffset);
            prop->transform()->SetRotation(Engine::Quaternion::Euler(data->Rotation));
            prop->transform()->SetLocalScale(data->Scale);
        }
    }
}

// Modules may also act after the level is complete and during an NIS, not just in active play.
// Without the service the answer is no.
bool UnitInstanceBase::ModuleMayAct() const {
    if (!gameplayService) return false;
    return gameplayService->IsActive() || gameplayService->IsLevelComplete() || gameplayService->IsNIS();
}

// The parameter object is a member so that its opponent list keeps its capacity from frame to
// frame. It holds raw pointers, which is why it is refilled before every step.
void UnitInstanceBase::UpdateActionModule(const std::vector<Engine::Ref<UnitInstanceBase>>& opponents) {
    actionUpdateParams.Fighter = this;
    actionUpdateParams.Opponents.clear();
    for (const auto& opponent : opponents)
        if (opponent) actionUpdateParams.Opponents.push_back(opponent.Get());
    Gameplay::ActionModuleBase::StepForUnit(ActionModule.get(), ModuleMayAct(), actionUpdateParams);
}

// The action module runs first, so the animator receives the action requested in this frame rather
// than in the last one.
void UnitInstanceBase::UpdateUnit(const std::vector<Engine::Ref<UnitInstanceBase>>& opponents) {
    if (!gameObject()->activeInHierarchy()) return;
    UpdateActionModule(opponents);
    if (UnitAnimator)
        UnitAnimator->SetState(ActionModule ? ActionModule->RequestedAction : Gameplay::ActionModuleBase::eAction::None);
    if (UnitAudio) UnitAudio->UpdateAudio();
    if (UnitRenderer) UnitRenderer->UpdateRendering();
}

GameplayChoreographerBase* UnitInstanceBase::Choreographer() const {
    return gameplayService ? gameplayService->Choreographer.Get() : nullptr;
}

void UnitInstanceBase::ApplyDamage(const Engine::Vector3& collisionPoint, int damageOutput, UnitInstanceBase* attacker) {
    // Health stops at zero: 30 health and 50 damage leave 0, not -20. The choreographer is still
    // told the full 50, and is called after the change so that it sees the new health.
    HealthCurrent = std::max(0, HealthCurrent - damageOutput);
    // The choreographer ends the level for a unit left without health and scores the hit.
    if (GameplayChoreographerBase* choreographer = Choreographer())
        choreographer->DamageApplied(collisionPoint, damageOutput, *this, attacker);
}

void UnitInstanceBase::OnCollectableAcquired(Gameplay::CollectableInstanceBase& collectable, bool isCombo) {
    if (GameplayChoreographerBase* choreographer = Choreographer()) choreographer->ScoreUpdated(collectable, *this);
    if (UnitAudioBase* voice = UnitAudio.Get()) voice->PlayCollectVoice(isCombo ? ComboPitchAddition : 0.0f);
}

void UnitInstanceBase::CollidedWithProp() {
    // Without an active collision the unit's own position stands in for the point of impact.
    const Engine::Vector3 point = ActiveCollision ? ActiveCollision->CollisionPoint : transform()->position();
    if (renderingService)
        renderingService->RequestSpawnParticle(point, Rendering::RenderingService::eParticleType::LowPolyCrashFX,
                                               CrashParticleLifetime, nullptr);
    // Damage equal to the remaining health always brings it to zero, whatever it was: 70 minus 70.
    // The unit counts as its own attacker.
    ApplyDamage(point, HealthCurrent, this);
    if (UnitMovement && UnitMovement->RigidBody) {
        Engine::Rigidbody2D& body = *UnitMovement->RigidBody;
        body.SetFreeze(false, true, false);
        body.SetVelocity(UnitMovement->CurrentVelocity);
    }
}

void UnitInstanceBase::ResetCollisions() {
    ActiveCollision = nullptr;
    if (UnitMovement && UnitMovement->RigidBody) UnitMovement->RigidBody->SetFreeze(true, true, true);
}

// The tuned base speed scaled by the unit: a base of 4 and a multiplier of 1.5 give 6. A unit
// without data moves at the base speed.
float UnitInstanceBase::MaxSpeed() const {
    return GameplayTuning::ConfigBase().BaseMoveSpeed * (UnitData ? UnitData->SpeedMultiplier : 1.0f);
}

} // namespace Brasswick::Core::Objects

/*
 * Turns physics contacts into a list of reactions and works through that list on request. The
 * contact callbacks only add reactions or mark them as ended; damage, animation and removal happen
 * in ResolveCollisions, outside the physics callbacks. Each reaction is a shared object, so the
 * unit can hold one as its active collision after it has left the list.
 */
#include "gameplay/ReactColliderBase.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "gameplay/GameplayService.h"
#include "gameplay/RenderingService.h"
#include "gameplay/UnitAnimatorBase.h"
#include "gameplay/UnitInstanceBase.h"
#include "kernel/RandomService.h"
#include "kernel/SceneObjectUtility.h"

namespace Brasswick::Core::Gameplay {

void ReactColliderBase::DeclareInjectedFields(InjectedFields<ReactColliderBase>& fields) {
    // All three services are optional, so each use below checks for null and skips its effect or
    // falls back.
    fields.Inject("gameplayService", &ReactColliderBase::gameplayService, {.optional = true});
    fields.Inject("renderingService", &ReactColliderBase::renderingService, {.optional = true});
    fields.Inject("randomService", &ReactColliderBase::randomService, {.optional = true});
}

// A copy takes the settings, not the reactions or the contacts listened to.
ReactColliderBase::ReactColliderBase(const ReactColliderBase& other)
    : ComponentImpl(other), CollisionBoxHalfExtents(other.CollisionBoxHalfExtents) {}

void ReactColliderBase::Initialize() {
    ColliderBase::Initialize();
    unitAnimator = UnitInstance ? UnitInstance->UnitAnimator : Engine::Ref<UnitAnimatorBase>();
    // Drops the earlier hookup first, so initializing twice does not make each contact arrive
    // twice.
    StopListening();
    if (!Collider) return;
    // Remembered apart from Collider, so the listeners come off the collider they were added to
    // even if Collider has been reassigned since.
    _listenedCollider = Collider;
    Collider->contactBegan.AddListener(Engine::MakeDelegate(this, &ReactColliderBase::OnContactBegan));
    Collider->contactEnded.AddListener(Engine::MakeDelegate(this, &ReactColliderBase::OnContactEnded));
}

void ReactColliderBase::ResetCollider() {
    ColliderBase::ResetCollider();
    activeReactions.clear();
}

void ReactColliderBase::OnTeardown() {
    // Before the base teardown, so no contact can call into this object once the base starts
    // taking it down.
    StopListening();
    ColliderBase::OnTeardown();
}

void ReactColliderBase::StopListening() {
    if (!_listenedCollider) return;
    _listenedCollider->contactBegan.RemoveListener(Engine::MakeDelegate(this, &ReactColliderBase::OnContactBegan));
    _listenedCollider->contactEnded.RemoveListener(Engine::MakeDelegate(this, &ReactColliderBase::OnContactEnded));
    _listenedCollider = nullptr;
}

bool ReactColliderBase::GameplayActive() const { return gameplayService && gameplayService->IsActive(); }

void ReactColliderBase::OnContactBegan(Engine::Collider2D&, Engine::Collider2D& other,
                                       const Engine::ContactPoint2D& contact) {
    if (!GameplayActive()) return;
    // The collider component must sit on the touched object itself, while a prop is also searched
    // for among its parents, so a prop built from several child colliders is still recognised.
    Engine::Ref<ColliderBase> otherCollider(other.GetComponent<ColliderBase>());
    Engine::Ref<Objects::PropInstanceBase> prop(other.GetComponentInParent<Objects::PropInstanceBase>());
    if (!otherCollider && !prop) return;
    // One reaction per collider or prop: a second child collider of the same prop adds nothing
    // while the first reaction is listed, even if that one is already marked as ended.
    for (const auto& reaction : activeReactions) {
        if (otherCollider && reaction->OtherCollider.Get() == otherCollider.Get()) return;
        if (prop && reaction->PropInstance.Get() == prop.Get()) return;
    }
    // A unit brushing against its own colliders is no collision.
    if (!prop && UnitInstance && other.GetComponentInParent<Objects::UnitInstanceBase>() == UnitInstance.Get()) return;
    auto reaction = std::make_shared<Reaction>();
    reaction->OtherCollider = otherCollider;
    reaction->PropInstance = prop;
    reaction->CollisionPoint = Engine::Vector3(contact.point);
    reaction->CollisionNormal = Engine::Vector3(contact.normal);
    reaction->CollisionActive = true;
    const Engine::Vector3 up = UnitInstance ? UnitInstance->transform()->up() : transform()->up();
    // With up (0, 1, 0), a normal of (0, 1, 0) gives 1 and a sideways normal (1, 0, 0) gives 0.
    // The clamp removes rounding just past either end.
    reaction->LandingNormalVsUpDot = std::clamp(Engine::Vector3::Dot(up, reaction->CollisionNormal), -1.0f, 1.0f);
    activeReactions.push_back(std::move(reaction));
}

void ReactColliderBase::OnContactEnded(Engine::Collider2D&, Engine::Collider2D& other) {
    if (!GameplayActive()) return;
    Objects::PropInstanceBase* prop = other.GetComponentInParent<Objects::PropInstanceBase>();
    if (prop == nullptr) return;
    // Only marked here; ResolveCollisions erases it after resolving it once more. A prop touched
    // and left between two updates therefore still gets its first frame.
    for (const auto& reaction : activeReactions)
        if (reaction->PropInstance.Get() == prop) reaction->CollisionActive = false;
}

void ReactColliderBase::ResolveCollisions() {
    // Last to first, so a reaction ended on the way leaves without disturbing the walk.
    for (size_t i = activeReactions.size(); i-- > 0;) {
        // Resolving runs unit code, and a ResetCollider during it empties the list, so the index
        // is checked again on every step.
        if (i >= activeReactions.size()) continue;
        // A shared copy keeps the reaction alive if the list drops it while it is being resolved.
        std::shared_ptr<Reaction> reaction = activeReactions[i];
        // Counted before resolving, because IsFirstFrame expects 1 on the first pass.
        ++reaction->ActiveFrames;
        // The collider takes precedence: a contact that carries both a collider and a prop is
        // resolved as an attack.
        if (reaction->OtherCollider) ResolveAttack(*reaction);
        else if (reaction->PropInstance) ResolveProp(*reaction);
        if (reaction->CollisionActive) continue;
        if (UnitInstance) UnitInstance->ActiveCollision = nullptr;
        // Searched by identity, since the index may no longer point at this reaction after the
        // calls above.
        auto it = std::find(activeReactions.begin(), activeReactions.end(), reaction);
        if (it != activeReactions.end()) activeReactions.erase(it);
    }
}

void ReactColliderBase::ResolveProp(Reaction& reaction) {
    // Later frames do nothing, so a lasting contact crashes the unit once.
    if (!reaction.IsFirstFrame()) return;
    if (unitAnimator) unitAnimator->SetReaction(Cindervale::ActionEnum::eReaction::Hit);
    if (UnitInstance) {
        UnitInstance->ActiveCollision = FindShared(reaction);
        UnitInstance->CollidedWithProp();
    }
    Engine::Log::Info("Collided With Prop " + (reaction.PropInstance ? reaction.PropInstance->name() : std::string()));
}

void ReactColliderBase::ResolveAttack(Reaction& reaction) {
    ColliderBase* other = reaction.OtherCollider.Get();
    if (other == nullptr) return;
    Objects::UnitInstanceBase* attacker = other->UnitInstance.Get();
    if (attacker != nullptr) {
        // Without an action module the attacker triggers no hit reaction and deals 0 damage, but
        // the particle still appears.
        ActionModuleBase* attackerModule = attacker->ActionModule.get();
        if (unitAnimator && attackerModule) unitAnimator->SetReaction(attackerModule->OpponentReactionType);
        if (renderingService)
            renderingService->RequestSpawnParticle(reaction.CollisionPoint,
                                                   Rendering::RenderingService::eParticleType::BottleSmash_Hit,
                                                   HitParticleLifetime, nullptr);
        if (UnitInstance)
            UnitInstance->ApplyDamage(reaction.CollisionPoint,
                                      attackerModule ? static_cast<int>(attackerModule->ActiveDamageOutput) : 0,
                                      attacker);
    }
    if (UnitInstance) UnitInstance->ActiveCollision = FindShared(reaction);
    if (auto* tutorial = dynamic_cast<TutorialColliderBase*>(other)) {
        SceneObjectUtility::SetActiveSafe(tutorial->gameObject(), false);
        // Ends the reaction within the same pass: ResolveCollisions sees the flag right after this
        // call and erases the entry.
        reaction.CollisionActive = false;
    } else if (UnitInstance) {
        UnitInstance->CollidedWithProp();
    }
    // Goes back to the reaction instead of the pointer taken at the start, because the calls in
    // between run unit code.
    if (!reaction.OtherCollider || !reaction.OtherCollider->Collider) return;
    if (Engine::Rigidbody2D* body = reaction.OtherCollider->Collider->attachedRigidbody()) {
        const Engine::Vector3 torque = randomService ? randomService->Range(Engine::Vector3(1, 1, 1), Engine::Vector3(10, 10, 10))
                                                     : Engine::Vector3(1, 1, 1);
        // Applied on every frame the attack lasts, so the spin builds up.
        body->AddTorque(torque);
    }
}

// The resolve methods receive a plain reference, so the owning handle is found by address. The
// result is null if the list was cleared in the meantime.
std::shared_ptr<ColliderReaction> ReactColliderBase::FindShared(const Reaction& reaction) const {
    for (const auto& held : activeReactions)
        if (held.get() == &reaction) return held;
    return nullptr;
}

ENGINE_COMPONENT(ReactColliderBase);
ENGINE_COMPONENT(ReactCollider);

} // namespace Brasswick::Core::Gameplay

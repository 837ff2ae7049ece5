#pragma once
// The collider through which a unit reacts to what it runs into. While gameplay is Active,
// each contact that begins with a prop or with another unit's collider becomes a reaction
// (one per prop or collider at a time; the unit's own colliders are ignored); a prop's
// reaction ends when the contact does. Once per level update the collision manager has it
// resolve its reactions: a prop plays the unit's hit reaction and crashes it once, on the
// reaction's first frame; an attack damages the unit on every frame it lasts.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/Ref.h"
#include "gameplay/ColliderBase.h"
#include "kernel/CircularBuffer.h"
#include "kernel/InjectAttribute.h"
#include "kernel/PropInstanceBase.h"

namespace Brasswick::Core {
class GameplayService;
class RandomService;
namespace Rendering {
class RenderingService;
}
} // namespace Brasswick::Core

namespace Brasswick::Core::Gameplay {

class UnitAnimatorBase;

// One contact being resolved: with another unit's collider (an attack) or with a prop.
struct ColliderReaction {
    Engine::Ref<ColliderBase> OtherCollider;
    Engine::Ref<Objects::PropInstanceBase> PropInstance;
    // Of the first contact, in world space.
    Engine::Vector3 CollisionPoint;
    Engine::Vector3 CollisionNormal;
    // Frames resolved so far.
    int ActiveFrames = 0;
    bool CollisionActive = true;
    // The unit's up direction against the contact normal, -1..1.
    float LandingNormalVsUpDot = 0;

    bool IsFirstFrame() const { return ActiveFrames == 1; }
};

class ReactColliderBase : public Engine::ComponentImpl<ReactColliderBase, ColliderBase> {
public:
    using Reaction = ColliderReaction;
    static constexpr int ConsumedActionCapacity = 10;
    static constexpr float HitParticleLifetime = 1.0f;

    Engine::Vector3 CollisionBoxHalfExtents{1, 0.5f, 1};

    ENGINE_JSON_FIELDS(ReactColliderBase, ColliderBase, CollisionBoxHalfExtents)

    ReactColliderBase() = default;
    ReactColliderBase(const ReactColliderBase& other);

    // Base, then keeps the unit's animator and listens to the engine collider's contacts.
    void Initialize() override;
    // Base, then drops every reaction.
    void ResetCollider() override;
    // An attack's frame: the hit reaction, particle and damage from the attacker, the unit's
    // crash (a tutorial collider hides instead and ends the reaction), a spin for its body.
    virtual void ResolveAttack(Reaction& reaction);

    // Once per level update: every reaction, last to first, counts a frame and is resolved;
    // one no longer active leaves the list and clears the unit's active collision.
    void ResolveCollisions();

    const std::vector<std::shared_ptr<Reaction>>& ActiveReactions() const { return activeReactions; }

    static void DeclareInjectedFields(InjectedFields<ReactColliderBase>& fields);

protected:
    void OnTeardown() override;

    void OnContactBegan(Engine::Collider2D& self, Engine::Collider2D& other, const Engine::ContactPoint2D& contact);
    void OnContactEnded(Engine::Collider2D& self, Engine::Collider2D& other);
    // The prop's reaction, on its first frame only.
    void ResolveProp(Reaction& reaction);
    bool GameplayActive() const;
    void StopListening();
    // The list's own handle on a reaction (what the unit keeps as its active collision).
    std::shared_ptr<Reaction> FindShared(const Reaction& reaction) const;

    std::vector<std::shared_ptr<Reaction>> activeReactions;
    // Ids of the attack actions already taken, kept for subclasses.
    CircularBuffer<int> consumedActionIds{ConsumedActionCapacity};
    Engine::Ref<UnitAnimatorBase> unitAnimator;
    std::vector<Engine::Collider2D*> colliderResults = std::vector<Engine::Collider2D*>(ConsumedActionCapacity);
    Engine::Ref<GameplayService> gameplayService;
    std::shared_ptr<Rendering::RenderingService> renderingService;
    std::shared_ptr<RandomService> randomService;

private:
    Engine::Ref<Engine::Collider2D> _listenedCollider;
};
ENGINE_CLASS(ReactColliderBase, ColliderBase);

// The react collider of the template's units: the base resolution.
class ReactCollider : public Engine::ComponentImpl<ReactCollider, ReactColliderBase> {
public:
    ENGINE_JSON_FIELDS(ReactCollider, ReactColliderBase)

    void ResolveAttack(Reaction& reaction) override { ReactColliderBase::ResolveAttack(reaction); }
};
ENGINE_CLASS(ReactCollider, ReactColliderBase);

} // namespace Brasswick::Core::Gameplay

/*
 * Gathers the loaded scenes' colliders once into two lists of references and walks those lists for
 * set-up, resets and reactions, so a collider created later takes no part until Initialize runs
 * again.
 */
#include "gameplay/CollisionResolutionManager.h"

#include "engine/core/GameObject.h"

namespace Brasswick::Core::Gameplay {

void CollisionResolutionManager::Initialize() {
    colliders.clear();
    reactColliders.clear();
    for (ColliderBase* collider : Engine::GameObject::FindObjectsOfType<ColliderBase>()) {
        colliders.emplace_back(collider);
        if (auto* react = dynamic_cast<ReactColliderBase*>(collider)) reactColliders.emplace_back(react);
    }
    // The loop walks a copy, so a call that changes the list cannot invalidate the iteration.
    for (const auto& collider : std::vector(colliders))
        if (collider) collider->Initialize();
}

void CollisionResolutionManager::ResetCollisions() {
    for (const auto& collider : std::vector(reactColliders))
        if (collider) collider->ResetCollider();
}

void CollisionResolutionManager::UpdateReactions() {
    for (const auto& collider : std::vector(reactColliders))
        if (collider) collider->ResolveCollisions();
}

ENGINE_COMPONENT(CollisionResolutionManager);

} // namespace Brasswick::Core::Gameplay

#pragma once
// Queries over the enabled 2D colliders of the loaded scenes, world gravity, and the
// bookkeeping of contacts between colliders (see Collider2D.h). Layer masks have one bit
// per object layer; -1 takes every layer.
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class Collider2D;

class Physics2D {
public:
    static constexpr int AllLayers = -1;

    static Vector2 gravity();
    static void SetGravity(const Vector2& gravity);

    // The first enabled collider (in the order they were enabled) containing the point.
    static Collider2D* OverlapPoint(const Vector2& point, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Vector2& point, int layerMask = AllLayers);
    static Collider2D* OverlapCircle(const Vector2& center, float radius, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(const Vector2& center, float radius, int layerMask = AllLayers);
    // An axis-aligned box given by its centre and size.
    static Collider2D* OverlapBox(const Vector2& center, const Vector2& size, int layerMask = AllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(const Vector2& center, const Vector2& size,
                                                  int layerMask = AllLayers);

    // Whether two colliders are in contact right now (as of the last check).
    static bool AreTouching(const Collider2D& a, const Collider2D& b);
    static int ContactCount();

    // Called by the engine: collider registration, and a collider's contacts checked
    // against every other collider after its body moved.
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);
    static void UpdateContacts(Collider2D* collider);
    static const std::vector<Collider2D*>& Colliders();
};

} // namespace Engine

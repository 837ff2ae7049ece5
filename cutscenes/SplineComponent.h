#pragma once
// A movement path: a polyline through control points in the object's local
// space, walked by distance. Cut-scene scenes find their paths by the name of
// the object that carries them; a SplineFollower moves an object along one.
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/MathJson.h"
#include "engine/core/TypeRegistry.h"

namespace Brasswick::Core::NIS {

class SplineComponent : public Engine::SerializedComponent<SplineComponent> {
public:
    // Control points in local space, in path order.
    std::vector<Engine::Vector3> _points;
    ENGINE_JSON_BASE(SplineComponent, _points)

    // Length in local units (scaled by the object's scale where it is uniform).
    float Length() const;
    // World position at `percent` of the length, clamped to 0..1. No points: the object's position.
    Engine::Vector3 EvaluatePosition(double percent) const;
};
ENGINE_CLASS(SplineComponent);

} // namespace Brasswick::Core::NIS

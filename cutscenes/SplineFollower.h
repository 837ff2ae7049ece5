#pragma once
// Moves its object along a SplineComponent at a speed in world units per
// second of scaled time, from a restart position towards the end. Progress is
// clamped to 0..1; reaching the end raises onEndReached once per run.
#include "cutscenes/SplineComponent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/LocalEvent.h"
#include "engine/core/Ref.h"

namespace Brasswick::Core::NIS {

class SplineFollower : public Engine::SerializedComponent<SplineFollower> {
public:
    Engine::Ref<SplineComponent> _spline;
    float _followSpeed = 0;
    ENGINE_JSON_BASE(SplineFollower, _spline, _followSpeed)

    SplineComponent* spline() const { return _spline.Get(); }
    // Takes the path; progress stays where it is until Restart.
    void SetSpline(SplineComponent* spline);
    float followSpeed() const { return _followSpeed; }
    void SetFollowSpeed(float speed) { _followSpeed = speed; }
    // Places the object at `percent` (clamped to 0..1) of the path and starts a new run.
    void Restart(double percent = 0);
    // Progress along the path, 0..1.
    double ClampedPercent() const { return _percent; }

    Engine::LocalEvent<void()> onEndReached;

    void Update() override;

private:
    double _percent = 0;
    bool _endReported = false;
};
ENGINE_CLASS(SplineFollower);

} // namespace Brasswick::Core::NIS

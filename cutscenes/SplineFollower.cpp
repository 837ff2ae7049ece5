/*
 * Turns speed and frame time into a share of the path, places the object there, and reports the
 * end once until Restart rearms it.
 */
#include "cutscenes/SplineFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Brasswick::Core::NIS {

void SplineFollower::SetSpline(SplineComponent* spline) { _spline = Engine::Ref<SplineComponent>(spline); }

void SplineFollower::Restart(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    _endReported = false;
    if (SplineComponent* path = spline()) transform()->SetPosition(path->EvaluatePosition(_percent));
}

void SplineFollower::Update() {
    SplineComponent* path = spline();
    if (path == nullptr || _followSpeed == 0) return;
    const float length = path->Length();
    if (length <= 0) return;
    // Dividing by the length turns distance into a share: speed 2 for 0.5 s on a path of 10 adds
    // 0.1.
    _percent = std::clamp(_percent + _followSpeed * Engine::Time::deltaTime() / length, 0.0, 1.0);
    transform()->SetPosition(path->EvaluatePosition(_percent));
    if (_percent >= 1.0 && !_endReported) {
        // Set before the handlers run, so a Restart made inside one is not undone afterwards.
        _endReported = true;
        onEndReached.Invoke();
    }
}

ENGINE_COMPONENT(SplineFollower);

} // namespace Brasswick::Core::NIS

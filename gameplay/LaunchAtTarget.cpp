/*
 * Prepares an arc flight and hands it to a ParabolaController. Launch finds the controller, makes
 * or reuses three point objects, sets them to start, middle and end, copies the settings across
 * and starts the controller last. Arrival comes back through the controller's OnComplete, which
 * clears LaunchActive and so allows the next launch.
 */
#include "gameplay/LaunchAtTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <string>

namespace Brasswick::Core::Physics {

using Engine::Vector3;

// The push is at right angles to the line, in the XY plane. With forward as (0,0,1), start
// (0,0,0), target (4,0,0) and height 1, p is (0,-1,0) and k is -1, giving (2,1,0).
Vector3 LaunchAtTarget::MiddlePoint(const Vector3& start, const Vector3& target, float launchHeight) {
    const Vector3 d = target - start;
    const Vector3 p = Vector3::Cross(d.normalized(), Vector3::forward());
    const float k = start.x < 0 ? launchHeight : -launchHeight;
    return start + d / 2 + p * k;
}

namespace {

// Placed at `position` through `parent`, then left at the scene root where it stands.
void PlacePoint(Engine::Transform* point, Engine::Transform* parent, const Vector3& position) {
    point->SetParent(parent, false);
    point->SetPosition(position);
    point->SetParent(nullptr, true);
}

} // namespace

void LaunchAtTarget::Launch() {
    if (LaunchActive) return;
    LaunchActive = true;
    if (!Controller) Controller = Engine::Ref<ParabolaController>(gameObject()->GetComponent<ParabolaController>());
    if (!Controller) {
        Engine::Log::Error("Launch at target doesn't have a parabola controller component");
        return;
    }
    if (!TargetTransform) {
        Engine::Log::Error("[LaunchAtTarget][Launch] No target transform on " + gameObject()->name());
        LaunchActive = false;
        return;
    }
    // The points are reused only if all three still exist; if one was destroyed, the survivors are
    // removed and the set is rebuilt.
    bool missing = _arcPoints.size() != 3;
    for (const auto& p : _arcPoints) missing = missing || !p;
    if (missing) {
        for (auto& p : _arcPoints)
            if (p) Engine::Object::Destroy(p->gameObject());
        _arcPoints.clear();
        for (int i = 0; i < 3; ++i) {
            auto* point = Engine::GameObject::Create("launchPinnacle_" + gameObject()->name() + "_" + std::to_string(i));
            _arcPoints.emplace_back(point->transform());
        }
    }
    Engine::Transform* own = transform();
    Engine::Transform* target = TargetTransform.Get();
    // Index 0 is the start, 1 the middle, 2 the end. These are positions taken at launch, so a
    // target that moves later does not drag the arc along.
    PlacePoint(_arcPoints[0].Get(), own->parent(), own->position());
    PlacePoint(_arcPoints[2].Get(), target->parent(), target->position());
    const Vector3 s = _arcPoints[0]->position();
    const Vector3 t = _arcPoints[2]->position();
    _arcPoints[1]->SetParent(nullptr, true);
    _arcPoints[1]->SetPosition(MiddlePoint(s, t, LaunchHeight));

    ParabolaController& controller = *Controller;
    controller.Points = _arcPoints;
    Engine::Ref<LaunchAtTarget> self(this);
    // The handler is stored in the controller, which may outlive this component, hence the check
    // on self. It replaces the controller's previous handler.
    controller.OnComplete = [self](ParabolaController&) {
        if (!self) return;
        self->LaunchActive = false;
        self->OnTargetReached(self->gameObject());
    };
    // A listener must be set before Launch to be wired; it is looked up again when the moment
    // comes.
    if (OnTrajectoryPctComplete) {
        controller.PctCompleteNotification = PctCompleteNotification;
        controller.OnPctComplete = [self](ParabolaController&) {
            if (self && self->OnTrajectoryPctComplete) self->OnTrajectoryPctComplete();
        };
    }
    if (SpeedCurve.length() > 1) controller.SpeedCurve = SpeedCurve;
    if (UseDurationInsteadOfSpeed) {
        // Straight-line distance, not arc length: 10 units in 2 seconds gives a speed of 5. With a
        // near-zero distance or duration the controller keeps its speed.
        const float d = (t - s).magnitude();
        if (std::fabs(d) >= 0.0001f && std::fabs(LaunchDuration) >= 0.0001f) controller.Speed = d / LaunchDuration;
    }
    controller.Launch();
}

void LaunchAtTarget::LaunchToUI(Engine::Transform* targetUITransform) {
    TargetTransform = Engine::Ref<Engine::Transform>(targetUITransform);
    Launch();
}

void LaunchAtTarget::Cancel() {
    // LaunchActive is left set here; the controller's completion handler clears it.
    if (Controller) Controller->StopFollow();
}

void LaunchAtTarget::OnTeardown() {
    // The points sit at the scene root, so destroying this object would not take them with it.
    for (auto& p : _arcPoints)
        if (p) Engine::Object::Destroy(p->gameObject());
    _arcPoints.clear();
}

ENGINE_COMPONENT(LaunchAtTarget);

} // namespace Brasswick::Core::Physics

#pragma once
// Flies its object to a target transform on a three-point arc: from the object's position to
// the target's, the middle point pushed sideways from the straight line by LaunchHeight (to
// the side given by the start's x). The flight itself is the ParabolaController's (the one on
// the same object unless set). While a flight runs, further launches are ignored; the three
// arc-point objects ("launchPinnacle_<name>_<i>") are made at the first launch and reused.
#include "gameplay/ParabolaController.h"

#include "engine/core/Delegate.h"

#include <functional>
#include <vector>

namespace Brasswick::Core::Physics {

class LaunchAtTarget : public Engine::ComponentImpl<LaunchAtTarget, Core::BaseBehaviour> {
public:
    Engine::Ref<Engine::Transform> TargetTransform;
    float LaunchHeight = 1;
    bool UseDurationInsteadOfSpeed = false;
    float LaunchDuration = 1;
    // Replaces the controller's curve when it has more than one key.
    Engine::AnimationCurve SpeedCurve;
    float PctCompleteNotification = 0.5f;
    std::function<void()> OnTrajectoryPctComplete;
    // Called with the launcher's object on arrival, after LaunchActive is cleared (so a
    // listener may launch again).
    Engine::MulticastDelegate<void(Engine::GameObject*)> OnTargetReached;
    bool LaunchActive = false;
    Engine::Ref<ParabolaController> Controller;

    void Launch();
    void LaunchToUI(Engine::Transform* targetUITransform);
    // The flight in progress reports its arrival at the next update.
    void Cancel();
    const std::vector<Engine::Ref<Engine::Transform>>& ArcPoints() const { return _arcPoints; }

    // The middle point of an arc from `start` to `target` for a launch height.
    static Engine::Vector3 MiddlePoint(const Engine::Vector3& start, const Engine::Vector3& target, float launchHeight);

    void OnTeardown() override;

    ENGINE_JSON_BASE(LaunchAtTarget, TargetTransform, LaunchHeight, UseDurationInsteadOfSpeed, LaunchDuration,
                     SpeedCurve, PctCompleteNotification, Controller)

private:
    std::vector<Engine::Ref<Engine::Transform>> _arcPoints;
};
ENGINE_CLASS(LaunchAtTarget, Core::BaseBehaviour);

} // namespace Brasswick::Core::Physics

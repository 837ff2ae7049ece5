/*
 * Builds a name-to-path table from the scene's hierarchy and puts followers onto paths looked up
 * in it. Initialize has to run before FollowMovementSpline can find a path, and one added to the
 * hierarchy later stays unknown until Initialize runs again.
 */
#include "cutscenes/NISSceneInstance.h"

#include "engine/core/Log.h"
#include "kernel/Utilities.h"

namespace Brasswick::Core::NIS {

void NISSceneInstance::Initialize() {
    Utilities::ResolveDependencies(this, false);
    _movementSplines.clear();
    // The first path of a name stays; names are unique within a scene.
    for (SplineComponent* spline : GetComponentsInChildren<SplineComponent>(false))
        _movementSplines.try_emplace(spline->gameObject()->name(), Engine::Ref<SplineComponent>(spline));
}

SplineComponent* NISSceneInstance::FindSpline(const std::string& name) const {
    auto it = _movementSplines.find(name);
    return it == _movementSplines.end() ? nullptr : it->second.Get();
}

void NISSceneInstance::FollowMovementSpline(const std::string& splineName, SplineFollower* follower, float speed) {
    if (follower == nullptr) {
        Engine::Log::Error("Unable follow spline " + splineName + ", null follower");
        return;
    }
    SplineComponent* spline = FindSpline(splineName);
    if (spline == nullptr) {
        Engine::Log::Error("Unable to find spline " + splineName + " in scene " + gameObject()->name());
        return;
    }
    // Path and speed are set before the restart, so the follower begins at 0 on the new path and
    // not on its former one.
    follower->SetSpline(spline);
    follower->SetFollowSpeed(speed);
    follower->Restart(0);
}

ENGINE_COMPONENT(NISSceneInstance);

} // namespace Brasswick::Core::NIS

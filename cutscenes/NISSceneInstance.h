#pragma once
// The scene object of a running cut-scene: its movement paths by the names of
// the objects that carry them, onto which actors' followers are put.
#include <map>
#include <string>

#include "cutscenes/SplineComponent.h"
#include "cutscenes/SplineFollower.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "kernel/BaseBehaviour.h"

namespace Brasswick::Core::NIS {

class NISSceneInstance : public Engine::ComponentImpl<NISSceneInstance, BaseBehaviour> {
public:
    ENGINE_JSON_BASE(NISSceneInstance)

    NISSceneInstance() = default;
    NISSceneInstance(const NISSceneInstance& other) : ComponentImpl(other) {}

    // Injection, then the path table from the object and its active descendants.
    virtual void Initialize();
    // Puts `follower` on the named path at `speed` and restarts it at the beginning.
    void FollowMovementSpline(const std::string& splineName, SplineFollower* follower, float speed);

    SplineComponent* FindSpline(const std::string& name) const;
    const std::map<std::string, Engine::Ref<SplineComponent>>& movementSplines() const { return _movementSplines; }

private:
    std::map<std::string, Engine::Ref<SplineComponent>> _movementSplines;
};
ENGINE_CLASS(NISSceneInstance, BaseBehaviour);

} // namespace Brasswick::Core::NIS

#pragma once
// Makes the particles of the effect it sits on weave sideways: after each frame's updates
// every live particle slot advances its own phase by frame time x _frequency and its x moves
// by _magnitude x (cos(new phase) - cos(old phase)), so each particle follows a horizontal
// cosine of amplitude _magnitude around its own path. Phases belong to slots of the
// system's particle list, each drawn at random in [0, 2 pi) whenever the list's capacity
// (the system's maximum particle count) grows.
#include "kernel/BaseBehaviour.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Cindervale {

class ParticleSCurve : public Engine::ComponentImpl<ParticleSCurve, Brasswick::Core::BaseBehaviour> {
public:
    float _magnitude = 1;
    // Radians per second.
    float _frequency = 10;
    ENGINE_JSON_BASE(ParticleSCurve, _magnitude, _frequency)

    void LateUpdate() override;
    // One weave step of `deltaTime` seconds.
    void Weave(float deltaTime);
    const std::vector<float>& Phases() const { return _phases; }

private:
    Engine::Ref<Engine::ParticleSystem> _system;
    std::vector<float> _phases;
};
ENGINE_CLASS(ParticleSCurve, Brasswick::Core::BaseBehaviour);

} // namespace Cindervale

#include "stage/ParticleSCurve.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Cindervale {

void ParticleSCurve::LateUpdate() { Weave(Engine::Time::deltaTime()); }

void ParticleSCurve::Weave(float deltaTime) {
    if (!_system) _system = Engine::Ref<Engine::ParticleSystem>(gameObject()->GetComponent<Engine::ParticleSystem>());
    Engine::ParticleSystem* system = _system.Get();
    if (system == nullptr) return;
    const auto capacity = static_cast<size_t>(std::max(system->_maxParticles, 0));
    if (_phases.size() < capacity) {
        _phases.assign(capacity, 0.0f);
        for (float& phase : _phases) phase = Engine::Random::Shared().Range(0.0f, 6.2831855f);
    }
    std::vector<Engine::Particle>& particles = system->liveParticles();
    const size_t count = std::min(particles.size(), _phases.size());
    for (size_t i = 0; i < count; ++i) {
        const float before = _phases[i];
        const float after = before + deltaTime * _frequency;
        _phases[i] = after;
        particles[i].position.x += _magnitude * (std::cos(after) - std::cos(before));
    }
}

ENGINE_COMPONENT(ParticleSCurve);

} // namespace Cindervale

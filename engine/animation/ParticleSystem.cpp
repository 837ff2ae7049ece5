/*
 * Emits, moves and draws short-lived particles. Update scales the frame's delta and passes it to
 * Simulate, which ages and moves the living particles, then emits bursts and rate-based ones
 * through Emit and Spawn; Render only reads the result. Emission and particle life are tracked
 * separately, so a system can stop emitting and still run until its last particle dies. The
 * stopped event is raised at that point, or at once when a stop or disable leaves nothing alive.
 */
#include "engine/animation/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Holds non-owning pointers: OnEnable adds the system and OnDisable must remove it, or the list
// would keep a dangling entry.
std::vector<ParticleSystem*>& Active() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Huge frames (a stall) emit at most this many particles per frame.
constexpr int MaxEmitPerFrame = 10000;

} // namespace

ParticleSystem::ParticleSystem() : _random(Random::Shared().Next()) {}

// Copies the settings but not the running state, so a copy has no particles of the original. A new
// setting must be added to this list, or copies will get its default.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : SerializedComponent<ParticleSystem, Renderer>(other),
      _duration(other._duration),
      _loop(other._loop),
      _playOnAwake(other._playOnAwake),
      _startLifetime(other._startLifetime),
      _startSpeed(other._startSpeed),
      _startSize(other._startSize),
      _emissionRate(other._emissionRate),
      _burstCount(other._burstCount),
      _burstCountMax(other._burstCountMax),
      _maxParticles(other._maxParticles),
      _gravity(other._gravity),
      _spreadDegrees(other._spreadDegrees),
      _simulationSpeed(other._simulationSpeed),
      _unscaledTime(other._unscaledTime),
      _seed(other._seed),
      _sprite(other._sprite),
      _random(other._seed != 0 ? other._seed : Random::Shared().Next()) {}

const std::vector<ParticleSystem*>& ParticleSystem::ActiveSystems() { return Active(); }

// Restarts the generator from a nonzero _seed, making the random draws repeatable.
void ParticleSystem::Awake() {
    if (_seed != 0) _random = Random(_seed);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    Active().push_back(this);
    _firstFrame = Time::frameCount() + 1;
    // Automatic play happens on the first enable only; enabling again later needs an explicit
    // Play.
    if (_playOnAwake && !_autoPlayed) {
        _autoPlayed = true;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    std::erase(Active(), this);
    // Unity-like: a disabled system loses its particles and stops.
    const bool wasAlive = IsAlive();
    _particles.clear();
    _playing = _emitting = _paused = false;
    if (wasAlive) stopped(*this);
}

void ParticleSystem::StartCycle() {
    _time = 0;
    _emitDebt = 0;
    _burstPending = true;
    ++_cycles;
}

// On a paused system this only resumes, without starting a new cycle. While _playing is set, which
// lasts until the final particles die, it does nothing.
void ParticleSystem::Play() {
    if (_paused) {
        _paused = false;
        return;
    }
    if (_playing) return;
    _playing = true;
    _emitting = true;
    _notifyStopped = true;
    StartCycle();
    _firstFrame = Time::frameCount() + 1;
}

// Without `clear`, living particles finish their lives and Simulate raises stopped after the last
// one. The flag is lowered before the event, so a listener calling Stop again does not raise it
// twice.
void ParticleSystem::Stop(bool clear) {
    const bool wasAlive = IsAlive();
    _playing = false;
    _emitting = false;
    _paused = false;
    _burstPending = false;
    if (clear) _particles.clear();
    if (wasAlive) _notifyStopped = true;
    if (_particles.empty() && _notifyStopped) {
        _notifyStopped = false;
        stopped(*this);
    }
}

void ParticleSystem::Pause() {
    if (_playing || !_particles.empty()) _paused = true;
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Spawn() {
    if (static_cast<int>(_particles.size()) >= std::max(0, _maxParticles)) return;
    Particle p;
    p.position = transform() ? transform()->position() : Vector3{};
    // The spread is centred on straight up: 60 degrees gives directions from 60 to 120.
    const float half = std::clamp(_spreadDegrees, 0.0f, 360.0f) * 0.5f;
    const float angle = (90.0f + _random.Range(-half, half)) * Mathf::Deg2Rad;
    p.velocity = Vector3{std::cos(angle), std::sin(angle), 0} * _startSpeed;
    p.lifetime = std::max(0.0f, _startLifetime);
    p.size = _startSize;
    _particles.push_back(p);
}

// A maximum at or below the minimum fixes the count: 5 and 3 give 5.
int ParticleSystem::NextBurstCount() {
    const int low = std::max(0, _burstCount);
    if (_burstCountMax <= low) return low;
    return _random.Range(low, _burstCountMax + 1);
}

// Works without Play, since Update also runs while particles remain. Whatever exceeds
// _maxParticles is dropped, not queued.
void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < std::max(0, _maxParticles); ++i) Spawn();
}

void ParticleSystem::Simulate(float seconds) {
    if (_paused || !(seconds > 0)) return;
    // Particles first, so new ones start at their origin this frame.
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity.y -= _gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        float remaining = seconds;
        int emitted = 0;
        // Splits the frame at cycle ends. With _duration 1, _time 0.75 and a 0.5 second frame, the
        // first pass covers 0.25, the cycle restarts, and the second covers the other 0.25. The
        // guard bounds the work for tiny durations; time left after 64 passes is discarded.
        for (int guard = 0; remaining > 0 && guard < 64; ++guard) {
            if (_burstPending) {
                _burstPending = false;
                Emit(NextBurstCount());
            }
            const float cycleLeft = std::max(0.0f, _duration - _time);
            const float step = std::min(remaining, cycleLeft);
            _time += step;
            remaining -= step;
            _emitDebt += std::max(0.0f, _emissionRate) * step;
            const int whole = std::min(static_cast<int>(_emitDebt), MaxEmitPerFrame - emitted);
            if (whole > 0) {
                Emit(whole);
                emitted += whole;
            }
            // Keeps only the fraction: a debt of 2.5 emits 2 and carries 0.5. Particles held back
            // by the frame cap are lost rather than emitted later.
            _emitDebt -= std::floor(_emitDebt);
            // The tolerance lets a cycle that rounding left just short of _duration count as
            // finished.
            if (_time + 1e-6f < _duration) break;
            // A zero duration never loops: it gives one burst and then ends emission.
            if (_loop && _duration > 0) {
                StartCycle();
            } else {
                _emitting = false;
                break;
            }
        }
        // A loop wrapping exactly at the frame's end still bursts at once.
        if (_emitting && _burstPending && _time == 0 && _loop) {
            _burstPending = false;
            Emit(NextBurstCount());
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
    // _playing is already false here, so a listener may call Play to start again.
    if (!_playing && _particles.empty() && _notifyStopped) {
        _notifyStopped = false;
        stopped(*this);
    }
}

void ParticleSystem::Update() {
    // Skips the frame in which the system was enabled or started.
    if (Time::frameCount() < _firstFrame) return;
    if (!_playing && _particles.empty()) return;
    const float delta = (_unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * _simulationSpeed;
    Simulate(delta);
}

} // namespace Engine

namespace Engine {

void ParticleSystem::Render(RenderDevice& device, const Camera& camera) const {
    const Rect visible = camera.VisibleWorldRect();
    for (const Particle& p : _particles) {
        const float half = p.size * 0.5f;
        const Rect world{p.position.x - half, p.position.y - half, p.size, p.size};
        if (!world.Overlaps(visible)) continue;
        Color c = color();
        // Fades linearly with progress: a base alpha of 0.8 is 0.6 at progress 0.25.
        c.a *= 1 - std::clamp(p.Progress(), 0.0f, 1.0f);
        if (_sprite.empty()) {
            device.FillRect(camera.WorldToWindowRect(world), Camera::ToRgba(c));
        } else {
            // The fade goes in the separate alpha argument, so the tint itself is passed opaque.
            const float alpha = c.a;
            c.a = 1;
            device.DrawSprite(_sprite, camera.WorldToWindowRect(world), Camera::ToRgba(c), alpha);
        }
    }
}

ENGINE_COMPONENT(ParticleSystem);

} // namespace Engine

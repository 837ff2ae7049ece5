#pragma once
// ParticleSystem: cosmetic particles (sparks, coins, embers). Emission, lifetime and
// motion run on the frame loop's clock and every particle's state stays readable, so
// tests and bots see the same effect a window draws.
//
// Play starts a cycle of `_duration` seconds: its burst comes out in the first frame that
// moves it, then `_emissionRate` per second. A looping system starts over at the end of a
// cycle; one that does not stops emitting, and stops playing once its particles are gone.
// Stop() stops emitting and playing at once (particles live out unless cleared).
//
// The system is its own renderer: cameras draw its live particles in the shared renderer
// order (engine/render/Renderer.h), each a square of its size in the renderer's colour,
// fading out over its life. Game code may read and move live particles (liveParticles()).
#include "engine/core/LocalEvent.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace Engine {

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    // 0..1 of its life.
    float Progress() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public SerializedComponent<ParticleSystem, Renderer> {
public:
    float _duration = 5;
    bool _loop = true;
    bool _playOnAwake = true;
    float _startLifetime = 1;
    float _startSpeed = 5;
    float _startSize = 0.1f;
    // Particles per second while emitting.
    float _emissionRate = 10;
    // Particles at the start of every cycle: _burstCount, or when _burstCountMax is above it a
    // count drawn from _burstCount.._burstCountMax (both included) on the system's generator.
    int _burstCount = 0;
    int _burstCountMax = -1;
    int _maxParticles = 1000;
    // World units per second squared, downwards.
    float _gravity = 0;
    // Directions spread around up by up to half this angle each way (360: all around).
    float _spreadDegrees = 360;
    float _simulationSpeed = 1;
    bool _unscaledTime = false;
    // Fixed seed for repeatable effects; 0 draws one from the shared generator.
    int _seed = 0;
    // Drawn with this sprite where a window shows the world (empty: small squares).
    std::string _sprite;
    ENGINE_JSON_FIELDS(ParticleSystem, Renderer, _duration, _loop, _playOnAwake, _startLifetime, _startSpeed,
                       _startSize, _emissionRate, _burstCount, _burstCountMax, _maxParticles, _gravity, _spreadDegrees, _simulationSpeed,
                     _unscaledTime, _seed, _sprite)

    // Once no particle is left after the system stopped (or ended by itself).
    LocalEvent<void(ParticleSystem&)> stopped;

    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);

    void Play();
    // Stops emitting and playing; `clear` also removes the particles alive.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Emits `count` particles now, playing or not (up to _maxParticles alive).
    void Emit(int count);

    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsEmitting() const { return _emitting && !_paused; }
    bool IsStopped() const { return !_playing && _particles.empty(); }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    // The live particles, for game code to move or change (what it writes is drawn and
    // simulated on; particles it adds count towards _maxParticles).
    std::vector<Particle>& liveParticles() { return _particles; }
    // The size of the next burst (a draw from the burst range).
    int NextBurstCount();
    // Seconds into the current cycle.
    float time() const { return _time; }
    int cyclesStarted() const { return _cycles; }

    // Moves the system by `seconds` (what Update does with the frame's time).
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Render(RenderDevice& device, const Camera& camera) const override;

    // Enabled systems in the loaded scenes (for drawing).
    static const std::vector<ParticleSystem*>& ActiveSystems();

private:
    void Spawn();
    void StartCycle();

    std::vector<Particle> _particles;
    Random _random;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _burstPending = false;
    bool _notifyStopped = false;
    bool _autoPlayed = false;
    float _time = 0;
    float _emitDebt = 0;
    int _cycles = 0;
    int64_t _firstFrame = 0;
};

} // namespace Engine

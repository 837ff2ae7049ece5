#pragma once
// Flights along arcs. Parabola2D is y = a·x² + b·x + c through three points; Parabola3D lays
// one in the plane of its start, middle and end points; ParabolaFly chains segments of
// consecutive point triples with a duration each (length / speed); ParabolaController moves
// its object along such a chain on scaled time, reshaped by a speed curve, and reports a
// chosen fraction of the flight once and its end.
//
// A collapsed arc (all three points together, so length and duration 0) stays at its start
// and completes at its first update.
#include "kernel/BaseBehaviour.h"

#include "engine/animation/AnimationCurve.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace Brasswick::Core::Physics {

class Parabola2D {
public:
    float a = 0;
    float b = 0;
    float c = 0;
    // The vertex.
    Engine::Vector2 E;
    float Length = 0;

    Parabola2D() = default;
    Parabola2D(float a_, float b_, float c_, float length);
    // Through three points; three points sharing an x (den exactly 0) are nudged apart first.
    Parabola2D(Engine::Vector2 A, Engine::Vector2 B, Engine::Vector2 C);
    float f(float x) const { return a * x * x + b * x + c; }

private:
    void RefreshVertex();
};

class Parabola3D {
public:
    Engine::Vector3 A, B, C;
    float Length = 0;

    Parabola3D() = default;
    Parabola3D(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c) { Set(a, b, c); }
    void Set(const Engine::Vector3& a, const Engine::Vector3& b, const Engine::Vector3& c);
    // The point `length` along the arc (0 at A, Length at C).
    Engine::Vector3 GetPositionAtLength(float length) const;
    const Parabola2D& Curve2D() const { return _parabola2D; }
    bool TooClose() const { return _tooClose; }

private:
    Parabola2D _parabola2D;
    Engine::Vector3 _h;
    bool _tooClose = false;
};

class ParabolaFly {
public:
    ParabolaFly(std::vector<Engine::Ref<Engine::Transform>> points, Engine::AnimationCurve speedCurve);
    // Re-reads the points' world positions; duration of a segment = its length / speed
    // (speed 1 when speed <= 0).
    void RefreshTransforms(float speed);
    // Segment index and the time within it; the last segment takes any excess.
    std::pair<int, float> GetParabolaIndexAtTime(float time) const;
    Engine::Vector3 GetPositionAtTime(float time) const;
    float GetDuration() const { return _completeDuration; }
    const std::vector<Engine::Ref<Engine::Transform>>& Points() const { return _points; }
    const std::vector<Parabola3D>& Segments() const { return _parabolas; }

private:
    std::vector<Engine::Ref<Engine::Transform>> _points;
    std::vector<Parabola3D> _parabolas;
    std::vector<float> _partDuration;
    float _completeDuration = 0;
    Engine::AnimationCurve _speedCurve;
};

class ParabolaController : public Engine::ComponentImpl<ParabolaController, Core::BaseBehaviour> {
public:
    using Callback = std::function<void(ParabolaController&)>;

    ParabolaController();

    // An odd count: three for one arc, each further pair adds a segment.
    std::vector<Engine::Ref<Engine::Transform>> Points;
    float Speed = 1;
    // Elapsed fraction of a segment's duration -> travelled fraction of its length.
    Engine::AnimationCurve SpeedCurve;
    bool Animation = false;
    float PctCompleteNotification = 0.5f;
    // One-shot: cleared once it fired.
    Callback OnPctComplete;
    Callback OnComplete;

    // Logs and does nothing without an odd number of points.
    void Launch();
    void FollowParabola();
    // The flight in progress completes at the next update.
    void StopFollow() { _animationTime = std::numeric_limits<float>::max(); }
    Engine::Vector3 GetPositionAtTime(float time) const;
    float GetDuration() const;
    const ParabolaFly* Flight() const { return _parabolaFly.get(); }
    float AnimationTime() const { return _animationTime; }
    // The last update crossed into the next segment.
    bool NextParabola() const { return _nextParabola; }
    void RefreshTransforms(float speed);

    static Engine::Vector3 ClosestPointInLine(const Engine::Vector3& origin, const Engine::Vector3& direction,
                                              const Engine::Vector3& point);
    static float DistanceToLine(const Engine::Vector3& origin, const Engine::Vector3& direction,
                                const Engine::Vector3& point);

    void Update() override;

    ENGINE_JSON_BASE(ParabolaController, Speed, SpeedCurve, PctCompleteNotification)

private:
    std::shared_ptr<ParabolaFly> _parabolaFly;
    float _animationTime = std::numeric_limits<float>::max();
    bool _nextParabola = false;
};
ENGINE_CLASS(ParabolaController, Core::BaseBehaviour);

} // namespace Brasswick::Core::Physics
